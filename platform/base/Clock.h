#pragma once
// The clock's date and time, for the boxes that show the time of day.
#include "platform/base/Date.h"

namespace kv {

Date ClockNow();

}  // namespace kv
