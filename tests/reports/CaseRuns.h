#pragma once
// The `run` line of a case: the named report's own run over the case's seeded
// source tables and the settings it hands its layout, as its window would.
#include <string_view>

#include "platform/report/Engine.h"

namespace report_cases {

class CaseCompany;

// Opens company 1, year 1 of the case company as a user's login would (its
// heading and year from ZQSYSDB.MDB, a default one when the case seeds none),
// then runs "NAME key=value ..." and gives the settings. Throws
// std::runtime_error for an unknown name or a missing or bad value.
report::ReportSettings RunNamed(std::string_view line, const CaseCompany& company);
// The subreports' settings the last run gave besides, as its window would.
const report::SubreportSettings& RunSubreports();

// Closes what RunNamed opened, when it goes.
struct CaseContext {
    CaseContext() = default;
    CaseContext(const CaseContext&) = delete;
    CaseContext& operator=(const CaseContext&) = delete;
    ~CaseContext();
};

}  // namespace report_cases
