#include "shell/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = "Kestravon.lock";

struct Hold {
    int fd = -1;
    fs::path folder;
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

}  // namespace

bool TryShareProgramFolder(const fs::path& folder) {
    if (!OpenLock(folder)) return true;
    return ::flock(Current().fd, LOCK_SH | LOCK_NB) == 0;
}

bool TryOwnProgramFolder(const fs::path& folder) {
    if (!OpenLock(folder)) return false;
    if (::flock(Current().fd, LOCK_EX | LOCK_NB) == 0) return true;
    // A refused conversion may have dropped the shared hold: take it again.
    ::flock(Current().fd, LOCK_SH | LOCK_NB);
    return false;
}

void ReleaseProgramFolder() {
    Hold& h = Current();
    if (h.fd >= 0) ::close(h.fd);
    h.fd = -1;
    h.folder.clear();
}
