// The functions the program's SQL calls, one table of cases for every engine:
// run on the connection's engine, and through psql on a server named by
// KV_FN_PSQL (a psql connection string of a scratch database).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/PgFunctions.h"
#include "tests/platform/db/DbFixture.h"

namespace {

struct FunctionCase {
    const char* expr;
    db::Value expected;
    // The server's form where it differs from the program's (CAST, the keyword trim).
    const char* server = nullptr;
    db::Params params = {};
};

const db::Value kNull = db::null;

// Party 1: 'Abc', 'Pune', 1500.5, '2026-04-07'; party 2: 'b', '', -2, NULL.
// Name and City compare without regard to case.
const std::vector<FunctionCase>& Cases() {
    static const std::vector<FunctionCase> cases = {
        // Case folding: ASCII letters only, numbers as their text, NULL stays NULL.
        {"Ucase('mnuSal1')", "MNUSAL1"},
        {"Lcase('ABC')", "abc"},
        {"upper('ä1b')", "ä1B"},
        {"lower('ÄB')", "Äb"},
        {"Ucase(12)", "12"},
        {"upper(1.5)", "1.5"},
        {"Ucase(NULL)", kNull},
        {"Ucase('')", ""},
        {"(SELECT Ucase(Name) FROM Party WHERE PartyId = 1)", "ABC"},
        {"(SELECT upper(Limit1) FROM Party WHERE PartyId = 2)", "-2.0"},
        // A real joined to text keeps its decimal point.
        {"(SELECT Limit1 || ',' || 2 FROM Party WHERE PartyId = 2)", "-2.0,2"},
        {"(SELECT '=' || Limit1 FROM Party WHERE PartyId = 1)", "=1500.5"},
        // Val: the leading number of a text, blanks skipped, 0 for none and for NULL.
        {"Val('12.5kg')", 12.5},
        {"Val(' 1 2')", 12.0},
        {"Val('abc')", 0.0},
        {"Val('')", 0.0},
        {"Val(NULL)", 0.0},
        {"Val('-.5')", -0.5},
        {"Val('1,000')", 1.0},
        {"Val('1d3')", 1000.0},
        {"Val('&HFF')", 255.0},
        {"Val('&HFFFF')", -1.0},
        {"Val(12)", 12},
        {"Val(-1.5)", -1.5},
        {"(SELECT Val(City) FROM Party WHERE PartyId = 2)", 0.0},
        // Format formats dates (ISO text or a serial number); other texts pass through.
        {"Format('2026-04-07', 'yyyyMMdd')", "20260407"},
        {"Format('2026-04-07 10:30:05', 'dd/mm/yyyy hh:mm:ss')", "07/04/2026 10:30:05"},
        {"Format('2026-04-07 09:05:00', 'h:n')", "9:5"},
        {"Format('2026-04-07', 'd-mmm-yy dddd')", "7-Apr-26 Tuesday"},
        {"Format('2026-12-31', 'mmmm ddd yyyy')", "December Thu 2026"},
        {"Format(46119, 'dd-mm-yyyy')", "07-04-2026"},
        {"Format(46119.5, 'hh:nn')", "12:00"},
        {"Format('2026-04-07 13:00:00', 'hh AM')", "13 A4"},
        {"Format('2026-04-07', 'yyyy\"Q\"\\W.J')", "2026\"Q\"\\W.J"},
        {"Format('2028-02-29', 'dd')", "29"},
        {"Format('2026-02-30', 'yyyy')", "2026-02-30"},
        {"Format('2100-02-29', 'yyyy')", "2100-02-29"},
        {"Format('not a date', 'yyyy')", "not a date"},
        {"Format('2026-04-07', NULL)", ""},
        {"Format(NULL, 'yyyy')", kNull},
        {"(SELECT Format(OpenDt, 'yyyyMMdd') FROM Party WHERE PartyId = 1)", "20260407"},
        {"(SELECT Format(OpenDt, 'yyyyMMdd') FROM Party WHERE PartyId = 2)", kNull},
        {"Year('2026-04-07')", 2026},
        {"Month('2026-04-07 23:59:59')", 4},
        {"Day('2026-04-07T10:30')", 7},
        {"Month(46119)", 4},
        {"Year('2026-13-01')", kNull},
        {"Day(NULL)", kNull},
        // Mid and Len count characters; Mid's start must be 1 or more.
        {"Mid('ABCDEF', 2, 3)", "BCD"},
        {"Mid('ABCDEF', 4)", "DEF"},
        {"Mid('ABC', 9)", ""},
        {"Mid('ABC', 2, -1)", ""},
        {"Mid('äbc', 2)", "bc"},
        {"Mid(12345, 2, 2)", "23"},
        {"Mid(NULL, 1)", kNull},
        {"Len('ABC')", 3},
        {"Len('äb')", 2},
        {"Len('')", 0},
        {"Len(1.5)", 3},
        {"Len(NULL)", kNull},
        // substr: 0 is just before the first character, negative starts count from
        // the end, a negative length takes the characters before the start.
        {"substr('abcdef', 2)", "bcdef"},
        {"substr('abcdef', 0, 2)", "a"},
        {"substr('abcdef', -2)", "ef"},
        {"substr('abcdef', 4, -2)", "bc"},
        {"substr('abcdef', 2, -5)", "a"},
        {"substr('abcdef', -10, 3)", ""},
        {"substr('abcdef', -10, 8)", "abcd"},
        {"substr(12345, 2, 2)", "23"},
        {"substr(NULL, 1)", kNull},
        {"(SELECT substr(Name, -2) FROM Party WHERE PartyId = 1)", "bc"},
        // length, instr (case-sensitive even on a case-blind column), trim.
        {"length('äb')", 2},
        {"length(12.0)", 4},
        {"length(NULL)", kNull},
        {"instr('abc', 'c')", 3},
        {"instr('abc', '')", 1},
        {"instr('abc', 'x')", 0},
        {"instr(NULL, 'a')", kNull},
        {"(SELECT instr(Name, 'B') FROM Party WHERE PartyId = 1)", 0},
        {"trim('  x  ')", "x", "\"trim\"('  x  ')"},
        {"trim(12)", "12", "\"trim\"(12)"},
        {"trim('xxaxx', 'x')", "a", "\"trim\"('xxaxx', 'x')"},
        {"ltrim('  x ')", "x "},
        {"rtrim(' x  ')", " x"},
        {"replace('a-b-c', '-', '')", "abc"},
        // Numbers: round is a real with halves away from zero, abs of a text is a real.
        {"round(2.5)", 3.0},
        {"round(-2.5)", -3.0},
        {"round(5)", 5.0},
        {"round(0.125, 2)", 0.13},
        {"round(1.005, 2)", 1.01},
        {"round(2.675, 2)", 2.68},
        {"round(1.5, -1)", 2.0},
        {"round('2.5x')", 3.0},
        {"round(NULL)", kNull},
        {"(SELECT round(Limit1) FROM Party WHERE PartyId = 1)", 1501.0},
        {"abs(-5)", 5},
        {"abs(-1.5)", 1.5},
        {"abs('-5x')", 5.0},
        {"abs(NULL)", kNull},
        // min and max of several values: NULL when any is NULL.
        {"max(1, 2.5)", 2.5},
        {"max(3, 1, 2)", 3},
        {"max(1, NULL)", kNull},
        {"min('b', 'A')", "A"},
        {"min(-1, 0, 1)", -1},
        {"ifnull(NULL, 3)", 3},
        {"ifnull('a', 'b')", "a"},
        // iif: the chosen value, a text beside a number (or an untyped text) too.
        {"iif(1 > 0, '', 1.5)", ""},
        {"iif(0 > 1, 1, 2.5)", 2.5},
        {"(SELECT iif(Limit1 > 0, Limit1, '') FROM Party WHERE PartyId = 2)", ""},
        {"(SELECT iif(PartyId = 1, Name, 'none') FROM Party WHERE PartyId = 2)", "none"},
        {"iif(? = 0, ?, ?)", "", nullptr, {0, "", 12.5}},
        // char: the characters of the codes.
        {"char(65, 98)", "Ab", "kvfn.\"char\"(65, 98)"},
        {"char(228)", "ä", "kvfn.\"char\"(228)"},
        // CAST: leading numbers of texts, 0 for none, fractions dropped, NULL kept.
        {"CAST('12abc' AS INTEGER)", 12, "cast_integer('12abc')"},
        {"CAST('  -12abc' AS INTEGER)", -12, "cast_integer('  -12abc')"},
        {"CAST('abc' AS INTEGER)", 0, "cast_integer('abc')"},
        {"CAST('' AS INTEGER)", 0, "cast_integer('')"},
        {"CAST('1.9' AS INTEGER)", 1, "cast_integer('1.9')"},
        {"CAST(1.9 AS INTEGER)", 1, "cast_integer(1.9)"},
        {"CAST(-1.9 AS INTEGER)", -1, "cast_integer(-1.9)"},
        {"CAST('99999999999999999999' AS INTEGER)", 9223372036854775807LL,
         "cast_integer('99999999999999999999')"},
        {"CAST(NULL AS INTEGER)", kNull, "cast_integer(NULL)"},
        {"CAST('1e3x' AS REAL)", 1000.0, "cast_real('1e3x')"},
        {"CAST('.5' AS REAL)", 0.5, "cast_real('.5')"},
        {"CAST('abc' AS REAL)", 0.0, "cast_real('abc')"},
        {"CAST(12 AS REAL)", 12.0, "cast_real(12)"},
        {"CAST('12' AS NUMERIC)", 12, "cast_numeric('12')"},
        {"CAST('1.0' AS NUMERIC)", 1, "cast_numeric('1.0')"},
        {"CAST('1.5x' AS NUMERIC)", 1.5, "cast_numeric('1.5x')"},
        {"CAST('abc' AS NUMERIC)", 0, "cast_numeric('abc')"},
        {"CAST(1.5 AS TEXT)", "1.5", "cast_text(1.5)"},
        {"CAST(1.0 AS TEXT)", "1.0", "cast_text(1.0)"},
        {"(SELECT CAST(Limit1 * 1e17 AS TEXT) FROM Party WHERE PartyId = 1)", "1.5005e+20",
         "(SELECT cast_text(Limit1 * 1e17) FROM Party WHERE PartyId = 1)"},
        {"CAST(1.0 / 3 AS TEXT)", "0.333333333333333", "cast_text(1.0 / 3)"},
        {"CAST(0.0001 AS TEXT)", "0.0001", "cast_text(0.0001)"},
        {"CAST(-12 AS TEXT)", "-12", "cast_text(-12)"},
        {"CAST(NULL AS TEXT)", kNull, "cast_text(NULL)"},
        {"(SELECT CAST(Limit1 AS INTEGER) FROM Party WHERE PartyId = 1)", 1500,
         "(SELECT cast_integer(Limit1) FROM Party WHERE PartyId = 1)"},
        // SQLite's date functions on stored dates.
        {"strftime('%d-%m-%Y', '2026-04-07 10:00:00')", "07-04-2026"},
        {"strftime('%Y', '2026-04-07')", "2026"},
        {"strftime('%H:%M:%S', '2026-04-07 10:30:05')", "10:30:05"},
        {"strftime('%m', 'bad')", kNull},
        {"strftime('%Y', NULL)", kNull},
        {"julianday('2026-04-07')", 2461137.5},
        {"julianday('2026-04-07 12:00:00')", 2461138.0},
        {"julianday('x')", kNull},
        {"CAST(julianday('2026-04-10') - julianday('2026-03-31') AS INTEGER)", 10,
         "cast_integer(julianday('2026-04-10') - julianday('2026-03-31'))"},
        // typeof, as far as the server's types tell.
        {"typeof(1)", "integer"},
        {"typeof(1.5)", "real"},
        {"typeof('a')", "text"},
        {"typeof(NULL)", "null"},
        // Aggregates.
        {"(SELECT total(Limit1) FROM Party)", 1498.5},
        {"(SELECT total(PartyId) FROM Party WHERE PartyId > 5)", 0.0},
        {"(SELECT sum(PartyId) FROM Party)", 3},
        {"(SELECT sum(PartyId) FROM Party WHERE PartyId > 5)", kNull},
        {"(SELECT group_concat(Name) FROM (SELECT Name FROM Party ORDER BY PartyId) AS p)", "Abc,b"},
        {"(SELECT group_concat(OpenDt, '; ') FROM Party)", "2026-04-07"},
        {"(SELECT group_concat(Limit1, '|') FROM (SELECT Limit1 FROM Party ORDER BY PartyId) AS p)",
         "1500.5|-2.0"},
        {"(SELECT group_concat(PartyId, ', ') FROM (SELECT PartyId FROM Party ORDER BY PartyId) AS p)",
         "1, 2"},
        {"(SELECT group_concat(Name) FROM Party WHERE PartyId > 5)", kNull},
        // A real joined to text reads as its text, on either side and as a bound real.
        {"(SELECT Limit1 || ':' || PartyId FROM Party WHERE PartyId = 2)", "-2.0:2"},
        {"(SELECT Name || '=' || Limit1 FROM Party WHERE PartyId = 1)", "Abc=1500.5"},
        {"? || 'x'", "3.0x", nullptr, {3.0}},
        // The file's own tables; an index that comes with a key has no statement.
        {"(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'PARTY' COLLATE NOCASE)", 1,
         "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'PARTY' COLLATE kvfn.nocase)"},
        {"(SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL)", 0},
        // A function of the program's own: NULL reads as empty text, numbers as their text.
        {"tagged('a', NULL)", "a:"},
        {"tagged(1.5, 2)", "1.5:2"},
        {"(SELECT tagged(Name, PartyId) FROM Party WHERE PartyId = 1)", "Abc:1"},
        // Bound parameters: whole numbers and reals go typed, texts and NULLs untyped.
        {"Format(?, 'yyyyMMdd')", "20260407", nullptr, {"2026-04-07"}},
        {"Format(?, ?)", "07/04/2026", nullptr, {"2026-04-07", "dd/mm/yyyy"}},
        {"Format(?, 'yyyy')", "1900", nullptr, {2}},
        {"Year(?)", 2026, nullptr, {"2026-04-07"}},
        {"Month(?)", 1, nullptr, {2.5}},
        {"Val(?)", 12.5, nullptr, {"12.5kg"}},
        {"Val(?)", 12, nullptr, {12}},
        {"Val(?)", 0.0, nullptr, {db::null}},
        {"Ucase(?)", "AB", nullptr, {"ab"}},
        {"Ucase(?)", kNull, nullptr, {db::null}},
        {"upper(?)", "1.5", nullptr, {1.5}},
        {"substr(?, ?)", "ef", nullptr, {"abcdef", -2}},
        {"substr(?, ?, ?)", "bc", nullptr, {"abcdef", 4, -2}},
        {"Mid(?, ?, ?)", "BCD", nullptr, {"ABCDEF", 2, 3}},
        {"Mid(?, ?)", "DEF", nullptr, {"ABCDEF", "4"}},
        {"length(?)", 3, nullptr, {"abc"}},
        {"instr(?, ?)", 2, nullptr, {"abc", "b"}},
        {"trim(?)", "x", "\"trim\"(?)", {"  x "}},
        {"round(?, 2)", 2.68, nullptr, {2.675}},
        {"round(?)", 3.0, nullptr, {2.5}},
        {"round(?, ?)", 2.68, nullptr, {2.675, "2"}},
        {"round(?, ?)", kNull, nullptr, {2.5, db::null}},
        {"abs(?)", 5, nullptr, {-5}},
        {"max(?, 0)", 0, nullptr, {-5}},
        {"max(?, ?)", 2.5, nullptr, {1, 2.5}},
        {"min(?, ?)", "A", nullptr, {"b", "A"}},
        {"ifnull(?, ?)", "x", nullptr, {db::null, "x"}},
        {"strftime('%Y', ?)", "2026", nullptr, {"2026-04-07"}},
        {"julianday(?)", 2461137.5, nullptr, {"2026-04-07"}},
        {"CAST(? AS INTEGER)", 12, "cast_integer(?)", {"12abc"}},
        {"CAST(? AS INTEGER)", 2, "cast_integer(?)", {2.9}},
        {"CAST(? AS TEXT)", "1.5", "cast_text(?)", {1.5}},
        {"typeof(?)", "integer", nullptr, {5}},
        {"typeof(?)", "text", nullptr, {"a"}},
        {"tagged(?, ?)", "a:1", nullptr, {"a", 1}},
    };
    return cases;
}

void AddTaggedFunction() {
    db::AddTextFunction(
        "tagged", 2, [](const std::vector<std::string>& a) { return a[0] + ":" + a[1]; },
        "SELECT $1 || ':' || $2");
}

// Expressions that are errors on every engine.
const char* const kErrors[] = {"Mid('ABC', 0)", "Mid('ABC', -1, 2)"};

::testing::AssertionResult Same(const db::Value& got, const db::Value& want) {
    const bool same =
        got.type() == db::Value::Type::Double && want.type() == db::Value::Type::Double
            ? std::fabs(got.ToDouble() - want.ToDouble()) <= 1e-9 * (1 + std::fabs(want.ToDouble()))
            : got == want;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << db::TypeName(got.type()) << " '" << got.ToString() << "', not "
                                         << db::TypeName(want.type()) << " '" << want.ToString() << "'";
}

class FunctionCasesTest : public DbTest {
protected:
    void SetUp() override {
        AddTaggedFunction();
        DbTest::SetUp();
        AddParty(1, "Abc", "Pune", 1500.5, "2026-04-07");
        AddParty(2, "b", "", -2, nullptr);
    }

    db::Value Eval(const std::string& expr, const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(cn, "SELECT " + expr, params);
        return rs[0].value();
    }
};

TEST_F(FunctionCasesTest, EveryCaseOnTheConnectionsEngine) {
    // Every case is reported, not only the first that fails.
    for (const auto& c : Cases()) {
        try {
            EXPECT_TRUE(Same(Eval(c.expr, c.params), c.expected)) << c.expr;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.expr << ": " << e.what();
        }
    }
    for (const char* e : kErrors) EXPECT_THROW(Eval(e), db::Error) << e;
}

// The server's result as psql prints it: type, null flag and text.
db::Value FromServer(const std::string& type, bool isNull, const std::string& text) {
    if (isNull) return db::null;
    if (type == "bigint" || type == "integer" || type == "smallint") return std::stoll(text);
    if (type == "double precision" || type == "real") return std::stod(text);
    if (type == "numeric")
        return text.find('.') == std::string::npos ? db::Value(std::stoll(text)) : db::Value(std::stod(text));
    return text;
}

std::string RunPsql(const std::string& target, const std::filesystem::path& script,
                    const std::string& flags) {
    const std::string cmd =
        "psql -X -q -A -t -F '|' " + flags + " -d '" + target + "' -f '" + script.string() + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(FunctionCasesOnServer, SameResultsThroughPsql) {
    const char* target = std::getenv("KV_FN_PSQL");
    if (!target || !*target) GTEST_SKIP() << "KV_FN_PSQL names no server";
    testing_support::TempFolder folder;
    const auto scriptFile = folder / "functions.sql";
    AddTaggedFunction();
    std::ofstream(scriptFile) << db::pg::ServerFunctionScript() << db::pg::ProgramFunctionScript();
    // Twice: the script must run again over its own functions.
    for (int run = 0; run < 2; ++run) {
        std::string out =
            RunPsql(target, scriptFile, "-v ON_ERROR_STOP=1 -c 'SET client_min_messages = warning'");
        out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
        ASSERT_EQ(out, "");
    }

    std::ostringstream q;
    // The file's own schema first on the search path, as the engine sets it.
    q << "DROP SCHEMA IF EXISTS function_cases CASCADE;\nCREATE SCHEMA function_cases;\n"
         "SET search_path = function_cases, kvfn, pg_catalog;\n"
         "CREATE TABLE Party (PartyId bigint PRIMARY KEY, Name citext, City citext, Limit1 double "
         "precision, OpenDt kvfn.isodate);\n"
         "INSERT INTO Party VALUES (1, 'Abc', 'Pune', 1500.5, '2026-04-07'), (2, 'b', '', -2, NULL);\n";
    const auto& cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Parameters as the engine binds them: bigint and double typed, the rest untyped.
        std::string expr = cases[i].server ? cases[i].server : cases[i].expr, types, values;
        int n = 0;
        for (std::size_t at; (at = expr.find('?')) != std::string::npos;)
            expr.replace(at, 1, "$" + std::to_string(++n));
        for (const auto& v : cases[i].params) {
            if (!types.empty()) types += ", ", values += ", ";
            if (v.type() == db::Value::Type::Integer) {
                types += "bigint";
                values += v.ToString();
            } else if (v.type() == db::Value::Type::Double) {
                types += "double precision";
                values += v.ToString();
            } else {
                types += "unknown";
                values += v.IsNull() ? "NULL" : "'" + v.ToString() + "'";
            }
        }
        const std::string select = "SELECT " + std::to_string(i) +
                                   ", pg_typeof(v), v IS NULL, v::text FROM (SELECT " + expr + " AS v) s";
        if (n == 0)
            q << select << ";\n";
        else
            q << "PREPARE c" << i << "(" << types << ") AS " << select << ";\nEXECUTE c" << i << "(" << values
              << ");\n";
    }
    for (const char* e : kErrors) q << "SELECT 'no error', " << e << ";\n";
    const auto queryFile = folder / "cases.sql";
    std::ofstream(queryFile) << q.str();

    std::istringstream out(RunPsql(target, queryFile, ""));
    std::map<std::size_t, db::Value> got;
    std::string line;
    std::string errors;
    while (std::getline(out, line)) {
        if (line.find("ERROR:") != std::string::npos) errors += line + "\n";
        const std::size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
        if (a == 0 || c == std::string::npos || line.find_first_not_of("0123456789") != a) continue;
        got[std::stoul(line.substr(0, a))] = FromServer(
            line.substr(a + 1, b - a - 1), line.substr(b + 1, c - b - 1) == "t", line.substr(c + 1));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto it = got.find(i);
        if (it == got.end()) {
            ADD_FAILURE() << cases[i].expr << ": no result\n" << errors;
            continue;
        }
        EXPECT_TRUE(Same(it->second, cases[i].expected)) << cases[i].expr;
    }
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), static_cast<long>(std::size(kErrors)))
        << errors;
}

}  // namespace
