#pragma once
// The stock valuation: every product of the company (or of one group) with
// its stock at the end of a day and a rate by the chosen basis, one run of
// TempTbl1. The value is the layout's quantity times rate.
#include <cstdint>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace db {
class Connection;
}

namespace stock {

// A window's run of TempTbl1; id: one already written.
report::WorkRun TempTbl1WorkRun(long id = 0);

struct StkValCriteria {
    kv::Date asOn;
    std::int64_t groupId = 0;  // 0: every product
    RateBasis basis = RateBasis::LastPurchase;
};
// Renews run: a row per product by name. The purchase bases fall back to the
// opening-stock rate, then to the last kind-147 line; the sales bases keep 0.
long BuildStkVal(const StkValCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

// The moving items: fast and slow list every product by its movement over
// the period, non-moving only those that did not move.
enum class MovingKind { Fast, Slow, Non };
struct MovCriteria {
    kv::Date from, to;
    std::int64_t groupId = 0;  // 0: every product
    RateBasis basis = RateBasis::LastPurchase;
    MovingKind kind = MovingKind::Fast;
};
// Renews run: a row per product by name, TotQty its receipts plus issues
// (each as a 4-byte float), BalQty its stock at the end of the period (at
// its start for non-moving), the rate at the to date; the purchase bases
// fall back to the opening-stock rate.
long MakeMovTable(const MovCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

struct StkValRow {
    std::int64_t prdGrpId = 0, prdId = 0;
    double balQty = 0, rate = 0, totQty = 0;
};
// The run's rows, in no given order.
std::vector<StkValRow> TempTbl1Rows(const db::Connection& cnWork, long runId);

// The selection, the company formulas with the heading, and the data files:
// the master file twice, then the work file.
report::ReportSettings StkValSettings(const kv::Date& asOn, long runId);
inline constexpr const char* kStkValLayout = "RptStkVal.rpt";

// The selection, the company formulas and the heading in slots 1-6, the
// sort of fast and slow; data files as the valuation's.
report::ReportSettings MovSettings(MovingKind kind, const kv::Date& from, const kv::Date& to, long runId);

}  // namespace stock
