// The database server's sessions: made, reused and handed back clean, the
// function schema each database needs, the plain statements of one session,
// and libpq's failures told in the program's words.
#include "platform/db/PgSession.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/PgFunctions.h"

namespace db::pg {

namespace {

// Advisory lock classes: one writer per file, one creator of the function schema.
constexpr int kWriterLock = 0x4b56;
constexpr int kFunctionLock = 0x4b57;

}  // namespace

std::atomic<long> roundTrips{0};

PGresult* Ask(PGconn* c, const char* sql) {
    ++roundTrips;
    return PQexec(c, sql);
}

std::string& LastConnectFailure() {
    static std::string text;
    return text;
}

// What a desk's user can act on, from libpq's words for a failed connection.
std::string PlainConnectFailure(const std::string& libpq) {
    const auto has = [&](const char* w) { return libpq.find(w) != std::string::npos; };
    if (has("password") || has("authentication") || (has("role \"") && has("does not exist")))
        return "it refused the user or the password (libpq's password file ~/.pgpass keeps the password)";
    if (has("could not translate host name")) return "the name of its machine is not known";
    if (has("database \"") && has("does not exist")) return "the database named in the setting is not there";
    if (has("SSL") || has("certificate")) return "the secure connection to it could not be made";
    if (has("too many") || has("remaining connection slots"))
        return "it has no more room for another session";
    return "it does not answer";
}

bool SessionAlive(PGconn* c) {
    if (!c || PQstatus(c) != CONNECTION_OK) return false;
    // An idle session has nothing to read (the program listens for nothing):
    // anything there is the server's farewell, a restart's or an
    // administrator's, sent a moment before the session closes.
    pollfd p{PQsocket(c), POLLIN, 0};
    return p.fd >= 0 && ::poll(&p, 1, 0) == 0;
}

void ThrowLost() { throw Error(ErrorKind::ConnectionLost, kLostConnection); }

namespace {

// libpq's words when the socket failed under it.
bool SocketGone(const PGresult* r, PGconn* c) {
    const std::string text = r ? PQresultErrorMessage(r) : c ? PQerrorMessage(c) : "";
    for (const char* gone : {"server closed the connection unexpectedly", "no connection to the server",
                             "could not send data to server", "could not receive data from server"})
        if (text.find(gone) != std::string::npos) return true;
    return false;
}

}  // namespace

[[noreturn]] void ThrowResult(PGconn* c, PGresult* r, std::string_view context) {
    const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // The server's farewell (shutdown, crash, terminated session) may come
    // before libpq has seen the session close.
    const bool farewell = code && (std::strncmp(code, "57P0", 4) == 0 || std::strncmp(code, "08", 2) == 0);
    // A write into a socket the server has just closed is libpq's own failure
    // (no state from the server), told before libpq has read the close.
    if (c && !code && PQstatus(c) == CONNECTION_OK) PQconsumeInput(c);
    if ((c && PQstatus(c) != CONNECTION_OK) || farewell || (!code && SocketGone(r, c))) {
        // libpq's words about the socket help nobody at a desk.
        PQclear(r);
        ThrowLost();
    }
    const char* field = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string state = field ? field : "";
    // The server's own words alone, as SQLite gives them: no severity, position or context.
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string msg = primary && *primary ? primary : r ? PQresultErrorMessage(r) : "";
    if (msg.empty() && c) msg = PQerrorMessage(c);
    if (msg.empty()) msg = std::string("The server answered ") + PQresStatus(PQresultStatus(r));
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    if (!context.empty()) msg = std::string(context) + ": " + msg;
    PQclear(r);
    const std::string_view s = state;
    ErrorKind kind = ErrorKind::Other;
    if (s == "55P03" || s == "40001" || s == "40P01")
        kind = ErrorKind::LockClash;
    else if (s.substr(0, 2) == "23")
        kind = ErrorKind::Constraint;
    else if (s == "42P01")
        kind = ErrorKind::MissingTable;
    throw Error(kind, msg);
}

bool Succeeded(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    // A statement of comments alone does nothing, as on SQLite.
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

PGresult* Check(PGconn* c, PGresult* r, std::string_view context) {
    if (!Succeeded(r)) ThrowResult(c, r, context);
    return r;
}

void Exec(PGconn* c, const std::string& sql) { PQclear(Check(c, Ask(c, sql.c_str()))); }

// Runs sql with text values; the caller clears the result.
PGresult* ExecWith(PGconn* c, const std::string& sql, std::initializer_list<std::string> values) {
    std::vector<const char*> v;
    for (const std::string& s : values) v.push_back(s.c_str());
    ++roundTrips;
    return Check(
        c, PQexecParams(c, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0));
}

// Ends a transaction a failure left open, quietly.
void Abandon(PGconn* c) {
    if (PQtransactionStatus(c) != PQTRANS_IDLE) PQclear(Ask(c, "ROLLBACK"));
}

// Text between two quote marks, each mark inside it doubled.
std::string Quoted(std::string_view text, char mark) {
    std::string s(1, mark);
    for (char ch : text) {
        if (ch == mark) s += mark;
        s += ch;
    }
    return s + mark;
}

std::string Ident(std::string_view name) { return Quoted(name, '"'); }
std::string Literal(std::string_view text) { return Quoted(text, '\''); }

namespace {

void Quiet(void*, const char*) {}

// The function schema is made once per database and script: its comment
// names the script it was made from.
void EnsureFunctions(PGconn* c) {
    static std::mutex lock;
    static std::set<std::string> done;  // server addresses whose functions are known current
    const std::string address = ServerAddress();
    const std::lock_guard<std::mutex> guard(lock);
    if (done.count(address)) return;
    {
        // Lists come in SQLite's order only where text sorts byte by byte.
        PGresult* r =
            Check(c, Ask(c, "SELECT datcollate FROM pg_database WHERE datname = current_database()"));
        const std::string collation = PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        static const char* const byteOrder[] = {"C", "POSIX", "C.UTF-8", "C.utf8"};
        if (std::none_of(std::begin(byteOrder), std::end(byteOrder),
                         [&](const char* name) { return collation == name; }))
            throw Error(ErrorKind::CannotOpen,
                        "The database server cannot be used: its database sorts text by the collation \"" +
                            collation +
                            "\", not byte by byte; make the office's database with createdb --locale=C "
                            "--template=template0.");
    }
    const std::string_view script = ServerFunctionScript();
    const std::string stamp = std::to_string(std::hash<std::string_view>{}(script));
    const auto current = [&] {
        PGresult* r = Check(c, Ask(c,
                                   "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace "
                                   "WHERE nspname = 'kvfn'"));
        const bool same = PQntuples(r) == 1 && stamp == PQgetvalue(r, 0, 0);
        PQclear(r);
        return same;
    };
    if (!current()) {
        Exec(c, "SELECT pg_advisory_lock(" + std::to_string(kFunctionLock) + ", 0)");
        try {
            if (!current()) {
                // Extensions the script makes (citext) land in the schema every file's path names.
                Exec(c, "CREATE SCHEMA IF NOT EXISTS kvfn; SET search_path = kvfn");
                Exec(c, std::string(script));
                Exec(c, "RESET search_path");
                Exec(c, "COMMENT ON SCHEMA kvfn IS " + Literal(stamp));
            }
        } catch (...) {
            PQclear(Ask(c, ("SELECT pg_advisory_unlock(" + std::to_string(kFunctionLock) + ", 0)").c_str()));
            throw;
        }
        Exec(c, "SELECT pg_advisory_unlock(" + std::to_string(kFunctionLock) + ", 0)");
    }
    done.insert(address);
}

// The program's own functions change as it adds them: each new text is run
// once per database, one process at a time.
void EnsureProgramFunctions(PGconn* c) {
    static std::mutex lock;
    static std::map<std::string, std::string> done;  // server address -> the text last run there
    const std::string address = ServerAddress();
    const std::string script = ProgramFunctionScript();
    const std::lock_guard<std::mutex> guard(lock);
    auto it = done.find(address);
    if (it != done.end() && it->second == script) return;
    if (!script.empty()) {
        Exec(c, "BEGIN");
        try {
            Exec(c, "SELECT pg_advisory_xact_lock(" + std::to_string(kFunctionLock) + ", 1)");
            Exec(c, script);
            Exec(c, "COMMIT");
        } catch (...) {
            Abandon(c);
            throw;
        }
    }
    done[address] = script;
}

// What every session starts with; a session handed back is reset to it.
std::string SessionSettings() {
    // No wait for another desk's lock outlasts a connection's own. A report
    // sorts a year's vouchers (some 20 MB for 100,000): the server's default
    // of 4 MB a sort sent them to disk. The room is taken only while a sort
    // runs, and a desk runs one report at a time.
    return "SET DateStyle = ISO, YMD; SET client_min_messages = warning; SET work_mem = '64MB'; SET "
           "lock_timeout = " +
           std::to_string(Connection::kDefaultBusyTimeoutMs);
}

// Sessions a process has finished with, kept for its next connection: a new
// one costs the server a process of its own and a cold catalogue cache.
struct IdleSessions {
    std::mutex lock;
    pid_t owner = 0;
    std::vector<std::pair<std::string, PGconn*>> sessions;  // server address, session
};
constexpr std::size_t kIdleSessions = 8;

// Never destroyed: a forked child leaving must not end its parent's sessions.
IdleSessions& Idle() {
    static auto* idle = new IdleSessions;
    return *idle;
}

PGconn* Reuse(const std::string& address, IdleSessions& idle) {
    if (idle.owner != ::getpid()) {
        // A forked child shares its parent's sockets: it leaves them to the parent.
        idle.sessions.clear();
        idle.owner = ::getpid();
        return nullptr;
    }
    for (auto it = idle.sessions.rbegin(); it != idle.sessions.rend(); ++it) {
        if (it->first != address) continue;
        PGconn* c = it->second;
        idle.sessions.erase(std::next(it).base());
        // One the server ended while it waited (a restart) is no use.
        if (SessionAlive(c)) return c;
        PQfinish(c);
        return Reuse(address, idle);
    }
    return nullptr;
}

PGconn* Reuse(const std::string& address) {
    IdleSessions& idle = Idle();
    const std::lock_guard<std::mutex> guard(idle.lock);
    return Reuse(address, idle);
}

}  // namespace

namespace {

void Keep(PGconn* c, bool reset) {
    const char* address = ServerAddress();
    bool keep = address && PQstatus(c) == CONNECTION_OK && PQpipelineStatus(c) == PQ_PIPELINE_OFF;
    if (keep && reset) {
        Abandon(c);
        PGresult* r = Ask(c, ("RESET ALL; DISCARD TEMP; DISCARD SEQUENCES; DEALLOCATE ALL; CLOSE ALL; "
                              "SELECT pg_advisory_unlock_all(); " +
                              SessionSettings())
                                 .c_str());
        keep = Succeeded(r) && PQtransactionStatus(c) == PQTRANS_IDLE;
        PQclear(r);
    } else if (keep) {
        Abandon(c);
        keep = PQtransactionStatus(c) == PQTRANS_IDLE;
    }
    if (keep) {
        IdleSessions& idle = Idle();
        const std::lock_guard<std::mutex> guard(idle.lock);
        if (idle.owner == ::getpid() && idle.sessions.size() < kIdleSessions) {
            idle.sessions.emplace_back(address, c);
            return;
        }
    }
    PQfinish(c);
}

}  // namespace

// A session goes back clean: no transaction, and no setting, temporary table
// or session lock of the connection that used it.
void HandBack(PGconn* c) { Keep(c, true); }

// Its user ran catalogue questions and whole transactions alone: a reset
// would cost a round trip for nothing.
void HandBackUntouched(PGconn* c) { Keep(c, false); }

PGconn* TakeIdle() {
    const char* address = ServerAddress();
    return address ? Reuse(address) : nullptr;
}

PGconn* Connect() {
    const char* address = ServerAddress();
    if (!address) throw Error(ErrorKind::CannotOpen, "No database server is set.");
    if (PGconn* c = Reuse(address)) {
        // A function the program added since the session was made.
        try {
            EnsureProgramFunctions(c);
        } catch (...) {
            PQfinish(c);
            throw;
        }
        return c;
    }
    // Keepalives find a link that died quietly (a machine or a switch gone);
    // the setting's own values, given after them, win.
    const char* const keys[] = {"keepalives",       "keepalives_idle", "keepalives_interval",
                                "keepalives_count", "dbname",          nullptr};
    const char* const values[] = {"1", "60", "10", "3", address, nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = c ? PQerrorMessage(c) : "out of memory";
        PQfinish(c);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        LastConnectFailure() = msg;
        throw Error(ErrorKind::CannotOpen,
                    "The database server cannot be used: " + PlainConnectFailure(msg) + ".");
    }
    PQsetNoticeProcessor(c, Quiet, nullptr);
    try {
        Exec(c, SessionSettings());
        EnsureFunctions(c);
        EnsureProgramFunctions(c);
    } catch (...) {
        PQfinish(c);
        throw;
    }
    return c;
}

bool SchemaExists(PGconn* c, const std::string& schema) {
    PGresult* r = ExecWith(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema});
    const bool found = PQntuples(r) > 0;
    PQclear(r);
    return found;
}

// A busy timeout of 0 waits for nobody; the server's 0 would wait for ever.
std::string LockTimeout(int milliseconds) {
    return "SET lock_timeout = " + std::to_string(std::max(milliseconds, 1));
}

std::string SearchPath(const std::string& schema) {
    // pg_catalog last, so that the program's functions win over built-ins of the same name.
    return Ident(schema) + ", kvfn, pg_catalog";
}

std::vector<std::string> WriterLocksHeld(PGconn* c, const std::vector<std::string>& schemas) {
    PGresult* r = ExecWith(c,
                           "SELECT s FROM unnest($1::text[]) AS f(s) WHERE NOT pg_try_advisory_xact_lock(" +
                               std::to_string(kWriterLock) + ", hashtext(s))",
                           {SchemaArray(schemas)});
    std::vector<std::string> held;
    for (int i = 0; i < PQntuples(r); ++i) held.emplace_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return held;
}

std::string WriterLock(const std::string& schema) {
    return "SELECT pg_advisory_xact_lock(" + std::to_string(kWriterLock) + ", hashtext(" + Literal(schema) +
           "))";
}

}  // namespace db::pg
