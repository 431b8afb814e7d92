#pragma once
// The files delivered with the program: the installation databases and the
// company templates, each kept as an SQL script under data/sql, and the report
// layouts of data/reports.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/DeliveredList.h"
#include "data/DeliveredScripts.h"

namespace data {

// The report layouts, by file name.
const std::vector<EmbeddedScript>& DeliveredLayouts();

// Creates every missing delivered file in the folder, the layouts in its report
// folder. Company templates older than their script are rebuilt; the existing
// installation files get the upgrade steps they lack (one newer than the
// program is refused with a db::Error naming it; one that is no database at
// all is left untouched). Returns the names of the files created or rebuilt,
// a layout's with its folder ("Reports/RptX.rpt").
std::vector<std::string> EnsureDeliveredFiles(const std::filesystem::path& folder);

}  // namespace data
