#pragma once
// The arithmetic of a sales order line and of the order's footer: a typed
// cell checked and the cells that follow it worked out, the product fill, the
// line check and the totals with the education cess. Every figure is taken to
// two decimals where the grid writes its cell, and later steps read what the
// earlier ones wrote, so the results equal what the grid shows.
#include <functional>
#include <optional>
#include <vector>

#include "document/core/Refusal.h"
#include "orders/SalesOrder.h"

namespace orders {

// The figure as a cell shows it: two decimals.
double Paise(double value);
// A line's quantity as its arithmetic reads it: an open line's is 0.
double QtyOf(const OrderLine& line);
bool IsOpen(const OrderLine& line);

// The typed cells of a line.
enum class LineCell { Qty, Rate, AddRate, AddVal, Amount, DiscRate, DiscVal, EDRate, EDVal, TaxRate, TaxVal };

struct LineRules {
    int addMethod = 0;    // 1 % of qty, 2 % of qty x rate, 3 qty x rate; other: Add Val as typed
    bool linked = false;  // built from links: the quantity may not pass the pending balance
};

enum class CellResult {
    Taken,
    Refused,      // no message; the editor stays open
    AmountZero,   // "Amount is zero."
    OverBalance,  // "Quantity can not more than balance quantity."
};

// A value typed into a cell: checked, then the cells that depend on it worked
// out. With `typed` the cell itself takes the value (the quantity as typed,
// the others to two decimals); an emptied editor checks 0 and writes nothing.
CellResult EnterLineCell(OrderLine& line, LineCell cell, double value, const LineRules& rules,
                         bool typed = true);

// Add Val from the add rate by the method; other methods leave it.
void DeriveAddVal(OrderLine& line, int addMethod);
// Amount less discount plus duty, tax and the added value.
double LineTotal(const OrderLine& line);

// The product's tax of a kind (1 duty, 2 VAT, 3 CST) as a rate on an amount.
using TaxRateOf = std::function<double(int kind, double amount)>;
inline constexpr int kDutyTax = 1, kVatTax = 2, kCstTax = 3, kCessTax = 7;

// A product chosen on the line: its rate, quantity 1 (or "Open"), duty and
// VAT at the order date, and the amounts; discount rate and the add columns stay.
void FillProduct(OrderLine& line, double rate, bool open, const TaxRateOf& tax);
// "VAT" or "CST" on the line: the tax rate of that kind and the tax and total.
void SetTaxType(OrderLine& line, const std::string& type, const TaxRateOf& tax);
// The open-quantity box: ticked, every line "Open" without amounts; unticked,
// every line quantity 1 worked out again.
void SetOpenQuantity(std::vector<OrderLine>& lines, bool open, int addMethod);

// Whether a line may be left: the quantity, then the duty rate unless zero duty is allowed.
document::Check CheckLine(const OrderLine& line, bool zeroDutyAllowed);

// How the education cess follows: -1 or 0 the value from the rate, 1 the rate from the value.
// kCessAsStored leaves both boxes as a saved order has them.
inline constexpr int kCessFromRate = 0, kCessFromValue = 1, kCessAny = -1, kCessAsStored = -2;

struct OrderFooter {
    double qty = 0, amount = 0, disc = 0, ed = 0, stax = 0, total = 0;
    double etRate = 0, etVal = 0;
    bool etRateSet = false, etValSet = false;  // which cess box the run rewrote
    double net = 0;                            // the total and the cess
};
// The footer from the lines and the cess boxes as they stand.
OrderFooter CalNet(const std::vector<OrderLine>& lines, int cessMode, double etRate, double etVal);

}  // namespace orders
