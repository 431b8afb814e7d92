#pragma once
// A program folder's database server: the optional setting that names it, the
// check at start, and the locks a program holds there for as long as it runs.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace db {

// The file in a program folder that names its server: one libpq connection
// string, URI or service name. Without it the folder's files are SQLite's.
inline constexpr const char* kServerSettingFile = "Kestravon.server";

struct ServerSetting {
    bool present = false;  // the folder has the file
    std::string address;   // a libpq connection string, when it can be used
    std::string error;     // why it cannot be used; never repeats the text
};

// Reads the folder's setting. Empty, several-line and unreadable settings are
// refused, and so is one holding a password: libpq's password file, its
// service file or the server's own authentication keep it instead.
ServerSetting ReadServerSetting(const std::filesystem::path& folder);
// The same for the setting's text.
ServerSetting ParseServerSetting(const std::string& text);

// Puts the files on the server for the rest of the program. A file under root
// is named by its place in root, so desks whose program folders lie apart
// share one company; a file elsewhere is this machine's own. An empty
// address goes back to the tests' way (KV_PG) or to SQLite files.
void UseServer(const std::string& address, const std::filesystem::path& root);
// Whether the server was chosen by a program folder's setting.
bool ServerChosenByFolder();
// Reaches the chosen server once, with its functions made; empty when it
// answers, else the reason in plain words, and libpq's own in details.
std::string CheckServer(std::string* details = nullptr);

// One statement on the chosen server outside every file, for work on its
// databases themselves (the tests' copies of theirs): the values bound, the
// first field of each row given back.
std::vector<std::string> OnServer(const std::string& sql, std::initializer_list<std::string> values = {});
// The same without waiting for the answer: the server finishes the statement
// after this program has gone on or ended.
void SendToServer(const std::string& sql);

// A lock of the server held by this program's own session until it is let go
// or the program ends (a dead program's holds go with its session).
enum class ServerHold { None, Shared, Alone };
// Changes this program's hold of the named lock; false when another
// program's hold stands in the way, this program's earlier hold then kept.
bool HoldOnServer(const std::string& name, ServerHold hold);

// The files another session holds the writer lock of at this moment: those a
// save would find locked. Asked of the server at once, waiting for none.
std::vector<std::filesystem::path> WriteLockedOnServer(const std::vector<std::filesystem::path>& files);

// Removes the server's files of the given name that lie outside the program
// folder and whose desks hold them no more (HoldOnServer of the file's
// DeskLockName): what the private work files of desks that died leave.
void RemoveEndedDesksFiles(const std::string& fileName);
std::string DeskLockName(const std::filesystem::path& file);

}  // namespace db
