#pragma once
#include <string_view>

namespace db::pg {

// Creates schema kvfn (and the citext extension) with the functions the program's SQL
// calls, SQLite's names and results; idempotent (CREATE OR REPLACE), run once per database.
std::string_view ServerFunctionScript();

}  // namespace db::pg
