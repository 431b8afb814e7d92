#include "shell/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Server.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = "Kestravon.lock";

struct Hold {
    int fd = -1;
    fs::path folder;
    fs::path served;  // the folder whose lock the server holds for this program
};

Hold& Current() {
    static Hold hold;
    return hold;
}

// The lock file of the folder, opened once for this program.
bool OpenLock(const fs::path& folder) {
    Hold& h = Current();
    if (h.fd >= 0 && h.folder == folder) return true;
    ReleaseProgramFolder();
    const int fd = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    h.fd = fd;
    h.folder = folder;
    return true;
}

// On a server the folder's files are shared by desks on other machines, whose
// file locks this machine never sees: the server holds the lock for them all.
std::string ServerLockName(const fs::path& folder) {
    return "program folder " + db::ServerSchemaOf(folder / kLockFile);
}

bool HoldOnServer(const fs::path& folder, db::ServerHold hold) {
    if (!db::UsesServer()) return true;
    try {
        const bool done = db::HoldOnServer(ServerLockName(folder), hold);
        if (done) Current().served = hold == db::ServerHold::None ? fs::path() : folder;
        return done;
    } catch (const db::Error&) {
        return false;
    }
}

}  // namespace

bool TryShareProgramFolder(const fs::path& folder) {
    if (!OpenLock(folder)) return HoldOnServer(folder, db::ServerHold::Shared);
    return ::flock(Current().fd, LOCK_SH | LOCK_NB) == 0 && HoldOnServer(folder, db::ServerHold::Shared);
}

bool TryOwnProgramFolder(const fs::path& folder) {
    if (!OpenLock(folder)) return false;
    if (::flock(Current().fd, LOCK_EX | LOCK_NB) == 0) {
        if (HoldOnServer(folder, db::ServerHold::Alone)) return true;
        ::flock(Current().fd, LOCK_SH | LOCK_NB);
        return false;
    }
    // A refused conversion may have dropped the shared hold: take it again.
    ::flock(Current().fd, LOCK_SH | LOCK_NB);
    return false;
}

void ReleaseProgramFolder() {
    Hold& h = Current();
    if (!h.served.empty()) HoldOnServer(h.served, db::ServerHold::None);
    if (h.fd >= 0) ::close(h.fd);
    h.fd = -1;
    h.folder.clear();
}
