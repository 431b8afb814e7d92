#pragma once
// What a timed piece of code ran on a connection: the statements it prepared
// (for their query plans) and the writes it executed with their values (to
// replay as its raw-SQLite floor).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Statistics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class Recordset;
}

namespace bench_data {

class StatementLog : public db::StatementObserver {
public:
    void Ran(std::string_view sql) override;
    void Executed(std::string_view sql, const db::Params& params) override {
        if (!IsWrite(sql)) return;
        writes.emplace_back(std::string(sql), params);
        ++statements;
    }
    static bool IsWrite(std::string_view sql);

    std::set<std::string> ran;
    std::vector<std::pair<std::string, db::Params>> writes;
    int statements = 0;  // the write statements run
};

// Records on cn while it lives.
class Recording {
public:
    Recording(db::Connection& cn, StatementLog& log);
    ~Recording() { db::Observe(cn_, nullptr); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

private:
    db::Connection& cn_;
};

// The rows the writes insert.
int InsertedRows(const StatementLog& log);

// Plain SQLite on a connection's own handle, so a floor reads the same file
// through the same page cache with nothing of the database layer between.
sqlite3* RawHandle(const db::Connection& cn);

// Statements prepared once and kept, as a plain program keeps them.
class RawStatements {
public:
    explicit RawStatements(const db::Connection& cn) : db_(RawHandle(cn)) {}
    ~RawStatements();
    RawStatements(const RawStatements&) = delete;
    RawStatements& operator=(const RawStatements&) = delete;

    // The statement of sql, reset, with params bound.
    sqlite3_stmt* Bound(const std::string& sql, const db::Params& params = {});
    // Runs a statement without rows (BEGIN, COMMIT, a write); throws on an error.
    void Run(const std::string& sql, const db::Params& params = {});
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

// Binds params to the statement's placeholders in their order; inPlace binds
// texts without a copy, for values that outlive the statement's steps.
void BindAll(sqlite3_stmt* stmt, const db::Params& params, bool inPlace = false);

// Steps a bound statement: true while a row is there; throws on an error.
bool RawStep(sqlite3* db, sqlite3_stmt* stmt);

// The rows of a query through plain SQLite on the connection's handle, every
// column of each read as the text or number it holds: a query floor's reads.
long long RawRows(const db::Connection& cn, const std::string& sql, const db::Params& params = {});

// Runs the logged writes again with plain SQLite prepared statements, in one
// transaction of their own, committed, and gives the milliseconds taken (wall
// and CPU): the floor of the code that wrote them. A first run, untimed, is
// committed and then undone by undo; without undo (writes that cannot be
// undone, such as deletes) the one run is timed.
struct Replayed {
    double wallMs = 0, cpuMs = 0;
};
Replayed ReplayWrites(RawStatements& raw, const StatementLog& log, const std::function<void()>& undo = {});

// The rows each table the logged code inserted into holds above its highest key
// at the time of Mark: taken after a replay and again after the code ran for
// real, the two must agree, or the replay did not write the code's rows.
class NewRows {
public:
    void Mark(const db::Connection& cn, const StatementLog& log);
    std::map<std::string, long long> Count(const db::Connection& cn) const;

private:
    struct Table {
        std::string key;
        long long highest = 0;
    };
    std::map<std::string, Table> tables_;
};

// Deletes the rows the logged inserts added (by their first column, the key),
// so that the code that wrote them can run again on the same data; the key
// marks it added stay unless marksToo.
void RemoveInserted(db::Connection& cn, const StatementLog& log, bool marksToo = false);

// The statements whose query plan still walks a whole table: each with its
// plan lines, from EXPLAIN QUERY PLAN on cn.
std::vector<std::pair<std::string, std::vector<std::string>>> Scans(const db::Connection& cn,
                                                                    const std::set<std::string>& statements);

// Prints the statements whose plan walks a whole table, each with its plan,
// under a heading of what ran them.
void PrintScans(const db::Connection& cn, const std::set<std::string>& statements, const char* what);

// Every value of every row read, so a query's rows are really read.
double Drain(db::Recordset& rs);

}  // namespace bench_data
