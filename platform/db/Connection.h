#pragma once
// A connection to one database file. Copies of a Connection designate the same
// open file, so that two names of the working context can share one connection.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/Value.h"

namespace db {

struct ConnectionImpl;

class Connection {
public:
    Connection();

    // Opens an existing database file; a missing file or one that is not a
    // database is an error naming it. Nothing is ever created here.
    void Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    std::string Path() const;

    // Runs one statement with bound parameters and returns the rows it changed.
    // A text of several statements is refused whole: none of them runs.
    std::int64_t Execute(std::string_view sql, const Params& params = {});

    // A write whose changed rows the caller does not read: on the server,
    // inside a save, it goes with the next statement rather than on its own
    // round trip, and a failure of it fails the save when the server tells.
    void ExecuteUnread(std::string_view sql, const Params& params = {});

    // Runs a script of the program's own or of its tests, statement by
    // statement, without parameters; never for text from outside.
    void ExecuteScript(std::string_view script);

    // Transactions nest: the outermost takes the write lock at once, inner
    // levels are savepoints.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransLevel() const;

    // Milliseconds a statement waits for another desk's lock before the lock clash.
    void SetBusyTimeout(int milliseconds);
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    bool SameAs(const Connection& other) const { return impl_ == other.impl_; }

    using Impl = ConnectionImpl;
    Impl& impl() const { return *impl_; }
    const std::shared_ptr<Impl>& shared_impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

// Called before any connection closes its file, with the path it was opened
// under, so that a keeper of idle read connections (the report engine's) can
// close those on the same file first: the last connection to close a file is
// the one that folds its write-ahead log back into it. One hook a program.
using BeforeCloseHook = void (*)(const std::string& path);
void SetBeforeCloseHook(BeforeCloseHook hook);

// Creates a new database file from an SQL script and stamps it with a version.
// The file is built beside the target and renamed into place, so a reader never
// sees it half made. An existing target is replaced.
void CreateDatabase(const std::filesystem::path& file, std::string_view script, int version);

// The version stamp of a database file, or -1 when it cannot be read.
int ReadDatabaseVersion(const std::filesystem::path& file);

// Whether files are schemas of the database server (a folder's setting, or KV_PG) rather than SQLite files.
bool UsesServer();
// The server schema that keeps a file: a short hash of its folder and its name (Server.h).
std::string ServerSchemaOf(const std::filesystem::path& file);

}  // namespace db
