#pragma once
// The settings of two production prints that build no work table: the
// register of a period's batch issues or receipts (kinds 181 and 182) and one
// automatic-issue definition; and the list of the definitions to pick from.
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "production/BomEntry.h"

namespace db {
class Connection;
}

namespace production {

inline constexpr const char* kBatchRegisterLayout = "RptIsuRecProdBom.rpt";
inline constexpr const char* kAutoIsueLayout = "rptAutoIsue.rpt";

// The batch documents of kind dated from..to of the open company and year,
// with the company and the heading of the kind (none for another kind).
report::ReportSettings BatchRegisterSettings(kv::Date from, kv::Date to, int kind);

// The definition with key aI1Id and its lines, with the company heading.
report::ReportSettings AutoIsueSettings(long aI1Id);

// The company's automatic-issue definitions by key, with their output
// product, listed as the bills of material are.
std::vector<BomListRow> AutoIsueList(const db::Connection& cnMst, int newId);

}  // namespace production
