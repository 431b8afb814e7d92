#pragma once
// The stock position: each product of the ticked sub groups with its stock on
// a day against its minimum and maximum levels, written to StkPos under the
// run of the window that asked; its list lines and layout settings.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace stock {

// The filter options, in the order of the window's options.
enum class PositionFilter { ZeroOrLess, NonZero, All, Quantity, MinimumOnly, ExcessOnly };

struct StkPosCriteria {
    kv::Date asOn;
    std::vector<std::int64_t> groupIds;  // ticked sub groups
    std::int64_t sourceId = 0;           // a supplier of PrdSource; 0 every product
    PositionFilter filter = PositionFilter::All;
    Comparison comparison = Comparison::Equal;
    double quantity = 0;
};

// Whether a product with that stock and those levels is reported.
bool ChkPosFilter(const StkPosCriteria& c, double balance, double minLevel, double maxLevel);

report::WorkRun StkPosWorkRun(long id = 0);

// Renews run: a row per product of the sub groups (and of the source) that
// passes the filter, the stocks of all of them from one query. No sub group:
// an empty run. Throws db::Error with the previous run kept.
long BuildStkPos(const StkPosCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

struct StkPosRow {
    std::int64_t prdId = 0;
    std::string prdName, prdCode, subGroup, mainGroup, unit;
    double balStk = 0, minLevel = 0, maxLevel = 0, dificit = 0, overStk = 0;
};
std::vector<StkPosRow> StkPosRows(const db::Connection& cnWork, long runId);

// The list of a run (8 columns): group headings, group totals, grand total.
std::vector<ListLine> StkPosListLines(const std::vector<StkPosRow>& rows);
// " Stock position  As On Date : dd/MM/yyyy"
std::string StkPosHeading(const kv::Date& asOn);

// The selection, formulas 1 to 8 and the data files of RptStkPos.rpt.
report::ReportSettings StkPosSettings(const StkPosCriteria& c, long runId, const std::string& sourceName);
inline constexpr const char* kStkPosLayout = "RptStkPos.rpt";

}  // namespace stock
