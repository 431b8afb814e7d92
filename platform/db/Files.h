#pragma once
// Database files as whole units, on either engine: an SQLite file, or the
// server's schema that stands for it (KV_PG set).
#include <filesystem>
#include <vector>

namespace db {

// Whether the database file exists (on the server: its schema).
bool DatabaseExists(const std::filesystem::path& file);

// Whether two names name one database file (on the server: one schema); a
// missing SQLite file is no file.
bool SameDatabase(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies a database whole over any file of the target's name: tables with
// their rows, keys, indexes and triggers. A missing source is CannotOpen.
// An SQLite source must not be open for writing: its log is not copied.
void CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file with everything that belongs to it; a missing file is no error.
void RemoveDatabase(const std::filesystem::path& file);

// Gives a database file another name, replacing a file of the target's name.
// A missing source is CannotOpen.
void RenameDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives every database file of a folder the same name in another folder, as
// RenameDatabase does each; on the server all in one transaction.
void MoveFolderDatabases(const std::filesystem::path& from, const std::filesystem::path& to);

// The database files of a folder (not its subfolders). On the server the
// names are the kept ones, lower case with '_' for other characters: each
// opens the file it stands for. SQLite's are the folder's .mdb and .sdb files.
// In order of name.
std::vector<std::filesystem::path> FolderDatabases(const std::filesystem::path& folder);

// Removes the server's schemas of the files of a folder and its subfolders, for
// a folder about to be removed; SQLite files go with their folder. Never
// throws: it runs where a folder is cleared away.
void RemoveFolderDatabases(const std::filesystem::path& folder);

}  // namespace db
