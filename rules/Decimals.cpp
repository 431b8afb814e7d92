#include "rules/Decimals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Fifteen significant digits drop the float residue before rounding.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value * scale);
    const double units = std::round(std::strtod(text, nullptr));
    return units == 0 ? 0 : units / scale;
}
