/*
 * Turns a gathered sales bill into its database rows, one writer for each group of tables. The
 * header goes first, because it settles the bill key under which the others file and find their
 * rows. The line writer then gives the keys the line details need, and the stock key must be known
 * before links and cross-references are written. On an edit, some writers find the stored row and
 * update it, while the stock lines are deleted and inserted anew. A proforma gets no excise, link,
 * cross-reference, field or bank rows.
 */
#include "sales/SalesBillRows.h"

#include <string>

#include "document/core/BillLinks.h"
#include "document/core/PostedRows.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "rules/DocType.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"

namespace sales {

namespace {

using rows::NewKey;
using rows::NewKeys;

using rows::Put;

}  // namespace

// Starts from the stored header when there is one, so columns not set below keep their values, and
// the prefix and number are taken from the bill only for a new header. The key is written back to
// bill.head.key for the writers that follow.
void WriteBillHeader(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill) {
    rows::SP sp;
    const std::optional<rows::SP> held = document::HeldHeader(cnTrn, bill.head);
    if (held) {
        sp = *held;
    } else {
        sp.SPId = NewKey<rows::SP>(cnTrn);
        sp.DocPref = bill.head.docPref;
        sp.DocNo = bill.head.docNo;
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.SManId = 0;
    sp.GdnId = 0;
    // Some columns carry what their names do not suggest: the job name and colour here, the hundi
    // in BillNo, the taxOn figure in AmtRct. Code that reads the header back must use the same
    // mapping.
    sp.IdMark1 = bill.jobName;
    sp.IdMark2 = bill.colour;
    sp.DocId = bill.head.docId;
    sp.DocDate = bill.head.docDate;
    sp.Grp1Id = bill.partyGroupId;
    sp.Act1Id = bill.head.partyId;
    sp.Grp2Id = 6;
    sp.Act2Id = 2;
    sp.CNTId = bill.consigneeId;
    sp.CustId = bill.customerId;
    sp.NatRmvId = bill.exGoodId;
    sp.CatId = 0;
    sp.DueDays = bill.dueDays;
    sp.DCNo = bill.dcNo;
    sp.DCDate = bill.dcDate;
    sp.PONo = bill.poNo;
    sp.PODate = bill.poDate;
    sp.DispThrough = bill.booking;
    sp.DispDocNo = bill.newDocNo;
    sp.DispDocDate = scope.today;
    sp.Destination = bill.destination;
    sp.TermsDelevary = bill.chapterHead;
    sp.BillNo = bill.hundi;
    sp.BillDate = scope.today;
    sp.STaxType = bill.sTaxType;
    sp.DiscRate = bill.discRate;
    sp.DiscVal = bill.discVal;
    sp.STaxRate = bill.sTaxRate;
    sp.STaxVal = bill.sTaxVal;
    sp.SurRate = bill.surRate;
    sp.SurVal = bill.surVal;
    sp.TOTRate = bill.totRate;
    sp.TOTVal = bill.totVal;
    sp.AddOthRate = bill.aoRate;
    sp.AddOthVal = bill.aoVal;
    sp.LessOthRate = bill.lessOthRate;
    sp.LessOthVal = bill.lessOthVal;
    sp.PackChrgRate = bill.packRate;
    sp.PackChrgVal = bill.packVal;
    sp.ExcRate = bill.dutyRate;
    sp.ExcVal = bill.exciseVal;
    sp.ETRate = bill.etRate;
    sp.ETVal = bill.etVal;
    sp.TransIns = bill.insurance;
    sp.RoundUp = bill.roundOff;
    sp.AmtRct = bill.taxOn;
    // STaxRate and STaxVal serve both taxes; this option tells which one the stored figures belong
    // to.
    sp.TaxOption = bill.cst ? rows::kTaxOptionCst : rows::kTaxOptionVat;
    sp.IssDate = bill.issDate;
    sp.IssTime = bill.issTime;
    sp.RemvDate = bill.remvDate;
    sp.RemvTime = bill.remvTime;
    sp.DocRmk = bill.remark;
    sp.File1Id = 0;
    sp.VehNo = bill.vehNo;
    sp.LRNo = bill.lrNo;
    sp.LRDate = bill.lrDate;
    sp.FreightType.clear();
    sp.FreightVal = 0;
    sp.TPTName = bill.transport;
    // The sense turns round here: "2" is stored when stock is not to be updated, "1" when it is.
    sp.UpStk = bill.dontUpdateStock ? "2" : "1";
    // Only an exact "2" is kept; an empty or any other status is stored as "1".
    sp.SttsId = bill.head.status == "2" ? "2" : "1";
    sp.DCGRN = bill.dcKey;
    sp.LinkId = 0;
    sp.UserId = scope.userId;
    sp.CostId = 0;
    sp.Ext1 = kv::NumberToText(bill.balQty);
    sp.Ext2 = bill.tradingBill ? 1 : 0;
    sp.Ext3 = bill.addRemark;
    document::WriteDocHeader(cnTrn, sp, held.has_value());
    bill.head.key = sp.SPId;
}

// Builds one row per bill line, in the order of bill.lines. WriteBillLineDetails matches the keys
// given back by position, so the lines must not be reordered, added or removed between the two
// calls.
std::vector<long> WriteBillLines(db::Connection& cnTrn, const SalesBill& bill) {
    std::vector<rows::SPDet> details;
    for (const SalesLine& l : bill.lines) {
        rows::SPDet d;
        d.SrNo = l.srNo;
        d.PrdId = l.prdId;
        d.Qty = l.qty;
        d.UnitId = l.unitId;
        // Stored per single unit: a rate of 120 with a unit factor of 12 goes in as 10, and with a
        // factor of 0 it stays 120.
        d.Rate = l.UnitRate();
        d.MRPRate = l.mrp;
        d.Disc1Rate = l.discRate;
        d.Disc1Val = l.discVal;
        d.ExRate = l.exRate;
        d.ExPUnit = l.exPerUnit;
        // The purchase keys belong to the whole bill, so every line carries the same two, as text.
        d.RgEntNo = std::to_string(bill.purBillId);
        d.RgPgNo = std::to_string(bill.purPrdId);
        d.PrdExt3 = l.remark;
        d.PrdExt4 = l.prdExt4;
        d.PrdExt5 = kv::Trim(l.taxCode);
        d.PackId = l.packId;
        // The cast drops a fraction: 12.5 is stored as 12.
        d.ArtNo = static_cast<long>(l.nos);
        d.Add1Rate = l.addRate;
        d.Add1Val = l.addVal;
        d.ECessRate = l.eCessRate;
        d.ECessVal = l.eCessVal;
        d.HECessRate = l.heCessRate;
        d.HECessVal = l.heCessVal;
        d.STax1Rate = l.taxRate;
        d.STax1Val = l.taxVal;
        // The excise rate is held in two columns, here and in ExRate above, and both must change
        // together.
        d.EDRate = l.exRate;
        d.EDVal = l.exVal;
        d.PackChrgVal = l.packFwd;
        details.push_back(std::move(d));
    }
    return document::WriteDocLines(cnTrn, bill.head.key, std::move(details));
}

// Replaces the details of each bill line: stored rows with the line's product and serial number
// are deleted, and scratch rows with the same pair are collected under the line's new key. A
// scratch row that matches no line is not written. lineKeys must follow the order of bill.lines;
// the loop stops at the shorter of the two.
void WriteBillLineDetails(db::Connection& cnTrn, const ScratchRows& scratch, const SalesBill& bill,
                          const std::vector<long>& lineKeys) {
    // The bill's stored rows read once for the whole bill.
    const std::vector<rows::SPPrdDet> held = bill.head.key > 0 && !bill.head.isNew
                                                 ? rows::LoadOf<rows::SPPrdDet>(cnTrn, bill.head.key)
                                                 : std::vector<rows::SPPrdDet>{};
    std::vector<rows::SPPrdDet> added;
    for (std::size_t i = 0; i < bill.lines.size() && i < lineKeys.size(); ++i) {
        const long prdId = bill.lines[i].prdId;
        const int srNo = bill.lines[i].srNo;
        for (const rows::SPPrdDet& h : held)
            if (h.PrdId == prdId && h.SrNo == srNo) rows::Delete<rows::SPPrdDet>(cnTrn, h.SPPrdDetId);
        for (const rows::SPPrdDet& d : scratch.details)
            if (d.PrdId == prdId && d.SrNo == srNo)
                added.push_back({.SPId = bill.head.key,
                                 .SPDetId = lineKeys[i],
                                 .PrdId = prdId,
                                 .PrdDet = d.PrdDet,
                                 .SrNo = srNo});
    }
    if (added.empty()) return;
    // One block of keys is taken for all the rows and dealt out upwards: three rows with a first
    // key of 41 get 41, 42 and 43.
    long key = rows::NewKeys<rows::SPPrdDet>(cnTrn, static_cast<long>(added.size()));
    for (rows::SPPrdDet& d : added) d.SPPrdDetId = key++;
    rows::InsertAll<rows::SPPrdDet>(cnTrn, added);
}

void WriteBillStock(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill) {
    document::WriteStockHead(
        cnTrn, scope,
        {bill.head.docPref, bill.head.docNo, bill.head.docId, bill.head.docDate, bill.head.partyId},
        bill.MovesStock(), bill.keys.sf1Id);
    // With no stock header there is nothing to file lines under, so the stored and new lines are
    // both left alone.
    if (bill.keys.sf1Id == 0) return;
    const long sf1Id = bill.keys.sf1Id;
    // All old lines go before the new ones are written, so added, removed or renumbered lines need
    // no matching. Nothing should hold on to an SF2Id across saves.
    rows::DeleteOf<rows::SF2>(cnTrn, sf1Id);
    long key = rows::NewKeys<rows::SF2>(cnTrn, static_cast<long>(bill.lines.size()));
    std::vector<rows::SF2> lines;
    lines.reserve(bill.lines.size());
    for (const SalesLine& l : bill.lines)
        lines.push_back({.SF2Id = key++,
                         .SF1Id = sf1Id,
                         .SrNo = l.srNo,
                         .PrdId = l.prdId,
                         .Qty = l.qty,
                         .UnitId = l.unitId,
                         .Rate = l.rate});
    rows::InsertAll<rows::SF2>(cnTrn, lines);
}

// Brings the excise register into step with the lines in two passes. The first deletes stored rows
// that no line claims by product, line number and register key together; the second updates the
// row found for a line or collects a new one. A line loaded with ex1Id 70 and then given another
// product therefore loses row 70 and gets a fresh row.
void WriteBillExcise(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    // The bill's stored rows read once: those no grid line keeps go, the rest
    // are found again by product and line number.
    std::vector<rows::Ex1> held;
    for (rows::Ex1& old :
         bill.head.isNew ? std::vector<rows::Ex1>{} : rows::LoadOf<rows::Ex1>(cnTrn, bill.head.key)) {
        bool kept = false;
        for (const SalesLine& l : bill.lines)
            kept = kept || (l.prdId == old.ExPrdId && l.srNo == old.ExSrNo && l.ex1Id == old.Ex1Id);
        if (kept)
            held.push_back(std::move(old));
        else
            rows::Delete<rows::Ex1>(cnTrn, old.Ex1Id);
    }
    const std::string docType = GetDocType(static_cast<std::int16_t>(bill.head.docId)).code();
    std::vector<rows::Ex1> added;
    for (const SalesLine& l : bill.lines) {
        const rows::Ex1* found = nullptr;
        // Where several kept rows share product and line number, the lowest key wins, whatever
        // order they were loaded in.
        for (const rows::Ex1& h : held)
            if (h.ExPrdId == l.prdId && h.ExSrNo == l.srNo && (!found || h.Ex1Id < found->Ex1Id)) found = &h;
        rows::Ex1 e;
        if (found) {
            // A found row keeps its company, document number and IsPay; only the date, party and
            // figures set further down are refreshed.
            e = *found;
        } else {
            e.NewId = scope.newId;
            e.OldId = scope.oldId;
            e.LocId = scope.locId;
            e.CostId = 0;
            e.DocType = docType;
            e.ExSrNo = l.srNo;
            e.ExDocId = bill.head.docId;
            e.ExTrnId = bill.head.key;
            e.ExDocPref = bill.head.docPref;
            e.ExDocNo = bill.head.docNo;
            e.ExPrdId = l.prdId;
            e.IsPay = "2";
        }
        e.ExDocDate = bill.head.docDate;
        e.ExActId = bill.head.partyId;
        e.ExQty = l.qty;
        e.ExUnitId = l.unitId;
        e.Rate = l.rate;
        e.AssVal = l.assVal;
        e.ExRate = l.exRate;
        e.ExAmt = l.exVal;
        e.ETRate = l.eCessRate;
        e.ETAmt = l.eCessVal;
        e.HERate = l.heCessRate;
        e.HEAmt = l.heCessVal;
        e.ExExt.clear();
        if (found)
            rows::Update(cnTrn, e);
        else
            added.push_back(std::move(e));
    }
    // New rows are keyed and inserted together after the loop; updates have already gone out one
    // by one.
    if (added.empty()) return;
    long key = NewKeys<rows::Ex1>(cnTrn, static_cast<long>(added.size()));
    for (rows::Ex1& e : added) e.Ex1Id = key++;
    rows::InsertAll<rows::Ex1>(cnTrn, added);
}

// Needs the stock key, so it belongs after WriteBillStock. A bill that moves no stock passes 0,
// even if bill.keys still holds an older sf1Id, and only status "2" counts as drawing.
void WriteBillLinks(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill,
                    const std::vector<long>& offers) {
    if (bill.IsProforma()) return;
    document::WriteBillLinkRows(cnTrn, scope, bill.head,
                                {.docId = bill.head.docId,
                                 .sf1Id = bill.MovesStock() ? bill.keys.sf1Id : 0,
                                 .grpId = bill.partyGroupId,
                                 .net = bill.net,
                                 .draws = bill.head.status == "2",
                                 .agQDefId = bill.agQDefId,
                                 .offers = offers},
                                document::BillLinkLines(bill.lines));
}

// Ties the bill to its account voucher under engine 1 and to its stock movement under engine 2.
// Both keys are read from bill.keys, so the voucher and the stock must be posted before this runs;
// the keys of the reference rows are stored back there.
void WriteBillCrossRefs(db::Connection& cnTrn, SalesBill& bill) {
    if (bill.IsProforma()) return;
    const auto write = [&](int engine, long engineKey) {
        // A new bill can have no reference row yet, so the query is spared and 0 is passed. On an
        // edit the lowest MdlDefMId comes first, which keeps the choice the same from save to
        // save.
        const long found =
            bill.head.isNew
                ? 0
                : db::QueryKey(
                      cnTrn,
                      "SELECT MdlDefMId FROM MdlsDefM WHERE MdlId = ? AND EngnId = ? AND MdlFrTrnId = ? "
                      "ORDER BY MdlDefMId",
                      {document::kInvoiceModule, engine, bill.head.key});
        return document::WriteCrossRef(cnTrn, found, bill.head.key, bill.head.docDate, engine, engineKey);
    };
    bill.keys.mdlVoucherId = write(1, bill.keys.file1Id);
    bill.keys.mdlStockId = write(2, bill.MovesStock() ? bill.keys.sf1Id : 0);
}

// Saves each typed field on its own, updating the value stored for that field or adding one. A
// stored field missing from scratch.fields is not touched, so leaving it out does not remove it.
void WriteBillFields(db::Connection& cnTrn, const ScratchRows& scratch, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    for (const rows::SpFldDet& typed : scratch.fields) {
        rows::SpFldDet f;
        // Not an order's value under the same key (class "2").
        f.SpFldDetId = bill.head.isNew ? 0
                                       : db::QueryKey(cnTrn,
                                                      "SELECT SpFldDetId FROM SpFldDet WHERE SPId = ? AND "
                                                      "SPFldId = ? AND coalesce(SPFldDocType, '') <> '2'",
                                                      {bill.head.key, typed.SPFldId});
        const bool existing = f.SpFldDetId > 0;
        // Loaded whole so that columns not set below survive the update.
        if (existing)
            f = *rows::Load<rows::SpFldDet>(cnTrn, f.SpFldDetId);
        else
            f.SpFldDetId = NewKey<rows::SpFldDet>(cnTrn);
        f.SPId = bill.head.key;
        f.SPFldDocType = typed.SPFldDocType;
        f.SPFldId = typed.SPFldId;
        f.SpFldVal = typed.SpFldVal;
        Put(cnTrn, f, existing);
    }
}

// A bociId of 0 or less means the bill has no bank information, and its stored rows are deleted.
// Otherwise the row with the lowest key is updated, or a new one is made when none is found.
void WriteBillBankInfo(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    if (bill.bociId <= 0) {
        rows::DeleteOf<rows::SPBOCI>(cnTrn, bill.head.key);
        return;
    }
    rows::SPBOCI b;
    b.SPBOCIId = bill.head.isNew
                     ? 0
                     : db::QueryKey(cnTrn, "SELECT SPBOCIId FROM SPBOCI WHERE SPid = ? ORDER BY SPBOCIId",
                                    {bill.head.key});
    const bool existing = b.SPBOCIId > 0;
    if (existing) {
        b = *rows::Load<rows::SPBOCI>(cnTrn, b.SPBOCIId);
    } else {
        b.SPBOCIId = NewKey<rows::SPBOCI>(cnTrn);
        b.ActId = bill.bankActId;
    }
    b.SPid = bill.head.key;
    b.NewId = scope.newId;
    b.OldId = scope.oldId;
    b.LocId = scope.locId;
    b.DocId = bill.head.docId;
    b.DocPref = kv::Trim(bill.head.docPref);
    b.DocNo = bill.head.docNo;
    b.BOCIId = bill.bociId;
    Put(cnTrn, b, existing);
}

}  // namespace sales
