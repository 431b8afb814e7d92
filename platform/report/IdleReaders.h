#pragma once
// The read connections prints keep between them (Engine.cpp's own).
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace report {

// Which file a path named when its connection was opened, so a file replaced
// since then is never read through an old connection.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path);

// A table's columns and their declared types.
struct TableColumns {
    std::vector<std::string> names, types;
};

// Prints keep their read connection, its schema read and its statements
// prepared, for the next print over the same files: opening one cost a short
// print most of its time. An idle connection is closed before the program
// closes any connection on one of its files, so the program's close stays the
// last one and folds the write-ahead log into the file as before.
class IdleReaders {
public:
    struct Entry {
        std::vector<std::string> files;  // canonical; the first is main, then f1, f2 ...
        std::vector<FileIdentity> ids;
        db::Connection cn;
        // The tables' columns as read at these schema versions of the files:
        // reading them again cost a short print a tenth of its time.
        std::vector<std::int64_t> schemaVersions;
        std::map<std::string, TableColumns> columns;  // "schema.table"
    };

    // Never destroyed: connections closed at exit still call its hook.
    static IdleReaders& Get();

    // An idle connection to exactly these files, still the files it opened.
    std::optional<Entry> Take(const std::vector<std::string>& files, const std::vector<FileIdentity>& ids);
    void Give(Entry e);

private:
    static constexpr std::size_t kKept = 4;

    static void BeforeClose(const std::string& path);
    // Closed outside the lock; their own closes call no hook work.
    static void CloseOwn(std::vector<Entry>& entries);

    static thread_local bool closingOwn_;
    std::mutex mutex_;
    std::vector<Entry> idle_;
};

}  // namespace report
