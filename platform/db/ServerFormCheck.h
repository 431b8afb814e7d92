#pragma once
// Test runs: every statement text an SQLite connection prepares passes once
// through the server translator, so a statement the server would refuse fails
// in the fast run on files rather than only in the run on the server.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// On while KV_SQL_CHECK is set (ctest sets it for every test) or after CheckServerForms(true).
bool ServerFormsChecked();
void CheckServerForms(bool on);

// Within its scope the thread's statements are the SQLite engine's own (a row
// id read along, the schema read from SQLite's tables): never sent to the
// server, so not checked.
class SqliteOnly {
public:
    SqliteOnly();
    ~SqliteOnly();
    SqliteOnly(const SqliteOnly&) = delete;
    SqliteOnly& operator=(const SqliteOnly&) = delete;
};

// Throws the translator's db::Error for a text it refuses (the second form
// having finalized stmt); a text passes once a process.
void CheckServerForm(sqlite3* db, const std::string& sql);
void CheckServerForm(sqlite3* db, const std::string& sql, sqlite3_stmt*& stmt);

}  // namespace db
