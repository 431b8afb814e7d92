#pragma once
// Runs a layout over its data files into a paged document.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/Document.h"

namespace report {

// What a caller gives one report or subreport: the selection, the named
// formulas, data files and sort fields by slot.
struct ReportSettings {
    std::string SelectionFormula;
    std::map<int, std::string> Formulas;    // "Name= 'value'"
    std::map<int, std::string> DataFiles;   // full paths, by the layout's "file N"
    std::map<int, std::string> SortFields;  // "+{Table.Field}" or "-{Table.Field}"
    std::string Password;                   // taken for the callers' sake: the files carry no password
};

using SubreportSettings = std::vector<std::pair<std::string, ReportSettings>>;

// Throws Error for a missing or unreadable layout, a bad formula and data
// files that are not given or cannot be read.
Document RenderReport(const std::filesystem::path& layoutFolder, const std::string& layoutName,
                      const ReportSettings& settings, const SubreportSettings& subreports = {});

}  // namespace report
