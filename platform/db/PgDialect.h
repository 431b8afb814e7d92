#pragma once
// The program's SQL (SQLite's form) in the database server's form.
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
std::string Translate(std::string_view sql, const DialectContext& ctx);

// A script (the delivered data/sql/*.sql, an upgrade step) split into statements and
// translated; a SQLite trigger becomes a plpgsql function plus its trigger, so one
// input statement may give several.
std::vector<std::string> TranslateScript(std::string_view script, const DialectContext& ctx);

}  // namespace db::pg
