/*
 * Values stock as quantity times rate, and separately zeroes rates in PrtyWRate and moves a
 * product recordset to a name prefix. GetStkVal lists the products, takes their quantities in
 * chunks and asks ValuationRate for a rate where the quantity is above zero. The rate maps sit in
 * one ValuationRates object that lives for a single GetStkVal call, so a later call reads them
 * afresh. The master and revised rates are looked up product by product instead. OpnPrd alone
 * keeps state between calls: the bookmark of its last row.
 */
#include "rules/StockValue.h"

#include <algorithm>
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
#include "rules/StockSets.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using rate_sql::First;
using rate_sql::Key;

namespace {

using Kinds = std::span<const std::int16_t>;

// A prdGrpId of 0 means every product of the company. The order text is joined into the SQL rather
// than bound, so it must be a column name fixed in the code.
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

using RateOfProducts = std::map<std::int64_t, double>;

// Each product's first opening rate among the opening kinds, in one read.
RateOfProducts OpeningRates(const db::Connection& cnTrn) {
    std::string sql =
        "SELECT PrdId, Rate FROM (SELECT PrdId, Rate, ROW_NUMBER() OVER (PARTITION BY PrdId ORDER BY "
        "OpStkId) "
        "AS n FROM OpStk WHERE NewId = ? AND OldId = ?";
    db::Params params = {Ctx().intNewId, Ctx().intOldId};
    // The kinds are filtered inside the subquery, before rows are numbered. Filtered outside, a
    // product whose lowest OpStkId belongs to another kind would lose its rate.
    AddInList(sql, params, "DocId", Kinds(ValuationKinds::Opening));
    sql += ") AS Openings WHERE n = 1";
    RateOfProducts rates;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        rates.emplace_hint(rates.end(), rs[0].ToLong(), rs[1].ToDouble());
    return rates;
}

// A product without an entry gives 0, the same value fallBack takes as "no rate yet".
double RateOf(const RateOfProducts& rates, std::int64_t prdId) {
    const auto found = rates.find(prdId);
    return found == rates.end() ? 0.0 : found->second;
}

// The rates a valuation reads for every product at once rather than product
// by product, each read when a product first needs it: the newest lines of
// every product in one unsorted read of the lines, as the single lookups
// order them.
struct ValuationRates {
    const db::Connection& cnTrn;
    kv::Date date;
    // An unset optional means not read yet. An empty map means read with nothing found, and is not
    // read again.
    std::optional<RateOfProducts> purchases, sales, openings, lastResort;

    // The empty product list asks for every product. The results come back in the order of the
    // lists, which callers rely on when they index them.
    std::vector<RateOfProducts> Lines(std::initializer_list<Kinds> lists) const {
        return stock_sets::LastLineRatesOf(cnTrn, Ctx().intNewId, Ctx().intOldId, date, {},
                                           std::span<const Kinds>(lists.begin(), lists.size()));
    }
    double Purchase(std::int64_t prdId) {
        // The last resort's lines come with the purchases: method 1 falls back to them.
        if (!purchases) {
            auto read = Lines({ValuationKinds::Purchases, ValuationKinds::LastResort});
            purchases = std::move(read[0]);
            // Last-resort rates already held are kept.
            if (!lastResort) lastResort = std::move(read[1]);
        }
        return RateOf(*purchases, prdId);
    }
    double Sale(std::int64_t prdId) {
        if (!sales) sales = std::move(Lines({ValuationKinds::Sales})[0]);
        return RateOf(*sales, prdId);
    }
    double LastResort(std::int64_t prdId) {
        if (!lastResort) lastResort = std::move(Lines({ValuationKinds::LastResort})[0]);
        return RateOf(*lastResort, prdId);
    }
    double Opening(std::int64_t prdId) {
        if (!openings) openings = OpeningRates(cnTrn);
        return RateOf(*openings, prdId);
    }
};

// The product's valuation rate by the method.
double ValuationRate(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date,
                     int method, std::int64_t prdId, ValuationRates& rates, const Tell& tell) {
    // The sources after the first of methods 1, 3 and 5.
    const auto fallBack = [&](double rate) {
        // A rate of 0 counts as missing, so the order here is the precedence. With no purchase
        // rate and an opening rate of 12.5 the result is 12.5, and the last resort is not
        // consulted.
        if (rate == 0) rate = rates.Opening(prdId);
        if (rate == 0) rate = rates.LastResort(prdId);
        return rate;
    };
    // The kinds of these lookups are known: only the revised rate has a failure to tell.
    switch (method) {
        case kValueAtLastPurchase:
            return fallBack(rates.Purchase(prdId));
        case kValueAtLastSale:
            // Sales methods have no fallback: a product with no sales line is valued at 0.
            return rates.Sale(prdId);
        case kValueAtMasterPurchaseRate:
            return fallBack(GetValRate(cnMst, date, prdId, {}, "Mst", "Pur", {}));
        case kValueAtMasterSalesRate:
            return GetValRate(cnMst, date, prdId, {}, "Mst", "Sal", {});
        case kValueAtRevisedPurchase:
            return fallBack(GetRevRate2(cnTrn, date, prdId, ValuationKinds::Purchases, 0, tell));
        default:
            // An unknown method values every product at 0 and raises no error.
            return 0;
    }
}

}  // namespace

double GetStkVal(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date, int method,
                 std::int64_t prdGrpId, std::string_view kind, const ProductProgress& progress,
                 const Tell& tell) {
    const WorkingContext& c = Ctx();
    const std::string k = kv::ToUpper(kv::Trim(kind));
    // The opening value of all products on the year's first day is summed straight from the
    // opening rows at their own rates. The method plays no part, progress is not called, and rows
    // with negative quantities lower the sum, unlike in the loop below.
    if (k == "OP" && prdGrpId == 0 && date.DateOnly() == c.dtYrFr.DateOnly())
        return First(cnTrn, "SELECT COALESCE(SUM(Qty * Rate), 0) FROM OpStk WHERE NewId = ? AND OldId = ?",
                     {c.intNewId, c.intOldId})
            .ToDouble();

    const std::vector<std::int64_t> products = ProductsOf(cnMst, c.intNewId, prdGrpId, "PrdName");
    const long count = static_cast<long>(products.size());
    if (progress && count > 0) progress(0, count);
    // The products' stock from their openings and stock sums, a few hundred
    // products a read; a kind GetStock does not know keeps its box for each
    // product.
    const bool setBased = k == "OP" || k == "CL";
    constexpr std::size_t kChunk = 500;
    ValuationRates rates{cnTrn, date, {}, {}, {}, {}};
    StockOfProducts stock;
    double total = 0;
    for (std::size_t i = 0; i < products.size(); ++i) {
        // Refills the stock at the start of each chunk: 1200 products are read at i = 0, 500 and
        // 1000, the last time for 200. The map then holds that chunk alone, so the refill must
        // come before the find.
        if (setBased && i % kChunk == 0) {
            const auto chunk =
                std::span<const std::int64_t>(products).subspan(i, std::min(kChunk, products.size() - i));
            stock = GetStocks(date, date, chunk, cnTrn, k, c.intNewId, c.intOldId);
        }
        if (progress) progress(static_cast<long>(i + 1), count);
        const auto found = stock.find(products[i]);
        const double qty = !setBased
                               ? GetStock(date, date, products[i], cnTrn, k, c.intNewId, c.intOldId, tell)
                           : found == stock.end() ? 0
                                                  : found->second;
        // Zero or negative stock adds nothing, and skipping it here also saves the rate lookup. 10
        // pieces at 2.5 and -4 of another product give 25.
        if (qty <= 0) continue;
        total += qty * ValuationRate(cnMst, cnTrn, date, method, products[i], rates, tell);
    }
    return total;
}

// ---- routines no window calls ----

void ClearPrtyRates(db::Connection& cnMst, std::int16_t newId, int which, const ProductProgress& progress) {
    // Any other value of which leaves set null: no rate is changed, but progress and the closing
    // delete still run.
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
    // Removes the company's rows with both rates 0, including those that were so before. When
    // purchase rates are cleared, a row of 40 and 0 is deleted, while one of 40 and 55 stays as 0
    // and 55.
    cnMst.Execute("DELETE FROM PrtyWRate WHERE NewId = ? AND PurRate = 0 AND SalRate = 0", {newId});
    t.Commit();
}

// Moves to the next product whose name starts with text, ignoring case, and wraps round at the
// end. With Bolt, Bolt M8 and Nut, and Bolt found last, "bo" gives Bolt M8, and the same call
// again gives Bolt.
void OpnPrd(std::string_view text, db::Recordset& products, const Tell& tell) {
    // The row found last, for the whole run of the program.
    static std::optional<db::Recordset::Bookmark> kept;
    // A database error is told and ends only its own step; the following steps still run. Other
    // exceptions pass through.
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
        // Set before the bookmark is restored, so a failure there still lets the later steps move
        // to the first row.
        hasRows = !(products.Bof() && products.Eof());
        if (hasRows && kept) products.SetBookmark(*kept);
    });
    // Empty text goes to the first row and leaves the kept bookmark as it was.
    if (text.empty()) {
        step([&] {
            if (hasRows) products.MoveFirst();
        });
        return;
    }
    const std::string prefix = kv::ToUpper(text);
    // Searches from the current row onward, leaving the cursor on the match or at the end.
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
            // The second pass starts at the top, so it can reach the earlier rows and the kept row
            // itself. With no match the cursor rests on the first row, which is then kept as the
            // next starting point.
            if (!findOn()) products.MoveFirst();
        });
    step([&] {
        if (!products.Eof()) kept = products.GetBookmark();
    });
}
