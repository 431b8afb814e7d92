/*
 * Works out a purchase voucher's figures as the user types, first along one line and then down the
 * footer. ValidateCell places a typed value in the line and PurLineCalc recomputes what follows
 * from it, reporting the columns it wrote. CalculatingNet then sums the lines and moves the footer
 * boxes in the direction set by editFld, which must be right before the call. FooterBoxChanged is
 * the way in for a typed footer box and compares it with its remembered value. Figures are rounded
 * between steps, so the order of the steps is part of the result.
 */
#include "trading/PurVoucher.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace trading {

using namespace pcol;

// Any value other than 1, an unset 0 included, gives PerUnit.
DutyMode DutyModeOf(int partyMType) { return partyMType == 1 ? DutyMode::ByRate : DutyMode::PerUnit; }

// One table ties each column to its member, so a field missing here does not pass between grid and
// line. A number after the member is its decimals; a function after that picks the decimals from
// the line's own value.
ui::LineColumns<TrdPurLine> TrdPurLineColumns(int rateDec) {
    using L = TrdPurLine;
    // The total and a duty figure typed to the rate decimals keep their digits.
    return {
        {kSr, &L::srNo},
        {kPrdCode, &L::prdCode},
        {kPrdName, &L::prdName},
        {kQty, &L::qty},
        {kUnit, &L::unit},
        {kRate, &L::rate, rateDec > 0 ? rateDec : 2},
        {kAmount, &L::amount, 2},
        {kDisc1Rate, &L::disc1Rate, 2},
        {kDisc1Val, &L::disc1Val, 2},
        {kDisc2Rate, &L::disc2Rate, 2},
        {kDisc2Val, &L::disc2Val, 2},
        {kTaxType, &L::taxType},
        {kTaxRate, &L::taxRate, 2},
        {kTaxVal, &L::taxVal, 2},
        {kTotal, &L::total, 2, [](const L& l) { return ui::DecimalsKeeping(l.total, 2); }},
        {kExRate, &L::exRate, 2},
        {kExPerUnit, &L::exPerUnit, 2, [](const L& l) { return ui::DecimalsKeeping(l.exPerUnit, 2); }},
        {kExDuty, &L::exDuty, 2, [](const L& l) { return ui::DecimalsKeeping(l.exDuty, 2); }},
        {kECessRate, &L::eCessRate, 2},
        {kECessVal, &L::eCessVal, 2, [](const L& l) { return ui::DecimalsKeeping(l.eCessVal, 2); }},
        {kHECessRate, &L::heCessRate, 2},
        {kHECessVal, &L::heCessVal, 2},
        {kEntryNo, &L::entryNo},
        {kPageNo, &L::pageNo},
        {kPrdId, &L::prdId},
        {kUnitId, &L::unitId},
        {kTaxTypeId, &L::taxTypeId},
    };
}

// Goes through the formatted text and back, so the number is the one the text shows.
double Round2(double value) { return kv::Val(FormatDec(value, 2)); }

namespace {

std::string TwoDec(double v) { return FormatDec(v, 2); }

// One line's recomputation: each step rounds its figure as the grid shows it
// and the next takes it so.
struct PurLineCalc {
    TrdPurLine& l;
    DutyMode mode;
    std::vector<int>& written;
    // Set when a division was skipped for a zero base. The remaining steps still run, and
    // ValidateCell turns it into failedIn.
    bool failed = false;

    void Wrote(int c) { written.push_back(c); }

    // A rate derived from an amount; a zero base leaves the rate as it was.
    void Derive(int c, double& rate, double amount, double base) {
        if (base == 0) {
            failed = true;
            return;
        }
        rate = Round2(amount * 100 / base);
        Wrote(c);
    }
    // Uses the unrounded product, while AfterDiscounts starts from the rounded amount: 3 at 1.333
    // is 3.999 here and 4.00 there. The tax base takes this one; the duty and the total take the
    // other.
    double Net() const { return l.qty * l.rate - l.disc1Val - l.disc2Val; }
    double AfterDiscounts() const { return l.amount - l.disc1Val - l.disc2Val; }

    void S1() {
        l.amount = Round2(l.qty * l.rate);
        Wrote(kAmount);
    }
    void S2() {
        l.disc1Val = Round2(l.qty * l.rate * l.disc1Rate / 100);
        Wrote(kDisc1Val);
    }
    // The second discount applies to what the first leaves: on 100 with 10 and 5 percent it is
    // 4.50, not 5.00.
    void S3() {
        l.disc2Val = Round2((l.qty * l.rate - l.disc1Val) * l.disc2Rate / 100);
        Wrote(kDisc2Val);
    }
    // By rate, the duty comes from the discounted amount and the duty per unit follows from it;
    // otherwise the duty per unit is the source. With quantity 0 by rate, the duty is still
    // written and the duty per unit keeps its value.
    void S4() {
        if (mode == DutyMode::ByRate) {
            l.exDuty = Round2(AfterDiscounts() * l.exRate / 100);
            PerUnitFromDuty();
        } else {
            l.exDuty = Round2(l.qty * l.exPerUnit);
        }
        Wrote(kExDuty);
    }
    void PerUnitFromDuty() {
        if (l.qty == 0) {
            failed = true;
            return;
        }
        l.exPerUnit = Round2(l.exDuty / l.qty);
        Wrote(kExPerUnit);
    }
    void S5() {
        l.eCessVal = Round2(l.exDuty * l.eCessRate / 100);
        Wrote(kECessVal);
    }
    void S6() {
        l.heCessVal = Round2(l.exDuty * l.heCessRate / 100);
        Wrote(kHECessVal);
    }
    double TaxBase() const { return Net() + l.exDuty + l.eCessVal + l.heCessVal; }
    void S7() {
        l.taxVal = Round2(TaxBase() * l.taxRate / 100);
        Wrote(kTaxVal);
    }
    // Goods and tax are rounded together, then duty and cesses are added without another rounding,
    // so extra decimals in them reach the total.
    void S8() {
        const double beforeDuty = Round2(AfterDiscounts() + l.taxVal);
        l.total = kv::Val(PlainNumber(beforeDuty + l.exDuty + l.eCessVal + l.heCessVal));
        Wrote(kTotal);
    }
    // Runs the chain from the given step to the total; each step reads figures left by earlier
    // ones. Quantity 10 at 20 with discounts of 10 and 5 percent, duty 10, cesses 2 and 1 and tax
    // 5 gives amount 200, discounts 20 and 9, duty 17.10, cesses 0.34 and 0.17, tax 9.43 on
    // 188.61, and total 198.04.
    void From(int first) {
        if (first <= 1) S1();
        if (first <= 2) S2();
        if (first <= 3) S3();
        if (first <= 4) S4();
        if (first <= 5) S5();
        if (first <= 6) S6();
        if (first <= 7) S7();
        S8();
    }
};

// A value below lowest is refused, and zeroTaken decides on lowest itself: quantity 0 is refused
// while duty 0 is taken. A lowest of -1e300 in practice lets negative values in.
struct PurValidator {
    int column;
    const char* code;
    double lowest;  // the least value taken
    bool zeroTaken;
};

// Columns with a validator, what each refuses and the code its box names.
constexpr PurValidator kPurValidators[] = {
    {kQty, "(ValidCol_3) ", 0, false},           {kRate, "(ValidCol_4) ", 0, false},
    {kAmount, "(ValidCol_5) ", 0, false},        {kDisc1Rate, "(ValidCol_6) ", -1e300, true},
    {kDisc1Val, "(ValidCol_7) ", -1e300, true},  {kDisc2Rate, "(ValidCol_8) ", -1e300, true},
    {kDisc2Val, "(ValidCol_9) ", -1e300, true},  {kTaxRate, "(Tax rate) ", -1e300, true},
    {kTaxVal, "(Calculate tax) ", -1e300, true}, {kExRate, "(ValidCol_gExRate) ", 0, true},
    {kExPerUnit, "(ValidCol_12) ", 0, true},     {kExDuty, "(ValidCol_13) ", 0, true},
    {kECessRate, "(Validcol_14) ", 0, true},     {kECessVal, "(ValidCol_15) ", 0, true},
    {kHECessRate, "(H.E.Cess Rate) ", 0, true},  {kHECessVal, "(H.E.Cess Value) ", 0, true},
};

}  // namespace

CellOutcome ValidateCell(TrdPurLine& line, int column, std::string_view typed, DutyMode mode, int rateDec) {
    const PurValidator* v = nullptr;
    for (const PurValidator& each : kPurValidators)
        if (each.column == column) v = &each;
    if (!v) return {};
    const double value = kv::Val(typed);
    // Refused before anything is placed, so the line is unchanged.
    if (value < v->lowest || (value == v->lowest && !v->zeroTaken)) return {.accepted = false};

    CellOutcome out;
    out.written.push_back(column);
    PurLineCalc c{line, mode, out.written};
    switch (column) {
        case kQty:
            line.qty = value;
            c.From(1);
            break;
        case kRate:
            line.rate = value;
            c.From(1);
            break;
        // Starts at the second step because the first would replace the typed amount: 100 for
        // quantity 3 gives rate 33.33, and from that 99.99. With quantity 0 the rate stays and the
        // failure is reported.
        case kAmount:
            line.amount = Round2(value);
            if (line.qty == 0) {
                c.failed = true;
            } else {
                line.rate = kv::Val(FormatDec(value / line.qty, rateDec));
                c.Wrote(kRate);
            }
            c.From(2);
            break;
        case kDisc1Rate:
            line.disc1Rate = Round2(value);
            c.From(2);
            break;
        // The discount stays as typed and its rate is derived. Going through S2 would bring it
        // back from the rounded rate: 10 on 300 gives 3.33 percent, and that gives 9.99.
        case kDisc1Val:
            line.disc1Val = Round2(value);
            c.Derive(kDisc1Rate, line.disc1Rate, value, line.amount);
            c.From(3);
            break;
        case kDisc2Rate:
            line.disc2Rate = Round2(value);
            c.From(3);
            break;
        case kDisc2Val:
            line.disc2Val = Round2(value);
            c.Derive(kDisc2Rate, line.disc2Rate, value, line.amount - line.disc1Val);
            c.From(4);
            break;
        case kTaxRate:
            line.taxRate = Round2(value);
            c.From(4);
            break;
        case kTaxVal:
            // The typed tax stays: the duty and cesses follow, then the total.
            line.taxVal = Round2(value);
            c.Derive(kTaxRate, line.taxRate, value, c.TaxBase());
            c.S4();
            c.S5();
            c.S6();
            c.S8();
            c.failed = false;  // passed over without a message
            break;
        case kExRate:
            line.exRate = kv::Val(FormatDec(value, rateDec));
            c.From(4);
            break;
        // Passes around S4, which by rate would overwrite the typed duty per unit. In that mode
        // the duty still comes from the excise rate.
        case kExPerUnit:
            line.exPerUnit = Round2(value);
            if (mode == DutyMode::ByRate)
                line.exDuty = Round2(c.AfterDiscounts() * line.exRate / 100);
            else
                line.exDuty = Round2(line.qty * line.exPerUnit);
            c.Wrote(kExDuty);
            c.From(5);
            break;
        // Continues after S4 so that the typed duty holds. The rate is derived in both modes, the
        // duty per unit by rate alone.
        case kExDuty:
            line.exDuty = Round2(value);
            c.Derive(kExRate, line.exRate, value, c.AfterDiscounts());
            if (mode == DutyMode::ByRate) c.PerUnitFromDuty();
            c.From(5);
            break;
        // S6 is left out because the other cess depends on the duty, not on this one.
        case kECessRate:
            line.eCessRate = Round2(value);
            c.S5();
            c.S7();
            c.S8();
            break;
        case kECessVal:
            line.eCessVal = Round2(value);
            c.Derive(kECessRate, line.eCessRate, value, line.exDuty);
            c.From(6);
            break;
        case kHECessRate:
            line.heCessRate = Round2(value);
            c.From(6);
            break;
        case kHECessVal:
            line.heCessVal = Round2(value);
            c.Derive(kHECessRate, line.heCessRate, value, line.exDuty);
            c.From(7);
            break;
    }
    // The value is still accepted; the code only tells which validator met the zero base.
    if (c.failed) out.failedIn = v->code;
    return out;
}

// The product code keeps its text as typed, while entry and page numbers are reduced to their
// numeric value.
std::string StoredForm(int column, std::string_view typed, int rateDec) {
    const double value = kv::Val(typed);
    switch (column) {
        case kPrdCode:
            return std::string(typed);
        case kQty:
        case kEntryNo:
        case kPageNo:
            return PlainNumber(value);
        case kRate:
        case kExPerUnit:
        case kExDuty:
        case kECessVal:
            return FormatDec(value, rateDec);
        default:
            return TwoDec(value);
    }
}

// ---- footer ----

void TrdPurFooter::Reset() {
    box.fill("");
    // No box starts out matching a typed 0, so a first 0 still counts as a change.
    last.fill(-1);
    editFld = pbox::kLines;
    gross.clear(), subTot.clear(), exAmt.clear(), net.clear();
    dblGross = dblExTotal = dblNet = 0;
}

// Takes a box code only: kLines is negative, and at would throw for it.
double TrdPurFooter::Num(int code) const { return kv::Val(box.at(static_cast<std::size_t>(code))); }

namespace {

using namespace pbox;

struct PurFooterCalc {
    TrdPurFooter& f;
    double G() const { return f.dblGross; }
    double N(int code) const { return f.Num(code); }
    double Sub() const { return kv::Val(f.subTot); }
    // Writes a box with two decimals and remembers what it shows.
    void Put(int code, double v) {
        f.box.at(static_cast<std::size_t>(code)) = TwoDec(v);
        // Remembering the shown value keeps FooterBoxChanged from taking a computed box for a
        // typed one.
        f.last.at(static_cast<std::size_t>(code)) = N(code);
    }
    // A rate derived from an amount; a zero base is passed over.
    void Derive(int code, double amount, double base, bool remember = true) {
        if (base == 0) return;
        // Without remembering, last keeps its older value, so FooterBoxChanged can still see this
        // box as moved once editFld names it.
        if (remember)
            Put(code, amount * 100 / base);
        else
            f.box.at(static_cast<std::size_t>(code)) = TwoDec(amount * 100 / base);
    }
    void Surcharge() { Put(kSurVal, N(kSTaxVal) * N(kSurRate) / 100); }
    // The subtotal is written first because the two taxes read it back from its label, and the
    // surcharge needs the sales tax. Gross 1000 less discounts of 100 and 45 gives 855; sales tax
    // at 4 percent is 34.20, surcharge at 10 percent of that 3.42, and turnover at 1 percent 8.55.
    void FromSubTotal() {
        f.subTot = TwoDec(G() - N(kDiscVal) - N(kLOVal));
        Put(kSTaxVal, Sub() * N(kSTaxRate) / 100);
        Surcharge();
        Put(kTOTVal, Sub() * N(kTOTRate) / 100);
    }
    void FromDiscount2() {
        Put(kLOVal, (G() - N(kDiscVal)) * N(kLORate) / 100);
        FromSubTotal();
    }
};

}  // namespace

void CalculatingNet(TrdPurFooter& f, const std::vector<TrdPurLine>& lines) {
    f.dblGross = f.dblExTotal = 0;
    for (const TrdPurLine& l : lines) {
        // Summed from the line's parts rather than from its total, and already including tax, duty
        // and cesses.
        f.dblGross += l.amount - l.disc1Val - l.disc2Val + l.taxVal + l.exDuty + l.eCessVal + l.heCessVal;
        f.dblExTotal += l.exDuty;
    }
    f.gross = TwoDec(f.dblGross);
    f.exAmt = TwoDec(f.dblExTotal);
    const double grossShown = kv::Val(f.gross);

    PurFooterCalc c{f};
    // A change in the lines or in a rate keeps the rates and moves the amounts. A typed amount
    // gets its rate derived instead, and only the boxes that depend on it follow. Where a positive
    // gross is required, a voucher without one leaves the boxes as they are.
    switch (f.editFld) {
        case kLines:
        case kDiscRate:
            c.Put(kDiscVal, c.G() * c.N(kDiscRate) / 100);
            c.FromDiscount2();
            break;
        case kDiscVal:
            if (c.G() > 0) {
                c.Derive(kDiscRate, c.N(kDiscVal), c.G());
                c.FromDiscount2();
            }
            break;
        case kLORate:
            c.FromDiscount2();
            break;
        case kLOVal:
            if (c.G() > 0) {
                c.Derive(kLORate, c.N(kLOVal), c.G() - c.N(kDiscVal));
                c.FromSubTotal();
            }
            break;
        case kSTaxRate:
            c.Put(kSTaxVal, c.Sub() * c.N(kSTaxRate) / 100);
            c.Surcharge();
            break;
        case kSTaxVal:
            if (grossShown > 0) {
                c.Derive(kSTaxRate, c.N(kSTaxVal), c.Sub(), false);
                c.Surcharge();
            }
            break;
        case kSurRate:
            c.Surcharge();
            break;
        case kSurVal:
            if (c.G() > 0) c.Derive(kSurRate, c.N(kSurVal), c.N(kSTaxVal));
            break;
        case kTOTRate:
            c.Put(kTOTVal, c.Sub() * c.N(kTOTRate) / 100);
            break;
        case kTOTVal:
            if (grossShown > 0) c.Derive(kTOTRate, c.N(kTOTVal), c.Sub());
            break;
    }
    // Built from the rounded gross and the boxes as shown, so the visible figures add up: 1000 -
    // 100 + 34.20 - 45 + 3.42 + 8.55 is 901.17.
    const double net = grossShown - c.N(kDiscVal) + c.N(kSTaxVal) - c.N(kLOVal) + c.N(kSurVal) + c.N(kTOTVal);
    f.net = TwoDec(net);
    f.dblNet = kv::Val(f.net);
}

bool FooterBoxChanged(TrdPurFooter& f, int code, const std::vector<TrdPurLine>& lines, bool leaving) {
    const auto at = static_cast<std::size_t>(code);
    bool ran = false;
    // While typing, a zero gross holds the calculation back; leaving the box does not wait for
    // one. The test on editFld stops boxes filled by the calculation from driving it in turn.
    if ((leaving || kv::Val(f.gross) != 0) && f.Num(code) != f.last.at(at) && f.editFld == code) {
        f.last.at(at) = f.Num(code);
        CalculatingNet(f, lines);
        ran = true;
    }
    // Done after the calculation and not while typing, where it would rewrite the text under the
    // user's hands.
    if (leaving) f.box.at(at) = TwoDec(f.Num(code));
    return ran;
}

}  // namespace trading
