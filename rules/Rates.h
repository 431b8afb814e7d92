#pragma once
// Taxes and rates of a product in force at a date, from the dated master rows
// (PrdTax, PrtyWRate) and from earlier documents. Dates are compared by day.
// A lookup that finds no row gives 0.
//
// The rate in force: the newest row dated on or before the day, on one day the
// highest PrtyWRateId; a party's own row, however old, beats every general row.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/base/Date.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

// Document kinds (DocId) a lookup reads, as the code holds them.
using DocKinds = std::span<const std::int16_t>;

// A rate row of a product.
struct PrtyWRateRow {
    std::int64_t key = 0;
    kv::Date rateDate;
    double salRate = 0, purRate = 0, mrp = 0;
    double taxType = 0, taxRate = 0, discRate = 0, markRate = 0;
};

// The party's row (party 0: the general row) of the product in force on the
// day, or the latest of any date; nothing when there is none. Empty columns
// read 0.
std::optional<PrtyWRateRow> PrtyWRateInForce(const db::Connection& cn, std::int16_t newId, std::int64_t prdId,
                                             std::int64_t partyId, std::optional<kv::Date> onOrBefore = {});

// A tax definition of a product, sub group or main group.
struct TaxDefinition {
    int taxType = 0;
    double taxRate = 0;
};
inline constexpr char kDefProduct = '1', kDefSubGroup = '2', kDefMainGroup = '3';
// Every tax definition (rate above 0) of the company in force on the day, by
// level and key, each the row PrtyWRateInForce's order puts first: one read
// for a whole run in place of a lookup per product.
std::map<std::pair<char, std::int64_t>, TaxDefinition> TaxDefinitionsInForce(const db::Connection& cn,
                                                                             std::int16_t newId,
                                                                             const kv::Date& onOrBefore);

// What GetPrdTax gives.
inline constexpr int kTaxAsRate = 1;
inline constexpr int kTaxAsAmount = 2;

// The tax of a product in force at the date (PrdTax on the master connection).
// As a rate: the stored rate, else the fixed amount as a percentage of amount.
// As an amount: the fixed amount, else amount times the rate. Another mode
// tells "Value for 'RateVal' option is incorrect." and gives 0.
// A caller that gives one of the two modes has nothing to be told.
double GetPrdTax(std::int64_t prdId, std::int16_t newId, const kv::Date& date, double amount,
                 std::int32_t taxId, int mode, const Tell& tell);

// Columns of a rate row that GetPrtyRate gives.
inline constexpr int kPurchaseRate = 1;
inline constexpr int kSalesRate = 2;
inline constexpr int kMrp = 3;

// The product's rate of the kind in force at the date for the party (0 for
// the general rate) in the open company, read on the master connection. An
// empty column or another kind gives 0.
double GetPrtyRate(const kv::Date& date, std::int64_t prdId, std::int64_t partyId, int kind);
// The same; when the party has no row of its own, partyId becomes 0.
double GetPrtyRateM(const kv::Date& date, std::int64_t prdId, std::int64_t& partyId, int kind);

// A valuation rate at the date in the open company and year. Kind (trimmed,
// any case): "TNS" the last line of the kinds on or before the date, "MST"
// the general rate row (side "Pur" or "Sal", exactly so written; another
// side 0), "PO" the earliest order line of the kinds on or before the date.
// Another kind tells "Enter parameters properly." and gives 0.
double GetValRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                  std::string_view kind, std::string_view side, const Tell& tell);
// GetValRate "TNS" of every product at once, for a valuation: product -> the
// rate of its newest line of the kinds on or before the date. A product with
// no such line is absent (its rate is 0).
std::map<std::int64_t, double> GetValRates(const db::Connection& cn, const kv::Date& date, DocKinds docIds);
// GetValRate "PO" of each product in one read: the rate of its earliest order
// line of the kinds on or before the date. A product with none is absent.
std::map<std::int64_t, double> GetOrderRates(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                             const kv::Date& date, DocKinds docIds,
                                             std::span<const std::int64_t> products);

// ---- lookups no window calls ----

// GetValRate for the company and year given; kinds "Tns" and "Mst" exactly so
// written, no "PO".
double GetValRateFor(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, const kv::Date& date,
                     std::int64_t prdId, DocKinds docIds, std::string_view kind, std::string_view side,
                     const Tell& tell);

// Rate of the newest line of the product among the kinds, on or before the date.
double GetLastDocRate(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, DocKinds docIds,
                      std::int64_t prdId, const kv::Date& date);

// Mark-up (kind 1) or discount rate (kind 2) of the party's newest rate row on
// or before the date, else of the newest row of any party; 0 for no party.
double GetPrtyMarkDisc(const db::Connection& cn, std::int16_t newId, std::int64_t prdId, std::int64_t partyId,
                       const kv::Date& date, int kind);

// Scopes of GetLastSpField.
inline constexpr int kNewestLine = 1;
inline constexpr int kFirstLine = 2;

// One column of the product's newest line of a document kind in the year:
// field code 2 Rate, 4 Disc1Rate, 6 Disc2Rate, 8 MRPRate, 11 the tax type in
// PrdExt5 (as the kind keeps it), 12 SalesRate (rateFlag not 0) or SalRate,
// 13 SubRate, 14 ExRate, 15 ExVal, 16 EduRate, 17 EduVal; another code 0. A
// party id of 1 or more narrows to the party (to the salesman for code 13;
// never for code 8). Code 12 without a party reads the kinds of docIds when
// docId is below 1, and a SalRate not found in the year is looked up in the
// previous year. Scope kFirstLine gives the MRPRate of the product's first
// line of the kind in the year (code 8 only). A failing step tells "(01/17)
// Getting product information ..." and counts 0.
double GetLastSpField(const db::Connection& cn, std::int64_t prdId, std::int16_t docId, std::int16_t newId,
                      std::int16_t oldId, int scope, int fieldCode, std::int64_t partyId, DocKinds docIds,
                      int rateFlag, const Tell& tell);
