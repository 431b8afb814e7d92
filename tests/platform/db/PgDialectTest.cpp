/*
 * Checks the translation of SQLite statements into PostgreSQL text, mostly by comparing whole
 * output strings. Tables of input and expected text go through Translate with one shared context,
 * while TranslateScript is checked for how it splits a script and how it turns triggers into
 * functions. A list of statements that must be refused follows. The last two tests take the
 * project's own SQL scripts: one translates them and searches the output for SQLite forms, the
 * other runs the output through psql when an environment variable names a server.
 */
#include "platform/db/PgDialect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/Error.h"

namespace fs = std::filesystem;
using db::pg::DialectContext;
using db::pg::Translate;
using db::pg::TranslateScript;

namespace {

// The first name is the schema that main stands for, and the map gives the schema of each attached
// file by its alias. The mst schema begins with a digit, which PostgreSQL accepts in a name only
// inside quotes, so the expected texts quote schema names.
const DialectContext kCtx{"f3a9c01e_t11_sdb", {{"mst", "0b1c2d3e_m1_sdb"}}};

struct Case {
    const char* sql;
    const char* expected;
};

// The comparison is of exact text, so spacing, quoting and letter case of the output all count.
// The input is printed on a mismatch and the loop goes on to the next case.
void ExpectCases(std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(Translate(c.sql, kCtx), c.expected) << c.sql;
}

// A refusal has to be a db::Error of kind Other. ADD_FAILURE records a statement that was
// translated after all without leaving the loop, so one run reports all of them. An exception of
// another type is not caught here and fails the calling test.
void ExpectRefused(std::initializer_list<const char*> statements) {
    for (const char* sql : statements) {
        try {
            Translate(sql, kCtx);
            ADD_FAILURE() << "translated: " << sql;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Other) << sql;
        }
    }
}

// Binary mode hands the bytes over as they are, line ends included. A file that cannot be opened
// gives an empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PgDialect, ParametersNamesAndQuotes) {
    // A plain ? takes the number after the highest one used so far, as in SQLite. In the second
    // case ?2 and ?1 come first, so the last ? becomes $3, not $1 or $2. Comments are dropped
    // before parameters are counted, which keeps the ? inside them from taking a number.
    ExpectCases({
        {"SELECT a FROM t WHERE b = ? AND c IN (?, ?)", "SELECT a FROM t WHERE b = $1 AND c IN ($2, $3)"},
        {"SELECT a FROM t WHERE b = ?2 AND (?1 = 0 OR c = ?1) AND d = ?",
         "SELECT a FROM t WHERE b = $2 AND ($1 = 0 OR c = $1) AND d = $3"},
        // Quoted names fold to lower case as the server's unquoted names do.
        {"SELECT [Doc Date], \"NotNull\", `Qty` FROM SP",
         "SELECT \"doc date\", \"notnull\", \"qty\" FROM SP"},
        // Nothing inside a string is touched: no parameter, no name, no comment.
        {"SELECT 'it''s ? [x] \"y\" -- z' FROM t -- ?\nWHERE a = ?",
         "SELECT 'it''s ? [x] \"y\" -- z' FROM t\nWHERE a = $1"},
        {"SELECT a /* ? */ FROM t WHERE a == ? ;", "SELECT a FROM t WHERE a = $1"},
        {"SELECT 1.5e-3, .5, x1 FROM t", "SELECT 1.5e-3, .5, x1 FROM t"},
    });
}

TEST(PgDialect, FilesAndCatalog) {
    // An alias before a name becomes the quoted schema from kCtx, whatever its letter case, and
    // temp becomes pg_temp. The catalog table is a special case: for main it is read from kvfn,
    // but for an attached file it becomes a function call that takes the schema name as a string.
    // A name already in quotes is folded to lower case, so it still meets a table that was created
    // without quotes.
    ExpectCases({
        {"SELECT * FROM mst.ActMst a JOIN main.SP ON a.ActId = SP.CustId",
         "SELECT * FROM \"0b1c2d3e_m1_sdb\".ActMst a JOIN \"f3a9c01e_t11_sdb\".SP ON a.ActId = SP.CustId"},
        {"INSERT INTO MST.PrdMst SELECT * FROM temp.Planted",
         "INSERT INTO \"0b1c2d3e_m1_sdb\".PrdMst SELECT * FROM pg_temp.Planted"},
        {"SELECT name FROM sqlite_master WHERE type = 'table'",
         "SELECT name FROM kvfn.sqlite_master WHERE type = 'table'"},
        {"SELECT count(*) FROM main.sqlite_master", "SELECT count(*) FROM kvfn.sqlite_master"},
        {"SELECT \"SP\".\"DocNo\" FROM \"main\".\"SP\" AS \"SP\" JOIN \"mst\".\"ActMst\" AS \"a\" ON 1",
         "SELECT \"sp\".\"docno\" FROM \"f3a9c01e_t11_sdb\".\"sp\" AS \"sp\" JOIN "
         "\"0b1c2d3e_m1_sdb\".\"actmst\" AS "
         "\"a\" ON TRUE"},
        {"SELECT sql FROM mst.sqlite_master WHERE name = ?",
         "SELECT sql FROM kvfn.sqlite_master_of('0b1c2d3e_m1_sdb') WHERE name = $1"},
    });
    // With no schema in the context the main prefix is dropped, which leaves the table to be found
    // through the search path.
    EXPECT_EQ(Translate("SELECT * FROM main.SP", DialectContext{}), "SELECT * FROM SP");
}

// PostgreSQL has a real boolean type, so a bare number is rewritten only where a condition is
// expected: WHERE 0 becomes WHERE FALSE, and WHERE 1 AND becomes WHERE TRUE AND. The 1 and 2 of
// BETWEEN 1 AND 2 must stay numbers, although an AND stands between them. In the other direction
// TRUE and false used as values become 1 and 0, because the columns that hold flags are integers.
TEST(PgDialect, Expressions) {
    // A GLOB pattern is turned into an anchored regular expression while translating. In
    // 'K[0-9]*.?' the star becomes .*, the dot is escaped to stay a plain dot, and the ? becomes a
    // single dot, giving ^K[0-9].*\..$. Subselects in FROM without a name get kv_from1, kv_from2
    // and so on, while the one already called y keeps its name. ORDER BY gains NULLS FIRST because
    // SQLite sorts nulls lowest and PostgreSQL puts them last in ascending order.
    ExpectCases({
        {"SELECT a FROM t WHERE a IS ? OR b IS NOT c.d OR e IS NULL OR f IS NOT NULL",
         "SELECT a FROM t WHERE a IS NOT DISTINCT FROM $1 OR b IS DISTINCT FROM c.d OR e IS NULL OR f IS NOT "
         "NULL"},
        {"SELECT CAST(CAST(DocNo AS INTEGER) AS TEXT), CAST(x AS REAL), CAST(y AS VARCHAR(10)), CAST(z AS "
         "NUMERIC)",
         "SELECT kvfn.cast_text(kvfn.cast_integer(DocNo)), kvfn.cast_real(x), kvfn.cast_text(y), "
         "kvfn.cast_numeric(z)"},
        {"SELECT CAST(substr(d, 6, 2) AS INTEGER) FROM t",
         "SELECT kvfn.cast_integer(substr(d, 6, 2)) FROM t"},
        {"SELECT TRUE, false FROM t WHERE flag = TRUE", "SELECT 1, 0 FROM t WHERE flag = 1"},
        {"SELECT Trim(a), trim (b, 'x'), t.trim FROM t",
         "SELECT \"trim\"(a), \"trim\" (b, 'x'), t.trim FROM t"},
        // char() is a type name to the server unless called as the function schema's.
        {"SELECT 'a' || char(13, 10), CAST(b AS CHAR(3)), t.char FROM t",
         "SELECT 'a' || kvfn.\"char\"(13, 10), kvfn.cast_text(b), t.char FROM t"},
        {"SELECT a FROM t WHERE 0", "SELECT a FROM t WHERE FALSE"},
        // SQLite's index choices go: the server plans its own.
        {"SELECT a + 1, -a FROM t INDEXED BY t_a WHERE +a >= ? AND (+b) = 2 - +c",
         "SELECT a + 1, -a FROM t WHERE a >= $1 AND (b) = 2 - c"},
        {"SELECT a FROM t NOT INDEXED WHERE b = 1", "SELECT a FROM t WHERE b = 1"},
        {"SELECT n FROM (SELECT a AS n FROM t) JOIN (SELECT 1) ON 1 UNION SELECT x FROM (SELECT 2 AS x) AS y",
         "SELECT n FROM (SELECT a AS n FROM t) AS kv_from1 JOIN (SELECT 1) AS kv_from2 ON TRUE UNION SELECT "
         "x FROM "
         "(SELECT 2 AS x) AS y"},
        {"SELECT a FROM t WHERE 1 AND b = 2 OR c BETWEEN 1 AND 2",
         "SELECT a FROM t WHERE TRUE AND b = 2 OR c BETWEEN 1 AND 2"},
        {"SELECT a || b FROM t WHERE n = ? COLLATE NOCASE ORDER BY a COLLATE BINARY",
         "SELECT a || b FROM t WHERE n = $1 COLLATE kvfn.nocase ORDER BY a COLLATE \"c\" NULLS FIRST"},
        // SQLite's LIKE is blind to case and knows no escape character.
        {"SELECT a FROM t WHERE a LIKE 'x\\%' AND b NOT LIKE ? AND c LIKE ? ESCAPE '!'",
         "SELECT a FROM t WHERE a ILIKE 'x\\%' ESCAPE '' AND b NOT ILIKE $1 ESCAPE '' AND c ILIKE $2 ESCAPE "
         "'!'"},
        {"SELECT a FROM t WHERE a GLOB 'K[0-9]*.?'",
         "SELECT a FROM t WHERE a OPERATOR(pg_catalog.~) '^K[0-9].*\\..$'"},
        {"INSERT INTO Log (At) VALUES (CURRENT_TIMESTAMP)",
         "INSERT INTO Log (At) VALUES (to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'))"},
    });
}

TEST(PgDialect, Limits) {
    // SQLite's short form LIMIT a, b names the offset first. The translation swaps the places but
    // not the numbers: the second bound value stays $2 and is now the OFFSET, the third stays $3
    // and is the LIMIT. A negative limit means no limit in SQLite, while PostgreSQL rejects it, so
    // it becomes ALL.
    ExpectCases({
        {"SELECT a FROM t ORDER BY a LIMIT 1", "SELECT a FROM t ORDER BY a NULLS FIRST LIMIT 1"},
        {"SELECT a FROM t LIMIT 10 OFFSET 20", "SELECT a FROM t LIMIT 10 OFFSET 20"},
        // The parameters keep the order they are bound in.
        {"SELECT a FROM t WHERE b = ? LIMIT ?, ?", "SELECT a FROM t WHERE b = $1 LIMIT $3 OFFSET $2"},
        {"SELECT (SELECT b FROM u LIMIT 5, 1) FROM t", "SELECT (SELECT b FROM u LIMIT 1 OFFSET 5) FROM t"},
        {"SELECT a FROM t LIMIT -1 OFFSET 3", "SELECT a FROM t LIMIT ALL OFFSET 3"},
    });
}

TEST(PgDialect, Inserts) {
    // PostgreSQL has no REPLACE, so the statement becomes an upsert that must name its conflict
    // column. In both cases here that is the first listed column, ActId or KeyMarksId, and the
    // others are set from excluded. KeyMarks lists nothing but its key, so no column is left to
    // set and the result is DO NOTHING. A replace into ProgramSettings (Name, Value) is among the
    // refused statements below. OR ABORT is simply dropped, since failing the statement is what
    // the server does anyway.
    ExpectCases({
        {"INSERT OR IGNORE INTO main.SP SELECT * FROM mst.SP WHERE DocId = 164",
         "INSERT INTO \"f3a9c01e_t11_sdb\".SP SELECT * FROM \"0b1c2d3e_m1_sdb\".SP WHERE DocId = 164 ON "
         "CONFLICT DO "
         "NOTHING"},
        {"INSERT OR REPLACE INTO ActMst (ActId, ActName, NewID) VALUES (?, ?, ?)",
         "INSERT INTO ActMst (ActId, ActName, NewID) VALUES ($1, $2, $3) ON CONFLICT (\"actid\") DO UPDATE "
         "SET "
         "\"actname\" = excluded.\"actname\", \"newid\" = excluded.\"newid\""},
        {"REPLACE INTO KeyMarks (KeyMarksId) VALUES (1)",
         "INSERT INTO KeyMarks (KeyMarksId) VALUES (1) ON CONFLICT (\"keymarksid\") DO NOTHING"},
        // A bare column of DO UPDATE is the row's in SQLite; the server wants it named.
        {"INSERT INTO StkSum (K, Qty) VALUES (?, ?) ON CONFLICT (K) DO UPDATE SET Qty = Qty + excluded.Qty, "
         "N = coalesce(N, 0) + 1 WHERE Qty IS NOT excluded.Qty",
         "INSERT INTO StkSum (K, Qty) VALUES ($1, $2) ON CONFLICT (K) DO UPDATE SET Qty = StkSum.Qty + "
         "excluded.Qty, N = coalesce(StkSum.N, 0) + 1 WHERE StkSum.Qty IS DISTINCT FROM excluded.Qty"},
        {"INSERT OR ABORT INTO t (a) VALUES (1)", "INSERT INTO t (a) VALUES (1)"},
        // SQLite wants a WHERE between an INSERT's SELECT and its ON CONFLICT.
        {"INSERT INTO t (a) SELECT b FROM u WHERE 1 ON CONFLICT (a) DO NOTHING",
         "INSERT INTO t (a) SELECT b FROM u WHERE TRUE ON CONFLICT (a) DO NOTHING"},
    });
}

// Integer types widen to bigint because SQLite integers hold up to 64 bits, and text lengths go
// because SQLite does not enforce them. A NOCASE text column becomes citext, which compares
// without regard to case. The collation is moved up to follow the type, wherever the source wrote
// it.
TEST(PgDialect, Tables) {
    // In File1 the Name column is UNIQUE but may be null, so it is passed over and File1Id becomes
    // the key, while Code stays UNIQUE. PostgreSQL has no IF NOT EXISTS for views, hence OR
    // REPLACE. Its DROP TRIGGER needs the table's name, which the SQLite statement lacks, so the
    // trigger's function is dropped instead and CASCADE takes the trigger with it.
    ExpectCases({
        {"CREATE TABLE SP (SPId INTEGER NOT NULL UNIQUE, DocPref VARCHAR(20) COLLATE NOCASE DEFAULT '', "
         "Span VARCHAR(10) NOT NULL COLLATE NOCASE, Qty DOUBLE DEFAULT 0, Rate REAL, DocDate DATE, Rmk TEXT, "
         "NewID SMALLINT DEFAULT -1, Ok YESNO, Amt CURRENCY, PRIMARY KEY (SPId, Span)) WITHOUT ROWID",
         "CREATE TABLE SP (SPId bigint NOT NULL UNIQUE, DocPref citext COLLATE \"C\" DEFAULT '', Span citext "
         "COLLATE \"C\" NOT NULL, "
         "Qty double precision DEFAULT 0, Rate double precision, DocDate kvfn.isodate COLLATE \"C\", Rmk "
         "text COLLATE \"C\", "
         "NewID bigint DEFAULT -1, Ok bigint, Amt double precision, PRIMARY KEY (SPId, Span))"},
        {"CREATE TABLE IF NOT EXISTS KeyMarks (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL "
         "UNIQUE "
         "COLLATE NOCASE, At DATETIME DEFAULT CURRENT_TIMESTAMP)",
         "CREATE TABLE IF NOT EXISTS KeyMarks (Id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
         "Name citext COLLATE \"C\" NOT NULL UNIQUE, At kvfn.isodate COLLATE \"C\" DEFAULT to_char(now() AT "
         "TIME ZONE 'UTC', "
         "'YYYY-MM-DD HH24:MI:SS'))"},
        {"CREATE TEMP TABLE IF NOT EXISTS Planted AS SELECT SPId FROM SP WHERE 0",
         "CREATE TEMP TABLE IF NOT EXISTS Planted AS SELECT SPId FROM SP WHERE FALSE"},
        // Without a primary key the first NOT NULL UNIQUE column is the key.
        {"CREATE TABLE File1 (Name TEXT UNIQUE, File1Id INTEGER NOT NULL UNIQUE, Code INTEGER NOT NULL "
         "UNIQUE)",
         "CREATE TABLE File1 (Name text COLLATE \"C\" UNIQUE, File1Id bigint NOT NULL PRIMARY KEY, Code "
         "bigint NOT NULL "
         "UNIQUE)"},
        {"ALTER TABLE SP ADD COLUMN TaxType VARCHAR(2) COLLATE NOCASE DEFAULT ''",
         "ALTER TABLE SP ADD COLUMN TaxType citext COLLATE \"C\" DEFAULT ''"},
        // A case-blind column of codes without letters is plain text, however its name is written.
        {"CREATE TABLE File2 (File2Id INTEGER NOT NULL UNIQUE, ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT "
         "'', "
         "DocRmk VARCHAR(255) COLLATE NOCASE)",
         "CREATE TABLE File2 (File2Id bigint NOT NULL PRIMARY KEY, ActEffect text COLLATE \"C\" DEFAULT '', "
         "DocRmk citext COLLATE \"C\")"},
        {"ALTER TABLE AgA1 ADD COLUMN [ACTEFFECT] VARCHAR(2) COLLATE NOCASE",
         "ALTER TABLE AgA1 ADD COLUMN \"acteffect\" text COLLATE \"C\""},
        {"ALTER TABLE SP RENAME TO \"kv_old_SP\"", "ALTER TABLE SP RENAME TO \"kv_old_sp\""},
        {"CREATE UNIQUE INDEX IF NOT EXISTS SP_PrefNo ON SP (NewID, upper(trim(DocPref)), DocNo)",
         "CREATE UNIQUE INDEX IF NOT EXISTS SP_PrefNo ON SP (NewID, upper(\"trim\"(DocPref)), DocNo)"},
        {"CREATE VIEW IF NOT EXISTS v AS SELECT 1", "CREATE OR REPLACE VIEW v AS SELECT 1"},
        {"DROP TRIGGER IF EXISTS \"SF2_SumAdd\"",
         "DROP FUNCTION IF EXISTS \"f3a9c01e_t11_sdb\".\"trg_sf2_sumadd\"() CASCADE"},
    });
}

// A PostgreSQL trigger cannot hold statements itself, so each SQLite trigger gives a function and
// then the trigger that runs it. The function has to come first in the output, because CREATE
// TRIGGER refers to it.
TEST(PgDialect, TriggerBecomesFunctionAndTrigger) {
    const auto out = TranslateScript(
        "CREATE TRIGGER SF2_SumUpd AFTER UPDATE OF SF1Id, Qty ON SF2 FOR EACH ROW\n"
        "WHEN OLD.Qty IS NOT NEW.Qty BEGIN\n"
        "  INSERT INTO StkSum (PrdId, Qty) SELECT NEW.PrdId, CASE WHEN NEW.Qty > 0 THEN NEW.Qty ELSE 0 END\n"
        "  FROM SF1 WHERE SF1.SF1Id = NEW.SF1Id ON CONFLICT (PrdId) DO UPDATE SET Qty = Qty + excluded.Qty;\n"
        "  DELETE FROM StkSum WHERE Qty = 0;\n"
        "END;\n"
        "CREATE TRIGGER Guard BEFORE DELETE ON SF1 BEGIN SELECT 1; END;",
        kCtx);
    // Two triggers give two statements each: function and trigger of SF2_SumUpd at 0 and 1, those
    // of Guard at 2 and 3. The count is asserted because the indexes below rely on it.
    ASSERT_EQ(out.size(), 4u);
    // The loop is needed because PostgreSQL refuses an ON CONFLICT DO UPDATE that would touch one
    // row twice in a single statement. With one INSERT for each selected row, the second row of a
    // key updates what the first one left. The search path is fixed on the function so that plain
    // table names resolve to the same schema whichever session fires the trigger. The result of an
    // AFTER row trigger is ignored, so RETURN NULL does no harm there.
    EXPECT_EQ(
        out[0],
        "CREATE OR REPLACE FUNCTION \"f3a9c01e_t11_sdb\".\"trg_sf2_sumupd\"() RETURNS trigger LANGUAGE "
        "plpgsql "
        "SET search_path = \"f3a9c01e_t11_sdb\", kvfn, pg_catalog AS $kv$\nDECLARE kv_row record;\nBEGIN\n"
        // Row by row, as SQLite does: two selected rows of one key add up.
        "    FOR kv_row IN SELECT NEW.PrdId AS kv_1, CASE WHEN NEW.Qty > 0 THEN NEW.Qty ELSE 0 END AS kv_2 "
        "FROM SF1 WHERE SF1.SF1Id = NEW.SF1Id LOOP\n"
        "        INSERT INTO StkSum (PrdId, Qty) VALUES (kv_row.kv_1, kv_row.kv_2) ON CONFLICT (PrdId) "
        "DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;\n"
        "    END LOOP;\n"
        "    DELETE FROM StkSum WHERE Qty = 0;\n"
        "    RETURN NULL;\nEND\n$kv$");
    // PostgreSQL wants the WHEN condition in parentheses. The trigger and its function are named
    // in quotes and therefore in lower case, the same spelling that DROP TRIGGER uses to find the
    // function.
    EXPECT_EQ(out[1],
              "CREATE TRIGGER \"sf2_sumupd\" AFTER UPDATE OF SF1Id, Qty ON SF2 FOR EACH ROW WHEN (OLD.Qty IS "
              "DISTINCT FROM NEW.Qty) EXECUTE FUNCTION \"f3a9c01e_t11_sdb\".\"trg_sf2_sumupd\"()");
    // A BEFORE trigger lets the row through; its SELECT runs for its effect only.
    EXPECT_NE(out[2].find("    PERFORM 1;\n    RETURN OLD;"), std::string::npos) << out[2];
    // The source leaves out FOR EACH ROW, which SQLite implies. It must be written here, as
    // PostgreSQL would otherwise fire the trigger once for each statement.
    EXPECT_EQ(out[3],
              "CREATE TRIGGER \"guard\" BEFORE DELETE ON SF1 FOR EACH ROW EXECUTE FUNCTION "
              "\"f3a9c01e_t11_sdb\".\"trg_guard\"()");
    EXPECT_NE(Translate("CREATE TRIGGER g BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'no'); END", kCtx)
                  .find("PERFORM kvfn.raise_abort("),
              std::string::npos);
    // One statement in, the two out in one text.
    EXPECT_EQ(Translate("CREATE TRIGGER Guard BEFORE DELETE ON SF1 BEGIN SELECT 1; END", kCtx),
              out[2] + ";\n" + out[3]);
}

// The semicolons in 'one; two' and in the trigger body must not split, and the END of the CASE
// must not be taken for the END of the trigger.
TEST(PgDialect, ScriptSplitsOnStatementsNotInsideStringsOrTriggers) {
    const auto out = TranslateScript(
        "-- version: 3\nCREATE TABLE a (x TEXT);\nINSERT INTO a VALUES ('one; two'), ('--');;\n"
        "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET x = CASE WHEN 1 THEN x END; END;\nSELECT 1",
        kCtx);
    // The five are the table, the insert, the trigger's function, the trigger and the SELECT. The
    // leading comment and the empty statement between the two semicolons give nothing, and the
    // last statement needs no semicolon.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "CREATE TABLE a (x text COLLATE \"C\")");
    EXPECT_EQ(out[1], "INSERT INTO a VALUES ('one; two'), ('--')");
    EXPECT_EQ(out[4], "SELECT 1");
}

TEST(PgDialect, RefusesWhatTheServerCannotTake) {
    ExpectRefused({
        "PRAGMA user_version = 3",
        "ATTACH 'x.sdb' AS x",
        "SELECT rowid, a FROM t",
        "UPDATE t SET a = 1 WHERE _rowid_ = ?",
        "SELECT name FROM pragma_table_info(?)",
        "INSERT OR REPLACE INTO ProgramSettings (Name, Value) VALUES (?, ?)",
        "INSERT OR FAIL INTO t (a) VALUES (1)",
        "UPDATE OR IGNORE t SET a = 1",
        "SELECT a FROM t WHERE a GLOB ?",
        "SELECT a FROM t WHERE a REGEXP 'x'",
        "CREATE TRIGGER g BEFORE DELETE ON t BEGIN SELECT RAISE(IGNORE); END",
        "SELECT CAST(a AS BLOB) FROM t",
        "CREATE TABLE t (a WIDGET)",
        "SELECT 'open",
        "SELECT a FROM t WHERE b = :name",
        "SELECT 1; SELECT 2",
    });
}

// Every delivered script reads without a refusal, and what it gives names no
// form of SQLite's that the server does not know.
TEST(PgDialect, DeliveredScriptsTranslate) {
    const fs::path folder = fs::path(KV_SOURCE_DIR) / "data" / "sql";
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".sql") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<std::string> out;
        // The assertion ends the test at the first script that is refused, and the trace above
        // names that script.
        ASSERT_NO_THROW(out = TranslateScript(ReadFile(entry.path()), kCtx));
        // The search is case sensitive and reads the whole statement, strings included. DOUBLE is
        // looked for in capitals with a space on both sides, so the translated double precision
        // does not match it.
        for (const auto& statement : out)
            for (const char* sqlite : {"COLLATE NOCASE", "WITHOUT ROWID", "VARCHAR", " DOUBLE ", "?"})
                EXPECT_EQ(statement.find(sqlite), std::string::npos) << sqlite << " in " << statement;
    }
    // Without this check an empty folder would pass, as the loop would have nothing to look at.
    EXPECT_GT(scripts, 0);
}

// With KV_PG_CHECK set to a psql connection string, runs each delivered script's
// translation into a fresh schema of that server, against a stub of the function
// schema. psql must be on the PATH.
TEST(PgDialect, DeliveredScriptsRunOnTheServer) {
    const char* server = std::getenv("KV_PG_CHECK");
    if (!server) GTEST_SKIP() << "KV_PG_CHECK is not set";
    const fs::path work = fs::temp_directory_path() / "kv-pgdialect-check";
    fs::create_directories(work);
    // ON_ERROR_STOP makes psql end with a non-zero code at the first failing statement, and that
    // code is what the checks below read. The -X option keeps a personal psqlrc file from changing
    // the run. The text ends in -f because each call appends its file name.
    const std::string psql = "PGOPTIONS=--client-min-messages=warning psql -X -q -v ON_ERROR_STOP=1 -d '" +
                             std::string(server) + "' -f ";
    {
        // The stream lives in its own block so that it is closed, and its text written out, before
        // psql reads the file. The same holds for the other blocks below.
        std::ofstream stub(work / "kvfn.sql");
        // The schema outlives the run, so each object is created only if it is missing. CREATE
        // COLLATION and CREATE DOMAIN are wrapped in DO blocks that swallow duplicate_object,
        // which lets the test run again on the same server.
        stub << "CREATE SCHEMA IF NOT EXISTS kvfn;\n"
                "CREATE EXTENSION IF NOT EXISTS citext SCHEMA kvfn;\n"
                "DO $$ BEGIN CREATE COLLATION kvfn.nocase (provider = icu, locale = 'und-u-ks-level2', "
                "deterministic = false); EXCEPTION WHEN duplicate_object THEN NULL; END $$;\n"
                "DO $$ BEGIN CREATE DOMAIN kvfn.isodate AS text; "
                "EXCEPTION WHEN duplicate_object THEN NULL; END $$;\n";
        // These accept an argument of any type and return its text, so the run shows that the
        // scripts' calls resolve, not what the conversions give.
        for (const char* f : {"cast_integer", "cast_real", "cast_text", "cast_numeric"})
            stub << "CREATE OR REPLACE FUNCTION kvfn." << f << "(anyelement) RETURNS text "
                 << "LANGUAGE sql IMMUTABLE AS 'SELECT $1::text';\n";
    }
    // The scripts use the citext type and the isodate domain made here, so there is no point in
    // going on if this step fails.
    ASSERT_EQ(std::system((psql + (work / "kvfn.sql").string()).c_str()), 0);
    const fs::path folder = fs::path(KV_SOURCE_DIR) / "data" / "sql";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".sql") continue;
        // The schema name comes from the script's name: a stem like ZQDatF.mdb would give
        // kvcheck_zqdatf_mdb. The cast to unsigned char is needed because isalnum is undefined for
        // negative values.
        std::string schema = "kvcheck_" + entry.path().stem().string();
        for (char& c : schema) c = std::isalnum(static_cast<unsigned char>(c)) ? std::tolower(c) : '_';
        const DialectContext ctx{schema, {}};
        const fs::path file = work / (schema + ".sql");
        {
            std::ofstream out(file);
            // Dropping the schema first clears what an earlier run left. The search path includes
            // kvfn, so types such as citext are found without a prefix.
            out << "DROP SCHEMA IF EXISTS \"" << schema << "\" CASCADE;\nCREATE SCHEMA \"" << schema
                << "\";\nSET search_path = \"" << schema << "\", kvfn, pg_catalog;\n";
            // Translated statements come without a closing semicolon, so one is added for psql.
            for (const auto& statement : TranslateScript(ReadFile(entry.path()), ctx))
                out << statement << ";\n";
        }
        // A script that fails is reported by name and the remaining ones still run.
        EXPECT_EQ(std::system((psql + file.string()).c_str()), 0) << entry.path().filename();
    }
    // The stock sums' triggers: two lines of one product add up, and moving or
    // deleting the document moves or takes both.
    {
        // This relies on the schema kvcheck_zqdatf_mdb that the loop above has built. Quantities
        // 2.5 and 1 of product 7 make 3.5, expected once under the month 2024-05 and once under
        // the day 2024-05-01. Sums left at zero by the move from April are filtered out. IS
        // DISTINCT FROM matters because string_agg over no rows is null, and a plain <> would then
        // raise nothing.
        std::ofstream out(work / "stock.sql");
        out << "SET search_path = kvcheck_zqdatf_mdb, kvfn, pg_catalog;\n"
               "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 5, '2024-04-03');\n"
               "INSERT INTO SF2 (SF2Id, SF1Id, PrdId, Qty) VALUES (1, 1, 7, 2.5), (2, 1, 7, 1);\n"
               "UPDATE SF1 SET DocDate = '2024-05-01' WHERE SF1Id = 1;\n"
               "DO $$ BEGIN IF (SELECT string_agg(Span || '=' || Qty, ' ' ORDER BY Span) FROM StkSum "
               "WHERE Qty <> 0) IS DISTINCT FROM '2024-05=3.5 2024-05-01=3.5' THEN "
               "RAISE EXCEPTION 'stock sums after the move'; END IF; END $$;\n"
               "DELETE FROM SF1 WHERE SF1Id = 1;\n"
               "DO $$ BEGIN IF EXISTS (SELECT 1 FROM StkSum WHERE Qty <> 0) THEN "
               "RAISE EXCEPTION 'stock sums after the delete'; END IF; END $$;\n";
    }
    EXPECT_EQ(std::system((psql + (work / "stock.sql").string()).c_str()), 0);
}
