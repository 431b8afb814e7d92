#pragma once
// The standard per-bill figures: a bill's values gathered line by line, and
// the grand totals the bills add up to.
#include <string>

#include "tax/TaxRun.h"

namespace tax {

struct BillValues : TaxSums {
    double billVal = 0, exBas = 0, exRate = 0, exVal = 0, eCessVal = 0, heCessVal = 0;
    double serBas = 0, serRate = 0, serVal = 0;  // no line carries service tax
    double addAmt = 0, lessAmt = 0, roundAmt = 0, netAmt = 0;
    double packChrg = 0, qty = 0, qty3 = 0, grossAmt = 0, disc1Val = 0, disc2Val = 0;
    std::string partyName, lstNo, cstNo;
};

// The same figures summed over the bills; serRate is the last bill's and
// exRate the plain sum of the bills' rates.
using GrandTotals = BillValues;

// Adds one line of the bill into its values.
void AddBillLine(BillValues& b, const TaxLine& l);
// Closes a bill on its last line: its values into the totals, its party read.
void CalStdVal(BillValues& b, GrandTotals& t, const TaxLine& last, const PartyBook& parties);

}  // namespace tax
