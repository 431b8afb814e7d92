#pragma once
#include <string>
#include <string_view>

namespace db::pg {

// Creates schema kvfn (and the citext extension in it) with the functions the
// program's SQL calls, under SQLite's names and with SQLite's results: the text
// and date functions registered on every SQLite connection, the SQLite built-ins
// the server lacks or reads differently, and kvfn.cast_integer, cast_real,
// cast_text and cast_numeric for CAST with SQLite's conversions; besides them the
// collation kvfn.nocase, the date column type kvfn.isodate and the view
// kvfn.sqlite_master of the connection's own schema. Idempotent (CREATE OR
// REPLACE), run once per database; the search path then puts kvfn ahead of
// pg_catalog. trim is a keyword of the server: call it as "trim"(...).
// A numeric of scale 0 stands for a whole number, any other scale for a real.
// It ends with CaseFreeColumnsScript.
std::string_view ServerFunctionScript();

// One statement: every file's case-free column (kCaseFreeColumns) still held as
// citext, as files made before it became plain text hold it, made plain text.
// Run with the function script, so once per database as the program changes.
std::string CaseFreeColumnsScript();

// The program's own text functions added so far (db::AddTextFunction) as kvfn
// functions taking any of the SQL's argument types, NULL read as empty text.
// Idempotent; run after ServerFunctionScript, and again once more are added.
std::string ProgramFunctionScript();

}  // namespace db::pg
