#include "rules/StockSets.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "rules/StockValue.h"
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

std::map<std::int64_t, Movement> GetMovements(const db::Connection& cnTrn, std::int16_t newId,
                                              std::int16_t oldId, const kv::Date& from, const kv::Date& to,
                                              Products products, const MovementKinds& kinds) {
    // Stock counts the year's documents from its first day; an opening on
    // that day is the opening stock alone, as GetStock has it.
    const std::string yearStart = DayOf(Ctx().dtYrFr), fromDay = DayOf(from), toDay = DayOf(to);
    db::Params params;
    const auto signedQty = [&](const std::string& upTo) {
        std::string s = "CASE WHEN Day >= ? AND Day " + upTo + " ? AND ";
        params.insert(params.end(), {yearStart, upTo == "<" ? fromDay : toDay});
        s += In("DocId", StockKinds::StockReceipts, params) + " THEN Qty WHEN Day >= ? AND Day " + upTo +
             " ? AND ";
        params.insert(params.end(), {yearStart, upTo == "<" ? fromDay : toDay});
        s += In("DocId", StockKinds::StockIssues, params) + " THEN -Qty ELSE 0 END";
        return s;
    };
    const auto moved = [&](Kinds list) {
        std::string s = "CASE WHEN Day >= ? AND Day <= ? AND ";
        params.insert(params.end(), {fromDay, toDay});
        return s + In("DocId", list, params) + " THEN Qty ELSE 0 END";
    };
    // One piece a statement, so that the values are bound in the order of the text.
    std::string sql = "SELECT PrdId, SUM(Op), SUM(";
    sql += signedQty("<");
    sql += "), SUM(";
    sql += signedQty("<=");
    sql += "), SUM(";
    sql += moved(kinds.receipts);
    sql += "), SUM(";
    sql += moved(kinds.issues);
    sql += "), SUM(";
    sql += moved(kinds.sales);
    sql += "), SUM(";
    sql += moved(StockKinds::Excess);
    sql += "), SUM(";
    sql += moved(StockKinds::Shortage);
    sql +=
        ") FROM (SELECT PrdId, Qty AS Op, '' AS Day, 0 AS DocId, 0 AS Qty FROM OpStk WHERE NewId = ? AND "
        "OldId = ?";
    params.insert(params.end(), {newId, oldId});
    AddProducts(sql, params, "PrdId", products);
    sql +=
        " UNION ALL SELECT SF2.PrdId, 0, substr(SF1.DocDate, 1, 10), SF1.DocId, SF2.Qty FROM SF2 INNER JOIN "
        "SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = ? AND SF1.OldId = ?";
    params.insert(params.end(), {newId, oldId});
    AddProducts(sql, params, "SF2.PrdId", products);
    sql += ") AS Moves GROUP BY PrdId";

    const bool openingOnly = from.DateOnly() == Ctx().dtYrFr.DateOnly();
    const ProductFilter keep(products);
    std::map<std::int64_t, Movement> result;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) {
        const auto id = rs[0].ToLong();
        if (!keep.Keeps(id)) continue;
        const double op = rs[1].ToDouble();
        result[id] = Movement{.opening = openingOnly ? op : op + rs[2].ToDouble(),
                              .closing = op + rs[3].ToDouble(),
                              .receipts = rs[4].ToDouble(),
                              .issues = rs[5].ToDouble(),
                              .sales = rs[6].ToDouble(),
                              .excess = rs[7].ToDouble(),
                              .shortage = rs[8].ToDouble()};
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

}  // namespace stock_sets
