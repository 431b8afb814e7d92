#pragma once
// Another data folder as a single desk keeps it: SQLite files, whichever
// engine keeps the test company's own files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"

namespace testing_support {

// While it lives, files opened or made are SQLite's (the server's address is
// put away); connections opened before keep their engine.
class SqliteMeanwhile {
public:
    SqliteMeanwhile() {
        if (const char* v = std::getenv("KV_PG")) kept_ = v;
        ::unsetenv("KV_PG");
    }
    ~SqliteMeanwhile() {
        if (!kept_.empty()) ::setenv("KV_PG", kept_.c_str(), 1);
    }
    SqliteMeanwhile(const SqliteMeanwhile&) = delete;
    SqliteMeanwhile& operator=(const SqliteMeanwhile&) = delete;

private:
    std::string kept_;
};

// An SQLite file of the database file's tables, rows, indexes, triggers and
// layout as they stand now.
inline void CopyToSqliteFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    db::Connection src;
    src.Open(from);
    if (!db::UsesServer()) {
        src.Execute("VACUUM INTO ?", {to.string()});
        return;
    }
    std::string tables, rest;
    const auto names = db::TableNames(src);
    for (const std::string& t : names) {
        tables += db::TableStatement(src, t) + ";\n";
        for (const db::IndexInfo& i : db::IndexesOf(src, t))
            if (!i.statement.empty()) tables += i.statement + ";\n";
    }
    for (const db::TriggerInfo& g : db::TriggersOf(src, "")) rest += g.statement + ";\n";
    const int version = db::LayoutVersion(src);
    SqliteMeanwhile sqlite;
    db::CreateDatabase(to, tables, version);
    db::Connection dst;
    dst.Open(to);
    dst.BeginTrans();
    for (const std::string& t : names) {
        db::Recordset rs;
        rs.Open(src, "SELECT * FROM \"" + t + "\"");
        std::string into = "INSERT INTO \"" + t + "\" VALUES (";
        for (int c = 0; c < rs.FieldCount(); ++c) into += c ? ", ?" : "?";
        into += ")";
        for (; !rs.Eof(); rs.MoveNext()) {
            db::Params row;
            for (int c = 0; c < rs.FieldCount(); ++c) row.push_back(rs[c].value());
            dst.Execute(into, row);
        }
    }
    dst.CommitTrans();
    dst.ExecuteScript(rest);
}

}  // namespace testing_support
