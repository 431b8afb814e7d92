/*
 * Gives the current local date and time, adjusting tm's years since 1900 and months from 0.
 */
#include "platform/base/Clock.h"

#include <ctime>

namespace kv {

Date ClockNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

}  // namespace kv
