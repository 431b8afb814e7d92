#include "tests/support/ServerDatabase.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Files.h"
#include "platform/db/Server.h"
#include "tests/support/FileLock.h"

namespace fs = std::filesystem;

namespace testing_support {
namespace {

// A template's comment once it is whole.
constexpr const char* kMade = "made";

struct Own {
    pid_t creator = 0;
    std::string name;
    std::string base;                         // the server's address before the move
    std::string key;                          // of the template it came from
    bool delivered = false, company = false;  // the sets not yet taken
};

Own& TheOwn() {
    static Own own;
    return own;
}

// The delivered files of this process's caller, as the last call gave them.
DeliveredSource& TheDelivered() {
    static DeliveredSource delivered;
    return delivered;
}

// A template per content of the delivered scripts and start of the server:
// a server started again may run a newer build's tests.
std::string TemplateKey() {
    const auto started =
        db::OnServer("SELECT floor(extract(epoch FROM pg_postmaster_start_time()) * 1000)::bigint::text");
    return TheDelivered().key + "_" + started.at(0);
}

std::string TemplateName(const std::string& key, TemplateSet set) {
    return "kv_tpl_" + key + (set == TemplateSet::Company ? "_c" : "_d");
}

// The folder whose files a set of the template holds; what it holds besides
// them (the report layouts) lies there on disk.
fs::path SetFolder(const fs::path& root, TemplateSet set) {
    return root / (set == TemplateSet::Company ? "company" : "delivered");
}
fs::path SetFolder(const std::string& key, TemplateSet set) {
    return SetFolder(fs::path(KV_TEST_CACHE_DIR) / "server" / key, set);
}

// The set's files renamed into the folder, what lies beside them copied.
void GiveFolder(const fs::path& from, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy(entry.path(), folder / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    db::MoveFolderDatabases(from, folder);
}

std::string Address(const std::string& base, const std::string& database) {
    return base + " dbname=" + database;
}

bool Made(const std::string& name) {
    return !db::OnServer(
                "SELECT 1 FROM pg_database WHERE datname = $1 AND shobj_description(oid, 'pg_database') = $2",
                {name, kMade})
                .empty();
}

// The work runs in a child process on the database: no session of this one
// stays there to stop the database being copied.
bool InChild(const std::string& address, const std::string& database,
             void (*work)(const fs::path&, CompanyMaker), const fs::path& folder, CompanyMaker makeCompany) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int rc = 0;
        try {
            ::setenv("KV_PG", address.c_str(), 1);
            ::setenv(kOwnDatabaseVariable, database.c_str(), 1);
            work(folder, makeCompany);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "making the template %s: %s\n", database.c_str(), e.what());
            rc = 1;
        } catch (...) {
            rc = 1;
        }
        std::fflush(stderr);
        ::_exit(rc);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A template holds its set's files alone: the fewer files, the cheaper its
// copy and its drop.
void KeepOnly(const fs::path& folder) {
    const std::string prefix = db::ServerSchemaOf(folder / "x").substr(0, 9);
    for (const std::string& schema : db::OnServer(
             "SELECT nspname FROM pg_namespace WHERE nspname ~ '^[0-9a-f]{8}_' AND left(nspname, 9) <> $1",
             {prefix}))
        db::OnServer("DROP SCHEMA \"" + schema + "\" CASCADE");
}

void MakeDelivered(const fs::path& folder, CompanyMaker) {
    TheDelivered().install(folder);
    KeepOnly(folder);
}

void MakeCompany(const fs::path& folder, CompanyMaker makeCompany) {
    GiveFolder(SetFolder(folder.parent_path(), TemplateSet::Delivered), folder);
    makeCompany(folder);
    KeepOnly(folder);
}

// Makes the set's template unless it is there, one process at a time; the
// company's is made from the delivered one's.
bool EnsureTemplate(const std::string& key, TemplateSet set, CompanyMaker makeCompany) {
    const std::string name = TemplateName(key, set);
    const auto made = [&] { return Made(name) && fs::is_directory(SetFolder(key, set)); };
    if (made()) return true;
    const fs::path root = fs::path(KV_TEST_CACHE_DIR) / "server";
    fs::create_directories(root);
    const FileLock lock(root / (name + ".lock"));
    if (made()) return true;
    std::string from = "template1";
    if (set == TemplateSet::Company) {
        if (!EnsureTemplate(key, TemplateSet::Delivered, nullptr)) return false;
        from = TemplateName(key, TemplateSet::Delivered);
    }
    // What a stopped maker left goes first.
    db::OnServer("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    const fs::path folder = SetFolder(key, set);
    std::error_code ec;
    fs::remove_all(folder, ec);
    db::OnServer("CREATE DATABASE " + name + " STRATEGY FILE_COPY TEMPLATE " + from);
    if (!InChild(Address(TheOwn().base, name), name,
                 set == TemplateSet::Company ? MakeCompany : MakeDelivered, folder, makeCompany))
        return false;
    db::OnServer("COMMENT ON DATABASE " + name + " IS '" + kMade + "'");
    return true;
}

// The server's work of the whole process goes with its database, dropped
// while the next test starts.
void DropOwn() {
    const Own& own = TheOwn();
    if (own.creator != ::getpid()) return;  // a forked child leaving
    ::setenv("KV_PG", own.base.c_str(), 1);
    ::unsetenv(kOwnDatabaseVariable);
    try {
        db::SendToServer("DROP DATABASE IF EXISTS " + own.name + " WITH (FORCE)");
    } catch (const db::Error&) {
        // Left to the server's end.
    }
}

// Moves the process to a database of its own made from the set's template.
bool MoveToOwn(TemplateSet set, CompanyMaker makeCompany) {
    Own& own = TheOwn();
    own.base = std::getenv("KV_PG");
    const std::string key = TemplateKey();
    if (!EnsureTemplate(key, set, makeCompany)) return false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string name =
        "kv_test_" + std::to_string(::getpid()) + "_" +
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    // A copy of the files costs the server far less than logging each page.
    db::OnServer("CREATE DATABASE " + name + " STRATEGY FILE_COPY TEMPLATE " + TemplateName(key, set));
    own.creator = ::getpid();
    own.name = name;
    own.key = key;
    own.delivered = set == TemplateSet::Delivered;
    own.company = set == TemplateSet::Company;
    std::atexit(DropOwn);
    ::setenv("KV_PG", Address(own.base, name).c_str(), 1);
    ::setenv(kOwnDatabaseVariable, name.c_str(), 1);
    return true;
}

}  // namespace

bool TakeFromTemplate(const fs::path& folder, TemplateSet set, const DeliveredSource& delivered,
                      CompanyMaker makeCompany) {
    if (!db::UsesServer() || db::ServerChosenByFolder()) return false;
    if (set == TemplateSet::Company && !makeCompany) return false;
    TheDelivered() = delivered;
    Own& own = TheOwn();
    if (own.name.empty()) {
        // Started by a process that moved, or making a template.
        if (std::getenv(kOwnDatabaseVariable)) return false;
        if (!MoveToOwn(set, makeCompany)) return false;
    }
    bool& there = set == TemplateSet::Company ? own.company : own.delivered;
    if (!there) return false;
    there = false;
    GiveFolder(SetFolder(own.key, set), folder);
    return true;
}

}  // namespace testing_support
