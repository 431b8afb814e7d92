#include "trading/PurVoucher.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace trading {

using namespace pcol;

double TrdPurLine::Num(int c) const { return kv::Val(Text(c)); }

DutyMode DutyModeOf(int partyMType) { return partyMType == 1 ? DutyMode::ByRate : DutyMode::PerUnit; }

namespace {

std::string TwoDec(double v) { return FormatDec(v, 2); }

// One line's recomputation: each step writes its cell rounded and the next
// reads it back.
struct PurLineCalc {
    TrdPurLine& l;
    DutyMode mode;
    bool failed = false;

    double N(int c) const { return l.Num(c); }
    void Put(int c, double v) { l.Set(c, TwoDec(v)); }
    // A rate derived from an amount; a zero base leaves the cell as it was.
    void Derive(int c, double amount, double base) {
        if (base == 0) {
            failed = true;
            return;
        }
        Put(c, amount * 100 / base);
    }
    double Net() const { return N(kQty) * N(kRate) - N(kDisc1Val) - N(kDisc2Val); }

    void S1() { Put(kAmount, N(kQty) * N(kRate)); }
    void S2() { Put(kDisc1Val, N(kQty) * N(kRate) * N(kDisc1Rate) / 100); }
    void S3() { Put(kDisc2Val, (N(kQty) * N(kRate) - N(kDisc1Val)) * N(kDisc2Rate) / 100); }
    void S4() {
        if (mode == DutyMode::ByRate) {
            Put(kExDuty, (N(kAmount) - N(kDisc1Val) - N(kDisc2Val)) * N(kExRate) / 100);
            PerUnitFromDuty();
        } else {
            Put(kExDuty, N(kQty) * N(kExPerUnit));
        }
    }
    void PerUnitFromDuty() {
        if (N(kQty) == 0) {
            failed = true;
            return;
        }
        Put(kExPerUnit, N(kExDuty) / N(kQty));
    }
    void S5() { Put(kECessVal, N(kExDuty) * N(kECessRate) / 100); }
    void S6() { Put(kHECessVal, N(kExDuty) * N(kHECessRate) / 100); }
    double TaxBase() const { return Net() + N(kExDuty) + N(kECessVal) + N(kHECessVal); }
    void S7() { Put(kTaxVal, TaxBase() * N(kTaxRate) / 100); }
    void S8() {
        const double beforeDuty = kv::Val(TwoDec(N(kAmount) - N(kDisc1Val) - N(kDisc2Val) + N(kTaxVal)));
        l.Set(kTotal, PlainNumber(beforeDuty + N(kExDuty) + N(kECessVal) + N(kHECessVal)));
    }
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
    if (value < v->lowest || (value == v->lowest && !v->zeroTaken)) return {.accepted = false};

    PurLineCalc c{line, mode};
    switch (column) {
        case kQty:
        case kRate:
            line.Set(column, std::string(typed));
            c.From(1);
            break;
        case kAmount:
            c.Put(kAmount, value);
            if (c.N(kQty) == 0)
                c.failed = true;
            else
                line.Set(kRate, FormatDec(value / c.N(kQty), rateDec));
            c.From(2);
            break;
        case kDisc1Rate:
            c.Put(kDisc1Rate, value);
            c.From(2);
            break;
        case kDisc1Val:
            c.Put(kDisc1Val, value);
            c.Derive(kDisc1Rate, value, c.N(kAmount));
            c.From(3);
            break;
        case kDisc2Rate:
            c.Put(kDisc2Rate, value);
            c.From(3);
            break;
        case kDisc2Val:
            c.Put(kDisc2Val, value);
            c.Derive(kDisc2Rate, value, c.N(kAmount) - c.N(kDisc1Val));
            c.From(4);
            break;
        case kTaxRate:
            c.Put(kTaxRate, value);
            c.From(4);
            break;
        case kTaxVal:
            // The typed tax stays: the duty and cesses follow, then the total.
            c.Put(kTaxVal, value);
            c.Derive(kTaxRate, value, c.TaxBase());
            c.S4();
            c.S5();
            c.S6();
            c.S8();
            c.failed = false;  // passed over without a message
            break;
        case kExRate:
            line.Set(kExRate, FormatDec(value, rateDec));
            c.From(4);
            break;
        case kExPerUnit:
            c.Put(kExPerUnit, value);
            if (mode == DutyMode::ByRate)
                c.Put(kExDuty, (c.N(kAmount) - c.N(kDisc1Val) - c.N(kDisc2Val)) * c.N(kExRate) / 100);
            else
                c.Put(kExDuty, c.N(kQty) * c.N(kExPerUnit));
            c.From(5);
            break;
        case kExDuty:
            c.Put(kExDuty, value);
            c.Derive(kExRate, value, c.N(kAmount) - c.N(kDisc1Val) - c.N(kDisc2Val));
            if (mode == DutyMode::ByRate) c.PerUnitFromDuty();
            c.From(5);
            break;
        case kECessRate:
            c.Put(kECessRate, value);
            c.S5();
            c.S7();
            c.S8();
            break;
        case kECessVal:
            c.Put(kECessVal, value);
            c.Derive(kECessRate, value, c.N(kExDuty));
            c.From(6);
            break;
        case kHECessRate:
            c.Put(kHECessRate, value);
            c.From(6);
            break;
        case kHECessVal:
            c.Put(kHECessVal, value);
            c.Derive(kHECessRate, value, c.N(kExDuty));
            c.From(7);
            break;
    }
    return {.accepted = true, .failedIn = c.failed ? v->code : ""};
}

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
    last.fill(-1);
    editFld = pbox::kLines;
    gross.clear(), subTot.clear(), exAmt.clear(), net.clear();
    dblGross = dblExTotal = dblNet = 0;
}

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
        f.last.at(static_cast<std::size_t>(code)) = N(code);
    }
    // A rate derived from an amount; a zero base is passed over.
    void Derive(int code, double amount, double base, bool remember = true) {
        if (base == 0) return;
        if (remember)
            Put(code, amount * 100 / base);
        else
            f.box.at(static_cast<std::size_t>(code)) = TwoDec(amount * 100 / base);
    }
    void Surcharge() { Put(kSurVal, N(kSTaxVal) * N(kSurRate) / 100); }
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
        f.dblGross += l.Num(kAmount) - l.Num(kDisc1Val) - l.Num(kDisc2Val) + l.Num(kTaxVal) + l.Num(kExDuty) +
                      l.Num(kECessVal) + l.Num(kHECessVal);
        f.dblExTotal += l.Num(kExDuty);
    }
    f.gross = TwoDec(f.dblGross);
    f.exAmt = TwoDec(f.dblExTotal);
    const double grossShown = kv::Val(f.gross);

    PurFooterCalc c{f};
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
    const double net = grossShown - c.N(kDiscVal) + c.N(kSTaxVal) - c.N(kLOVal) + c.N(kSurVal) + c.N(kTOTVal);
    f.net = TwoDec(net);
    f.dblNet = kv::Val(f.net);
}

bool FooterBoxChanged(TrdPurFooter& f, int code, const std::vector<TrdPurLine>& lines, bool leaving) {
    const auto at = static_cast<std::size_t>(code);
    bool ran = false;
    if ((leaving || kv::Val(f.gross) != 0) && f.Num(code) != f.last.at(at) && f.editFld == code) {
        f.last.at(at) = f.Num(code);
        CalculatingNet(f, lines);
        ran = true;
    }
    if (leaving) f.box.at(at) = TwoDec(f.Num(code));
    return ran;
}

}  // namespace trading
