#include "trading/SalSave.h"

#include "docs/DocNumbers.h"
#include "docs/PostedRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/mdlTextPrint.h"
#include "trading/Register.h"

namespace trading {

using namespace scol;

namespace {

void WriteTrdSalHeader(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                       const TrdSalDoc& doc) {
    const auto held = doc.head.isNew ? std::nullopt : rows::Load<rows::SP>(cnTrn, doc.head.key);
    rows::SP h = held ? *held : rows::SP{};
    if (!held) {
        h.SPId = doc.head.key;
        h.DocPref = doc.head.docPref;
        h.DocNo = doc.head.docNo;
    }
    const TrdSalFooter& f = doc.footer;
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.SttsId = scope.sttsId;
    h.DocId = kTrdSales;
    h.DocDate = doc.head.docDate;
    h.Grp1Id = masters::AccountGroup(cnMst, doc.head.partyId);
    h.Act1Id = doc.head.partyId;
    h.Grp2Id = 6;
    h.Act2Id = kSalesAccount;
    h.CNTId = 0;
    h.DueDays = PlainNumber(kv::Val(doc.dueDays));
    h.DCNo = doc.dcNo;
    h.DCDate = doc.dcDate;
    h.PONo = doc.orderNo;
    h.PODate = doc.orderDate;
    h.DispThrough = doc.dispThrough;
    h.DispDocNo = "";
    h.DispDocDate = scope.today;
    h.Destination = doc.destination;
    h.TermsDelevary = h.BillNo = "";
    h.BillDate = scope.today;
    h.DiscRate = f.Num(sbox::kDiscRate);
    h.DiscVal = f.Num(sbox::kDiscVal);
    h.STaxType = doc.sTaxType > 0 ? doc.sTaxType : 1;
    h.STaxRate = f.Num(sbox::kSTaxRate);
    h.STaxVal = f.Num(sbox::kSTaxVal);
    h.SurRate = f.Num(sbox::kSurRate);
    h.SurVal = f.Num(sbox::kSurVal);
    h.AddOthRate = f.Num(sbox::kAORate);
    h.AddOthVal = f.Num(sbox::kAOVal);
    h.TOTRate = h.TOTVal = 0;
    h.RoundUp = kv::Val(f.round);
    h.AmtRct = 0;
    h.IssDate = doc.issDate;
    h.IssTime = doc.issTime;
    h.RemvDate = doc.remDate;
    h.RemvTime = doc.remTime;
    h.DocRmk = doc.remark;
    h.File1Id = doc.keys.file1Id;
    h.VehNo = doc.vehNo;
    h.LRNo = doc.lrNo;
    h.LRDate = doc.lrDate;
    h.FreightType = "";
    h.FreightVal = 0;
    h.TPTName = doc.transport;
    h.LinkId = static_cast<int>(doc.orderId);
    h.DCGRN = 0;
    h.UpStk = "1";
    rows::Put(cnTrn, h, held.has_value());
}

void WriteTrdSalLines(db::Connection& cnTrn, const TrdSalDoc& doc) {
    const RegisterDoc reg{
        .spId = doc.head.key, .date = doc.head.docDate, .prefix = doc.head.docPref, .docNo = doc.head.docNo};
    int srNo = 0;
    for (const TrdSalLine& l : doc.lines) {
        ++srNo;
        rows::SPDet d;
        d.SPDetId = rows::NewKey<rows::SPDet>(cnTrn);
        d.SPId = doc.head.key;
        d.SrNo = srNo;
        d.PrdId = static_cast<long>(l.Num(kPrdId));
        d.Qty = l.Num(kQty);
        d.UnitId = static_cast<long>(l.Num(kUnitId));
        d.Rate = l.Num(kRate);
        d.Disc1Rate = l.Num(kDisc1Rate);
        d.Disc1Val = l.Num(kDisc1Val);
        d.Disc2Rate = l.Num(kDisc2Rate);
        d.Disc2Val = l.Num(kDisc2Val);
        d.ECessRate = l.Num(kECessRate);
        d.ECessVal = l.Num(kECessVal);
        d.ExRate = l.Num(kExRate);
        d.ExPUnit = l.Num(kExPerUnit);
        d.HECessRate = l.Num(kHECessRate);
        d.HECessVal = l.Num(kHECessVal);
        d.STax1Rate = l.Num(kTaxRate);
        d.STax1Val = l.Num(kTaxVal);
        d.RgEntNo = l.Text(kEntryNo);
        d.RgPgNo = l.Text(kPageNo);
        // The whole code, so "11" (URD) comes back as itself.
        const std::string code = kv::Trim(l.Text(kTaxTypeId));
        d.PrdExt5 = code.empty() ? "0" : code;
        d.EDVal = l.Num(kExDuty);
        d.PackId = static_cast<long>(l.Num(kPackId));
        d.ArtNo = static_cast<long>(l.Num(kNos));
        rows::Insert(cnTrn, d);

        WriteIssue(cnTrn, reg, WriteStockLine(cnTrn, doc.keys.sf1Id, d));
    }
}

}  // namespace

docs::Check CheckInvoice(const db::Connection& cnTrn, const TrdSalDoc& doc) {
    int bad = 0;
    for (std::size_t i = 0; i < doc.lines.size() && bad == 0; ++i)
        if (doc.lines[i].Num(kValue) <= 0) bad = static_cast<int>(i) + 1;
    return CheckTrdDoc(cnTrn, {.head = doc.head,
                               .orderId = doc.orderId,
                               .partyField = "TxtParty",
                               .orderMismatch = "Party Name of SO and Sales Invoice is not matching.",
                               .noLines = doc.lines.empty(),
                               .badLine = bad,
                               .badLineText = "Value should not be zero.",
                               .gross = doc.footer.gross,
                               .net = doc.footer.net,
                               .dueDate = doc.dueDate});
}

docs::VoucherPlan PlanTrdSales(const db::Connection& cnSet, const db::Connection& cnMst,
                               const docs::DocScope& scope, const TrdSalDoc& doc) {
    const TrdSalFooter& f = doc.footer;
    docs::VoucherPlan plan;
    plan.side = docs::VoucherSide::Sales;
    plan.mainAct = kSalesAccount;
    plan.mainGrp = masters::AccountGroup(cnMst, kSalesAccount);
    plan.parts = {{Posting::Discount, "1", f.Num(sbox::kDiscVal)},
                  {Posting::Vat, "2", f.Num(sbox::kSTaxVal)},
                  {Posting::AddOther, "2", f.Num(sbox::kAOVal)}};
    // The party takes the rounded net; the round-off leaves the sales line on
    // a line of its own when parts do, as on the sales bill.
    docs::SettleVoucherPlan(cnSet, scope,
                            {.docId = kTrdSales,
                             .docDate = doc.head.docDate,
                             .net = kv::Val(f.net),
                             .roundOff = kv::Val(f.round)},
                            plan);
    return plan;
}

TrdSalDoc SaveTrdSales(const docs::DocFiles& f, const docs::DocScope& scope, const TrdSalDoc& typed) {
    if (const docs::Check refused = CheckInvoice(f.cnTrn, typed)) throw docs::Refused(*refused);
    const docs::VoucherPlan plan = PlanTrdSales(f.cnSet, f.cnMst, scope, typed);
    TrdSalDoc doc = typed;
    const docs::DocKind series = docs::SPSeriesDocs(scope.newId, scope.oldId, kTrdSales);
    db::Transaction t(f.cnTrn);

    if (doc.head.isNew) {
        doc.head.key = rows::NewKey<rows::SP>(f.cnTrn);
        if (docs::DocNoTaken(f.cnTrn, series, doc.head.docPref, doc.head.docNo))
            doc.head.docNo = docs::NextDocNo(f.cnTrn, series, doc.head.docPref);
    } else {
        // A bill of the shared series is never rewritten as an invoice.
        const auto held = doc.head.key > 0 ? rows::Load<rows::SP>(f.cnTrn, doc.head.key) : std::nullopt;
        if (!held || held->DocId != kTrdSales) throw docs::DocumentGone();
    }
    WriteTrdSalHeader(f.cnTrn, f.cnMst, scope, doc);
    docs::WriteStockHead(f.cnTrn, scope,
                         {.docPref = doc.head.docPref,
                          .docNo = doc.head.docNo,
                          .docId = kTrdSales,
                          .docDate = doc.head.docDate,
                          .partyId = doc.head.partyId,
                          .sttsId = scope.sttsId},
                         true, doc.keys.sf1Id);
    if (!doc.head.isNew) {
        rows::DeleteOf<rows::SPDet>(f.cnTrn, doc.head.key);
        rows::DeleteOf<rows::PrdEntDet>(f.cnTrn, doc.head.key);
        rows::DeleteOf<rows::SF2>(f.cnTrn, doc.keys.sf1Id);
    }
    WriteTrdSalLines(f.cnTrn, doc);

    docs::VoucherHead vh{.docId = kTrdSales,
                         .docPref = doc.head.docPref,
                         .docNo = doc.head.docNo,
                         .docDate = doc.head.docDate,
                         .grpId = masters::AccountGroup(f.cnMst, doc.head.partyId),
                         .actId = doc.head.partyId,
                         .effect = "1",
                         .amount = kv::Val(doc.footer.net),
                         .chqDate = scope.today,
                         .linkId = 0};
    doc.keys.file1Id = docs::WriteVoucherHead(f.cnTrn, scope, vh, doc.keys.file1Id);
    f.cnTrn.Execute("UPDATE SP SET File1Id = ? WHERE SPId = ?", {doc.keys.file1Id, doc.head.key});
    docs::WriteVoucherLines(f.cnTrn, f.cnMst, scope, doc.keys.file1Id, plan);
    doc.keys.mdlVoucherId =
        docs::WriteCrossRef(f.cnTrn, doc.keys.mdlVoucherId, doc.head.key, doc.head.docDate,
                            docs::kVoucherEngine, doc.keys.file1Id, kTradingModule);
    doc.keys.mdlStockId = docs::WriteCrossRef(f.cnTrn, doc.keys.mdlStockId, doc.head.key, doc.head.docDate,
                                              docs::kStockEngine, doc.keys.sf1Id, kTradingModule);
    t.Commit();
    doc.head.isNew = false;
    return doc;
}

}  // namespace trading
