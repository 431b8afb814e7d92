#include "bench/Statements.h"

#include "bench/Floor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <stdexcept>

#include <sqlite3.h>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Internal.h"
#include "platform/db/Recordset.h"

namespace bench_data {

namespace {

std::string Head(std::string_view sql) { return kv::ToUpper(kv::Trim(sql.substr(0, 8))); }

// Placeholders outside quotes.
std::size_t Placeholders(std::string_view sql) {
    std::size_t n = 0;
    bool quoted = false;
    for (const char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) ++n;
    }
    return n;
}

}  // namespace

bool StatementLog::IsWrite(std::string_view sql) {
    const std::string head = Head(sql);
    return head.starts_with("INSERT") || head.starts_with("UPDATE") || head.starts_with("DELETE");
}

Recording::Recording(db::Connection& cn, StatementLog& log) : cn_(cn) { db::Observe(cn_, &log); }

namespace {

// The one value of a query through plain SQLite on the handle, 0 for none.
long long RawNumber(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    const long long n = RawStep(db, stmt) ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return n;
}

}  // namespace

void StatementLog::Ran(std::string_view sql) { ran.emplace(sql); }

int InsertedRows(const StatementLog& log) {
    int n = 0;
    for (const auto& [sql, params] : log.writes) n += Head(sql).starts_with("INSERT") ? 1 : 0;
    return n;
}

sqlite3* RawHandle(const db::Connection& cn) { return cn.impl().Handle(); }

RawStatements::~RawStatements() {
    for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
}

sqlite3_stmt* RawStatements::Bound(const std::string& sql, const db::Params& params) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
        it = prepared_.emplace(sql, stmt).first;
    }
    sqlite3_stmt* stmt = it->second;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindAll(stmt, params);
    return stmt;
}

void BindAll(sqlite3_stmt* stmt, const db::Params& params, bool inPlace) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const db::Value& v = params[i];
        const int at = static_cast<int>(i) + 1;
        switch (v.type()) {
            case db::Value::Type::Empty:
            case db::Value::Type::Null:
                sqlite3_bind_null(stmt, at);
                break;
            case db::Value::Type::Integer:
                sqlite3_bind_int64(stmt, at, v.ToLong());
                break;
            case db::Value::Type::Double:
                sqlite3_bind_double(stmt, at, v.ToDouble());
                break;
            case db::Value::Type::Text: {
                const std::string* text = v.text();
                sqlite3_bind_text(stmt, at, text->data(), static_cast<int>(text->size()),
                                  inPlace ? SQLITE_STATIC : SQLITE_TRANSIENT);
                break;
            }
            case db::Value::Type::Date: {
                const std::string text = v.ToDate().ToIso();
                sqlite3_bind_text(stmt, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }
}

bool RawStep(sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    return false;
}

void RawStatements::Run(const std::string& sql, const db::Params& params) {
    sqlite3_stmt* stmt = Bound(sql, params);
    while (RawStep(db_, stmt)) {
    }
    sqlite3_reset(stmt);
}

long long RawRows(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    RawStatements raw(cn);
    sqlite3_stmt* stmt = raw.Bound(sql, params);
    long long rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (RawStep(raw.Handle(), stmt)) {
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) sqlite3_column_text(stmt, c);
        ++rows;
    }
    return rows;
}

namespace {

// The row of a plain one-row insert: the text from its VALUES on, or empty for
// any other write.
std::string_view RowOf(std::string_view sql) {
    if (!Head(sql).starts_with("INSERT")) return {};
    const std::string upper = kv::ToUpper(sql);
    const auto values = upper.rfind(" VALUES");
    if (values == std::string::npos || upper.find("SELECT") != std::string::npos ||
        upper.find(" ON ") != std::string::npos || upper.find("RETURNING") != std::string::npos)
        return {};
    const std::string row = kv::Trim(sql.substr(values + 7));
    if (row.empty() || row.front() != '(' || row.back() != ')' || row.find("),") != std::string_view::npos)
        return {};
    return sql.substr(values);
}

// One statement of the replay: its text and the values of every row it writes.
struct Step {
    std::string sql;
    db::Params params;
};

// The number of values an update sets when it sets every column it names to a
// value of its own ("UPDATE T SET a = ?, b = ? WHERE ..."), else 0: a later
// run of the same text on the same row then leaves nothing of this one.
std::size_t PlainSets(std::string_view sql) {
    static const std::regex plain(
        R"re(^\s*UPDATE\s+"?\w+"?\s+SET\s+((?:"?\w+"?\s*=\s*\?\s*,\s*)*"?\w+"?\s*=\s*\?)\s+WHERE\s)re",
        std::regex::icase);
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(sql.begin(), sql.end(), m, plain)) return 0;
    const std::string sets = m[1].str();
    return static_cast<std::size_t>(std::count(sets.begin(), sets.end(), '?'));
}

// The writes with the one-row inserts of each table folded into inserts of
// many rows, and an update that a later one of the same text and row
// overwrites left out (a key mark raised a key at a time is raised once): the
// same rows with the fewest statements, each of up to maxValues values (a
// statement's start and end cost more than a row). An update or a delete
// stays where it was, the inserts before it written before it.
std::vector<Step> Folded(const StatementLog& log, std::size_t maxValues) {
    // The writes that a later update overwrites whole.
    std::vector<bool> overwritten(log.writes.size(), false);
    std::map<std::string, std::size_t> lastOf;  // the text and its row's values
    for (std::size_t i = 0; i < log.writes.size(); ++i) {
        const auto& [sql, params] = log.writes[i];
        const std::size_t sets = PlainSets(sql);
        if (sets == 0 || sets > params.size()) continue;
        std::string row = sql;
        for (std::size_t p = sets; p < params.size(); ++p)
            row += '\x1f' + std::to_string(static_cast<int>(params[p].type())) + params[p].ToString();
        const auto it = lastOf.find(row);
        if (it != lastOf.end()) overwritten[it->second] = true;
        lastOf[row] = i;
    }
    std::vector<Step> steps;
    // The open insert of each text since the last update or delete: its step.
    std::map<std::string_view, std::size_t> open;
    for (std::size_t i = 0; i < log.writes.size(); ++i) {
        if (overwritten[i]) continue;
        const auto& [sql, params] = log.writes[i];
        const std::string_view row = RowOf(sql);
        if (row.empty()) {
            open.clear();
            steps.push_back({sql, params});
            continue;
        }
        auto it = open.find(sql);
        if (it != open.end() && steps[it->second].params.size() + params.size() <= maxValues) {
            Step& step = steps[it->second];
            step.sql += ",";
            step.sql += row.substr(7);  // the tuple, without " VALUES"
            step.params.insert(step.params.end(), params.begin(), params.end());
            continue;
        }
        open[sql] = steps.size();
        steps.push_back({sql, params});
    }
    return steps;
}

}  // namespace

Replayed ReplayWrites(RawStatements& raw, const StatementLog& log, const std::function<void()>& undo) {
    const std::vector<Step> steps =
        Folded(log, static_cast<std::size_t>(sqlite3_limit(raw.Handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1)));
    // Prepared before the clock starts, as the program's statement cache holds
    // them from the save run before.
    std::vector<sqlite3_stmt*> statements;
    statements.reserve(steps.size());
    for (const Step& step : steps) statements.push_back(raw.Bound(step.sql));
    // Whether each statement changed a row: one that changes none (a delete of
    // a new document's lines) is no part of the least work.
    std::vector<bool> changes(steps.size(), true);
    const auto run = [&](const char* end) {
        raw.Run("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < statements.size(); ++i) {
            if (!changes[i]) continue;
            sqlite3_stmt* stmt = statements[i];
            sqlite3_reset(stmt);
            BindAll(stmt, steps[i].params, true);
            while (RawStep(raw.Handle(), stmt)) {
            }
            changes[i] = sqlite3_changes64(raw.Handle()) > 0;
        }
        raw.Run(end);
    };
    // Once first, committed and undone: a rollback would leave the pages it
    // changed out of the cache, where the code itself runs after the floor's
    // rows were committed and deleted, on a warm cache. It also finds the
    // statements that change nothing.
    if (undo) {
        run("COMMIT");
        undo();
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    run("COMMIT");
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            CpuMs() - cpu};
}

void NewRows::Mark(const db::Connection& cn, const StatementLog& log) {
    static const std::regex insert(R"re(^\s*INSERT\s+INTO\s+"?(\w+)"?\s*\(\s*"?(\w+)"?)re",
                                   std::regex::icase);
    tables_.clear();
    // Every insert that ran, whether its values reached the log or not.
    for (const std::string& sql : log.ran) {
        std::smatch m;
        if (!std::regex_search(sql, m, insert) || kv::IEquals(m[1].str(), "KeyMarks")) continue;
        if (tables_.contains(m[1].str())) continue;
        tables_[m[1].str()] = {m[2].str(), RawNumber(RawHandle(cn), "SELECT COALESCE(MAX(" + m[2].str() +
                                                                        "), 0) FROM " + m[1].str())};
    }
}

std::map<std::string, long long> NewRows::Count(const db::Connection& cn) const {
    std::map<std::string, long long> counts;
    for (const auto& [table, t] : tables_)
        counts[table] = RawNumber(RawHandle(cn), "SELECT count(*) FROM " + table + " WHERE " + t.key + " > " +
                                                     std::to_string(t.highest));
    return counts;
}

void RemoveInserted(db::Connection& cn, const StatementLog& log, bool marksToo) {
    static const std::regex insert(R"re(^\s*INSERT\s+INTO\s+"?(\w+)"?\s*\(\s*"?(\w+)"?)re",
                                   std::regex::icase);
    cn.BeginTrans();
    for (const auto& [sql, params] : log.writes) {
        std::smatch m;
        if (params.empty() || !std::regex_search(sql, m, insert)) continue;
        if (kv::IEquals(m[1].str(), "KeyMarks") && !marksToo) continue;  // the marks stay: no key comes back
        cn.Execute("DELETE FROM " + m[1].str() + " WHERE " + m[2].str() + " = ?", {params.front()});
    }
    cn.CommitTrans();
}

std::vector<std::pair<std::string, std::vector<std::string>>> Scans(const db::Connection& cn,
                                                                    const std::set<std::string>& statements) {
    std::vector<std::pair<std::string, std::vector<std::string>>> scans;
    for (const std::string& sql : statements) {
        const std::string head = Head(sql);
        if (!(head.starts_with("SELECT") || head.starts_with("UPDATE") || head.starts_with("DELETE") ||
              head.starts_with("WITH")))
            continue;
        db::Params unbound(Placeholders(sql), db::Value(db::null));
        std::vector<std::string> plan;
        bool scan = false;
        try {
            db::Recordset rs;
            for (rs.Open(cn, "EXPLAIN QUERY PLAN " + sql, unbound); !rs.Eof(); rs.MoveNext()) {
                const std::string line = rs["detail"].ToString();
                plan.push_back(line);
                // A walk over a whole table; one over a covering index of a key is a lookup.
                if (line.starts_with("SCAN ") && line.find("CONSTANT ROW") == std::string::npos) scan = true;
            }
        } catch (const db::Error&) {
            continue;  // a statement of another file
        }
        if (scan) scans.emplace_back(sql, std::move(plan));
    }
    return scans;
}

void PrintScans(const db::Connection& cn, const std::set<std::string>& statements, const char* what) {
    const auto scans = Scans(cn, statements);
    std::printf("\nStatements of %s whose plan walks a table (%zu of %zu):\n", what, scans.size(),
                statements.size());
    for (const auto& [sql, plan] : scans) {
        std::printf("  %s\n", sql.c_str());
        for (const auto& line : plan) std::printf("      %s\n", line.c_str());
    }
}

double Drain(db::Recordset& rs) {
    double sum = 0;
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i) sum += rs[i].ToDouble();
    return sum;
}

}  // namespace bench_data
