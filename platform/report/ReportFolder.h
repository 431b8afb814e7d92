#pragma once
#include <string_view>

namespace report {

// The folder of the program folder that holds the report layouts.
inline constexpr std::string_view kReportFolder = "Reports";

}  // namespace report
