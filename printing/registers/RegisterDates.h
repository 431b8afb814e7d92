#pragma once
// The date check of a register window at Ok, with its boxes.
#include "platform/base/Date.h"
#include "printing/registers/Registers.h"

namespace registers {

// Runs the check with its boxes; a fitting check moves the dates it is given.
DateRefusal CheckDates(DateCheck check, kv::Date& from, kv::Date& to);

}  // namespace registers
