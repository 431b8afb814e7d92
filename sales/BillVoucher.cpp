/*
 * Turns a bill's amounts into posting parts and then into its account voucher. PlanBillVoucher
 * needs the lines and footer already calculated; WriteBillVoucher takes the finished plan and
 * leaves the voucher's key in the bill.
 */
#include "sales/BillVoucher.h"

#include "rules/TaxType.h"

namespace sales {

document::VoucherPlan PlanBillVoucher(const db::Connection& cnSet, const document::DocScope& scope,
                                      const SalesBill& bill) {
    document::VoucherPlan p;
    p.mainAct = kSalesAccount;
    p.mainGrp = kSalesGroup;
    p.parts = document::InvoiceParts();

    for (const SalesLine& l : bill.lines) {
        // Lines without a product post nothing.
        if (l.prdId <= 0) continue;
        p.Part(Posting::ExciseDuty).amount += l.exVal;
        p.Part(Posting::EducationCess).amount += l.eCessVal;
        p.Part(Posting::HigherEducationCess).amount += l.heCessVal;
        p.Part(Posting::Discount).amount += l.discVal;
        p.Part(Posting::AddOther).amount += l.addVal;
        document::AddLineTax(p, LineTaxType(l.taxCode, TaxCodeKind::WholeCode), l.taxVal);
    }
    // Added to what the lines gave, not set: line discounts of 30 and 20 with a footer discount of
    // 50 post 100.
    p.Part(Posting::Discount).amount += bill.discVal;
    p.Part(Posting::AddOther).amount += bill.surVal;
    p.Part(Posting::LessOther).amount = bill.lessOthVal;
    p.Part(Posting::Insurance).amount = bill.insurance;

    document::VoucherDoc doc;
    doc.docId = bill.head.docId;
    doc.docDate = bill.head.docDate;
    doc.net = bill.net;
    doc.roundOff = bill.roundOff;
    doc.sTaxVal = bill.sTaxVal;
    doc.etVal = bill.etVal;
    // Must come last, since it works on the parts summed above.
    document::SettleVoucherPlan(cnSet, scope, doc, p);
    return p;
}

void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                      SalesBill& bill, long partyGroup, const document::VoucherPlan& plan) {
    document::VoucherHead head;
    head.docId = bill.head.docId;
    head.docPref = bill.head.docPref;
    head.docNo = bill.head.docNo;
    head.docDate = bill.head.docDate;
    head.grpId = partyGroup;
    head.actId = bill.head.partyId;
    head.amount = bill.net;
    head.chqDate = scope.today;
    head.locId = scope.locId;
    head.linkId = 0;
    head.userId = scope.userId;
    // The key goes in and comes back through the same field, so a later save of this bill finds
    // the voucher again instead of adding another.
    bill.keys.file1Id = document::PostDocument(cnTrn, cnMst, scope, head, bill.keys.file1Id, plan);
}

}  // namespace sales
