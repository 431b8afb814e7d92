#include "trading/SalInvoice.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace trading {

using namespace scol;

double TrdSalLine::Num(int c) const { return kv::Val(Text(c)); }

namespace {

std::string SalTwoDec(double v) { return FormatDec(v, 2); }

struct SalLineCalc {
    TrdSalLine& l;
    bool failed = false;

    double N(int c) const { return l.Num(c); }
    void Put(int c, double v) { l.Set(c, SalTwoDec(v)); }
    // amount × 100 / base into c; a zero base leaves c as it was.
    void Derive(int c, double amount, double base) {
        if (base == 0) {
            failed = true;
            return;
        }
        Put(c, amount * 100 / base);
    }
    double QR() const { return N(kQty) * N(kRate); }
    void Discounts() {
        Put(kDisc1Val, QR() * N(kDisc1Rate) / 100);
        Put(kDisc2Val, (QR() - N(kDisc1Val)) * N(kDisc2Rate) / 100);
    }
    void Excise() {
        Put(kExDuty, N(kExPerUnit) * N(kQty));
        Put(kECessVal, N(kExDuty) * N(kECessRate) / 100);
        Put(kHECessVal, N(kECessVal) * N(kHECessRate) / 100);
    }
    double Taxable() const { return QR() - N(kDisc1Val) - N(kDisc2Val); }
    void Tax() { Put(kTaxVal, Taxable() * N(kTaxRate) / 100); }
    void Total() { Put(kNet, Taxable() + N(kTaxVal)); }
};

struct SalValidator {
    int column;
    bool refusesZero, refusesNegative;
    const char* code;  // the box of a failed step; null where nothing can fail or it passes over
    const char* title;
    bool warning;
};

constexpr const char* kInfo = "Information message";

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

void CalcLine(TrdSalLine& line, int column) {
    SalLineCalc c{line};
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

SalCellOutcome ValidateSalCell(TrdSalLine& line, int column, std::string_view typed) {
    const SalValidator* v = nullptr;
    for (const SalValidator& each : kSalValidators)
        if (each.column == column) v = &each;
    if (!v) return {};
    const double value = kv::Val(typed);
    if ((v->refusesZero && value <= 0) || (v->refusesNegative && value < 0)) return {.accepted = false};

    SalLineCalc c{line};
    c.Put(column, value);
    bool passOver = false;
    switch (column) {
        case kQty:
            c.Put(kValue, value * c.N(kRate));
            c.Put(kExDuty, c.N(kExPerUnit) * value);
            c.Put(kECessVal, c.N(kExDuty) * c.N(kECessRate) / 100);
            break;
        case kRate:
            c.Put(kValue, value * c.N(kQty));
            // 0 of 0 is passed over; a cess on no duty is not.
            if (c.N(kECessVal) == 0 && c.N(kExDuty) == 0)
                passOver = true;
            else
                c.Derive(kECessRate, c.N(kECessVal), c.N(kExDuty));
            c.Put(kECessVal, c.N(kExDuty) * c.N(kECessRate) / 100);
            break;
        case kValue:
            if (c.N(kQty) != 0) c.Put(kRate, value / c.N(kQty));
            break;
        case kDisc1Val:
            c.Derive(kDisc1Rate, value, c.QR());
            break;
        case kDisc2Val:
            c.Derive(kDisc2Rate, value, c.QR() - c.N(kDisc1Val));
            break;
        case kHECessVal:
            c.Derive(kHECessRate, value, c.N(kECessVal));
            break;
        case kTaxVal:
            if (c.Taxable() == 0)
                passOver = true;  // division by zero is passed over here
            else
                c.Derive(kTaxRate, value, c.Taxable());
            break;
        default:
            break;
    }
    CalcLine(line, column);
    SalCellOutcome out;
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
    last.fill(-1);
    editFld = sbox::kLines;
    gross.clear(), exAmt.clear(), eduCess.clear(), round.clear(), net.clear();
    dblGross = dblExTotal = dblEduCessTotal = dblNet = 0;
}

double TrdSalFooter::Num(int code) const { return kv::Val(box.at(static_cast<std::size_t>(code))); }

namespace {

using namespace sbox;

struct SalFooterCalc {
    TrdSalFooter& f;
    double N(int code) const { return f.Num(code); }
    void Put(int code, double v) {
        f.box.at(static_cast<std::size_t>(code)) = SalTwoDec(v);
        f.last.at(static_cast<std::size_t>(code)) = N(code);
    }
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
        f.dblGross += l.Num(kValue) - l.Num(kDisc1Val) - l.Num(kDisc2Val) + l.Num(kTaxVal);
        f.dblExTotal += l.Num(kExDuty);
        f.dblEduCessTotal += l.Num(kECessVal);
    }
    f.gross = SalTwoDec(f.dblGross);
    f.exAmt = SalTwoDec(f.dblExTotal);
    f.eduCess = SalTwoDec(f.dblEduCessTotal);

    SalFooterCalc c{f};
    const bool someGross = f.dblGross > 0;
    switch (f.editFld) {
        case kLines:
        case kDiscRate:
            c.Put(kDiscVal, f.dblGross * c.N(kDiscRate) / 100);
            c.Charges();
            break;
        case kDiscVal:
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
    f.net = SalTwoDec(kv::Val(f.gross) - c.N(kDiscVal) + c.N(kSTaxVal) + c.N(kAOVal) + c.N(kSurVal));
    f.dblNet = kv::Val(f.net);
    f.net = SalTwoDec(round ? round(f.dblNet) : f.dblNet);
    f.round = SalTwoDec(kv::Val(f.net) - f.dblNet);
}

bool FooterBoxChanged(TrdSalFooter& f, int code, const std::vector<TrdSalLine>& lines,
                      const NetRounding& round, bool leaving) {
    const auto at = static_cast<std::size_t>(code);
    bool ran = false;
    if ((leaving || kv::Val(f.gross) != 0) && f.Num(code) != f.last.at(at) && f.editFld == code) {
        f.last.at(at) = f.Num(code);
        CalculatingNet(f, lines, round);
        ran = true;
    }
    if (leaving) f.box.at(at) = SalTwoDec(f.Num(code));
    return ran;
}

}  // namespace trading
