#pragma once
// The receipt rate update: every line of the year's receipts of one kind
// takes the landed rate of its party's newest order of the product dated on
// or before the receipt.
#include <functional>

#include "document/core/DocScope.h"

namespace stores {

inline constexpr int kReceiptFromProduction = 180;

// Told the receipt and line reached: (receipt, receipts, line, lines), from 1.
using RateProgress = std::function<void(int, int, int, int)>;

// One pass in one transaction on cnTrn: each line's SPDet and SF2 rate; a line
// without such an order keeps its rate. Throws on failure, leaving every rate
// as it was. Gives whether any receipt with lines was gone through.
bool UpdateReceiptRates(const document::DocFiles& files, const document::DocScope& scope, int docId,
                        const RateProgress& progress = {});

}  // namespace stores
