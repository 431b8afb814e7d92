#pragma once
// Working out one line of a sales bill after one of its cells changed, the
// arithmetic a product choice and a typed rate run, and the checks of a
// line's quantity and rate. Plain functions on the typed line; the grid
// only shows what they write.
#include <cstddef>
#include <string>
#include <vector>

#include "sales/SalesBill.h"

namespace db {
class Connection;
}

namespace sales {

struct BillSettings;

// What steers the working-out of a line: the document settings of the kind,
// the trading box and the MRP percentage of the line's party.
struct LineRules {
    int addedMode = 0;          // 1 % of qty, 2 % of qty x rate, 3 qty x rate; other: left alone
    bool addedInExcise = true;  // the added value is part of the assessable value
    bool addedInTax = true;     // ... and of the tax base and the amount
    int exciseOnMrp = 0;        // 1 from the MRP, 0 from the rate, other: left alone
    double mrpPercent = 0;      // abatement when the assessable value comes from the MRP
    bool roundExcise = false;   // duty and cesses in whole rupees
    int taxDecimals = 0;        // of the tax value; 0 or less gives two
    bool trading = false;       // duty per unit, kept out of the tax base and the amount
};

LineRules RulesOf(const BillSettings& s, bool trading, double mrpPercent);

// Recomputes the line from the edited column on: discount, added value,
// assessable value, duties, tax and amount as far as the column reaches.
// A line with a unit factor is worked out on the rate of one unit and shows
// its typed rate again afterwards; its discount is shown, not deducted.
void CalcLine(SalesLine& line, int column, const LineRules& rules);

// The columns CalcLine writes for that edited column, which the grid shows
// anew: the discount, added, assessable, duty and tax values as far as the
// column reaches, and the amount.
std::vector<int> CalcWrites(int column, const LineRules& rules);

// The bill's duty rate onto every line, each worked out again from its duty:
// duty, cesses, tax and amount.
void SetDutyRate(std::vector<SalesLine>& lines, double rate, const LineRules& rules);

// A figure to that many decimals as the grid shows it (two for 0 or fewer).
double RoundDec(double value, int decimals);
// The same to the paisa.
inline double Round2(double value) { return RoundDec(value, 2); }

// Whole rupees with a half going to the even rupee.
double WholeRupees(double value);

// ---- checks ----

// A quantity that a line built from a pending source line may not take.
bool OverPending(const SalesBill& bill, const SalesLine& line, double qty);
// A linked line whose rate was changed and that has no remark.
bool RateChangedWithoutRemark(const SalesBill& bill, const SalesLine& line);

// The stock a line may issue: the product's closing stock at the bill date,
// less what the bill's other lines of the product issue, plus what an edited
// bill's saved stock movement already took out of it. skipLine is the index
// of the line being checked in bill.lines (npos when it is not there yet).
double StockFigure(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill, long prdId,
                   std::size_t skipLine);

// StockFigure of every line of the bill, in line order, from one stock query
// for all its products: the check before a save.
std::vector<double> StockFigures(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill);

// "The balance qty of <who> is <stock> and you are issuing <qty>".
std::string StockText(const std::string& who, double stock, double qty);

}  // namespace sales
