#include "bench/Statements.h"

#include "bench/Floor.h"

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

// The writes with the one-row inserts of each table folded into inserts of
// many rows: the same rows with the fewest statements. An update or a delete
// stays where it was, the inserts before it written before it.
std::vector<Step> Folded(const StatementLog& log) {
    constexpr std::size_t kRows = 100;
    std::vector<Step> steps;
    // The open insert of each text since the last update or delete: its step and rows.
    std::map<std::string_view, std::pair<std::size_t, std::size_t>> open;
    for (const auto& [sql, params] : log.writes) {
        const std::string_view row = RowOf(sql);
        if (row.empty()) {
            open.clear();
            steps.push_back({sql, params});
            continue;
        }
        auto it = open.find(sql);
        if (it != open.end() && it->second.second < kRows) {
            Step& step = steps[it->second.first];
            step.sql += ",";
            step.sql += row.substr(7);  // the tuple, without " VALUES"
            step.params.insert(step.params.end(), params.begin(), params.end());
            ++it->second.second;
            continue;
        }
        open[sql] = {steps.size(), 1};
        steps.push_back({sql, params});
    }
    return steps;
}

}  // namespace

Replayed ReplayWrites(RawStatements& raw, const StatementLog& log) {
    const std::vector<Step> steps = Folded(log);
    // Prepared before the clock starts, as the program's statement cache holds
    // them from the save run before.
    std::vector<sqlite3_stmt*> statements;
    statements.reserve(steps.size());
    for (const Step& step : steps) statements.push_back(raw.Bound(step.sql));
    const auto run = [&](const char* end) {
        raw.Run("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < statements.size(); ++i) {
            sqlite3_stmt* stmt = statements[i];
            sqlite3_reset(stmt);
            BindAll(stmt, steps[i].params, true);
            while (RawStep(raw.Handle(), stmt)) {
            }
        }
        raw.Run(end);
    };
    // Once rolled back first: the save's rolled-back run left the pages it
    // changed out of the cache, and the save itself runs on a warm cache.
    run("ROLLBACK");
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    run("COMMIT");
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            CpuMs() - cpu};
}

void RemoveInserted(db::Connection& cn, const StatementLog& log) {
    static const std::regex insert(R"re(^\s*INSERT\s+INTO\s+"?(\w+)"?\s*\(\s*"?(\w+)"?)re",
                                   std::regex::icase);
    cn.BeginTrans();
    for (const auto& [sql, params] : log.writes) {
        std::smatch m;
        if (params.empty() || !std::regex_search(sql, m, insert)) continue;
        if (kv::IEquals(m[1].str(), "KeyMarks")) continue;  // the marks stay: no key comes back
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
