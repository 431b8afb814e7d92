#pragma once
// The data helpers behind nearly every lookup and every new key, and the
// notices in which the library reports a failure (the windows show them
// through shell/UnitBoxes.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Notices.h"

// First field of the first row, null as ""; "" when there is no row or the
// query fails (after the library notice).
db::Value GetFieldValue(const db::Connection& cn, std::string_view sql, const db::Params& params,
                        const Tell& tell);

// Highest key plus one from a "Select Max(Key) from Table" query: 1 when there
// is no row or only a null. A plain query of that form also stays above the
// key helper's mark of the table, so a deleted row's key is not shown again; a
// query with conditions gives the highest of its rows plus one. 0 after a
// failure (after the library notice): a save must treat 0 as a failure and roll back.
std::int64_t GetNextId(const db::Connection& cn, std::string_view sql, std::string_view context,
                       const db::Params& params, const Tell& tell);

// True when the query returns at least one row; false after a failure.
bool RecordExists(const db::Connection& cn, std::string_view sql, const db::Params& params, const Tell& tell);

// Character 8 or 9 of the company's NewRes1; "" for another position, "E"
// when the company is missing.
std::string GetNewRes1Flag(int companyId, int position, const db::Connection& cn, const Tell& tell);

// The named field of the first row at or after the first that matches the
// criterion, as text; "" when none matches.
db::Value GetData(db::Recordset& rs, std::string_view criterion, std::string_view fieldName,
                  const Tell& tell);

// ---- the library notices ----

// The critical notice of the data helpers: first line, the error and the
// request to write it down.
Notice LibraryErrorNotice(std::string_view firstLine, const db::Error& e, bool withSource,
                          std::string_view title);
// The information notice after which a library procedure goes on: code, then the error.
Notice LibraryInfoNotice(std::string_view code, long number, std::string_view description,
                         std::string_view source, std::string_view title = "Information message");
Notice LibraryInfoNotice(std::string_view code, const db::Error& e,
                         std::string_view title = "Information message");
// The same for a failure of a control or of anything else.
Notice LibraryInfoNotice(std::string_view code, const std::exception& e,
                         std::string_view title = "Information message");

// ---- dates and numbers ----

// The date new documents propose: the working date, today or the nearer bound.
kv::Date DefWorkDate();
// The key to let through a numeric box (digits, control codes, one point), else 0.
int NumKeyFilter(std::string_view text, int keyCode);
// "#########0.00" style: no grouping, exactly that many decimals (two for 0 or
// fewer), rounded half away from zero.
std::string FormatDec(double value, int decimals);
