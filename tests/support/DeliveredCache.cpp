#include "tests/support/DeliveredCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "data/DeliveredFiles.h"
#include "data/DeliveredList.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "tests/support/FileLock.h"
#include "tests/support/ServerDatabase.h"

namespace fs = std::filesystem;

namespace testing_support {
namespace {

void Mix(std::uint64_t& h, std::string_view s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff;  // ends the field, so "ab"+"c" and "a"+"bc" differ
    h *= 1099511628211ull;
}

}  // namespace

// Names the files by what makes them: a changed script gets a folder of its own.
// Worked out once per engine: every test's start asks for it.
std::string DeliveredFilesKey() {
    static std::string keys[2];
    std::string& key = keys[db::UsesServer() ? 1 : 0];
    if (!key.empty()) return key;
    std::uint64_t h = 14695981039346656037ull;
    // A server run keeps its files as schemas: its folder holds none of them.
    Mix(h, db::UsesServer() ? "server" : "sqlite");
    for (const auto& f : data::DeliveredFiles()) {
        Mix(h, f.name);
        Mix(h, f.sql);
        Mix(h, std::to_string(f.version));
    }
    for (const auto& l : data::DeliveredLayouts()) {
        Mix(h, l.fileName);
        Mix(h, l.sql);
    }
    char buf[17];
    snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return key = buf;
}

namespace {

// A set whose folder is there may have lost its files: a server outlives its
// schemas no longer than its run, the folder stays with the build.
bool Complete(const fs::path& done) {
    if (!fs::is_directory(done)) return false;
    for (const auto& f : data::DeliveredFiles())
        if (!db::DatabaseExists(done / f.name)) return false;
    return true;
}

// Made in a folder of this process's own and renamed into place whole, so a
// test running beside it sees the finished set or none; the files are moved
// to their place first, as the server's do not move with the folder.
fs::path Cached() {
    static fs::path known;
    if (!known.empty()) return known;
    const fs::path root = fs::path(KV_TEST_CACHE_DIR) / "delivered";
    const std::string key = DeliveredFilesKey();
    const fs::path done = root / key;
    if (Complete(done)) return known = done;
    fs::create_directories(root);
    // One process makes a set at a time: a server's files renamed into place
    // while another test copies from them would pull the tables from under it.
    const FileLock lock(root / (key + ".lock"));
    if (Complete(done)) return known = done;
    const fs::path part = root / (key + ".part" + std::to_string(getpid()));
    db::RemoveFolderDatabases(part);
    fs::remove_all(part);
    data::EnsureDeliveredFiles(part);
    if (db::UsesServer()) {
        fs::create_directories(done);
        for (const auto& f : data::DeliveredFiles()) db::RenameDatabase(part / f.name, done / f.name);
    }
    std::error_code ec;
    fs::rename(part, done, ec);
    if (ec) {  // another test finished first, or only the server's files were lost
        db::RemoveFolderDatabases(part);
        fs::remove_all(part);
    }
    return known = done;
}

bool IsDeliveredFile(const fs::path& name) {
    for (const auto& f : data::DeliveredFiles())
        if (name == f.name) return true;
    return false;
}

}  // namespace

void InstallDeliveredFiles(const fs::path& folder) {
    if (TakeFromTemplate(folder, TemplateSet::Delivered, {DeliveredFilesKey(), InstallDeliveredFiles}))
        return;
    fs::create_directories(folder);
    const fs::path cached = Cached();
    for (const auto& entry : fs::directory_iterator(cached)) {
        if (IsDeliveredFile(entry.path().filename())) continue;
        fs::copy(entry.path(), folder / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const auto& f : data::DeliveredFiles()) db::CopyDatabase(cached / f.name, folder / f.name);
}

}  // namespace testing_support
