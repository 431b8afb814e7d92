#pragma once
// Whole copies of database files, taken while other connections may write them.
#include <filesystem>
#include <string>
#include <vector>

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

// Copies several database files as they all stand at one moment: the write
// lock of every source is taken, in the order given, and held until the last
// page is copied, so a commit is in every copy or in none. Other programs'
// saves wait meanwhile (their busy timeout). Throws db::Error as CopyDatabase,
// with the index of the file it names in failedAt; no copy is left then.
struct FileCopy {
    std::filesystem::path from, to;
};
void CopyDatabasesAtOneMoment(const std::vector<FileCopy>& files, JournalOfCopy journal,
                              std::size_t* failedAt = nullptr);

// What a file that should be a database is: its layout stamp when it is a
// whole SQLite database, else the problem (not a database, a size that is not
// the pages its header counts, or what SQLite's integrity check finds). The
// file is only read.
struct DatabaseCheck {
    std::string problem;  // empty when whole
    int version = -1;
};
DatabaseCheck CheckDatabase(const std::filesystem::path& file);

// A whole file built beside the file of a folder it is to replace.
struct StagedFile {
    std::string built;  // bare names in the folder
    std::string target;
};
// Puts every built file in the place of its target, all or nothing: the list
// is made durable in the folder first (the point after which the swap counts
// as done), then each target's write-ahead log, shared memory and journal go
// and the built file is renamed over it. A run stopped after the list is
// finished by SettleFileSwaps; one stopped before it leaves every target as
// it was. Throws db::Error: nothing replaced when the list could not be
// written, else (SwapPending) the rest is left for SettleFileSwaps.
void SwapInFiles(const std::filesystem::path& folder, const std::vector<StagedFile>& files);
// Whether a swap's list is down in the folder, its files not all in place yet.
bool SwapPending(const std::filesystem::path& folder);
// For a program that has the folder to itself (no other program runs there):
// finishes a swap that stopped after its list, and removes what a stopped
// copy, swap or year generation left behind ("<file>.kv-new-<n>", "<file>.part"
// and their side files). Gives the names of the targets it put in place.
std::vector<std::string> SettleFileSwaps(const std::filesystem::path& folder);

// ---- files the database server keeps ----
// Writes the files' schemas to the archive `to` with the server's dump tool,
// all at one moment. Throws db::Error with the tool's message; nothing is left
// under `to` then.
void DumpDatabases(const std::vector<std::filesystem::path>& files, const std::filesystem::path& to);

// A file in such an archive: its kept name ("t11_sdb", which opens the file
// in any folder), the schema it was taken from, its layout stamp (-1: none).
struct DumpedDatabase {
    std::string name;
    std::string schema;
    int version = -1;
};
// Reads the whole archive, every table's rows: its files, or db::Error when it
// cannot be read or holds anything but this program's files.
std::vector<DumpedDatabase> ReadDump(const std::filesystem::path& archive);
// Puts the archive's files (as ReadDump gave them) in place of the folder's
// files of their names, in one transaction under their writer locks: all of
// them or none. The folder's other files stay. Throws db::Error with the reason.
void RestoreDump(const std::filesystem::path& archive, const std::vector<DumpedDatabase>& files,
                 const std::filesystem::path& folder);

}  // namespace db
