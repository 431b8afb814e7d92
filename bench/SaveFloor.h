#pragma once
// A document's save, edit or delete beside its floor: the same writes through
// plain SQLite. The program runs once first inside transactions that are
// rolled back, logging every write with its values on each file; the floor
// replays those writes with prepared statements, each bound and stepped (the
// rows the program fed in one statement by one insert over them), in one
// committed transaction a file, checked each time to change as many rows
// as the program did. Between the floor and the program each iteration puts
// the files back (the floor's document taken away, or made again) with
// committed writes, so both run on a warm page cache.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "shell/WorkingContext.h"

// The pre-update hook, which the system's SQLite is built with; its header
// declares it only under the build's own switch.
extern "C" {
void* sqlite3_preupdate_hook(
    sqlite3*, void (*)(void*, sqlite3*, int, const char*, const char*, sqlite3_int64, sqlite3_int64), void*);
int sqlite3_preupdate_new(sqlite3*, int, sqlite3_value**);
int sqlite3_preupdate_old(sqlite3*, int, sqlite3_value**);
int sqlite3_preupdate_count(sqlite3*);
int sqlite3_preupdate_depth(sqlite3*);
}

namespace bench_data {

inline db::Value FromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return db::null;
        default:
            return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                               static_cast<std::size_t>(sqlite3_value_bytes(v)));
    }
}

// One file the program writes: its connection, its plain statements, the
// writes of the recorded run and the rows they changed (triggers' included).
struct LoggedFile {
    db::Connection* cn;
    std::unique_ptr<RawStatements> raw;
    StatementLog log, made;  // the program's writes; the writes that made its document
    long long changed = 0;
};

// The rows a statement over the row feed (db::InsertFed) inserts, which the
// connection's log does not see (the one way the bench finds them): caught as
// SQLite inserts them (the
// statement's own rows, not its triggers') and put in the log in their place,
// as one-row inserts of every column of their table.
class FedRows {
public:
    FedRows(sqlite3* db, StatementLog& log) : db_(db), log_(log) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &FedRows::Started, this);
        sqlite3_preupdate_hook(db_, &FedRows::Changing, this);
    }
    ~FedRows() {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        sqlite3_preupdate_hook(db_, nullptr, nullptr);
    }
    FedRows(const FedRows&) = delete;
    FedRows& operator=(const FedRows&) = delete;

    // Names the columns of the caught rows' inserts, once the run is over.
    static void NameColumns(StatementLog& log, RawStatements& raw) {
        std::map<std::string, std::string> named;
        for (auto& [sql, params] : log.writes) {
            if (!sql.starts_with(kMark)) continue;
            const std::string table = sql.substr(kMark.size());
            std::string& text = named[table];
            if (text.empty()) {
                std::string columns, marks;
                sqlite3_stmt* st = raw.Bound("SELECT name FROM pragma_table_info(?)", {table});
                while (RawStep(raw.Handle(), st)) {
                    columns += (columns.empty() ? "" : ", ") +
                               std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                    marks += marks.empty() ? "?" : ", ?";
                }
                text = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")" +
                       std::string(kFedTail);
            }
            sql = text;
        }
    }

    // Ends the caught rows' inserts, so a replay writes a run of them by one
    // insert over the rows, as the program did.
    static constexpr std::string_view kFedTail = " -- fed";

    // The caught rows' inserts as plain one-row inserts, for a replay that
    // folds a table's rows itself (bench/Statements.h's ReplayWrites).
    static void Unmark(StatementLog& log) {
        for (auto& [sql, params] : log.writes)
            if (sql.ends_with(kFedTail)) sql.erase(sql.size() - kFedTail.size());
    }

private:
    static constexpr std::string_view kMark =
        "\x01"
        "fed ";
    static int Started(unsigned, void* self, void* stmt, void* text) {
        const char* sql = static_cast<const char*>(text);
        if (sql && !std::string_view(sql).starts_with("--")) {
            auto* f = static_cast<FedRows*>(self);
            f->fed_ = std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).find("kv_feed(") !=
                      std::string_view::npos;
            if (f->fed_) ++f->log_.statements;  // one write, whatever rows it feeds
        }
        return 0;
    }
    static void Changing(void* self, sqlite3* db, int op, const char*, const char* table, sqlite3_int64,
                         sqlite3_int64) {
        auto* f = static_cast<FedRows*>(self);
        if (!f->fed_ || op != SQLITE_INSERT || sqlite3_preupdate_depth(db) != 0) return;
        db::Params row;
        for (int i = 0; i < sqlite3_preupdate_count(db); ++i) {
            sqlite3_value* v = nullptr;
            sqlite3_preupdate_new(db, i, &v);
            row.push_back(FromSqlite(v));
        }
        f->log_.writes.emplace_back(std::string(kMark) + table, std::move(row));
    }

    sqlite3* db_;
    StatementLog& log_;
    bool fed_ = false;
};

inline std::vector<LoggedFile> DocumentFiles() {
    WorkingContext& c = Ctx();
    std::vector<LoggedFile> files;
    for (db::Connection* cn : {&c.cnTrn, &c.cnMst, &c.cnSet, &c.cnWork})
        files.push_back({cn, std::make_unique<RawStatements>(*cn), {}, {}, 0});
    return files;
}

// Runs the logged writes in one transaction, committed or (for work the
// program rolls back itself) rolled back: the rows they changed.
inline long long ReplayInOne(RawStatements& raw,
                             const std::vector<std::pair<std::string, db::Params>>& writes,
                             bool commit = true) {
    const long long before = sqlite3_total_changes64(raw.Handle());
    raw.Run("BEGIN IMMEDIATE");
    static const bool trace = std::getenv("KV_FLOOR_TRACE") != nullptr;
    bool feeding = false;
    for (std::size_t i = 0; i < writes.size();) {
        const std::string& sql = writes[i].first;
        const double cpu = trace ? CpuMs() : 0;
        if (sql.ends_with(FedRows::kFedTail)) {
            if (!feeding) EnsureFloorRows(raw.Handle());
            feeding = true;
            std::size_t end = i + 1;
            while (end < writes.size() && writes[end].first == sql) ++end;
            const int columns = static_cast<int>(writes[i].second.size());
            StepRows(raw.Bound(FeedSql(sql.substr(0, sql.find(") VALUES (") + 1), columns)), columns, end - i,
                     [&writes, i](std::size_t r, int c, sqlite3_context* out) {
                         ResultValue(out, writes[i + r].second[static_cast<std::size_t>(c)]);
                     });
            i = end;
        } else {
            sqlite3_stmt* st = raw.Bound(sql);
            BindAll(st, writes[i].second, true);
            while (RawStep(raw.Handle(), st)) {
            }
            ++i;
        }
        if (trace && CpuMs() - cpu > 0.2)
            std::fprintf(stderr, "%7.2f ms %.100s\n", CpuMs() - cpu, sql.c_str());
    }
    raw.Run(commit ? "COMMIT" : "ROLLBACK");
    return sqlite3_total_changes64(raw.Handle()) - before;
}

// How the files are put back after the floor: its new document's rows taken
// away; nothing (a change the floor repeats as often as it likes); or the
// document it edited or deleted made again: what the floor and the document's
// save inserted taken away, and the save's writes (prepare's, kept from its
// first run) run again, without the key marks, which only move on; or, for
// work the program rolls back itself, the floor's transaction rolled back too.
enum class UndoFloor { RemoveInserted, Nothing, MakeAgain, RollBack };

// prepare runs untimed before the recorded run and before each of the
// program's; program does the save (or edit or delete) and gives what it made.
template <class Prepare, class Program>
void WritesAgainstFloor(benchmark::State& state, Prepare prepare, Program program,
                        UndoFloor undo = UndoFloor::RemoveInserted) {
    using Clock = std::chrono::steady_clock;
    std::vector<LoggedFile> files = DocumentFiles();
    // Runs what, logging every file's writes into log.
    const auto recorded = [&](StatementLog LoggedFile::*log, const auto& what) {
        std::vector<std::unique_ptr<FedRows>> fed;
        for (LoggedFile& f : files) {
            db::Observe(*f.cn, &(f.*log));
            fed.push_back(std::make_unique<FedRows>(f.raw->Handle(), f.*log));
        }
        what();
        fed.clear();
        for (LoggedFile& f : files) {
            db::Observe(*f.cn, nullptr);
            FedRows::NameColumns(f.*log, *f.raw);
        }
    };
    // Once for real first, as a desk's first save of the day makes the key
    // marks and reads the masters.
    prepare();
    benchmark::DoNotOptimize(program());
    if (undo == UndoFloor::MakeAgain)
        recorded(&LoggedFile::made, prepare);
    else
        prepare();
    recorded(&LoggedFile::log, [&] {
        for (LoggedFile& f : files) {
            f.cn->BeginTrans();
            f.changed = sqlite3_total_changes64(f.raw->Handle());
        }
        benchmark::DoNotOptimize(program());
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            it->changed = sqlite3_total_changes64(it->raw->Handle()) - it->changed;
            it->cn->RollbackTrans();
        }
    });
    if (std::getenv("KV_FLOOR_TRACE"))
        for (LoggedFile& f : files)
            for (const auto& [sql, params] : f.log.writes) std::fprintf(stderr, "  %.110s\n", sql.c_str());
    static const std::regex keyMarks(R"(^\s*UPDATE\s+KeyMarks\b)", std::regex::icase);
    for (LoggedFile& f : files) {
        std::erase_if(f.made.writes, [](const auto& w) { return std::regex_search(w.first, keyMarks); });
        // The floor writes the same mark, never behind the program's own.
        for (auto& [sql, params] : f.log.writes)
            if (sql == "UPDATE KeyMarks SET LastId = ? WHERE TblName = ?")
                sql = "UPDATE KeyMarks SET LastId = max(LastId, ?) WHERE TblName = ?";
    }
    const auto putBack = [&] {
        for (LoggedFile& f : files) {
            if (f.log.writes.empty()) continue;
            if (undo == UndoFloor::RemoveInserted) RemoveInserted(*f.cn, f.log);
            if (undo == UndoFloor::MakeAgain && !f.made.writes.empty()) {
                RemoveInserted(*f.cn, f.log);
                RemoveInserted(*f.cn, f.made);
                ReplayInOne(*f.raw, f.made.writes);
            }
        }
    };
    // Once untimed, so the statements are prepared and the pages read, as the
    // program's are after its first run.
    for (LoggedFile& f : files)
        if (!f.log.writes.empty()) ReplayInOne(*f.raw, f.log.writes, undo != UndoFloor::RollBack);
    putBack();
    double programMs = 0, floorMs = 0, programCpu = 0, floorCpu = 0;
    int rows = 0, writes = 0;
    for (LoggedFile& f : files) {
        rows += InsertedRows(f.log);
        writes += static_cast<int>(f.log.writes.size());
    }
    for (auto _ : state) {
        state.PauseTiming();
        bool same = true;
        auto start = Clock::now();
        double cpu = CpuMs();
        for (LoggedFile& f : files)
            if (!f.log.writes.empty()) {
                const long long changed = ReplayInOne(*f.raw, f.log.writes, undo != UndoFloor::RollBack);
                if (changed != f.changed)
                    std::fprintf(stderr, "%s: the program changed %lld rows, the floor %lld\n",
                                 f.cn->Path().c_str(), f.changed, changed);
                same = changed == f.changed && same;
            }
        floorCpu += CpuMs() - cpu;
        floorMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!same) {
            state.SkipWithError("the floor changed other rows than the program");
            return;
        }
        putBack();
        prepare();
        state.ResumeTiming();
        start = Clock::now();
        cpu = CpuMs();
        benchmark::DoNotOptimize(program());
        programCpu += CpuMs() - cpu;
        programMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    FloorChecked(state);  // each iteration: as many rows changed as the program changed
    state.counters["rows"] = rows;
    state.counters["statements"] = writes;
    state.counters["cpu_ms"] = programCpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = programCpu / floorCpu;
    state.counters["x_wall"] = programMs / floorMs;
}

// ---- the plain floor of a save: its rows, not its statements ----

// A row a write changed, as SQLite's pre-update hook sees it: depth 0 for the
// statement's own rows, more for its triggers'.
struct ChangedRow {
    int op = 0;  // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    int depth = 0;
    std::string table;
    sqlite3_int64 oldKey = 0, newKey = 0;
    db::Params before, after;  // the row's columns before and after (what the op has)

    bool operator==(const ChangedRow&) const = default;
};

// Catches every row change on a handle while it lives.
class RowCapture {
public:
    RowCapture(sqlite3* db, std::vector<ChangedRow>& rows) : db_(db), rows_(rows) {
        sqlite3_preupdate_hook(db_, &RowCapture::Changing, this);
    }
    ~RowCapture() { sqlite3_preupdate_hook(db_, nullptr, nullptr); }
    RowCapture(const RowCapture&) = delete;
    RowCapture& operator=(const RowCapture&) = delete;

private:
    static void Changing(void* self, sqlite3* db, int op, const char*, const char* table,
                         sqlite3_int64 oldKey, sqlite3_int64 newKey) {
        ChangedRow row{op, sqlite3_preupdate_depth(db), table, oldKey, newKey, {}, {}};
        for (int i = 0; i < sqlite3_preupdate_count(db); ++i) {
            sqlite3_value* v = nullptr;
            if (op != SQLITE_INSERT && sqlite3_preupdate_old(db, i, &v) == SQLITE_OK)
                row.before.push_back(FromSqlite(v));
            if (op != SQLITE_DELETE && sqlite3_preupdate_new(db, i, &v) == SQLITE_OK)
                row.after.push_back(FromSqlite(v));
        }
        static_cast<RowCapture*>(self)->rows_.push_back(std::move(row));
    }

    sqlite3* db_;
    std::vector<ChangedRow>& rows_;
};

// The least statements that write the rows: each of the program's own rows
// (not its triggers', which the same triggers make again) as a plain insert
// of every column (a run of rows of one table by one insert of many rows, as
// many as one statement binds), an update of the columns it changed by rowid,
// or a delete by rowid.
inline std::vector<std::pair<std::string, db::Params>> PlainWrites(RawStatements& raw,
                                                                   const std::vector<ChangedRow>& rows) {
    std::map<std::string, std::vector<std::string>> columns;
    const auto columnsOf = [&](const std::string& table) -> const std::vector<std::string>& {
        auto& names = columns[table];
        if (names.empty()) {
            sqlite3_stmt* st = raw.Bound("SELECT name FROM pragma_table_info(?)", {table});
            while (RawStep(raw.Handle(), st))
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        return names;
    };
    const auto bindable =
        static_cast<std::size_t>(sqlite3_limit(raw.Handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    std::vector<std::pair<std::string, db::Params>> writes;
    std::string insertOf;  // the table of the insert the last write is, with room for more rows
    for (const ChangedRow& r : rows) {
        if (r.depth != 0) continue;
        const auto& names = columnsOf(r.table);
        if (r.op == SQLITE_INSERT) {
            std::string marks;
            for (std::size_t i = 0; i < names.size(); ++i) marks += i ? ", ?" : "(?";
            marks += ")";
            if (insertOf == r.table && writes.back().second.size() + r.after.size() <= bindable) {
                writes.back().first += ", " + marks;
            } else {
                std::string list;
                for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
                writes.emplace_back("INSERT INTO " + r.table + " (" + list + ") VALUES " + marks,
                                    db::Params{});
                insertOf = r.table;
            }
            auto& params = writes.back().second;
            params.insert(params.end(), r.after.begin(), r.after.end());
            continue;
        }
        insertOf.clear();
        if (r.op == SQLITE_DELETE) {
            writes.emplace_back("DELETE FROM " + r.table + " WHERE rowid = ?",
                                db::Params{static_cast<long long>(r.oldKey)});
        } else {
            std::string set;
            db::Params params;
            for (std::size_t i = 0; i < names.size() && i < r.after.size(); ++i) {
                if (r.before[i] == r.after[i]) continue;
                set += (set.empty() ? "" : ", ") + names[i] + " = ?";
                params.push_back(r.after[i]);
            }
            if (set.empty()) continue;  // a row written with what it held
            params.emplace_back(static_cast<long long>(r.oldKey));
            writes.emplace_back("UPDATE " + r.table + " SET " + set + " WHERE rowid = ?", params);
        }
    }
    return writes;
}

// The first row in which two captures differ, as text; empty when they agree.
inline std::string FirstDifference(const std::vector<ChangedRow>& program,
                                   const std::vector<ChangedRow>& floor) {
    const auto text = [](const ChangedRow& r) {
        std::string t = std::to_string(r.op) + " " + r.table + " depth " + std::to_string(r.depth) + " key " +
                        std::to_string(r.oldKey) + "/" + std::to_string(r.newKey) + ":";
        for (const auto& v : r.after) t += " " + v.ToString();
        return t;
    };
    for (std::size_t i = 0; i < std::max(program.size(), floor.size()); ++i) {
        if (i < program.size() && i < floor.size() && program[i] == floor[i]) continue;
        return "row " + std::to_string(i) + ": program " + (i < program.size() ? text(program[i]) : "none") +
               "; floor " + (i < floor.size() ? text(floor[i]) : "none");
    }
    return {};
}

}  // namespace bench_data
