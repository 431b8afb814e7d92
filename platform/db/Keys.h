#pragma once
// New row keys. A key is one above the highest ever given in its table of that
// file, so a deleted row's key never comes back under a new row that old links
// still name. The highest given is kept per table in the file's KeyMarks table
// and raised inside the caller's transaction: a save that fails gives its keys back.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The keys of a document's tables in two round trips in all, where one a
// table each time is the rule: made inside the save's transaction, it reads
// the marks and highest keys of the tables named in one statement; NextKey and
// NextKeys on the connection (or a copy) then give keys of those tables from
// it without a statement, as they would have given them; and Settle writes
// the marks of the tables that gave keys in one statement, before the
// transaction commits. The writer lock, held from the transaction's start,
// keeps every other desk's keys out meanwhile. Dropped unsettled it writes
// nothing, and its transaction must then be rolled back (a failed save).
// Inside another reservation on the same connection it is that one.
class KeyReservation {
public:
    // Pairs of table and key column, the code's own names. Throws db::Error.
    KeyReservation(Connection& cn,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> tables);
    ~KeyReservation();
    KeyReservation(const KeyReservation&) = delete;
    KeyReservation& operator=(const KeyReservation&) = delete;

    void Settle();

    struct Table {
        std::string name, column;
        long last = 0;        // the highest key given or held
        bool marked = false;  // the file has a mark row of it
        bool gave = false;    // keys were given since the read
    };
    // Keys of the table, when it is one of the reservation's; else 0 and nothing taken.
    long Take(std::string_view table, std::string_view keyColumn, long n, long floor);

private:
    Connection cn_;
    std::vector<Table> tables_;
    bool owner_ = false;
};

}  // namespace db
