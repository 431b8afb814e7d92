#include "platform/db/PgDialect.h"

#include <string>

namespace db::pg {

// Placeholder until the translation is written: parameters only.
std::string Translate(std::string_view sql, const DialectContext&) {
    std::string out;
    int n = 0;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const auto end = sql.find('\n', i);
            const std::size_t stop = end == std::string_view::npos ? sql.size() : end;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
            continue;
        } else if (ch == '?') {
            out += '$' + std::to_string(++n);
            continue;
        }
        out += ch;
    }
    return out;
}

std::vector<std::string> TranslateScript(std::string_view script, const DialectContext& ctx) {
    std::vector<std::string> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= script.size(); ++i) {
        const char ch = i < script.size() ? script[i] : ';';
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i + 1 < script.size() && script[i + 1] != '\n') ++i;
        } else if (ch == ';') {
            const std::string_view s = script.substr(start, i - start);
            if (s.find_first_not_of(" \t\r\n") != std::string_view::npos) out.push_back(Translate(s, ctx));
            start = i + 1;
        }
    }
    return out;
}

}  // namespace db::pg
