/*
 * Reads CREATE statements without a full SQL grammar. Tokens cuts the text into names, literals,
 * numbers and single symbols with their source positions; ReadMade takes the heading from them,
 * and ReadTable and ReadIndexColumns go on into the parenthesised lists through Parts and Closing.
 * Types and defaults are cut from the source by those positions, so their spacing survives. What
 * cannot be recognised yields an empty result rather than an error.
 */
#include "platform/db/StatementText.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Text.h"

namespace db::text {

namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one token. The cast matters
// because isalnum is undefined for negative values.
bool WordChar(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || ch == '_' || ch == '$' || c >= 0x80;
}

// The index past the parenthesis that closes the one at open.
std::size_t Closing(const std::vector<Token>& t, std::size_t open, std::size_t end) {
    // Inner pairs raise and lower the depth, so the first return to zero is the partner of open.
    // Without one the result is end.
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (t[i].Is("(")) ++depth;
        if (t[i].Is(")") && --depth == 0) return i + 1;
    }
    return end;
}

// The parts of (a, b, ...) starting at open, each as [begin, end) of tokens.
std::vector<std::pair<std::size_t, std::size_t>> Parts(const std::vector<Token>& t, std::size_t open) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    if (open >= t.size() || !t[open].Is("(")) return parts;
    const std::size_t close = Closing(t, open, t.size()) - 1;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (t[i].Is("(")) {
            // Lands on the inner closing parenthesis, and the loop's step moves past it. The
            // commas inside are thus not separators: "(a, b(10, 2), c)" has three parts.
            i = Closing(t, i, close) - 1;
        } else if (t[i].Is(",")) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < close) parts.emplace_back(start, close);
    return parts;
}

// The column of an index or key part: a plain name, perhaps with its order or
// collation; an expression has none.
std::string PartColumn(const std::vector<Token>& t, std::pair<std::size_t, std::size_t> p) {
    // "Name DESC" gives Name; "lower(Name)" gives nothing, as a parenthesis follows its first
    // word.
    if (p.first >= p.second || !t[p.first].name) return {};
    const std::size_t next = p.first + 1;
    if (next == p.second || t[next].Is("COLLATE") || t[next].Is("ASC") || t[next].Is("DESC"))
        return t[p.first].text;
    return {};
}

std::vector<std::string> PartColumns(const std::vector<Token>& t, std::size_t open) {
    std::vector<std::string> columns;
    // An expression keeps its place as an empty string, so (a, lower(b)) still counts as two
    // columns and is not taken for an index on a alone.
    for (const auto& p : Parts(t, open)) columns.push_back(PartColumn(t, p));
    return columns;
}

bool ConstraintWord(const Token& k) {
    // The words that end a column's type: in "VARCHAR(20) NOT NULL" the type stops before NOT.
    static constexpr std::string_view kWords[] = {"CONSTRAINT", "PRIMARY",   "NOT",     "NULL",
                                                  "UNIQUE",     "CHECK",     "DEFAULT", "COLLATE",
                                                  "REFERENCES", "GENERATED", "AS"};
    return k.name && std::any_of(std::begin(kWords), std::end(kWords), [&](auto w) { return k.Is(w); });
}

}  // namespace

// Keywords may be written in either case. A string literal keeps its quotes in text, so 'ON' does
// not match ON.
bool Token::Is(std::string_view word) const { return kv::IEquals(text, word); }

std::vector<Token> Tokens(std::string_view sql) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char ch = sql[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (sql.substr(i, 2) == "/*") {
            // An unclosed comment swallows the rest of the text.
            const auto e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? sql.size() : e + 2;
        } else if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const char close = ch == '[' ? ']' : ch;
            Token k{{}, i, i, ch != '\''};
            std::size_t j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql[j] == close) {
                    // A doubled quote stands for one: "a""b" is read as a"b. Square brackets have
                    // no such escape.
                    if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
                        k.text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                k.text += sql[j];
            }
            // With the closing quote missing, j stops at the text's size and j + 1 would lie past
            // it.
            k.end = std::min(j + 1, sql.size());
            if (!k.name) k.text = std::string(sql.substr(k.begin, k.end - k.begin));
            i = k.end;
            out.push_back(std::move(k));
        } else if (WordChar(ch)) {
            // A dot belongs to a number but not to a word: 1.5 is one token, while main.Orders is
            // three, which qualifiedName below relies on.
            const bool number = std::isdigit(static_cast<unsigned char>(ch)) != 0;
            std::size_t j = i;
            while (j < sql.size() && (WordChar(sql[j]) || (number && sql[j] == '.'))) ++j;
            out.push_back({std::string(sql.substr(i, j - i)), i, j, !number});
            i = j;
        } else {
            out.push_back({std::string(1, ch), i, i + 1, false});
            ++i;
        }
    }
    return out;
}

std::optional<Made> ReadMade(std::string_view sql) {
    const std::vector<Token> t = Tokens(sql);
    std::size_t i = 0;
    const auto at = [&](std::string_view w) { return i < t.size() && t[i].Is(w); };
    if (!at("CREATE")) return std::nullopt;
    ++i;
    Made m;
    if (at("TEMP") || at("TEMPORARY")) m.temp = true, ++i;
    if (at("UNIQUE")) m.unique = true, ++i;
    for (const char* kind : {"TABLE", "INDEX", "TRIGGER", "VIEW"})
        if (at(kind)) m.kind = kind;
    if (m.kind.empty()) return std::nullopt;
    ++i;
    if (at("IF") && i + 2 < t.size() && t[i + 1].Is("NOT") && t[i + 2].Is("EXISTS")) {
        m.ifNotExists = true;
        i += 3;
    }
    if (i >= t.size() || !t[i].name) return std::nullopt;
    // Taken before the qualifier is read, so kept includes it. From here on the source is copied
    // unchanged: "create temp table if not exists Notes (a);" is kept as "CREATE TABLE Notes (a)".
    const std::size_t nameAt = t[i].begin;
    const auto qualifiedName = [&](std::string& qualifier, std::string& name) {
        if (i + 2 < t.size() && t[i + 1].Is(".")) {
            qualifier = t[i].text;
            i += 2;
        }
        name = i < t.size() ? t[i].text : std::string();
        ++i;
    };
    qualifiedName(m.qualifier, m.name);
    if (m.kind == "INDEX" || m.kind == "TRIGGER") {
        // Passes over whatever stands between the name and ON, such as a trigger's "AFTER UPDATE
        // OF a, b"; an ON within parentheses is not the one sought.
        int depth = 0;
        while (i < t.size() && !(depth == 0 && t[i].Is("ON"))) {
            if (t[i].Is("(")) ++depth;
            if (t[i].Is(")")) --depth;
            ++i;
        }
        ++i;
        if (i < t.size()) qualifiedName(m.tableQualifier, m.table);
    }
    std::string_view rest = sql.substr(nameAt);
    while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.back())) || rest.back() == ';'))
        rest.remove_suffix(1);
    m.kept = "CREATE " + std::string(m.unique ? "UNIQUE " : "") + m.kind + " " + std::string(rest);
    return m;
}

TableText ReadTable(std::string_view sql) {
    TableText out;
    const auto made = ReadMade(sql);
    if (!made || made->kind != "TABLE") return out;
    const std::vector<Token> t = Tokens(sql);
    // Stopping at AS leaves "CREATE TABLE t AS SELECT ..." without columns, since Parts wants a
    // parenthesis at open; otherwise one inside the SELECT would be taken for the column list.
    std::size_t open = 0;
    while (open < t.size() && !t[open].Is("(") && !t[open].Is("AS")) ++open;
    std::vector<std::string> key;
    std::size_t keyUnique = 0;  // the key's place among the uniques, plus one
    for (auto [s, e] : Parts(t, open)) {
        if (s >= e) continue;
        // Steps over the word and the constraint's name to what it declares.
        if (t[s].Is("CONSTRAINT")) s += 2;
        if (s >= e) continue;
        if (t[s].Is("PRIMARY") && s + 2 < e) {
            // The list follows the two words PRIMARY KEY, hence s + 2; for UNIQUE it is s + 1.
            key = PartColumns(t, s + 2);
            out.uniques.push_back(key);
            keyUnique = out.uniques.size();
            continue;
        }
        if (t[s].Is("UNIQUE") && s + 1 < e) {
            out.uniques.push_back(PartColumns(t, s + 1));
            continue;
        }
        if (t[s].Is("CHECK") || t[s].Is("FOREIGN")) continue;
        Column c;
        c.name = t[s].text;
        // Parentheses are jumped whole, so "DECIMAL(10, 2)" stays one type. A column without a
        // type leaves j at s + 1 and the type empty.
        std::size_t j = s + 1;
        while (j < e && !ConstraintWord(t[j])) j = t[j].Is("(") ? Closing(t, j, e) : j + 1;
        if (j > s + 1) c.type = std::string(sql.substr(t[s + 1].begin, t[j - 1].end - t[s + 1].begin));
        while (j < e) {
            if (t[j].Is("NOT") && j + 1 < e && t[j + 1].Is("NULL")) {
                c.notNull = true;
                j += 2;
            } else if (t[j].Is("PRIMARY")) {
                key = {c.name};
                out.uniques.push_back(key);
                keyUnique = out.uniques.size();
                // Moves past PRIMARY alone; KEY falls to the last branch, which skips it.
                ++j;
            } else if (t[j].Is("UNIQUE")) {
                out.uniques.push_back({c.name});
                ++j;
            } else if (t[j].Is("DEFAULT") && j + 1 < e) {
                // The tokens from first up to last make the default, and j is where reading goes
                // on. "DEFAULT -1" gives -1 from two tokens, and "DEFAULT (1 + 2)" gives 1 + 2.
                std::size_t first = j + 1, last = first + 1;
                j = last;
                if (t[first].Is("(")) {
                    // SQLite keeps an expression's text without its parentheses.
                    j = Closing(t, first, e);
                    ++first;
                    last = j - 1;
                } else if ((t[first].Is("-") || t[first].Is("+")) && first + 1 < e) {
                    j = last = first + 2;
                }
                c.dflt = first < last
                             ? std::string(sql.substr(t[first].begin, t[last - 1].end - t[first].begin))
                             : std::string();
            } else {
                // Jumping a whole parenthesis keeps its words from being read as the column's own:
                // "CHECK (a IS NOT NULL)" does not set notNull.
                j = t[j].Is("(") ? Closing(t, j, e) : j + 1;
            }
        }
        out.columns.push_back(std::move(c));
    }
    // Done once the columns are known, as the key may be declared apart from them. "PRIMARY KEY
    // (b, a)" gives b position 1 and a position 2, whatever their order in the table.
    for (std::size_t k = 0; k < key.size(); ++k)
        for (Column& c : out.columns)
            if (kv::IEquals(c.name, key[k])) c.keyPosition = static_cast<int>(k + 1);
    // An INTEGER key of one column is the row's number: no index comes with it.
    if (keyUnique && key.size() == 1) {
        const auto c = std::find_if(out.columns.begin(), out.columns.end(),
                                    [&](const Column& col) { return kv::IEquals(col.name, key[0]); });
        // The type must be INTEGER itself: an INT key keeps its index. keyUnique is a place rather
        // than an iterator because later additions to uniques may move its storage.
        if (c != out.columns.end() && kv::IEquals(c->type, "INTEGER"))
            out.uniques.erase(out.uniques.begin() + static_cast<std::ptrdiff_t>(keyUnique - 1));
    }
    return out;
}

std::vector<std::string> ReadIndexColumns(std::string_view sql) {
    const auto made = ReadMade(sql);
    if (!made || made->kind != "INDEX") return {};
    const std::vector<Token> t = Tokens(sql);
    // The parts start at the first parenthesis after ON, past the table's name; a WHERE behind the
    // list is not read.
    std::size_t i = 0;
    while (i < t.size() && !t[i].Is("ON")) ++i;
    while (i < t.size() && !t[i].Is("(")) ++i;
    return PartColumns(t, i);
}

}  // namespace db::text
