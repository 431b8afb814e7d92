/*
 * Reads, checks, stores and deletes excess and shortage documents, each one SF1 header row with
 * its SF2 line rows. LoadAdjust and SaveAdjust convert between those rows and a StockAdjust, while
 * the series and list reads fetch header columns only. Saving does not check the lines itself, so
 * a caller runs CheckAdjust first. Save and delete each change header and lines in one
 * transaction, so that neither is left without the other.
 */
#include "stock/StockAdjust.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/StockRows.h"

namespace stock {

std::string LatestAdjustPrefix(const db::Connection& cnTrn, const document::DocScope& scope, int kind) {
    const auto newest = document::FindNewestDoc(cnTrn, AdjustDocs(scope, kind));
    return newest ? newest->prefix : std::string();
}

std::optional<StockAdjust> LoadAdjust(const db::Connection& cnTrn, const db::Connection& cnMst, long key,
                                      int kind) {
    const auto head = rows::Load<rows::SF1>(cnTrn, key);
    if (!head || (kind > 0 && head->DocId != kind)) return std::nullopt;
    StockAdjust doc;
    doc.head = {.docId = head->DocId,
                .key = head->SF1Id,
                .isNew = false,
                .docPref = head->DocPrefix,
                .docNo = head->DocNo,
                .docDate = head->DocDate.value_or(kv::Date()),
                .partyId = head->PartyId,
                .status = head->SttsId};
    for (const rows::SF2& l : rows::LoadOf<rows::SF2>(cnTrn, key)) {
        AdjustLine line{.prdId = l.PrdId, .qty = l.Qty, .unitId = l.UnitId, .rate = l.Rate};
        // The line is kept when the product is missing from PrdMst; only its code and name stay
        // empty.
        db::Recordset rs;
        rs.Open(cnMst, "SELECT PrdCode, PrdName FROM PrdMst WHERE PrdId = ?", {l.PrdId});
        if (!rs.Eof()) {
            line.code = rs[0].ToString();
            line.name = rs[1].ToString();
        }
        // Unit 0 means the line has no unit, so the lookup is left out and the text stays empty.
        if (l.UnitId)
            line.unit = db::QueryValue(cnMst, "SELECT UnitSName FROM UnitMst WHERE UnitId = ?", {l.UnitId})
                            .ToString();
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

std::vector<series::SeriesRow> AdjustSeries(const db::Connection& cnTrn, const document::DocScope& scope,
                                            int kind, std::string_view prefix) {
    std::string sql = "SELECT SF1Id, DocNo FROM SF1 WHERE DocId = ? AND NewID = ? AND OldId = ?";
    db::Params p{kind, scope.newId, scope.oldId};
    // Prefixes match trimmed and in any case, so "ab " finds "AB". The parameter is added last to
    // follow the order of the question marks.
    if (!prefix.empty()) {
        sql += " AND upper(trim(DocPrefix)) = upper(trim(?))";
        p.emplace_back(std::string(prefix));
    }
    return series::ReadSeriesRows(cnTrn, sql + " ORDER BY SF1Id", p);
}

std::vector<AdjustListRow> AdjustList(const db::Connection& cnTrn, const document::DocScope& scope,
                                      int kind) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT SF1Id, DocPrefix, DocNo, DocDate FROM SF1 WHERE DocId = ? AND NewID = ? AND OldId = ? "
            "ORDER BY SF1Id",
            {kind, scope.newId, scope.oldId});
    std::vector<AdjustListRow> list;
    for (; !rs.Eof(); rs.MoveNext())
        list.push_back({static_cast<long>(rs[0].ToLong()),
                        rs[1].ToString() + "  " + std::to_string(rs[2].ToLong()),
                        rs[3].IsNull() ? kv::Date() : rs[3].ToDate()});
    return list;
}

document::Check CheckAdjust(const StockAdjust& doc) {
    if (doc.lines.empty()) return document::Refuse("Fg", "Please select at least one product.");
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].qty <= 0) {
            document::Refusal r = document::Refuse("Fg", "Quantity can not be zero.", ui::vbInformation,
                                                   document::kValidationCap);
            r.line = static_cast<int>(i) + 1;
            return r;
        }
    return std::nullopt;
}

StockAdjust SaveAdjust(db::Connection& cnTrn, const document::DocScope& scope, const StockAdjust& doc) {
    StockAdjust saved = doc;
    db::Transaction t(cnTrn);
    rows::SF1 head;
    if (doc.head.isNew) {
        head.SF1Id = rows::NewKey<rows::SF1>(cnTrn);
        head.DocPrefix = doc.head.docPref;  // as typed
        // The number is checked again inside the transaction: if 12 was typed but is taken by now,
        // the document gets the next number of its prefix.
        const document::DocKind kind = AdjustDocs(scope, doc.head.docId);
        head.DocNo = document::DocNoTaken(cnTrn, kind, doc.head.docPref, doc.head.docNo)
                         ? document::NextDocNo(cnTrn, kind, doc.head.docPref)
                         : doc.head.docNo;
    } else {
        // The stored header is the base of an edit, so its prefix and number win over those in
        // doc. Its old lines go here and are written anew below.
        const auto stored = rows::Load<rows::SF1>(cnTrn, doc.head.key);
        if (!stored) throw document::DocumentGone();
        head = *stored;
        rows::DeleteOf<rows::SF2>(cnTrn, head.SF1Id);
    }
    head.NewID = scope.newId;
    head.OldId = scope.oldId;
    head.LocId = scope.locId;
    head.GdnId = head.SManId = 0;
    head.DocId = doc.head.docId;
    head.DocDate = doc.head.docDate;
    head.PartyId = 0;
    head.SttsId = "0";
    head.LinkId = 0;
    head.UserId = scope.userId;
    head.CostId = 0;
    head.SF1Ext = " ";
    // The last argument is true for an edit, whose header row already exists.
    rows::Put(cnTrn, head, !doc.head.isNew);
    int srNo = 0;
    for (const AdjustLine& l : doc.lines) {
        rows::SF2 line;
        line.SF2Id = rows::NewKey<rows::SF2>(cnTrn);
        line.SF1Id = head.SF1Id;
        line.SrNo = ++srNo;
        line.PrdId = l.prdId;
        line.Qty = l.qty;
        line.UnitId = l.unitId;
        line.Rate = l.rate;
        line.SF2Ext = " ";
        rows::Insert(cnTrn, line);
    }
    t.Commit();
    // The result is filled from the stored header after the commit, so the caller sees the number
    // really used.
    saved.head.key = head.SF1Id;
    saved.head.docNo = head.DocNo;
    saved.head.docPref = head.DocPrefix;
    saved.head.isNew = false;
    return saved;
}

void DeleteAdjust(db::Connection& cnTrn, long key) {
    db::Transaction t(cnTrn);
    rows::DeleteOf<rows::SF2>(cnTrn, key);
    rows::Delete<rows::SF1>(cnTrn, key);
    t.Commit();
}

}  // namespace stock
