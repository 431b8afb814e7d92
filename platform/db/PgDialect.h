#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace db::pg {

struct DialectContext {
    std::string schema;                           // the connection's own file
    std::map<std::string, std::string> attached;  // ATTACH alias (lower case) -> schema
};

// One statement of the program's SQL (SQLite form) in the server's form.
// '?' parameters become $1..$n in order. Throws db::Error(Other) on what it cannot read.
// A trigger gives two statements (its function, then the trigger) in one text,
// which takes no parameters.
std::string Translate(std::string_view sql, const DialectContext& ctx);

// A script (the delivered data/sql/*.sql, an upgrade step) split into statements and
// translated; a SQLite trigger becomes a plpgsql function plus its trigger, so one
// input statement may give several.
std::vector<std::string> TranslateScript(std::string_view script, const DialectContext& ctx);

// What the translations name in the function schema, which must provide them:
// the case-blind collation of `COLLATE NOCASE` in expressions (an ICU collation,
// deterministic = false), the declared type of date columns (a domain over text, so
// dates stay ISO text and the engine can still tell a date column), the casts with
// SQLite's results (cast_integer, cast_real, cast_text, cast_numeric) and the view
// sqlite_master of the connection's own file. Columns declared COLLATE NOCASE are
// `citext`, unqualified: the extension lives on the search path (in kvfn).
inline constexpr std::string_view kNoCaseCollation = "kvfn.nocase";
inline constexpr std::string_view kDateType = "kvfn.isodate";

// Columns declared COLLATE NOCASE (by their lower-case names, in every table)
// that hold only codes the program writes without letters: an account effect
// is "1" debit, "2" credit or "0". Case cannot tell two such values apart, so
// they are plain text, which compares them alike at a fraction of citext's cost
// (it lowers both sides of every comparison). A comparison with a citext value
// then compares as text, still alike while one side has no letters.
inline constexpr std::array<std::string_view, 1> kCaseFreeColumns = {"acteffect"};
bool CaseFreeColumn(std::string_view name);

}  // namespace db::pg
