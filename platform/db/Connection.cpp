/*
 * Runs SQL for the program on one of two engines, a SQLite file or a schema of a PostgreSQL
 * server; Open picks the server when pg::ServerAddress() gives an address. Copies of a Connection
 * share one ConnectionImpl, which holds the handle, the transaction depth, a generation number and
 * the compiled statements kept for reuse. Execute leases a statement, binds its values and steps
 * it to the end; a lease that is released goes back to the kept ones. Closing raises the
 * generation, so a lease taken earlier is refused rather than run on a later handle. SQLite's
 * failures leave through ThrowSqlite as an Error whose kind tells them apart.
 */
#include "platform/db/Connection.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/base/Text.h"
#include "platform/db/Internal.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/ServerFormCheck.h"
#include "platform/db/Statistics.h"

namespace fs = std::filesystem;

namespace db {

// ---- errors ---------------------------------------------------------------

void ThrowSqlite(sqlite3* db, int rc, std::string_view context) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, that is 5
    // + 2 * 256, and 517 & 0xff gives 5, SQLITE_BUSY, so it counts as a lock clash too.
    const int primary = rc & 0xff;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty()) msg = std::string(context) + ": " + msg;
    ErrorKind kind = ErrorKind::Other;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        kind = ErrorKind::LockClash;
    } else if (primary == SQLITE_CONSTRAINT) {
        kind = ErrorKind::Constraint;
    } else if (primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB) {
        kind = ErrorKind::CannotOpen;
    } else if (primary == SQLITE_ERROR && msg.find("no such table") != std::string::npos) {
        // SQLite has no code of its own for a missing table, only the general SQLITE_ERROR, so the
        // words of the message decide.
        kind = ErrorKind::MissingTable;
    }
    throw Error(kind, msg);
}

void RefuseNul(std::string_view text) {
    // The server cannot keep one, and a text cut there would pass unseen: refused on both engines.
    if (text.find('\0') != std::string_view::npos)
        throw Error(ErrorKind::Constraint,
                    "A text holds a NUL character, which cannot be saved. Remove it and try again.");
}

void ThrowClosed() {
    throw Error(ErrorKind::ClosedConnection, "Operation is not allowed when the object is closed.");
}

// ---- connection -----------------------------------------------------------

ConnectionImpl::~ConnectionImpl() { CloseDb(); }

void ConnectionImpl::RequireOpen() {
    if (!IsOpen()) ThrowClosed();
    if (pg) pg::OwnSession(*this);
}

void OptimizeQuietly(sqlite3* db);

namespace {
// Atomic, so that one thread may set the hook while another closes a connection.
std::atomic<BeforeCloseHook> beforeClose{nullptr};
}  // namespace

void SetBeforeCloseHook(BeforeCloseHook hook) { beforeClose.store(hook); }

// The order matters: the hook runs while the file is still open, the statistics need a working
// handle, and the kept statements must go before the handle does. Open, Close and the destructor
// all come here, so it also runs on a connection already closed; the hook is then not called.
void ConnectionImpl::CloseDb() {
    if (db || pg)
        if (const BeforeCloseHook hook = beforeClose.load()) hook(path);
    // The process is compared because a forked child shares its parent's socket, and statements of
    // its own would mix with the parent's.
    if (pg && optimizeOnClose && transLevel == 0 && pgProcess == ::getpid()) {
        try {
            pg::SetLockTimeout(*this, 0);
            pg::Analyze(*this);
        } catch (const Error&) {
            // The statistics wait for the next close, or the server's own look.
        }
    }
    pg::Close(*this);
    if (db && optimizeOnClose && transLevel == 0) OptimizeQuietly(db);
    optimizeOnClose = false;
    // A kept statement not finalized here would hold the handle half closed after
    // sqlite3_close_v2, and the file open with it.
    for (auto& [sql, list] : freeStatements)
        for (sqlite3_stmt* s : list) sqlite3_finalize(s);
    freeStatements.clear();
    if (db) {
        // close_v2 waits for statements still leased by open recordsets.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    transLevel = 0;
    // Leases taken before now carry the old number: Step throws for them, and Release finalizes
    // their statement instead of keeping it. A look at db alone would miss a connection closed and
    // then opened again.
    ++generation;
}

Connection::Connection() : impl_(std::make_shared<Impl>()) { impl_->busyTimeoutMs = kDefaultBusyTimeoutMs; }

namespace {

// Runs one or more statements and stops at the first that fails; those before it stay done unless
// a transaction holds them. The message sqlite3_exec allocates is freed unread, since ThrowSqlite
// takes its text from the handle.
void ExecPlain(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        ThrowSqlite(db, rc);
    }
}

sqlite3* OpenHandle(const fs::path& file, int flags) {
    sqlite3* db = nullptr;
    // Extended codes are on from the open itself, which is why ThrowSqlite masks a code before
    // comparing it.
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // A failed open usually still gives a handle, which has to be closed; on null this does
        // nothing. The message is copied first because its text belongs to the handle.
        sqlite3_close_v2(db);
        throw Error(ErrorKind::CannotOpen, "Cannot open database file '" + file.string() + "': " + msg);
    }
    return db;
}

// SQLite frees and takes back its page buffers statement by statement; glibc
// would hand the freed top of the heap to the system each time and fault it in
// again, which cost a fifty-line receipt's save over ten times its work. Set
// by hand, the trim threshold also stops glibc raising its mapping threshold,
// so every buffer over 128 KiB (a report's rows, its text) was mapped afresh
// and faulted in page by page: those stay on the heap too.
void KeepFreedHeap() {
#if defined(__GLIBC__)
    // A static's initializer runs once a process, even with several threads opening files, so
    // later opens pay only a check. 16 << 20 is 16 MiB.
    static const bool kept = [] {
        return mallopt(M_TRIM_THRESHOLD, 16 << 20) == 1 && mallopt(M_MMAP_THRESHOLD, 16 << 20) == 1;
    }();
    (void)kept;
#endif
}

void Configure(sqlite3* db, int busyTimeoutMs) {
    KeepFreedHeap();
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // With synchronous=FULL the log is synced at each commit, so a committed save outlasts a power
    // cut; under NORMAL the last commits could be lost. Foreign keys declared in a file are not
    // enforced by SQLite here.
    ExecPlain(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;");
    // A negative cache_size counts KiB instead of pages, so the cache is as large whatever the
    // file's page size.
    ExecPlain(db, ("PRAGMA cache_size=-" + std::to_string(kPageCacheKiB)).c_str());
    RegisterJetFunctions(db);
    RegisterRowFeed(db);
}

}  // namespace

// The former database is closed before the new one is looked for, so an Open that fails leaves the
// connection, and its copies, closed. The handle reaches the shared state only once it is fully
// configured.
void Connection::Open(const fs::path& file) {
    Impl& m = *impl_;
    m.CloseDb();
    if (pg::ServerAddress()) {
        pg::Open(m, file, false);
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw Error(ErrorKind::CannotOpen, "Database file not found: '" + file.string() + "'");
    // Without SQLITE_OPEN_CREATE, a file that vanishes after the check above makes the open fail
    // instead of coming back empty. NOMUTEX leaves out the handle's own locking, so only one
    // thread at a time may use a connection and its statements.
    sqlite3* db = OpenHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    try {
        Configure(db, m.busyTimeoutMs);
    } catch (const Error& e) {
        sqlite3_close_v2(db);
        const ErrorKind kind = e.kind() == ErrorKind::LockClash ? e.kind() : ErrorKind::CannotOpen;
        throw Error(kind, "Cannot open database file '" + file.string() + "': " + e.description());
    }
    m.db = db;
    m.path = file.string();
}

void Connection::Close() { impl_->CloseDb(); }

bool Connection::IsOpen() const { return impl_->IsOpen(); }

std::string Connection::Path() const { return impl_->path; }

std::int64_t Connection::Execute(std::string_view sql, const Params& params) {
    impl_->RequireOpen();
    StatementLease st(impl_, sql);
    st.Bind(params);
    // Rows the statement gives are passed over. Stepping goes on to the end because a statement
    // left halfway is not finished, and outside BeginTrans neither is its own transaction.
    while (st.Step()) {
    }
    if (impl_->observer) impl_->observer->Executed(sql, params);
    // SQLite's count is that of the last INSERT, UPDATE or DELETE finished on the handle; after
    // any other statement it still tells of an earlier write.
    return impl_->pg ? st.Changes() : sqlite3_changes64(impl_->db);
}

void Connection::ExecuteUnread(std::string_view sql, const Params& params) {
    impl_->RequireOpen();
    // When pg::Later does not take the statement, Execute runs it now and tells the observer
    // itself. One that is taken builds no lease here, so both of the observer's calls are made
    // below.
    if (!impl_->pg || !pg::Later(*impl_, sql, params)) {
        Execute(sql, params);
        return;
    }
    if (impl_->observer) {
        impl_->observer->Ran(sql);
        impl_->observer->Executed(sql, params);
    }
}

void Connection::ExecuteScript(std::string_view script) {
    impl_->RequireOpen();
    if (impl_->pg) return pg::ExecuteScript(*impl_, script);
    // Copied because sqlite3_exec needs a closing NUL, which a string_view does not promise.
    ExecPlain(impl_->Handle(), std::string(script).c_str());
}

// The level rises only after the engine has accepted the start, so a BeginTrans that throws needs
// no RollbackTrans.
void Connection::BeginTrans() {
    impl_->RequireOpen();
    if (impl_->pg) {
        pg::Begin(*impl_);
        ++impl_->transLevel;
        return;
    }
    sqlite3* db = impl_->Handle();
    if (impl_->transLevel == 0) {
        // Take the write lock now, so that keys read inside the save cannot
        // collide with another desk's.
        ExecPlain(db, "BEGIN IMMEDIATE");
    } else {
        // A savepoint is named by the level it starts from: at level 1 this sets kv_sp1 and the
        // level becomes 2, and commit or rollback at level 2 finds it again as 2 - 1.
        ExecPlain(db, ("SAVEPOINT kv_sp" + std::to_string(impl_->transLevel)).c_str());
    }
    ++impl_->transLevel;
}

void Connection::CommitTrans() {
    impl_->RequireOpen();
    if (impl_->transLevel == 0) throw Error(ErrorKind::Other, "No transaction is active.");
    if (impl_->pg) {
        pg::Commit(*impl_);
        --impl_->transLevel;
        return;
    }
    sqlite3* db = impl_->Handle();
    if (impl_->transLevel == 1) {
        // A COMMIT that fails throws before the level drops, so the caller can still call
        // RollbackTrans.
        ExecPlain(db, "COMMIT");
    } else {
        // Releasing a savepoint only hands its work to the level above; nothing is kept for good
        // until the outermost COMMIT.
        ExecPlain(db, ("RELEASE kv_sp" + std::to_string(impl_->transLevel - 1)).c_str());
    }
    --impl_->transLevel;
}

void Connection::RollbackTrans() {
    impl_->RequireOpen();
    if (impl_->transLevel == 0) throw Error(ErrorKind::Other, "No transaction is active.");
    if (impl_->pg) {
        pg::Rollback(*impl_);
        --impl_->transLevel;
        return;
    }
    sqlite3* db = impl_->Handle();
    if (impl_->transLevel == 1) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(db)) ExecPlain(db, "ROLLBACK");
    } else {
        const std::string name = "kv_sp" + std::to_string(impl_->transLevel - 1);
        // ROLLBACK TO undoes the work but leaves the savepoint standing; the RELEASE takes it away
        // as well.
        ExecPlain(db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    }
    --impl_->transLevel;
}

int Connection::TransLevel() const { return impl_->transLevel; }

void Connection::SetBusyTimeout(int milliseconds) {
    // Kept in the shared state, so a timeout set while closed holds for the next SQLite file
    // opened.
    impl_->busyTimeoutMs = milliseconds;
    if (impl_->db) sqlite3_busy_timeout(impl_->db, milliseconds);
    if (impl_->pg) {
        impl_->RequireOpen();
        pg::SetLockTimeout(*impl_, milliseconds);
    }
}

// ---- statistics -----------------------------------------------------------

namespace {

// Rows ANALYZE reads of each index: enough for the planner to tell a key's
// index from a year-wide one, at a few milliseconds a table.
constexpr int kAnalysisLimit = 2000;

bool HasStatistics(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'", -1, &st, nullptr) !=
        SQLITE_OK)
        ThrowSqlite(db, sqlite3_errcode(db));
    const bool has = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return has;
}

void OptimizeHandle(sqlite3* db) {
    // The limit belongs to the connection and has to be set before the ANALYZE it bounds.
    ExecPlain(db, ("PRAGMA analysis_limit=" + std::to_string(kAnalysisLimit)).c_str());
    ExecPlain(db, HasStatistics(db) ? "PRAGMA optimize" : "ANALYZE");
}

}  // namespace

// On the way out nothing may wait for another desk, and nothing may fail.
void OptimizeQuietly(sqlite3* db) {
    // The handle's timeout is not put back, so this is only for a handle about to close.
    sqlite3_busy_timeout(db, 0);
    try {
        OptimizeHandle(db);
    } catch (const Error&) {
        // The statistics wait for the next close.
    }
}

// Only the pointer is kept: the observer must outlive its use by the connection, or be taken off
// by passing null.
void Observe(Connection& cn, StatementObserver* observer) { cn.impl().observer = observer; }

// Holds for one close: CloseDb clears the flag, so a connection opened again has to ask anew.
void OptimizeOnClose(Connection& cn) { cn.impl().optimizeOnClose = true; }

void Optimize(Connection& cn) {
    if (cn.impl().pg) {
        cn.impl().RequireOpen();
        return pg::Analyze(cn.impl(), true);
    }
    OptimizeHandle(cn.impl().Handle());
}

// ---- files ----------------------------------------------------------------

void CreateDatabase(const fs::path& file, std::string_view script, int version) {
    if (pg::ServerAddress()) return pg::CreateDatabase(file, script, version);
    // The process id in the name keeps two programs that create the same file out of each other's
    // half-made one.
    const fs::path tmp = file.string() + ".new-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3* db = OpenHandle(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    try {
        // Set before BEGIN, as SQLite cannot go into WAL mode inside a transaction.
        ExecPlain(db, "PRAGMA journal_mode=WAL");
        ExecPlain(db, "BEGIN");
        const std::string sql(script);
        ExecPlain(db, sql.c_str());
        // The stamp lands in bytes 60 to 63 of the file's header, where ReadDatabaseVersion looks
        // for it, and in the same transaction as the script.
        ExecPlain(db, ("PRAGMA user_version=" + std::to_string(version)).c_str());
        ExecPlain(db, "COMMIT");
    } catch (...) {
        sqlite3_close_v2(db);
        fs::remove(tmp, ec);
        throw;
    }
    // Closing the last connection folds the WAL back into the file.
    sqlite3_close_v2(db);
    // Only after the close: pages still in the WAL would stay behind under the temporary name.
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw Error(ErrorKind::CannotOpen, "Cannot create database file '" + file.string() + "'");
    }
}

int ReadDatabaseVersion(const fs::path& file) {
    // Read from the header: opening a WAL file, even read-only, would leave its
    // side files behind. The stamp is written once, when the file is made.
    // Read through SQLite's own file layer: a descriptor of our own, once
    // closed, would drop every lock this process's connections hold on the
    // file, and another desk closing it could then take the live log away.
    if (pg::ServerAddress()) return pg::ReadDatabaseVersion(file);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return -1;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return -1;
    // A VFS states the size of its own file object, and max_align_t gives the alignment. With
    // szOsFile 120 and 16-byte elements, 120 / 16 + 1 makes 8 elements, 128 bytes; the + 1 covers
    // the remainder.
    std::vector<std::max_align_t> buffer(static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) +
                                         1);
    auto* handle = reinterpret_cast<sqlite3_file*>(buffer.data());
    const std::string name = file.string();
    int flags = 0;
    if (vfs->xOpen(vfs, name.c_str(), handle, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags) !=
        SQLITE_OK) {
        // An xOpen that fails may still have set pMethods, and xClose is then owed.
        if (handle->pMethods) handle->pMethods->xClose(handle);
        return -1;
    }
    unsigned char header[64];
    const int rc = handle->pMethods->xRead(handle, header, sizeof header, 0);
    handle->pMethods->xClose(handle);
    if (rc != SQLITE_OK) return -1;  // a short read is an empty or cut file
    // The mark is 16 bytes with its closing NUL, so the length is given; a view made from the
    // literal alone would stop at 15.
    if (std::string_view(reinterpret_cast<const char*>(header), 16) !=
        std::string_view("SQLite format 3\0", 16))
        return -1;
    const unsigned char* b = header + 60;
    // The number is stored high byte first: 0, 0, 1, 44 gives 1 * 256 + 44 = 300.
    return static_cast<int>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                            (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
}

bool UsesServer() { return pg::ServerAddress() != nullptr; }

std::string ServerSchemaOf(const fs::path& file) { return pg::SchemaOf(file); }

// ---- statements -------------------------------------------------------------

namespace {

// Whether anything but blanks, comments and semicolons follows the first
// statement: only the first would run, the rest would be dropped unseen.
bool HoldsAnotherStatement(sqlite3* db, const char* tail, const char* end) {
    if (!tail || tail >= end) return false;
    sqlite3_stmt* next = nullptr;
    // Compiling the rest gives the answer: blanks and comments compile to no statement with
    // SQLITE_OK, a second statement gives one, and text that does not compile counts as more too.
    const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, nullptr);
    sqlite3_finalize(next);
    return rc != SQLITE_OK || next != nullptr;
}

}  // namespace

StatementLease::StatementLease(std::shared_ptr<Connection::Impl> impl, std::string_view sql)
    : impl_(std::move(impl)), sql_(sql) {
    impl_->RequireOpen();
    generation_ = impl_->generation;
    if (impl_->observer) impl_->observer->Ran(sql_);
    if (impl_->pg) {
        if (pg::HoldsSeveralStatements(*impl_, sql_))
            throw Error(ErrorKind::Other, "The text holds more than one statement: " + sql_);
        server_ = true;
        serverSql_ = pg::Prepared(*impl_, sql_);
        return;
    }
    sqlite3* db = impl_->Handle();
    auto it = impl_->freeStatements.find(sql_);
    if (it != impl_->freeStatements.end() && !it->second.empty()) {
        // Taken out of the list while leased, so two open leases on the same text never share a
        // statement; the second compiles its own.
        stmt_ = it->second.back();
        it->second.pop_back();
        return;
    }
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql_.data(), static_cast<int>(sql_.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt_, &tail);
    if (rc != SQLITE_OK) {
        stmt_ = nullptr;
        ThrowSqlite(db, rc);
    }
    if (!stmt_) throw Error(ErrorKind::Other, "Empty statement");
    if (HoldsAnotherStatement(db, tail, sql_.data() + sql_.size())) {
        sqlite3_finalize(stmt_);
        // A constructor that throws gets no destructor call, so the statement is finalized by
        // hand.
        stmt_ = nullptr;
        throw Error(ErrorKind::Other, "The text holds more than one statement: " + sql_);
    }
    CheckServerForm(db, sql_, stmt_);
}

StatementLease& StatementLease::operator=(StatementLease&& o) noexcept {
    if (this != &o) {
        // This lease's own statement goes back first, or overwriting stmt_ would lose it. The
        // other is left without statement and server flag, so its Release finds nothing to give
        // back.
        Release();
        impl_ = std::move(o.impl_);
        sql_ = std::move(o.sql_);
        stmt_ = o.stmt_;
        generation_ = o.generation_;
        o.stmt_ = nullptr;
        server_ = o.server_;
        serverSql_ = std::move(o.serverSql_);
        params_ = std::move(o.params_);
        result_ = o.result_;
        row_ = o.row_;
        queuedRows_ = o.queuedRows_;
        o.server_ = false;
        o.result_ = nullptr;
    }
    return *this;
}

void StatementLease::Bind(const Params& params) {
    if (server_) {
        // On the server the values wait here until the first Step sends them with the text.
        params_ = params;
        return;
    }
    // SQLite would run a parameter left unbound as NULL without a word, so the counts must agree.
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != static_cast<int>(params.size()))
        throw Error(ErrorKind::Other, "The statement takes " + std::to_string(expected) + " parameters, " +
                                          std::to_string(params.size()) + " given: " + sql_);
    for (std::size_t i = 0; i < params.size(); ++i) BindValue(stmt_, static_cast<int>(i + 1), params[i]);
}

bool StatementLease::Step() {
    if (server_) {
        if (!impl_->pg || generation_ != impl_->generation) ThrowClosed();
        // The first Step runs the statement and holds its whole result; later ones only move row_.
        // With two rows, row_ goes 0, 1, 2 and the answers are true, true, false, and it stays at
        // 2.
        if (!result_) {
            result_ = pg::Run(*impl_, serverSql_, params_, &queuedRows_);
            row_ = 0;
        } else if (row_ < PQntuples(result_)) {
            ++row_;
        }
        return row_ < PQntuples(result_);
    }
    if (!impl_->db || generation_ != impl_->generation) ThrowClosed();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // A further step after this would start the statement over, so the caller must stop at the
    // first false.
    if (rc == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(stmt_);
    // Gives up the locks the failed statement held; the handle keeps the error, so ThrowSqlite can
    // still read its message.
    sqlite3_reset(stmt_);
    ThrowSqlite(db, rc);
}

void StatementLease::Release() {
    if (server_) {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        queuedRows_ = -1;
        server_ = false;
        impl_.reset();
        return;
    }
    if (!stmt_) return;
    // Only a statement compiled on the handle now open may be kept for reuse. A reset does not
    // clear bindings, so they are cleared as well and the next lease starts with none.
    if (impl_ && impl_->db && generation_ == impl_->generation) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        impl_->freeStatements[sql_].push_back(stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
    impl_.reset();
}

int StatementLease::ColumnCount() const {
    // A server lease knows its columns only after the first Step; SQLite knows them once the
    // statement is compiled.
    if (server_) return result_ ? PQnfields(result_) : 0;
    return sqlite3_column_count(stmt_);
}

std::string StatementLease::ColumnName(int col) const {
    if (server_) return PQfname(result_, col);
    return sqlite3_column_name(stmt_, col);
}

bool StatementLease::DateColumn(int col) const {
    if (server_) return pg::IsDateColumn(*impl_, result_, col);
    return IsDateDecl(sqlite3_column_decltype(stmt_, col));
}

Value StatementLease::Column(int col, bool dateColumn) const {
    if (server_) return pg::ColumnValue(result_, row_, col, dateColumn);
    return ColumnValue(stmt_, col, dateColumn);
}

std::int64_t StatementLease::Changes() const {
    if (server_) {
        if (queuedRows_ >= 0) return queuedRows_;
        // PQcmdTuples gives text: "3" for three rows, "" for a command that counts none, which
        // atoll reads as 0.
        return result_ ? std::atoll(PQcmdTuples(result_)) : 0;
    }
    return sqlite3_changes64(sqlite3_db_handle(stmt_));
}

void BindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.type()) {
        case Value::Type::Empty:
        case Value::Type::Null:
            sqlite3_bind_null(stmt, index);
            break;
        case Value::Type::Integer:
            sqlite3_bind_int64(stmt, index, v.ToLong());
            break;
        case Value::Type::Double:
            sqlite3_bind_double(stmt, index, v.ToDouble());
            break;
        case Value::Type::Text: {
            const std::string* s = v.text();
            RefuseNul(*s);
            sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Date: {
            const std::string s = v.ToDate().ToIso();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because s ends
            // with this case.
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

bool IsDateDecl(const char* decl) {
    // A column that is an expression has no declared type and so is never a date. Parts of the
    // word are enough: datetime and TIMESTAMP both match.
    if (!decl) return false;
    const std::string d = kv::ToUpper(decl);
    return d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos;
}

Value ColumnValue(sqlite3_stmt* stmt, int col, bool dateColumn) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_NULL:
            return null;
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, col);
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            // The length is asked after sqlite3_column_text, which may convert the value and
            // change it. Blobs come this way too, as their bytes.
            std::string_view text(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
            if (dateColumn) {
                // A text that does not parse as a date is given back as text instead of being
                // lost.
                if (auto d = kv::Date::ParseIso(text)) return *d;
            }
            return text;
        }
    }
}

}  // namespace db
