#pragma once
#include <string>
#include <vector>

struct sqlite3;

namespace db {

// Makes the text and date functions of the stored queries' dialect callable
// from SQL: Ucase, Lcase, Val, Format (dates), Year, Month, Day, Mid, Len.
// Trim, LTrim and RTrim are SQLite's own. LEFT and RIGHT are join keywords to
// SQLite and cannot name functions: write substr(x, 1, n) and substr(x, -n).
void RegisterJetFunctions(sqlite3* db);

// A text function of the program's own, callable from SQL on every connection
// opened after it is added (a Null argument reads as empty text). Added once at
// start by the layer that owns the rule, so reports can call it by name.
// serverBody is the same rule for the database server: the body of a SQL
// function of text arguments $1..$n (never NULL) giving text.
using TextFunction = std::string (*)(const std::vector<std::string>& args);
void AddTextFunction(const char* name, int argc, TextFunction fn, const char* serverBody);

struct AddedTextFunction {
    std::string name;
    int argc;
    std::string serverBody;
};
// The program's text functions added so far.
std::vector<AddedTextFunction> AddedTextFunctions();

}  // namespace db
