// The database server behind Connection, Recordset and the rest: each file the
// program names is a schema of one server database, chosen by the program
// folder's setting (Server.h) or, in tests, by KV_PG.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Internal.h"
#include "platform/db/PgFunctions.h"
#include "platform/db/PgReading.h"
#include "platform/db/PgSession.h"
#include "platform/db/StatementText.h"
#include "platform/db/Statistics.h"

namespace fs = std::filesystem;

namespace db::pg {

namespace {

// Type oids of the server's built-in types.
constexpr unsigned kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
                   kNumeric = 1700, kText = 25, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;

}  // namespace

// When the session ended as a save was being committed and the server could
// not be asked afterwards whether it was.
constexpr const char* kLostAtCommit =
    "The connection to the database server was lost as this save was being finished, and it cannot be "
    "told whether it was written. Please look for it before you save it again.";

namespace {

// Takes the file's writer lock after `before` and learns the transaction's
// id, in one round trip: should the answer to its COMMIT be lost with the
// session, a new one asks the server what became of it.
void TakeWriterLock(ConnectionImpl& m, const std::string& before) {
    PGresult* r = Check(
        m.pg,
        Ask(m.pg, (before + "; " + WriterLock(m.dialect.schema) + "; SELECT txid_current()::text").c_str()));
    m.txid = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    m.writeLocked = true;
}

// Begins a transaction holding the file's writer lock, in one round trip: a
// lock not had ends the transaction too.
void BeginLocked(ConnectionImpl& m, const std::string& begin) {
    try {
        TakeWriterLock(m, begin);
    } catch (...) {
        Abandon(m.pg);
        throw;
    }
}

// Prepared statements a session keeps, and writes sent ahead before one waits
// for their answers: the server's answers to them must fit the socket's
// buffers while nothing reads them.
constexpr std::size_t kPreparedKept = 256;
constexpr std::size_t kQueuedMost = 128;

// One statement of a round trip: its text, or the name of its prepared form
// (made first in the same round trip when the session lacks it), and its values.
struct Piece {
    std::string text, name, key;
    bool prepare = false;
    bool clearsFailure = false;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<Oid> types;
};

Piece PieceOf(std::string text, const Params& params = {}) {
    Piece p;
    p.text = std::move(text);
    p.texts.resize(params.size());
    p.values.resize(params.size());
    p.types.assign(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        switch (v.type()) {
            case Value::Type::Empty:
            case Value::Type::Null:
                continue;
            case Value::Type::Integer:
                p.texts[i] = std::to_string(v.ToLong());
                p.types[i] = kInt8;
                break;
            case Value::Type::Double:
                p.texts[i] = NumberText(v.ToDouble());
                p.types[i] = kFloat8;
                break;
            case Value::Type::Text:
                p.texts[i] = *v.text();
                RefuseNul(p.texts[i]);
                break;
            case Value::Type::Date:
                p.texts[i] = v.ToDate().ToIso();
                break;
        }
        p.values[i] = p.texts[i].c_str();
    }
    return p;
}

// Statements worth a prepared form: the ones a save or a report runs again.
bool Preparable(std::string_view text) {
    const std::vector<std::string> w = Words(text, 1);
    return !w.empty() &&
           (w[0] == "SELECT" || w[0] == "INSERT" || w[0] == "UPDATE" || w[0] == "DELETE" || w[0] == "WITH");
}

// Names the piece's prepared form; the least used one goes when too many are kept.
void UsePrepared(ConnectionImpl& m, Piece& p, std::vector<Piece>& pieces) {
    if (!Preparable(p.text)) return;
    // The types are fixed when the statement is made: each set of them is a statement of its own.
    std::string key = p.text;
    key += '\0';
    for (Oid t : p.types) key += t == kInt8 ? 'i' : t == kFloat8 ? 'f' : '-';
    if (auto it = m.prepared.find(key); it != m.prepared.end()) {
        m.preparedUse.splice(m.preparedUse.begin(), m.preparedUse, it->second.use);
        p.name = it->second.name;
        return;
    }
    if (m.prepared.size() >= kPreparedKept) {
        const auto old = m.prepared.find(m.preparedUse.back());
        pieces.push_back(PieceOf("DEALLOCATE " + old->second.name));
        m.prepared.erase(old);
        m.preparedUse.pop_back();
    }
    p.name = "kv_" + std::to_string(++m.preparedMade);
    p.prepare = true;
    p.key = key;
    m.preparedUse.push_front(key);
    m.prepared.emplace(std::move(key), ConnectionImpl::PreparedName{p.name, m.preparedUse.begin()});
}

// A statement the server did not make is not the session's.
void ForgetPrepared(ConnectionImpl& m, const Piece& p) {
    const auto it = m.prepared.find(p.key);
    if (it == m.prepared.end() || it->second.name != p.name) return;
    m.preparedUse.erase(it->second.use);
    m.prepared.erase(it);
}

// After a table is dropped or altered a prepared statement may read another
// row shape, which the server refuses: the session's are let go.
void ForgetAllPrepared(ConnectionImpl& m) {
    if (m.prepared.empty()) return;
    m.prepared.clear();
    m.preparedUse.clear();
    m.queued.push_back({pg::Queued::Kind::LetGo, "DEALLOCATE ALL", {}});
}

// The statements queued for the next round trip, ready to send.
std::vector<Piece> TakeQueued(ConnectionImpl& m) {
    std::vector<Piece> pieces;
    for (pg::Queued& q : m.queued) {
        Piece p = PieceOf(std::move(q.text), q.params);
        p.clearsFailure = q.clearsFailure;
        if (q.kind == pg::Queued::Kind::Write) UsePrepared(m, p, pieces);
        pieces.push_back(std::move(p));
    }
    m.queued.clear();
    return pieces;
}

// Sends the pieces in one round trip (libpq's pipeline mode): the result of
// the piece at `keep`, or the first failure, after which the server skipped
// the rest. The caller clears it.
PGresult* Pipeline(ConnectionImpl& m, std::vector<Piece>& pieces, std::size_t keep) {
    PGconn* c = m.pg;
    ++roundTrips;
    if (!PQenterPipelineMode(c)) ThrowResult(c, nullptr);
    // What each result answers: the piece, and whether the making of its prepared form.
    std::vector<std::pair<std::size_t, bool>> asked;
    bool sent = true;
    for (std::size_t i = 0; i < pieces.size() && sent; ++i) {
        const Piece& p = pieces[i];
        const int n = static_cast<int>(p.values.size());
        if (p.prepare) {
            sent = PQsendPrepare(c, p.name.c_str(), p.text.c_str(), n, p.types.data());
            asked.emplace_back(i, true);
        }
        if (!p.name.empty())
            sent = sent && PQsendQueryPrepared(c, p.name.c_str(), n, p.values.data(), nullptr, nullptr, 0);
        else
            sent = sent && PQsendQueryParams(c, p.text.c_str(), n, p.types.data(), p.values.data(), nullptr,
                                             nullptr, 0);
        asked.emplace_back(i, false);
    }
    sent = sent && PQpipelineSync(c);
    PGresult* kept = nullptr;
    PGresult* failed = nullptr;
    // Each statement's results end with a null; the sync ends them all.
    for (std::size_t k = 0; sent;) {
        PGresult* r = PQgetResult(c);
        if (!r) {
            if (PQstatus(c) != CONNECTION_OK || ++k > asked.size()) break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (k >= asked.size()) {
            PQclear(r);
            continue;
        }
        const auto [i, making] = asked[k];
        const bool ok = Succeeded(r);
        if (making && !ok) ForgetPrepared(m, pieces[i]);
        if (!ok && status != PGRES_PIPELINE_ABORTED && !failed) {
            failed = r;
            continue;
        }
        if (ok && !making && pieces[i].clearsFailure) m.txFailure.reset();
        if (ok && !making && i == keep && !kept) {
            kept = r;
            continue;
        }
        PQclear(r);
    }
    PQexitPipelineMode(c);
    if (!sent || failed || !kept || PQpipelineStatus(c) != PQ_PIPELINE_OFF) {
        // Unconfirmed statements are not counted on.
        if (!sent || PQstatus(c) != CONNECTION_OK)
            for (const Piece& p : pieces)
                if (p.prepare) ForgetPrepared(m, p);
        PQclear(kept);
        return failed ? failed : PQmakeEmptyPGresult(c, PGRES_FATAL_ERROR);
    }
    return kept;
}

// A failure inside a transaction fails it whole; what the server answers
// every statement after it is the first failure's text, as the caller's
// last words on the save.
[[noreturn]] void Fail(ConnectionImpl& m, PGresult* r) {
    // Whatever fails after it in a transaction that failed (a statement the
    // server ignores, a rollback to a savepoint it never made) tells of it.
    if (m.txFailure && PQtransactionStatus(m.pg) == PQTRANS_INERROR) {
        PQclear(r);
        throw *m.txFailure;
    }
    try {
        ThrowResult(m.pg, r);
    } catch (const Error& e) {
        if (m.transLevel > 0 && !m.txFailure && e.kind() != ErrorKind::ConnectionLost) m.txFailure = e;
        throw;
    }
}

// Sends what is queued, when anything is, before a statement that goes on its own.
void SendQueued(ConnectionImpl& m) {
    if (m.queued.empty()) return;
    std::vector<Piece> pieces = TakeQueued(m);
    pieces.push_back(PieceOf("SELECT 1"));
    PGresult* r = Pipeline(m, pieces, pieces.size() - 1);
    if (!Succeeded(r)) Fail(m, r);
    PQclear(r);
}

// The server's refusal of a prepared statement whose table another session altered.
bool PlanOutdated(const PGresult* r) {
    const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return code && primary && std::strcmp(code, "0A000") == 0 &&
           std::strstr(primary, "cached plan must not change result type");
}

PGresult* Empty(PGconn* c) { return PQmakeEmptyPGresult(c, PGRES_COMMAND_OK); }

PGresult* RunOwn(ConnectionImpl& m, const std::string& own, const Params& params) {
    PGconn* c = m.pg;
    const std::string_view what = std::string_view(own).substr(1);
    if (what == "none") return Empty(c);
    SendQueued(m);
    if (what == "analyze") {
        Analyze(m);
        return Empty(c);
    }
    if (what == "version")
        return ExecWith(c,
                        "SELECT COALESCE(NULLIF(obj_description(oid, 'pg_namespace'), '')::integer, 0) AS "
                        "user_version FROM pg_namespace WHERE nspname = $1",
                        {m.dialect.schema});
    if (what.substr(0, 8) == "version=") {
        int v = 0;
        const std::string_view n = what.substr(8);
        if (std::from_chars(n.data(), n.data() + n.size(), v).ec != std::errc())
            throw Error(ErrorKind::Other, "Not a version: " + std::string(n));
        Exec(c, "COMMENT ON SCHEMA " + Ident(m.dialect.schema) + " IS " + Literal(std::to_string(v)));
        return Empty(c);
    }
    if (what == "begin-read" || what == "begin-write") {
        if (what == "begin-write") {
            GuardWrite(m);
            BeginLocked(m, "BEGIN ISOLATION LEVEL REPEATABLE READ");
        } else
            Exec(c, "BEGIN ISOLATION LEVEL REPEATABLE READ");
        return Empty(c);
    }
    if (what.substr(0, 7) == "attach ") {
        const std::string_view rest = what.substr(7);
        const auto space = rest.find(' ');
        const std::string alias(rest.substr(0, space));
        std::string file(rest.substr(space + 1));
        if (file == "?") {
            if (params.size() != 1) throw Error(ErrorKind::Other, "ATTACH takes the file as its one value.");
            file = params[0].ToString();
        }
        const std::string schema = SchemaOf(file);
        if (!SchemaExists(c, schema))
            throw Error(ErrorKind::CannotOpen, "Database file not found: '" + file + "'");
        m.dialect.attached[alias] = schema;
        m.translated.clear();
        return Empty(c);
    }
    if (what.substr(0, 10) == "copy-into ") {
        std::string file(what.substr(10));
        if (file == "?") {
            if (params.size() != 1)
                throw Error(ErrorKind::Other, "VACUUM INTO takes the file as its one value.");
            file = params[0].ToString();
        }
        if (PQtransactionStatus(c) != PQTRANS_IDLE)
            throw Error(ErrorKind::Other, "cannot VACUUM from within a transaction");
        // As SQLite, a file already there is not written over.
        if (db::DatabaseExists(file)) throw Error(ErrorKind::Other, "output file already exists");
        db::CopyDatabase(m.path, file);
        return Empty(c);
    }
    if (what.substr(0, 7) == "detach ") {
        m.dialect.attached.erase(std::string(what.substr(7)));
        m.translated.clear();
        return Empty(c);
    }
    throw Error(ErrorKind::Other, "Cannot run: " + std::string(what));
}

}  // namespace

// ---- files and schemas -------------------------------------------------------

// ServerAddress and SchemaOf: Server.cpp, with the program folder's choice.

// What a session held for the connection: gone with the session.
void ClearSessionState(ConnectionImpl& m) {
    m.prepared.clear();
    m.preparedUse.clear();
    m.queued.clear();
    m.trying = 0;
    m.txFailure.reset();
}

void Open(ConnectionImpl& m, const fs::path& file, bool readOnly) {
    const std::string schema = SchemaOf(file);
    PGconn* c = Connect();
    bool found = false;
    unsigned long long oid = 0;
    try {
        // One round trip: the session's settings for the file, then whether the file is there.
        const std::string setUp = "SET search_path = " + SearchPath(schema) + "; " +
                                  LockTimeout(m.busyTimeoutMs) + "; " +
                                  (readOnly ? "SET default_transaction_read_only = on; " : "") +
                                  "SELECT oid FROM pg_namespace WHERE nspname = " + Literal(schema);
        PGresult* r = Check(c, Ask(c, setUp.c_str()));
        found = PQntuples(r) > 0;
        if (found) oid = std::strtoull(PQgetvalue(r, 0, 0), nullptr, 10);
        PQclear(r);
    } catch (...) {
        HandBack(c);
        throw;
    }
    if (!found) {
        HandBack(c);
        throw Error(ErrorKind::CannotOpen, "Database file not found: '" + file.string() + "'");
    }
    m.pg = c;
    m.pgProcess = ::getpid();
    m.readOnly = readOnly;
    m.path = file.string();
    m.dialect = DialectContext{schema, {}};
    m.translated.clear();
    m.dateColumns.clear();
    ClearSessionState(m);
    m.writeLocked = false;
    m.schemaOid = oid;
    m.holdEpoch = HoldEpoch();
    m.broken = false;
}

void Close(ConnectionImpl& m) {
    if (!m.pg) return;
    // libpq's sessions are not shared across fork: the parent's socket is
    // neither written to nor closed by a child.
    if (m.pgProcess == ::getpid()) HandBack(m.pg);
    m.pg = nullptr;
    m.dialect = {};
    m.translated.clear();
    m.dateColumns.clear();
    ClearSessionState(m);
    m.writeLocked = false;
}

void OwnSession(ConnectionImpl& m) {
    if (!m.pg) return;
    const bool forked = m.pgProcess != ::getpid();
    // A session the server ended is made again on the next use outside a
    // transaction; inside one, the transaction fails whole and its end is awaited.
    if (!forked && (m.transLevel > 0 || (!m.broken && SessionAlive(m.pg)))) return;
    PGconn* lost = forked ? nullptr : m.pg;
    const unsigned long long oid = m.schemaOid;
    // The files attached stay attached: their schemas are named in the statements.
    const auto attached = m.dialect.attached;
    if (forked) {
        m.pg = nullptr;
        m.transLevel = 0;
        ++m.generation;
        Open(m, m.path, m.readOnly);
        m.dialect.attached = attached;
        return;
    }
    if (WritesStopped()) throw Error(ErrorKind::DataReplaced, kDataReplaced);
    // The desk's holds first: nothing is read or written on files another desk may have replaced.
    KeepHolds();
    try {
        Open(m, m.path, m.readOnly);  // m.pg stays the lost session when it fails
    } catch (const Error& e) {
        if (e.kind() == ErrorKind::CannotOpen && e.description().rfind("Database file not found", 0) == 0) {
            StopWrites();
            throw Error(ErrorKind::DataReplaced, kDataReplaced);
        }
        ThrowLost();
    }
    // Statements leased before keep their fetched rows: no new generation.
    PQfinish(lost);
    m.dialect.attached = attached;
    if (oid != m.schemaOid) {
        StopWrites();
        throw Error(ErrorKind::DataReplaced, kDataReplaced);
    }
}

// Before a write: the desk's holds still stand, and when they had to be
// taken again, the file is still the one this connection opened.
void GuardWrite(ConnectionImpl& m) {
    if (WritesStopped()) throw Error(ErrorKind::DataReplaced, kDataReplaced);
    KeepHolds();
    if (m.holdEpoch == HoldEpoch()) return;
    PGresult* r = ExecWith(m.pg, "SELECT oid FROM pg_namespace WHERE nspname = $1", {m.dialect.schema});
    const unsigned long long oid = PQntuples(r) > 0 ? std::strtoull(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
    PQclear(r);
    if (oid != m.schemaOid) {
        StopWrites();
        throw Error(ErrorKind::DataReplaced, kDataReplaced);
    }
    m.holdEpoch = HoldEpoch();
}

void SetLockTimeout(ConnectionImpl& m, int milliseconds) { Exec(m.pg, LockTimeout(milliseconds)); }

bool DatabaseExists(const fs::path& file) {
    Session s;
    return SchemaExists(s.c, SchemaOf(file));
}

void RemoveDatabase(const fs::path& file) {
    Session s;
    Exec(s.c, "DROP SCHEMA IF EXISTS " + Ident(SchemaOf(file)) + " CASCADE");
}

int ReadDatabaseVersion(const fs::path& file) {
    try {
        Session s;
        PGresult* r = ExecWith(s.c,
                               "SELECT COALESCE(obj_description(oid, 'pg_namespace'), '') FROM pg_namespace "
                               "WHERE nspname = $1",
                               {SchemaOf(file)});
        const int v = PQntuples(r) == 0 ? -1 : std::atoi(PQgetvalue(r, 0, 0));
        PQclear(r);
        return v;
    } catch (const Error&) {
        return -1;
    }
}

// Built under a name of its own and renamed into place in one transaction:
// a reader never sees it half made, and a failure leaves nothing.
void CreateDatabase(const fs::path& file, std::string_view script, int version) {
    const std::string schema = SchemaOf(file);
    const std::string building = "kv_new_" + std::to_string(::getpid()) + "_" + schema.substr(0, 8);
    ConnectionImpl m;
    m.pg = Connect();
    m.path = file.string();
    m.dialect = DialectContext{building, {}};
    try {
        Exec(m.pg, "BEGIN");
        Exec(m.pg, "CREATE SCHEMA " + Ident(building));
        Exec(m.pg, "SET LOCAL search_path = " + SearchPath(building));
        m.transLevel = 1;
        m.writeLocked = true;
        ExecuteScript(m, script);
        Exec(m.pg, WriterLock(schema));
        Exec(m.pg, "DROP SCHEMA IF EXISTS " + Ident(schema) + " CASCADE");
        RenameSchema(m.pg, building, schema);
        Exec(m.pg, "COMMENT ON SCHEMA " + Ident(schema) + " IS " + Literal(std::to_string(version)));
        Exec(m.pg, "COMMIT");
    } catch (...) {
        Abandon(m.pg);
        m.transLevel = 0;
        throw;
    }
    m.transLevel = 0;
}

PGconn* OpenSession() { return Connect(); }
void CloseSession(PGconn* c) { HandBack(c); }
void CloseUntouchedSession(PGconn* c) { HandBackUntouched(c); }
PGconn* IdleSession() { return TakeIdle(); }
void SessionExec(PGconn* c, const std::string& sql) { Exec(c, sql); }
PGresult* SessionQuery(PGconn* c, const std::string& sql, std::initializer_list<std::string> values) {
    return ExecWith(c, sql, values);
}
std::string QuotedName(std::string_view name) { return Ident(name); }
std::string QuotedText(std::string_view text) { return Literal(text); }
std::string WriterLockStatement(const std::string& schema) { return WriterLock(schema); }

// ---- statistics --------------------------------------------------------------

// The server gathers statistics on its own only now and then: after a bulk
// write the file's tables written since their last look are analysed at
// once, in one statement; tables never written cost nothing. A freshly
// written table also has no page marked all-visible until the server's own
// vacuum comes round, so each read through a covering index still visits the
// table: when asked to settle, a table that took kSettleRows or more since
// its last vacuum is vacuumed with its analysis (small ones are not worth it).
void Analyze(ConnectionImpl& m, bool settle) {
    constexpr long long kSettleRows = 10000;
    if (m.readOnly) return;
    SendQueued(m);
    // This session's counts of rows written reach the server's view at once.
    if (PQserverVersion(m.pg) >= 150000) Exec(m.pg, "SELECT pg_stat_force_next_flush()");
    PGresult* r = ExecWith(m.pg,
                           "SELECT format('%I.%I', schemaname, relname), n_mod_since_analyze > 0, "
                           "n_ins_since_vacuum >= $2 FROM pg_stat_user_tables WHERE schemaname = $1 AND "
                           "(n_mod_since_analyze > 0 OR n_ins_since_vacuum >= $2) ORDER BY relname",
                           {m.dialect.schema, std::to_string(kSettleRows)});
    const bool vacuum = settle && m.transLevel == 0;
    std::string analyzed, vacuumed;
    const auto add = [](std::string& list, const char* table) {
        list += (list.empty() ? "" : ", ") + std::string(table);
    };
    for (int i = 0; i < PQntuples(r); ++i) {
        if (vacuum && *PQgetvalue(r, i, 2) == 't')
            add(vacuumed, PQgetvalue(r, i, 0));
        else if (*PQgetvalue(r, i, 1) == 't')
            add(analyzed, PQgetvalue(r, i, 0));
    }
    PQclear(r);
    if (!analyzed.empty()) Exec(m.pg, "ANALYZE " + analyzed);
    if (!vacuumed.empty()) Exec(m.pg, "VACUUM (ANALYZE) " + vacuumed);
}

// ---- transactions ------------------------------------------------------------

// The outermost level takes the file's writer lock, as SQLite's BEGIN
// IMMEDIATE does; inner levels are savepoints, sent with the next statement.
// A save nested in a read transaction takes the lock at its own level.
void Begin(ConnectionImpl& m) {
    PGconn* c = m.pg;
    if (!m.readOnly && !m.writeLocked) GuardWrite(m);
    if (m.transLevel == 0) {
        m.txFailure.reset();
        return BeginLocked(m, "BEGIN");
    }
    const std::string sp = "kv_sp" + std::to_string(m.transLevel);
    if (m.writeLocked) return SavepointBegin(m, sp);
    SendQueued(m);
    try {
        TakeWriterLock(m, "SAVEPOINT " + sp);
    } catch (...) {
        PQclear(Ask(c, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str()));
        throw;
    }
}

// What became of a write transaction whose answer to COMMIT was lost with its
// session: "committed" or "aborted", asked of a new session while the server
// comes back; empty when that could not be learnt in time.
std::string FateOf(const std::string& txid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        try {
            Session s;
            PGresult* r = ExecWith(s.c, "SELECT txid_status($1::bigint)", {txid});
            const std::string fate = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? PQgetvalue(r, 0, 0) : "";
            PQclear(r);
            // A session the server has not yet seen end may still be finishing it.
            if (fate != "in progress") return fate;
        } catch (const Error&) {
            // The server is not back yet.
        }
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void Commit(ConnectionImpl& m) {
    if (m.transLevel > 1) {
        SavepointRelease(m, "kv_sp" + std::to_string(m.transLevel - 1));
        // Writes still queued go now: a caller that lets the inner level fail
        // hears of their failure while it still listens.
        if (std::any_of(m.queued.begin(), m.queued.end(),
                        [](const Queued& q) { return q.kind == Queued::Kind::Write; }))
            SendQueued(m);
        return;
    }
    std::vector<Piece> pieces = TakeQueued(m);
    pieces.push_back(PieceOf("COMMIT"));
    PGresult* r = Pipeline(m, pieces, pieces.size() - 1);
    const std::string txid = std::exchange(m.txid, {});
    if (!Succeeded(r)) {
        try {
            Fail(m, r);
        } catch (const Error& e) {
            if (e.kind() != ErrorKind::ConnectionLost || txid.empty()) throw;
            // The server may have made the transaction durable before the
            // session ended: told as lost, a save that stands would be made twice.
            const std::string fate = FateOf(txid);
            if (fate == "aborted") throw;
            if (fate != "committed") throw Error(ErrorKind::ConnectionLost, kLostAtCommit);
            m.writeLocked = false;
            m.txFailure.reset();
            m.queued.clear();
            m.broken = true;
            return;
        }
    }
    m.writeLocked = false;
    // A transaction the server had already failed answers COMMIT with a rollback.
    const bool committed = std::strcmp(PQcmdStatus(r), "COMMIT") == 0;
    PQclear(r);
    std::optional<Error> failure = std::move(m.txFailure);
    m.txFailure.reset();
    if (!committed) {
        if (failure) throw *failure;
        throw Error(ErrorKind::Other, "The transaction failed and was rolled back.");
    }
}

// A session the server ended (seen now or only as the rollback fails) ended
// its transaction with it: nothing of it stays, and the level is let go, so
// that the connection's next use makes a new session.
void Rollback(ConnectionImpl& m) {
    PGconn* c = m.pg;
    if (m.transLevel > 1) return SavepointRollback(m, "kv_sp" + std::to_string(m.transLevel - 1));
    // Nothing written and not yet sent is sent now; statements let go still are.
    std::erase_if(m.queued, [](const Queued& q) { return q.kind != Queued::Kind::LetGo; });
    m.txFailure.reset();
    m.txid.clear();
    try {
        if (PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) != PQTRANS_IDLE) Exec(c, "ROLLBACK");
    } catch (const Error&) {
        // A session that cannot even roll back (cut mid-pipeline) is made anew at its next use.
        m.broken = true;
    }
    if (m.transLevel <= 1 || m.broken || PQstatus(c) != CONNECTION_OK) m.writeLocked = false;
}

void SavepointBegin(ConnectionImpl& m, const std::string& name) {
    m.queued.push_back({Queued::Kind::Step, "SAVEPOINT " + name, {}});
}

void SavepointRelease(ConnectionImpl& m, const std::string& name) {
    m.queued.push_back({Queued::Kind::Step, "RELEASE " + name, {}});
}

// What was queued since the savepoint is dropped unsent; when the savepoint
// went already, the rollback to it goes with the next statement.
void SavepointRollback(ConnectionImpl& m, const std::string& name) {
    const std::string opened = "SAVEPOINT " + name;
    std::size_t from = 0;
    bool unsent = false;
    for (std::size_t i = m.queued.size(); i-- > 0 && !unsent;) {
        unsent = m.queued[i].kind == Queued::Kind::Step && m.queued[i].text == opened;
        if (unsent) from = i;
    }
    const auto first = m.queued.begin() + static_cast<std::ptrdiff_t>(from);
    m.queued.erase(
        std::remove_if(first, m.queued.end(), [](const Queued& q) { return q.kind != Queued::Kind::LetGo; }),
        m.queued.end());
    if (unsent) return;
    m.queued.push_back({Queued::Kind::Step, "ROLLBACK TO " + name, {}, true});
    m.queued.push_back({Queued::Kind::Step, "RELEASE " + name, {}});
}

// ---- statements --------------------------------------------------------------

bool HoldsSeveralStatements(std::string_view sql) { return Split(sql).size() > 1; }

// A text translated before was read whole then.
bool HoldsSeveralStatements(const ConnectionImpl& m, const std::string& sql) {
    return !m.translated.contains(sql) && HoldsSeveralStatements(sql);
}

namespace {

const TextFacts& FactsOf(ConnectionImpl& m, const std::string& text) {
    if (auto it = m.facts.find(text); it != m.facts.end()) return it->second;
    TextFacts f;
    const std::vector<std::string> head = Words(text, 1);
    if (!head.empty()) f.head = head[0];
    f.insertRows = PlainInsertRows(text);
    f.writes = Writes(text);
    return m.facts.emplace(text, std::move(f)).first->second;
}

}  // namespace

const std::string& Prepared(ConnectionImpl& m, const std::string& sql) {
    auto it = m.translated.find(sql);
    if (it != m.translated.end()) return it->second;
    std::string own = OwnAnswer(sql);
    if (own.empty()) {
        own = Translate(sql, m.dialect);
        const std::string keep = KeepText(sql, m.dialect);
        // A trigger is two statements, and a kept text one more: one text, sent as a script.
        const auto made = text::ReadMade(sql);
        if (!keep.empty() || (made && made->kind == "TRIGGER"))
            own = std::string(1, kOwn) + std::string(kAsScript) + own + (keep.empty() ? "" : ";\n" + keep);
    }
    return m.translated.emplace(sql, std::move(own)).first->second;
}

// Inside a transaction a failed statement fails the transaction (a caller
// that lets one fail and goes on asks for a Savepoint first), and a plain
// insert goes with the next statement; outside one a write takes the file's
// writer lock for its own short transaction. Each goes in one round trip
// with what was queued before it, as a prepared statement of the session.
PGresult* Run(ConnectionImpl& m, const std::string& serverSql, const Params& params,
              std::int64_t* queuedRows) {
    PGconn* c = m.pg;
    const bool script = serverSql.size() > kAsScript.size() && serverSql[0] == kOwn &&
                        std::string_view(serverSql).substr(1, kAsScript.size()) == kAsScript;
    if (!script && !serverSql.empty() && serverSql[0] == kOwn) return RunOwn(m, serverSql, params);
    if (script && !params.empty()) throw Error(ErrorKind::Other, "This statement takes no values.");
    const std::string scriptText = script ? serverSql.substr(1 + kAsScript.size()) : std::string();
    const std::string& text = script ? scriptText : serverSql;
    const TextFacts& facts = FactsOf(m, text);
    const bool reshapes = facts.head == "DROP" || facts.head == "ALTER";
    const PGTransactionStatusType status = PQtransactionStatus(c);
    const bool inTrans = status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    if (script) {
        // A script cannot go in a pipeline: what is queued goes first.
        SendQueued(m);
        PGresult* r = nullptr;
        if (!inTrans && status == PQTRANS_IDLE && facts.writes) {
            GuardWrite(m);
            try {
                Exec(c, "BEGIN; " + WriterLock(m.dialect.schema));
                r = Check(c, Ask(c, text.c_str()));
                Exec(c, "COMMIT");
            } catch (...) {
                Abandon(c);
                throw;
            }
        } else {
            r = Ask(c, text.c_str());
            if (!Succeeded(r)) Fail(m, r);
        }
        ForgetAllPrepared(m);
        return r;
    }
    if (inTrans && m.writeLocked && m.trying == 0 && queuedRows) {
        if (const long rows = facts.insertRows; rows > 0) {
            m.queued.push_back({Queued::Kind::Write, text, params});
            *queuedRows = rows;
            if (m.queued.size() >= kQueuedMost) SendQueued(m);
            return Empty(c);
        }
    }
    const bool ownWrite = !inTrans && status == PQTRANS_IDLE && facts.writes;
    if (ownWrite) GuardWrite(m);
    const auto send = [&] {
        std::vector<Piece> pieces = TakeQueued(m);
        if (ownWrite) {
            pieces.push_back(PieceOf("BEGIN"));
            pieces.push_back(PieceOf(WriterLock(m.dialect.schema)));
        }
        Piece p = PieceOf(text, params);
        UsePrepared(m, p, pieces);
        pieces.push_back(std::move(p));
        const std::size_t keep = pieces.size() - 1;
        if (ownWrite) pieces.push_back(PieceOf("COMMIT"));
        return Pipeline(m, pieces, keep);
    };
    PGresult* r = send();
    if (!Succeeded(r) && !inTrans && PlanOutdated(r)) {
        // Another desk altered a table this session's statement reads: made again.
        PQclear(r);
        if (ownWrite) Abandon(c);
        ForgetAllPrepared(m);
        r = send();
    }
    if (!Succeeded(r) && ownWrite) Abandon(c);
    if (!Succeeded(r) && status == PQTRANS_IDLE && m.transLevel == 0 && PQstatus(c) != CONNECTION_OK &&
        !ownWrite) {
        // A read whose session had ended unseen: read again on a new one.
        PQclear(r);
        OwnSession(m);
        c = m.pg;
        r = send();
    }
    if (!Succeeded(r)) Fail(m, r);
    if (reshapes) ForgetAllPrepared(m);
    return r;
}

bool Later(ConnectionImpl& m, std::string_view sql, const Params& params) {
    const PGTransactionStatusType status = PQtransactionStatus(m.pg);
    if (status != PQTRANS_INTRANS || !m.writeLocked || m.trying > 0) return false;
    const std::string statement(sql);
    if (HoldsSeveralStatements(m, statement)) return false;
    const std::string& text = Prepared(m, statement);
    if (text.empty() || text[0] == kOwn) return false;
    const std::string& head = FactsOf(m, text).head;
    if (!(head == "INSERT" || head == "UPDATE" || head == "DELETE")) return false;
    m.queued.push_back({Queued::Kind::Write, text, params});
    if (m.queued.size() >= kQueuedMost) SendQueued(m);
    return true;
}

void ExecuteScript(ConnectionImpl& m, std::string_view script) {
    for (std::string_view piece : Split(script)) {
        const std::string own = OwnAnswer(piece);
        if (!own.empty()) {
            PQclear(Run(m, own, {}));
            continue;
        }
        for (const std::string& s : TranslateScript(piece, m.dialect)) PQclear(Run(m, s, {}));
        const std::string keep = KeepText(piece, m.dialect);
        if (!keep.empty()) PQclear(Run(m, keep, {}));
    }
}

TableColumns ColumnsOf(ConnectionImpl& m, unsigned tableOid) {
    PGresult* r =
        ExecWith(m.pg,
                 "SELECT n.nspname, c.relname, a.attnum, a.attname, "
                 "COALESCE(a.attnum = ANY (i.indkey::int2[]), false) FROM pg_class c "
                 "JOIN pg_namespace n ON n.oid = c.relnamespace "
                 "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                 "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary WHERE c.oid = $1",
                 {std::to_string(tableOid)});
    TableColumns t;
    for (int i = 0; i < PQntuples(r); ++i) {
        t.schema = PQgetvalue(r, i, 0);
        t.table = PQgetvalue(r, i, 1);
        t.columns.push_back(
            {std::atoi(PQgetvalue(r, i, 2)), PQgetvalue(r, i, 3), PQgetvalue(r, i, 4)[0] == 't'});
    }
    PQclear(r);
    return t;
}

bool IsDateType(unsigned oid) { return oid == kDate || oid == kTimestamp || oid == kTimestampTz; }

bool IsDateColumn(ConnectionImpl& m, const PGresult* r, int col) {
    if (IsDateType(PQftype(r, col))) return true;
    const Oid table = PQftable(r, col);
    const int number = PQftablecol(r, col);
    if (PQftype(r, col) != kText || table == InvalidOid || number <= 0) return false;
    const std::uint64_t key = (static_cast<std::uint64_t>(table) << 16) | static_cast<std::uint64_t>(number);
    if (auto it = m.dateColumns.find(key); it != m.dateColumns.end()) return it->second;
    PGresult* found =
        ExecWith(m.pg,
                 "SELECT 1 FROM pg_attribute WHERE attrelid = $1 AND attnum = $2 AND atttypid = "
                 "to_regtype('" +
                     std::string(kDateType) + "')",
                 {std::to_string(table), std::to_string(number)});
    const bool date = PQntuples(found) > 0;
    PQclear(found);
    return m.dateColumns[key] = date;
}

Value ColumnValue(const PGresult* r, int row, int col, bool dateColumn) {
    if (PQgetisnull(r, row, col)) return null;
    const char* p = PQgetvalue(r, row, col);
    const std::string_view text(p, static_cast<std::size_t>(PQgetlength(r, row, col)));
    switch (PQftype(r, col)) {
        case kInt2:
        case kInt4:
        case kInt8:
            return static_cast<long long>(std::strtoll(p, nullptr, 10));
        case kNumeric:
            // A sum of whole numbers is whole, as on SQLite.
            if (text.find_first_of(".eEN") == std::string_view::npos)
                return static_cast<long long>(std::strtoll(p, nullptr, 10));
            return std::strtod(p, nullptr);
        case kFloat4:
        case kFloat8:
            return std::strtod(p, nullptr);
        case kBool:
            return p[0] == 't' ? 1 : 0;
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            if (auto d = kv::Date::ParseIso(text)) return *d;
            return text;
        default:
            if (dateColumn) {
                if (auto d = kv::Date::ParseIso(text)) return *d;
            }
            return text;
    }
}

}  // namespace db::pg

namespace db {

long ServerRoundTrips() { return pg::roundTrips.load(); }

}  // namespace db
