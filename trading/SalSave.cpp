/*
 * Turns the typed trading invoice into what SaveTrdDoc stores: a header row, numbered lines and a
 * voucher plan. SaveTrdSales runs CheckInvoice first and goes on only when nothing is refused; the
 * rows and the plan are then built from the same typed document, so their amounts agree. Footer
 * amounts are held as text and converted to numbers on the way.
 */
#include "trading/SalSave.h"

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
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
#include "trading/TrdSave.h"

namespace trading {

using namespace scol;

namespace {

// Called back by SaveTrdDoc with the header row to fill. Fields the invoice has no entry for are
// set to fixed values, so an edit does not keep older contents in them.
void FillTrdSalHeader(rows::SP& h, const db::Connection& cnMst, const document::DocScope& scope,
                      const TrdSalDoc& doc) {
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
    // Goes through a number and back, so the stored text is a plain number whatever was typed
    // around it.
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
    // Zero or a negative type is stored as 1, since tax types count from 1 and PrnBillFoot would
    // print a blank for 0.
    h.STaxType = doc.sTaxType > 0 ? doc.sTaxType : 1;
    h.STaxRate = f.Num(sbox::kSTaxRate);
    h.STaxVal = f.Num(sbox::kSTaxVal);
    h.SurRate = f.Num(sbox::kSurRate);
    h.SurVal = f.Num(sbox::kSurVal);
    h.AddOthRate = f.Num(sbox::kAORate);
    h.AddOthVal = f.Num(sbox::kAOVal);
    h.TOTRate = h.TOTVal = 0;
    // ReadBillTxtDoc reads this back as the round-off of the printed footer.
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
}

// Lines are numbered afresh from 1 in their order, so removing the second of three leaves 1 and 2
// with no gap.
std::vector<rows::SPDet> TrdSalRows(const TrdSalDoc& doc) {
    std::vector<rows::SPDet> rows;
    int srNo = 0;
    for (const TrdSalLine& l : doc.lines) {
        rows::SPDet d = TrdLineRow(l, ++srNo);
        d.PackId = l.packId;
        d.ArtNo = static_cast<long>(l.nos);
        rows.push_back(std::move(d));
    }
    return rows;
}

}  // namespace

document::Check CheckInvoice(const db::Connection& cnTrn, const TrdSalDoc& doc) {
    int bad = 0;
    // Stops at the first line whose value is zero or below and keeps its place counted from 1; 0
    // means none. Values 100, 0, 50 give 2.
    for (std::size_t i = 0; i < doc.lines.size() && bad == 0; ++i)
        if (doc.lines[i].value <= 0) bad = static_cast<int>(i) + 1;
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

// Sets the sales account as the main line and lists discount, tax and other additions as parts,
// each with the amount of its footer box. SettleVoucherPlan comes last because it is given the
// plan with these already in place.
document::VoucherPlan PlanTrdSales(const db::Connection& cnSet, const db::Connection& cnMst,
                                   const document::DocScope& scope, const TrdSalDoc& doc) {
    const TrdSalFooter& f = doc.footer;
    document::VoucherPlan plan;
    plan.side = document::VoucherSide::Sales;
    plan.mainAct = kSalesAccount;
    plan.mainGrp = masters::AccountGroup(cnMst, kSalesAccount);
    plan.parts = {{Posting::Discount, "1", f.Num(sbox::kDiscVal)},
                  {Posting::Vat, "2", f.Num(sbox::kSTaxVal)},
                  {Posting::AddOther, "2", f.Num(sbox::kAOVal)}};
    // The party takes the rounded net; the round-off leaves the sales line on
    // a line of its own when parts do, as on the sales bill.
    document::SettleVoucherPlan(cnSet, scope,
                                {.docId = kTrdSales,
                                 .docDate = doc.head.docDate,
                                 .net = kv::Val(f.net),
                                 .roundOff = kv::Val(f.round)},
                                plan);
    return plan;
}

TrdSalDoc SaveTrdSales(const document::DocFiles& f, const document::DocScope& scope, const TrdSalDoc& typed) {
    // Thrown before SaveTrdDoc is called, so a refused invoice writes nothing.
    if (const document::Check refused = CheckInvoice(f.cnTrn, typed)) throw document::Refused(*refused);
    const TrdSave saved =
        SaveTrdDoc(f, scope,
                   {.side = document::VoucherSide::Sales,
                    .head = typed.head,
                    .prefix = typed.head.docPref,
                    .keys = typed.keys,
                    .header = [&](rows::SP& h) { FillTrdSalHeader(h, f.cnMst, scope, typed); },
                    .lines = TrdSalRows(typed),
                    .plan = PlanTrdSales(f.cnSet, f.cnMst, scope, typed),
                    .net = kv::Val(typed.footer.net)});
    // The typed document stays as it was. The caller should go on with the returned copy, which
    // carries the head and keys the save gave back; a later edit needs those keys.
    TrdSalDoc doc = typed;
    doc.head = saved.head;
    doc.keys = saved.keys;
    return doc;
}

}  // namespace trading
