/*
 * Works out the figures of a purchase invoice: its grid lines, footer, TDS and due days.
 * CommitCell checks a typed cell, stores it and enters one calculation chain at the point that
 * cell affects: discount, packing, assessable value, duty, cesses, tax, amount. CommitWrites lists
 * the cells those chains fill, so a change to a chain needs the same change there. CalcFooter sums
 * the finished lines and then works in the direction lastEdit gives. Results pass through
 * formatted text and back, so later steps start from the rounded figure on screen.
 */
#include "purchase/PurInvoice.h"

#include <cmath>

#include "document/core/DueDays.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace purchase {

using namespace col;

// Rounds by formatting and parsing back, so the number equals its printed form: 12.346 with
// decimals 0 becomes 12.35, since 0 stands for two places.
double RoundDec(double value, int decimals) { return kv::Val(FormatDec(value, decimals)); }

const ui::LineColumns<PurLine>& PurLineColumns() {
    using L = PurLine;
    // Built on the first call and shared by reference afterwards. Quantity and rate use a function
    // because their decimals depend on the line, not on the column.
    static const ui::LineColumns<PurLine> table{
        {kSr, &L::srNo},
        {kPrdCode, &L::prdCode},
        {kPrdName, &L::prdName},
        {kNos, &L::nos},
        {kPack, &L::pack},
        // Quantity and rate show with the product's decimals; a figure with more
        // digits (a pending quantity taken from a link) shows as it is.
        {kQty, &L::qty, 2, [](const L& l) { return ui::DecimalsKeeping(l.qty, l.qtyDec); }},
        {kUnit, &L::unit},
        {kRate, &L::rate, 2, [](const L& l) { return ui::DecimalsKeeping(l.rate, l.rateDec); }},
        {kDiscRate, &L::discRate, 2},
        {kDiscVal, &L::discVal, 2},
        {kPackRate, &L::packRate, 2},
        {kPackVal, &L::packVal, 2},
        {kAssVal, &L::assVal, 2},
        {kStExc, &L::stExc},
        {kExRate, &L::exRate, 2},
        {kExPerUnit, &L::exPerUnit, 2},
        {kDuty, &L::duty, 2},
        {kECessRate, &L::eCessRate, 2},
        {kECessVal, &L::eCessVal, 2},
        {kHECessRate, &L::heCessRate, 2},
        {kHECessVal, &L::heCessVal, 2},
        {kAdd, &L::add, 2},
        {kTaxType, &L::taxType},
        {kTaxRate, &L::taxRate, 2},
        {kTaxVal, &L::taxVal, 2},
        {kAmount, &L::amount, 2},
        {kRemark, &L::remark},
        {kPrdId, &L::prdId},
        {kPackId, &L::packId},
        {kLnkNew2, &L::lnkNew2Id},
        {kLnkNew1, &L::lnkNew1Id},
        {kPending, &L::pending},
        {kLoadRate, &L::loadRate},
        {kUnitId, &L::unitId},
        {kSrcSrNo, &L::srcSrNo},
        {kTaxTypeId, &L::taxTypeId},
        {kQtyDec, &L::qtyDec},
        {kRateDec, &L::rateDec},
    };
    return table;
}

namespace {

// Chains of the line writers, each ending where the next begins.
void ChainT(PurLine& l) {
    // Tax and amount share one base, so it must be complete before this runs: a base of 1100 at 5
    // gives tax 55 and amount 1155.
    const double base = l.TaxBase();
    l.taxVal = Round2(base * l.taxRate / 100);
    l.amount = Round2(base + l.taxVal);
}

// Starts from the duty as it stands and does not read exRate, so a typed duty, or a supplier's own
// duty, survives. With a zero quantity the old duty per unit is kept.
void ChainC(PurLine& l) {
    // The duty per unit as the save stores it and the load shows it.
    if (l.qty != 0) l.exPerUnit = Round2(l.duty / l.qty);
    l.eCessVal = Round2(l.duty * l.eCessRate / 100);
    l.heCessVal = Round2(l.duty * l.heCessRate / 100);
    ChainT(l);
}

// For a supplier the duty is left alone even though the assessable value moves; otherwise it
// follows the rate before ChainC builds the cesses on it.
void ChainA(PurLine& l, const LineRules& r) {
    l.assVal = Round2(l.qty * l.rate - l.discVal + l.packVal);
    if (!r.supplier) l.duty = Round2(l.assVal * l.exRate / 100);
    ChainC(l);
}

// Packing is charged on the value after discount, so discVal must be current before this is
// called.
void ChainP(PurLine& l, const LineRules& r) {
    l.packVal = Round2((l.qty * l.rate - l.discVal) * l.packRate / 100);
    ChainA(l, r);
}

// A rate derived from a value; a zero divisor keeps the old rate.
void PutRatio(double& rate, double value, double divisor) {
    if (divisor != 0) rate = Round2(value * 100 / divisor);
}

// A new quantity or rate carries through the whole line: the discount keeps its
// rate, and packing, duty, cesses and tax follow as their own cells would.
void RecomputeLine(PurLine& l, const LineRules& r) {
    // Example: quantity 10, rate 100, discount 5, packing 2, duty 10, cesses 2 and 1, tax 5.
    // Discount is 50, packing 19, assessable value 969, duty 96.90, cesses 1.94 and 0.97, tax
    // 53.44 on 1068.81, and amount 1122.25.
    l.discVal = Round2(l.qty * l.rate * l.discRate / 100);
    ChainP(l, r);
}

}  // namespace

// Works in two switches. The first makes the checks and finishes the cells that need no further
// case; the second handles discount, packing, duty, cess and tax cells. Refusals return before the
// first write, which is what keeps a refused line unchanged.
Commit CommitCell(PurLine& l, int c, const std::string& text, const LineRules& r) {
    const double v = kv::Val(text);
    switch (c) {
        case kPrdCode:
            l.prdCode = text;
            return Commit::Taken;
        case kNos:
            l.nos = text;
            return Commit::Taken;
        case kRemark:
            l.remark = text;
            return Commit::Taken;
        case kQty:
            if (v <= 0) return Commit::Refused;
            // Compares the figure as typed, before rounding: with 5 pending, 5.001 is over even if
            // two decimals would show 5.00.
            if (r.linked && v > l.pending) return Commit::OverPending;
            l.qty = RoundDec(v, l.qtyDec);
            RecomputeLine(l, r);
            return Commit::Taken;
        case kRate:
            if (v <= 0) return Commit::Refused;
            l.rate = RoundDec(v, l.rateDec);
            RecomputeLine(l, r);
            return Commit::Taken;
        // These three skip the sign check below, so a negative added amount or tax is accepted.
        case kAdd:
        case kTaxRate:
        case kTaxVal:
            break;
        case kAssVal:
            // No writer: a typed value is only taken as the grid shows it.
            if (kv::Trim(text).empty()) return Commit::Taken;
            // No chain runs, so duty, tax and amount stay. A later duty rate commit works from
            // this value, while one that reaches ChainA replaces it.
            l.assVal = Round2(v);
            return Commit::Taken;
        case kDiscRate:
        case kDiscVal:
        case kPackRate:
        case kPackVal:
        case kExRate:
        case kExPerUnit:
        case kDuty:
        case kECessRate:
        case kECessVal:
        case kHECessRate:
        case kHECessVal:
            if (v < 0) return Commit::Refused;
            break;
        default:
            return Commit::Taken;
    }
    const double q = l.qty, rate = l.rate;
    switch (c) {
        case kDiscRate:
            l.discRate = Round2(v);
            l.discVal = Round2(q * rate * l.discRate / 100);
            ChainP(l, r);
            break;
        case kDiscVal:
            l.discVal = Round2(v);
            // The rate is derived for display and ChainP goes on from the value. On 1000, a typed
            // 33.33 gives rate 3.33 but stays 33.33; working back from the rate would make it
            // 33.30.
            PutRatio(l.discRate, l.discVal, rate * q);
            ChainP(l, r);
            break;
        case kPackRate:
            l.packRate = Round2(v);
            ChainP(l, r);
            break;
        case kPackVal:
            l.packVal = Round2(v);
            PutRatio(l.packRate, l.packVal, q * rate - l.discVal);
            // Enters at ChainA because ChainP would overwrite the typed packing with one worked
            // out from the rounded rate.
            ChainA(l, r);
            break;
        case kExRate:
            l.exRate = Round2(v);
            if (!r.supplier) l.duty = Round2(l.assVal * l.exRate / 100);
            ChainC(l);
            break;
        case kExPerUnit:
            // Stands alone: the duty does not follow, and the next ChainC with a nonzero quantity
            // writes this cell again from the duty.
            l.exPerUnit = Round2(v);
            break;
        case kDuty:
            l.duty = Round2(v);
            // A supplier's rate and duty are independent, so a typed duty leaves the rate as it
            // was.
            if (!r.supplier) PutRatio(l.exRate, l.duty, l.assVal);
            ChainC(l);
            break;
        case kECessRate:
            l.eCessRate = Round2(v);
            ChainC(l);
            break;
        case kECessVal:
            l.eCessVal = Round2(v);
            PutRatio(l.eCessRate, l.eCessVal, l.duty);
            // The second cess is worked out here and ChainT follows, because ChainC would
            // recompute the first cess over the typed value.
            l.heCessVal = Round2(l.duty * l.heCessRate / 100);
            ChainT(l);
            break;
        case kHECessRate:
            l.heCessRate = Round2(v);
            l.heCessVal = Round2(l.duty * l.heCessRate / 100);
            ChainT(l);
            break;
        case kHECessVal:
            l.heCessVal = Round2(v);
            PutRatio(l.heCessRate, l.heCessVal, l.duty);
            ChainT(l);
            break;
        case kAdd:
            l.add = Round2(v);
            ChainT(l);
            break;
        case kTaxRate:
            l.taxRate = Round2(v);
            ChainT(l);
            break;
        case kTaxVal: {
            l.taxVal = Round2(v);
            const double base = l.TaxBase();
            PutRatio(l.taxRate, l.taxVal, base);
            // Finishes the amount itself, since ChainT would rework the tax from the rounded rate:
            // 50 on 1068.81 gives 4.68, which would turn back into 50.02.
            l.amount = Round2(base + l.taxVal);
            break;
        }
        default:
            break;
    }
    return Commit::Taken;
}

// Builds the lists from the end backwards, each longer chain containing the shorter one, in the
// shape of the Chain functions. A column can appear twice, as kDiscVal does for its own commit, so
// callers must not expect unique entries.
std::vector<int> CommitWrites(int column, const LineRules& rules) {
    const std::vector<int> chainT{kTaxVal, kAmount};
    const std::vector<int> chainC{kExPerUnit, kECessVal, kHECessVal, kTaxVal, kAmount};
    std::vector<int> chainA{kAssVal};
    // Matches ChainA, which leaves a supplier's duty untouched.
    if (!rules.supplier) chainA.push_back(kDuty);
    chainA.insert(chainA.end(), chainC.begin(), chainC.end());
    std::vector<int> chainP{kPackVal};
    chainP.insert(chainP.end(), chainA.begin(), chainA.end());
    std::vector<int> written{column};
    const auto then = [&](const std::vector<int>& chain) {
        written.insert(written.end(), chain.begin(), chain.end());
    };
    switch (column) {
        case kQty:
        case kRate:
        case kDiscRate:
        case kDiscVal:
            written.push_back(kDiscVal);
            then(chainP);
            break;
        case kPackRate:
            then(chainP);
            break;
        case kPackVal:
            then(chainA);
            break;
        case kExRate:
            if (!rules.supplier) written.push_back(kDuty);
            then(chainC);
            break;
        case kDuty:
        case kECessRate:
            then(chainC);
            break;
        case kECessVal:
            written.push_back(kHECessVal);
            then(chainT);
            break;
        case kHECessRate:
            written.push_back(kHECessVal);
            then(chainT);
            break;
        case kHECessVal:
        case kAdd:
        case kTaxRate:
            then(chainT);
            break;
        case kTaxVal:
            written.push_back(kAmount);
            break;
        default:
            break;
    }
    return written;
}

// Takes no LineRules, so the duty is rewritten whatever the dealer kind: 12 on an assessable value
// of 969 gives 116.28.
void ApplyDutyRate(PurLine& line, double rate) {
    line.exRate = Round2(rate);
    line.duty = Round2(line.assVal * line.exRate / 100);
    // The cesses, tax and amount follow the duty, or the line's amount would
    // leave out the duty it stores.
    ChainC(line);
}

double PurLine::DutyOutsideAmount() const {
    if (duty == 0) return 0;
    // Checks whether the amount equals the full total without the duty, within half a paisa to
    // absorb floating-point noise. Assessable value 1000, duty 100 and amount 1000 returns 100;
    // once the amount is 1100 it returns 0.
    return std::abs(amount - (TaxBase() - duty + taxVal)) < 0.005 ? duty : 0;
}

// ---- footer ----

double PurFooter::Num(int code) const { return kv::Val(box.at(static_cast<std::size_t>(code))); }

void PurFooter::ResetLast() {
    // Stops at kETVal; the add and less boxes after it are written with Put and leave no mark in
    // last.
    for (int c = 0; c <= box::kETVal; ++c) last.at(static_cast<std::size_t>(c)) = -1;
}

namespace {

// Works directly on the caller's footer through a reference, so each write is seen by the next
// read. dutyOutside must be summed from the lines before SubTotals runs.
struct Footer {
    PurFooter& f;

    double V(int code) const { return f.Num(code); }
    // Writes a box unless the user is typing in it.
    void Put(int code, double value) {
        // Leaves the typed text alone, so a half-entered number is not reformatted under the
        // cursor.
        if (code == f.lastEdit) return;
        f.box.at(static_cast<std::size_t>(code)) = FormatDec(value, 0);
    }
    // Writes it and remembers what it now holds.
    void Keep(int code, double value) {
        Put(code, value);
        // Reads the box back instead of storing the argument: if Put skipped the box, last holds
        // the user's figure.
        f.last.at(static_cast<std::size_t>(code)) = V(code);
    }
    // The duty the gross leaves out: the lines' amounts hold theirs.
    double dutyOutside = 0;

    double Gross() const { return kv::Val(f.gross); }
    double Excise() const { return kv::Val(f.excise); }
    double Sub2() const { return kv::Val(f.subTot2); }

    // Reads the boxes as they stand, so it must run again after discount, packing or education
    // cess changes. Gross 1000, discount 50 and packing 20 give 970; with outside duty 100 and
    // cess 3 the second is 1073.
    void SubTotals() {
        f.subTot1 = FormatDec(Gross() - V(box::kDiscVal) + V(box::kPackVal), 0);
        f.subTot2 = FormatDec(kv::Val(f.subTot1) + dutyOutside + V(box::kETVal), 0);
    }
    // The tax of the selected option, the other cleared, then surcharge and TOT.
    void TaxBlock() {
        double base = 0;
        if (!f.cst) {
            Keep(box::kCstVal, 0);
            if (!f.taxInProducts) Put(box::kVatVal, Sub2() * V(box::kVatRate) / 100);
            f.last[box::kVatVal] = V(box::kVatVal);
            base = V(box::kVatVal);
        } else {
            // With tax in products this box holds the sum of the line taxes, so it is not cleared
            // even under CST.
            if (!f.taxInProducts) Put(box::kVatVal, 0);
            f.last[box::kVatVal] = V(box::kVatVal);
            Keep(box::kCstVal, Sub2() * V(box::kCstRate) / 100);
            base = V(box::kCstVal);
        }
        SurAndTot(base);
    }
    // Surcharge is a percentage of the tax, turnover tax of the second sub-total: tax 50 at 10
    // gives 5, and 1000 at 1 gives 10.
    void SurAndTot(double base) {
        Keep(box::kSurVal, base * V(box::kSurRate) / 100);
        Keep(box::kTotVal, Sub2() * V(box::kTotRate) / 100);
    }
    // The tax of the selected option without clearing the other (packing steps).
    void SelectedTax() {
        double base = 0;
        if (!f.cst) {
            if (!f.taxInProducts) Put(box::kVatVal, Sub2() * V(box::kVatRate) / 100);
            f.last[box::kVatVal] = V(box::kVatVal);
            base = V(box::kVatVal);
        } else {
            Keep(box::kCstVal, Sub2() * V(box::kCstRate) / 100);
            base = V(box::kCstVal);
        }
        SurAndTot(base);
    }
    double TaxValue() const { return f.cst ? V(box::kCstVal) : V(box::kVatVal); }
    void VatOnFirstSubtotal() {
        if (f.taxInProducts) return;
        // Adds up the boxes itself because it runs before step 7, when subTot2 still holds the
        // figure from before the edit.
        Put(box::kVatVal, (Gross() - V(box::kDiscVal) + V(box::kPackVal) + dutyOutside + V(box::kETVal)) *
                              V(box::kVatRate) / 100);
    }
};

}  // namespace

// The order matters: line sums first, then the steps that lastEdit selects, then the net. A typed
// value derives its rate and a typed rate its value, with divisors tested so that a zero leaves
// the other box alone.
void CalcFooter(PurFooter& f, const std::vector<PurLine>& lines) {
    Footer ft{f};
    const int e = f.lastEdit;
    // 1-3: the grid's sums.
    double gross = 0, excise = 0, amt = 0, disc = 0, pack = 0, eCess = 0, heCess = 0, tax = 0, lineTax = 0;
    for (const PurLine& l : lines) {
        gross += l.amount;
        excise += l.duty;
        ft.dutyOutside += l.DutyOutsideAmount();
        amt += Round2(l.qty * l.rate);
        disc += Round2(l.discVal);
        pack += Round2(l.packVal);
        eCess += Round2(l.eCessVal);
        heCess += Round2(l.heCessVal);
        tax += Round2(l.taxVal);
        // Only positive line taxes reach the VAT box, while the tax label takes all: 50 and -10
        // show 40 in the label and 50 in the box.
        if (l.taxVal > 0) lineTax += l.taxVal;
    }
    if (f.taxInProducts && e != box::kVatVal)
        f.box[box::kVatVal] = lineTax > 0 ? kv::NumberToText(Round2(lineTax)) : FormatDec(0, 0);
    f.amt = kv::NumberToText(Round2(amt));
    f.prdDisc = kv::NumberToText(Round2(disc));
    f.packCh = kv::NumberToText(Round2(pack));
    f.eCess = kv::NumberToText(Round2(eCess));
    f.heCess = kv::NumberToText(Round2(heCess));
    f.tax = kv::NumberToText(Round2(tax));
    f.gross = FormatDec(gross, 0);
    f.excise = FormatDec(excise, 0);
    // Read back from the labels, so the percentages below work on the gross and excise as
    // displayed.
    const double g = ft.Gross(), ex = ft.Excise();

    // 4: a line or option change.
    if (e == -1) {
        ft.Keep(box::kDiscVal, g * ft.V(box::kDiscRate) / 100);
        if (g == 0) ft.Put(box::kPackVal, 0);
        ft.SubTotals();
        ft.Put(box::kETVal, ft.V(box::kETRate) * ex / 100);
        // Repeated because the second sub-total includes the education cess just written, and
        // TaxBlock takes its percentages from that sub-total.
        ft.SubTotals();
        ft.TaxBlock();
    }
    // 5, 6: the footer discount.
    if (e == box::kDiscRate) {
        ft.Put(box::kDiscVal, g * ft.V(box::kDiscRate) / 100);
        ft.VatOnFirstSubtotal();
    }
    if (e == box::kDiscVal) {
        if (g != 0) ft.Put(box::kDiscRate, ft.V(box::kDiscVal) * 100 / g);
        // The discount changes what packing is charged on: gross 1000 less 100 at a packing rate
        // of 2 gives 18.
        ft.Put(box::kPackVal, (g - ft.V(box::kDiscVal)) * ft.V(box::kPackRate) / 100);
        ft.VatOnFirstSubtotal();
    }
    // 7.
    ft.SubTotals();
    // 8: packing typed, as a value or (derived here) as a rate on gross less discount.
    if ((e == box::kPackVal || e == box::kPackRate) && g > 0) {
        const double base = g - ft.V(box::kDiscVal);
        if (e == box::kPackVal) {
            if (base != 0) ft.Keep(box::kPackRate, ft.V(box::kPackVal) * 100 / base);
        } else {
            ft.Keep(box::kPackVal, base * ft.V(box::kPackRate) / 100);
        }
        // Step 7 ran before a typed packing rate had its value, so the sub-totals are taken again
        // before the tax.
        ft.SubTotals();
        ft.SelectedTax();
    }
    // Read after packing is settled. Steps 9 to 13 can share it because tax, surcharge and
    // turnover tax do not feed the sub-totals.
    const double sub2 = ft.Sub2();
    // 9, 10: the tax of the selected option.
    if (!f.cst) {
        if (e == box::kVatRate) {
            // With tax in products a typed rate leaves the VAT value to the lines; the surcharge
            // below still follows the box.
            if (!f.taxInProducts) ft.Put(box::kVatVal, sub2 * ft.V(box::kVatRate) / 100);
            f.last[box::kVatVal] = ft.V(box::kVatVal);
            ft.Keep(box::kSurVal, ft.V(box::kVatVal) * ft.V(box::kSurRate) / 100);
        }
        if (e == box::kVatVal && g > 0) {
            // VAT 50 on a second sub-total of 1000 gives rate 5; a zero sub-total keeps the old
            // rate.
            if (sub2 != 0) ft.Keep(box::kVatRate, ft.V(box::kVatVal) * 100 / sub2);
            ft.Keep(box::kSurVal, ft.V(box::kVatVal) * ft.V(box::kSurRate) / 100);
        }
    } else {
        if (e == box::kCstRate) {
            ft.Keep(box::kCstVal, sub2 * ft.V(box::kCstRate) / 100);
            ft.Keep(box::kSurVal, ft.V(box::kCstVal) * ft.V(box::kSurRate) / 100);
        }
        if (e == box::kCstVal && g > 0) {
            if (sub2 != 0) ft.Keep(box::kCstRate, ft.V(box::kCstVal) * 100 / sub2);
            ft.Keep(box::kSurVal, ft.V(box::kCstVal) * ft.V(box::kSurRate) / 100);
        }
    }
    // 11, 12: surcharge.
    if (e == box::kSurRate) ft.Keep(box::kSurVal, ft.TaxValue() * ft.V(box::kSurRate) / 100);
    // Needs a positive tax to divide by: surcharge 5 on tax 50 gives rate 10.
    if (e == box::kSurVal && g > 0 && ft.TaxValue() > 0)
        ft.Keep(box::kSurRate, ft.V(box::kSurVal) * 100 / ft.TaxValue());
    // 13: turnover tax.
    if (e == box::kTotRate) ft.Keep(box::kTotVal, sub2 * ft.V(box::kTotRate) / 100);
    if (e == box::kTotVal && g > 0 && sub2 != 0) ft.Keep(box::kTotRate, ft.V(box::kTotVal) * 100 / sub2);
    // 14: education cess on the excise total.
    if (e == box::kETRate) {
        // The cess is part of the second sub-total, so the sub-totals and then the whole tax block
        // must follow it.
        ft.Keep(box::kETVal, ex * ft.V(box::kETRate) / 100);
        ft.SubTotals();
        ft.TaxBlock();
    }
    if (e == box::kETVal && ex > 0) {
        ft.Keep(box::kETRate, ft.V(box::kETVal) * 100 / ex);
        ft.SubTotals();
        ft.TaxBlock();
    }
    // 15: add other and less other.
    const auto lessOth = [&] {
        // Charged on gross plus the added amount, so both add-other edits call it: 1000 plus 50 at
        // 2 gives 21.
        ft.Put(box::kLessOthVal, (g + ft.V(box::kAddOthVal)) * ft.V(box::kLessOthRate) / 100);
    };
    if (e == box::kAddOthRate) {
        ft.Put(box::kAddOthVal, g * ft.V(box::kAddOthRate) / 100);
        lessOth();
    }
    if (e == box::kAddOthVal) {
        if (g != 0) ft.Put(box::kAddOthRate, ft.V(box::kAddOthVal) * 100 / g);
        lessOth();
    }
    if (e == box::kLessOthRate) lessOth();
    if (e == box::kLessOthVal && g + ft.V(box::kAddOthVal) != 0)
        ft.Put(box::kLessOthRate, ft.V(box::kLessOthVal) * 100 / (g + ft.V(box::kAddOthVal)));
    // 16, 17: the net, rounded to the rupee.
    f.net = FormatDec(g + ft.V(box::kAddOthVal) - ft.V(box::kLessOthVal) + kv::Val(f.transIns), 0);
    // The net is still in paise here and must be read before it is overwritten: 1234.50 gives
    // round-off 0.50 and net 1235.
    const Rounded r = RoundToRupee(kv::Val(f.net));
    f.round = FormatDec(r.roundOff, 0);
    f.net = FormatDec(r.net, 0);
}

Rounded RoundToRupee(double net) {
    // Formatting first removes binary noise that could push an exact half to the wrong side. 99.49
    // gives 99 and -0.49, 99.50 gives 100 and 0.50; a negative half also goes up, -1.50 to -1. The
    // rounded net less the round-off is the net passed in.
    const double n = kv::Val(FormatDec(net, 0));
    const double w = std::floor(n);
    if (n < w + 0.5) return {w, w - n};
    return {w + 1, w - n + 1};
}

void TdsFromRate(Tds& t, double net) { t.val = FormatDec(net * kv::Val(t.rate) / 100, 0); }

void TdsSurFromRate(Tds& t) { t.surVal = FormatDec(kv::Val(t.val) * kv::Val(t.surRate) / 100, 0); }

void TdsCessFromRates(Tds& t) {
    // Both cesses share this base, so tax and surcharge must be written first: 20 plus 2 at rates
    // 2 and 1 gives 0.44 and 0.22.
    const double base = kv::Val(t.val) + kv::Val(t.surVal);
    t.eCessVal = FormatDec(base * kv::Val(t.eCessRate) / 100, 0);
    t.heCessVal = FormatDec(base * kv::Val(t.heCessRate) / 100, 0);
}

void CalcTds(Tds& t, int billType, double net) {
    if (billType != 2 && billType != 3) {
        // Clears the rates along with the values, so going back to type 2 or 3 does not bring them
        // back.
        t = Tds{};
        return;
    }
    // The order is fixed: surcharge reads the tax box, and the cesses read both.
    TdsFromRate(t, net);
    TdsSurFromRate(t);
    TdsCessFromRates(t);
}

kv::Date DueDate(const kv::Date& invoiceDate, std::string_view dueDays) {
    return document::DueDateAfter(invoiceDate, dueDays);
}

long DueDays(const kv::Date& invoiceDate, const kv::Date& dueDate) {
    // Drops the time of day on both sides to count whole days; a due date before the invoice date
    // gives a negative number.
    return dueDate.DateOnly().Serial() - invoiceDate.DateOnly().Serial();
}

}  // namespace purchase
