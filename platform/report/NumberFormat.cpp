/*
 * Turns a number into text by a layout pattern, of which only the count of characters after the
 * point and the presence of a comma matter. Ordinary sizes go through whole units and UnitsToText;
 * larger values or ten and more decimals are formatted as a double and grouped here.
 */
#include "platform/report/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/base/Decimal.h"

namespace report {

std::string FormatNumber(double v, std::string_view pattern) {
    const auto dot = pattern.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
    static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = decimals < 10 ? kScales[decimals] : std::pow(10.0, decimals);
    // Rounds halves away from zero: 2.5 with "0" gives 3. With "#,##0.00", 1234567.5 becomes
    // 123456750 units at 2 decimals.
    if (std::fabs(v) < 1e15) {
        // Up to fifteen digits the whole units are the text: no double to format.
        const double units = std::round(v * scale);
        if (decimals < 10 && std::fabs(units) < 1e15)
            return kv::UnitsToText(static_cast<std::int64_t>(units), decimals,
                                   pattern.find(',') != std::string_view::npos);
        v = units / scale;
    }
    // to_chars gives printf's "%.*f" digits without its formatting machinery,
    // which cost a long print a fifth of its time.
    char buf[400];
    std::string s;
    if (const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        r.ec == std::errc()) {
        s.assign(buf, r.ptr);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        s = buf;
    }
    // A value rounded to nothing loses its minus: "-0.0000000000" becomes "0.0000000000".
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) s.erase(0, s[0] == '-');
    if (pattern.find(',') == std::string_view::npos) return s;
    const bool negative = s[0] == '-';
    const auto end = s.find('.') == std::string::npos ? s.size() : s.find('.');
    std::string whole = s.substr(negative, end - negative);
    std::string grouped;
    int n = 0;
    // Walks from the last digit: a comma after three digits, then after every two, so 1234567
    // gives 12,34,567.
    for (auto i = whole.size(); i-- > 0; ++n) {
        if (n == 3 || (n > 3 && (n - 3) % 2 == 0)) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), whole[i]);
    }
    return (negative ? "-" : "") + grouped + s.substr(end);
}

}  // namespace report
