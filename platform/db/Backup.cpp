#include "platform/db/Backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Files.h"

namespace fs = std::filesystem;

namespace db {

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

[[noreturn]] void Fail(const fs::path& file, const std::string& what) {
    throw Error(ErrorKind::Other, "'" + file.filename().string() + "': " + what);
}

void Open(Handle& h, const fs::path& file, int flags, const char* layer = nullptr) {
    const int rc = sqlite3_open_v2(file.c_str(), &h.db, flags | SQLITE_OPEN_NOMUTEX, layer);
    if (rc != SQLITE_OK) Fail(file, h.db ? sqlite3_errmsg(h.db) : sqlite3_errstr(rc));
}

void Exec(Handle& h, const fs::path& file, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h.db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string what = err ? err : sqlite3_errmsg(h.db);
        sqlite3_free(err);
        Fail(file, what);
    }
}

bool SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void RemoveCopy(const fs::path& to) {
    std::error_code ec;
    for (const char* side : {"", "-journal", "-wal", "-shm"}) fs::remove(to.string() + side, ec);
}

// ---- the copy's own file layer -------------------------------------------------

// The online backup writes the copy a page at a time; a new file nobody else
// has open can take them in runs instead, one write call for sixteen pages.
// Below the 128 KiB the unix layer writes at once.
constexpr int kRun = 64 * 1024;
// Asks the layer for the outcome of its writes so far (a code of our own).
constexpr int kWrittenOp = 0x4b5601;

struct RunFile {
    sqlite3_file base;
    sqlite3_file* real;
    char* run;
    sqlite3_int64 at;
    int size;
    int failed;  // the first write that failed, kept: its pages are lost
};

sqlite3_vfs* Below() { return sqlite3_vfs_find(nullptr); }

int Flush(RunFile* f) {
    if (f->failed) return f->failed;
    if (f->size == 0) return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->run, f->size, f->at);
    f->at += f->size;
    f->size = 0;
    if (rc != SQLITE_OK) f->failed = rc;
    return rc;
}

RunFile* Of(sqlite3_file* p) { return reinterpret_cast<RunFile*>(p); }
const sqlite3_io_methods* Real(sqlite3_file* p) { return Of(p)->real->pMethods; }

int RunClose(sqlite3_file* p) {
    RunFile* f = Of(p);
    const int flushed = Flush(f);
    const int closed = f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
    sqlite3_free(f->run);
    return flushed != SQLITE_OK ? flushed : closed;
}
int RunRead(sqlite3_file* p, void* to, int n, sqlite3_int64 at) {
    const int rc = Flush(Of(p));
    return rc != SQLITE_OK ? rc : Real(p)->xRead(Of(p)->real, to, n, at);
}
int RunWrite(sqlite3_file* p, const void* from, int n, sqlite3_int64 at) {
    RunFile* f = Of(p);
    if (f->failed) return f->failed;
    if (f->size > 0 && (at != f->at + f->size || f->size + n > kRun)) {
        if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    }
    if (n > kRun) return Real(p)->xWrite(f->real, from, n, at);
    if (f->size == 0) f->at = at;
    std::memcpy(f->run + f->size, from, static_cast<std::size_t>(n));
    f->size += n;
    return SQLITE_OK;
}
int RunTruncate(sqlite3_file* p, sqlite3_int64 size) {
    const int rc = Flush(Of(p));
    return rc != SQLITE_OK ? rc : Real(p)->xTruncate(Of(p)->real, size);
}
int RunSync(sqlite3_file* p, int flags) {
    const int rc = Flush(Of(p));
    return rc != SQLITE_OK ? rc : Real(p)->xSync(Of(p)->real, flags);
}
int RunFileSize(sqlite3_file* p, sqlite3_int64* size) {
    const int rc = Flush(Of(p));
    return rc != SQLITE_OK ? rc : Real(p)->xFileSize(Of(p)->real, size);
}
int RunLock(sqlite3_file* p, int level) { return Real(p)->xLock(Of(p)->real, level); }
int RunUnlock(sqlite3_file* p, int level) {
    const int rc = Flush(Of(p));
    return rc != SQLITE_OK ? rc : Real(p)->xUnlock(Of(p)->real, level);
}
int RunCheckReserved(sqlite3_file* p, int* out) { return Real(p)->xCheckReservedLock(Of(p)->real, out); }
int RunFileControl(sqlite3_file* p, int op, void* arg) {
    const int rc = Flush(Of(p));
    if (op == kWrittenOp) return rc;
    return rc != SQLITE_OK ? rc : Real(p)->xFileControl(Of(p)->real, op, arg);
}
int RunSectorSize(sqlite3_file* p) { return Real(p)->xSectorSize(Of(p)->real); }
int RunCharacteristics(sqlite3_file* p) { return Real(p)->xDeviceCharacteristics(Of(p)->real); }

// Version 1 methods: the copy never opens a write-ahead log of its own.
constexpr sqlite3_io_methods kRunMethods = {
    1,       RunClose,  RunRead,          RunWrite,       RunTruncate,   RunSync,           RunFileSize,
    RunLock, RunUnlock, RunCheckReserved, RunFileControl, RunSectorSize, RunCharacteristics};

int RunOpen(sqlite3_vfs*, const char* name, sqlite3_file* p, int flags, int* outFlags) {
    RunFile* f = Of(p);
    std::memset(f, 0, sizeof *f);
    sqlite3_vfs* below = Below();
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(below->szOsFile));
    f->run = static_cast<char*>(sqlite3_malloc(kRun));
    if (!f->real || !f->run) {
        sqlite3_free(f->real);
        sqlite3_free(f->run);
        return SQLITE_NOMEM;
    }
    std::memset(f->real, 0, static_cast<std::size_t>(below->szOsFile));
    const int rc = below->xOpen(below, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        sqlite3_free(f->real);
        sqlite3_free(f->run);
        return rc;
    }
    f->base.pMethods = &kRunMethods;
    return SQLITE_OK;
}

// Everything but opening is the layer below's.
int RunDelete(sqlite3_vfs*, const char* name, int dirSync) {
    return Below()->xDelete(Below(), name, dirSync);
}
int RunAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Below()->xAccess(Below(), name, flags, out);
}
int RunFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Below()->xFullPathname(Below(), name, n, out);
}
int RunRandomness(sqlite3_vfs*, int n, char* out) { return Below()->xRandomness(Below(), n, out); }
int RunSleep(sqlite3_vfs*, int micro) { return Below()->xSleep(Below(), micro); }
int RunCurrentTime(sqlite3_vfs*, double* out) { return Below()->xCurrentTime(Below(), out); }
int RunLastError(sqlite3_vfs*, int n, char* out) { return Below()->xGetLastError(Below(), n, out); }

const char* RunLayer() {
    static const char* name = [] {
        static sqlite3_vfs vfs{};
        vfs.iVersion = 1;
        vfs.szOsFile = sizeof(RunFile);
        vfs.mxPathname = Below()->mxPathname;
        vfs.zName = "kv-copy";
        vfs.xOpen = RunOpen;
        vfs.xDelete = RunDelete;
        vfs.xAccess = RunAccess;
        vfs.xFullPathname = RunFullPathname;
        vfs.xRandomness = RunRandomness;
        vfs.xSleep = RunSleep;
        vfs.xCurrentTime = RunCurrentTime;
        vfs.xGetLastError = RunLastError;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

// The page copy: SQLite's online backup in one step, so the source's read
// lock is held from the first page to the last and the copy is of one moment.
void CopyPages(Handle& src, const fs::path& from, const fs::path& to) {
    Handle dst;
    Open(dst, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, RunLayer());
    // Built under a name of its own and synced once at the end: no rollback
    // journal and no sync while it is written.
    Exec(dst, to, "PRAGMA journal_mode=OFF");
    Exec(dst, to, "PRAGMA synchronous=OFF");
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) Fail(to, sqlite3_errmsg(dst.db));
    int rc = sqlite3_backup_step(b, -1);
    for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 50; ++tries) {
        sqlite3_sleep(100);
        rc = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) Fail(from, sqlite3_errstr(rc));
    if (sqlite3_errcode(dst.db) != SQLITE_OK && sqlite3_errcode(dst.db) != SQLITE_DONE)
        Fail(to, sqlite3_errmsg(dst.db));
    // The last run is written before the handle closes, where a failure would go unseen.
    if (const int written = sqlite3_file_control(dst.db, "main", kWrittenOp, nullptr); written != SQLITE_OK)
        Fail(to, sqlite3_errstr(written));
}

// ---- the whole file ------------------------------------------------------------

std::uint32_t BigEndian(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// A database file is whole pages, as many as its header counts where the
// header's count is current: a file cut short (or grown) by a byte is not.
std::string SizeProblem(const fs::path& file) {
    unsigned char h[100];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return "the file is cut short.";
    const std::uint32_t pageSize = BigEndian(h + 16, 2) == 1 ? 65536u : BigEndian(h + 16, 2);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return ec.message();
    if (pageSize < 512 || size % pageSize != 0) return "the file is cut short: its size is not whole pages.";
    const std::uint32_t pages = BigEndian(h + 28, 4);
    // The count is current when the change counter and the version it was set at agree.
    const bool countCurrent = pages != 0 && BigEndian(h + 24, 4) == BigEndian(h + 92, 4);
    if (countCurrent && size != static_cast<std::uintmax_t>(pages) * pageSize)
        return "the file's size is not the pages its header counts.";
    return {};
}

// ---- swapping staged files in --------------------------------------------------

constexpr const char* kSwapList = "Kestravon.swap";
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Names in the list are the folder's own files: a name that could lead out of
// it is never followed.
bool BareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Moves one staged file over its target; false when there was nothing staged.
bool PutInPlace(const fs::path& folder, const StagedFile& f) {
    std::error_code ec;
    if (!fs::exists(folder / f.built, ec)) return false;
    // The log of the old file would be applied to the new one.
    for (const char* side : kSideFiles) fs::remove(folder / (f.target + side), ec);
    fs::rename(folder / f.built, folder / f.target, ec);
    if (ec) throw Error(ErrorKind::Other, "'" + f.target + "': " + ec.message());
    return true;
}

std::vector<StagedFile> ReadSwapList(const fs::path& list) {
    std::vector<StagedFile> files;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        StagedFile f{line.substr(0, tab), line.substr(tab + 1)};
        if (BareName(f.built) && BareName(f.target)) files.push_back(std::move(f));
    }
    return files;
}

// What a stopped copy, swap or generation leaves: "<file>.kv-new-<n>",
// "<file>.part", and their side files.
bool LeftBehind(std::string name) {
    for (const char* side : kSideFiles) {
        const std::string s = side;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.resize(name.size() - s.size());
            break;
        }
    }
    const std::string part = ".part";
    return name.find(".kv-new-") != std::string::npos ||
           (name.size() > part.size() && name.compare(name.size() - part.size(), part.size(), part) == 0);
}

}  // namespace

void SwapInFiles(const fs::path& folder, const std::vector<StagedFile>& files) {
    for (const StagedFile& f : files)
        if (!BareName(f.built) || !BareName(f.target))
            throw Error(ErrorKind::Other, "'" + f.target + "': not a file of the folder.");
    // The list is written whole under a name of its own, then renamed: it is
    // there complete, or not at all.
    const fs::path list = folder / kSwapList;
    const fs::path draft = folder / (std::string(kSwapList) + ".kv-new-" + std::to_string(::getpid()));
    {
        std::ofstream out(draft, std::ios::trunc);
        for (const StagedFile& f : files) out << f.built << '\t' << f.target << '\n';
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(draft, ec);
            throw Error(ErrorKind::Other, "'" + std::string(kSwapList) + "': the list could not be written.");
        }
    }
    std::error_code ec;
    if (!SyncFile(draft) || (fs::rename(draft, list, ec), ec) || !SyncFolder(folder)) {
        fs::remove(draft, ec);
        fs::remove(list, ec);
        throw Error(ErrorKind::Other, "'" + std::string(kSwapList) + "': the list could not be written.");
    }
    for (const StagedFile& f : files) PutInPlace(folder, f);
    SyncFolder(folder);
    fs::remove(list, ec);
    SyncFolder(folder);
}

bool SwapPending(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / kSwapList, ec);
}

std::vector<std::string> SettleFileSwaps(const fs::path& folder) {
    std::vector<std::string> placed;
    std::error_code ec;
    if (UsesServer()) {
        // A stopped year generation leaves its "<file>.part" as a schema there.
        const std::string part = "_part";
        for (const fs::path& f : FolderDatabases(folder)) {
            const std::string name = f.filename().string();
            if (name.size() > part.size() && name.compare(name.size() - part.size(), part.size(), part) == 0)
                RemoveDatabase(f);
        }
    }
    const fs::path list = folder / kSwapList;
    if (fs::exists(list, ec)) {
        for (const StagedFile& f : ReadSwapList(list))
            if (PutInPlace(folder, f)) placed.push_back(f.target);
        SyncFolder(folder);
        fs::remove(list, ec);
        SyncFolder(folder);
    }
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code ec2;
        if (entry.is_regular_file(ec2) && LeftBehind(entry.path().filename().string()))
            leftovers.push_back(entry.path());
    }
    for (const fs::path& f : leftovers) fs::remove(f, ec);
    return placed;
}

namespace {

void CheckCopyable(const fs::path& from) {
    if (UsesServer())
        Fail(from, "the file is kept on the database server, backed up with the others as one archive.");
    if (ReadDatabaseVersion(from) < 0) Fail(from, "the file is not a database.");
}

// The pages written: the copy gets its journal as asked and reaches the disk
// whole before the caller renames it into place.
void FinishCopy(const fs::path& to, JournalOfCopy journal) {
    try {
        // Read first, so the connection knows the log mode the copied header
        // names and changes it.
        Handle dst;
        Open(dst, to, SQLITE_OPEN_READWRITE);
        Exec(dst, to, "PRAGMA synchronous=OFF");
        Exec(dst, to, "SELECT count(*) FROM sqlite_master");
        Exec(dst, to,
             journal == JournalOfCopy::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    } catch (...) {
        RemoveCopy(to);
        throw;
    }
    // The handle closed: a WAL copy's log is folded back and gone.
    std::error_code ec;
    if (!fs::is_regular_file(to, ec)) Fail(to, "the copy was not written.");
    if (!SyncFile(to)) {
        const int error = errno;
        RemoveCopy(to);
        Fail(to, std::string("the copy could not be written to the disk: ") + std::strerror(error));
    }
}

// How long one try waits for a file's write lock before every lock held is let
// go and the round starts again, and how long the rounds may go on.
constexpr int kLockTryMs = 250;
constexpr int kLockRoundsMs = 6 * Connection::kDefaultBusyTimeoutMs;

// Takes every source's write lock, in the order given. A lock another program
// holds is waited for a short while only: that program may be waiting for a
// lock already taken here, so everything is let go and taken again from the
// first. Gives the index of a file that failed otherwise through `at`.
void TakeWriteLocks(std::vector<Handle>& sources, const std::vector<FileCopy>& files, std::size_t& at) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockRoundsMs);
    for (int round = 0;; ++round) {
        std::size_t held = 0;
        int rc = SQLITE_OK;
        for (; held < sources.size(); ++held) {
            sqlite3_busy_timeout(sources[held].db, kLockTryMs);
            rc = sqlite3_exec(sources[held].db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) break;
        }
        if (held == sources.size()) return;
        for (std::size_t i = 0; i < held; ++i)
            sqlite3_exec(sources[i].db, "ROLLBACK", nullptr, nullptr, nullptr);
        at = held;
        if ((rc & 0xff) != SQLITE_BUSY) Fail(files[held].from, sqlite3_errmsg(sources[held].db));
        if (std::chrono::steady_clock::now() >= end)
            Fail(files[held].from, "the file stayed busy with other programs' saves; please try again.");
        sqlite3_sleep(10 + 7 * (round % 5));
    }
}

}  // namespace

void CopyDatabase(const fs::path& from, const fs::path& to, JournalOfCopy journal) {
    CheckCopyable(from);
    RemoveCopy(to);
    try {
        Handle src;
        Open(src, from, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(src.db, Connection::kDefaultBusyTimeoutMs);
        CopyPages(src, from, to);
    } catch (...) {
        RemoveCopy(to);
        throw;
    }
    FinishCopy(to, journal);
}

void CopyDatabasesAtOneMoment(const std::vector<FileCopy>& files, JournalOfCopy journal,
                              std::size_t* failedAt) {
    std::size_t at = 0;
    const auto removeAll = [&files] {
        for (const FileCopy& f : files) RemoveCopy(f.to);
    };
    try {
        for (; at < files.size(); ++at) {
            CheckCopyable(files[at].from);
            RemoveCopy(files[at].to);
        }
        {
            // Connections of their own hold the locks: the online backup
            // refuses a source that is inside a write transaction.
            std::vector<Handle> holders(files.size());
            for (at = 0; at < files.size(); ++at) Open(holders[at], files[at].from, SQLITE_OPEN_READWRITE);
            TakeWriteLocks(holders, files, at);
            // Every lock held: no other program commits until the last page is copied.
            for (at = 0; at < files.size(); ++at) {
                Handle src;
                Open(src, files[at].from, SQLITE_OPEN_READWRITE);
                sqlite3_busy_timeout(src.db, Connection::kDefaultBusyTimeoutMs);
                CopyPages(src, files[at].from, files[at].to);
            }
            for (Handle& h : holders) sqlite3_exec(h.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        for (at = 0; at < files.size(); ++at) FinishCopy(files[at].to, journal);
    } catch (...) {
        if (failedAt) *failedAt = at;
        removeAll();
        throw;
    }
}

DatabaseCheck CheckDatabase(const fs::path& file) {
    DatabaseCheck check;
    if (UsesServer()) {
        check.problem = "the file is kept on the database server, checked as its archive is read back.";
        return check;
    }
    if (ReadDatabaseVersion(file) < 0) {
        check.problem = "the file is not a database.";
        return check;
    }
    if (std::string problem = SizeProblem(file); !problem.empty()) {
        check.problem = std::move(problem);
        return check;
    }
    Handle h;
    try {
        Open(h, file, SQLITE_OPEN_READONLY);
    } catch (const Error& e) {
        check.problem = e.description();
        return check;
    }
    // The file may be copied meanwhile: a copy's connection folds a log back
    // into it when it closes.
    sqlite3_busy_timeout(h.db, Connection::kDefaultBusyTimeoutMs);
    sqlite3_stmt* st = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(h.db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!result.empty()) result += "; ";
            result += text ? text : "";
        }
        if (rc != SQLITE_DONE) result = sqlite3_errmsg(h.db);
    } else {
        result = sqlite3_errmsg(h.db);
    }
    sqlite3_finalize(st);
    if (result != "ok") {
        check.problem = result.empty() ? "the check of the file failed." : result;
        return check;
    }
    if (sqlite3_prepare_v2(h.db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        check.version = sqlite3_column_int(st, 0);
    else
        check.problem = sqlite3_errmsg(h.db);
    sqlite3_finalize(st);
    return check;
}

}  // namespace db
