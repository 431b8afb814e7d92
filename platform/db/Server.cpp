#include "platform/db/Server.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/db/Connection.h"
#include "platform/db/Internal.h"
#include "platform/db/PgSession.h"

namespace fs = std::filesystem;

namespace db {

namespace {

// Advisory lock class of the holds (beside the engine's writer and function locks).
constexpr int kHoldLock = 0x4b58;
// Seconds the start waits for a server that does not answer, unless the setting says.
constexpr const char* kConnectSeconds = "10";

struct Chosen {
    std::string address;  // empty: KV_PG or SQLite
    fs::path root;
    std::string machine;
};

Chosen& Choice() {
    static Chosen c;
    return c;
}

std::string MachineName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || !*host) return "localhost";
    return host;
}

bool ServiceName(const std::string& text) {
    for (unsigned char ch : text)
        if (!std::isalnum(ch) && ch != '_' && ch != '-' && ch != '.') return false;
    return !text.empty();
}

}  // namespace

ServerSetting ParseServerSetting(const std::string& text) {
    ServerSetting s;
    s.present = true;
    // One line, with blanks and a final line end around it.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const std::string line = text.substr(b, e - b);
    if (line.empty()) {
        s.error = "is empty: it must name the database server";
        return s;
    }
    if (line.find_first_of("\r\n") != std::string::npos) {
        s.error = "has several lines: it must be one connection string";
        return s;
    }
    const bool uri = line.rfind("postgresql://", 0) == 0 || line.rfind("postgres://", 0) == 0;
    const std::string address = uri || line.find('=') != std::string::npos ? line
                                : ServiceName(line)                        ? "service=" + line
                                                                           : line;
    char* err = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &err);
    // libpq's reason may quote the text, and so the password in it.
    if (err) PQfreemem(err);
    if (!options) {
        s.error = "cannot be read as a connection string, URI or service name";
        return s;
    }
    bool password = false;
    // A URI's user information lands in "password" too.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if ((std::string_view(o->keyword) == "password" || std::string_view(o->keyword) == "sslpassword") &&
            o->val && *o->val)
            password = true;
    PQconninfoFree(options);
    if (password) {
        s.error =
            "holds a password: a password is never kept in the program folder; put it in libpq's password "
            "file "
            "(~/.pgpass) or service file instead";
        return s;
    }
    s.address = address;
    return s;
}

ServerSetting ReadServerSetting(const fs::path& folder) {
    const fs::path file = folder / kServerSettingFile;
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ServerSetting s;
        s.present = true;
        s.error = "cannot be read";
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseServerSetting(text.str());
}

void UseServer(const std::string& address, const fs::path& root) {
    Chosen& c = Choice();
    c.address = address;
    c.machine = MachineName();
    std::error_code ec;
    c.root = address.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(root, ec), ec);
    // Every later connection gives up on a server that went away, as the start does.
    if (!address.empty()) ::setenv("PGCONNECT_TIMEOUT", kConnectSeconds, 0);
}

bool ServerChosenByFolder() { return !Choice().address.empty(); }

std::string CheckServer(std::string* details) {
    pg::LastConnectFailure().clear();
    try {
        PQfinish(pg::OpenSession());
        return {};
    } catch (const Error& e) {
        const std::string libpq = pg::LastConnectFailure();
        if (details) *details = libpq;
        return libpq.empty() ? e.description() : pg::PlainConnectFailure(libpq);
    }
}

std::vector<std::string> OnServer(const std::string& sql, std::initializer_list<std::string> values) {
    PGconn* c = pg::OpenSession();
    std::vector<std::string> rows;
    try {
        PGresult* r = pg::SessionQuery(c, sql, values);
        for (int i = 0; i < PQntuples(r); ++i) rows.emplace_back(PQgetvalue(r, i, 0));
        PQclear(r);
    } catch (...) {
        pg::CloseSession(c);
        throw;
    }
    pg::CloseSession(c);
    return rows;
}

// A session ended once the statement is sent (the server reads the session's
// end only after the statement): an idle one of this process where there is
// one, as a new one costs the server a process.
void SendToServer(const std::string& sql) {
    const char* address = pg::ServerAddress();
    if (!address) return;
    PGconn* c = pg::IdleSession();
    if (!c) c = PQconnectdb(address);
    if (PQstatus(c) == CONNECTION_OK && PQsendQuery(c, sql.c_str()) == 1)
        while (PQflush(c) == 1) {
        }
    PQfinish(c);
}

namespace pg {

const char* ServerAddress() {
    if (!Choice().address.empty()) return Choice().address.c_str();
    const char* v = std::getenv("KV_PG");
    return v && *v ? v : nullptr;
}

// Eight hex digits of the file's folder and its bare lower-case name. The
// folder is its place in the program folder when a folder chose the server
// (one company for every desk, wherever its program folder lies), else the
// machine's path (files of the machine alone, the tests' temporary folders).
std::string SchemaOf(const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (full.empty()) full = file;
    std::string place = full.parent_path().string();
    const Chosen& c = Choice();
    if (!c.address.empty()) {
        const fs::path rel = full.parent_path().lexically_relative(c.root);
        if (!rel.empty() && *rel.begin() != "..")
            place = rel == "." ? std::string() : rel.generic_string();
        else
            place = c.machine + ":" + place;
    }
    // FNV-1a of the folder: two folders' files of one name are two schemas.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : place) h = (h ^ ch) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    std::string name = std::string(hex) + "_";
    for (unsigned char ch : full.filename().string())
        name += std::isalnum(ch) ? static_cast<char>(std::tolower(ch)) : '_';
    if (name.size() > 63) name.resize(63);
    return name;
}

}  // namespace pg

namespace {

struct Holds {
    std::mutex lock;
    PGconn* session = nullptr;
    pid_t process = 0;    // whose session it is: a forked child's copy is its parent's
    std::string address;  // the server the session is on
    std::map<std::string, ServerHold> held;
};

Holds& TheHolds() {
    static Holds h;
    return h;
}

bool Ask(PGconn* c, const std::string& call, const std::string& name) {
    PGresult* r =
        pg::SessionQuery(c, "SELECT " + call + "(" + std::to_string(kHoldLock) + ", hashtext($1))", {name});
    const bool got = PQntuples(r) == 1 && std::string_view(PQgetvalue(r, 0, 0)) == "t";
    PQclear(r);
    return got;
}

bool Take(PGconn* c, ServerHold hold, const std::string& name) {
    return Ask(c, hold == ServerHold::Alone ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared", name);
}

void Let(PGconn* c, ServerHold hold, const std::string& name) {
    Ask(c, hold == ServerHold::Alone ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", name);
}

}  // namespace

namespace {
std::atomic<unsigned> holdEpoch{0};
std::atomic<bool> writesStopped{false};
}  // namespace

unsigned pg::HoldEpoch() { return holdEpoch.load(); }
bool pg::WritesStopped() { return writesStopped.load(); }
void pg::StopWrites() { writesStopped.store(true); }

void pg::KeepHolds() {
    Holds& h = TheHolds();
    const std::lock_guard<std::mutex> guard(h.lock);
    if (h.held.empty() || h.process != ::getpid()) return;
    if (h.session && pg::SessionAlive(h.session)) return;
    if (h.session) PQfinish(h.session);
    h.session = nullptr;
    PGconn* c = nullptr;
    try {
        c = pg::OpenSession();
    } catch (const Error&) {
        pg::ThrowLost();  // the holds are taken again at the next try
    }
    h.session = c;
    for (const auto& [name, hold] : h.held) {
        bool got = false;
        try {
            got = Take(c, hold, name);
        } catch (const Error&) {
            // Not all taken again: the next try starts from a new session.
            PQfinish(c);
            h.session = nullptr;
            pg::ThrowLost();
        }
        if (!got) {
            writesStopped.store(true);
            throw Error(ErrorKind::DataReplaced, kDataReplaced);
        }
    }
    ++holdEpoch;
}

bool HoldOnServer(const std::string& name, ServerHold hold) {
    Holds& h = TheHolds();
    const std::lock_guard<std::mutex> guard(h.lock);
    const char* address = pg::ServerAddress();
    // A forked child holds nothing of its parent's, and leaves the parent's session alone.
    if (h.session && h.process != ::getpid()) {
        h.session = nullptr;
        h.held.clear();
    }
    // Holds on a server no longer chosen went with its session.
    if (h.session && (!address || h.address != address)) {
        PQfinish(h.session);
        h.session = nullptr;
        h.held.clear();
    }
    const ServerHold now = h.held.count(name) ? h.held[name] : ServerHold::None;
    if (now == hold) return true;
    if (!address) return hold == ServerHold::None;
    if (!h.session) {
        h.session = pg::OpenSession();
        h.process = ::getpid();
        h.address = address;
    }
    PGconn* c = h.session;
    if (hold == ServerHold::None) {
        Let(c, now, name);
        h.held.erase(name);
        if (h.held.empty()) {
            PQfinish(h.session);
            h.session = nullptr;
        }
        return true;
    }
    // The session's own holds never stand in its way: the new one is taken
    // beside the old, except shared to alone, where the shared one would
    // hide another desk's.
    if (now == ServerHold::Shared) {
        Let(c, now, name);
        if (!Take(c, hold, name)) {
            if (!Take(c, now, name)) h.held.erase(name);
            return false;
        }
    } else {
        if (!Take(c, hold, name)) return false;
        if (now != ServerHold::None) Let(c, now, name);
    }
    h.held[name] = hold;
    return true;
}

std::vector<fs::path> WriteLockedOnServer(const std::vector<fs::path>& files) {
    std::vector<std::string> schemas;
    for (const fs::path& f : files) schemas.push_back(pg::SchemaOf(f));
    if (schemas.empty()) return {};
    pg::Session s;
    const std::vector<std::string> held = pg::WriterLocksHeld(s.c, schemas);
    std::vector<fs::path> locked;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::find(held.begin(), held.end(), schemas[i]) != held.end()) locked.push_back(files[i]);
    return locked;
}

std::string DeskLockName(const fs::path& file) { return "desk " + pg::SchemaOf(file); }

void RemoveEndedDesksFiles(const std::string& fileName) {
    const Chosen& c = Choice();
    if (c.address.empty()) return;
    const std::string inFolder = pg::SchemaOf(c.root / fileName);
    const std::string suffix = inFolder.substr(8);
    try {
        PGconn* s = pg::OpenSession();
        try {
            PGresult* r = pg::SessionQuery(
                s, "SELECT nspname FROM pg_namespace WHERE substr(nspname, 9) = $1", {suffix});
            std::vector<std::string> names;
            for (int i = 0; i < PQntuples(r); ++i) names.emplace_back(PQgetvalue(r, i, 0));
            PQclear(r);
            for (const std::string& schema : names) {
                if (schema == inFolder) continue;
                const std::string lock = "desk " + schema;
                // A desk holds its file's lock from before the file is made.
                if (!Ask(s, "pg_try_advisory_lock", lock)) continue;
                pg::SessionExec(s, "DROP SCHEMA IF EXISTS " + pg::QuotedName(schema) + " CASCADE");
                Let(s, ServerHold::Alone, lock);
            }
        } catch (...) {
            PQfinish(s);
            throw;
        }
        PQfinish(s);
    } catch (const Error&) {
        // What is left is cleared at a later start.
    }
}

}  // namespace db
