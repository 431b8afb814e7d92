#pragma once
// The notices of a date outside the open financial year.
#include "platform/base/Date.h"

// Whether the date lies in the year (IsInYear), with a notice when it does not.
bool ChkInYear(kv::Date date);
// The date moved into the year, with a notice, when it lies outside.
kv::Date FitDateToYear(kv::Date yearStart, kv::Date yearEnd, kv::Date date);
