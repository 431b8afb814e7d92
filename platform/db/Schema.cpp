#include "platform/db/Schema.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/db/Internal.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerFormCheck.h"
#include "platform/db/StatementText.h"

namespace db {

// The server's catalogue is read from the texts that made the file's objects,
// which it keeps in SQLite's form, as SQLite reads its own.
namespace {

// The connection's own engine: a file read from another folder is SQLite's
// even where the server keeps the program's files.
bool OnServer(const Connection& cn) { return cn.impl().pg != nullptr; }

// The name as the statement wrote it; the catalogue's own (lower case) without one.
std::string NameIn(const std::string& statement, std::string fallback) {
    // A text ReadMade cannot read, an empty one included, gives the fallback. With "CREATE TABLE
    // Orders (...)" stored under orders, the result is Orders.
    const auto made = text::ReadMade(statement);
    return made && !made->name.empty() ? made->name : fallback;
}

std::string Master(std::string_view attached) {
    // A schema name cannot be bound as a value, so attached goes into the SQL as it stands and
    // must be a plain identifier.
    return attached.empty() ? "sqlite_master" : std::string(attached) + ".sqlite_master";
}

std::string KeptTableText(const Connection& cn, std::string_view table, std::string_view attached = {}) {
    return QueryText(cn, "SELECT sql FROM " + Master(attached) + " WHERE type = 'table' AND name = ?",
                     {std::string(table)});
}

}  // namespace

std::vector<std::string> TableNames(const Connection& cn) {
    std::vector<std::string> names;
    Recordset rs;
    if (OnServer(cn)) {
        // The order of making rests on rootpage here and on rowid in the SQLite branch below.
        for (rs.Open(cn, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rootpage");
             !rs.Eof(); rs.MoveNext())
            names.push_back(NameIn(rs[1].ToString(), rs[0].ToString()));
        return names;
    }
    // Must stand before Open, because the check runs when the statement is prepared.
    const SqliteOnly own;
    // The LIKE leaves out the engine's own tables, such as sqlite_sequence.
    for (rs.Open(cn,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY "
                 "rowid");
         !rs.Eof(); rs.MoveNext())
        names.push_back(rs[0].ToString());
    return names;
}

bool TableExists(const Connection& cn, std::string_view table) {
    return QueryKey(cn, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                    {std::string(table)}) > 0;
}

std::string TableStatement(const Connection& cn, std::string_view table) {
    return QueryText(cn, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                     {std::string(table)});
}

std::vector<ColumnInfo> TableColumns(const Connection& cn, std::string_view table,
                                     std::string_view attached) {
    std::vector<ColumnInfo> columns;
    if (OnServer(cn)) {
        // The loop keeps the temporary's columns alive until it ends, and nothing else reads them,
        // so their strings can be moved out.
        for (text::Column& c : text::ReadTable(KeptTableText(cn, table, attached)).columns)
            columns.push_back(
                {std::move(c.name), std::move(c.type), c.notNull, std::move(c.dflt), c.keyPosition});
        return columns;
    }
    Recordset rs;
    const SqliteOnly own;
    for (rs.Open(cn, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)",
                 {std::string(table), attached.empty() ? std::string("main") : std::string(attached)});
         !rs.Eof(); rs.MoveNext()) {
        ColumnInfo c;
        c.name = rs[0].ToString();
        c.type = rs[1].ToString();
        c.notNull = rs[2].ToLong() != 0;
        // Left unset for a column without a default; DEFAULT NULL arrives as the text NULL, so the
        // two stay apart.
        if (!rs[3].IsNull()) c.dflt = rs[3].ToString();
        c.keyPosition = rs[4].ToInt();
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<IndexInfo> IndexesOf(const Connection& cn, std::string_view table) {
    std::vector<IndexInfo> indexes;
    if (OnServer(cn)) {
        const std::string statement = KeptTableText(cn, table);
        // Those the table's UNIQUE and key bring, named as SQLite names them.
        int n = 0;
        // The table's written spelling goes into the made-up names, and the number follows the
        // order in uniques: a key and then a UNIQUE on Orders give sqlite_autoindex_Orders_1 and
        // sqlite_autoindex_Orders_2.
        const std::string name = NameIn(statement, std::string(table));
        for (auto& columns : text::ReadTable(statement).uniques)
            indexes.push_back(
                {"sqlite_autoindex_" + name + "_" + std::to_string(++n), "", true, std::move(columns)});
        Recordset rs;
        // Rows without a text are passed over: the indexes a key or UNIQUE brings were derived
        // from the table's statement above and would otherwise risk being listed twice.
        for (rs.Open(cn,
                     "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS "
                     "NOT NULL",
                     {std::string(table)});
             !rs.Eof(); rs.MoveNext()) {
            const std::string sql = rs[1].ToString();
            const auto made = text::ReadMade(sql);
            indexes.push_back(
                {NameIn(sql, rs[0].ToString()), sql, made && made->unique, text::ReadIndexColumns(sql)});
        }
        // Two sources are merged and the names may differ in case from the catalogue's, so the
        // order by name has to be made here.
        std::sort(indexes.begin(), indexes.end(),
                  [](const IndexInfo& a, const IndexInfo& b) { return a.name < b.name; });
        return indexes;
    }
    Recordset rs;
    const SqliteOnly own;
    for (rs.Open(cn,
                 "SELECT l.name, l.\"unique\", m.sql FROM pragma_index_list(?, 'main') AS l LEFT JOIN "
                 "sqlite_master AS m "
                 "ON m.type = 'index' AND m.name = l.name ORDER BY l.name",
                 {std::string(table)});
         !rs.Eof(); rs.MoveNext()) {
        IndexInfo i;
        i.name = rs[0].ToString();
        i.unique = rs[1].ToLong() != 0;
        i.statement = rs[2].ToString();
        indexes.push_back(std::move(i));
    }
    rs.Close();
    // Columns are read in a second pass, after the list's own recordset is closed. An expression
    // in an index has a null name and becomes an empty entry, as PartColumn gives on the server
    // side.
    for (IndexInfo& i : indexes) {
        Recordset cols;
        for (cols.Open(cn, "SELECT name FROM pragma_index_info(?, 'main') ORDER BY seqno", {i.name});
             !cols.Eof(); cols.MoveNext())
            i.columns.push_back(cols[0].ToString());
    }
    return indexes;
}

// An index over (a, b) does not count for a, which may repeat under it. Nor does an "id INTEGER
// PRIMARY KEY": it brings no index, so the answer for id is false on either engine.
bool UniqueOn(const Connection& cn, std::string_view table, std::string_view column) {
    const auto indexes = IndexesOf(cn, table);
    return std::any_of(indexes.begin(), indexes.end(), [&](const IndexInfo& i) {
        return i.unique && i.columns.size() == 1 && kv::IEquals(i.columns.front(), column);
    });
}

std::vector<TriggerInfo> TriggersOf(const Connection& cn, std::string_view table) {
    std::vector<TriggerInfo> triggers;
    Recordset rs;
    const std::string sql = "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'trigger'";
    if (table.empty())
        rs.Open(cn, sql + " ORDER BY name");
    else
        rs.Open(cn, sql + " AND tbl_name = ? COLLATE NOCASE ORDER BY name", {std::string(table)});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!OnServer(cn)) {
            triggers.push_back({rs[0].ToString(), rs[1].ToString(), rs[2].ToString()});
            continue;
        }
        const std::string sql = rs[2].ToString();
        const auto made = text::ReadMade(sql);
        // The kind can be compared exactly because ReadMade stores it in capitals. Name and table
        // come from the text together or from the catalogue together.
        const bool kept = made && made->kind == "TRIGGER";
        triggers.push_back(
            {kept ? made->name : rs[0].ToString(), kept ? made->table : rs[1].ToString(), sql});
    }
    if (OnServer(cn))
        std::sort(triggers.begin(), triggers.end(),
                  [](const TriggerInfo& a, const TriggerInfo& b) { return a.name < b.name; });
    return triggers;
}

// SQLite keeps this stamp as a signed 32-bit number, so the cast loses nothing.
int LayoutVersion(const Connection& cn) { return static_cast<int>(QueryKey(cn, "PRAGMA user_version")); }

void SetLayoutVersion(Connection& cn, int version) {
    cn.Execute("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace db
