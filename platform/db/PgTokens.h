// The server translator's tokens: a statement read into words, names,
// strings, numbers, parameters, operators and spaces, and written back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db::pg::tok {

enum class Kind { Word, Name, String, Number, Param, Op, Space };

// Name holds the identifier without its quotes; the others their text as written.
struct Token {
    Kind kind;
    std::string text;
};

using Tokens = std::vector<Token>;

[[noreturn]] void Refuse(const std::string& form);
std::string Undouble(std::string_view text, char quote);
Tokens Tokenize(std::string_view sql);
std::string QuoteName(std::string_view name);
std::string Render(const Tokens& t);

}  // namespace db::pg::tok
