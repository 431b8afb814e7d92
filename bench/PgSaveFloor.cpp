/*
 * Writes fresh copies of one saved bill through libpq alone, as a measure to set beside a
 * program's save. The constructor reads the bill's rows as a template and prepares the statements;
 * Write then sends them in two round trips, because the rows of the second are built from the keys
 * read in the first. A table's keys all move by the same distance, so references between the
 * copied rows still meet. Tables, templates and new keys are matched by position, and both steps
 * use one connection, which holds the prepared statements. Failures are thrown as
 * std::runtime_error.
 */
#include "bench/PgSaveFloor.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bench_data {

namespace {

// A table the save writes: its key, the column its rows of the bill are found
// by (and which of the bill's keys that is), and the columns that name
// another of these tables' keys.
struct Written {
    const char* table;
    const char* key;
    const char* by;
    // A pointer to member, so the constructor can pick the right key of whichever bill it is given
    // with bill.*w.of.
    long SavedBillKeys::*of;
    std::vector<std::pair<const char*, const char*>> refers;  // column, table
};

// The position in this list is the table's index everywhere else. A table stands after those it
// refers to, so parents are inserted before their children. A table named in refers has to be in
// the list too, or its column is copied unchanged.
const std::vector<Written>& Tables() {
    static const std::vector<Written> tables = {
        {"SP", "SPId", "SPId", &SavedBillKeys::spId, {}},
        {"SPDet", "SPDetId", "SPId", &SavedBillKeys::spId, {{"SPId", "SP"}}},
        {"SF1", "SF1Id", "SF1Id", &SavedBillKeys::sf1Id, {}},
        {"SF2", "SF2Id", "SF1Id", &SavedBillKeys::sf1Id, {{"SF1Id", "SF1"}}},
        {"Ex1", "Ex1Id", "ExTrnId", &SavedBillKeys::spId, {{"ExTrnId", "SP"}}},
        {"File1", "File1Id", "File1Id", &SavedBillKeys::file1Id, {}},
        {"File2", "File2Id", "File1Id", &SavedBillKeys::file1Id, {{"File1Id", "File1"}}},
        {"AgA1", "AgA1Id", "File1Id", &SavedBillKeys::file1Id, {{"File1Id", "File1"}}},
        {"MdlsDefM",
         "MdlDefMId",
         "MdlFrTrnId",
         &SavedBillKeys::spId,
         {{"MdlFrTrnId", "SP"}, {"MdlToTrnId", "SP"}}},
    };
    return tables;
}

// PostgreSQL folds unquoted names to lower case, so a column written here as SPId can come back as
// spid.
bool SameName(std::string a, std::string b) {
    const auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

[[noreturn]] void Fail(PGconn* c, const std::string& what) {
    throw std::runtime_error("libpq floor, " + what + ": " + PQerrorMessage(c));
}

// Takes over the result and clears it on both paths. The message is copied first because it
// belongs to the result.
void Check(PGconn* c, PGresult* r, const std::string& what) {
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    const std::string text = ok ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error("libpq floor, " + what + ": " + text + PQerrorMessage(c));
}

}  // namespace

struct PgSaveFloor::Impl {
    struct Rows {
        // Cell i of row n is at n * columns + i; an empty optional is a NULL, kept apart from an
        // empty string.
        std::vector<std::optional<std::string>> cells;  // row by row, column by column
        int columns = 0, keyAt = -1;
        std::vector<std::pair<int, std::size_t>> refers;  // column, index of the table referred to
        long first = 0, last = 0;                         // the template's keys
    };
    PGconn* c = nullptr;
    std::string lock;
    std::vector<Rows> tables;  // in the order of Tables()

    // Runs also when PgSaveFloor's constructor throws, as impl_ is complete by then. A connection
    // that failed to open needs PQfinish as well.
    ~Impl() {
        if (c) PQfinish(c);
    }
};

PgSaveFloor::PgSaveFloor(const std::string& conninfo, const std::string& schema, const SavedBillKeys& bill)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.c = PQconnectdb(conninfo.c_str());
    if (PQstatus(m.c) != CONNECTION_OK) Fail(m.c, "connect");
    const char* quoted = PQescapeIdentifier(m.c, schema.c_str(), schema.size());
    Check(m.c, PQexec(m.c, ("SET search_path = " + std::string(quoted)).c_str()), "search path");
    PQfreemem(const_cast<char*>(quoted));
    m.lock = schema;

    const std::vector<Written>& written = Tables();
    for (const Written& w : written) {
        Impl::Rows rows;
        const std::string key = std::to_string(bill.*w.of);
        const char* values[] = {key.c_str()};
        PGresult* r = PQexecParams(
            m.c, (std::string("SELECT * FROM ") + w.table + " WHERE " + w.by + " = $1 ORDER BY 1").c_str(), 1,
            nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) Check(m.c, r, w.table);
        rows.columns = PQnfields(r);
        std::string names, marks;
        // The insert's columns come from the result itself, so it covers whatever the table has;
        // three columns give the marks $1, $2, $3.
        for (int i = 0; i < rows.columns; ++i) {
            const std::string name = PQfname(r, i);
            names += (i ? ", " : "") + name;
            marks += (i ? ", $" : "$") + std::to_string(i + 1);
            if (SameName(name, w.key)) rows.keyAt = i;
            for (const auto& [column, table] : w.refers)
                if (SameName(name, column))
                    for (std::size_t t = 0; t < written.size(); ++t)
                        if (SameName(written[t].table, table)) rows.refers.emplace_back(i, t);
        }
        for (int row = 0; row < PQntuples(r); ++row)
            for (int i = 0; i < rows.columns; ++i)
                rows.cells.push_back(PQgetisnull(r, row, i)
                                         ? std::nullopt
                                         : std::optional<std::string>(PQgetvalue(r, row, i)));
        PQclear(r);
        // Steps a whole row at a time. Zero in first means no key seen yet, and a table without
        // rows for this bill stays at zero.
        for (std::size_t i = 0; i < rows.cells.size(); i += static_cast<std::size_t>(rows.columns)) {
            const long k = std::stol(*rows.cells[i + static_cast<std::size_t>(rows.keyAt)]);
            rows.first = rows.first ? std::min(rows.first, k) : k;
            rows.last = std::max(rows.last, k);
        }
        const std::string insert =
            std::string("INSERT INTO ") + w.table + " (" + names + ") VALUES (" + marks + ")";
        Check(m.c, PQprepare(m.c, (std::string("floor_") + w.table).c_str(), insert.c_str(), 0, nullptr),
              insert);
        m.tables.push_back(std::move(rows));
    }
    // The next key of every table: past its highest row and its mark.
    std::string keys = "SELECT ";
    // One column per table, in list order: a highest row of 120 and a mark of 130 give 131.
    // GREATEST passes over NULLs, so an empty table without a mark starts at 1.
    for (std::size_t t = 0; t < written.size(); ++t)
        keys += std::string(t ? ", " : "") + "GREATEST((SELECT MAX(" + written[t].key + ") FROM " +
                written[t].table + "), (SELECT MAX(LastId) FROM KeyMarks WHERE TblName = '" +
                written[t].table + "'), 0) + 1";
    Check(m.c, PQprepare(m.c, "floor_keys", keys.c_str(), 0, nullptr), "keys");
    Check(m.c, PQprepare(m.c, "floor_mark", "UPDATE KeyMarks SET LastId = $2 WHERE TblName = $1", 0, nullptr),
          "marks");
}

// Defined here, where Impl is complete, as unique_ptr needs for deleting it.
PgSaveFloor::~PgSaveFloor() = default;

long PgSaveFloor::Rows() const {
    long n = 0;
    for (const Impl::Rows& r : impl_->tables) n += static_cast<long>(r.cells.size()) / r.columns;
    return n;
}

long PgSaveFloor::Write() {
    Impl& m = *impl_;
    PGconn* c = m.c;
    const std::vector<Written>& written = Tables();
    // Each result of a pipeline, then its sync.
    const auto drain = [&](int statements, PGresult** keep) {
        // In pipeline mode a statement's results end with a null, which the inner loop reads off
        // before the next statement's begin. A result handed out through keep is the caller's to
        // clear.
        for (int i = 0; i < statements; ++i) {
            PGresult* r = PQgetResult(c);
            if (!r) Fail(c, "a missing result");
            if (keep && i == statements - 1 && PQresultStatus(r) == PGRES_TUPLES_OK)
                *keep = r;
            else
                Check(c, r, "statement " + std::to_string(i + 1));
            while (PGresult* more = PQgetResult(c)) PQclear(more);
        }
        PGresult* sync = PQgetResult(c);
        if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC) Check(c, sync, "sync");
        PQclear(sync);
    };
    if (!PQenterPipelineMode(c)) Fail(c, "pipeline");

    // Round trip 1: begin, the writer lock, the keys.
    const char* lock[] = {m.lock.c_str()};
    // The lock comes before the keys and lasts until the commit, so another writer taking the same
    // lock cannot read these keys as free in between.
    if (!PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) ||
        !PQsendQueryParams(c, "SELECT pg_advisory_xact_lock(19286, hashtext($1))", 1, nullptr, lock, nullptr,
                           nullptr, 0) ||
        !PQsendQueryPrepared(c, "floor_keys", 0, nullptr, nullptr, nullptr, 0) || !PQpipelineSync(c))
        Fail(c, "send");
    PGresult* keys = nullptr;
    drain(3, &keys);
    if (!keys) Fail(c, "keys");
    std::vector<long> base;
    for (std::size_t t = 0; t < written.size(); ++t)
        base.push_back(std::stol(PQgetvalue(keys, 0, static_cast<int>(t))));
    PQclear(keys);

    // Round trip 2: every row, the marks, the commit.
    int statements = 0;
    long rows = 0;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    for (std::size_t t = 0; t < written.size(); ++t) {
        const Impl::Rows& r = m.tables[t];
        // Moves a key by its distance from the template's first: with keys 501 to 550 and a base
        // of 900, 507 becomes 906. A key outside that range belongs to a row that is not copied
        // and stays as it is.
        const auto moved = [&](std::size_t table, const std::string& key) {
            const long k = std::stol(key);
            const Impl::Rows& of = m.tables[table];
            return of.first <= k && k <= of.last ? std::to_string(base[table] + k - of.first) : key;
        };
        const std::string name = std::string("floor_") + written[t].table;
        for (std::size_t at = 0; at < r.cells.size(); at += static_cast<std::size_t>(r.columns)) {
            // Both vectors get their full size before pointers into texts are taken, so the
            // pointers hold until the send. A value left null is sent as NULL.
            texts.assign(static_cast<std::size_t>(r.columns), {});
            values.assign(static_cast<std::size_t>(r.columns), nullptr);
            for (int i = 0; i < r.columns; ++i) {
                const std::optional<std::string>& cell = r.cells[at + static_cast<std::size_t>(i)];
                if (!cell) continue;
                texts[static_cast<std::size_t>(i)] = i == r.keyAt ? moved(t, *cell) : *cell;
                for (const auto& [column, table] : r.refers)
                    if (column == i) texts[static_cast<std::size_t>(i)] = moved(table, *cell);
                values[static_cast<std::size_t>(i)] = texts[static_cast<std::size_t>(i)].c_str();
            }
            if (!PQsendQueryPrepared(c, name.c_str(), r.columns, values.data(), nullptr, nullptr, 0))
                Fail(c, "send");
            ++statements;
            ++rows;
        }
    }
    for (std::size_t t = 0; t < written.size(); ++t) {
        const Impl::Rows& r = m.tables[t];
        if (r.cells.empty()) continue;
        // The highest key just written: base 900 and template keys 501 to 550 give 949. The next
        // Write starts past it.
        const std::string last = std::to_string(base[t] + r.last - r.first);
        const char* mark[] = {written[t].table, last.c_str()};
        if (!PQsendQueryPrepared(c, "floor_mark", 2, mark, nullptr, nullptr, 0)) Fail(c, "send");
        ++statements;
    }
    if (!PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) || !PQpipelineSync(c))
        Fail(c, "send");
    drain(statements + 1, nullptr);
    // Leaving pipeline mode succeeds once all results, the sync included, have been read.
    if (!PQexitPipelineMode(c)) Fail(c, "pipeline end");
    return rows;
}

}  // namespace bench_data
