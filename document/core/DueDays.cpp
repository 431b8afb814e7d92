/*
 * Adds typed days to a document date as serial day numbers, then either clamps the sum to the date
 * box's range or tests it against that range.
 */
#include "document/core/DueDays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/Text.h"

namespace document {

namespace {

double DueSerial(const kv::Date& docDate, std::string_view dueDays) {
    // Fractions drop toward zero: 10.9 counts as 10 days and -1.5 as -1.
    return docDate.DateOnly().Serial() + std::trunc(kv::Val(dueDays));
}

}  // namespace

kv::Date FirstBoxDate() { return kv::Date::FromYmd(1601, 1, 1); }
kv::Date LastBoxDate() { return kv::Date::FromYmd(9999, 12, 31); }

kv::Date DueDateAfter(const kv::Date& docDate, std::string_view dueDays) {
    // Clamped while still a double, since a huge typed number would not fit the 32-bit serial
    // below.
    const double serial =
        std::clamp(DueSerial(docDate, dueDays), static_cast<double>(FirstBoxDate().Serial()),
                   static_cast<double>(LastBoxDate().Serial()));
    return kv::Date::FromSerial(static_cast<std::int32_t>(serial));
}

bool DueDaysFit(const kv::Date& docDate, std::string_view dueDays) {
    const double serial = DueSerial(docDate, dueDays);
    return serial >= FirstBoxDate().Serial() && serial <= LastBoxDate().Serial();
}

}  // namespace document
