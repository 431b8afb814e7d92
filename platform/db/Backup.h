#pragma once
// Whole copies of database files, taken while other connections may write them.
#include <filesystem>
#include <string>

namespace db {

enum class JournalOfCopy {
    Rollback,  // a file that stands alone: a backup kept on other media
    Wal,       // a file the program works on
};

// Copies the database file as it stands at one moment, through SQLite's online
// backup, to a new file `to` (an earlier file of that name is replaced): every
// committed transaction is in it, those still in the source's write-ahead log
// too. Throws db::Error naming the source or the target; nothing is left under
// `to` then.
void CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to, JournalOfCopy journal);

// What a file that should be a database is: its layout stamp when it is a
// whole SQLite database, else the problem (not a database, or what SQLite's
// quick check finds). The file is only read.
struct DatabaseCheck {
    std::string problem;  // empty when whole
    int version = -1;
};
DatabaseCheck CheckDatabase(const std::filesystem::path& file);

}  // namespace db
