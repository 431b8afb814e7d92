#pragma once
// Fixed-point texts of amounts and quantities without printf.
#include <cstdint>
#include <string>

namespace kv {

// A whole count of hundredths (decimals 2), thousandths (3) ... as the decimal
// text printf's "%.*f" gives of units / 10^decimals: -12345 in 2 is "-123.45",
// never "-0.00". With indianGrouping the whole part reads "12,34,567".
// decimals from 0 to 18.
std::string UnitsToText(std::int64_t units, int decimals, bool indianGrouping = false);

}  // namespace kv
