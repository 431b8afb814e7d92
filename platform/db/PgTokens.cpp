/*
 * Cuts a SQL statement into tokens and writes tokens back as text, so that a caller can change
 * them in between. Tokenize walks the text once from left to right and throws through Refuse on a
 * form it cannot carry over. Comments become spaces there, strings keep their quotes, and quoted
 * names lose theirs until Render puts double quotes back. The functions share no state and work on
 * their arguments alone.
 */
#include "platform/db/PgTokens.h"

#include <cctype>

#include "platform/base/Text.h"
#include "platform/db/Error.h"

namespace db::pg::tok {
namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 letter of several bytes inside one
// word.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The end of a quoted run opened at `at` by `close`; a doubled close is the character itself.
std::size_t QuotedEnd(std::string_view sql, std::size_t at, char close, bool doubles) {
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        // In 'it''s' the mark at 3 has its twin at 4, so both are passed over; the one at 6 closes
        // and 7 is returned.
        if (doubles && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    Refuse("an unterminated quote");
}

}  // namespace

[[noreturn]] void Refuse(const std::string& form) {
    throw Error(ErrorKind::Other, "The database server has no form for " + form);
}

// Copies a mark first and then steps over its twin: a""b becomes a"b, and a lone mark stays.
std::string Undouble(std::string_view text, char quote) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == quote && i + 1 < text.size() && text[i + 1] == quote) ++i;
    }
    return out;
}

Tokens Tokenize(std::string_view sql) {
    Tokens out;
    std::size_t i = 0;
    // Joins neighbouring spaces and comments into one token, so Tokenize gives no two Space tokens
    // in a row.
    auto space = [&](std::string text) {
        if (!out.empty() && out.back().kind == Kind::Space)
            out.back().text += text;
        else
            out.push_back({Kind::Space, std::move(text)});
    };
    while (i < sql.size()) {
        const unsigned char c = sql[i];
        // The zero stands for the end of the text and spares the two-character tests a bounds
        // check.
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        std::size_t end = i + 1;
        if (std::isspace(c)) {
            while (end < sql.size() && std::isspace(static_cast<unsigned char>(sql[end]))) ++end;
            space(std::string(sql.substr(i, end - i)));
        } else if (c == '-' && next == '-') {
            // The line break itself is left for the next round, so it joins the Space token and
            // Render can keep it.
            end = sql.find('\n', i);
            end = end == std::string_view::npos ? sql.size() : end;
            space(" ");
        } else if (c == '/' && next == '*') {
            end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) Refuse("an unterminated comment");
            end += 2;
            space(" ");
        } else if (c == '\'') {
            end = QuotedEnd(sql, i, '\'', true);
            out.push_back({Kind::String, std::string(sql.substr(i, end - i))});
        } else if (c == '"' || c == '`') {
            end = QuotedEnd(sql, i, static_cast<char>(c), true);
            // end is one past the closing mark: "ab" at 0 ends at 4 and has 4 - 0 - 2 = 2
            // characters inside.
            out.push_back({Kind::Name, Undouble(sql.substr(i + 1, end - i - 2), static_cast<char>(c))});
        } else if (c == '[') {
            end = QuotedEnd(sql, i, ']', false);
            out.push_back({Kind::Name, std::string(sql.substr(i + 1, end - i - 2))});
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            // A sign belongs to the number only after an e: 1e-5 is one token, 1-5 is three.
            while (end < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '.' ||
                    ((sql[end] == '+' || sql[end] == '-') && (sql[end - 1] == 'e' || sql[end - 1] == 'E'))))
                ++end;
            out.push_back({Kind::Number, std::string(sql.substr(i, end - i))});
        } else if (IsWordStart(c)) {
            while (end < sql.size() && IsWordChar(static_cast<unsigned char>(sql[end]))) ++end;
            out.push_back({Kind::Word, std::string(sql.substr(i, end - i))});
        } else if (c == '?') {
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;
            out.push_back({Kind::Param, std::string(sql.substr(i, end - i))});
        } else if (c == ':' || c == '@' || c == '$') {
            if (IsWordStart(static_cast<unsigned char>(next))) Refuse("named parameters");
            out.push_back({Kind::Op, std::string(1, static_cast<char>(c))});
        } else {
            static constexpr std::string_view kTwo[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
            // At the last character this holds one character and matches no pair.
            const std::string_view two = sql.substr(i, 2);
            if (std::find(std::begin(kTwo), std::end(kTwo), two) != std::end(kTwo)) end = i + 2;
            out.push_back({Kind::Op, std::string(sql.substr(i, end - i))});
        }
        i = end;
    }
    return out;
}

// PostgreSQL compares quoted names with their case and folds plain words to lower case, so the
// name is lowered before quoting to meet the plain spelling.
std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char ch : kv::ToLower(name)) {
        out += ch;
        if (ch == '"') out += '"';
    }
    return out + "\"";
}

std::string Render(const Tokens& t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Kind::Space) {
            out += t[i].kind == Kind::Name ? QuoteName(t[i].text) : t[i].text;
            continue;
        }
        // A run of spaces, comments and dropped tokens is one space, or its last line break.
        if (out.empty() || std::isspace(static_cast<unsigned char>(out.back()))) continue;
        std::size_t next = i + 1;
        std::string run = t[i].text;
        for (; next < t.size() && t[next].kind == Kind::Space; ++next) run += t[next].text;
        // Space before a comma, a closing bracket or the end is dropped.
        if (next == t.size() || (t[next].kind == Kind::Op && (t[next].text == "," || t[next].text == ")")))
            continue;
        // Only the last line break and the indent after it survive a run with several.
        const auto brk = run.rfind('\n');
        out += brk == std::string::npos ? std::string(" ") : "\n" + run.substr(brk + 1);
    }
    const auto first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace db::pg::tok
