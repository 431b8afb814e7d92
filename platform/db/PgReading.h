// Reading the program's statements on the way to the server (PgReading.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/PgDialect.h"

namespace db::pg {

// What the engine answers itself rather than the server: the prepared text
// starts with this byte, then the kind and its word.
inline constexpr char kOwn = '\x01';
// After kOwn: statements the server is given as one script, without values.
inline constexpr std::string_view kAsScript = "script\n";

// Ends of the statements of a text, with strings, quoted names and comments
// skipped; a trigger's BEGIN ... END body is one statement.
std::vector<std::string_view> Split(std::string_view text);
// The words of a statement's head, upper case, up to n of them.
std::vector<std::string> Words(std::string_view sql, std::size_t n);
std::string KeepText(std::string_view sql, const DialectContext& ctx);
// The engine's own answer to a statement (kOwn and its kind), or empty.
std::string OwnAnswer(std::string_view sql);
bool Writes(std::string_view serverSql);
// Rows of an insert of listed values alone: 0 for any other statement.
long PlainInsertRows(std::string_view sql);
std::string NumberText(double d);

}  // namespace db::pg
