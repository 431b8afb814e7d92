#pragma once
// What the product master report is given: the company's rows of the three
// product tables of the master file, under the company's heading.
#include "platform/report/Engine.h"

namespace masters {

report::ReportSettings ProductMasterReportSettings();

}  // namespace masters
