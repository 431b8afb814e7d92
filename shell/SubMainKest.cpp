#include "shell/SubMainKest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "data/DeliveredFiles.h"
#include "platform/db/Backup.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "shell/ProgramEnd.h"
#include "shell/ProgramFolderLock.h"
#include "shell/ShellForms.h"
#include "shell/WorkingContext.h"
#include "shell/frmSuperUserPwd.h"

namespace fs = std::filesystem;

namespace {

fs::path& PrivateFolder() {
    static fs::path folder;
    return folder;
}

int& OwnerLock() {
    static int fd = -1;
    return fd;
}

constexpr const char* kFolderPrefix = "kestravon-work-";
// Held locked by the program that owns the folder, for as long as it runs.
constexpr const char* kOwnerFile = ".owner";

// What a signal handler removes: plain copies of the paths, since it may do no
// more than unlink and rmdir.
constexpr std::size_t kPathMax = 4096;
const char* const kPrivateFiles[] = {"DataWork.mdb", "DataWork.mdb-wal", "DataWork.mdb-shm",
                                     "DataWork.mdb-journal", kOwnerFile};
constexpr std::size_t kFileCount = sizeof kPrivateFiles / sizeof kPrivateFiles[0];
char gSignalFolder[kPathMax];
char gSignalFiles[kFileCount][kPathMax];
volatile std::sig_atomic_t gSignalArmed = 0;

extern "C" void RemoveOnSignal(int sig) {
    if (gSignalArmed) {
        for (auto& file : gSignalFiles) ::unlink(file);
        ::rmdir(gSignalFolder);
    }
    // Then end as the signal would have ended the program.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void ArmSignalRemoval(const fs::path& folder) {
    gSignalArmed = 0;
    const std::string name = folder.string();
    if (name.size() + 32 >= kPathMax) return;
    std::strcpy(gSignalFolder, name.c_str());
    for (std::size_t i = 0; i < kFileCount; ++i)
        std::strcpy(gSignalFiles[i], (folder / kPrivateFiles[i]).string().c_str());
    static bool installed = false;
    if (!installed) {
        installed = true;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            // A signal the caller chose to ignore stays ignored.
            if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
            struct sigaction sa {};
            sa.sa_handler = RemoveOnSignal;
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
        }
    }
    gSignalArmed = 1;
}

// The folders of programs that have ended: their owner's lock is free. A
// folder without the owner file is one being made, or an earlier program's.
void ClearStaleFolders() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(ec), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        const int fd = ::open((entry.path() / kOwnerFile).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            db::RemoveFolderDatabases(entry.path());
            fs::remove_all(entry.path(), ec);
        }
        ::close(fd);
    }
    // On a server, a desk of any machine that died left its work file there.
    db::RemoveEndedDesksFiles("DataWork.mdb");
}

// On a server the desk holds its work file's lock for as long as it runs:
// while held, no other desk's start takes the file for one left behind.
void HoldWorkFile(const fs::path& file, db::ServerHold hold) {
    if (!db::UsesServer()) return;
    try {
        db::HoldOnServer(db::DeskLockName(file), hold);
    } catch (const db::Error&) {
        // Unheld, a later start may clear it: the desk's reports then fail, never another's.
    }
}

// Makes the folder's owner file locked, under its name only once it is locked.
bool TakeFolder(const fs::path& folder) {
    const fs::path making = folder / ".owner-new";
    const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(making.c_str(), (folder / kOwnerFile).c_str()) != 0) {
        ::close(fd);
        return false;
    }
    OwnerLock() = fd;
    return true;
}

// The password comes from the setup database, not from the code.
void ReadProgramSettings() {
    try {
        db::Connection cn;
        cn.Open(ProgramFile("Settings.mdb"));
        db::Recordset rs;
        rs.Open(cn, "Select Value from ProgramSettings where Name = ?", {"DbPassword"});
        if (!rs.Eof()) SetDatabasePassword(rs[0].ToString());
    } catch (const db::Error&) {
        // The main window's load reports an unreadable setup database.
    }
}

// Reports rebuild their rows in the work-table database: each running program
// gets a copy of its own, so two desks never clear each other's rows.
void PreparePrivateWorkFile() {
    RemovePrivateWorkFile();
    ClearStaleFolders();
    std::string pattern = (fs::temp_directory_path() / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return;
    PrivateFolder() = pattern;
    TakeFolder(PrivateFolder());
    ArmSignalRemoval(PrivateFolder());
    HoldWorkFile(PrivateFolder() / "DataWork.mdb", db::ServerHold::Alone);
    try {
        db::CopyDatabase(ProgramFile("DataWork.mdb"), PrivateFolder() / "DataWork.mdb");
    } catch (const db::Error&) {
        return;
    }
    SetPrivateWorkFile((PrivateFolder() / "DataWork.mdb").string());
}

}  // namespace

void StartProgram(const fs::path& folder, const std::function<void()>& registerMore) {
    ResetProgramExitCode();
    // Alone in the folder, the program finishes a restore a stop cut short and
    // clears what a stopped copy or year generation left behind.
    if (TryOwnProgramFolder(folder)) {
        try {
            db::SettleFileSwaps(folder);
        } catch (const db::Error& e) {
            throw std::runtime_error(std::string(kRestoreStoppedMidway) +
                                     " It could not be finished: " + e.description());
        }
    }
    // Held while the program runs, so a restore never replaces files it has open.
    if (!TryShareProgramFolder(folder))
        throw std::runtime_error("Another program is restoring the data of this folder.");
    // Old and new files mixed: nothing of the folder opens until a start alone finishes them.
    if (db::SwapPending(folder))
        throw std::runtime_error(std::string(kRestoreStoppedMidway) + " " + kRestoreFinishedAtStart);
    data::EnsureDeliveredFiles(folder);
    ui::SetAppTitle("Kestravon");
    ResetContext(folder);
    report::SetProgramFolder(Ctx().strAppPath);
    RegisterShellForms();
    if (registerMore) registerMore();
    ui::input::Run([] { Main(); });
}

void Main() {
    ReadProgramSettings();
    PreparePrivateWorkFile();
    InitGlobals();
    // An installation starts without the super user's password: it is asked
    // for before anything else.
    if (!AskFirstSuperUserPassword()) {
        EndAfterFailure();
        return;
    }
    ui::GetForm("MDIKest").Show();
}

namespace {

void EndPrivateWorkFile(bool removeFiles) {
    gSignalArmed = 0;
    if (!PrivateFolder().empty()) {
        if (removeFiles) db::RemoveFolderDatabases(PrivateFolder());
        HoldWorkFile(PrivateFolder() / "DataWork.mdb", db::ServerHold::None);
        std::error_code ec;
        fs::remove_all(PrivateFolder(), ec);
        PrivateFolder().clear();
    }
    if (OwnerLock() >= 0) {
        ::close(OwnerLock());
        OwnerLock() = -1;
    }
}

}  // namespace

void RemovePrivateWorkFile() { EndPrivateWorkFile(true); }

void ReleasePrivateWorkFile() { EndPrivateWorkFile(false); }
