/*
 * Works out a purchase order line in a chain: amount, discount, packing, duty, cesses, sales tax,
 * total. EnterPoCell takes one typed value, adjusts its partner cell (a rate from a value or the
 * reverse) and reruns the steps that come after it. The placing functions and the open-quantity
 * switch feed the same steps, and PoCalNet adds the finished lines into the footer. The steps
 * share nothing but the line they are given, and each reads what the earlier ones stored, so their
 * order matters.
 */
#include "orders/PurchaseOrderLines.h"

#include "platform/base/Text.h"
#include "rules/Orders.h"

namespace orders {

// The sum is not rounded here; callers round it where they need to. Amount 1000, discount 200,
// packing 200, duty 100 and cesses 2 and 1 give 1103.
double PoTaxBase(const OrderLine& l) {
    return l.amount - l.disc1Val + l.packVal + l.edVal + l.ecVal + l.hecVal;
}

namespace {

// The four steps after a changed cell, each from the cells as they stand.
void PoDisc(OrderLine& l) { l.disc1Val = Paise(l.amount * l.disc1Rate / 100); }
void PoPack(OrderLine& l) { l.packVal = Paise((l.amount - l.disc1Val) * l.packRate / 100); }
void PoCesses(OrderLine& l) {
    l.ecVal = Paise(l.edVal * l.ecRate / 100);
    l.hecVal = Paise(l.edVal * l.hecRate / 100);
}
// With manual duty the typed duty and cesses stay as they are. Otherwise the cesses must follow,
// because they are a percentage of the duty just written.
void PoDuty(OrderLine& l, const PoRules& r) {
    if (r.exManual) return;
    l.edVal = Paise((l.amount - l.disc1Val + l.packVal) * l.edRate / 100);
    PoCesses(l);
}
void PoTax(OrderLine& l) {
    l.sTaxVal = Paise(PoTaxBase(l) * l.sTaxRate / 100);
    // The total adds the stored, two-decimal tax, so it agrees with the cells shown: a base of
    // 1103 at 10% gives 110.30 and 1213.30.
    l.total = Paise(PoTaxBase(l) + l.sTaxVal);
}
void PoFromDisc(OrderLine& l, const PoRules& r) {
    PoDisc(l);
    PoPack(l);
    PoDuty(l, r);
    PoTax(l);
}

// TaxVal leaves the switch for the final return, which gives the function a result on every path.
double& CellOf(OrderLine& l, PoCell cell) {
    switch (cell) {
        case PoCell::Qty:
            return l.qty;
        case PoCell::Rate:
            return l.rate;
        case PoCell::Amount:
            return l.amount;
        case PoCell::DiscRate:
            return l.disc1Rate;
        case PoCell::DiscVal:
            return l.disc1Val;
        case PoCell::PackRate:
            return l.packRate;
        case PoCell::PackVal:
            return l.packVal;
        case PoCell::EDRate:
            return l.edRate;
        case PoCell::EDVal:
            return l.edVal;
        case PoCell::ECRate:
            return l.ecRate;
        case PoCell::ECVal:
            return l.ecVal;
        case PoCell::HECRate:
            return l.hecRate;
        case PoCell::HECVal:
            return l.hecVal;
        case PoCell::TaxRate:
            return l.sTaxRate;
        case PoCell::TaxVal:
            break;
    }
    return l.sTaxVal;
}

}  // namespace

// Quantity, rate and amount must be above zero; the other cells may be zero but not negative. Each
// refusal returns before the line is changed, so a refused value leaves it as it was.
CellResult EnterPoCell(OrderLine& l, PoCell cell, double v, const PoRules& r, bool typed) {
    // This is the quantity before the entry; the cases below use it to decide whether there is
    // anything to work out.
    const double qty = QtyOf(l);
    const bool positiveOnly = cell == PoCell::Qty || cell == PoCell::Rate || cell == PoCell::Amount;
    if (positiveOnly ? v <= 0 : v < 0) return CellResult::Refused;
    switch (cell) {
        case PoCell::Qty:
            // The full balance may be taken: with 5 pending, 5 passes and 6 is refused.
            if (r.linked && l.pending < v) return CellResult::OverBalance;
            l.qty = v;
            l.amount = Paise(v * l.rate);
            PoFromDisc(l, r);
            // Returning here skips the last step, which would cut the quantity to two decimals.
            return CellResult::Taken;
        case PoCell::Rate:
            if (qty > 0) {
                // The amount uses the rate as typed, not the stored one: 100 at 1.234 gives 123.40
                // while the rate cell holds 1.23.
                l.amount = Paise(qty * v);
                l.rate = Paise(v);
                PoFromDisc(l, r);
            }
            break;
        case PoCell::Amount:
            // A zero quantity leaves the rate as it was rather than dividing by it.
            if (qty != 0) l.rate = Paise(v / qty);
            // The typed amount stands and is not rebuilt from the rounded rate: 100 for a quantity
            // of 3 stores the rate 33.33 and keeps 100.
            l.amount = Paise(v);
            PoFromDisc(l, r);
            break;
        case PoCell::DiscRate:
            if (qty > 0) {
                l.disc1Rate = Paise(v);
                l.disc1Val = Paise(v * l.amount / 100);
                PoPack(l);
                PoDuty(l, r);
                PoTax(l);
            }
            break;
        case PoCell::DiscVal:
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                // PoDisc is not called after this, as it would overwrite the typed value: 10 on
                // 300 gives 3.33%, which would come back as 9.99.
                l.disc1Rate = Paise(v * 100 / l.amount);
                l.disc1Val = Paise(v);
                PoPack(l);
                PoDuty(l, r);
                PoTax(l);
            }
            break;
        case PoCell::PackRate:
            l.packRate = Paise(v);
            l.packVal = Paise((l.amount - l.disc1Val) * v / 100);
            PoDuty(l, r);
            if (qty > 0) PoTax(l);
            break;
        case PoCell::PackVal: {
            l.packVal = Paise(v);
            const double base = l.amount - l.disc1Val;
            // When the discount takes the whole amount there is nothing to divide by, and the
            // packing rate stays.
            if (base != 0) l.packRate = Paise(v * 100 / base);
            PoDuty(l, r);
            if (qty > 0) PoTax(l);
            break;
        }
        case PoCell::EDRate:
            if (qty > 0) {
                if (!r.exManual) {
                    // The duty is worked from v because edRate is still the old rate here; the
                    // last step of the function stores the new one. PoDuty would read the old
                    // rate.
                    l.edVal = Paise((l.amount - l.disc1Val + l.packVal) * v / 100);
                    PoCesses(l);
                }
                PoTax(l);
            }
            break;
        case PoCell::EDVal:
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                l.edVal = Paise(v);
                // With manual duty the typed figure changes only the tax and the total; the duty
                // rate and the cesses are left alone.
                if (!r.exManual) {
                    const double base = l.amount - l.disc1Val + l.packVal;
                    if (base != 0) l.edRate = Paise(v * 100 / base);
                    PoCesses(l);
                }
                PoTax(l);
            }
            break;
        case PoCell::ECRate:
        case PoCell::HECRate:
            if (qty > 0) {
                // Both cesses share this code, and edu picks which pair of cells is read and
                // written.
                const bool edu = cell == PoCell::ECRate;
                (edu ? l.ecRate : l.hecRate) = Paise(v);
                if (!r.exManual) (edu ? l.ecVal : l.hecVal) = Paise(l.edVal * v / 100);
                PoTax(l);
            }
            break;
        case PoCell::ECVal:
        case PoCell::HECVal: {
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            const bool edu = cell == PoCell::ECVal;
            (edu ? l.ecVal : l.hecVal) = Paise(v);
            // The rate is worked back from the duty, so 2 on a duty of 100 gives 2%. A zero duty
            // leaves the rate alone.
            if (!r.exManual && l.edVal != 0) (edu ? l.ecRate : l.hecRate) = Paise(v * 100 / l.edVal);
            PoTax(l);
            break;
        }
        case PoCell::TaxRate:
            l.sTaxRate = Paise(v);
            if (qty > 0) PoTax(l);
            break;
        case PoCell::TaxVal:
            if (v > 0 && !(l.amount > 0)) return CellResult::AmountZero;
            if (l.amount > 0) {
                const double base = Paise(PoTaxBase(l));
                if (base != 0) l.sTaxRate = Paise(v * 100 / base);
                l.sTaxVal = Paise(v);
                // The total is built here because PoTax would replace the typed tax with one
                // worked from the rounded rate.
                l.total = Paise(base + l.sTaxVal);
            }
            break;
    }
    // The editor writes the typed value into its own cell.
    if (typed) CellOf(l, cell) = Paise(v);
    return CellResult::Taken;
}

void PlacePoProductByCode(OrderLine& l, double rate, bool open, const TaxRateOf& tax, const PoRules& r) {
    // Taken before anything is written, since the steps below change the cells it is summed from.
    const double base = Paise(PoTaxBase(l));
    l.taxType = "VAT";
    if (open) {
        l.qty = kOpenOrderQty;
        l.edRate = Paise(tax(kDutyTax, l.amount - l.disc1Val));
        l.sTaxRate = Paise(tax(kVatTax, base));
        return;
    }
    l.qty = 1;
    l.rate = Paise(rate);
    l.amount = Paise(l.rate * l.qty);
    PoDisc(l);
    PoDuty(l, r);
    l.sTaxRate = Paise(tax(kVatTax, base));
    PoTax(l);
}

void PlacePoProductByName(OrderLine& l, double rate, bool open, const TaxRateOf& tax, const PoRules& r) {
    l.rate = Paise(rate);
    l.taxType = "VAT";
    if (open) {
        l.qty = kOpenOrderQty;
        l.edRate = Paise(tax(kDutyTax, l.amount - l.disc1Val));
        l.sTaxRate = Paise(tax(kVatTax, Paise(PoTaxBase(l))));
        l.ecRate = Paise(tax(kCessTax, l.edVal));
        return;
    }
    l.qty = 1;
    l.amount = Paise(l.rate * l.qty);
    PoDisc(l);
    // The rate is looked up by the discounted amount without packing, while the duty is charged
    // with packing added: amount 1000, discount 200 and packing 200 look up 800 but charge 1000.
    l.edRate = Paise(tax(kDutyTax, l.amount - l.disc1Val));
    // The duty is written whatever the excise setting.
    l.edVal = Paise((l.amount - l.disc1Val + l.packVal) * l.edRate / 100);
    l.sTaxRate = Paise(tax(kVatTax, Paise(PoTaxBase(l))));
    l.ecRate = Paise(tax(kCessTax, l.edVal));
    l.ecVal = Paise(l.edVal * l.ecRate / 100);
    // The tax on a base that holds this placement's cesses: placed by Enter
    // and again on leaving, the line comes out the same.
    PoFromDisc(l, r);
}

void SetPoTaxType(OrderLine& l, const std::string& type, const TaxRateOf& tax) {
    l.taxType = type;
    const std::string t = kv::ToUpper(kv::Trim(type));
    // Another type is stored as given, and the rate, tax and total keep their old figures.
    if (t != "VAT" && t != "CST") return;
    const double base = Paise(PoTaxBase(l));
    l.sTaxRate = Paise(tax(t == "VAT" ? kVatTax : kCstTax, base));
    PoTax(l);
}

// The cell keeps the text as given; only the comparison ignores case and outer spaces. Any other
// kind leaves the flag as it was.
void SetDutyKind(OrderLine& l, const std::string& kind) {
    l.dutyKind = kind;
    const std::string k = kv::ToUpper(kv::Trim(kind));
    if (k == "EXCISE")
        l.dutyFlag = "0";
    else if (k == "ST")
        l.dutyFlag = "1";
}

void SetPoOpenQuantity(std::vector<OrderLine>& lines, bool open, const PoRules& r) {
    for (OrderLine& l : lines) {
        if (open) {
            l.qty = kOpenOrderQty;
            // The rates are kept, so clearing the box can rebuild the line: a rate of 50 comes
            // back as quantity 1 and amount 50.
            l.amount = l.disc1Val = l.packVal = l.edVal = l.ecVal = l.hecVal = l.sTaxVal = l.total = 0;
            continue;
        }
        l.qty = 1;
        l.amount = Paise(l.qty * l.rate);
        PoFromDisc(l, r);
    }
}

document::Check CheckPoLine(const OrderLine& l) {
    // Lines without a product pass, whatever their quantity.
    if (l.prdId <= 0 || IsOpen(l) || l.qty > 0) return std::nullopt;
    return document::Refuse("fg", "Quantity should not be zero.");
}

PoFooter PoCalNet(const std::vector<OrderLine>& lines, int cessMode, double etRate, double etVal) {
    PoFooter f;
    for (const OrderLine& l : lines) {
        f.qty += QtyOf(l);
        // Rounding after each addition keeps binary fractions from building up over many lines.
        f.amount = Paise(f.amount + l.amount);
        f.disc = Paise(f.disc + l.disc1Val);
        f.ed = Paise(f.ed + l.edVal);
        f.stax = Paise(f.stax + l.sTaxVal);
        f.net = Paise(f.net + l.total);
        // These three are shown as plain sums.
        f.ec = Paise(f.ec) + l.ecVal;
        f.hec = Paise(f.hec) + l.hecVal;
        f.pack = Paise(f.pack) + l.packVal;
    }
    f.etRate = etRate;
    f.etVal = etVal;
    // One of the pair is worked from the other on the total duty: with duty 200, a value of 4
    // gives the rate 2, or a rate of 2 gives the value 4. The Set flags tell the caller which one
    // was worked out; in the as-stored mode neither is.
    if (cessMode == kCessFromValue) {
        if (f.ed > 0) {
            f.etRate = Paise(etVal * 100 / f.ed);
            f.etRateSet = true;
        }
    } else if (cessMode != kCessAsStored) {
        f.etVal = Paise(etRate * f.ed / 100);
        f.etValSet = true;
    }
    return f;
}

}  // namespace orders
