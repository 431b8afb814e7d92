#pragma once
// Backup and restore of the installation's data files, without a window.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace admin {

// A run stopped at one file; what was done before it is described by the run.
class CopyError : public std::runtime_error {
public:
    CopyError(std::string file, const std::string& what)
        : std::runtime_error(file + ": " + what), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// A restore whose swap stopped past its list and could not be finished at
// once: part of the program folder's files are the backup's, part are not, and
// no company of the folder may open until a start alone finishes the swap.
class RestoreStoppedMidway : public CopyError {
public:
    using CopyError::CopyError;
};

// Where the database server keeps the files: the one archive a backup writes
// to the chosen folder, holding them all.
inline constexpr const char* kServerBackup = "Kestravon.backup";

// The bare names of the folder's data files: every regular file whose name
// ends ".mdb" or ".sdb" in any case, in name order.
std::vector<std::string> DataFileNames(const std::filesystem::path& folder);

// Whether the folder holds a backup the restore reads: data files, or where
// the server keeps the files its archive.
bool HoldsBackup(const std::filesystem::path& folder);

// Whether the chosen folder is the program folder itself.
bool IsProgramFolder(const std::filesystem::path& chosen, const std::filesystem::path& programFolder);

// The delivered file whose upgrade steps a data file takes ("M1.sdb" the
// master template's, "T11.sdb" the year's); empty for a name of no delivered file.
std::string DeliveredFileOf(std::string_view name);

// Copies every data file of the program folder into the target, all as they
// stand at one moment (every file's write lock held, in name order, while the
// pages are copied: other programs' saves wait), each renamed into place over a
// file of the same name. Stops at the first failure (CopyError naming it): a
// failed copy leaves the target's earlier files as they were. Gives the names
// copied.
// Where the server keeps the files: they are written, all at one moment, to
// the one archive kServerBackup in the target (built under a name of its own
// and renamed over an earlier one when whole); the names are the kept ones.
std::vector<std::string> BackUpData(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& target);

// Brings back the source folder's data files into the program folder. Every
// file is checked first (a whole database, no later layout than this program
// knows), then every replacement is built beside its target; any failure so far
// replaces nothing. closeFiles runs next: nothing of the program may keep a
// program folder file open after it. Then the replacements are moved in, all
// of them or none (db::SwapInFiles; a target's write-ahead log and shared
// memory go first) and the installation's own files get the upgrade steps they
// lack. A swap stopped past its list is finished at once where the files let
// it, else RestoreStoppedMidway: a start with the folder to itself finishes it. Program folder files without
// a counterpart stay. CopyError names the file that stopped the run. Gives the names restored. Where the
// server keeps the files: the archive is read whole and every file's layout checked first; then closeFiles,
// and the files are replaced in one transaction, all or none.
std::vector<std::string> RestoreData(const std::filesystem::path& source,
                                     const std::filesystem::path& programFolder,
                                     const std::function<void()>& closeFiles);

}  // namespace admin
