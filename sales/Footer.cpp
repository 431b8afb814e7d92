/*
 * Recalculates the bill's footer after an edit, or rebuilds what follows from a saved one.
 * CalcFooter sums the lines, branches on the box touched last and ends with the net;
 * CalcLoadedFooter leaves the stored boxes alone and works out the totals around them. Amounts are
 * written straight into the bill and read by later steps, so the order of statements is part of
 * the result. Pass carries the bill, the rules and the memory through one calculation.
 */
#include "sales/Footer.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace sales {

FooterMemory FreshFooterMemory() {
    FooterMemory m;
    m.fill(-1);
    return m;
}

// Goes through the formatted text, so the number kept is the one the text shows.
double F(double value) { return kv::Val(FormatDec(value, 2)); }

double FooterValue(const SalesBill& b, int code) {
    switch (code) {
        case foot::kDiscRate:
            return b.discRate;
        case foot::kDiscVal:
            return b.discVal;
        case foot::kSTaxRate:
            return b.sTaxRate;
        case foot::kSTaxVal:
            return b.sTaxVal;
        case foot::kPackRate:
            return b.packRate;
        case foot::kPackVal:
            return b.packVal;
        case foot::kTotRate:
            return b.totRate;
        case foot::kTotVal:
            return b.totVal;
        case foot::kAORate:
            return b.aoRate;
        case foot::kAOVal:
            return b.aoVal;
        case foot::kETRate:
            return b.etRate;
        case foot::kETVal:
            return b.etVal;
        case foot::kSurRate:
            return b.surRate;
        case foot::kSurVal:
            return b.surVal;
        case foot::kLessOthRate:
            return b.lessOthRate;
        case foot::kLessOthVal:
            return b.lessOthVal;
        // Codes 4 and 5 belong to no box and end here as well.
        default:
            return 0;
    }
}

namespace {

struct Pass {
    SalesBill& b;
    const FooterRules& rules;
    FooterMemory* memory;
    bool remember;

    // Reads the value back from the bill, so call it after the amount has been written.
    void Keep(int code) {
        if (remember && memory) (*memory)[static_cast<std::size_t>(code)] = FooterValue(b, code);
    }
    // With taxOnGiven, a sub-total II of 1000 and taxOn 80 give a base of 800.
    double TaxBase() const { return rules.taxOnGiven ? b.subTot2 * b.taxOn / 100 : b.subTot2; }
    // VAT and C.S.T. exclude each other, so the other one's value is cleared. Add-other is worked
    // on the tax here: a base of 1000 at 4% gives 40, and surRate 10 gives 4 on that.
    void Vat() {
        b.aoVal = 0;
        b.sTaxVal = F(TaxBase() * b.sTaxRate / 100);
        b.surVal = F(b.sTaxVal * b.surRate / 100);
        Keep(foot::kAOVal), Keep(foot::kSTaxVal), Keep(foot::kSurVal);
    }
    // addOther is false when coming from FromSubTotal2, which leaves surVal untouched.
    void Cst(bool addOther) {
        b.sTaxVal = 0;
        b.aoVal = F(TaxBase() * b.aoRate / 100);
        Keep(foot::kSTaxVal), Keep(foot::kAOVal);
        if (!addOther) return;
        // With the add-other rate at 0, as choosing C.S.T. sets it, the value
        // goes too; a rate typed since keeps the value it gave, rather than
        // taking the rate of that value again.
        if (b.surRate == 0) b.surVal = 0;
        Keep(foot::kSurVal);
    }
    // Rests on subTot2, which has to be up to date before the call.
    void Tot() {
        b.totVal = F(b.subTot2 * b.totRate / 100);
        Keep(foot::kTotVal);
    }
    void FromSubTotal2() {
        b.subTot2 = F(b.subTot1 + b.exciseVal + b.etVal);
        if (b.cst)
            Cst(false);
        else
            Vat();
        Tot();
    }
    // Run it after surVal and discVal are set: gross 1000, add-other 50 and discount 100 at 2%
    // give 19.
    void LessOther() { b.lessOthVal = F((b.gross + b.surVal - b.discVal) * b.lessOthRate / 100); }
};

}  // namespace

namespace {

void SumLines(SalesBill& b) {
    double gross = 0, added = 0;
    for (const SalesLine& line : b.lines) {
        gross += line.amount;
        added += line.addVal;
    }
    b.gross = F(gross);
    b.addedTotal = F(added);
}

void SubTotals(SalesBill& b) {
    b.subTot1 = F(b.gross - b.discVal + b.packVal);
    b.subTot2 = F(b.subTot1 + b.exciseVal + b.etVal);
}

// Keeps net equal to the unrounded net plus roundOff: 1234.56 rounded to 1235 leaves 0.44 in
// roundOff.
void RoundNetOf(SalesBill& b, const FooterRules& rules) {
    b.net = F(b.gross - b.discVal + b.surVal - b.lessOthVal + b.insurance);
    const double rounded = F(rules.round ? rules.round(b.net) : b.net);
    b.roundOff = F(rounded - b.net);
    b.net = F(rounded);
}

}  // namespace

void CalcLoadedFooter(SalesBill& b, const FooterRules& rules, FooterMemory* memory) {
    SumLines(b);
    // A saved discount its rate does not give was typed as a value.
    b.discByValue = b.discVal != F(b.gross * b.discRate / 100);
    SubTotals(b);
    RoundNetOf(b, rules);
    if (memory)
        for (int code = 0; code < foot::kCodes; ++code)
            (*memory)[static_cast<std::size_t>(code)] = FooterValue(b, code);
}

void CalcFooter(SalesBill& b, int code, const FooterRules& rules, FooterMemory* memory) {
    Pass p{b, rules, memory,
           code == foot::kFullRecompute || code == foot::kTotRate || code == foot::kTotVal ||
               code == foot::kETRate || code == foot::kETVal};
    // The bill's excise lives in its lines.
    b.exciseVal = 0;
    SumLines(b);
    const double g = b.gross;
    b.etVal = F(b.etRate * b.exciseVal / 100);

    switch (code) {
        case foot::kFullRecompute:
            // discByValue tells which of the pair the user gave, and the other is derived: on a
            // gross of 2000 a typed 150 gives a rate of 7.5, while a rate of 5 gives 100. With no
            // gross a typed value keeps its old rate, as there is nothing to divide by.
            if (!b.discByValue) {
                b.discVal = F(g * b.discRate / 100);
                p.Keep(foot::kDiscVal);
            } else if (g != 0) {
                b.discRate = F(b.discVal * 100 / g);
                p.Keep(foot::kDiscRate);
            }
            if (g == 0) {
                b.packVal = 0;
                p.Keep(foot::kPackVal);
            }
            b.subTot1 = F(g - b.discVal + b.packVal);
            b.etVal = F(b.etRate * b.exciseVal / 100);
            p.Keep(foot::kETVal);
            // The tax and TOT steps below read this sub-total, so it is settled first.
            b.subTot2 = F(b.subTot1 + b.exciseVal + b.etVal);
            if (b.cst)
                p.Cst(true);
            else
                p.Vat();
            p.Tot();
            break;
        case foot::kDiscRate:
        case foot::kDiscVal:
            // Remembered in the bill, so a later full recompute keeps the side that was typed.
            b.discByValue = code == foot::kDiscVal;
            if (code == foot::kDiscVal && g != 0) b.discRate = F(b.discVal * 100 / g);
            if (code == foot::kDiscRate) b.discVal = F(g * b.discRate / 100);
            // The amounts that hang on the discounted gross follow it, in this order: LessOther
            // reads surVal, and sTaxVal reads totVal. Gross 1000 at 10% leaves 900; surRate 2 then
            // gives 18, and less-other at 1% of 918 gives 9.18.
            b.surVal = F((g - b.discVal) * b.surRate / 100);
            p.LessOther();
            b.totVal = F((g - b.discVal + b.exciseVal) * b.totRate / 100);
            b.packVal = F((g - b.discVal) * b.packRate / 100);
            b.sTaxVal = F((g - b.discVal + b.exciseVal + b.totVal) * b.sTaxRate / 100);
            b.aoVal = F((g - b.discVal + b.packVal) * b.aoRate / 100);
            // The sub-totals stand net of the discount, as a reload shows them.
            SubTotals(b);
            break;
        case foot::kPackVal:
            SubTotals(b);
            break;
        case foot::kSTaxRate:
            // A typed VAT or C.S.T. rate (or tax-on %) gives its amount at once.
            b.sTaxVal = F(p.TaxBase() * b.sTaxRate / 100);
            break;
        case foot::kAORate:
            b.aoVal = F(p.TaxBase() * b.aoRate / 100);
            break;
        case foot::kTotRate:
            p.Tot();
            break;
        case foot::kTotVal:
            // Works the rate back from the typed value, 40 on 800 giving 5; a zero sub-total
            // leaves the rate as it was.
            if (g > 0 && b.subTot2 != 0) {
                b.totRate = F(b.totVal * 100 / b.subTot2);
                p.Keep(foot::kTotRate);
            }
            break;
        case foot::kETRate:
            b.etVal = F(b.exciseVal * b.etRate / 100);
            p.Keep(foot::kETVal);
            p.FromSubTotal2();
            break;
        case foot::kETVal:
            if (b.exciseVal > 0) {
                b.etRate = F(b.etVal * 100 / b.exciseVal);
                p.Keep(foot::kETRate);
                p.FromSubTotal2();
            }
            break;
        case foot::kSurRate:
            b.surVal = F((g - b.discVal) * b.surRate / 100);
            p.LessOther();
            break;
        case foot::kSurVal:
            // A typed 45 on a discounted gross of 900 gives a rate of 5.
            if (g - b.discVal != 0) b.surRate = F(b.surVal * 100 / (g - b.discVal));
            p.LessOther();
            break;
        case foot::kLessOthRate:
            p.LessOther();
            break;
        case foot::kLessOthVal: {
            // The same base as in LessOther, so the rate found here leads back to the typed value
            // within rounding.
            const double base = g + b.surVal - b.discVal;
            if (base != 0) b.lessOthRate = F(b.lessOthVal * 100 / base);
            break;
        }
        // Codes without a case, such as kSTaxVal and kAOVal, leave the typed value standing and go
        // straight to the net.
        default:
            break;
    }

    // Runs for each code and has to be last, since it reads the amounts settled above.
    RoundNetOf(b, rules);
}

}  // namespace sales
