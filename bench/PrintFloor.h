#pragma once
// The floor of a text print job or a report's pages: its lines read in one
// query through plain SQLite, each row's fields put into a line of fixed-width
// text (for a print job the lines written to a file), checked once against the
// program's own text: every row's printed name is found in it.
#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Statements.h"

namespace bench_data {

// The text of a file, as a print job left it.
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs sql (each row a printed line: its first column the name printed) and
// puts each row as a line into text, its fields apart by tabs: texts as they
// are, numbers with two decimals (to_chars: a formatted print of each field
// would be most of the floor, and padding every field to a column's width
// writes more than the program's lines hold). Gives the rows; names, when given, gets each row's name.
inline long TextFloor(RawStatements& raw, const std::string& sql, const db::Params& params, std::string& text,
                      std::vector<std::string>* names = nullptr) {
    sqlite3_stmt* st = raw.Bound(sql, params);
    long rows = 0;
    const int columns = sqlite3_column_count(st);
    char number[32];
    while (RawStep(raw.Handle(), st)) {
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (type == SQLITE_TEXT || type == SQLITE_NULL) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                const std::string_view value(p ? p : "",
                                             p ? static_cast<std::size_t>(sqlite3_column_bytes(st, i)) : 0);
                text += value;
                text += '\t';
                if (i == 0 && names) names->emplace_back(value);
            } else {
                const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(st, i),
                                               std::chars_format::fixed, 2)
                                     .ptr;
                text.append(number, end);
                text += '\t';
            }
        }
        text += "\r\n";
        ++rows;
    }
    return rows;
}

// The lines of TextFloor written to the file `to`, as a print job writes its file.
inline long PrintFloor(RawStatements& raw, const std::string& sql, const db::Params& params,
                       const std::filesystem::path& to, std::vector<std::string>* names = nullptr) {
    std::string text;
    const long rows = TextFloor(raw, sql, params, text, names);
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) return -1;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return rows;
}

// Whether every name (its first 20 characters, the least any form prints) is
// found in the job's text; prints the first one missing.
inline bool NamesPrinted(const std::vector<std::string>& names, const std::string& text) {
    for (const std::string& name : names)
        if (text.find(name.substr(0, 20)) == std::string::npos) {
            std::printf("the job's text has no \"%s\"\n", name.c_str());
            return false;
        }
    return !names.empty();
}

}  // namespace bench_data
