#pragma once
// The stock movement by selection: the products of a picked list or of the
// ticked sub groups, with the opening derived from the closing stock and the
// period's movements, and for the groups the physical stock counted on the
// last day. Written to StkMnt under the run of the window that asked.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace stock {

// The ids of a comma list in order, each once unless eachOnce is false; an
// item that is not a whole number is skipped.
std::vector<std::int64_t> ParseProductList(std::string_view list, bool eachOnce = true);

// The listed products the source supplies (any product without one), as
// the criteria's filter, rate and layout options ask. The groups, movement
// and class options of the criteria are not read.
long BuildStkMntByPrd(const StkMntCriteria& c, std::string_view list, report::WorkRun& run,
                      const RunProgress& progress = {});
// The same for the products of the ticked sub groups, with PhyStk.
long BuildStkMntByGrp(const StkMntCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

inline constexpr const char* kPhysicalStockLayout = "rptPhysStkNew.rpt";

}  // namespace stock
