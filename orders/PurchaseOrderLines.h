#pragma once
// The arithmetic of a purchase order line and of its footer: packing on the
// discounted amount, duty on that, the two cesses on the duty, and the sales
// tax on the lot. Each figure is taken to two decimals where the grid writes
// its cell and the later steps read what the earlier ones wrote.
#include <string>
#include <vector>

#include "document/core/Refusal.h"
#include "orders/OrderLines.h"

namespace orders {

// The typed cells of a purchase order line.
enum class PoCell {
    Qty,
    Rate,
    Amount,
    DiscRate,
    DiscVal,
    PackRate,
    PackVal,
    EDRate,
    EDVal,
    ECRate,
    ECVal,
    HECRate,
    HECVal,
    TaxRate,
    TaxVal
};

struct PoRules {
    bool exManual = false;  // duty and cesses typed, not worked out from their rates
    bool linked = false;    // built from links: the quantity may not pass the pending balance
};

// Amount less discount plus packing, duty and both cesses: what the sales tax is on.
double PoTaxBase(const OrderLine& line);

// A value typed into a cell: checked, then the cells that depend on it worked
// out. With `typed` the cell itself takes the value (the quantity as typed,
// the others to two decimals).
CellResult EnterPoCell(OrderLine& line, PoCell cell, double value, const PoRules& rules, bool typed = true);

// A product placed by its code: quantity 1 (or "Open"), the vendor's rate and
// the VAT rate on the line's base as it stood; duty and cess rates stay.
void PlacePoProductByCode(OrderLine& line, double rate, bool open, const TaxRateOf& tax,
                          const PoRules& rules);
// A product placed by its name: also the duty and cess rates at the order
// date, the duty worked out whatever the excise setting, then the line again.
void PlacePoProductByName(OrderLine& line, double rate, bool open, const TaxRateOf& tax,
                          const PoRules& rules);
// "VAT" or "CST" on the line: its rate on the line's base, the tax and the total.
void SetPoTaxType(OrderLine& line, const std::string& type, const TaxRateOf& tax);
// "Excise" or "ST" in the duty-kind cell and its flag; no amount changes.
void SetDutyKind(OrderLine& line, const std::string& kind);
// The open-quantity box: ticked, every line "Open" with its amounts 0;
// cleared, quantity 1 and the line worked out again from the amount.
void SetPoOpenQuantity(std::vector<OrderLine>& lines, bool open, const PoRules& rules);

// Whether a line may be left: a product's line needs a quantity or "Open".
document::Check CheckPoLine(const OrderLine& line);

struct PoFooter {
    double qty = 0, amount = 0, disc = 0, pack = 0, ed = 0, ec = 0, hec = 0, stax = 0;
    double etRate = 0, etVal = 0;
    bool etRateSet = false, etValSet = false;
    double net = 0;  // the lines' totals; the education tax stays outside
};
PoFooter PoCalNet(const std::vector<OrderLine>& lines, int cessMode, double etRate, double etVal);

}  // namespace orders
