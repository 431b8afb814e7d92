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

// Names the files by what makes them: a changed script gets a folder of its own.
std::string ContentKey() {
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
    return buf;
}

// Made in a folder of this process's own and renamed into place whole, so a
// test running beside it sees the finished set or none.
fs::path Cached() {
    const fs::path root = fs::path(KV_TEST_CACHE_DIR) / "delivered";
    const std::string key = ContentKey();
    const fs::path done = root / key;
    if (fs::is_directory(done)) return done;
    fs::create_directories(root);
    const fs::path part = root / (key + ".part" + std::to_string(getpid()));
    fs::remove_all(part);
    data::EnsureDeliveredFiles(part);
    std::error_code ec;
    fs::rename(part, done, ec);
    if (ec) fs::remove_all(part);  // another test finished first
    return done;
}

}  // namespace

void InstallDeliveredFiles(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy(Cached(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace testing_support
