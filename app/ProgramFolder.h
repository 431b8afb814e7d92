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

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

}  // namespace app
