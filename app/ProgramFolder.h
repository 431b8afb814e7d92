#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    std::filesystem::path folder;  // the program folder
    std::string error;             // set when the arguments cannot be used
};

// "--folder DIR" (or "--folder=DIR") picks the program folder, which must exist
// (an empty one starts a new installation); without it the folder that holds
// the executable is used.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Chooses where the folder's files are kept: on the database server its
// setting names (db::kServerSettingFile), reached once before anything is
// touched, or in SQLite files when it has none. Empty, or why the program
// cannot start on the folder, in words for a box; details, when given, gets
// libpq's own words for standard error.
std::string ChooseStorage(const std::filesystem::path& folder, std::string* details = nullptr);

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

}  // namespace app
