// The document classes of a merge kept in SP/SPDet: delivery challans and
// receipt notes with their stock; sales and purchase bills and their returns
// with their stock as UpStk says and one voucher each.
#include <unordered_map>
#include <vector>

#include "admin/merge/SourceRows.h"
#include "admin/merge/TransMerge.h"
#include "document/core/PostedRows.h"
#include "document/core/VoucherPosting.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"

namespace merge {

namespace {

constexpr int kTradingPurchase = 1;

// The sides of a bill's voucher by class: the header's and the line's account,
// group and effect.
struct Posting {
    long grp = 0, act = 0;
    std::string effect;
};

void BillPostings(const std::string& docType, long partyGrp, long party, Posting& head, Posting& line) {
    const Posting p1{partyGrp, party, "1"}, p2{partyGrp, party, "2"};
    if (docType == "SALE") {
        head = p1;
        line = {6, 2, "2"};
    } else if (docType == "PURC") {
        head = p2;
        line = {7, 3, "1"};
    } else if (docType == "SLRT") {
        head = {6, 2, "1"};
        line = p2;
    } else {  // PRRT
        head = p1;
        line = {7, 3, "2"};
    }
}

}  // namespace

double DocumentAmount(SourceFields& head, double lines) {
    const auto num = [&](const char* c) { return head.Number(c); };
    return lines - num("DiscVal") + num("PackChrgVal") + num("ExcVal") + num("ETVal") + num("STaxVal") +
           num("SurVal") + num("TOTVal") + num("AddOthVal") - num("LessOthVal") + num("TransIns") +
           num("AOVal2") - num("LOVal2");
}

double LinesAmount(MergeRun& run, long spId) {
    return db::QueryValue(run.cnSrcTrn,
                          "SELECT coalesce(sum((Qty * Rate) - Disc1Val - Disc2Val + STax1Val), 0) FROM SPDet "
                          "WHERE SPId = ?",
                          {spId})
        .ToDouble();
}

rows::SPDet MergedLine(MergeRun& run, SourceFields& lines, long spDetId, long spId, int srNo) {
    rows::SPDet line = FromSource<rows::SPDet>(lines);
    line.SPDetId = spDetId;
    line.SPId = spId;
    line.SrNo = srNo;
    line.PrdId = run.Map(kProduct, lines.Key("PrdId"));
    line.UnitId = run.Map(kUnit, lines.Key("UnitId"));
    line.PackId = run.Map(kPack, lines.Key("PackId"));
    line.PrdId2 = run.Map(kProduct, lines.Key("PrdId2"));
    line.Unit2Id = static_cast<int>(run.Map(kUnit, lines.Key("Unit2Id")));
    line.PGdnId = static_cast<int>(run.Map(kGodown, lines.Key("PGdnId")));
    line.LnkSPDetId = 0;  // a line of the source's own links
    line.SPDetExt.clear();
    return line;
}

namespace {

document::DocScope Scope(const MergeRun& run) {
    return {run.intNewId, run.intOldId, run.intLocId, run.intUserId, run.strSttsId};
}

enum class DocClass { Challans, Bills, ImportedChallans };

// What one grouped read over the class's lines gives each source document.
struct LinesOf {
    long count = 0;
    double amount = 0;  // the lines' part of the document's amount
};

// A source bill's own voucher: its header and lines, found through the
// bill's cross-reference to its voucher.
struct SourceVoucher {
    long file1Id = 0, actId = 0;
    std::string effect;
    double amount = 0;
    struct Line {
        long actId = 0;
        std::string effect, remark;
        double amount = 0;
    };
    std::vector<Line> lines;
};

void MergeDocuments(MergeRun& run, DocClass kind) {
    const bool bills = kind == DocClass::Bills;
    // The import from another company takes every challan of the year, as it
    // stands, without offers or extra fields.
    const bool imported = kind == DocClass::ImportedChallans;
    db::Transaction tx(run.cnTrn);
    const std::string ofKinds =
        " FROM SP WHERE NewId = ? AND OldId = ? AND DocId IN (" + Marks(run.strDocIds.size()) + ")";
    const std::string where = ofKinds + " AND date(DocDate) >= ? AND date(DocDate) <= ?" +
                              (imported ? "" : " AND trim(SttsId) <> '2'");
    db::Params kindParams{run.intSrcNewId, run.intSrcOldId};
    for (const auto& k : run.strDocIds) kindParams.push_back(std::stol(k));
    db::Params p = kindParams;
    p.push_back(run.dtYrFr.DateOnly().ToIso());
    p.push_back(run.dtYrTo.DateOnly().ToIso());
    run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));

    // Every document's lines counted and summed in one read, once a document
    // is merged or left out: the keys of its lines are then taken at once.
    std::unordered_map<long, LinesOf> linesOf;
    std::unordered_map<long, SourceVoucher> vouchers;
    bool linesRead = false;
    const auto readLines = [&] {
        if (linesRead) return;
        linesRead = true;
        db::Recordset sums;
        sums.Open(
            run.cnSrcTrn,
            "SELECT SPId, count(*), sum((Qty * Rate) - Disc1Val - Disc2Val + STax1Val) FROM SPDet WHERE "
            "SPId IN (SELECT SPId" +
                ofKinds + ") GROUP BY SPId",
            kindParams);
        for (; !sums.Eof(); sums.MoveNext())
            linesOf[static_cast<long>(sums[0].ToLong())] = {static_cast<long>(sums[1].ToLong()),
                                                            sums[2].ToDouble()};
        if (!bills) return;
        // The bills' own vouchers, as their saves tied them to the bills.
        const std::string tie =
            " JOIN MdlsDefM m ON m.EngnFrTrnId = v.File1Id AND m.EngnId = ? AND m.MdlId = ? WHERE "
            "m.MdlFrTrnId IN (SELECT SPId" +
            where + ")";
        db::Params tp{document::kVoucherEngine, document::kInvoiceModule};
        tp.insert(tp.end(), p.begin(), p.end());
        db::Recordset heads;
        heads.Open(run.cnSrcTrn,
                   "SELECT m.MdlFrTrnId, v.File1Id, v.ActId, v.ActEffect, v.DocAmt FROM File1 v" + tie +
                       " ORDER BY m.MdlDefMId",
                   tp);
        for (; !heads.Eof(); heads.MoveNext()) {
            // The first voucher a bill names is its own.
            vouchers.emplace(static_cast<long>(heads[0].ToLong()),
                             SourceVoucher{static_cast<long>(heads[1].ToLong()),
                                           static_cast<long>(heads[2].ToLong()),
                                           kv::Trim(heads[3].ToString()),
                                           heads[4].ToDouble(),
                                           {}});
        }
        db::Recordset lines;
        lines.Open(run.cnSrcTrn,
                   "SELECT m.MdlFrTrnId, m.EngnFrTrnId, v.ActId, v.ActEffect, v.Amt, v.DocRmk FROM File2 v" +
                       tie + " ORDER BY m.MdlFrTrnId, v.File2Id",
                   tp);
        for (; !lines.Eof(); lines.MoveNext()) {
            // Only the lines of the voucher taken as the bill's own.
            const auto v = vouchers.find(static_cast<long>(lines[0].ToLong()));
            if (v == vouchers.end() || v->second.file1Id != static_cast<long>(lines[1].ToLong())) continue;
            v->second.lines.push_back({static_cast<long>(lines[2].ToLong()), kv::Trim(lines[3].ToString()),
                                       lines[5].ToString(), lines[4].ToDouble()});
        }
    };

    db::Recordset src;
    // By the key, the first column of every table the program makes.
    src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
    SourceFields head, lineFields, fieldFields;
    head.Over(src);
    HeldNumbers held(run, "SP", "DocPref", run.strDocIds);
    const kv::Date today = kv::Date::Today();
    // The link definitions that offer each kind, read once a class.
    std::unordered_map<int, std::vector<long>> offerDefs;
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const long srcId = head.Key("SPId");
        readLines();
        if (const auto why =
                held.Take(std::to_string(head.Key("DocId")), head.Text("DocPref"), head.Key("DocNo"))) {
            run.LeaveOut(head.Text("DocPref"), head.Key("DocNo"), head.Date("DocDate"), head.Key("Act1Id"),
                         DocumentAmount(head, linesOf[srcId].amount), *why);
            continue;
        }

        rows::SP sp = FromSource<rows::SP>(head);
        const LinesOf counted = linesOf[srcId];
        const double amount = DocumentAmount(head, counted.amount);
        sp.SPId = rows::NewKey<rows::SP>(run.cnTrn);
        sp.NewID = run.intNewId;
        sp.OldId = run.intOldId;
        sp.LocId = run.intLocId;
        sp.UserId = run.intUserId;
        sp.GdnId = static_cast<int>(run.Map(kGodown, head.Key("GdnId")));
        sp.CostId = static_cast<int>(run.Map(kCost, head.Key("CostId")));
        sp.SManId = static_cast<int>(run.Map(kAccount, head.Key("SManId")));
        sp.CNTId = run.Map(kAccount, head.Key("CNTId"));
        sp.CustId = run.Map(kAccount, head.Key("CustId"));
        sp.Act1Id = run.Map(kAccount, head.Key("Act1Id"));
        sp.Grp1Id = run.GroupOf(sp.Act1Id);
        sp.Act2Id = run.Map(kAccount, head.Key("Act2Id"));
        sp.Grp2Id = run.GroupOf(sp.Act2Id);
        // The bill keeps the excisable goods' key here.
        sp.NatRmvId = run.Map(kExGood, head.Key("NatRmvId"));
        sp.CatId = static_cast<int>(run.Map(kCategory, head.Key("CatId")));
        sp.DocPref = run.Cut(run.cnTrn, "SP", "DocPref", head.Text("DocPref"));
        if (!bills) {
            sp.IdMark1 = run.Cut(run.cnTrn, "SP", "IdMark1", sp.IdMark1);
            sp.IdMark2 = run.Cut(run.cnTrn, "SP", "IdMark2", sp.IdMark2);
        }
        sp.SpExt.clear();
        if (imported) sp.SttsId = run.strSttsId;
        sp.File1Id = 0;  // as the bills' own saves keep it: MdlsDefM leads to the voucher
        const bool movesStock = !bills || kv::Trim(sp.UpStk) == "1";
        rows::Insert(run.cnTrn, sp);
        ++run.lngCount;

        long sf1Id = 0;
        if (movesStock) {
            document::WriteStockHead(run.cnTrn, Scope(run),
                                     {.docPref = sp.DocPref,
                                      .docNo = sp.DocNo,
                                      .docId = sp.DocId,
                                      .docDate = sp.DocDate.value_or(run.dtYrFr),
                                      .partyId = sp.Act1Id,
                                      .sttsId = run.strSttsId,
                                      .sManId = sp.SManId,
                                      .gdnId = sp.GdnId,
                                      .costId = sp.CostId,
                                      .linkId = sp.LinkId},
                                     true, sf1Id);
        }

        links::LinkDoc offer;
        offer.docType = "1";
        offer.trnId = sp.SPId;
        offer.sf1Id = sf1Id;
        offer.docId = sp.DocId;
        offer.docPref = sp.DocPref;
        offer.docNo = sp.DocNo;
        offer.docDate = sp.DocDate.value_or(run.dtYrFr);
        offer.grpId = sp.Grp1Id;
        offer.actId = sp.Act1Id;
        offer.docAmt = amount;
        offer.userId = run.intUserId;

        // The keys of the lines and their stock lines, one after another as the lines come.
        long lineKey = rows::NewKeys<rows::SPDet>(run.cnTrn, counted.count);
        long stockKey = movesStock ? rows::NewKeys<rows::SF2>(run.cnTrn, counted.count) : 0;
        db::Recordset lines;
        lines.Open(run.cnSrcTrn, "SELECT * FROM SPDet WHERE SPId = ? ORDER BY SrNo, SPDetId", {srcId});
        lineFields.Over(lines);
        // The document's lines and stock lines written together, a few statements a document.
        std::vector<rows::SPDet> merged;
        std::vector<rows::SF2> stocks;
        for (int n = 1; !lines.Eof(); lines.MoveNext(), ++n) {
            // A line the count did not see (written to the source meanwhile) takes a key of its own.
            const bool seen = n <= counted.count;
            const rows::SPDet& line = merged.emplace_back(MergedLine(
                run, lineFields, seen ? lineKey++ : rows::NewKey<rows::SPDet>(run.cnTrn), sp.SPId, n));
            if (movesStock) {
                rows::SF2& stock = stocks.emplace_back();
                stock.SF2Id = seen ? stockKey++ : rows::NewKey<rows::SF2>(run.cnTrn);
                stock.SF1Id = sf1Id;
                stock.PrdId = line.PrdId;
                stock.UnitId = line.UnitId;
                stock.SrNo = n;
                stock.Qty = line.Qty;
                stock.Rate = line.Rate;
            }
            offer.lines.push_back({n, line.PrdId, line.Qty, line.Rate, line.DRemark, 0});
        }
        rows::InsertAll<rows::SPDet>(run.cnTrn, merged);
        rows::InsertAll<rows::SF2>(run.cnTrn, stocks);
        if (!imported) {
            // The document's key is this run's: no offer of it is stored yet.
            offer.fresh = true;
            auto defs = offerDefs.find(sp.DocId);
            if (defs == offerDefs.end())
                defs = offerDefs.emplace(sp.DocId, links::OfferDefinitions(run.cnMst, run.intNewId, offer))
                           .first;
            links::WriteOffer(run.cnTrn, run.intNewId, run.intOldId, offer, today, defs->second);
        }

        long file1Id = 0;
        if (bills) {
            document::VoucherHead v;
            v.docId = sp.DocId;
            v.docPref = sp.DocPref;
            v.docNo = sp.DocNo;
            v.docDate = sp.DocDate.value_or(run.dtYrFr);
            v.remark = run.Cut(run.cnTrn, "File1", "DocRmk", sp.DocRmk);
            v.chqDate = today;
            v.locId = run.intLocId;
            v.linkId = 0;
            v.userId = run.intUserId;
            v.costId = sp.CostId;
            const auto own = vouchers.find(srcId);
            if (own != vouchers.end()) {
                // The bill's own postings, tax, duty and round-off on their own accounts.
                const SourceVoucher& from = own->second;
                v.actId = run.Map(kAccount, from.actId);
                v.grpId = run.GroupOf(v.actId);
                v.effect = from.effect;
                v.amount = from.amount;
                file1Id = document::WriteVoucherHead(run.cnTrn, Scope(run), v, 0);
                for (const SourceVoucher::Line& l : from.lines) {
                    const long act = run.Map(kAccount, l.actId);
                    document::AddVoucherLine(run.cnTrn, file1Id,
                                             {.grpId = run.GroupOf(act),
                                              .actId = act,
                                              .effect = l.effect,
                                              .amount = l.amount,
                                              .chqDate = today,
                                              .remark = run.Cut(run.cnTrn, "File2", "DocRmk", l.remark)});
                }
            } else {
                // No voucher in the source: the whole amount against the fixed sales or purchase account.
                // A trading purchase keeps its party second; its first account is the purchase account.
                const long party =
                    run.strDocType == "PURC" && sp.DocId == kTradingPurchase ? sp.Act2Id : sp.Act1Id;
                Posting posted, contra;
                BillPostings(run.strDocType, run.GroupOf(party), party, posted, contra);
                v.grpId = posted.grp;
                v.actId = posted.act;
                v.effect = posted.effect;
                v.amount = amount;
                file1Id = document::WriteVoucherHead(run.cnTrn, Scope(run), v, 0);
                document::AddVoucherLine(run.cnTrn, file1Id,
                                         {.grpId = contra.grp,
                                          .actId = contra.act,
                                          .effect = contra.effect,
                                          .amount = amount,
                                          .chqDate = today,
                                          .remark = v.remark});
            }
        }

        if (!imported) {
            db::Recordset fields;
            fields.Open(run.cnSrcTrn,
                        "SELECT * FROM SpFldDet WHERE SPFldDocType = '1' AND SPId = ? ORDER BY SpFldDetId",
                        {srcId});
            fieldFields.Over(fields);
            for (; !fields.Eof(); fields.MoveNext()) {
                rows::SpFldDet f;
                f.SpFldDetId = rows::NewKey<rows::SpFldDet>(run.cnTrn);
                f.SPId = sp.SPId;
                f.SPFldDocType = "1";
                f.SPFldId = run.Map(kDocField, fieldFields.Key("SPFldId"));
                f.SpFldVal = fieldFields.Text("SpFldVal");
                f.SpFldDocId = static_cast<int>(fieldFields.Key("SpFldDocId"));
                rows::Insert(run.cnTrn, f);
            }
        }

        const kv::Date docDate = sp.DocDate.value_or(run.dtYrFr);
        if (bills) document::WriteCrossRef(run.cnTrn, 0, sp.SPId, docDate, document::kVoucherEngine, file1Id);
        document::WriteCrossRef(run.cnTrn, 0, sp.SPId, docDate, document::kStockEngine, sf1Id);
    }
    // Bills and challans built from a link come without the documents they
    // drew on: they are listed, never merged, so no link names a missing one.
    ListPassedOver(run, "SP", "DocPref", "Act1Id", false, !imported, [&](SourceFields& f) {
        readLines();
        return DocumentAmount(f, linesOf[f.Key("SPId")].amount);
    });
    tx.Commit();
}

}  // namespace

void ImpChallans(MergeRun& run) {
    run.step = "ImpChallans";
    MergeDocuments(run, DocClass::Challans);
}

void ImpBills(MergeRun& run) {
    run.step = "ImpBills";
    MergeDocuments(run, DocClass::Bills);
}

void ImpDelChallans(MergeRun& run) {
    run.step = "ImpDelChallans";
    run.className = "Delivery Challan";
    run.lngCount = 0;
    db::Recordset year;
    year.Open(run.cnSrcSys, "SELECT * FROM OldMst WHERE NewId = ? AND OldId = ?",
              {run.intSrcNewId, run.intSrcOldId});
    if (!year.Eof()) {
        run.dtSrcYrFr = Src(year, "OldFrDt").ToDate();
        run.dtSrcYrTo = Src(year, "OldToDt").ToDate();
        if (run.dtSrcYrFr.DateOnly() != run.dtYrFr.DateOnly() ||
            run.dtSrcYrTo.DateOnly() != run.dtYrTo.DateOnly()) {
            run.tsLog.Line("Financial year of selected company and current company not matching.");
            run.tsLog.Line("No Transaction is merged.");
            return;
        }
        const SourceYearOpen yearFile = OpenSourceYear(run, year);
        run.strDocIds = {"164"};
        run.MastersSettled(true);
        db::KeyReservation keys = ReserveYearKeys(run.cnTrn);
        MergeDocuments(run, DocClass::ImportedChallans);
        keys.Settle();
    }
    run.tsLog.Count("DC164 Merged : ", run.lngCount);
}

}  // namespace merge
