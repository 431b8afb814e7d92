// Reading the program's statements on the way to the server: where each of a
// text's statements ends, its first words, what the engine answers itself
// rather than the server, and what a statement writes.
#include "platform/db/PgReading.h"

#include <cctype>
#include <charconv>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/PgSession.h"
#include "platform/db/StatementText.h"

namespace db::pg {

// Rows of an insert of listed values alone (no select, conflict clause or
// returned rows): what it writes when it succeeds. 0 for any other statement.
long PlainInsertRows(std::string_view sql) {
    const std::vector<text::Token> t = text::Tokens(sql);
    std::size_t i = 2;
    if (t.size() < 6 || !t[0].Is("INSERT") || !t[1].Is("INTO") || !t[i].name) return 0;
    if (++i < t.size() && t[i].Is(".")) i += 2;
    const auto group = [&] {
        if (i >= t.size() || !t[i].Is("(")) return false;
        for (int depth = 0; i < t.size(); ++i) {
            if (t[i].Is("(")) ++depth;
            if (t[i].Is("SELECT")) return false;
            if (t[i].Is(")") && --depth == 0) {
                ++i;
                return true;
            }
        }
        return false;
    };
    if (i < t.size() && t[i].Is("(") && !group()) return 0;
    if (i >= t.size() || !t[i].Is("VALUES")) return 0;
    ++i;
    long rows = 0;
    while (group()) {
        ++rows;
        if (i == t.size() || (t[i].Is(";") && i + 1 == t.size())) return rows;
        if (!t[i].Is(",")) return 0;
        ++i;
    }
    return 0;
}

namespace {

bool Blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

// Ends of the statements of a text, with strings, quoted names and comments
// skipped; a trigger's BEGIN ... END body is one statement.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0, i = 0;
    int depth = 0;  // BEGIN ... END blocks of a trigger
    bool trigger = false;
    const auto word = [&](std::size_t at, std::string_view w) {
        return at + w.size() <= text.size() && kv::IEquals(text.substr(at, w.size()), w) &&
               (at == 0 ||
                !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) &&
               (at + w.size() == text.size() ||
                !(std::isalnum(static_cast<unsigned char>(text[at + w.size()])) ||
                  text[at + w.size()] == '_'));
    };
    const auto push = [&](std::size_t end) {
        std::string_view s = text.substr(start, end - start);
        bool any = false;
        for (std::size_t k = 0; k < s.size(); ++k) {
            if (s[k] == '-' && k + 1 < s.size() && s[k + 1] == '-') {
                while (k < s.size() && s[k] != '\n') ++k;
            } else if (s[k] == '/' && k + 1 < s.size() && s[k + 1] == '*') {
                const auto e = s.find("*/", k + 2);
                k = e == std::string_view::npos ? s.size() : e + 1;
            } else if (!Blank(s[k])) {
                any = true;
                break;
            }
        }
        if (any) out.push_back(s);
        start = end + 1;
        trigger = false;
        depth = 0;
    };
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const char close = ch == '[' ? ']' : ch;
            ++i;
            while (i < text.size()) {
                if (text[i] == close) {
                    if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (ch == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const auto e = text.find("*/", i + 2);
            i = e == std::string_view::npos ? text.size() : e + 2;
        } else if (ch == ';' && depth == 0) {
            push(i);
            ++i;
        } else {
            if (word(i, "TRIGGER")) trigger = true;
            if (trigger && (word(i, "BEGIN") || word(i, "CASE"))) ++depth;
            if (trigger && word(i, "END") && depth > 0) --depth;
            ++i;
        }
    }
    if (start < text.size()) push(text.size());
    return out;
}

// The words of a statement's head, upper case, up to n of them.
std::vector<std::string> Words(std::string_view sql, std::size_t n) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (words.size() < n && i < sql.size()) {
        while (i < sql.size() && Blank(sql[i])) ++i;
        const std::size_t s = i;
        while (i < sql.size() && !Blank(sql[i]) && sql[i] != '(' && sql[i] != '=' && sql[i] != ';') ++i;
        if (i == s) {
            if (i < sql.size()) words.emplace_back(1, sql[i++]);
            continue;
        }
        words.push_back(kv::ToUpper(sql.substr(s, i - s)));
    }
    return words;
}

namespace {

std::string Unquoted(std::string w) {
    if (w.size() >= 2 && (w.front() == '\'' || w.front() == '"' || w.front() == '['))
        w = w.substr(1, w.size() - 2);
    return w;
}

}  // namespace

// The server keeps the text that made a table, index, view or trigger as the
// object's comment, in SQLite's form: the catalogue's readers and the upgrade,
// which makes objects again from their texts, read it as on SQLite. Empty for
// any other statement and for temporary objects.
std::string KeepText(std::string_view sql, const DialectContext& ctx) {
    const auto schemaOf = [&](const std::string& qualifier) -> std::string {
        const std::string q = kv::ToLower(qualifier);
        if (q.empty() || q == "main") return ctx.schema;
        const auto it = ctx.attached.find(q);
        return it == ctx.attached.end() ? std::string() : it->second;
    };
    const std::vector<text::Token> t = text::Tokens(sql);
    if (t.size() > 4 && t[0].Is("ALTER") && t[1].Is("TABLE")) {
        // A column added goes at the end of the kept text's list, as SQLite adds it.
        std::size_t i = 2;
        std::string qualifier;
        if (t.size() > 6 && t[3].Is(".")) {
            qualifier = t[2].text;
            i = 4;
        }
        const std::string table = t[i].text;
        if (++i >= t.size() || !(t[i].Is("ADD") || t[i].Is("DROP"))) return {};
        const bool drop = t[i].Is("DROP");
        if (++i < t.size() && t[i].Is("COLUMN")) ++i;
        const std::string schema = schemaOf(qualifier);
        if (i >= t.size() || schema.empty()) return {};
        if (drop) {
            // A column dropped leaves the kept text as SQLite rewrites it.
            const std::string object = Literal(Ident(schema) + "." + Ident(kv::ToLower(table)));
            return "DO $kv_keep$ BEGIN EXECUTE pg_catalog.format('COMMENT ON TABLE %s IS %L', " + object +
                   ", kvfn.kept_without_column(pg_catalog.obj_description(pg_catalog.to_regclass(" + object +
                   "), 'pg_class'), " + Literal(t[i].text) + ")); END $kv_keep$";
        }
        std::string_view column = sql.substr(t[i].begin);
        while (!column.empty() && (Blank(column.back()) || column.back() == ';')) column.remove_suffix(1);
        const std::string object = Ident(schema) + "." + Ident(kv::ToLower(table));
        return "DO $kv_keep$ BEGIN EXECUTE pg_catalog.format('COMMENT ON TABLE %s IS %L', " +
               Literal(object) +
               ", pg_catalog.regexp_replace(pg_catalog.obj_description(pg_catalog.to_regclass(" +
               Literal(object) + "), 'pg_class'), '\\)\\s*$', " + Literal(", " + std::string(column) + ")") +
               ")); END $kv_keep$";
    }
    const auto made = text::ReadMade(sql);
    if (!made || made->temp) return {};
    const bool byTable = made->kind == "TRIGGER" && !made->tableQualifier.empty();
    const std::string schema = schemaOf(byTable ? made->tableQualifier : made->qualifier);
    if (schema.empty()) return {};
    const std::string object = Ident(schema) + "." + Ident(kv::ToLower(made->name));
    if (made->kind == "TRIGGER")
        return "COMMENT ON TRIGGER " + Ident(kv::ToLower(made->name)) + " ON " + Ident(schema) + "." +
               Ident(kv::ToLower(made->table)) + " IS " + Literal(made->kept);
    const std::string comment = "COMMENT ON " + made->kind + " " + object + " IS " + Literal(made->kept);
    if (!made->ifNotExists) return comment;
    // A table already there keeps the text that made it.
    return "DO $kv_keep$ BEGIN IF obj_description(to_regclass(" + Literal(object) +
           "), 'pg_class') IS NULL THEN EXECUTE " + Literal(comment) + "; END IF; END $kv_keep$";
}

// What the engine does itself instead of the server: the prepared text, or
// empty for a statement the server is given.

namespace {

// A file named in ATTACH or VACUUM INTO: "?" for a bound value, else the first
// literal of the text, which keeps its case.
std::string FileOperand(const std::string& word, std::string_view sql) {
    if (word == "?") return word;
    const auto q = sql.find('\'');
    const auto e = q == std::string_view::npos ? q : sql.find('\'', q + 1);
    if (e == std::string_view::npos) throw Error(ErrorKind::Other, "Cannot read: " + std::string(sql));
    return std::string(sql.substr(q + 1, e - q - 1));
}

}  // namespace

std::string OwnAnswer(std::string_view sql) {
    const std::vector<std::string> w = Words(sql, 6);
    if (w.empty()) return {};
    const std::string& head = w[0];
    if (head == "PRAGMA") {
        if (w.size() >= 2 && w[1] == "USER_VERSION") {
            if (w.size() >= 4 && w[2] == "=") return std::string(1, kOwn) + "version=" + w[3];
            return std::string(1, kOwn) + "version";
        }
        return std::string(1, kOwn) + "none";
    }
    if (head == "VACUUM" && w.size() >= 3 && w[1] == "INTO") {
        // VACUUM INTO file: a copy of the file, the target as a value or a literal.
        return std::string(1, kOwn) + "copy-into " + FileOperand(w[2], sql);
    }
    if (head == "ANALYZE") return std::string(1, kOwn) + "analyze";
    if (head == "VACUUM" || head == "REINDEX") return std::string(1, kOwn) + "none";
    if (head == "BEGIN") {
        const bool write = w.size() >= 2 && (w[1] == "IMMEDIATE" || w[1] == "EXCLUSIVE");
        return std::string(1, kOwn) + (write ? "begin-write" : "begin-read");
    }
    if (head == "END") return "COMMIT";
    if (head == "ATTACH") {
        // ATTACH [DATABASE] file AS alias: the file as a value or a literal.
        std::size_t k = 1;
        if (k < w.size() && w[k] == "DATABASE") ++k;
        if (k + 2 >= w.size() || w[k + 1] != "AS")
            throw Error(ErrorKind::Other, "Cannot read: " + std::string(sql));
        return std::string(1, kOwn) + "attach " + kv::ToLower(Unquoted(w[k + 2])) + " " +
               FileOperand(w[k], sql);
    }
    if (head == "DETACH") {
        const std::size_t k = w.size() >= 2 && w[1] == "DATABASE" ? 2 : 1;
        if (k >= w.size()) throw Error(ErrorKind::Other, "Cannot read: " + std::string(sql));
        return std::string(1, kOwn) + "detach " + kv::ToLower(Unquoted(w[k]));
    }
    return {};
}

bool Writes(std::string_view serverSql) {
    const std::vector<std::string> w = Words(serverSql, 2);
    if (w.empty()) return false;
    static const char* const writes[] = {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER"};
    for (const char* k : writes)
        if (w[0] == k) return !(w[0] == "CREATE" && w.size() > 1 && (w[1] == "TEMP" || w[1] == "TEMPORARY"));
    return false;
}

std::string NumberText(double d) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

}  // namespace db::pg
