#pragma once
// Reading the statements that make tables, indexes and triggers, as SQLite
// keeps them: the server keeps the same texts, and the catalogue's answers on
// either engine come from them. Not for the rest of the code.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::text {

struct Token {
    std::string text;  // a quoted name without its quotes; anything else as written
    std::size_t begin = 0, end = 0;
    bool name = false;  // a word or a quoted name
    bool Is(std::string_view word) const;
};

// The statement's tokens; spaces and comments are left out.
std::vector<Token> Tokens(std::string_view sql);

// The head of CREATE [TEMP] [UNIQUE] TABLE | INDEX | TRIGGER | VIEW [IF NOT EXISTS] [q.]name,
// with the table of an index or a trigger.
struct Made {
    std::string kind;  // TABLE, INDEX, TRIGGER or VIEW
    bool temp = false, unique = false, ifNotExists = false;
    std::string qualifier, name;
    std::string tableQualifier, table;
    // The text as SQLite keeps it: "CREATE [UNIQUE] KIND " and the rest from the name on.
    std::string kept;
};
std::optional<Made> ReadMade(std::string_view sql);

struct Column {
    std::string name, type;
    bool notNull = false;
    std::optional<std::string> dflt;
    int keyPosition = 0;
};
struct TableText {
    std::vector<Column> columns;
    // The column lists the table's UNIQUE and PRIMARY KEY bring an index for.
    std::vector<std::vector<std::string>> uniques;
};
// The columns of CREATE TABLE name (definitions...); none for any other text.
TableText ReadTable(std::string_view sql);

// The columns of CREATE INDEX ... ON table (columns); an expression is an empty name.
std::vector<std::string> ReadIndexColumns(std::string_view sql);

}  // namespace db::text
