#include "platform/db/Schema.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace db {

std::vector<std::string> TableNames(const Connection& cn) {
    std::vector<std::string> names;
    Recordset rs;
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
    Recordset rs;
    for (rs.Open(cn, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)",
                 {std::string(table), attached.empty() ? std::string("main") : std::string(attached)});
         !rs.Eof(); rs.MoveNext()) {
        ColumnInfo c;
        c.name = rs[0].ToString();
        c.type = rs[1].ToString();
        c.notNull = rs[2].ToLong() != 0;
        if (!rs[3].IsNull()) c.dflt = rs[3].ToString();
        c.keyPosition = rs[4].ToInt();
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<IndexInfo> IndexesOf(const Connection& cn, std::string_view table) {
    std::vector<IndexInfo> indexes;
    Recordset rs;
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
    for (IndexInfo& i : indexes) {
        Recordset cols;
        for (cols.Open(cn, "SELECT name FROM pragma_index_info(?, 'main') ORDER BY seqno", {i.name});
             !cols.Eof(); cols.MoveNext())
            i.columns.push_back(cols[0].ToString());
    }
    return indexes;
}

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
    for (; !rs.Eof(); rs.MoveNext())
        triggers.push_back({rs[0].ToString(), rs[1].ToString(), rs[2].ToString()});
    return triggers;
}

int LayoutVersion(const Connection& cn) { return static_cast<int>(QueryKey(cn, "PRAGMA user_version")); }

void SetLayoutVersion(Connection& cn, int version) {
    cn.Execute("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace db
