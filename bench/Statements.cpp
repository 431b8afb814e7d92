#include "bench/Statements.h"

#include <chrono>
#include <cstdio>
#include <regex>

#include "platform/base/Text.h"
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

double ReplayWrites(db::Connection& cn, const StatementLog& log) {
    const auto start = std::chrono::steady_clock::now();
    cn.BeginTrans();
    for (const auto& [sql, params] : log.writes) cn.Execute(sql, params);
    cn.CommitTrans();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
