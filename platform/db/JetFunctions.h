#pragma once
struct sqlite3;

namespace db {

// Makes the text and date functions of the stored queries' dialect callable
// from SQL: Ucase, Lcase, Val, Format (dates), Year, Month, Day, Mid, Len.
// Trim, LTrim and RTrim are SQLite's own. LEFT and RIGHT are join keywords to
// SQLite and cannot name functions: write substr(x, 1, n) and substr(x, -n).
void RegisterJetFunctions(sqlite3* db);

}  // namespace db
