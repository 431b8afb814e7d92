#pragma once
// New row keys. A key is one above the highest ever given in its table of that
// file, so a deleted row's key never comes back under a new row that old links
// still name. The highest given is kept per table in the file's KeyMarks table
// and raised inside the caller's transaction: a save that fails gives its keys back.
#include <string_view>

#include "platform/db/Connection.h"

namespace db {

// The next key of table.keyColumn: 1 + the larger of the table's mark and the
// highest key the table holds, and never below floor (keys under it are the
// delivered rows'). Must run inside a transaction on cn. Table and column are
// the code's own names; anything else is refused. Throws db::Error.
long NextKey(Connection& cn, std::string_view table, std::string_view keyColumn, long floor = 1);

// n keys of table.keyColumn in one step: the first of first..first + n - 1,
// which are all above every key given before, and the mark raised past the
// last. n below 1 takes none and gives 0. As NextKey otherwise.
long NextKeys(Connection& cn, std::string_view table, std::string_view keyColumn, long n, long floor = 1);

// The highest key NextKey has given in table of that file: its mark, 0 when it
// has none or the file keeps no marks. For a reader that shows the next key
// without taking it. Throws db::Error.
long KeyMark(const Connection& cn, std::string_view table);

}  // namespace db
