#pragma once
// What a unit of a product really cost on a document or order: its rate with
// duty, taxes and charges added and discounts taken off.
#include <cstdint>

#include "platform/base/Date.h"
#include "rules/Rates.h"

namespace db {
class Connection;
}

// What the key of GetNetRate names.
inline constexpr int kNetOfDocument = 1;  // an SPId
inline constexpr int kNetOfOrder = 2;     // an SPOrdId
// How GetNetRate works the rate out.
inline constexpr int kNetFromRates = 1;  // the line's rate through the duty and footer percentages
inline constexpr int kNetSpreading = 2;  // the line's value per unit plus the footer spread over all units

// Net rate of the product's first line on the document or order; 0 when the
// header, its lines or the product's line are missing. From rates, a document
// gives Rate x (1 + EDRate / 100) whatever its footer holds; an order also
// takes its ETRate, PackChrgRate, LessOthRate and STaxRate. Company and year
// play no part.
double GetNetRate(std::int64_t docKey, std::int64_t prdId, const db::Connection& cn, std::int16_t newId,
                  std::int16_t oldId, int mode, int method);

// The net rate from rates of a line's rate and duty with the footer's
// percentages; a document's footer percentages are 0.
double NetFromRates(double rate, double edRate, double etRate = 0, double packRate = 0, double lessRate = 0,
                    double sTaxRate = 0);

// The order kinds whose newest order gives a product's order rate: purchase
// orders and buying requisitions.
inline constexpr std::int16_t kRateOrderKinds[] = {2, 5};

// Net rate from rates of the newest purchase order or buying requisition of
// the product on or before the date, in the open company and year; 0 when none.
double GetOrderRateAtDate(std::int64_t prdId, const kv::Date& date);

// Revised rate of the product's last line among the kinds on or before the
// date (key 0 or less), or of its last line on the document of that key, in
// the open company and year. GetRevRate spreads the footer percentages over
// the line's value; a failing step tells "Geting revised rate ..." and counts
// 0. GetRevRate2 applies the line's and footer's percentages to its rate in
// turn; a failing step tells "Get revised rate ...".
double GetRevRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                  std::int64_t docKey, const Tell& tell);
double GetRevRate2(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                   std::int64_t docKey, const Tell& tell);
// Net rate of the product's last line among the kinds on or before the date:
// Qty x Rate less Disc1Val and Disc2Val, the footer's percentages each taken
// of that base, divided by Qty. No line, or a quantity of 0, gives 0 without a
// notice; another failure tells "Get revised rate ..." and gives 0.
double GetLastNetRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                      const Tell& tell);
// The revised rate from a last line's rate fields, as GetRevRate2 takes it:
// each percentage applied in turn.
double RevisedLineRate(double rate, double disc1Rate, double exRate, double disc2Rate, double discRate,
                       double sTaxRate, double addOthRate, double lessOthRate, double totRate);
// The net rate from a last line's figures, as GetLastNetRate takes it.
double LastNetRate(double qty, double rate, double disc1Val, double disc2Val, double discRate,
                   double sTaxRate, double addOthRate, double lessOthRate);

// Rate of the product's first opening-stock line of the open year, any kind; 0
// when none. The date plays no part.
double GetOpStkRate(std::int64_t prdId, const kv::Date& date);

// ---- computations no window calls ----

// GetNetRate spreading.
double GetNetRateSpread(std::int64_t docKey, std::int64_t prdId, const db::Connection& cn, int mode);

// GetOrderRateAtDate for the company and year given, without a date.
double GetLatestOrderRate(std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                          const db::Connection& cn);

// Net of a document: its lines less their discounts, and its footer.
double GetSpNet(const db::Connection& cn, std::int64_t docKey);
// GetSpNet over the documents of the kind whose chapter heading starts with
// "1" (flag 1) or does not (any other flag).
double GetDocsNetTotal(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int16_t docId,
                       int flag);
