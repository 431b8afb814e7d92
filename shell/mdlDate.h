#pragma once
// Dates against the open financial year, compared by calendar day.
#include <string_view>

#include "platform/base/Date.h"

// The same test with a notice, ChkInYear, is in shell/YearNotices.h.
bool IsInYear(kv::Date date);
// The date when it lies in the year, else the year's end (also for a date before it).
kv::Date DefEndDate(kv::Date date);
// 0 for a month number outside 1 to 12.
int DaysInMonth(int month, int year);
// By the English month name; February counts 29 in every fourth year.
int DaysInMonthName(std::string_view monthName, int year);
