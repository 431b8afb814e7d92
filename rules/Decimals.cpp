#include "rules/Decimals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Fifteen significant digits drop the float residue before rounding. They
    // move the value by under 1e-14 of itself, so they can change the result
    // only next to a half; elsewhere the text need not be made (a report
    // rounds every row).
    double units;
    if (std::abs(scaled - std::floor(scaled) - 0.5) > std::abs(scaled) * 1e-14) {
        units = std::round(scaled);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", scaled);
        units = std::round(std::strtod(text, nullptr));
    }
    return units == 0 ? 0 : units / scale;
}
