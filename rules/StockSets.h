#pragma once
// Set forms of the stock and rate rules for reports over many products: one
// query gives every product's figure, equal to what the single rule
// (rules/Stock.h, rules/Rates.h, rules/NetRates.h) gives that product, on the
// same kind lists (rules/StockKinds.h) and the same tie-breaks. A product the
// query finds nothing for is absent (its figure is 0). Failures reach the
// caller; the set forms show no box.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/base/Date.h"
#include "rules/DocType.h"
#include "rules/Rates.h"

namespace db {
class Connection;
}

namespace stock_sets {

using Products = std::span<const std::int64_t>;
using Figures = std::map<std::int64_t, double>;

// The document kinds whose DocIdDef class is one of the codes, compared
// trimmed and in capitals, from one read of DocIdDef.
std::vector<std::int16_t> KindsOfClasses(const db::Connection& cnDatSet,
                                         const std::vector<DocIdDefType>& codes);

// What one pass over a period gives a product.
struct Movement {
    double opening = 0;   // GetStock "OP" at from
    double closing = 0;   // GetStock "CL" at to
    double receipts = 0;  // GetDocTypeQty of the receipt kinds, from to to
    double issues = 0;    // the same of the issue kinds
    double sales = 0;     // the same of the sales kinds
    double excess = 0;    // GetDocTypeQty "EXC"
    double shortage = 0;  // GetDocTypeQty "SHT"
};

struct MovementKinds {
    std::span<const std::int16_t> receipts, issues, sales;
};

// Every figure of the products (none: every product with opening stock or a
// stock line) in one aggregate over the year file.
std::map<std::int64_t, Movement> GetMovements(const db::Connection& cnTrn, std::int16_t newId,
                                              std::int16_t oldId, const kv::Date& from, const kv::Date& to,
                                              Products products, const MovementKinds& kinds);

// GetValRate "Tns": the rate of each product's last line among the kinds on
// or before the day.
Figures LastLineRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                      const kv::Date& date, Products products, DocKinds docIds);

// The same for several kind lists from one read of the lines: a figure set
// for each list, in the lists' order.
std::vector<Figures> LastLineRatesOf(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                     const kv::Date& date, Products products,
                                     std::span<const DocKinds> lists);

// GetValRate "Mst": the purchase or sales rate of each product's general rate
// row in force on the day.
Figures MasterRates(const db::Connection& cnMst, std::int16_t newId, const kv::Date& date, Products products,
                    int rateKind);

// GetRevRate with no document key: each product's last line among the kinds
// on or before the day, revised. A last line of quantity 0 gives 0.
Figures RevisedRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, Products products, DocKinds docIds);

// The rate of each product's first opening-stock row of the opening kinds
// (84, 85, 98, 99) in the year.
Figures OpeningStockRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                          Products products);

}  // namespace stock_sets
