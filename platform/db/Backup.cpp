#include "platform/db/Backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace fs = std::filesystem;

namespace db {

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

[[noreturn]] void Fail(const fs::path& file, const std::string& what) {
    throw Error(ErrorKind::Other, "'" + file.filename().string() + "': " + what);
}

void Open(Handle& h, const fs::path& file, int flags) {
    const int rc = sqlite3_open_v2(file.c_str(), &h.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Fail(file, h.db ? sqlite3_errmsg(h.db) : sqlite3_errstr(rc));
}

void Exec(Handle& h, const fs::path& file, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h.db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string what = err ? err : sqlite3_errmsg(h.db);
        sqlite3_free(err);
        Fail(file, what);
    }
}

bool SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void RemoveCopy(const fs::path& to) {
    std::error_code ec;
    for (const char* side : {"", "-journal", "-wal", "-shm"}) fs::remove(to.string() + side, ec);
}

// The page copy: SQLite's online backup in one step, so the source's read
// lock is held from the first page to the last and the copy is of one moment.
void CopyPages(Handle& src, const fs::path& from, const fs::path& to) {
    Handle dst;
    Open(dst, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Built under a name of its own and synced once at the end: no rollback
    // journal and no sync while it is written.
    Exec(dst, to, "PRAGMA journal_mode=OFF");
    Exec(dst, to, "PRAGMA synchronous=OFF");
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) Fail(to, sqlite3_errmsg(dst.db));
    int rc = sqlite3_backup_step(b, -1);
    for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 50; ++tries) {
        sqlite3_sleep(100);
        rc = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) Fail(from, sqlite3_errstr(rc));
    if (sqlite3_errcode(dst.db) != SQLITE_OK && sqlite3_errcode(dst.db) != SQLITE_DONE)
        Fail(to, sqlite3_errmsg(dst.db));
}

}  // namespace

void CopyDatabase(const fs::path& from, const fs::path& to, JournalOfCopy journal) {
    if (ReadDatabaseVersion(from) < 0) Fail(from, "the file is not a database.");
    RemoveCopy(to);
    try {
        {
            Handle src;
            Open(src, from, SQLITE_OPEN_READWRITE);
            sqlite3_busy_timeout(src.db, Connection::kDefaultBusyTimeoutMs);
            CopyPages(src, from, to);
        }
        // Its journal as asked; read first, so the connection knows the log
        // mode the copied header names and changes it.
        Handle dst;
        Open(dst, to, SQLITE_OPEN_READWRITE);
        Exec(dst, to, "PRAGMA synchronous=OFF");
        Exec(dst, to, "SELECT count(*) FROM sqlite_master");
        Exec(dst, to,
             journal == JournalOfCopy::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    } catch (...) {
        RemoveCopy(to);
        throw;
    }
    // The handles closed: a WAL copy's log is folded back and gone. The whole
    // copy reaches the disk before the caller renames it into place.
    std::error_code ec;
    if (!fs::is_regular_file(to, ec)) Fail(to, "the copy was not written.");
    if (!SyncFile(to)) {
        const int error = errno;
        RemoveCopy(to);
        Fail(to, std::string("the copy could not be written to the disk: ") + std::strerror(error));
    }
}

DatabaseCheck CheckDatabase(const fs::path& file) {
    DatabaseCheck check;
    if (ReadDatabaseVersion(file) < 0) {
        check.problem = "the file is not a database.";
        return check;
    }
    Handle h;
    try {
        Open(h, file, SQLITE_OPEN_READONLY);
    } catch (const Error& e) {
        check.problem = e.description();
        return check;
    }
    sqlite3_stmt* st = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(h.db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!result.empty()) result += "; ";
            result += text ? text : "";
        }
        if (rc != SQLITE_DONE) result = sqlite3_errmsg(h.db);
    } else {
        result = sqlite3_errmsg(h.db);
    }
    sqlite3_finalize(st);
    if (result != "ok") {
        check.problem = result.empty() ? "the check of the file failed." : result;
        return check;
    }
    if (sqlite3_prepare_v2(h.db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        check.version = sqlite3_column_int(st, 0);
    else
        check.problem = sqlite3_errmsg(h.db);
    sqlite3_finalize(st);
    return check;
}

}  // namespace db
