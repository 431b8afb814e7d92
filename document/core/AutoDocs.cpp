/*
 * Keeps an automatic document as one unit: the SP header with its lines, the stock and
 * work-in-progress movements that mirror them, and the MdlsDefM and System rows that lead back to
 * it. The finders rebuild the keys from those tie rows; the writer and the deleter then work from
 * the keys they are handed. A dispatch's save sits on top, turning its lines into bill inputs for
 * the issue and passing them on unchanged for the receipt. No transaction is opened or committed
 * here, so the caller's must cover the whole run.
 */
#include "document/core/AutoDocs.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/core/PostedRows.h"
#include "document/core/Refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Boms.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace document {

namespace {

using rows::NewKey;
using rows::Put;

// Removes the document's rows, keeping its cross-references and its tie.
void DropDocument(db::Connection& cnTrn, const AutoDocKeys& k) {
    DeleteWithLines<rows::SPDet, rows::SP>(cnTrn, k.spId);
    DeleteWithLines<rows::SF2, rows::SF1>(cnTrn, k.sf1Id);
    DeleteWithLines<rows::PSF2, rows::PSF1>(cnTrn, k.psf1Id);
}

}  // namespace

// The number is one above the highest in use: 41 gives 42, gaps are not refilled, and an empty
// series starts at 1. Nothing reserves it until the SP row is written, so the read and that write
// belong in the same transaction.
long NextAutoNo(const db::Connection& cnTrn, int newId, int oldId, int kind) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT COALESCE(MAX(DocNo), 0) FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? AND "
            "upper(trim(DocPref)) = upper(?)",
            {newId, oldId, kind, std::string(kAutoPrefix)});
    return static_cast<long>(rs[0].ToLong()) + 1;
}

// Goes in two steps: the System tie gives the SP key, then the cross-references of that SP give
// the two movement keys. If several ties match, the lowest SystemId is taken.
AutoDocKeys FindAutoDoc(const db::Connection& cnTrn, int srcKind, long srcKey, int kind) {
    AutoDocKeys k;
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT SystemId, DstId FROM System WHERE DstType = '1' AND DstDocId = ? AND ScrType = '1' "
            "AND ScrDocId = ? AND ScrId = ? ORDER BY SystemId",
            {kind, srcKind, srcKey});
    if (rs.Eof()) return k;
    k.systemId = static_cast<long>(rs[0].ToLong());
    k.spId = static_cast<long>(rs[1].ToLong());
    rs.Close();
    for (rs.Open(cnTrn,
                 "SELECT MdlDefMId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId IN (2, 3) "
                 "AND MdlFrTrnId = ? ORDER BY MdlDefMId",
                 {kInvoiceModule, k.spId});
         !rs.Eof(); rs.MoveNext()) {
        // The query lets in just two engines, so a row that is not the stock engine's is taken as
        // work in progress.
        const bool stock = rs[1].ToInt() == kStockEngine;
        long& cross = stock ? k.mdlStockId : k.mdlWipId;
        // Rows come in key order, so the first cross-reference of an engine is kept and later
        // duplicates are passed over.
        if (cross > 0) continue;
        cross = static_cast<long>(rs[0].ToLong());
        (stock ? k.sf1Id : k.psf1Id) = static_cast<long>(rs[2].ToLong());
    }
    return k;
}

std::map<int, AutoDocKeys> FindAutoDocs(const db::Connection& cnTrn, int srcKind, long srcKey,
                                        std::span<const int> kinds) {
    const std::pair<int, long> source{srcKind, srcKey};
    std::map<long, std::map<int, AutoDocKeys>> of = FindAutoDocsOf(cnTrn, {&source, 1}, kinds);
    // With no kinds asked there is no entry for the source, and the lookup then yields an empty
    // map.
    return std::move(of[srcKey]);
}

// Results are indexed by source key alone, so a key should come under one kind; if it is given
// twice, the last kind counts. The first query finds the ties of the sources, the second the
// cross-references of the documents those ties name.
std::map<long, std::map<int, AutoDocKeys>> FindAutoDocsOf(const db::Connection& cnTrn,
                                                          std::span<const std::pair<int, long>> sources,
                                                          std::span<const int> kinds) {
    std::map<long, std::map<int, AutoDocKeys>> found;
    std::map<long, int> kindOf;  // each source's kind
    for (const auto& [kind, key] : sources) {
        kindOf[key] = kind;
        // Filled with zero keys first, so a caller finds an entry for each kind it asked for even
        // where no document exists.
        for (const int k : kinds) found[key][k] = {};
    }
    if (kinds.empty() || sources.empty()) return found;
    std::vector<long> srcKeys, srcKinds;
    for (const auto& [key, kind] : kindOf) {
        srcKeys.push_back(key);
        if (std::find(srcKinds.begin(), srcKinds.end(), kind) == srcKinds.end()) srcKinds.push_back(kind);
    }
    std::string sql =
        "SELECT SystemId, DstId, DstDocId, ScrId, ScrDocId FROM System WHERE DstType = '1' AND ScrType = '1'";
    db::Params params;
    AddInList(sql, params, "ScrDocId", std::span<const long>(srcKinds));
    AddInList(sql, params, "ScrId", std::span<const long>(srcKeys));
    AddInList(sql, params, "DstDocId", kinds);
    db::Recordset rs;
    // The automatic document's key: the sources and kinds that name it.
    std::map<long, std::vector<std::pair<long, int>>> namedBy;
    for (rs.Open(cnTrn, sql + " ORDER BY SystemId", params); !rs.Eof(); rs.MoveNext()) {
        const long src = static_cast<long>(rs[3].ToLong());
        // The separate IN lists also match crossed pairs. For sources (1, 10) and (2, 20) they let
        // in a tie of kind 1 with key 20, which belongs to neither and is dropped here.
        if (kindOf.at(src) != rs[4].ToInt()) continue;
        AutoDocKeys& k = found[src][rs[2].ToInt()];
        // The first tie in SystemId order wins for a source and kind, as in FindAutoDoc.
        if (k.systemId > 0) continue;
        k.systemId = static_cast<long>(rs[0].ToLong());
        k.spId = static_cast<long>(rs[1].ToLong());
        // A list, since more than one source or kind may name the same SP; its cross-references
        // are then handed to each of them below.
        namedBy[k.spId].emplace_back(src, rs[2].ToInt());
    }
    if (namedBy.empty()) return found;
    std::vector<long> spIds;
    for (const auto& [spId, by] : namedBy) spIds.push_back(spId);
    sql =
        "SELECT MdlDefMId, EngnId, EngnFrTrnId, MdlFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId IN (2, "
        "3)";
    params = {kInvoiceModule};
    AddInList(sql, params, "MdlFrTrnId", std::span<const long>(spIds));
    for (rs.Open(cnTrn, sql + " ORDER BY MdlDefMId", params); !rs.Eof(); rs.MoveNext()) {
        for (const auto& [src, kind] : namedBy[static_cast<long>(rs[3].ToLong())]) {
            AutoDocKeys& k = found[src][kind];
            const bool stock = rs[1].ToInt() == kStockEngine;
            long& cross = stock ? k.mdlStockId : k.mdlWipId;
            if (cross > 0) continue;
            cross = static_cast<long>(rs[0].ToLong());
            (stock ? k.sf1Id : k.psf1Id) = static_cast<long>(rs[2].ToLong());
        }
    }
    return found;
}

// The keys are read and not cleared, so a caller that goes on using them must zero its own copy.
void DeleteAutoDoc(db::Connection& cnTrn, const AutoDocKeys& k) {
    DropDocument(cnTrn, k);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlStockId);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlWipId);
    DeleteKey<rows::System>(cnTrn, k.systemId);
}

// Settles the case without lines first, then writes the SP header, the two movement headers, the
// lines and last the rows that tie them together. Later steps use keys that earlier ones set, so
// the order matters. A held header is rewritten under its own key and number, while lines are
// replaced whole.
void WriteAutoDoc(db::Connection& cnTrn, const DocScope& scope, const AutoSource& src, const AutoHeader& head,
                  const std::vector<AutoLine>& lines, const AutoWrite& how, AutoDocKeys& keys) {
    // Worked on a copy: a throw leaves the caller's keys as they were.
    AutoDocKeys k = src.isNew ? AutoDocKeys{} : keys;
    if (lines.empty() && how.empty != WhenEmpty::WriteHeader) {
        if (how.empty == WhenEmpty::RemoveAll) {
            DeleteAutoDoc(cnTrn, k);
            k = {};
        } else {
            // The keys go on naming the removed headers. The next save with lines finds no SP
            // under them and, with MakeNew, writes a fresh one while still passing on the kept
            // cross-reference keys.
            DropDocument(cnTrn, k);
        }
        keys = k;
        return;
    }
    std::optional<rows::SP> held;
    if (k.spId > 0) held = rows::Load<rows::SP>(cnTrn, k.spId);
    // Without a tie there is nothing to have lost, so keys whose systemId is 0 go on to a new
    // header even under Refuse.
    if (!held && how.gone == WhenGone::Refuse && k.systemId > 0) throw DocumentGone();
    // Every column but the key, prefix and number is written afresh.
    rows::SP sp;
    if (held) {
        // An edit keeps its number; taking the next one would renumber the document at each save.
        sp.SPId = held->SPId, sp.DocPref = held->DocPref, sp.DocNo = held->DocNo;
    } else {
        sp.SPId = NewKey<rows::SP>(cnTrn);
        sp.DocPref = kAutoPrefix;
        sp.DocNo = NextAutoNo(cnTrn, scope.newId, scope.oldId, head.kind);
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.DocId = head.kind;
    sp.DocDate = src.date;
    sp.Grp1Id = src.partyGroupId;
    sp.Act1Id = src.partyId;
    sp.Grp2Id = head.grp2Id;
    sp.Act2Id = head.act2Id;
    sp.TOTRate = head.totRate;
    sp.TOTVal = head.totVal;
    sp.AmtRct = head.amtRct;
    sp.File1Id = head.file1Id;
    // Of the dates, DocDate alone follows the source; these take the scope's day without its time.
    sp.DCDate = sp.PODate = sp.DispDocDate = sp.BillDate = sp.IssDate = sp.RemvDate = sp.LRDate =
        scope.today.DateOnly();
    sp.IssTime = sp.RemvTime = "00:00";
    sp.DocRmk = src.remark;
    sp.UpStk = "1";
    sp.UserId = scope.userId;
    sp.Ext1 = sp.Ext3 = " ";
    Put(cnTrn, sp, held.has_value());
    // Set before the movements and lines, which are stored and tied under this key.
    k.spId = sp.SPId;

    // Writes one movement header, SF1 or PSF1 by the type of the row passed in, and leaves its key
    // in k. Unlike SP, a stored row is loaded and changed in place, so columns not set here
    // survive. A missing one is made under a new key with the SP's number, even when the SP itself
    // was held.
    const auto header = [&](auto row, long& key) {
        using Row = decltype(row);
        std::optional<Row> was;
        if (key > 0) was = rows::Load<Row>(cnTrn, key);
        if (was) {
            row = *was;
        } else {
            key = NewKey<Row>(cnTrn);
            row = Row{};
            // The key column has a different name in each row type, so the choice must be made at
            // compile time.
            if constexpr (std::is_same_v<Row, rows::SF1>)
                row.SF1Id = key;
            else
                row.PSF1Id = key;
            row.DocPrefix = kAutoPrefix;
            row.DocNo = sp.DocNo;
        }
        row.NewID = scope.newId;
        row.OldId = scope.oldId;
        row.LocId = scope.locId;
        row.SManId = 0;
        row.GdnId = 0;
        row.DocId = head.kind;
        row.DocDate = src.date;
        row.PartyId = head.partyOnMovements ? src.partyId : 0;
        row.SttsId = scope.sttsId;
        row.LinkId = 0;
        row.UserId = scope.userId;
        row.CostId = 0;
        Put(cnTrn, row, was.has_value());
    };
    header(rows::SF1{}, k.sf1Id);
    header(rows::PSF1{}, k.psf1Id);

    // Old lines go before the loop starts, so a check run before a new line does not meet them.
    // The new lines get new keys, so a line's key does not last from one save to the next.
    rows::DeleteOf<rows::SPDet>(cnTrn, k.spId);
    rows::DeleteOf<rows::SF2>(cnTrn, k.sf1Id);
    rows::DeleteOf<rows::PSF2>(cnTrn, k.psf1Id);
    const long n = static_cast<long>(lines.size());
    // Reserves a run of n keys per table and counts up from the first: for 3 lines starting at 501
    // the keys are 501, 502 and 503. Without lines none are reserved and the 0 is not used.
    long detKey = n ? rows::NewKeys<rows::SPDet>(cnTrn, n) : 0,
         stockKey = n ? rows::NewKeys<rows::SF2>(cnTrn, n) : 0,
         wipKey = n ? rows::NewKeys<rows::PSF2>(cnTrn, n) : 0;
    // A check before each line must see the earlier lines in: then a line is
    // written at a time; else all lines of a table by one statement.
    std::vector<rows::SPDet> details;
    std::vector<rows::SF2> moves;
    std::vector<rows::PSF2> work;
    // The lists are emptied after the insert, or the next flush would insert the same rows again.
    const auto flush = [&] {
        rows::InsertAll<rows::SPDet>(cnTrn, details);
        rows::InsertAll<rows::SF2>(cnTrn, moves);
        rows::InsertAll<rows::PSF2>(cnTrn, work);
        details.clear();
        moves.clear();
        work.clear();
    };
    for (const AutoLine& l : lines) {
        // Runs before this line joins the lists, so it judges the line against the earlier ones
        // alone.
        if (how.beforeLine) how.beforeLine(l);
        rows::SPDet d;
        d.SPDetId = detKey++;
        d.SPId = k.spId;
        d.SrNo = l.srNo;
        d.PrdId = l.prdId;
        d.Qty = l.qty;
        d.UnitId = l.unitId;
        d.Rate = l.rate;
        d.PrdExt3 = l.remark;
        d.SPDetExt = l.ext;
        d.DRemark = l.dRemark;
        details.push_back(std::move(d));
        moves.push_back({.SF2Id = stockKey++,
                         .SF1Id = k.sf1Id,
                         .SrNo = l.srNo,
                         .PrdId = l.prdId,
                         .Qty = l.qty,
                         .UnitId = l.unitId,
                         .Rate = l.rate,
                         .SF2Ext = l.moveExt});
        work.push_back({.PSF2Id = wipKey++,
                        .PSF1Id = k.psf1Id,
                        .SrNo = l.srNo,
                        .PrdId = l.prdId,
                        .Qty = l.qty,
                        .UnitId = l.unitId,
                        .Rate = l.rate,
                        .PSF2Ext = l.moveExt});
        if (how.beforeLine) flush();
    }
    // Writes everything when there was no check. After line-by-line writing, or for a header
    // without lines, the lists are empty here.
    flush();
    // The cross-references need the movement keys, which are final only after the headers are
    // written. A key of 0 goes in where none was held, and the returned key is kept for the next
    // save.
    k.mdlStockId = WriteCrossRef(cnTrn, k.mdlStockId, k.spId, src.date, kStockEngine, k.sf1Id);
    k.mdlWipId = WriteCrossRef(cnTrn, k.mdlWipId, k.spId, src.date, kWipEngine, k.psf1Id);
    k.systemId = WriteAutoDocLink(cnTrn, src.key, src.kind, head.kind, k.spId);
    // The caller's keys change at this last step, once the writes above have gone through.
    keys = k;
}

// Adds to out without clearing it, so the inputs of several made lines gather in one list. A bill
// that has no inputs still returns true and adds nothing.
bool AppendBomInputs(const db::Connection& cnMst, const DocScope& scope, const kv::Date& day,
                     const AutoLine& made, std::vector<AutoLine>& out) {
    const auto bom = boms::BomInForce(cnMst, scope.newId, scope.locId, made.prdId, day);
    if (!bom) return false;
    // Checked before the division below, and before out is touched.
    if (bom->head.OpQty == 0)
        throw ZeroDefinitionQty("The bill of material " + std::to_string(bom->head.BOM1Id) +
                                " has no quantity to scale its lines by.");
    // For 50 made under a bill that turns out 10 from 3 of an input, the line takes 50 × 3 / 10 =
    // 15. Inputs of one made line share its serial, so serials in out may repeat.
    for (const rows::BOM2& in : bom->inputs)
        out.push_back({.srNo = made.srNo,
                       .prdId = in.IPPrdId,
                       .qty = made.qty * in.IPQty / bom->head.OpQty,
                       .unitId = in.IPUnitId,
                       .rate = in.Rate,
                       .remark = made.remark});
    return true;
}

std::optional<Shortfall> ShortOf(const db::Connection& cnTrn, const DocScope& scope, const kv::Date& day,
                                 const AutoLine& line) {
    const double stock = StockForIssue(cnTrn, static_cast<std::int16_t>(scope.newId),
                                       static_cast<std::int16_t>(scope.oldId), day, line.prdId, 0, 0);
    // Taking exactly what is there is no shortfall: with 10 in stock, 10 passes and 10.5 is
    // reported.
    if (line.qty > stock) return Shortfall{line.prdId, stock, line.qty};
    return std::nullopt;
}

// The stock is shown to two decimals, while the quantity goes through PlainNumber, so the two
// figures may differ in form.
std::string ShortfallText(const db::Connection& cnMst, const Shortfall& s, bool ask) {
    const std::string name = db::QueryText(cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {s.prdId});
    return "The stock of raw material " + name + " is " + FormatDec(s.stock, 2) +
           " and you are trying to issue quantity is " + PlainNumber(s.qty) + ".\r" +
           (ask ? "Do you want to issue more than stock?" : "Can not issue more than stock?");
}

void SaveDispatchAutoDocs(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                          const AutoSource& dispatch, const std::vector<AutoLine>& lines,
                          const std::string& mode, DispatchAutoKeys& keys,
                          std::vector<Shortfall>* shortfalls) {
    // Under another setting, documents from an earlier save and the caller's keys stay as they
    // are.
    if (mode != "2" && mode != "3") return;
    // Both documents work on this copy, so a refusal at the receipt also leaves the caller's issue
    // keys unchanged. The rows already written are undone by the caller's rollback.
    DispatchAutoKeys k = dispatch.isNew ? DispatchAutoKeys{} : keys;
    const auto write = [&](const AutoHeader& head, const std::vector<AutoLine>& docLines, AutoDocKeys& held,
                           const char* goneText, const AutoWrite& how) {
        // Gives the general error the text of the document concerned; other errors pass through
        // unchanged.
        try {
            WriteAutoDoc(cnTrn, scope, dispatch, head, docLines, how, held);
        } catch (const DocumentGone&) {
            throw Refused(Refuse("", goneText, ui::vbExclamation, ""));
        }
    };
    std::vector<AutoLine> inputs;
    bool hasBom = false;
    // The call stands left of the || so that it runs for each line. The other way round, the first
    // bill found would stop the inputs of later lines from being added.
    for (const AutoLine& l : lines)
        hasBom = AppendBomInputs(cnMst, scope, dispatch.date, l, inputs) || hasBom;
    AutoWrite how{.gone = WhenGone::Refuse, .empty = WhenEmpty::RemoveAll};
    if (hasBom) {
        // The check records a shortfall and lets the line be written, so one run gathers them all.
        // With 10 in stock and two input lines of 6, the first passes and the second sees 4 and is
        // listed. Without the list no stock is read and the lines go in together.
        if (shortfalls)
            how.beforeLine = [&](const AutoLine& l) {
                if (auto s = ShortOf(cnTrn, scope, dispatch.date, l)) shortfalls->push_back(*s);
            };
        // If the bills found have no inputs, the list is empty and RemoveAll takes away an issue
        // already held.
        write({.kind = kAutoIssueKind, .grp2Id = 6, .act2Id = 2}, inputs, k.issue, kAutoIssueGoneText, how);
    } else {
        // Inputs for lines no longer there would stay consumed.
        DeleteAutoDoc(cnTrn, k.issue);
        k.issue = {};
    }
    // The receipt has its own settings without the stock check, since it brings the dispatch's
    // lines in rather than drawing on stock.
    if (mode == "3")
        write({.kind = kAutoReceiptKind}, lines, k.receipt, kAutoReceiptGoneText,
              {.gone = WhenGone::Refuse, .empty = WhenEmpty::RemoveAll});
    keys = k;
}

}  // namespace document
