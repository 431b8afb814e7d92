#pragma once
// Shared between Connection and Recordset; not for the rest of the code.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Value.h"

namespace db {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, std::string_view context = {});
[[noreturn]] void ThrowClosed();
// Makes kv_feed (RowFeed.h) readable on the connection.
void RegisterRowFeed(sqlite3* db);

class StatementObserver;

// What the copies of one Connection share.
struct ConnectionImpl {
    sqlite3* db = nullptr;
    std::string path;
    int transLevel = 0;
    int busyTimeoutMs = 0;  // the connection sets its default
    bool optimizeOnClose = false;
    StatementObserver* observer = nullptr;
    // Bumped at every close so that statements leased before it are finalized, not reused.
    unsigned generation = 0;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> freeStatements;

    ~ConnectionImpl();
    void CloseDb();
    sqlite3* Handle() const {
        if (!db) ThrowClosed();
        return db;
    }
};

// A prepared statement borrowed from the connection's cache and handed back,
// reset, when the lease ends.
class StatementLease {
public:
    StatementLease() = default;
    StatementLease(std::shared_ptr<ConnectionImpl> impl, std::string_view sql);
    StatementLease(StatementLease&& o) noexcept { *this = std::move(o); }
    StatementLease& operator=(StatementLease&& o) noexcept;
    ~StatementLease() { Release(); }

    sqlite3_stmt* get() const { return stmt_; }
    void Bind(const Params& params);
    // Steps once; true while a row is there. Errors are thrown as db::Error.
    bool Step();
    void Release();

private:
    std::shared_ptr<ConnectionImpl> impl_;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
    unsigned generation_ = 0;
};

void BindValue(sqlite3_stmt* stmt, int index, const Value& v);
// The column's value; texts of columns declared as dates come back as dates.
Value ColumnValue(sqlite3_stmt* stmt, int col, bool dateColumn);
bool IsDateDecl(const char* decltype_);

}  // namespace db
