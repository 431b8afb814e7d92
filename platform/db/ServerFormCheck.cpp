/*
 * Puts statement texts through the server's translator while the check is on, and lets its refusal
 * reach the caller as an Error. Texts under a SqliteOnly scope, or opening with a word the engine
 * answers itself, are passed by. Accepted texts are remembered process-wide under a mutex.
 */
#include "platform/db/ServerFormCheck.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/PgDialect.h"

namespace db {

namespace {

std::atomic<bool>& Switch() {
    // The environment is read once, at the first call; unset, empty and "0" mean off.
    static std::atomic<bool> on{[] {
        const char* v = std::getenv("KV_SQL_CHECK");
        return v && *v && std::string_view(v) != "0";
    }()};
    return on;
}

// A count rather than a flag, so that an inner scope's end leaves the outer one in force.
thread_local int sqliteOnly = 0;

// What the server connection answers itself, before any translation.
bool AnsweredByTheEngine(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\n' || sql[i] == '\r')) ++i;
    std::size_t e = i;
    while (e < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[e])) != 0)) ++e;
    const std::string head = kv::ToUpper(std::string(sql.substr(i, e - i)));
    for (const char* own : {"PRAGMA", "ANALYZE", "VACUUM", "REINDEX", "BEGIN", "END", "ATTACH", "DETACH"})
        if (head == own) return true;
    return false;
}

}  // namespace

bool ServerFormsChecked() { return Switch().load(); }
void CheckServerForms(bool on) { Switch().store(on); }

SqliteOnly::SqliteOnly() { ++sqliteOnly; }
SqliteOnly::~SqliteOnly() { --sqliteOnly; }

void CheckServerForm(sqlite3* db, const std::string& sql) {
    if (!ServerFormsChecked() || sqliteOnly > 0 || AnsweredByTheEngine(sql)) return;
    static std::mutex mutex;
    static std::unordered_set<std::string> passed;
    {
        // The lock is not held while translating: two threads may translate one text, and the
        // second insert changes nothing.
        std::lock_guard<std::mutex> lock(mutex);
        if (passed.count(sql)) return;
    }
    // SQLite numbers main 0 and temp 1, so attached files start at 2.
    pg::DialectContext ctx;
    ctx.schema = "kv_check";
    // An attached file's alias names a schema of its own on the server.
    for (int i = 2; const char* name = sqlite3_db_name(db, i); ++i)
        ctx.attached[kv::ToLower(name)] = std::string("kv_check_") + name;
    try {
        pg::Translate(sql, ctx);
    } catch (const Error& e) {
        std::fprintf(stderr, "The database server would refuse: %s\n  %s\n", e.what(), sql.c_str());
        throw;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Reached by accepted texts alone; a refused one throws again next time.
    passed.insert(sql);
}

void CheckServerForm(sqlite3* db, const std::string& sql, sqlite3_stmt*& stmt) {
    try {
        CheckServerForm(db, sql);
    } catch (const Error&) {
        // Cleared as well as finalized, so the caller cannot use or finalize it again.
        sqlite3_finalize(stmt);
        stmt = nullptr;
        throw;
    }
}

}  // namespace db
