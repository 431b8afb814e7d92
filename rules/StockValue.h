#pragma once
// The value of the stock at a date, and whether an account belongs to a group
// of given types.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "rules/StockKinds.h"
#include "shell/Notices.h"

namespace db {
class Connection;
class Recordset;
}  // namespace db

// A walk over the products for the window's bar: (0, count) as it starts,
// then (done, count) after each product.
using ProductProgress = std::function<void(long done, long count)>;

// How GetStkVal rates a product: each tries its sources in turn until one is
// not 0; the opening rate and the last-resort kind come after the first source
// of methods 1, 3 and 5.
inline constexpr int kValueAtLastPurchase = 1;
inline constexpr int kValueAtLastSale = 2;
inline constexpr int kValueAtMasterPurchaseRate = 3;
inline constexpr int kValueAtMasterSalesRate = 4;
inline constexpr int kValueAtRevisedPurchase = 5;

// Value of the stock of the open company and year, of all products (group 0)
// or of one product group: "OP" before the date, "CL" at its end. "OP" of all
// products on the year's first day is the opening stock at its own rates.
// Products with no stock or less add nothing. The progress, when given, is
// told of the walk over the products (not of an empty one); a failing stock
// or revised-rate read is told and counts 0.
double GetStkVal(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date, int method,
                 std::int64_t prdGrpId, std::string_view kind, const ProductProgress& progress,
                 const Tell& tell);

// ---- routines no window calls ----

// Which rates ClearPrtyRates sets to 0.
inline constexpr int kClearPurchaseRates = 1;
inline constexpr int kClearSalesRates = 2;
inline constexpr int kClearBothRates = 3;

// Sets the chosen rates of every rate row of the company's products to 0 and
// removes the rows left with neither rate, in one transaction; a failure
// rolls it all back and reaches the caller.
void ClearPrtyRates(db::Connection& cnMst, std::int16_t newId, int which,
                    const ProductProgress& progress = {});

// Moves an open product selection to the next product whose name starts with
// the text (any case), wrapping to the first row; with no text, to the first
// row. The row found is kept for the next call in the program's run. A
// failing step is told and the walk goes on.
void OpnPrd(std::string_view text, db::Recordset& products, const Tell& tell);
