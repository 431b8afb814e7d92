/*
 * Gives product rates for a chosen basis by handing the query to the matching stock_sets function.
 * Purchase bases then pass through the opening-stock fallback, while sales bases return as they
 * were read.
 */
#include "stock/BasisRates.h"

#include "rules/StockValue.h"
#include "shell/WorkingContext.h"

namespace stock {

stock_sets::Figures RatesByBasis(RateBasis basis, const kv::Date& at, std::span<const std::int64_t> ids,
                                 DocKinds purchaseKinds) {
    const auto& ctx = Ctx();
    stock_sets::Figures rates;
    // Cleared by the two sales bases, whose products may therefore be absent from the result; a
    // caller has to treat an absent product as it sees fit.
    bool fallBack = true;
    switch (basis) {
        case RateBasis::LastPurchase:
            rates = stock_sets::LastLineRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, at, ids, purchaseKinds);
            break;
        case RateBasis::LastSales:
            // Sales kinds are fixed here, so purchaseKinds has no effect on this basis.
            rates = stock_sets::LastLineRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, at, ids,
                                              ValuationKinds::Sales);
            fallBack = false;
            break;
        case RateBasis::MasterPurchase:
            rates = stock_sets::MasterRates(ctx.cnMst, ctx.intNewId, at, ids, kPurchaseRate);
            break;
        case RateBasis::MasterSales:
            rates = stock_sets::MasterRates(ctx.cnMst, ctx.intNewId, at, ids, kSalesRate);
            fallBack = false;
            break;
        case RateBasis::RevisedPurchase:
            rates = stock_sets::LastNetRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, at, ids, purchaseKinds);
            break;
    }
    if (fallBack) FallBackToOpeningRates(rates, ids);
    return rates;
}

void FallBackToOpeningRates(stock_sets::Figures& rates, std::span<const std::int64_t> products) {
    const auto& ctx = Ctx();
    const auto opening = stock_sets::OpeningStockRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, products);
    // A missing rate counts like a rate of 0. With rates {1: 50, 2: 0} and openings {2: 40},
    // products 1, 2 and 3 end with 50, 40 and 0, so each product asked for has an entry
    // afterwards.
    for (const auto id : products)
        if (const auto r = rates.find(id); r == rates.end() || r->second == 0) {
            const auto o = opening.find(id);
            rates[id] = o == opening.end() ? 0 : o->second;
        }
}

}  // namespace stock
