/*
 * Settles which folder the program runs on and whether its files are on a database server.
 * ParseCommandLine yields the folder or an error text; ChooseStorage then takes the folder, sets
 * the process-wide server choice and returns an empty string on success. Both report problems as
 * text rather than by throwing.
 */
#include "app/ProgramFolder.h"

#include <string_view>
#include <system_error>

#include "platform/db/Server.h"

namespace app {

std::string ChooseStorage(const std::filesystem::path& folder, std::string* details) {
    const db::ServerSetting setting = db::ReadServerSetting(folder);
    // Comes before CheckServer, which is given no address and so relies on the choice made here.
    db::UseServer(setting.address, folder);
    if (!setting.present) return {};
    const std::string file = (folder / db::kServerSettingFile).string();
    if (!setting.error.empty()) return "the server setting " + file + " " + setting.error;
    if (std::string why = db::CheckServer(details); !why.empty()) {
        // Clears the choice again, so a server that failed its check does not stay selected.
        db::UseServer({}, {});
        return "the database server named in " + file + " cannot be used: " + why;
    }
    return {};
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    // On Linux this link points at the running binary; if it cannot be read, the current directory
    // serves instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--folder") {
            if (i + 1 >= argc) {
                cl.error = "--folder needs a folder";
                return cl;
            }
            cl.folder = argv[++i];
            given = true;
        } else if (arg.rfind("--folder=", 0) == 0) {
            // Skips the nine characters of "--folder=", so "--folder=/data/a" gives "/data/a".
            // When the option is repeated, the last one wins.
            cl.folder = std::string(arg.substr(9));
            given = true;
        } else if (arg.rfind("-", 0) == 0) {
            // Options of the toolkit (-platform, -style ...) are its business.
            continue;
        }
    }
    if (given && cl.folder.empty()) {
        // An empty folder would start on the program's own folder, as if none were given.
        cl.error = "--folder needs a folder; an empty one was given";
    } else if (cl.folder.empty()) {
        cl.folder = ExecutableFolder();
    } else {
        std::error_code ec;
        auto abs = std::filesystem::absolute(cl.folder, ec);
        if (!ec) cl.folder = abs.lexically_normal();
        // A mistyped folder must not become a new installation; an empty one may.
        if (!std::filesystem::exists(cl.folder, ec))
            cl.error = "the folder " + cl.folder.string() + " does not exist";
        else if (!std::filesystem::is_directory(cl.folder, ec))
            cl.error = cl.folder.string() + " is not a folder";
    }
    return cl;
}

}  // namespace app
