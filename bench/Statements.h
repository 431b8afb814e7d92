#pragma once
// What a timed piece of code ran on a connection: the statements it prepared
// (for their query plans) and the writes it executed with their values (to
// replay as its raw-SQLite floor).
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Statistics.h"

namespace db {
class Recordset;
}

namespace bench_data {

class StatementLog : public db::StatementObserver {
public:
    void Ran(std::string_view sql) override { ran.emplace(sql); }
    void Executed(std::string_view sql, const db::Params& params) override {
        if (IsWrite(sql)) writes.emplace_back(std::string(sql), params);
    }
    static bool IsWrite(std::string_view sql);

    std::set<std::string> ran;
    std::vector<std::pair<std::string, db::Params>> writes;
};

// Records on cn while it lives.
class Recording {
public:
    Recording(db::Connection& cn, StatementLog& log) : cn_(cn) { db::Observe(cn_, &log); }
    ~Recording() { db::Observe(cn_, nullptr); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

private:
    db::Connection& cn_;
};

// The rows the writes insert.
int InsertedRows(const StatementLog& log);

// Runs the logged writes again in one transaction of their own, committed,
// and gives the milliseconds taken: the floor of the code that wrote them.
double ReplayWrites(db::Connection& cn, const StatementLog& log);

// Deletes the rows the logged inserts added (by their first column, the key),
// so that the code that wrote them can run again on the same data.
void RemoveInserted(db::Connection& cn, const StatementLog& log);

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
