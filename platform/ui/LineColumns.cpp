/*
 * Turns the numbers and dates of a line into cell text, and a cell's text back into a date.
 */
#include "platform/ui/LineColumns.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Text.h"

namespace ui {

std::string NumberCell(double value, int decimals) {
    if (decimals < 0) return kv::NumberToText(value);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    char text[64];
    // A small negative figure rounds to minus zero: -0.001 at two places shows "0.00", not
    // "-0.00".
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded == 0 ? 0.0 : rounded);
    return text;
}

int DecimalsKeeping(double value, int decimals) {
    const int d = decimals > 0 ? decimals : 2;
    // At two places 1.5 reads back equal from "1.50" and gives 2; 1.234 becomes "1.23", which
    // differs, and gives -1.
    return kv::Val(NumberCell(value, d)) == kv::Val(kv::NumberToText(value)) ? d : -1;
}

std::string DateCell(const kv::Date& date) {
    return date == kv::Date{} ? std::string() : date.Format("dd-mm-yyyy");
}

kv::Date ReadDateCell(std::string_view text) { return CellDate(text).value_or(kv::Date{}); }

}  // namespace ui
