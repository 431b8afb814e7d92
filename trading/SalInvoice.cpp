/*
 * Works out a trading sales invoice in two layers. A typed cell goes to ValidateSalCell, which
 * stores it, settles the figures tied to it and runs the later stages through CalcLineFrom down to
 * the line's net. CalculatingNet then sums the lines into the footer, where editFld tells it which
 * half of a rate and amount pair was typed and which to work out. The lines must be up to date
 * before the footer runs.
 */
#include "trading/SalInvoice.h"

#include "trading/PurVoucher.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace trading {

using namespace scol;

namespace {

// A figure a batch or a saved invoice brings may carry more than two decimals:
// it shows as it is, never cut.
template <double TrdSalLine::*F>
int Keeping(const TrdSalLine& l) {
    // The field is a template argument, so each column gets a plain function of its own to put in
    // the table.
    return ui::DecimalsKeeping(l.*F, 2);
}

}  // namespace

const ui::LineColumns<TrdSalLine>& TrdSalLineColumns() {
    using L = TrdSalLine;
    // Built on the first call and shared afterwards. PutTyped stores through this table too, so a
    // binding here decides both what a column shows and where its typed value goes.
    static const ui::LineColumns<TrdSalLine> table{
        {kSr, &L::srNo},
        {kPrdCode, &L::prdCode},
        {kPrdName, &L::prdName},
        {kNos, &L::nos, 2, &Keeping<&L::nos>},
        {kPack, &L::pack},
        {kQty, &L::qty, 2, &Keeping<&L::qty>},
        {kUnit, &L::unit},
        {kRate, &L::rate, 2, &Keeping<&L::rate>},
        {kValue, &L::value, 2},
        {kDisc1Rate, &L::disc1Rate, 2},
        {kDisc1Val, &L::disc1Val, 2},
        {kDisc2Rate, &L::disc2Rate, 2},
        {kDisc2Val, &L::disc2Val, 2},
        {kExRate, &L::exRate, 2, &Keeping<&L::exRate>},
        {kExPerUnit, &L::exPerUnit, 2, &Keeping<&L::exPerUnit>},
        {kExDuty, &L::exDuty, 2, &Keeping<&L::exDuty>},
        {kECessRate, &L::eCessRate, 2, &Keeping<&L::eCessRate>},
        {kECessVal, &L::eCessVal, 2, &Keeping<&L::eCessVal>},
        {kHECessRate, &L::heCessRate, 2},
        {kHECessVal, &L::heCessVal, 2},
        {kTaxType, &L::taxType},
        {kTaxRate, &L::taxRate, 2, &Keeping<&L::taxRate>},
        {kTaxVal, &L::taxVal, 2, &Keeping<&L::taxVal>},
        {kNet, &L::net, 2},
        {kEntryNo, &L::entryNo},
        {kPageNo, &L::pageNo},
        {kPrdId, &L::prdId},
        {kPurSPId, &L::purSPId},
        {kBatchQty, &L::batchQty},
        {kUnitId, &L::unitId},
        {kSpare, &L::spare},
        {kPackId, &L::packId},
        {kTaxTypeId, &L::taxTypeId},
    };
    return table;
}

namespace {

std::string SalTwoDec(double v) { return FormatDec(v, 2); }

// Works directly on the caller's line, which must outlive it. The written list is null for a plain
// recalculation. Once a step meets a zero base, failed stays set while later steps still run.
struct SalLineCalc {
    TrdSalLine& l;
    std::vector<int>* written = nullptr;
    bool failed = false;

    void Wrote(int c) {
        if (written) written->push_back(c);
    }
    // amount × 100 / base into the rate; a zero base leaves it as it was.
    void Derive(int c, double& rate, double amount, double base) {
        // Returning before Wrote keeps the untouched rate out of the list of written columns.
        if (base == 0) {
            failed = true;
            return;
        }
        rate = Round2(amount * 100 / base);
        Wrote(c);
    }
    double QR() const { return l.qty * l.rate; }
    // The second discount is taken on what the first one leaves. For 10 at 100 with rates of 10
    // and 5: 100 off 1000, then 45 off 900.
    void Discounts() {
        l.disc1Val = Round2(QR() * l.disc1Rate / 100);
        l.disc2Val = Round2((QR() - l.disc1Val) * l.disc2Rate / 100);
        Wrote(kDisc1Val);
        Wrote(kDisc2Val);
    }
    // The order matters: the cess is worked on the duty just computed, and the next cess on that
    // result.
    void Excise() {
        l.exDuty = Round2(l.exPerUnit * l.qty);
        l.eCessVal = Round2(l.exDuty * l.eCessRate / 100);
        l.heCessVal = Round2(l.eCessVal * l.heCessRate / 100);
        Wrote(kExDuty);
        Wrote(kECessVal);
        Wrote(kHECessVal);
    }
    // Starts from the unrounded product of quantity and rate, not from the rounded value column,
    // and leaves duty and cesses out. The discount example above gives 1000 - 100 - 45 = 855.
    double Taxable() const { return QR() - l.disc1Val - l.disc2Val; }
    void Tax() {
        l.taxVal = Round2(Taxable() * l.taxRate / 100);
        Wrote(kTaxVal);
    }
    // Needs the tax amount settled first: 855 with a tax rate of 10 has 85.50 of tax and a net of
    // 940.50.
    void Total() {
        l.net = Round2(Taxable() + l.taxVal);
        Wrote(kNet);
    }
};

struct SalValidator {
    int column;
    // A column that refuses zero turns negatives away as well, since the test is for zero or less.
    bool refusesZero, refusesNegative;
    const char* code;  // the box of a failed step; null where nothing can fail or it passes over
    const char* title;
    bool warning;
};

constexpr const char* kInfo = "Information message";

// ValidateSalCell ignores a column without a row here, so a new editable column needs one, and a
// case in its switch if typing there must settle other figures.
constexpr SalValidator kSalValidators[] = {
    {kQty, false, false, nullptr, nullptr, false},
    {kRate, true, true, "Calculate rate ", "Informative message", true},
    {kValue, true, true, nullptr, nullptr, false},
    {kDisc1Rate, false, true, "(DiscRate1) ", kInfo, false},
    {kDisc1Val, false, true, "(DiscVal1) ", kInfo, false},
    {kDisc2Rate, false, true, "(DiscRate2) ", kInfo, false},
    {kDisc2Val, false, true, "(DiscVal2) ", kInfo, false},
    {kECessRate, false, true, nullptr, nullptr, false},
    {kECessVal, false, true, nullptr, nullptr, false},
    {kHECessRate, false, true, "(H.E.Cess Rate) ", kInfo, false},
    {kHECessVal, false, true, "(H.E.Cess Value) ", kInfo, false},
    {kTaxRate, false, false, "(Tax rate) ", kInfo, false},
    {kTaxVal, false, false, "(Calculate tax) ", "Informative message", true},
};

}  // namespace

namespace {

// The stages build on each other: 1 runs discounts, excise, tax and total, 2 starts at excise, 3
// at tax, and 4 only totals. The ranges rely on the order of the column numbers, so renumbering
// columns can move one to another stage.
void CalcLineFrom(SalLineCalc& c, int column) {
    int stage = 4;
    if (column == kQty || (column >= kRate && column <= kDisc2Rate))
        stage = 1;
    else if (column >= kExPerUnit && column <= kHECessVal)
        stage = 2;
    else if (column == kTaxRate || column == kTaxVal)
        stage = 3;
    if (stage <= 1) c.Discounts();
    if (stage <= 2) c.Excise();
    if (stage <= 3) c.Tax();
    c.Total();
}

// The typed value into its column, two decimals.
void PutTyped(TrdSalLine& l, int column, double value) {
    // The value is stored from its two-decimal text, so the line holds what the cell shows.
    TrdSalLineColumns().SetText(l, column, SalTwoDec(value));
}

}  // namespace

void CalcLine(TrdSalLine& line, int column) {
    SalLineCalc c{line};
    CalcLineFrom(c, column);
}

SalCellOutcome ValidateSalCell(TrdSalLine& line, int column, std::string_view typed) {
    const SalValidator* v = nullptr;
    for (const SalValidator& each : kSalValidators)
        if (each.column == column) v = &each;
    if (!v) return {};
    const double value = kv::Val(typed);
    // Tested before anything is stored, so a refused value leaves the line as it was.
    if ((v->refusesZero && value <= 0) || (v->refusesNegative && value < 0)) return {.accepted = false};

    SalCellOutcome out;
    SalLineCalc c{line, &out.written};
    // The typed figure goes in first because QR and Taxable read it back from the line in the
    // steps below.
    PutTyped(line, column, value);
    c.Wrote(column);
    bool passOver = false;
    switch (column) {
        case kQty:
            line.value = Round2(value * line.rate);
            line.exDuty = Round2(line.exPerUnit * value);
            line.eCessVal = Round2(line.exDuty * line.eCessRate / 100);
            c.Wrote(kValue);
            c.Wrote(kExDuty);
            c.Wrote(kECessVal);
            break;
        case kRate:
            line.value = Round2(value * line.qty);
            c.Wrote(kValue);
            // 0 of 0 is passed over; a cess on no duty is not.
            if (line.eCessVal == 0 && line.exDuty == 0)
                passOver = true;
            else
                c.Derive(kECessRate, line.eCessRate, line.eCessVal, line.exDuty);
            // The derived rate was rounded, so the amount is taken again to agree with it: a cess
            // of 10 on a duty of 300 gives a rate of 3.33 and then 9.99.
            line.eCessVal = Round2(line.exDuty * line.eCessRate / 100);
            c.Wrote(kECessVal);
            break;
        case kValue:
            // Without a quantity there is nothing to divide by, so the rate stays and no failure
            // is reported.
            if (line.qty != 0) {
                line.rate = Round2(value / line.qty);
                c.Wrote(kRate);
            }
            break;
        case kDisc1Val:
            c.Derive(kDisc1Rate, line.disc1Rate, value, c.QR());
            break;
        case kDisc2Val:
            // The base is what the first discount leaves, the same one Discounts uses, so rate and
            // amount agree in both directions.
            c.Derive(kDisc2Rate, line.disc2Rate, value, c.QR() - line.disc1Val);
            break;
        case kHECessVal:
            c.Derive(kHECessRate, line.heCessRate, value, line.eCessVal);
            break;
        case kTaxVal:
            // Otherwise the typed tax becomes a rounded rate, and the tax stage works the amount
            // from that rate: 50 on 855 gives 5.85, which comes back as 50.02.
            if (c.Taxable() == 0)
                passOver = true;  // division by zero is passed over here
            else
                c.Derive(kTaxRate, line.taxRate, value, c.Taxable());
            break;
        default:
            break;
    }
    // Runs after a failed step too, so the line is still totalled, using the rate that was left
    // alone. A column can appear twice in the written list, once from the switch and once from
    // here.
    CalcLineFrom(c, column);
    // A validator without a code fails silently; the caller learns of a failure only through
    // failedIn.
    if (c.failed && !passOver && v->code) {
        out.failedIn = v->code;
        out.title = v->title;
        out.warning = v->warning;
    }
    return out;
}

// ---- footer ----

void TrdSalFooter::Reset() {
    box.fill("");
    // With -1 as the last figure, even a typed 0 differs from it and counts as a change.
    last.fill(-1);
    editFld = sbox::kLines;
    gross.clear(), exAmt.clear(), eduCess.clear(), round.clear(), net.clear();
    dblGross = dblExTotal = dblEduCessTotal = dblNet = 0;
}

// A code outside the boxes throws from at(), and so does kLines, which is -1.
double TrdSalFooter::Num(int code) const { return kv::Val(box.at(static_cast<std::size_t>(code))); }

namespace {

using namespace sbox;

struct SalFooterCalc {
    TrdSalFooter& f;
    double N(int code) const { return f.Num(code); }
    // Recording the figure as last, read back from its rounded text, keeps a calculated box from
    // looking like one the user changed.
    void Put(int code, double v) {
        f.box.at(static_cast<std::size_t>(code)) = SalTwoDec(v);
        f.last.at(static_cast<std::size_t>(code)) = N(code);
    }
    // Reads the discount from its box, so the discount must be put there before any charge is
    // worked out.
    double Base() const { return f.dblGross - N(kDiscVal); }
    // A rate from its value; a zero base leaves the rate as it was.
    void Derive(int code, double value, double base) {
        if (base != 0) Put(code, value * 100 / base);
    }
    void Charges() {
        Put(kSTaxVal, Base() * N(kSTaxRate) / 100);
        Put(kAOVal, Base() * N(kAORate) / 100);
        Put(kSurVal, Base() * N(kSurRate) / 100);
    }
};

}  // namespace

void CalculatingNet(TrdSalFooter& f, const std::vector<TrdSalLine>& lines, const NetRounding& round) {
    f.dblGross = f.dblExTotal = f.dblEduCessTotal = 0;
    for (const TrdSalLine& l : lines) {
        // Duty and cess are summed apart below and do not enter the gross or the net.
        f.dblGross += l.value - l.disc1Val - l.disc2Val + l.taxVal;
        f.dblExTotal += l.exDuty;
        f.dblEduCessTotal += l.eCessVal;
    }
    f.gross = SalTwoDec(f.dblGross);
    f.exAmt = SalTwoDec(f.dblExTotal);
    f.eduCess = SalTwoDec(f.dblEduCessTotal);

    SalFooterCalc c{f};
    const bool someGross = f.dblGross > 0;
    switch (f.editFld) {
        case kLines:
        case kDiscRate:
            // A gross of 1000 with a discount rate of 10 puts 100 here, so Charges then works on
            // 900: a sales tax rate of 5 gives 45, and the net is 945.
            c.Put(kDiscVal, f.dblGross * c.N(kDiscRate) / 100);
            c.Charges();
            break;
        case kDiscVal:
            // Without a positive gross no rate is derived and the charges stay as they are, but
            // the typed discount still counts in the net below.
            if (someGross) {
                c.Derive(kDiscRate, c.N(kDiscVal), f.dblGross);
                c.Charges();
            }
            break;
        case kSTaxRate:
            c.Put(kSTaxVal, c.Base() * c.N(kSTaxRate) / 100);
            break;
        case kSTaxVal:
            if (someGross) c.Derive(kSTaxRate, c.N(kSTaxVal), c.Base());
            break;
        case kAORate:
            c.Put(kAOVal, c.Base() * c.N(kAORate) / 100);
            break;
        case kAOVal:
            if (someGross) c.Derive(kAORate, c.N(kAOVal), c.Base());
            break;
        case kSurRate:
            c.Put(kSurVal, c.Base() * c.N(kSurRate) / 100);
            break;
        case kSurVal:
            if (someGross) c.Derive(kSurRate, c.N(kSurVal), c.Base());
            break;
    }
    // Added from the figures as displayed, so the boxes on screen add up to the net before
    // rounding.
    f.net = SalTwoDec(kv::Val(f.gross) - c.N(kDiscVal) + c.N(kSTaxVal) + c.N(kAOVal) + c.N(kSurVal));
    f.dblNet = kv::Val(f.net);
    // An empty rounding function leaves the net alone. If 1234.56 is rounded to 1235.00, dblNet
    // keeps 1234.56 and the round-up box shows 0.44.
    f.net = SalTwoDec(round ? round(f.dblNet) : f.dblNet);
    f.round = SalTwoDec(kv::Val(f.net) - f.dblNet);
}

bool FooterBoxChanged(TrdSalFooter& f, int code, const std::vector<TrdSalLine>& lines,
                      const NetRounding& round, bool leaving) {
    const auto at = static_cast<std::size_t>(code);
    bool ran = false;
    // The caller must set editFld to this box first; a box that merely received a calculated
    // figure does not start another run. While typing, nothing runs until there is a gross, but
    // leaving the box runs it regardless.
    if ((leaving || kv::Val(f.gross) != 0) && f.Num(code) != f.last.at(at) && f.editFld == code) {
        f.last.at(at) = f.Num(code);
        CalculatingNet(f, lines, round);
        ran = true;
    }
    // The text is tidied to two decimals only on leaving, so it does not change under the user's
    // typing.
    if (leaving) f.box.at(at) = SalTwoDec(f.Num(code));
    return ran;
}

}  // namespace trading
