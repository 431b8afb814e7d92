#pragma once
// Date, text and previous-year helpers (the windows' combo and date fillers
// are in shell/FormValues.h).
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "shell/Notices.h"

// A grid date, day first ("05/04/2026", "05-Apr-2026"); "" gives the zero date,
// a text that is no date the zero date after a notice.
kv::Date StrToDate(std::string_view text, const Tell& tell);
// Trimmed, without apostrophes, trimmed again.
std::string StripQuotes(std::string_view text);
// Every occurrence of ch replaced (removed when the replacement is empty).
std::string ReplaceStr(std::string_view text, std::string_view ch, std::string_view replacement);

// Whether the company has a year ending the day before yearStart.
// A failing read is told and gives false.
bool HasLastYear(kv::Date yearStart, int companyId, int yearId, const db::Connection& cnSys,
                 const Tell& tell);
// A new connection to that year's file; not open when there is none, nor
// after a failure, which is told.
db::Connection OpenLastYearConn(kv::Date yearStart, int companyId, int yearId, const db::Connection& cnSys,
                                const Tell& tell);
