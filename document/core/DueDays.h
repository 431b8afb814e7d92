#pragma once
// Due days typed into a document: the due date they give, within the dates a
// date box holds, and whether they give one at all.
#include <string_view>

#include "platform/base/Date.h"

namespace document {

// What a date box holds: 1 January 1601 to 31 December 9999.
kv::Date FirstBoxDate();
kv::Date LastBoxDate();

// The document date plus the whole days typed, kept within the box's dates.
kv::Date DueDateAfter(const kv::Date& docDate, std::string_view dueDays);
// Whether the days give a date the box holds.
bool DueDaysFit(const kv::Date& docDate, std::string_view dueDays);

inline constexpr const char* kDueDaysBeyondCalendar = "The due days take the due date beyond the calendar.";

}  // namespace document
