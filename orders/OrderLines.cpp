/*
 * Works out the figures of an order line and the totals under the lines. A changed cell goes
 * through EnterLineCell, which reworks what depends on it in a fixed order: discount, duty,
 * subtotal, tax, total. FillProduct, SetTaxType and SetOpenQuantity rework a line from a new
 * product, tax type or open state, while CheckLine judges a line and CalNet adds the lines up.
 * Nothing is remembered between calls: the line passed in is changed in place, and tax rates come
 * from the caller's function. Money is rounded at each step, so changing the order of steps can
 * change the result.
 */
#include "orders/OrderLines.h"

#include "platform/base/Text.h"
#include "rules/Orders.h"
#include "shell/LibFun01.h"

namespace orders {

// Rounds by writing the number with 2 decimals and reading it back, so the figure calculated with
// is the figure shown.
double Paise(double value) { return kv::Val(FormatDec(value, 2)); }
bool IsOpen(const OrderLine& line) { return IsOpenOrderQty(line.qty); }
// An open line counts as quantity 0, so amounts multiplied from it come to 0 and the marker value
// never enters a sum.
double QtyOf(const OrderLine& line) { return IsOpen(line) ? 0 : line.qty; }

// For quantity 10, rate 50 and add1Rate 2, method 1 gives 0.20, method 2 gives 10 and method 3
// gives 20. With another method the added value stays as it is.
void DeriveAddVal(OrderLine& l, int addMethod) {
    const double qty = QtyOf(l);
    switch (addMethod) {
        case 1:
            l.add1Val = Paise(qty * l.add1Rate / 100);
            break;
        case 2:
            l.add1Val = Paise(qty * l.rate * l.add1Rate / 100);
            break;
        case 3:
            l.add1Val = Paise(qty * l.add1Rate);
            break;
        default:
            break;
    }
}

double LineTotal(const OrderLine& l) {
    return Paise(l.amount - l.disc1Val + l.edVal + l.sTaxVal + l.add1Val);
}

namespace {

// The steps after a changed cell, each from the cells as they stand.
void FromEdVal(OrderLine& l) {
    l.subTotal = Paise(l.amount - l.disc1Val + l.edVal);
    l.sTaxVal = Paise(l.subTotal * l.sTaxRate / 100);
    l.total = LineTotal(l);
}
void FromEdRate(OrderLine& l) {
    l.edVal = Paise((l.amount - l.disc1Val) * l.edRate / 100);
    FromEdVal(l);
}
// Amount 1000 with 10 percent discount, 8 percent duty and 5 percent tax gives discount 100, duty
// 72, subtotal 972, tax 48.60 and, without added value, total 1020.60.
void Chain(OrderLine& l) {
    l.disc1Val = Paise(l.amount * l.disc1Rate / 100);
    FromEdRate(l);
}

}  // namespace

// Applies v to one cell and reworks the cells that depend on it. Every result other than Taken is
// returned before the line is touched, so a refused value leaves it unchanged.
CellResult EnterLineCell(OrderLine& l, LineCell cell, double v, const LineRules& rules, bool typed) {
    const double qty = QtyOf(l);
    switch (cell) {
        case LineCell::Qty:
            if (v <= 0) return CellResult::Refused;
            // A linked line may not exceed its pending quantity: with 5 pending, 5 is taken and 6
            // is over balance.
            if (rules.linked && v > l.pending) return CellResult::OverBalance;
            l.qty = v;
            // The added value must be ready before Chain, whose last step adds it into the total.
            DeriveAddVal(l, rules.addMethod);
            l.amount = Paise(v * l.rate);
            Chain(l);
            return CellResult::Taken;
        case LineCell::Rate:
            if (v <= 0) return CellResult::Refused;
            // The amount from the rate as typed, the added value from the rate as shown.
            if (qty > 0) {
                l.amount = Paise(v * qty);
                l.rate = Paise(v);
                DeriveAddVal(l, rules.addMethod);
                Chain(l);
            }
            break;
        case LineCell::AddRate:
            if (v <= 0) return CellResult::Refused;
            if (l.rate > 0) {
                l.add1Rate = v;
                DeriveAddVal(l, rules.addMethod);
                l.total = LineTotal(l);
            }
            break;
        case LineCell::AddVal:
            if (v <= 0) return CellResult::Refused;
            if (l.rate > 0) {
                l.add1Val = Paise(v);
                if (qty * l.rate != 0) l.add1Rate = Paise(v * 100 / (qty * l.rate));
                l.total = LineTotal(l);
            }
            break;
        case LineCell::Amount:
            if (v <= 0) return CellResult::Refused;
            // An open line has no quantity to divide by, so the amount itself becomes the rate.
            // Otherwise the rate is worked back: 100 for 3 pieces gives 33.33, while the amount
            // stays 100 and is not recalculated to 99.99.
            if (IsOpen(l))
                l.rate = Paise(v);
            else if (qty != 0)
                l.rate = Paise(v / qty);
            l.amount = Paise(v);
            Chain(l);
            break;
        case LineCell::DiscRate:
            if (qty > 0) {
                l.disc1Val = Paise(v * l.amount / 100);
                FromEdRate(l);
            }
            break;
        case LineCell::DiscVal:
            // A value cannot be turned into a percentage of nothing, so it is refused with its own
            // result. A value of 0 passes, and changes nothing else on such a line.
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                // The rate follows from the value: 50 off an amount of 800 is 6.25 percent.
                l.disc1Rate = Paise(v * 100 / l.amount);
                l.disc1Val = Paise(v);
                FromEdRate(l);
            }
            break;
        case LineCell::EDRate:
            if (v <= 0) return CellResult::Refused;
            if (qty > 0) {
                // Works from v, because l.edRate still holds the old rate here; going through
                // FromEdRate would bring the old duty back.
                l.edVal = Paise((l.amount - l.disc1Val) * v / 100);
                FromEdVal(l);
            }
            break;
        case LineCell::EDVal:
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                // A discount as large as the amount leaves nothing to divide by, so the old duty
                // rate is kept.
                if (l.amount - l.disc1Val != 0) l.edRate = Paise(v * 100 / (l.amount - l.disc1Val));
                l.edVal = Paise(v);
                FromEdVal(l);
            }
            break;
        case LineCell::TaxRate:
            if (qty > 0) {
                l.sTaxVal = Paise(l.subTotal * v / 100);
                l.total = LineTotal(l);
            }
            break;
        case LineCell::TaxVal:
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                if (l.subTotal != 0) l.sTaxRate = Paise(v * 100 / l.subTotal);
                l.sTaxVal = Paise(v);
                l.total = LineTotal(l);
            }
            break;
    }
    if (!typed) return CellResult::Taken;
    // The editor writes the typed value into its own cell.
    const double shown = Paise(v);
    switch (cell) {
        case LineCell::Qty:
            break;
        case LineCell::Rate:
            l.rate = shown;
            break;
        case LineCell::AddRate:
            l.add1Rate = shown;
            break;
        case LineCell::AddVal:
            l.add1Val = shown;
            break;
        case LineCell::Amount:
            l.amount = shown;
            break;
        case LineCell::DiscRate:
            l.disc1Rate = shown;
            break;
        case LineCell::DiscVal:
            l.disc1Val = shown;
            break;
        case LineCell::EDRate:
            l.edRate = shown;
            break;
        case LineCell::EDVal:
            l.edVal = shown;
            break;
        case LineCell::TaxRate:
            l.sTaxRate = shown;
            break;
        case LineCell::TaxVal:
            l.sTaxVal = shown;
            break;
    }
    return CellResult::Taken;
}

// Fills in the figures after a product is chosen. An open line gets only its rates and the
// quantity marker, and its amounts are left alone. Any other line starts at quantity 1, and each
// tax rate is asked for only once the amount it applies to is known.
void FillProduct(OrderLine& l, double rate, bool open, const TaxRateOf& tax) {
    l.rate = Paise(rate);
    l.taxType = "VAT";
    if (open) {
        l.qty = kOpenOrderQty;
        l.edRate = Paise(tax(kDutyTax, l.amount - l.disc1Val));
        l.sTaxRate = Paise(tax(kVatTax, l.subTotal));
        return;
    }
    l.qty = 1;
    l.amount = Paise(l.rate * l.qty);
    l.disc1Val = Paise(l.amount * l.disc1Rate / 100);
    l.edRate = Paise(tax(kDutyTax, l.amount - l.disc1Val));
    l.edVal = Paise((l.amount - l.disc1Val) * l.edRate / 100);
    l.subTotal = Paise(l.amount - l.disc1Val + l.edVal);
    l.sTaxRate = Paise(tax(kVatTax, l.subTotal));
    l.sTaxVal = Paise(l.subTotal * l.sTaxRate / 100);
    l.total = LineTotal(l);
}

// The type is stored as given but compared trimmed and in capitals. Anything other than VAT or CST
// changes only the text, and rate, tax and total stay.
void SetTaxType(OrderLine& l, const std::string& type, const TaxRateOf& tax) {
    l.taxType = type;
    const std::string t = kv::ToUpper(kv::Trim(type));
    if (t != "VAT" && t != "CST") return;
    l.sTaxRate = Paise(tax(t == "VAT" ? kVatTax : kCstTax, l.subTotal));
    l.sTaxVal = Paise(l.subTotal * l.sTaxRate / 100);
    l.total = LineTotal(l);
}

void SetOpenQuantity(std::vector<OrderLine>& lines, bool open, int addMethod) {
    for (OrderLine& l : lines) {
        if (open) {
            l.qty = kOpenOrderQty;
            // Only the values are cleared. The rates stay in the line, so closing it again can
            // work the values out from them.
            l.amount = l.disc1Val = l.edVal = l.subTotal = l.sTaxVal = l.total = l.add1Val = 0;
            continue;
        }
        // The quantity typed in again: 1, and its chain.
        l.qty = 1;
        DeriveAddVal(l, addMethod);
        l.amount = Paise(l.qty * l.rate);
        Chain(l);
    }
}

// A row without product passes, which lets the empty entry row be left. An open line skips the
// quantity test but still needs a duty rate, unless zero duty is allowed.
document::Check CheckLine(const OrderLine& l, bool zeroDutyAllowed) {
    if (l.prdId <= 0) return std::nullopt;
    if (!IsOpen(l) && !(l.qty > 0)) return document::Refuse("fg", "Quantity should not be zero.");
    if (zeroDutyAllowed || l.edRate != 0) return std::nullopt;
    return document::Refuse("fg", "Excise Duty rate can not be zero.", ui::vbInformation, "Message");
}

// Adds up the lines, then settles the cess by mode: the rate from the value, both as passed in, or
// the value from the rate. With duty 200, a rate of 3 gives 6, and a value of 6 gives back 3. The
// Set flags tell the caller which of the two was worked out here.
OrderFooter CalNet(const std::vector<OrderLine>& lines, int cessMode, double etRate, double etVal) {
    OrderFooter f;
    for (const OrderLine& l : lines) {
        f.qty += QtyOf(l);
        f.amount = Paise(f.amount + l.amount);
        f.disc = Paise(f.disc + l.disc1Val);
        f.ed = Paise(f.ed + l.edVal);
        f.stax = Paise(f.stax + l.sTaxVal);
        f.total = Paise(f.total + l.total);
    }
    f.etRate = etRate;
    f.etVal = etVal;
    if (cessMode == kCessFromValue) {
        // Without duty there is nothing to divide by, so the rate passed in stands and is not
        // flagged.
        if (f.ed > 0) {
            f.etRate = Paise(etVal * 100 / f.ed);
            f.etRateSet = true;
        }
    } else if (cessMode != kCessAsStored) {
        f.etVal = Paise(etRate * f.ed / 100);
        f.etValSet = true;
    }
    f.net = Paise(f.total + f.etVal);
    return f;
}

}  // namespace orders
