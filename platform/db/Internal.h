#pragma once
// Shared between Connection and Recordset; not for the rest of the code.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/PgDialect.h"
#include "platform/db/Value.h"

namespace db {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, std::string_view context = {});
[[noreturn]] void ThrowClosed();
// A text bound as a value must hold no NUL character.
void RefuseNul(std::string_view text);
// Makes kv_feed (RowFeed.h) readable on the connection.
void RegisterRowFeed(sqlite3* db);

class StatementObserver;

namespace pg {
// A statement sent ahead of the next one, in the same round trip, its result
// never read (PgEngine.cpp).
struct Queued {
    enum class Kind {
        Write,  // a row written whose count the caller was told already
        Step,   // a savepoint's step
        LetGo,  // prepared statements let go: sent even after a rollback
    };
    Kind kind;
    std::string text;  // the server's form
    Params params;
    bool clearsFailure = false;  // a rollback to a savepoint: the failure it undid no longer counts
};
// What the engine reads of a statement in the server's form: read once a
// text, as a save runs the same long inserts again and again.
struct TextFacts {
    std::string head;     // the first word, upper case
    long insertRows = 0;  // rows of an insert of listed values alone
    bool writes = false;
};
}  // namespace pg

// What the copies of one Connection share: an SQLite file's handle, or a
// session of the database server with the file's schema.
struct ConnectionImpl {
    sqlite3* db = nullptr;
    PGconn* pg = nullptr;
    int pgProcess = 0;           // the process that opened the session: a forked child's copy is its parent's
    bool readOnly = false;       // opened for reading only
    pg::DialectContext dialect;  // the file's schema and the files attached to it
    bool writeLocked = false;    // the open server transaction holds the file's writer lock
    unsigned long long schemaOid = 0;  // the server's schema as opened: a restore makes another
    unsigned holdEpoch = 0;            // the desk's holds as they stood when the schema was last seen
    bool broken = false;               // the session failed a rollback: made anew at its next use
    std::string txid;                  // the open write transaction's id, as the server numbers it
    std::unordered_map<std::string, std::string> translated;  // texts of one statement only
    std::unordered_map<std::string, pg::TextFacts> facts;     // by the server's form
    // Server: statements the session has prepared, by text and value types,
    // with their names; the most recently used first in `preparedUse`.
    struct PreparedName {
        std::string name;
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, PreparedName> prepared;
    std::list<std::string> preparedUse;
    unsigned long long preparedMade = 0;
    std::vector<pg::Queued> queued;  // sent with the next statement
    int trying = 0;                  // Savepoint guards open: their writes go at once
    // The first failure inside the open transaction: what a statement the
    // server refuses since then (the transaction failed) reports instead.
    std::optional<Error> txFailure;
    // Server: whether a table's column (table oid << 16 | column number) is a date column.
    std::unordered_map<std::uint64_t, bool> dateColumns;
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
    bool IsOpen() const { return db || pg; }
    // Throws when closed; in a forked child, first trades the parent's server
    // session for one of its own on the same file.
    void RequireOpen();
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

    // Null on the server, whose rows are read through the calls below.
    sqlite3_stmt* get() const { return stmt_; }
    bool Valid() const { return stmt_ || server_; }
    void Bind(const Params& params);
    // Steps once; true while a row is there. Errors are thrown as db::Error.
    bool Step();
    void Release();

    // The current row, on either engine.
    int ColumnCount() const;
    std::string ColumnName(int col) const;
    bool DateColumn(int col) const;
    Value Column(int col, bool dateColumn) const;
    // Rows the statement changed.
    std::int64_t Changes() const;
    // The server's result, for what only the server gives (column origins).
    const PGresult* Result() const { return result_; }

private:
    void RunOnServer();

    std::shared_ptr<ConnectionImpl> impl_;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
    unsigned generation_ = 0;
    // Server: the statement as the server reads it (or an answer of the engine's
    // own), its values, and its rows, all fetched when it first steps.
    bool server_ = false;
    std::string serverSql_;
    Params params_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    std::int64_t queuedRows_ = -1;  // rows of an insert sent later
};

void BindValue(sqlite3_stmt* stmt, int index, const Value& v);
// The column's value; texts of columns declared as dates come back as dates.
Value ColumnValue(sqlite3_stmt* stmt, int col, bool dateColumn);
bool IsDateDecl(const char* decltype_);

// ---- the database server (PgEngine.cpp) ----
namespace pg {
// The libpq connection string of the server, or null: files are SQLite's.
const char* ServerAddress();
// The schema that keeps the file on the server.
std::string SchemaOf(const std::filesystem::path& file);
// Opens a server session on the file's schema; a missing schema is CannotOpen.
void Open(ConnectionImpl& m, const std::filesystem::path& file, bool readOnly);
void Close(ConnectionImpl& m);
// Whether the session still stands, without a round trip.
bool SessionAlive(PGconn* c);
[[noreturn]] void ThrowLost();
// libpq's words for the last connection that failed, for standard error only.
std::string& LastConnectFailure();
// The same in words a desk's user can act on.
std::string PlainConnectFailure(const std::string& libpq);
// Before a write transaction: the desk's holds, and the file still the one opened.
void GuardWrite(ConnectionImpl& m);
// The desk's holds on the server (Server.cpp): taken again on a new session
// when theirs ended; counted each time, so that a connection knows to look
// whether its file was replaced meanwhile. A hold not had again stops every write.
void KeepHolds();
unsigned HoldEpoch();
bool WritesStopped();
void StopWrites();
// In a forked child: leaves the session it inherited to its parent and opens
// its own on the file, with no transaction.
void OwnSession(ConnectionImpl& m);
void SetLockTimeout(ConnectionImpl& m, int milliseconds);
// Statistics for the file's tables written since the server last looked.
// settle: outside a transaction, tables that took many rows since their last
// vacuum are vacuumed as well, so the planner may read their covering indexes
// alone at once rather than after the server's own vacuum.
void Analyze(ConnectionImpl& m, bool settle = false);
void Begin(ConnectionImpl& m);
void Commit(ConnectionImpl& m);
void Rollback(ConnectionImpl& m);
void BeginRead(ConnectionImpl& m);
void ExecuteScript(ConnectionImpl& m, std::string_view script);
// Whether the text holds more than one statement.
bool HoldsSeveralStatements(std::string_view sql);
bool HoldsSeveralStatements(const ConnectionImpl& m, const std::string& sql);
// The statement in the server's form, or an answer the engine gives itself
// (PRAGMA, ATTACH and the like); kept per connection.
const std::string& Prepared(ConnectionImpl& m, const std::string& sql);
// Runs a prepared statement with its values: the whole result. A plain
// insert inside a save may go with the next statement instead: then the
// result is empty and *queuedRows (when given) tells the rows it writes.
PGresult* Run(ConnectionImpl& m, const std::string& serverSql, const Params& params,
              std::int64_t* queuedRows = nullptr);
// Queues a write of one statement to go with the next one, when inside a
// save; false when it must run now.
bool Later(ConnectionImpl& m, std::string_view sql, const Params& params);
// A savepoint of a Savepoint guard or an inner transaction level, sent with
// the next statement; rolling back to one drops what was not sent yet.
void SavepointBegin(ConnectionImpl& m, const std::string& name);
void SavepointRelease(ConnectionImpl& m, const std::string& name);
void SavepointRollback(ConnectionImpl& m, const std::string& name);
Value ColumnValue(const PGresult* r, int row, int col, bool dateColumn);
// A table's schema, name and columns (number, name, whether in the primary key).
struct TableColumns {
    std::string schema, table;
    struct Column {
        int number;
        std::string name;
        bool key;
    };
    std::vector<Column> columns;
};
TableColumns ColumnsOf(ConnectionImpl& m, unsigned tableOid);
bool IsDateType(unsigned oid);
// Whether the result's column is a date: of a date type, or a table's column
// declared as one (its type the date domain, which the result reports as text).
bool IsDateColumn(ConnectionImpl& m, const PGresult* r, int col);
void CreateDatabase(const std::filesystem::path& file, std::string_view script, int version);
int ReadDatabaseVersion(const std::filesystem::path& file);
bool DatabaseExists(const std::filesystem::path& file);
void RemoveDatabase(const std::filesystem::path& file);
// A session of its own for work on whole schemas (Files.cpp), handed back with CloseSession.
PGconn* OpenSession();
void CloseSession(PGconn* c);
// For a session that ran catalogue questions and whole transactions alone.
void CloseUntouchedSession(PGconn* c);
// An idle session of this process, or null (SendToServer's).
PGconn* IdleSession();
void SessionExec(PGconn* c, const std::string& sql);
// Runs sql with text values; the caller clears the result.
PGresult* SessionQuery(PGconn* c, const std::string& sql, std::initializer_list<std::string> values);
std::string QuotedName(std::string_view name);
std::string QuotedText(std::string_view text);
// The statement that takes the file's writer lock for the transaction.
std::string WriterLockStatement(const std::string& schema);
// Schemas' names as the value of a text array (a name needs no quotes in it).
std::string SchemaArray(const std::vector<std::string>& schemas);
// Renames a schema inside the caller's transaction, with its trigger functions
// remade: their search path names the schema (Files.cpp).
void RenameSchema(PGconn* c, const std::string& from, const std::string& to);
}  // namespace pg

}  // namespace db
