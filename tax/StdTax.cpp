/*
 * Builds a bill's figures up line by line, then folds the closed bill into the grand totals.
 * AddBillLine runs for each line of one bill on the same BillValues, and CalStdVal runs once after
 * the last of them. Nothing here resets a BillValues, so each bill must start with a fresh one.
 */
#include "tax/StdTax.h"

namespace tax {

void AddBillLine(BillValues& b, const TaxLine& l) {
    const LineValue v = ValueLine(l);
    b.packChrg += l.packChrgVal;
    b.qty += l.qty;
    b.qty3 += l.qty3;
    AddLineTax(b, l, v);
    b.billVal += v.amount;
    b.exBas += v.exciseBasis;
    // The bill keeps the excise rate of the line added last.
    b.exRate = l.edRate;
    b.exVal += l.edVal;
    b.eCessVal += l.eCessVal;
    b.heCessVal += l.heCessVal;
    // Each line carries the same header amounts, so they are assigned, not added. The net is thus
    // right after any line: lines of 100 and 50 with add 10 and less 5 give 105, then 155.
    const HeaderAmounts h = BillHeaderAmounts(l);
    b.addAmt = h.add;
    b.lessAmt = h.less;
    b.roundAmt = h.round;
    b.netAmt = b.billVal + b.addAmt + b.roundAmt - b.lessAmt;
    b.grossAmt += v.gross;
    b.disc1Val += l.disc1Val;
    b.disc2Val += l.disc2Val;
}

void CalStdVal(BillValues& b, GrandTotals& t, const TaxLine& last, const PartyBook& parties) {
    // Every figure is summed over the bills, the excise rate too; the service
    // tax rate is the last bill's.
    static constexpr double BillValues::*kSummed[] = {
        &BillValues::vat0Bas,   &BillValues::vat4Bas,   &BillValues::vat4Val,  &BillValues::vat5Bas,
        &BillValues::vat5Val,   &BillValues::vat12Bas,  &BillValues::vat12Val, &BillValues::vatOthBas,
        &BillValues::vatOthVal, &BillValues::cstBas,    &BillValues::cstVal,   &BillValues::exBas,
        &BillValues::exRate,    &BillValues::exVal,     &BillValues::serBas,   &BillValues::serVal,
        &BillValues::eCessVal,  &BillValues::heCessVal, &BillValues::addAmt,   &BillValues::lessAmt,
        &BillValues::roundAmt,  &BillValues::netAmt,    &BillValues::packChrg, &BillValues::qty,
        &BillValues::qty3,      &BillValues::grossAmt,  &BillValues::disc1Val, &BillValues::disc2Val};
    for (const auto value : kSummed) t.*value += b.*value;
    t.serRate = b.serRate;
    const Party& p = parties.Of(BillParty(last));
    b.partyName = p.name;
    b.lstNo = p.lstNo;
    b.cstNo = p.cstNo;
}

}  // namespace tax
