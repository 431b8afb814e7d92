#include "rules/StockSets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/NetRates.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::DayOf;

namespace stock_sets {

namespace {

using Kinds = std::span<const std::int16_t>;

// "column IN (...)" bound in text order; no kinds match nothing.
std::string In(const std::string& column, Kinds kinds, db::Params& params) {
    if (kinds.empty()) return "0 = 1";
    return rate_sql::KindIn(column, kinds, params);
}

// A long product list is checked on the rows read, not in the query: as an
// IN list the planner would probe the product's index once for every product
// of every document, which cost a run of all products seconds.
constexpr std::size_t kListedInQuery = 100;

class ProductFilter {
public:
    explicit ProductFilter(Products products) {
        if (products.size() > kListedInQuery) wanted_.insert(products.begin(), products.end());
    }
    bool Keeps(std::int64_t id) const { return wanted_.empty() || wanted_.count(id) > 0; }

private:
    std::unordered_set<std::int64_t> wanted_;
};

void AddProducts(std::string& sql, db::Params& params, const std::string& column, Products products) {
    if (!products.empty() && products.size() <= kListedInQuery) AddInList(sql, params, column, products);
}

Figures ReadFigures(const db::Connection& cn, const std::string& sql, const db::Params& params,
                    Products products) {
    const ProductFilter keep(products);
    Figures figures;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        if (const auto id = rs[0].ToLong(); keep.Keeps(id)) figures[id] = rs[1].ToDouble();
    return figures;
}

// The newest line of each product among the kinds on or before the day, as
// the single lookups order them; columns after PrdId as asked.
std::string LastLines(const std::string& columns, std::int16_t newId, std::int16_t oldId,
                      const kv::Date& date, Products products, DocKinds docIds, db::Params& params) {
    std::string sql =
        "SELECT * FROM (SELECT SPDet.PrdId AS PrdId, " + columns +
        ", ROW_NUMBER() OVER (PARTITION BY SPDet.PrdId ORDER BY SP.DocDate DESC, SP.SPId DESC, "
        "SPDet.SPDetId DESC) AS Newest FROM SPDet INNER JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.NewId = ? "
        "AND SP.OldId = ? AND SP.DocDate < ?";
    params.insert(params.end(), {newId, oldId, DayAfter(date)});
    AddInList(sql, params, "SP.DocId", docIds);
    AddProducts(sql, params, "SPDet.PrdId", products);
    sql += ") AS Lines WHERE Newest = 1";
    return sql;
}

}  // namespace

std::vector<std::int16_t> KindsOfClasses(const db::Connection& cnDatSet,
                                         const std::vector<DocIdDefType>& codes) {
    std::vector<std::int16_t> kinds;
    if (codes.empty()) return kinds;
    std::string sql = "SELECT DocId FROM DocIdDef WHERE DocType IS NOT NULL";
    db::Params params;
    std::vector<db::Value> bound;
    for (const auto& c : codes) bound.emplace_back(kv::ToUpper(kv::Trim(c.code())));
    AddInList(sql, params, "upper(trim(DocType))", std::span<const db::Value>(bound));
    sql += " ORDER BY DocId";
    db::Recordset rs;
    for (rs.Open(cnDatSet, sql, params); !rs.Eof(); rs.MoveNext())
        kinds.push_back(static_cast<std::int16_t>(rs[0].ToLong()));
    return kinds;
}

namespace {

// A period of days [from, beyond). The stock sums give it as the whole months
// from from's month up to beyond's, with the days of beyond's month before
// beyond, less the days of from's month before from.
struct DaySpan {
    std::string from, beyond;
    bool Empty() const { return from >= beyond; }
};

// Sums of many rows carry the float noise of their order; a quantity keeps
// the decimals it can have.
double Tidy(double qty) { return std::round(qty * 1e6) / 1e6; }

}  // namespace

std::map<std::int64_t, Movement> GetMovements(const db::Connection& cnTrn, std::int16_t newId,
                                              std::int16_t oldId, const kv::Date& from, const kv::Date& to,
                                              Products products, const MovementKinds& kinds) {
    // Stock counts the year's documents from its first day; an opening on
    // that day is the opening stock alone, as GetStock has it.
    const bool openingOnly = from.DateOnly() == Ctx().dtYrFr.DateOnly();
    const std::string yearStart = DayOf(Ctx().dtYrFr), fromDay = DayOf(from), beyond = DayAfter(to);
    const DaySpan before{yearStart, fromDay}, through{yearStart, beyond}, period{fromDay, beyond};

    std::map<std::int64_t, Movement> result;
    const ProductFilter keep(products);
    {
        std::string sql = "SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = ? AND OldId = ?";
        db::Params params{newId, oldId};
        AddProducts(sql, params, "PrdId", products);
        sql += " GROUP BY PrdId";
        db::Recordset rs;
        for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
            if (const auto id = rs[0].ToLong(); keep.Keeps(id)) result[id].opening = rs[1].ToDouble();
    }

    // What moved is read from the stock sums (StkSum, kept by the stock lines'
    // triggers): the periods' months, and the days of each bound's month before
    // the bound, a product's few dozen sums however many lines it has. Each
    // piece is summed by product in its own statement, in the key's order.
    std::string lowMonth, highMonth;
    std::map<std::string, std::string> dayBounds;  // a bound's month: the latest bound in it
    for (const DaySpan* s : {&before, &through, &period}) {
        if (s->Empty()) continue;
        for (const std::string& bound : {s->from, s->beyond}) {
            const std::string month = bound.substr(0, 7);
            if (lowMonth.empty() || month < lowMonth) lowMonth = month;
            if (month > highMonth) highMonth = month;
            if (bound.substr(8) != "01" && bound > dayBounds[month]) dayBounds[month] = bound;
        }
    }
    struct Sums {
        double before = 0, through = 0, receipts = 0, issues = 0, sales = 0, excess = 0, shortage = 0;
    };
    std::map<std::int64_t, Sums> sums;
    // How often a row of the piece counts in the span: of the months
    // (month empty) or of the days of month.
    const auto weight = [](const DaySpan& s, const std::string& month, db::Params& params) -> std::string {
        if (s.Empty()) return "0";
        const std::string fromMonth = s.from.substr(0, 7), beyondMonth = s.beyond.substr(0, 7);
        if (month.empty()) {
            params.insert(params.end(), {fromMonth, beyondMonth});
            return "CASE WHEN Span >= ? AND Span < ? THEN 1 ELSE 0 END";
        }
        std::string w;
        if (month == beyondMonth) {
            w = "CASE WHEN Span < ? THEN 1 ELSE 0 END";
            params.push_back(s.beyond);
        }
        if (month == fromMonth) {
            w += " - CASE WHEN Span < ? THEN 1 ELSE 0 END";
            params.push_back(s.from);
        }
        return w.empty() ? "0" : "(" + w + ")";
    };
    const auto read = [&](std::span<const std::int64_t> chunk) {
        const auto piece = [&](const std::string& month, const std::string& low, const std::string& high) {
            db::Params params;
            std::string sql = "SELECT PrdId";
            const auto signedSum = [&](const DaySpan& s) {
                const std::string w = weight(s, month, params);
                if (w == "0") return std::string(", 0");
                std::string sum = ", SUM(" + w + " * CASE WHEN ";
                sum += In("DocId", StockKinds::StockReceipts, params) + " THEN Qty WHEN ";
                sum += In("DocId", StockKinds::StockIssues, params) + " THEN -Qty ELSE 0 END)";
                return sum;
            };
            const auto movedSum = [&](Kinds list) {
                if (list.empty()) return std::string(", 0");
                const std::string w = weight(period, month, params);
                if (w == "0") return std::string(", 0");
                return ", SUM(" + w + " * CASE WHEN " + In("DocId", list, params) + " THEN Qty ELSE 0 END)";
            };
            // One piece a statement, so that the values are bound in the order of the text.
            sql += signedSum(before);
            sql += signedSum(through);
            sql += movedSum(kinds.receipts);
            sql += movedSum(kinds.issues);
            sql += movedSum(kinds.sales);
            sql += movedSum(StockKinds::Excess);
            sql += movedSum(StockKinds::Shortage);
            sql += " FROM StkSum WHERE NewID = ? AND OldId = ?";
            params.insert(params.end(), {newId, oldId});
            if (!chunk.empty()) AddInList(sql, params, "PrdId", chunk);
            sql += " AND Lvl = ";
            sql += month.empty() ? "1" : "2";
            sql += " AND Span >= ? AND Span < ? GROUP BY PrdId";
            params.insert(params.end(), {low, high});
            db::Recordset rs;
            for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) {
                const auto id = rs[0].ToLong();
                if (!keep.Keeps(id)) continue;
                Sums& s = sums[id];
                s.before += rs[1].ToDouble();
                s.through += rs[2].ToDouble();
                s.receipts += rs[3].ToDouble();
                s.issues += rs[4].ToDouble();
                s.sales += rs[5].ToDouble();
                s.excess += rs[6].ToDouble();
                s.shortage += rs[7].ToDouble();
            }
        };
        if (lowMonth < highMonth) piece("", lowMonth, highMonth);
        for (const auto& [month, bound] : dayBounds) piece(month, month, bound);
    };
    // A few hundred products a statement keep the bound values well inside
    // what one statement takes; no products reads every product's sums.
    constexpr std::size_t kChunk = 500;
    if (products.empty())
        read({});
    else
        for (std::size_t at = 0; at < products.size(); at += kChunk)
            read(products.subspan(at, std::min(kChunk, products.size() - at)));

    for (auto& [id, m] : result) m.closing = m.opening;
    for (const auto& [id, s] : sums) {
        Movement& m = result[id];
        const double op = m.opening;
        m = Movement{.opening = openingOnly ? op : op + Tidy(s.before),
                     .closing = op + Tidy(s.through),
                     .receipts = Tidy(s.receipts),
                     .issues = Tidy(s.issues),
                     .sales = Tidy(s.sales),
                     .excess = Tidy(s.excess),
                     .shortage = Tidy(s.shortage)};
    }
    return result;
}

Figures LastLineRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                      const kv::Date& date, Products products, DocKinds docIds) {
    const DocKinds lists[] = {docIds};
    return std::move(LastLineRatesOf(cnTrn, newId, oldId, date, products, lists).front());
}

std::vector<Figures> LastLineRatesOf(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                     const kv::Date& date, Products products,
                                     std::span<const DocKinds> lists) {
    std::vector<Figures> rates(lists.size());
    std::vector<std::int16_t> kinds;
    for (const DocKinds list : lists) kinds.insert(kinds.end(), list.begin(), list.end());
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    if (kinds.empty()) return rates;

    // The lines are read once, unsorted; each list keeps a product's newest
    // line by date, document and line, as the single lookups order them.
    std::string sql =
        "SELECT SPDet.PrdId, SP.DocDate || '', SP.SPId, SPDet.SPDetId, SP.DocId, SPDet.Rate FROM SPDet INNER "
        "JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
    db::Params params{newId, oldId, DayAfter(date)};
    AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(kinds));
    AddProducts(sql, params, "SPDet.PrdId", products);

    struct Newest {
        std::string day;
        std::int64_t doc = 0, line = 0;
        double rate = 0;
    };
    std::vector<std::unordered_map<std::int64_t, Newest>> newest(lists.size());
    const ProductFilter keep(products);
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t prdId = rs[0].ToLong();
        if (!keep.Keeps(prdId)) continue;
        const std::string day = rs[1].ToString();
        const std::int64_t doc = rs[2].ToLong(), line = rs[3].ToLong();
        const auto kind = static_cast<std::int16_t>(rs[4].ToLong());
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (std::find(lists[i].begin(), lists[i].end(), kind) == lists[i].end()) continue;
            auto [at, added] = newest[i].try_emplace(prdId);
            Newest& n = at->second;
            if (!added && std::tie(day, doc, line) <= std::tie(n.day, n.doc, n.line)) continue;
            n = {day, doc, line, rs[5].ToDouble()};
        }
    }
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const auto& [prdId, n] : newest[i]) rates[i].emplace(prdId, n.rate);
    return rates;
}

Figures MasterRates(const db::Connection& cnMst, std::int16_t newId, const kv::Date& date, Products products,
                    int rateKind) {
    const char* column = rateKind == kPurchaseRate ? "PurRate" : rateKind == kSalesRate ? "SalRate" : nullptr;
    if (!column) return {};
    std::string sql =
        std::string("SELECT PrdId, ") + column +
        " FROM (SELECT PrdId, PurRate, SalRate, ROW_NUMBER() OVER (PARTITION BY PrdId ORDER BY "
        "substr(RateDate, 1, 10) DESC, PrtyWRateId DESC) AS Newest FROM PrtyWRate WHERE NewId = ? "
        "AND RateType = ? AND RateDate < ?";
    db::Params params = {newId, "1", DayAfter(date)};
    AddProducts(sql, params, "PrdId", products);
    sql += ") AS Rows WHERE Newest = 1";
    return ReadFigures(cnMst, sql, params, products);
}

Figures RevisedRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, Products products, DocKinds docIds) {
    if (docIds.empty()) return {};
    db::Params params;
    const std::string sql = LastLines(
        "COALESCE(SPDet.Qty, 0) AS Qty, COALESCE(SPDet.Qty, 0) * COALESCE(SPDet.Rate, 0) - "
        "COALESCE(SPDet.Disc1Val, 0) + COALESCE(SPDet.Disc2Val, 0) - COALESCE(SPDet.Disc3Val, 0) + "
        "COALESCE(SPDet.InsVal, 0) + COALESCE(SPDet.ExVal, 0) + COALESCE(SPDet.EduVal, 0) AS Line, "
        "COALESCE(SP.DiscRate, 0) AS DiscRate, COALESCE(SP.STaxRate, 0) AS STaxRate, COALESCE(SP.AddOthRate, "
        "0) AS AddOthRate, COALESCE(SP.LessOthRate, 0) AS LessOthRate",
        newId, oldId, date, products, docIds, params);
    const ProductFilter keep(products);
    Figures rates;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) {
        if (!keep.Keeps(rs["PrdId"].ToLong())) continue;
        // The same steps as GetRevRate, on each running value.
        const double qty = rs["Qty"].ToDouble(), line = rs["Line"].ToDouble();
        const double disc = line * rs["DiscRate"].ToDouble() / 100;
        const double tax = (line - disc) * rs["STaxRate"].ToDouble() / 100;
        const double add = (line - disc + tax) * rs["AddOthRate"].ToDouble() / 100;
        const double gross = line - disc + tax + add;
        const double less = gross * rs["LessOthRate"].ToDouble() / 100;
        rates[rs["PrdId"].ToLong()] = qty != 0 ? (gross - less) / qty : 0;
    }
    return rates;
}

Figures LastNetRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, Products products, DocKinds docIds) {
    if (docIds.empty()) return {};
    const auto net = [](db::Recordset& rs, int at) {
        return LastNetRate(rs[at].ToDouble(), rs[at + 1].ToDouble(), rs[at + 2].ToDouble(),
                           rs[at + 3].ToDouble(), rs[at + 4].ToDouble(), rs[at + 5].ToDouble(),
                           rs[at + 6].ToDouble(), rs[at + 7].ToDouble());
    };
    Figures rates;
    db::Recordset rs;
    if (!products.empty() && products.size() <= kListedInQuery) {
        // A few products: their own lines by the product's index.
        db::Params params;
        const std::string sql =
            LastLines(rate_sql::kLastNetColumns, newId, oldId, date, products, docIds, params);
        for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) rates[rs[0].ToLong()] = net(rs, 1);
        return rates;
    }
    // Many products: the kinds' headers newest first (by date, then key, as the
    // single lookup orders them) and their lines a batch of headers at a time,
    // until every product asked for has its line. The recent documents name
    // most products, so the older lines of the year stay unread.
    std::string heads = "SELECT SPId FROM SP WHERE NewId = ? AND OldId = ? AND DocDate < ?";
    db::Params headParams{newId, oldId, DayAfter(date)};
    AddInList(heads, headParams, "DocId", docIds);
    heads += " ORDER BY DocDate DESC, SPId DESC";
    const std::unordered_set<std::int64_t> wanted(products.begin(), products.end());
    std::size_t missing = wanted.size();
    constexpr std::size_t kBatch = 100;
    std::vector<std::int64_t> batch;
    const auto readBatch = [&] {
        std::unordered_map<std::int64_t, std::size_t> place;
        std::string sql = std::string("SELECT SPDet.SPId, SPDet.SPDetId, SPDet.PrdId, ") +
                          rate_sql::kLastNetColumns +
                          " FROM SPDet CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SPDet.SPId IN (";
        db::Params params;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            sql += i ? ", ?" : "?";
            params.push_back(batch[i]);
            place.emplace(batch[i], i);
        }
        sql += ")";
        // Each product's newest line of the batch: its newest header, that
        // header's highest line key.
        struct Newest {
            std::size_t place;
            std::int64_t line;
            double rate;
        };
        std::unordered_map<std::int64_t, Newest> newest;
        db::Recordset lines;
        for (lines.Open(cnTrn, sql, params); !lines.Eof(); lines.MoveNext()) {
            const std::int64_t prdId = lines[2].ToLong();
            if ((!wanted.empty() && !wanted.count(prdId)) || rates.count(prdId)) continue;
            const Newest n{place.at(lines[0].ToLong()), lines[1].ToLong(), 0};
            auto [at, added] = newest.try_emplace(prdId, n);
            if (!added && std::tie(n.place, at->second.line) >= std::tie(at->second.place, n.line)) continue;
            at->second = n;
            at->second.rate = net(lines, 3);
        }
        for (const auto& [prdId, n] : newest) rates.emplace(prdId, n.rate);
        missing -= std::min(missing, newest.size());
        batch.clear();
    };
    for (rs.Open(cnTrn, heads, headParams); !rs.Eof(); rs.MoveNext()) {
        batch.push_back(rs[0].ToLong());
        if (batch.size() == kBatch) {
            readBatch();
            if (!wanted.empty() && missing == 0) return rates;
        }
    }
    if (!batch.empty()) readBatch();
    return rates;
}

Figures RevisedLineRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                         const kv::Date& date, Products products, DocKinds docIds) {
    if (docIds.empty()) return {};
    db::Params params;
    const std::string sql = LastLines(
        "COALESCE(SPDet.Rate, 0), COALESCE(SPDet.Disc1Rate, 0), COALESCE(SPDet.ExRate, 0), "
        "COALESCE(SPDet.Disc2Rate, 0), COALESCE(SP.DiscRate, 0), COALESCE(SP.STaxRate, 0), "
        "COALESCE(SP.AddOthRate, 0), COALESCE(SP.LessOthRate, 0), COALESCE(SP.TOTRate, 0)",
        newId, oldId, date, products, docIds, params);
    const ProductFilter keep(products);
    Figures rates;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        if (keep.Keeps(rs[0].ToLong()))
            rates[rs[0].ToLong()] = RevisedLineRate(rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                                                    rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(),
                                                    rs[7].ToDouble(), rs[8].ToDouble(), rs[9].ToDouble());
    return rates;
}

Figures OpeningStockRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                          Products products) {
    db::Params params = {newId, oldId};
    std::string sql =
        "SELECT PrdId, Rate FROM (SELECT PrdId, Rate, ROW_NUMBER() OVER (PARTITION BY PrdId ORDER BY "
        "OpStkId) "
        "AS First FROM OpStk WHERE NewId = ? AND OldId = ?";
    AddInList(sql, params, "DocId", std::span<const std::int16_t>(ValuationKinds::Opening));
    AddProducts(sql, params, "PrdId", products);
    sql += ") AS Rows WHERE First = 1";
    return ReadFigures(cnTrn, sql, params, products);
}

Figures PhysicalStocks(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                       const kv::Date& day, Products products) {
    std::string sql =
        "SELECT PrdId, SUM(Qty) FROM PhysStk WHERE NewId = ? AND OldId = ? AND DocId = ? AND DocDate >= ? "
        "AND "
        "DocDate < ?";
    db::Params params = {newId, oldId, StockKinds::PhysicalStock, DayOf(day), DayAfter(day)};
    AddProducts(sql, params, "PrdId", products);
    sql += " GROUP BY PrdId";
    return ReadFigures(cnTrn, sql, params, products);
}

// ---- ledgers ----

std::map<std::int16_t, Direction> StockDirections(const db::Connection& cnDatSet) {
    std::map<std::int16_t, Direction> directions;
    db::Recordset rs;
    for (rs.Open(cnDatSet,
                 "SELECT DocId, upper(trim(DocStkType)) FROM DocIdDef WHERE ERPDocType = '1' AND "
                 "upper(trim(DocStkType)) IN ('IN', 'OUT')");
         !rs.Eof(); rs.MoveNext())
        directions[static_cast<std::int16_t>(rs[0].ToLong())] =
            rs[1].ToString() == "IN" ? Direction::In : Direction::Out;
    return directions;
}

std::map<std::int16_t, Direction> FirstRowDirections(const db::Connection& cnDatSet) {
    std::map<std::int16_t, std::string> first;
    db::Recordset rs;
    for (rs.Open(cnDatSet, "SELECT DocId, upper(trim(DocStkType)) FROM DocIdDef"); !rs.Eof(); rs.MoveNext())
        first.try_emplace(static_cast<std::int16_t>(rs[0].ToLong()), rs[1].ToString());
    std::map<std::int16_t, Direction> directions;
    for (const auto& [kind, dir] : first)
        if (dir == "IN" || dir == "OUT") directions[kind] = dir == "IN" ? Direction::In : Direction::Out;
    return directions;
}

DirectionKinds KindsByDirection(const db::Connection& cnDatSet) {
    DirectionKinds kinds;
    db::Recordset rs;
    for (rs.Open(cnDatSet,
                 "SELECT DocId, upper(trim(DocStkType)) FROM DocIdDef WHERE upper(trim(DocStkType)) IN "
                 "('IN', 'OUT')");
         !rs.Eof(); rs.MoveNext())
        (rs[1].ToString() == "IN" ? kinds.in : kinds.out)
            .push_back(static_cast<std::int16_t>(rs[0].ToLong()));
    return kinds;
}

Figures PartyBalances(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                      std::int64_t partyId, const kv::Date& day, bool inclusive, Products products,
                      const DirectionKinds& kinds) {
    db::Params params;
    std::string sql = "SELECT SF2.PrdId, SUM(CASE WHEN ";
    sql += In("SF1.DocId", kinds.in, params);
    sql += " THEN SF2.Qty ELSE 0 END) - SUM(CASE WHEN ";
    sql += In("SF1.DocId", kinds.out, params);
    sql +=
        " THEN SF2.Qty ELSE 0 END) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = ? AND "
        "SF1.OldId = ? AND SF1.PartyId = ? AND SF1.DocDate < ?";
    params.insert(params.end(),
                  {newId, oldId, rate_sql::Key(partyId), inclusive ? DayAfter(day) : DayOf(day)});
    AddProducts(sql, params, "SF2.PrdId", products);
    sql += " GROUP BY SF2.PrdId";
    return ReadFigures(cnTrn, sql, params, products);
}

Figures FirstOpeningRates(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                          Products products) {
    db::Params params = {newId, oldId};
    std::string sql =
        "SELECT PrdId, Rate FROM (SELECT PrdId, Rate, ROW_NUMBER() OVER (PARTITION BY PrdId ORDER BY "
        "OpStkId) AS First FROM OpStk WHERE NewId = ? AND OldId = ?";
    AddProducts(sql, params, "PrdId", products);
    sql += ") AS Rows WHERE First = 1";
    return ReadFigures(cnTrn, sql, params, products);
}

std::map<std::int64_t, OpeningKind> FirstOpeningKinds(const db::Connection& cnTrn, std::int16_t newId,
                                                      Products products) {
    db::Params params = {newId};
    std::string sql =
        "SELECT PrdId, DocId, UnitId FROM (SELECT PrdId, DocId, UnitId, ROW_NUMBER() OVER (PARTITION BY "
        "PrdId "
        "ORDER BY OpStkId) AS First FROM OpStk WHERE NewId = ?";
    AddProducts(sql, params, "PrdId", products);
    sql += ") AS Rows WHERE First = 1";
    const ProductFilter keep(products);
    std::map<std::int64_t, OpeningKind> kinds;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        if (const auto id = rs[0].ToLong(); keep.Keeps(id))
            kinds[id] = {static_cast<std::int16_t>(rs[1].ToLong()), rs[2].ToLong()};
    return kinds;
}

std::map<std::int64_t, std::string> FirstFieldValues(const db::Connection& cnMst, std::int16_t newId,
                                                     Products products) {
    db::Params params = {newId};
    std::string sql =
        "SELECT PrdId, PrdFldVal FROM (SELECT PrdId, PrdFldVal, ROW_NUMBER() OVER (PARTITION BY PrdId ORDER "
        "BY PrdDetFldId) AS First FROM PrdDetFld WHERE PrdFldId = (SELECT MIN(PrdFldId) FROM PrdFld WHERE "
        "NewId = ?)";
    AddProducts(sql, params, "PrdId", products);
    sql += ") AS Rows WHERE First = 1";
    const ProductFilter keep(products);
    std::map<std::int64_t, std::string> values;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        if (const auto id = rs[0].ToLong(); keep.Keeps(id)) values[id] = rs[1].ToString();
    return values;
}

std::vector<StockLine> StockLines(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                  const kv::Date& from, const kv::Date& to, Products products,
                                  const LineFilter& filter) {
    std::string sql =
        "SELECT SF2.PrdId, SF1.SF1Id, SF1.PartyId, SF2.UnitId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, "
        "SF1.DocId, SF2.Qty, SF2.Rate FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = ? "
        "AND SF1.OldId = ? AND SF1.DocDate >= ? AND SF1.DocDate < ?";
    db::Params params = {newId, oldId, DayOf(from), DayAfter(to)};
    if (filter.partyId != 0) {
        sql += " AND SF1.PartyId = ?";
        params.push_back(rate_sql::Key(filter.partyId));
    }
    if (filter.withoutKind147) sql += " AND SF1.DocId <> 147";
    AddProducts(sql, params, "SF2.PrdId", products);
    sql += " ORDER BY SF2.PrdId, substr(SF1.DocDate, 1, 10), SF1.SF1Id, SF2.SrNo, SF2.SF2Id";
    const ProductFilter keep(products);
    std::vector<StockLine> lines;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        if (keep.Keeps(rs[0].ToLong()))
            lines.push_back({.prdId = rs[0].ToLong(),
                             .sf1Id = rs[1].ToLong(),
                             .partyId = rs[2].ToLong(),
                             .unitId = rs[3].ToLong(),
                             .date = rs[4].ToDate(),
                             .prefix = rs[5].ToString(),
                             .docNo = static_cast<long>(rs[6].ToLong()),
                             .docId = static_cast<std::int16_t>(rs[7].ToLong()),
                             .qty = rs[8].ToDouble(),
                             .rate = rs[9].ToDouble()});
    return lines;
}

std::vector<std::int64_t> PartyProducts(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::int64_t partyId) {
    std::vector<std::int64_t> products;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT DISTINCT SF2.PrdId FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = ? "
             "AND SF1.OldId = ? AND SF1.PartyId = ? ORDER BY SF2.PrdId",
             {newId, oldId, rate_sql::Key(partyId)});
         !rs.Eof(); rs.MoveNext())
        products.push_back(rs[0].ToLong());
    return products;
}

std::map<std::int64_t, std::string> PartyNames(const db::Connection& cnMst,
                                               std::span<const std::int64_t> accounts) {
    std::map<std::int64_t, std::string> names;
    if (accounts.empty()) return names;
    std::string sql = "SELECT ActId, ActName FROM ActMst WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "ActId", accounts);
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    return names;
}

std::vector<DayMoves> DailyMoves(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                 const kv::Date& from, const kv::Date& to, Products products) {
    db::Params params;
    const auto sumOf = [&](Kinds kinds, const char* sign) {
        return std::string("SUM(CASE WHEN ") + In("SF1.DocId", kinds, params) + " THEN " + sign +
               "SF2.Qty ELSE 0 END)";
    };
    // One piece a statement, so that the values are bound in the order of the text.
    std::string sql = "SELECT SF2.PrdId, substr(SF1.DocDate, 1, 10) AS Day, ";
    sql += sumOf(StockKinds::MovementReceipts, "");
    sql += ", ";
    sql += sumOf(StockKinds::MovementIssues, "");
    sql += ", ";
    sql += sumOf(StockKinds::StockReceipts, "");
    sql += " + ";
    sql += sumOf(StockKinds::StockIssues, "-");
    sql +=
        " FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = ? AND SF1.OldId = ? AND "
        "SF1.DocDate >= ? AND SF1.DocDate < ?";
    params.insert(params.end(), {newId, oldId, DayOf(from), DayAfter(to)});
    AddProducts(sql, params, "SF2.PrdId", products);
    sql += " GROUP BY SF2.PrdId, Day ORDER BY SF2.PrdId, Day";
    const ProductFilter keep(products);
    std::vector<DayMoves> days;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        if (keep.Keeps(rs[0].ToLong()))
            days.push_back({.prdId = rs[0].ToLong(),
                            .day = rs[1].ToDate(),
                            .receipts = rs[2].ToDouble(),
                            .issues = rs[3].ToDouble(),
                            .stockChange = rs[4].ToDouble()});
    return days;
}

}  // namespace stock_sets
