#pragma once
// The number patterns of layouts.
#include <string>
#include <string_view>

namespace report {

// A number as a layout's pattern asks: "0.00", "#,##0.00" (the decimals after
// the point; a comma asks for Indian grouping, "12,34,567.00").
std::string FormatNumber(double v, std::string_view pattern);

}  // namespace report
