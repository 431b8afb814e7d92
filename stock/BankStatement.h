#pragma once
// The bank stock statement: each product of the ticked sub groups with its
// opening, receipts, issues and closing stock of a period and, when asked, a
// rate raised by a margin, written to StkMnt under the window's run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace stock {

struct BnkStkCriteria {
    kv::Date from, to;
    std::vector<std::int64_t> groupIds;  // ticked sub groups; the source filters only the report
    ClosingFilter closing = ClosingFilter::All;
    bool withRate = false;
    RateBasis basis = RateBasis::LastPurchase;
    double margin = 0;  // per cent added to the rate
};

// Renews run (a StkMnt run): a row per product of the sub groups that passes
// the closing filter, the figures of all of them from a few set queries; the
// opening is the closing less receipts plus issues. No sub group: an empty run.
long BuildBnkStkSt(const BnkStkCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

// "rptBnkStVal.rpt" with a rate, else "rptBnkStkSt.rpt".
std::string BnkStkLayout(bool withRate);
// The run, and the source when one is chosen, with the stock movement's formulas.
report::ReportSettings BnkStkSettings(const BnkStkCriteria& c, long runId, std::int64_t sourceId,
                                      const std::string& sourceName);

}  // namespace stock
