/*
 * Copies, renames, lists and removes whole databases, each a file on disk or a schema of the
 * PostgreSQL server. The functions in db at the end choose: with a server address they hand over
 * to their namesakes in pg, otherwise they work on the file system. Copies and renames on the
 * server run in one transaction under writer locks, so a failure on the way leaves the schemas as
 * they were. A schema's first nine characters stand for its folder and the rest for the file,
 * which is how a folder's databases are found. Definitions that name their schema are rewritten by
 * Renamed when that name changes.
 */
#include "platform/db/Files.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace fs = std::filesystem;

namespace db {

namespace pg {
namespace {

// A server session for one piece of work on whole schemas; what it leaves
// open is rolled back. The work changes no setting of the session.
struct SchemaSession {
    PGconn* c = OpenSession();
    SchemaSession() = default;
    SchemaSession(const SchemaSession&) = delete;
    SchemaSession& operator=(const SchemaSession&) = delete;
    ~SchemaSession() { CloseUntouchedSession(c); }
};

// The rows of a catalogue question as texts (a null as "").
using CatalogueRows = std::vector<std::vector<std::string>>;
// The values go as the parameters $1, $2 and on, never inside the text. The cells are copied out,
// so the result can be freed before returning.
CatalogueRows Ask(PGconn* c, const std::string& sql, std::initializer_list<std::string> values) {
    PGresult* r = SessionQuery(c, sql, values);
    CatalogueRows rows;
    for (int i = 0; i < PQntuples(r); ++i) {
        auto& row = rows.emplace_back();
        for (int j = 0; j < PQnfields(r); ++j) row.emplace_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return rows;
}

bool SchemaPresent(PGconn* c, const std::string& schema) {
    return !Ask(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema}).empty();
}

// The cast keeps a byte above 127 from reaching isalnum as a negative number, which is undefined.
// PostgreSQL allows $ within a name.
bool NamePart(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$'; }

// The catalogue's text of an object with the schema's name put in the
// other's: quoted where it stands bare, as it is within quotes (a search
// path's setting is written as a string of the bare name).
std::string Renamed(std::string_view text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t i = 0;
    for (std::size_t at; (at = text.find(from, i)) != std::string_view::npos;) {
        const std::size_t end = at + from.size();
        out.append(text.substr(i, at - i));
        i = end;
        // Only a whole name counts: looking for a1, the a1 inside a12 or xa1 belongs to a longer
        // name and stays.
        const bool word =
            (at == 0 || !NamePart(text[at - 1])) && (end == text.size() || !NamePart(text[end]));
        const bool quoted = at > 0 && end < text.size() && (text[at - 1] == '"' || text[at - 1] == '\'') &&
                            text[end] == text[at - 1];
        // From a1 to b2: a1.t becomes "b2".t with quotes added, while "a1".t and 'a1' keep the
        // quotes they have and only the name within changes.
        out += !word ? from : quoted ? to : QuotedName(to);
    }
    out.append(text.substr(i));
    return out;
}

// The texts of a schema's functions in the order they were made. Found through
// the schema's dependants (an index), not by reading the whole of pg_proc,
// thousands of the server's own functions: a copy and a rename each ask.
constexpr const char* kSchemaFunctions =
    "SELECT pg_get_functiondef(p.oid) FROM pg_proc p "
    "WHERE p.oid IN (SELECT d.objid FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
    "AND d.refclassid = 'pg_namespace'::regclass "
    "AND d.refobjid = (SELECT oid FROM pg_namespace WHERE nspname = $1)) "
    "AND p.pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = $1) AND p.prokind = 'f' "
    "ORDER BY p.oid";

// The schema's functions made again where their text names the old name: a
// trigger function runs with its file's schema first on its search path.
void RemakeFunctions(PGconn* c, const std::string& schema, const std::string& from) {
    for (const auto& row : Ask(c, kSchemaFunctions, {schema})) {
        const std::string def = Renamed(row[0], from, schema);
        // pg_get_functiondef writes CREATE OR REPLACE, so running the changed text replaces the
        // function in place and the triggers bound to it stay.
        if (def != row[0]) SessionExec(c, def);
    }
}

// A copy of a schema inside the caller's transaction, sent as one script:
// the tables with their rows, then their keys and indexes under their own
// names, then the trigger functions and triggers, so none fires on the rows
// copied.
void CopySchema(PGconn* c, const std::string& from, const std::string& to) {
    // The source schema must exist, as its comment is read from the first row without a check. The
    // catalogue is asked everything before the script is sent, so the answers tell of the source
    // alone.
    const std::string src = QuotedName(from), dst = QuotedName(to);
    std::string script = "CREATE SCHEMA " + dst + ";\n";
    const auto comment = [&](const std::string& what, const std::string& text) {
        if (!text.empty()) script += "COMMENT ON " + what + " IS " + QuotedText(text) + ";\n";
    };
    comment("SCHEMA " + dst,
            Ask(c, "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = $1",
                {from})[0][0]);
    for (const auto& t :
         Ask(c,
             "SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c JOIN "
             "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relkind = 'r' "
             "ORDER BY c.oid",
             {from})) {
        const std::string name = QuotedName(t[0]);
        // LIKE is told to leave the indexes out: they come after the rows, with the source's names
        // instead of names the server would pick.
        script += "CREATE TABLE " + dst + "." + name + " (LIKE " + src + "." + name +
                  " INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING IDENTITY INCLUDING STORAGE INCLUDING "
                  "COMMENTS);\n";
        // Without OVERRIDING SYSTEM VALUE, an identity column declared GENERATED ALWAYS would
        // refuse the numbers copied. SELECT * fits because LIKE keeps the order of the columns.
        script += "INSERT INTO " + dst + "." + name + " OVERRIDING SYSTEM VALUE SELECT * FROM " + src + "." +
                  name + ";\n";
        comment("TABLE " + dst + "." + name, t[1]);
    }
    // An identity column's next number goes on from the source's. Only the
    // source's sequences are read: another desk may be dropping its own meanwhile.
    for (const auto& s :
         Ask(c,
             "SELECT * FROM (SELECT c.relname, a.attname, pg_sequence_last_value("
             "pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), "
             "a.attname)::regclass) AS last_value FROM pg_attribute a "
             "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = $1 AND c.relkind = 'r' AND a.attidentity <> '') s "
             "WHERE last_value IS NOT NULL",
             {from}))
        script += "SELECT setval(pg_get_serial_sequence(" + QuotedText(dst + "." + QuotedName(s[0])) + ", " +
                  QuotedText(s[1]) + "), " + s[2] + ");\n";
    for (const auto& i :
         Ask(c,
             "SELECT t.relname, x.relname, k.conname, pg_get_constraintdef(k.oid), "
             "pg_get_indexdef(i.indexrelid), obj_description(i.indexrelid, 'pg_class') "
             "FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
             "JOIN pg_class x ON x.oid = i.indexrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
             "LEFT JOIN pg_constraint k ON k.conindid = i.indexrelid AND k.contype IN ('p', 'u', 'x') "
             "WHERE n.nspname = $1 AND t.relkind = 'r' ORDER BY i.indexrelid",
             {from})) {
        const std::string index = dst + "." + QuotedName(i[1]);
        // An empty constraint name means a plain index, made from its own definition. One behind a
        // primary key, unique or exclusion rule comes with ADD CONSTRAINT, which makes the index
        // itself.
        if (i[2].empty()) {
            script += Renamed(i[4], from, to) + ";\n";
        } else {
            script += "ALTER TABLE " + dst + "." + QuotedName(i[0]) + " ADD CONSTRAINT " + QuotedName(i[2]) +
                      " " + i[3] + ";\n";
            // The server names such an index after its constraint, so where the source's index had
            // another name it is renamed to match.
            if (i[1] != i[2])
                script +=
                    "ALTER INDEX " + dst + "." + QuotedName(i[2]) + " RENAME TO " + QuotedName(i[1]) + ";\n";
        }
        comment("INDEX " + index, i[5]);
    }
    // Functions go before triggers, since CREATE TRIGGER needs its function to exist.
    for (const auto& f : Ask(c, kSchemaFunctions, {from})) script += Renamed(f[0], from, to) + ";\n";
    for (const auto& g : Ask(c,
                             "SELECT pg_get_triggerdef(g.oid), g.tgname, t.relname, obj_description(g.oid, "
                             "'pg_trigger') FROM pg_trigger g JOIN pg_class t ON t.oid = g.tgrelid "
                             "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = $1 "
                             "AND NOT g.tgisinternal ORDER BY g.oid",
                             {from})) {
        script += Renamed(g[0], from, to) + ";\n";
        comment("TRIGGER " + QuotedName(g[1]) + " ON " + dst + "." + QuotedName(g[2]), g[3]);
    }
    SessionExec(c, script);
}

[[noreturn]] void NotFound(const fs::path& file) {
    throw Error(ErrorKind::CannotOpen, "Database file not found: '" + file.string() + "'");
}

void CopyDatabase(const fs::path& fromFile, const fs::path& toFile) {
    const std::string from = SchemaOf(fromFile), to = SchemaOf(toFile);
    SchemaSession s;
    // One snapshot of the source; the target's writer waits for its desks.
    SessionExec(s.c, "BEGIN ISOLATION LEVEL REPEATABLE READ; " + WriterLockStatement(to));
    if (!SchemaPresent(s.c, from)) NotFound(fromFile);
    // The drop takes effect only with the COMMIT, so a copy that fails leaves the old target in
    // place.
    SessionExec(s.c, "DROP SCHEMA IF EXISTS " + QuotedName(to) + " CASCADE");
    CopySchema(s.c, from, to);
    SessionExec(s.c, "COMMIT");
}

void RenameDatabase(const fs::path& fromFile, const fs::path& toFile) {
    const std::string from = SchemaOf(fromFile), to = SchemaOf(toFile);
    SchemaSession s;
    // Both schemas change here, so both writer locks are taken, where a copy takes only the
    // target's.
    SessionExec(s.c, "BEGIN; " + WriterLockStatement(from) + "; " + WriterLockStatement(to));
    if (!SchemaPresent(s.c, from)) NotFound(fromFile);
    SessionExec(s.c, "DROP SCHEMA IF EXISTS " + QuotedName(to) + " CASCADE");
    RenameSchema(s.c, from, to);
    SessionExec(s.c, "COMMIT");
}

// RenameDatabase for every file of the folder, in a handful of round trips
// whatever the number of files.
void MoveFolderDatabases(const fs::path& fromFolder, const fs::path& toFolder) {
    SchemaSession s;
    std::vector<std::string> from, to;
    // Any file name would do for x: only the first nine characters, the folder's part, are used.
    for (const auto& row : Ask(s.c, "SELECT nspname FROM pg_namespace WHERE left(nspname, 9) = $1 ORDER BY 1",
                               {SchemaOf(fromFolder / "x").substr(0, 9)})) {
        from.push_back(row[0]);
        // substr(9) drops the folder's part and leaves the file's, from which SchemaOf makes the
        // name in the new folder. from[i] and to[i] stay a pair from here on.
        to.push_back(SchemaOf(toFolder / row[0].substr(9)));
    }
    if (from.empty()) return;
    std::string begin = "BEGIN";
    for (std::size_t i = 0; i < from.size(); ++i)
        begin += "; " + WriterLockStatement(from[i]) + "; " + WriterLockStatement(to[i]);
    SessionExec(s.c, begin);
    // Asked again under the locks, since a schema listed above may have been dropped or renamed
    // while this waited for them.
    const auto present =
        Ask(s.c, "SELECT nspname FROM pg_namespace WHERE nspname = ANY($1::text[])", {SchemaArray(from)});
    for (const std::string& name : from)
        if (std::none_of(present.begin(), present.end(), [&](const auto& row) { return row[0] == name; }))
            NotFound(fromFolder / name.substr(9));
    std::string moves;
    for (std::size_t i = 0; i < from.size(); ++i) {
        // With the same name on both sides, the DROP would remove the very schema to be kept.
        if (from[i] == to[i]) continue;
        moves += "DROP SCHEMA IF EXISTS " + QuotedName(to[i]) + " CASCADE;\n";
        moves += "ALTER SCHEMA " + QuotedName(from[i]) + " RENAME TO " + QuotedName(to[i]) + ";\n";
    }
    if (!moves.empty()) SessionExec(s.c, moves);
    // Their trigger functions remade, as RenameSchema does each file's.
    std::string remade;
    for (const auto& row :
         Ask(s.c,
             "SELECT n.nspname, pg_get_functiondef(p.oid) FROM pg_proc p JOIN pg_namespace n "
             "ON n.oid = p.pronamespace WHERE n.nspname = ANY($1::text[]) AND p.prokind = 'f' "
             "ORDER BY p.oid",
             {SchemaArray(to)})) {
        // The query returns only schemas named in to, so find always meets one, and its place
        // gives the old name.
        const std::size_t i = std::find(to.begin(), to.end(), row[0]) - to.begin();
        const std::string def = Renamed(row[1], from[i], to[i]);
        if (def != row[1]) remade += def + ";\n";
    }
    if (!remade.empty()) SessionExec(s.c, remade);
    SessionExec(s.c, "COMMIT");
}

// A folder's files are the schemas that start with its hash.
void RemoveFolderDatabases(const fs::path& folder) {
    // Each folder below has a prefix of its own, learnt by walking the disk, so this must run
    // while the folders still exist. A walk that meets an error ends there, and the prefixes found
    // so far are used.
    std::vector<std::string> prefixes{SchemaOf(folder / "x").substr(0, 9)};
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) prefixes.push_back(SchemaOf(it->path() / "x").substr(0, 9));
    // No transaction is begun: each drop stands by itself, and an error halfway leaves the earlier
    // schemas gone.
    SchemaSession s;
    for (const std::string& prefix : prefixes)
        for (const auto& row :
             Ask(s.c, "SELECT nspname FROM pg_namespace WHERE left(nspname, 9) = $1", {prefix}))
            SessionExec(s.c, "DROP SCHEMA IF EXISTS " + QuotedName(row[0]) + " CASCADE");
}

std::vector<fs::path> FolderDatabases(const fs::path& folder) {
    const std::string prefix = SchemaOf(folder / "x").substr(0, 9);
    SchemaSession s;
    std::vector<fs::path> files;
    // SQL counts characters from 1, so substr(nspname, 10) starts where substr(9) does in C++.
    for (const auto& row :
         Ask(s.c, "SELECT substr(nspname, 10) FROM pg_namespace WHERE left(nspname, 9) = $1 ORDER BY 1",
             {prefix}))
        files.push_back(folder / row[0]);
    return files;
}

}  // namespace

// PostgreSQL's text form of an array: a1 and b2 give {a1,b2}, an empty list gives {}. The names go
// in unquoted, so they must hold no comma, brace, quote, backslash or blank.
std::string SchemaArray(const std::vector<std::string>& schemas) {
    std::string list;
    for (const std::string& s : schemas) list += (list.empty() ? "" : ",") + s;
    return "{" + list + "}";
}

// Call it inside a transaction: between the two steps the functions still name the old schema. The
// second step looks them up under the new name, as the rename is done by then.
void RenameSchema(PGconn* c, const std::string& from, const std::string& to) {
    SessionExec(c, "ALTER SCHEMA " + QuotedName(from) + " RENAME TO " + QuotedName(to));
    RemakeFunctions(c, to, from);
}

}  // namespace pg

namespace {

// Comes before any other step of a copy or rename, because on the server the target is dropped
// first, and here that would be the source itself.
void RefuseSameFile(const fs::path& from, const fs::path& to) {
    if (SameDatabase(from, to))
        throw Error(ErrorKind::Other, "A database file cannot replace itself: '" + from.string() + "'");
}

}  // namespace

bool SameDatabase(const fs::path& a, const fs::path& b) {
    if (pg::ServerAddress()) return pg::SchemaOf(a) == pg::SchemaOf(b);
    std::error_code ec;
    // Sees through links and different spellings of a path. A file that is missing gives false, so
    // a target not there yet is no clash.
    return fs::equivalent(a, b, ec);
}

bool DatabaseExists(const fs::path& file) {
    if (pg::ServerAddress()) return pg::DatabaseExists(file);
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

void CopyDatabase(const fs::path& from, const fs::path& to) {
    RefuseSameFile(from, to);
    if (pg::ServerAddress()) return pg::CopyDatabase(from, to);
    if (!DatabaseExists(from)) pg::NotFound(from);
    std::error_code ec;
    // Only the file itself is copied. Rows still in a -wal beside it would not come along, so the
    // source's connections must be closed first, which folds the log back.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::error_code ignored;
        // A copy broken off may leave part of a file under the target's name, so it is removed.
        // The second error code keeps ec for the message.
        fs::remove(to, ignored);
        throw Error(ErrorKind::CannotOpen,
                    "Cannot copy '" + from.string() + "' to '" + to.string() + "': " + ec.message());
    }
}

void RemoveDatabase(const fs::path& file) {
    if (pg::ServerAddress()) return pg::RemoveDatabase(file);
    std::error_code ec;
    fs::remove(file, ec);
    // A log left behind could be taken for that of a new file made under the same name. A side
    // file that is not there is no error.
    for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(file.string() + side, ec);
}

void RenameDatabase(const fs::path& from, const fs::path& to) {
    RefuseSameFile(from, to);
    if (pg::ServerAddress()) return pg::RenameDatabase(from, to);
    if (!DatabaseExists(from)) pg::NotFound(from);
    std::error_code ec;
    // Replaces an existing target in one step, but cannot cross file systems; that ends in the
    // error below.
    fs::rename(from, to, ec);
    if (ec)
        throw Error(ErrorKind::CannotOpen,
                    "Cannot rename '" + from.string() + "' to '" + to.string() + "': " + ec.message());
}

void MoveFolderDatabases(const fs::path& from, const fs::path& to) {
    if (pg::ServerAddress()) return pg::MoveFolderDatabases(from, to);
    // The list is complete before the first rename, so the folder does not change while it is
    // read. A failure stops the loop, with the files before it already moved.
    for (const fs::path& file : FolderDatabases(from)) RenameDatabase(file, to / file.filename());
}

std::vector<fs::path> FolderDatabases(const fs::path& folder) {
    if (pg::ServerAddress()) return pg::FolderDatabases(folder);
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that cannot be read gives an empty list, not an error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Upper case for the comparison, so .mdb and .Mdb count as .MDB.
        for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if ((ext == ".MDB" || ext == ".SDB") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A directory gives its entries in no set order; sorting makes the result the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

void RemoveFolderDatabases(const fs::path& folder) {
    // Without a server nothing is done: the databases are then files in the folder itself, and
    // they stay there.
    if (!pg::ServerAddress()) return;
    try {
        pg::RemoveFolderDatabases(folder);
    } catch (const Error&) {
        // Left on a server out of reach: their folder's name is not taken again.
    }
}

}  // namespace db
