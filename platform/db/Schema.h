#pragma once
// What a database file holds: its tables, their columns, indexes and triggers,
// and its layout stamp. The one way the program asks, whatever keeps the file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace db {

struct ColumnInfo {
    std::string name;
    std::string type;  // as declared
    bool notNull = false;
    std::optional<std::string> dflt;  // the default's text; none without one
    int keyPosition = 0;              // 1-based place in the primary key, 0 outside it
};

struct IndexInfo {
    std::string name;
    std::string statement;  // the text that made it; empty for one a table's UNIQUE or key brings
    bool unique = false;
    std::vector<std::string> columns;  // in the index's order
};

struct TriggerInfo {
    std::string name;
    std::string table;
    std::string statement;
};

// Names are matched without regard to case, as the SQL matches them. Each
// throws db::Error when the file cannot be read.

// The file's own tables in the order they were made; none of the engine's.
std::vector<std::string> TableNames(const Connection& cn);
bool TableExists(const Connection& cn, std::string_view table);
// The statement that made the table; empty when there is no such table.
std::string TableStatement(const Connection& cn, std::string_view table);
// The table's columns in their order; attached names the file attached under
// that name instead of the connection's own.
std::vector<ColumnInfo> TableColumns(const Connection& cn, std::string_view table,
                                     std::string_view attached = {});
// The table's indexes by name.
std::vector<IndexInfo> IndexesOf(const Connection& cn, std::string_view table);
// Whether a unique index of the table holds that one column alone.
bool UniqueOn(const Connection& cn, std::string_view table, std::string_view column);
// The triggers on the table, or on every table when none is named, by name.
std::vector<TriggerInfo> TriggersOf(const Connection& cn, std::string_view table = {});

// The layout stamp the upgrade steps go by: 0 for a file never stamped.
int LayoutVersion(const Connection& cn);
void SetLayoutVersion(Connection& cn, int version);

}  // namespace db
