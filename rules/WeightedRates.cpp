#include "rules/WeightedRates.h"
#include "rules/rows/Rekeying.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/report/WorkRun.h"
#include "rules/Decimals.h"
#include "rules/NetRates.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::DayOf;
using rate_sql::First;
using rate_sql::Key;

namespace {

// ---- the daily rate ----

// The stock of the product before the day, as GetStock "OP" counts it, and
// what the day's receipts brought, as GetMoveQty "REC" counts it: one pass
// over the product's stock lines, every failure reaching the caller (a
// quantity read as 0 would be stored in the day's rate).
struct DayStock {
    double before = 0;
    double received = 0;
};

DayStock StockOfDay(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                    const kv::Date& day) {
    DayStock s;
    s.before =
        First(cnTrn, "SELECT COALESCE(SUM(Qty), 0) FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ?",
              {newId, oldId, Key(prdId)})
            .ToDouble();
    const kv::Date& yearStart = Ctx().dtYrFr;
    const bool firstDay = day.DateOnly() <= yearStart.DateOnly();
    db::Params params;
    std::string sql = "SELECT COALESCE(SUM(";
    if (firstDay) {
        sql += "0";  // the stock before the year's first day is the opening stock alone
    } else {
        params.push_back(DayOf(day));
        sql += "CASE WHEN SF1.DocDate < ? THEN CASE WHEN ";
        sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockReceipts, params);
        sql += " THEN SF2.Qty WHEN ";
        sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockIssues, params);
        sql += " THEN -SF2.Qty END END";
    }
    params.push_back(DayOf(day));
    sql += "), 0), COALESCE(SUM(CASE WHEN SF1.DocDate >= ? AND ";
    sql += rate_sql::KindIn("SF1.DocId", StockKinds::MovementReceipts, params);
    sql +=
        " THEN SF2.Qty END), 0) FROM SF2 CROSS JOIN SF1 WHERE SF1.SF1Id = SF2.SF1Id AND SF2.PrdId = ? AND "
        "SF1.NewId = ? AND SF1.OldId = ? AND SF1.DocDate >= ? AND SF1.DocDate < ?";
    params.insert(params.end(), {Key(prdId), newId, oldId, DayOf(firstDay ? day : yearStart), DayAfter(day)});
    db::Recordset rs;
    rs.Open(cnTrn, sql, params);
    s.before += rs[0].ToDouble();
    s.received = rs[1].ToDouble();
    return s;
}

struct DayRow {
    std::int64_t key = 0;
    double balQty = 0;
    double rate = 0;
};

std::optional<DayRow> RowOfDay(const db::Connection& cnTrn, std::int16_t newId, std::int64_t prdId,
                               const kv::Date& day) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT WTRId, BalQty, WTRate FROM WTRate WHERE NewId = ? AND PrdId = ? AND WTDate >= ? "
            "AND WTDate < ? ORDER BY WTRId LIMIT 1",
            {newId, Key(prdId), DayOf(day), DayAfter(day)});
    if (rs.Eof()) return std::nullopt;
    return DayRow{rs[0].ToLong(), rs[1].ToDouble(), rs[2].ToDouble()};
}

// The rate carried into the day: the newest earlier day's, else the opening
// stock's.
double RateBefore(const db::Connection& cnTrn, std::int16_t newId, std::int64_t prdId, const kv::Date& day) {
    db::Recordset rs;
    rs.Open(
        cnTrn,
        "SELECT WTRate FROM WTRate WHERE NewId = ? AND PrdId = ? AND WTDate < ? ORDER BY WTDate DESC, WTRId "
        "DESC LIMIT 1",
        {newId, Key(prdId), DayOf(day)});
    if (!rs.Eof()) return rs[0].ToDouble();
    return GetOpStkRate(prdId, day);
}

// Writes the day's row; false when there was nothing to write.
bool WriteDay(const kv::Date& date, std::int64_t prdId, WTMove kind, double qty) {
    WorkingContext& c = Ctx();
    db::Connection& cn = c.cnTrn;
    const kv::Date day = date.DateOnly();
    std::optional<DayRow> row = RowOfDay(cn, c.intNewId, prdId, day);
    if (!row && kind != WTMove::Receipt && kind != WTMove::Issue) return false;
    DayRow r = row.value_or(DayRow{});
    switch (kind) {
        case WTMove::Receipt: {
            const double previousRate = RateBefore(cn, c.intNewId, prdId, day);
            const DayStock stock = StockOfDay(cn, c.intNewId, c.intOldId, prdId, day);
            const double openingQty = stock.before, receivedQty = stock.received;
            const double receivedValue = receivedQty * GetOrderRateAtDate(prdId, day);
            const double qtyOfDay = openingQty + receivedQty;
            r.balQty += qty;
            r.rate = qtyOfDay != 0 ? (openingQty * previousRate + receivedValue) / qtyOfDay : 0;
            break;
        }
        case WTMove::Issue:
            r.rate = RateBefore(cn, c.intNewId, prdId, day);
            r.balQty -= qty;
            break;
        case WTMove::ReceiptUndone:
            r.balQty -= qty;
            break;
        case WTMove::IssueUndone:
            r.balQty += qty;
            break;
    }
    if (row) {
        cn.Execute("UPDATE WTRate SET BalQty = ?, WTRate = ? WHERE WTRId = ?",
                   {r.balQty, r.rate, Key(r.key)});
    } else {
        cn.Execute(
            "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate) VALUES (?, ?, ?, ?, ?, ?)",
            {Key(db::NextKey(cn, "WTRate", "WTRId")), c.intNewId, day, Key(prdId), r.balQty, r.rate});
    }
    return true;
}

// ---- the daily rate, many lines at once ----

// What UpWTRate's queries read of one product, read once for all the lines'
// products and kept up to date in memory as the lines go by. Days are the
// "yyyy-mm-dd" start of a stored date's text, which is how the queries' day
// ranges cut them.
struct ProductRates {
    double openingQty = 0, openingRate = 0;
    // Only a receipt looks at the stock and the orders.
    bool receives = false;
    // Days with stock lines: the stock each adds (as GetStock counts) and
    // its receipts (as GetMoveQty "REC" counts); and for each such day the
    // stock the year's lines added before it, with the whole year's last.
    std::vector<std::string> stockDays;
    std::vector<double> received, addedBefore;
    // Orders of the kinds GetOrderRateAtDate reads, by date text and key,
    // each with the net rate of the product's first line on it.
    struct Order {
        std::string date;
        std::int64_t key = 0;
        double netRate = 0;
    };
    std::vector<Order> orders;

    struct Day {
        std::int64_t key = 0;  // the row written to, the day's lowest key
        long newRow = -1;      // for a new row, the order in which it was made
        kv::Date date;         // for a new row
        double balQty = 0, rate = 0;
        double carried = 0;        // the rate the day carries on: its newest row's
        bool carriedIsOwn = true;  // whether that newest row is the one written to
        bool changed = false;
    };
    std::map<std::string, Day> days;
};

using ProductMap = std::map<std::int64_t, ProductRates>;

// Products one query names, each bound: well under the engine's limit of values.
constexpr std::size_t kRateProductsAQuery = 500;

template <class Each>
void ForRateProductChunks(const std::vector<std::int64_t>& keys, Each each) {
    for (std::size_t i = 0; i < keys.size(); i += kRateProductsAQuery)
        each(std::span<const std::int64_t>(keys).subspan(i, std::min(kRateProductsAQuery, keys.size() - i)));
}

void ReadOpenings(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                  std::span<const std::int64_t> keys, ProductMap& products) {
    std::string sql =
        "SELECT PrdId, COALESCE(SUM(Qty), 0), (SELECT f.Rate FROM OpStk f WHERE f.NewId = ? AND f.OldId = ? "
        "AND f.PrdId = o.PrdId ORDER BY f.OpStkId LIMIT 1) FROM OpStk o WHERE NewId = ? AND OldId = ?";
    db::Params params = {newId, oldId, newId, oldId};
    AddInList(sql, params, "PrdId", keys);
    sql += " GROUP BY PrdId";
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
        ProductRates& p = products.at(rs[0].ToLong());
        p.openingQty = rs[1].ToDouble();
        p.openingRate = rs[2].ToDouble();
    }
}

// How a stock line of a kind counts: +1 or -1 in the stock (GetStock), 0 not
// at all; and whether it is a receipt of the day (GetMoveQty "REC").
struct KindCount {
    double stock = 0;
    bool received = false;
};

KindCount CountOfKind(std::int16_t docId) {
    const auto in = [docId](std::span<const std::int16_t> kinds) {
        return std::find(kinds.begin(), kinds.end(), docId) != kinds.end();
    };
    return {in(StockKinds::StockReceipts) ? 1.0
            : in(StockKinds::StockIssues) ? -1.0
                                          : 0.0,
            in(StockKinds::MovementReceipts)};
}

// The lines are summed here rather than in the query: the engine's grouping,
// and lists of kinds inside its sums, cost several times the lines' reading.
// Days after the last receipt's are never asked for.
void ReadStockDays(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                   std::span<const std::int64_t> keys, const std::string& dayAfterLast,
                   ProductMap& products) {
    std::string sql =
        "SELECT SF2.PrdId, substr(SF1.DocDate, 1, 10), SF1.DocId, SF2.Qty FROM SF2 CROSS JOIN SF1 WHERE "
        "SF1.SF1Id = SF2.SF1Id AND SF1.NewId = ? AND SF1.OldId = ? AND SF1.DocDate IS NOT NULL AND "
        "SF1.DocDate < ?";
    db::Params params = {newId, oldId, dayAfterLast};
    AddInList(sql, params, "SF2.PrdId", keys);
    // A product's lines come together, in the order of their stock headers.
    sql += " ORDER BY SF2.PrdId, SF2.SF1Id";
    struct StockLine {
        std::string day;
        double stock = 0, received = 0;
    };
    std::vector<StockLine> lines;
    std::map<std::int16_t, KindCount> counts;
    const std::string yearStart = DayOf(Ctx().dtYrFr);
    const auto sumDays = [&](ProductRates& p) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const StockLine& a, const StockLine& b) { return a.day < b.day; });
        double added = 0, dayStock = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const StockLine& l = lines[i];
            if (i == 0 || l.day != lines[i - 1].day) {
                p.stockDays.push_back(l.day);
                p.addedBefore.push_back(added);
                p.received.push_back(0);
                dayStock = 0;
            }
            dayStock += l.stock;
            p.received.back() += l.received;
            if (i + 1 == lines.size() || lines[i + 1].day != l.day)
                if (l.day >= yearStart) added += dayStock;
        }
        p.addedBefore.push_back(added);
        lines.clear();
    };
    ProductRates* current = nullptr;
    std::int64_t currentKey = 0;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t prdId = rs[0].ToLong();
        if (!current || prdId != currentKey) {
            if (current) sumDays(*current);
            current = &products.at(prdId);
            currentKey = prdId;
        }
        const auto docId = static_cast<std::int16_t>(rs[2].ToLong());
        auto kind = counts.find(docId);
        if (kind == counts.end()) kind = counts.emplace(docId, CountOfKind(docId)).first;
        const double qty = rs[3].ToDouble();
        lines.push_back({rs[1].ToString(), kind->second.stock * qty, kind->second.received ? qty : 0});
    }
    if (current) sumDays(*current);
    for (const std::int64_t k : keys) {
        ProductRates& p = products.at(k);
        if (p.addedBefore.empty()) p.addedBefore.push_back(0);  // no stock lines
    }
}

void ReadOrders(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                std::span<const std::int64_t> keys, ProductMap& products) {
    std::string sql =
        "SELECT SPOrdDet.PrdId, CAST(SPOrd.DocDate AS TEXT), SPOrd.SPOrdId, COALESCE(SPOrdDet.Rate, 0), "
        "COALESCE(SPOrdDet.EDRate, 0), COALESCE(SPOrd.ETRate, 0), COALESCE(SPOrd.PackChrgRate, 0), "
        "COALESCE(SPOrd.LessOthRate, 0), COALESCE(SPOrd.STaxRate, 0) FROM SPOrdDet CROSS JOIN SPOrd WHERE "
        "SPOrd.SPOrdId = SPOrdDet.SPOrdId AND SPOrd.NewId = ? AND SPOrd.OldId = ? AND SPOrd.DocDate IS NOT "
        "NULL";
    db::Params params = {newId, oldId};
    AddInList(sql, params, "SPOrdDet.PrdId", keys);
    AddInList(sql, params, "SPOrd.DocId", std::span<const std::int16_t>(kRateOrderKinds));
    // An order's net rate is that of the product's first line on it, which comes first.
    sql += " ORDER BY SPOrdDet.PrdId, SPOrd.DocDate, SPOrd.SPOrdId, SPOrdDet.SPOrdDetId";
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
        ProductRates& p = products.at(rs[0].ToLong());
        const std::int64_t key = rs[2].ToLong();
        if (!p.orders.empty() && p.orders.back().key == key) continue;
        p.orders.push_back({rs[1].ToString(), key,
                            NetFromRates(rs[3].ToDouble(), rs[4].ToDouble(), rs[5].ToDouble(),
                                         rs[6].ToDouble(), rs[7].ToDouble(), rs[8].ToDouble())});
    }
}

void ReadStoredDays(const db::Connection& cn, std::int16_t newId, std::span<const std::int64_t> keys,
                    ProductMap& products) {
    std::string sql =
        "SELECT PrdId, substr(WTDate, 1, 10), WTRId, BalQty, WTRate FROM WTRate WHERE NewId = ? AND WTDate "
        "IS "
        "NOT NULL";
    db::Params params = {newId};
    AddInList(sql, params, "PrdId", keys);
    sql += " ORDER BY PrdId, WTDate, WTRId";
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
        ProductRates& p = products.at(rs[0].ToLong());
        const auto [it, isNew] = p.days.try_emplace(rs[1].ToString());
        ProductRates::Day& d = it->second;
        const std::int64_t key = rs[2].ToLong();
        if (isNew || key < d.key) {
            d.key = key;
            d.balQty = rs[3].ToDouble();
            d.rate = rs[4].ToDouble();
        }
        d.carried = rs[4].ToDouble();
        d.carriedIsOwn = key == d.key;
    }
}

// The state of every product of the lines, in a few queries for them all.
ProductMap ReadProducts(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                        std::span<const WTLine> lines) {
    ProductMap products;
    std::vector<std::int64_t> all, receiving;
    std::string dayAfterLast;
    for (const WTLine& line : lines) {
        const auto [it, isNew] = products.try_emplace(line.prdId);
        if (isNew) all.push_back(line.prdId);
        if (line.kind != WTMove::Receipt) continue;
        dayAfterLast = std::max(dayAfterLast, DayAfter(line.date));
        if (!it->second.receives) {
            it->second.receives = true;
            receiving.push_back(line.prdId);
        }
    }
    ForRateProductChunks(all, [&](std::span<const std::int64_t> keys) {
        ReadOpenings(cn, newId, oldId, keys, products);
        ReadStoredDays(cn, newId, keys, products);
    });
    ForRateProductChunks(receiving, [&](std::span<const std::int64_t> keys) {
        ReadStockDays(cn, newId, oldId, keys, dayAfterLast, products);
        ReadOrders(cn, newId, oldId, keys, products);
    });
    return products;
}

// The stock before the day and the day's receipts, as StockOfDay.
DayStock StockOfDay(const ProductRates& p, const kv::Date& day) {
    const std::string dayIso = DayOf(day);
    const auto at = std::lower_bound(p.stockDays.begin(), p.stockDays.end(), dayIso);
    const auto i = static_cast<std::size_t>(at - p.stockDays.begin());
    DayStock s{.before = p.openingQty};
    if (day.DateOnly() > Ctx().dtYrFr.DateOnly()) s.before += p.addedBefore[i];
    if (at != p.stockDays.end() && *at == dayIso) s.received = p.received[i];
    return s;
}

// The rate carried into the day, as RateBefore.
double RateBefore(const ProductRates& p, const std::string& dayIso) {
    const auto it = p.days.lower_bound(dayIso);
    return it == p.days.begin() ? p.openingRate : std::prev(it)->second.carried;
}

// The net rate of the newest order on or before the day, as GetOrderRateAtDate.
double OrderRateAtDate(const ProductRates& p, const kv::Date& day) {
    const std::string after = DayAfter(day);
    const auto it =
        std::lower_bound(p.orders.begin(), p.orders.end(), after,
                         [](const ProductRates::Order& o, const std::string& a) { return o.date < a; });
    return it == p.orders.begin() ? 0 : std::prev(it)->netRate;
}

// One line on the product's day, as WriteDay; false when there was nothing to write.
bool MoveDay(ProductRates& p, const WTLine& line, long& newRows) {
    const kv::Date day = line.date.DateOnly();
    const std::string dayIso = DayOf(day);
    auto it = p.days.find(dayIso);
    if (it == p.days.end()) {
        if (line.kind != WTMove::Receipt && line.kind != WTMove::Issue) return false;
        it = p.days.emplace(dayIso, ProductRates::Day{.newRow = newRows++, .date = day}).first;
    }
    ProductRates::Day& d = it->second;
    switch (line.kind) {
        case WTMove::Receipt: {
            const double previousRate = RateBefore(p, dayIso);
            const DayStock stock = StockOfDay(p, day);
            const double receivedValue = stock.received * OrderRateAtDate(p, day);
            const double qtyOfDay = stock.before + stock.received;
            d.balQty += line.qty;
            d.rate = qtyOfDay != 0 ? (stock.before * previousRate + receivedValue) / qtyOfDay : 0;
            break;
        }
        case WTMove::Issue:
            d.rate = RateBefore(p, dayIso);
            d.balQty -= line.qty;
            break;
        case WTMove::ReceiptUndone:
            d.balQty -= line.qty;
            break;
        case WTMove::IssueUndone:
            d.balQty += line.qty;
            break;
    }
    if (d.carriedIsOwn) d.carried = d.rate;
    d.changed = true;
    return true;
}

void WriteDays(db::Connection& cn, std::span<const WTLine> lines) {
    WorkingContext& c = Ctx();
    ProductMap products = ReadProducts(cn, c.intNewId, c.intOldId, lines);
    long newRows = 0;
    for (const WTLine& line : lines) MoveDay(products.at(line.prdId), line, newRows);
    // New rows take their keys in the order they were made, as one by one.
    const long firstKey = newRows > 0 ? db::NextKeys(cn, "WTRate", "WTRId", newRows) : 0;
    // The new rows go in statements of many rows: a year's rebuild writes a
    // row for every product's day.
    db::BatchInsert insert(cn, "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate)", 6);
    for (const auto& [prdId, p] : products)
        for (const auto& [day, d] : p.days) {
            if (!d.changed) continue;
            if (d.newRow < 0)
                cn.Execute("UPDATE WTRate SET BalQty = ?, WTRate = ? WHERE WTRId = ?",
                           {d.balQty, d.rate, Key(d.key)});
            else
                insert.Add({Key(firstKey + d.newRow), c.intNewId, d.date, Key(prdId), d.balQty, d.rate});
        }
    insert.Flush();
}

}  // namespace

void UpWTRate(const kv::Date& date, std::int64_t prdId, WTMove kind, double qty) {
    db::Connection& cn = Ctx().cnTrn;
    // The guard rolls this level back on a failure.
    db::Transaction t(cn);
    if (WriteDay(date, prdId, kind, qty)) t.Commit();
}

void UpWTRates(std::span<const WTLine> lines) { UpWTRates(Ctx().cnTrn, lines); }

void UpWTRates(db::Connection& cn, std::span<const WTLine> lines) {
    db::Transaction t(cn);
    WriteDays(cn, lines);
    t.Commit();
}

namespace {

// ---- the replay ----

// The run of the last replay; its rows go at the start of the next.
report::WorkRun replayRun("WTRateTmp", "WTRateTmpId");

// The kinds chosen for the replay, in the order the settings hold them.
struct ChosenKinds {
    std::vector<std::int16_t> documents;
    std::vector<std::int16_t> orders;
    std::vector<std::string> orderTypes;
};

ChosenKinds ReadChosenKinds() {
    ChosenKinds k;
    db::Recordset rs;
    rs.Open(Ctx().cnSet,
            "SELECT DocId, trim(ERPDocType) FROM WTRateDocSet WHERE trim(COALESCE(ERPDocType, '')) <> '' "
            "ORDER BY "
            "WTRateDocSetID");
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto docId = static_cast<std::int16_t>(rs[0].ToLong());
        const std::string type = rs[1].ToString();
        if (type == "1") {
            k.documents.push_back(docId);
        } else {
            k.orders.push_back(docId);
            k.orderTypes.push_back(type);
        }
    }
    return k;
}

// Whether each document kind adds to stock ("IN") or takes from it ("OUT"),
// read once for the replay.
std::map<std::int16_t, std::string> StockDirections(std::span<const std::int16_t> kinds) {
    std::map<std::int16_t, std::string> directions;
    if (kinds.empty()) return directions;
    std::string sql = "SELECT DocId, DocStkType FROM DocIdDef WHERE ERPDocType NOT IN ('2', '3')";
    db::Params params;
    AddInList(sql, params, "DocId", kinds);
    sql += " ORDER BY DocId, ERPDocType";
    db::Recordset rs;
    for (rs.Open(Ctx().cnDatSet, sql, params); !rs.Eof(); rs.MoveNext())
        directions.emplace(static_cast<std::int16_t>(rs[0].ToLong()),
                           kv::ToUpper(kv::Trim(rs[1].ToString())));
    return directions;
}

// Order kinds and the types under which they move stock.
struct OrderPair {
    std::int16_t docId;
    const char* type;
    bool in;
};
constexpr OrderPair kOrderPairs[] = {
    {1, "2", false}, {5, "2", true}, {2, "2", true}, {1, "3", false}, {2, "3", true}, {195, "4", true},
};
// Only the first types of the settings are looked at.
constexpr std::size_t kOrderTypesLooked = 6;

const OrderPair* Classify(std::int16_t docId, const std::vector<std::string>& types) {
    const std::size_t n = std::min(types.size(), kOrderTypesLooked);
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& p : kOrderPairs)
            if (p.docId == docId && types[i] == p.type) return &p;
    return nullptr;
}

// The lines of one product, or with prdId 0 of every product.
struct Replay {
    std::int16_t newId, oldId;
    std::int64_t prdId;
    kv::Date date;
    const db::Connection& cnDoc;
    std::int64_t excludedKey;
    int exclusionMode;
};

// "AND <column> = ?" for one product; nothing for all.
void AddProductOf(const Replay& r, std::string& sql, db::Params& params, const char* column) {
    if (r.prdId == 0) return;
    sql += std::string(" AND ") + column + " = ?";
    params.push_back(Key(r.prdId));
}

void AddDocumentRows(const Replay& r, const ChosenKinds& chosen, std::vector<WTRateTmpRow>& rows) {
    if (chosen.documents.empty()) return;
    const auto directions = StockDirections(chosen.documents);
    std::string sql =
        "SELECT SP.SPId, SP.DocId, SP.DocDate, SPDet.Qty, SPDet.Rate, SPDet.EDRate, SPDet.PrdId FROM SPDet "
        "CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
    db::Params params = {r.newId, r.oldId, DayAfter(r.date)};
    AddProductOf(r, sql, params, "SPDet.PrdId");
    AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(chosen.documents));
    if (r.exclusionMode == kLeaveOutDocument) {
        sql += " AND SP.SPId <> ?";
        params.push_back(Key(r.excludedKey));
    }
    sql += " ORDER BY SP.DocDate, SP.SPId, SPDet.SPDetId";
    // A document's net rate is that of the product's first line on it, which
    // comes first in this order: its rate with its duty (a document's footer
    // percentages do not count).
    std::map<std::int64_t, std::pair<std::int64_t, double>> lastDoc;  // product -> document, net rate
    db::Recordset rs;
    for (rs.Open(r.cnDoc, sql, params); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t spId = rs[0].ToLong();
        const std::int64_t prdId = rs[6].ToLong();
        auto& [doc, netRate] = lastDoc[prdId];
        if (spId != doc) {
            doc = spId;
            netRate = NetFromRates(rs[4].ToDouble(), rs[5].ToDouble());
        }
        const auto docId = static_cast<std::int16_t>(rs[1].ToLong());
        const auto direction = directions.find(docId);
        if (direction == directions.end()) continue;
        WTRateTmpRow row{.docDate = rs[2].ToDate(), .docId = docId, .erpDocType = "1", .prdId = prdId};
        if (direction->second == "IN") {
            row.rate = netRate;
            row.inOut = "IN";
            row.inQty = rs[3].ToDouble();
        } else if (direction->second == "OUT") {
            row.rate = rs[4].ToDouble();
            row.inOut = "Out";
            row.outQty = rs[3].ToDouble();
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
}

void AddOrderRows(const Replay& r, const ChosenKinds& chosen, std::vector<WTRateTmpRow>& rows) {
    if (chosen.orders.empty()) return;
    std::string sql =
        "SELECT SPOrd.SPOrdId, SPOrd.DocId, SPOrd.DocDate, SPOrdDet.Qty, SPOrdDet.PrdId FROM SPOrdDet CROSS "
        "JOIN SPOrd WHERE SPOrd.SPOrdId = SPOrdDet.SPOrdId AND SPOrd.NewId = ? AND SPOrd.OldId = ? AND "
        "SPOrd.DocDate < ?";
    db::Params params = {r.newId, r.oldId, DayAfter(r.date)};
    AddProductOf(r, sql, params, "SPOrdDet.PrdId");
    AddInList(sql, params, "SPOrd.DocId", std::span<const std::int16_t>(chosen.orders));
    if (r.exclusionMode == kLeaveOutOrder) {
        sql += " AND SPOrd.SPOrdId <> ?";
        params.push_back(Key(r.excludedKey));
    }
    sql += " ORDER BY SPOrd.DocDate, SPOrd.SPOrdId, SPOrdDet.SPOrdDetId";
    db::Recordset rs;
    for (rs.Open(r.cnDoc, sql, params); !rs.Eof(); rs.MoveNext()) {
        const auto docId = static_cast<std::int16_t>(rs[1].ToLong());
        const OrderPair* pair = Classify(docId, chosen.orderTypes);
        if (!pair) continue;
        const double qty = rs[3].ToDouble();
        const std::int64_t prdId = rs[4].ToLong();
        rows.push_back(
            {.docDate = rs[2].ToDate(),
             .docId = docId,
             .erpDocType = pair->type,
             .prdId = prdId,
             .rate = GetNetRate(rs[0].ToLong(), prdId, r.cnDoc, r.newId, r.oldId, kNetOfOrder, kNetFromRates),
             .inOut = pair->in ? "IN" : "Out",
             .inQty = pair->in ? qty : 0,
             .outQty = pair->in ? 0 : qty});
    }
}

struct Average {
    double qty = 0, value = 0, rate = 0;

    void Receive(double qty_, double rate_) {
        const double q = qty + qty_;
        rate = (value + qty_ * rate_) / (q != 0 ? q : 1);
        value = q * rate;
        qty = q;
    }
    void Issue(double qty_) {
        qty -= qty_;
        value = qty * rate;
    }
};

void AddRow(db::Connection& cnWork, long run, const WTRateTmpRow& row) {
    cnWork.Execute(
        "INSERT INTO WTRateTmp (WTRateTmpId, DocDate, DocId, ERPDocType, InOut, PrdId, Rate, InQty, OutQty, "
        "Ext1, "
        "Ext2, Ext3, Ext4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '')",
        {Key(run), row.docDate, row.docId, row.erpDocType, row.inOut, Key(row.prdId), row.rate, row.inQty,
         row.outQty});
}

}  // namespace

void AddWTRateTmpRow(db::Connection& cnWork, const WTRateTmpRow& row) { AddRow(cnWork, replayRun.Id(), row); }

double GetAvgRate(std::int16_t newId, std::int16_t oldId, std::int64_t prdId, const kv::Date& date,
                  const db::Connection& cnDoc, db::Connection& cnWork, std::int64_t excludedKey,
                  int exclusionMode) {
    Average a;
    db::Recordset opening;
    opening.Open(
        cnDoc,
        "SELECT Qty, Rate FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ? ORDER BY OpStkId LIMIT 1",
        {newId, oldId, Key(prdId)});
    if (!opening.Eof()) a.Receive(opening[0].ToDouble(), opening[1].ToDouble());

    const Replay r{newId, oldId, prdId, date, cnDoc, excludedKey, exclusionMode};
    const ChosenKinds chosen = ReadChosenKinds();
    std::vector<WTRateTmpRow> rows;
    AddDocumentRows(r, chosen, rows);
    AddOrderRows(r, chosen, rows);
    // By date; on one date in the order written.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WTRateTmpRow& x, const WTRateTmpRow& y) { return x.docDate < y.docDate; });

    // The previous run's rows go in the same transaction as this run's come,
    // so that the work file is synced once a call; a failed run leaves the
    // previous one for the next call to remove.
    replayRun.Renew(cnWork, [&](long run) {
        for (const auto& row : rows) {
            AddRow(cnWork, run, row);
            if (kv::ToUpper(row.inOut) == "IN")
                a.Receive(row.inQty, row.rate);
            else
                a.Issue(row.outQty);
        }
    });
    return RoundTo(std::fabs(a.rate), kAmountDecimals);
}

std::map<std::int64_t, double> GetAvgRates(std::int16_t newId, std::int16_t oldId,
                                           std::span<const std::int64_t> products, const kv::Date& date,
                                           const db::Connection& cnDoc) {
    std::map<std::int64_t, Average> averages;
    for (const std::int64_t p : products) averages[p];
    if (averages.empty()) return {};
    db::Recordset opening;
    for (opening.Open(
             cnDoc,
             "SELECT PrdId, Qty, Rate FROM (SELECT PrdId, Qty, Rate, ROW_NUMBER() OVER (PARTITION BY "
             "PrdId ORDER BY OpStkId) AS First FROM OpStk WHERE NewId = ? AND OldId = ?) AS Openings "
             "WHERE First = 1",
             {newId, oldId});
         !opening.Eof(); opening.MoveNext()) {
        const auto a = averages.find(opening[0].ToLong());
        if (a != averages.end()) a->second.Receive(opening[1].ToDouble(), opening[2].ToDouble());
    }

    // Every product's lines in two reads, each product's in the order one replay reads them.
    const Replay r{newId, oldId, 0, date, cnDoc, 0, 0};
    const ChosenKinds chosen = ReadChosenKinds();
    std::vector<WTRateTmpRow> all;
    AddDocumentRows(r, chosen, all);
    AddOrderRows(r, chosen, all);
    std::map<std::int64_t, std::vector<const WTRateTmpRow*>> byProduct;
    for (const auto& row : all)
        if (averages.count(row.prdId)) byProduct[row.prdId].push_back(&row);

    std::map<std::int64_t, double> rates;
    for (auto& [prdId, a] : averages) {
        auto& rows = byProduct[prdId];
        std::stable_sort(rows.begin(), rows.end(), [](const WTRateTmpRow* x, const WTRateTmpRow* y) {
            return x->docDate < y->docDate;
        });
        for (const WTRateTmpRow* row : rows) {
            if (kv::ToUpper(row->inOut) == "IN")
                a.Receive(row->inQty, row->rate);
            else
                a.Issue(row->outQty);
        }
        rates[prdId] = RoundTo(std::fabs(a.rate), kAmountDecimals);
    }
    return rates;
}

void EmptyWeightedRates(db::Connection& cnTrn) { rows::EmptyTable(cnTrn, "WTRate"); }
