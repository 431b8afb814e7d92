#include "platform/base/OutputFile.h"

#include <cstring>
#include <fstream>

#include "platform/base/Text.h"

namespace kv {
namespace {

std::string Ending(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : ToLower(name.substr(dot));
}

// The database whose log, shared-memory or journal file the name is, or an
// empty path. Written over, such a file is replayed into the database or keeps
// every desk from opening it.
std::filesystem::path DatabaseOfSideFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string lower = ToLower(name);
    for (std::string_view side : {"-wal", "-shm", "-journal"}) {
        if (lower.size() <= side.size() || !lower.ends_with(side)) continue;
        const auto base = file.parent_path() / name.substr(0, name.size() - side.size());
        if (IsDatabaseFile(base)) return base;
    }
    return {};
}

}  // namespace

bool IsDatabaseFile(const std::filesystem::path& file) {
    const std::string ending = Ending(file.filename().string());
    if (ending == ".mdb" || ending == ".sdb") return true;
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    return in.read(head, sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
}

std::string OutputFileProblem(const std::filesystem::path& folder, std::string_view typed) {
    const std::string name = Trim(typed);
    const std::filesystem::path typedPath(name);
    // A full path is the user's own choice of place; anything else is a bare
    // name in the program folder.
    const bool fullPath = typedPath.is_absolute() && typedPath.has_filename();
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos ||
        (!fullPath &&
         (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)))
        return "The output file name '" + std::string(typed) + "' must be a bare file name or a full path.";
    if (fullPath) {
        std::error_code ec;
        if (!std::filesystem::is_directory(typedPath.parent_path(), ec))
            return "The folder " + typedPath.parent_path().string() + " does not exist.";
    }
    const auto file = fullPath ? typedPath : folder / name;
    if (IsDatabaseFile(file))
        return "The file " + file.filename().string() +
               " is a database of the program and is not overwritten.";
    if (const auto base = DatabaseOfSideFile(file); !base.empty())
        return "The file " + file.filename().string() + " belongs to the database " +
               base.filename().string() + " and is not overwritten.";
    if (Ending(name) == ".rpt")
        return "The file " + file.filename().string() + " is a report layout and is not overwritten.";
    return {};
}

}  // namespace kv
