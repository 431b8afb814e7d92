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
#include <string>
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
// stock sum), from the opening stock and the stock sums (StkSum) of the
// period's months and its bounds' days, never the stock lines themselves.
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

// GetRevRate2 with no document key: each product's last line among the
// kinds on or before the day, its rate fields applied in turn.
Figures RevisedLineRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                         const kv::Date& date, Products products, DocKinds docIds);

// GetLastNetRate of each product: its last line among the kinds on or before
// the day, net. A last line of quantity 0 gives 0.
Figures LastNetRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, Products products, DocKinds docIds);

// The rate of each product's first opening-stock row of the opening kinds
// (84, 85, 98, 99) in the year.
Figures OpeningStockRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                          Products products);

// GetPhysStkQty of each product: its physical stock rows (kind 198) dated
// exactly the day.
Figures PhysicalStocks(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                       const kv::Date& day, Products products);

// ---- ledgers ----

// A kind's stock direction as DocIdDef's document row (ERPDocType '1') gives
// it, "IN" or "OUT" trimmed and in capitals; a kind with neither is absent.
enum class Direction { In, Out };
std::map<std::int16_t, Direction> StockDirections(const db::Connection& cnDatSet);

// A kind's stock direction from the first DocIdDef row of the kind, whatever
// its ERPDocType; a kind whose first row has neither is absent.
std::map<std::int16_t, Direction> FirstRowDirections(const db::Connection& cnDatSet);

// The kinds of every DocIdDef row whose direction is "IN", and "OUT", in the
// order of the rows.
struct DirectionKinds {
    std::vector<std::int16_t> in, out;
};
DirectionKinds KindsByDirection(const db::Connection& cnDatSet);

// Each product's quantity with the party from the year's stock lines of the
// party alone, receipts of kinds.in less issues of kinds.out, dated before
// the day (or on or before it, when inclusive). The party's opening stock
// records are not part of it.
Figures PartyBalances(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                      std::int64_t partyId, const kv::Date& day, bool inclusive, Products products,
                      const DirectionKinds& kinds);

// The rate of each product's first opening-stock row of the year, of any kind.
Figures FirstOpeningRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                          Products products);

// The kind and unit of each product's first opening-stock row of the company,
// in any year the file holds.
struct OpeningKind {
    std::int16_t docId = 0;
    std::int64_t unitId = 0;
};
std::map<std::int64_t, OpeningKind> FirstOpeningKinds(const db::Connection& cnTrn, std::int16_t newId,
                                                      Products products);

// Each product's value of the company's first extra field (by PrdFldId).
std::map<std::int64_t, std::string> FirstFieldValues(const db::Connection& cnMst, std::int16_t newId,
                                                     Products products);

// A stock line of the year file with its document's head.
struct StockLine {
    std::int64_t prdId = 0, sf1Id = 0, partyId = 0, unitId = 0;
    kv::Date date;
    std::string prefix;
    long docNo = 0;
    std::int16_t docId = 0;
    double qty = 0, rate = 0;
};
struct LineFilter {
    std::int64_t partyId = 0;  // 0: any party
    bool withoutKind147 = false;
};
// The products' lines dated from..to, by product, then date, document and
// line, in one query.
std::vector<StockLine> StockLines(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                  const kv::Date& from, const kv::Date& to, Products products,
                                  const LineFilter& filter);

// The products a party's stock lines of the year carry, by key.
std::vector<std::int64_t> PartyProducts(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::int64_t partyId);

// ActName of each account.
std::map<std::int64_t, std::string> PartyNames(const db::Connection& cnMst,
                                               std::span<const std::int64_t> accounts);

// What a product's lines of one day come to: GetMoveQty's receipts and issues
// of the day and GetStock's change of the stock.
struct DayMoves {
    std::int64_t prdId = 0;
    kv::Date day;
    double receipts = 0, issues = 0, stockChange = 0;
};
// Every day from..to on which a product has a line, by product and day.
std::vector<DayMoves> DailyMoves(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                 const kv::Date& from, const kv::Date& to, Products products);

}  // namespace stock_sets
