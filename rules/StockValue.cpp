#include "rules/StockValue.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/NetRates.h"
#include "rules/RateSql.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using rate_sql::First;
using rate_sql::Key;

namespace {

using Kinds = std::span<const std::int16_t>;

std::vector<std::int64_t> ProductsOf(const db::Connection& cnMst, std::int16_t newId, std::int64_t prdGrpId,
                                     const char* order) {
    std::string sql = "SELECT PrdId FROM PrdMst WHERE NewId = ?";
    db::Params params = {newId};
    if (prdGrpId != 0) {
        sql += " AND PrdGrpId = ?";
        params.push_back(Key(prdGrpId));
    }
    sql += std::string(" ORDER BY ") + order;
    std::vector<std::int64_t> ids;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) ids.push_back(rs[0].ToLong());
    return ids;
}

double OpeningRate(const db::Connection& cnTrn, std::int64_t prdId) {
    std::string sql = "SELECT Rate FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ?";
    db::Params params = {Ctx().intNewId, Ctx().intOldId, Key(prdId)};
    AddInList(sql, params, "DocId", Kinds(ValuationKinds::Opening));
    return First(cnTrn, sql + " ORDER BY OpStkId LIMIT 1", params).ToDouble();
}

using RateOfProducts = std::map<std::int64_t, double>;

// The first source of methods 1 and 2 for every product, read at once rather
// than product by product; none for the other methods.
std::optional<RateOfProducts> FirstRates(const db::Connection& cnTrn, const kv::Date& date, int method) {
    if (method == kValueAtLastPurchase) return GetValRates(cnTrn, date, ValuationKinds::Purchases);
    if (method == kValueAtLastSale) return GetValRates(cnTrn, date, ValuationKinds::Sales);
    return std::nullopt;
}

// The product's valuation rate by the method; firstRates, when read, stands
// for the method's first source.
double ValuationRate(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date,
                     int method, std::int64_t prdId, const std::optional<RateOfProducts>& firstRates,
                     const Tell& tell) {
    // The kinds of these lookups are known: only the revised rate has a failure to tell.
    const auto lastOf = [&](Kinds kinds) { return GetValRate(cnTrn, date, prdId, kinds, "Tns", "", {}); };
    const auto first = [&](Kinds kinds) {
        if (!firstRates) return lastOf(kinds);
        const auto found = firstRates->find(prdId);
        return found == firstRates->end() ? 0.0 : found->second;
    };
    // The sources after the first of methods 1, 3 and 5.
    const auto fallBack = [&](double rate) {
        if (rate == 0) rate = OpeningRate(cnTrn, prdId);
        if (rate == 0) rate = lastOf(ValuationKinds::LastResort);
        return rate;
    };
    switch (method) {
        case kValueAtLastPurchase:
            return fallBack(first(ValuationKinds::Purchases));
        case kValueAtLastSale:
            return first(ValuationKinds::Sales);
        case kValueAtMasterPurchaseRate:
            return fallBack(GetValRate(cnMst, date, prdId, {}, "Mst", "Pur", {}));
        case kValueAtMasterSalesRate:
            return GetValRate(cnMst, date, prdId, {}, "Mst", "Sal", {});
        case kValueAtRevisedPurchase:
            return fallBack(GetRevRate2(cnTrn, date, prdId, ValuationKinds::Purchases, 0, tell));
        default:
            return 0;
    }
}

}  // namespace

double GetStkVal(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date, int method,
                 std::int64_t prdGrpId, std::string_view kind, const ProductProgress& progress,
                 const Tell& tell) {
    const WorkingContext& c = Ctx();
    const std::string k = kv::ToUpper(kv::Trim(kind));
    if (k == "OP" && prdGrpId == 0 && date.DateOnly() == c.dtYrFr.DateOnly())
        return First(cnTrn, "SELECT COALESCE(SUM(Qty * Rate), 0) FROM OpStk WHERE NewId = ? AND OldId = ?",
                     {c.intNewId, c.intOldId})
            .ToDouble();

    const std::vector<std::int64_t> products = ProductsOf(cnMst, c.intNewId, prdGrpId, "PrdName");
    const long count = static_cast<long>(products.size());
    if (progress && count > 0) progress(0, count);
    // Every product's stock in one query; a group names its products. A kind
    // GetStock does not know keeps its box for each product.
    const bool setBased = k == "OP" || k == "CL";
    StockOfProducts stock;
    if (setBased && !products.empty()) {
        stock = GetStocks(
            date, date,
            prdGrpId != 0 ? std::span<const std::int64_t>(products) : std::span<const std::int64_t>(), cnTrn,
            k, c.intNewId, c.intOldId);
    }
    std::optional<RateOfProducts> firstRates;
    bool ratesRead = false;
    double total = 0;
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (progress) progress(static_cast<long>(i + 1), count);
        const auto found = stock.find(products[i]);
        const double qty = !setBased
                               ? GetStock(date, date, products[i], cnTrn, k, c.intNewId, c.intOldId, tell)
                           : found == stock.end() ? 0
                                                  : found->second;
        if (qty <= 0) continue;
        if (!ratesRead) {
            firstRates = FirstRates(cnTrn, date, method);
            ratesRead = true;
        }
        total += qty * ValuationRate(cnMst, cnTrn, date, method, products[i], firstRates, tell);
    }
    return total;
}

// ---- routines no window calls ----

void ClearPrtyRates(db::Connection& cnMst, std::int16_t newId, int which, const ProductProgress& progress) {
    const char* set = which == kClearPurchaseRates ? "PurRate = 0"
                      : which == kClearSalesRates  ? "SalRate = 0"
                      : which == kClearBothRates   ? "PurRate = 0, SalRate = 0"
                                                   : nullptr;
    db::Transaction t(cnMst);
    const std::vector<std::int64_t> products = ProductsOf(cnMst, newId, 0, "PrdId");
    const long count = static_cast<long>(products.size());
    if (progress) progress(0, count);
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (set)
            cnMst.Execute(std::string("UPDATE PrtyWRate SET ") + set + " WHERE NewId = ? AND PrdId = ?",
                          {newId, Key(products[i])});
        if (progress) progress(static_cast<long>(i + 1), count);
    }
    cnMst.Execute("DELETE FROM PrtyWRate WHERE NewId = ? AND PurRate = 0 AND SalRate = 0", {newId});
    t.Commit();
}

void OpnPrd(std::string_view text, db::Recordset& products, const Tell& tell) {
    // The row found last, for the whole run of the program.
    static std::optional<db::Recordset::Bookmark> kept;
    const auto step = [&tell](auto&& work) {
        try {
            work();
        } catch (const db::Error& e) {
            TellTo(tell, LibraryErrorNotice("(Open products) Dorvane library detected following error.", e,
                                            false, "Dorvane internal error(OpnPrd)"));
        }
    };
    bool hasRows = false;
    step([&] {
        hasRows = !(products.Bof() && products.Eof());
        if (hasRows && kept) products.SetBookmark(*kept);
    });
    if (text.empty()) {
        step([&] {
            if (hasRows) products.MoveFirst();
        });
        return;
    }
    const std::string prefix = kv::ToUpper(text);
    const auto findOn = [&] {
        for (; !products.Eof(); products.MoveNext())
            if (kv::ToUpper(products["PrdName"].ToString()).starts_with(prefix)) return true;
        return false;
    };
    bool found = false;
    step([&] {
        // The search goes on after the row found last time.
        if (!products.Eof()) products.MoveNext();
        found = findOn();
    });
    if (!found)
        step([&] {
            if (!hasRows) return;
            products.MoveFirst();
            if (!findOn()) products.MoveFirst();
        });
    step([&] {
        if (!products.Eof()) kept = products.GetBookmark();
    });
}
