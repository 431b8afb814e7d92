#pragma once
// The rate of each product by the basis a stock report window offers, at a
// day; the purchase bases fall back to the opening-stock rate.
#include <cstdint>
#include <span>

#include "platform/base/Date.h"
#include "rules/DocType.h"
#include "rules/Rates.h"
#include "rules/StockSets.h"
#include "stock/StockMovement.h"

namespace stock {

stock_sets::Figures RatesByBasis(RateBasis basis, const kv::Date& at, std::span<const std::int64_t> products,
                                 DocKinds purchaseKinds);

// Each purchase-side rate of 0 replaced by the product's opening-stock rate.
void FallBackToOpeningRates(stock_sets::Figures& rates, std::span<const std::int64_t> products);

}  // namespace stock
