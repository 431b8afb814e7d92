#include "purchase/PurInvoice.h"

#include <cmath>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace purchase {

using namespace col;

double PurLine::Num(int c) const { return kv::Val(Text(c)); }

void PurLine::Put(int c, double value) { Set(c, FormatDec(value, 0)); }

namespace {

// Chains of the line writers, each ending where the next begins.
void ChainT(PurLine& l) {
    const double base = l.Num(kAssVal) + l.Num(kDuty) + l.Num(kECessVal) + l.Num(kHECessVal) + l.Num(kAdd);
    l.Put(kTaxVal, base * l.Num(kTaxRate) / 100);
    l.Put(kAmount, base + l.Num(kTaxVal));
}

void ChainC(PurLine& l) {
    // The duty per unit as the save stores it and the load shows it.
    if (l.Num(kQty) != 0) l.Put(kExPerUnit, l.Num(kDuty) / l.Num(kQty));
    l.Put(kECessVal, l.Num(kDuty) * l.Num(kECessRate) / 100);
    l.Put(kHECessVal, l.Num(kDuty) * l.Num(kHECessRate) / 100);
    ChainT(l);
}

void ChainA(PurLine& l, const LineRules& r) {
    l.Put(kAssVal, l.Num(kQty) * l.Num(kRate) - l.Num(kDiscVal) + l.Num(kPackVal));
    if (!r.supplier) l.Put(kDuty, l.Num(kAssVal) * l.Num(kExRate) / 100);
    ChainC(l);
}

void ChainP(PurLine& l, const LineRules& r) {
    l.Put(kPackVal, (l.Num(kQty) * l.Num(kRate) - l.Num(kDiscVal)) * l.Num(kPackRate) / 100);
    ChainA(l, r);
}

// A new quantity or rate carries through the whole line: the discount keeps its
// rate, and packing, duty, cesses and tax follow as their own cells would.
void RecomputeLine(PurLine& l, int c, const std::string& text, const LineRules& r);

// A rate derived from a value; a zero divisor keeps the old text.
void PutRatio(PurLine& l, int c, double value, double divisor) {
    if (divisor != 0) l.Put(c, value * 100 / divisor);
}

int Decimals(const PurLine& l, int decCol) {
    const int d = static_cast<int>(kv::Val(l.Text(decCol)));
    return d > 0 ? d : 0;
}

}  // namespace

std::string CellFormat(const PurLine& line, int column, const std::string& text) {
    const double v = kv::Val(text);
    switch (column) {
        case kPrdCode:
        case kRemark:
            return text;
        case kQty:
            return FormatDec(v, Decimals(line, kQtyDec));
        case kRate:
            return FormatDec(v, Decimals(line, kRateDec));
        case kNos:
            return kv::NumberToText(v);
        default:
            return FormatDec(v, 0);
    }
}

namespace {

void RecomputeLine(PurLine& l, int c, const std::string& text, const LineRules& r) {
    l.Set(c, CellFormat(l, c, text));
    l.Put(kDiscVal, l.Num(kQty) * l.Num(kRate) * l.Num(kDiscRate) / 100);
    ChainP(l, r);
}

}  // namespace

Commit CommitCell(PurLine& l, int c, const std::string& text, const LineRules& r) {
    const double v = kv::Val(text);
    const double q = l.Num(kQty), rate = l.Num(kRate);
    switch (c) {
        case kNos:
        case kRemark:
            l.Set(c, text);
            return Commit::Taken;
        case kQty:
            if (v <= 0) return Commit::Refused;
            if (r.linked && v > l.Num(kPending)) return Commit::OverPending;
            RecomputeLine(l, c, text, r);
            break;
        case kRate:
            if (v <= 0) return Commit::Refused;
            RecomputeLine(l, c, text, r);
            break;
        case kDiscRate:
            if (v < 0) return Commit::Refused;
            l.Put(kDiscRate, v);
            l.Put(kDiscVal, q * rate * l.Num(kDiscRate) / 100);
            ChainP(l, r);
            break;
        case kDiscVal:
            if (v < 0) return Commit::Refused;
            l.Put(kDiscVal, v);
            PutRatio(l, kDiscRate, l.Num(kDiscVal), rate * q);
            ChainP(l, r);
            break;
        case kPackRate:
            if (v < 0) return Commit::Refused;
            l.Put(kPackRate, v);
            ChainP(l, r);
            break;
        case kPackVal:
            if (v < 0) return Commit::Refused;
            l.Put(kPackVal, v);
            PutRatio(l, kPackRate, l.Num(kPackVal), q * rate - l.Num(kDiscVal));
            ChainA(l, r);
            break;
        case kExRate:
            if (v < 0) return Commit::Refused;
            l.Put(kExRate, v);
            if (!r.supplier) l.Put(kDuty, l.Num(kAssVal) * l.Num(kExRate) / 100);
            ChainC(l);
            break;
        case kExPerUnit:
            if (v < 0) return Commit::Refused;
            break;
        case kDuty:
            if (v < 0) return Commit::Refused;
            l.Put(kDuty, v);
            if (!r.supplier) PutRatio(l, kExRate, l.Num(kDuty), l.Num(kAssVal));
            ChainC(l);
            break;
        case kECessRate:
            if (v < 0) return Commit::Refused;
            l.Put(kECessRate, v);
            ChainC(l);
            break;
        case kECessVal:
            if (v < 0) return Commit::Refused;
            l.Put(kECessVal, v);
            PutRatio(l, kECessRate, l.Num(kECessVal), l.Num(kDuty));
            l.Put(kHECessVal, l.Num(kDuty) * l.Num(kHECessRate) / 100);
            ChainT(l);
            break;
        case kHECessRate:
            if (v < 0) return Commit::Refused;
            l.Put(kHECessRate, v);
            l.Put(kHECessVal, l.Num(kDuty) * l.Num(kHECessRate) / 100);
            ChainT(l);
            break;
        case kHECessVal:
            if (v < 0) return Commit::Refused;
            l.Put(kHECessVal, v);
            PutRatio(l, kHECessRate, l.Num(kHECessVal), l.Num(kDuty));
            ChainT(l);
            break;
        case kAdd:
            l.Put(kAdd, v);
            ChainT(l);
            break;
        case kTaxRate:
            l.Put(kTaxRate, v);
            ChainT(l);
            break;
        case kTaxVal: {
            l.Put(kTaxVal, v);
            const double base =
                l.Num(kAssVal) + l.Num(kDuty) + l.Num(kECessVal) + l.Num(kHECessVal) + l.Num(kAdd);
            PutRatio(l, kTaxRate, l.Num(kTaxVal), base);
            l.Put(kAmount, base + l.Num(kTaxVal));
            break;
        }
        case kAssVal:
            // No writer: a typed value is only written with two decimals.
            if (kv::Trim(text).empty()) return Commit::Taken;
            break;
        default:
            if (c != kPrdCode) return Commit::Taken;
            break;
    }
    l.Set(c, CellFormat(l, c, text));
    return Commit::Taken;
}

void ApplyDutyRate(PurLine& line, double rate) {
    line.Put(kExRate, rate);
    line.Put(kDuty, line.Num(kAssVal) * line.Num(kExRate) / 100);
    // The cesses, tax and amount follow the duty, or the line's amount would
    // leave out the duty it stores.
    ChainC(line);
}

// ---- footer ----

double PurFooter::Num(int code) const { return kv::Val(box.at(static_cast<std::size_t>(code))); }

void PurFooter::ResetLast() {
    for (int c = 0; c <= box::kETVal; ++c) last.at(static_cast<std::size_t>(c)) = -1;
}

namespace {

double Round2(double v) { return kv::Val(FormatDec(v, 0)); }

struct Footer {
    PurFooter& f;

    double V(int code) const { return f.Num(code); }
    // Writes a box unless the user is typing in it.
    void Put(int code, double value) {
        if (code == f.lastEdit) return;
        f.box.at(static_cast<std::size_t>(code)) = FormatDec(value, 0);
    }
    // Writes it and remembers what it now holds.
    void Keep(int code, double value) {
        Put(code, value);
        f.last.at(static_cast<std::size_t>(code)) = V(code);
    }
    double Gross() const { return kv::Val(f.gross); }
    double Excise() const { return kv::Val(f.excise); }
    double Sub2() const { return kv::Val(f.subTot2); }

    void SubTotals() {
        f.subTot1 = FormatDec(Gross() - V(box::kDiscVal) + V(box::kPackVal), 0);
        f.subTot2 = FormatDec(kv::Val(f.subTot1) + Excise() + V(box::kETVal), 0);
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
            if (!f.taxInProducts) Put(box::kVatVal, 0);
            f.last[box::kVatVal] = V(box::kVatVal);
            Keep(box::kCstVal, Sub2() * V(box::kCstRate) / 100);
            base = V(box::kCstVal);
        }
        SurAndTot(base);
    }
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
        Put(box::kVatVal, (Gross() - V(box::kDiscVal) + V(box::kPackVal) + Excise() + V(box::kETVal)) *
                              V(box::kVatRate) / 100);
    }
};

}  // namespace

void CalcFooter(PurFooter& f, const std::vector<PurLine>& lines) {
    Footer ft{f};
    const int e = f.lastEdit;
    // 1-3: the grid's sums.
    double gross = 0, excise = 0, amt = 0, disc = 0, pack = 0, eCess = 0, heCess = 0, tax = 0, lineTax = 0;
    for (const PurLine& l : lines) {
        gross += l.Num(col::kAmount);
        excise += l.Num(col::kDuty);
        amt += Round2(l.Num(col::kQty) * l.Num(col::kRate));
        disc += Round2(l.Num(col::kDiscVal));
        pack += Round2(l.Num(col::kPackVal));
        eCess += Round2(l.Num(col::kECessVal));
        heCess += Round2(l.Num(col::kHECessVal));
        tax += Round2(l.Num(col::kTaxVal));
        if (l.Num(col::kTaxVal) > 0) lineTax += l.Num(col::kTaxVal);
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
    const double g = ft.Gross(), ex = ft.Excise();

    // 4: a line or option change.
    if (e == -1) {
        ft.Keep(box::kDiscVal, g * ft.V(box::kDiscRate) / 100);
        if (g == 0) ft.Put(box::kPackVal, 0);
        ft.SubTotals();
        ft.Put(box::kETVal, ft.V(box::kETRate) * ex / 100);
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
        ft.SubTotals();
        ft.SelectedTax();
    }
    const double sub2 = ft.Sub2();
    // 9, 10: the tax of the selected option.
    if (!f.cst) {
        if (e == box::kVatRate) {
            if (!f.taxInProducts) ft.Put(box::kVatVal, sub2 * ft.V(box::kVatRate) / 100);
            f.last[box::kVatVal] = ft.V(box::kVatVal);
            ft.Keep(box::kSurVal, ft.V(box::kVatVal) * ft.V(box::kSurRate) / 100);
        }
        if (e == box::kVatVal && g > 0) {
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
    if (e == box::kSurVal && g > 0 && ft.TaxValue() > 0)
        ft.Keep(box::kSurRate, ft.V(box::kSurVal) * 100 / ft.TaxValue());
    // 13: turnover tax.
    if (e == box::kTotRate) ft.Keep(box::kTotVal, sub2 * ft.V(box::kTotRate) / 100);
    if (e == box::kTotVal && g > 0 && sub2 != 0) ft.Keep(box::kTotRate, ft.V(box::kTotVal) * 100 / sub2);
    // 14: education cess on the excise total.
    if (e == box::kETRate) {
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
    const Rounded r = RoundToRupee(kv::Val(f.net));
    f.round = FormatDec(r.roundOff, 0);
    f.net = FormatDec(r.net, 0);
}

Rounded RoundToRupee(double net) {
    const double n = kv::Val(FormatDec(net, 0));
    const double w = std::floor(n);
    if (n < w + 0.5) return {w, w - n};
    return {w + 1, w - n + 1};
}

void TdsFromRate(Tds& t, double net) { t.val = FormatDec(net * kv::Val(t.rate) / 100, 0); }

void TdsSurFromRate(Tds& t) { t.surVal = FormatDec(kv::Val(t.val) * kv::Val(t.surRate) / 100, 0); }

void TdsCessFromRates(Tds& t) {
    const double base = kv::Val(t.val) + kv::Val(t.surVal);
    t.eCessVal = FormatDec(base * kv::Val(t.eCessRate) / 100, 0);
    t.heCessVal = FormatDec(base * kv::Val(t.heCessRate) / 100, 0);
}

void CalcTds(Tds& t, int billType, double net) {
    if (billType != 2 && billType != 3) {
        t = Tds{};
        return;
    }
    TdsFromRate(t, net);
    TdsSurFromRate(t);
    TdsCessFromRates(t);
}

kv::Date DueDate(const kv::Date& invoiceDate, double dueDays) {
    return invoiceDate.DateOnly().AddDays(static_cast<int>(dueDays));
}

long DueDays(const kv::Date& invoiceDate, const kv::Date& dueDate) {
    return dueDate.DateOnly().Serial() - invoiceDate.DateOnly().Serial();
}

}  // namespace purchase
