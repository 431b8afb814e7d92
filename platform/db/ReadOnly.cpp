#include "platform/db/ReadOnly.h"

#include <sqlite3.h>

#include "platform/db/Internal.h"
#include "platform/db/JetFunctions.h"

namespace db {

void OpenReadOnly(Connection& cn, const std::filesystem::path& file) {
    ConnectionImpl& m = cn.impl();
    m.CloseDb();
    // A file on disk is read as the SQLite file it is, whichever engine keeps
    // this installation's own files: another desk's folder, an import file.
    std::error_code ec;
    const bool onDisk = std::filesystem::is_regular_file(file, ec);
    if (pg::ServerAddress() && !onDisk) return pg::Open(m, file, true);
    if (!onDisk) throw Error(ErrorKind::CannotOpen, "Database file not found: '" + file.string() + "'");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA query_only=ON;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw Error(ErrorKind::CannotOpen, "Cannot open database file '" + file.string() + "': " + msg);
    }
    sqlite3_busy_timeout(db, Connection::kDefaultBusyTimeoutMs);
    RegisterJetFunctions(db);
    RegisterRowFeed(db);
    m.db = db;
    m.path = file.string();
}

}  // namespace db
