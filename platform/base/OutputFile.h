#pragma once
// Typed output names: a text print, an export or a report written to a file
// lands in the program folder under a bare name, and never over a database,
// a database's side file or a report layout.
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// Why the file cannot be written: empty when it can, else a sentence naming it.
std::string OutputFileProblem(const std::filesystem::path& folder, std::string_view name);

// A database of the program: ".mdb", ".sdb" or any SQLite file.
bool IsDatabaseFile(const std::filesystem::path& file);

}  // namespace kv
