#include "platform/base/Decimal.h"

namespace kv {

std::string UnitsToText(std::int64_t units, int decimals, bool indianGrouping) {
    // Digits written from the right into a buffer: no allocation but the result's.
    char buf[48];
    char* p = buf + sizeof buf;
    const bool negative = units < 0;
    // Through unsigned, so the smallest value negates too.
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    for (int i = 0; i < decimals; ++i, u /= 10) *--p = static_cast<char>('0' + u % 10);
    if (decimals > 0) *--p = '.';
    int n = 0;
    do {
        if (indianGrouping && (n == 3 || (n > 3 && (n - 3) % 2 == 0))) *--p = ',';
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
        ++n;
    } while (u);
    if (negative) *--p = '-';
    return std::string(p, buf + sizeof buf);
}

}  // namespace kv
