#include "tax/StdTax.h"

namespace tax {

void AddBillLine(BillValues& b, const TaxLine& l) {
    const LineValue v = ValueLine(l);
    b.packChrg += l.packChrgVal;
    b.qty += l.qty;
    b.qty3 += l.qty3;
    if (IsVat(v)) {
        if (l.sTax1Rate == 0) {
            b.vat0Bas += v.value;
        } else if (l.sTax1Rate == 4) {
            b.vat4Bas += v.value;
            b.vat4Val += l.sTax1Val;
        } else if (l.sTax1Rate == 5) {
            b.vat5Bas += v.value;
            b.vat5Val += l.sTax1Val;
        } else if (l.sTax1Rate == 12.5) {
            b.vat12Bas += v.value;
            b.vat12Val += l.sTax1Val;
        } else {
            b.vatOthBas += v.value;
            b.vatOthVal += l.sTax1Val;
        }
    } else if (IsCst(v)) {
        b.cstBas += v.value;
        b.cstVal += l.sTax1Val;
    }
    b.billVal += v.amount;
    b.exBas += v.exciseBasis;
    b.exRate = l.edRate;
    b.exVal += l.edVal;
    b.eCessVal += l.eCessVal;
    b.heCessVal += l.heCessVal;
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
    t.vat0Bas += b.vat0Bas;
    t.vat4Bas += b.vat4Bas;
    t.vat4Val += b.vat4Val;
    t.vat5Bas += b.vat5Bas;
    t.vat5Val += b.vat5Val;
    t.vat12Bas += b.vat12Bas;
    t.vat12Val += b.vat12Val;
    t.vatOthBas += b.vatOthBas;
    t.vatOthVal += b.vatOthVal;
    t.cstBas += b.cstBas;
    t.cstVal += b.cstVal;
    t.exBas += b.exBas;
    t.exRate += b.exRate;
    t.exVal += b.exVal;
    t.serBas += b.serBas;
    t.serRate = b.serRate;
    t.serVal += b.serVal;
    t.eCessVal += b.eCessVal;
    t.heCessVal += b.heCessVal;
    t.addAmt += b.addAmt;
    t.lessAmt += b.lessAmt;
    t.roundAmt += b.roundAmt;
    t.netAmt += b.netAmt;
    t.packChrg += b.packChrg;
    t.qty += b.qty;
    t.qty3 += b.qty3;
    t.grossAmt += b.grossAmt;
    t.disc1Val += b.disc1Val;
    t.disc2Val += b.disc2Val;
    const Party& p = parties.Of(BillParty(last));
    b.partyName = p.name;
    b.lstNo = p.lstNo;
    b.cstNo = p.cstNo;
}

}  // namespace tax
