/*
 * Works out new row keys by comparing a table's KeyMarks row with the highest key in the table
 * itself, then raising the mark in the caller's transaction. NextKeys first asks the
 * KeyReservation registered for the connection and otherwise runs its own read and write.
 * Reservations are found through a mutex-guarded map keyed by the connection's shared state. A
 * reservation reads at construction, counts in memory in Take and writes back in Settle, so Settle
 * has to come before the commit.
 */
#include "platform/db/Keys.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/db/Recordset.h"

namespace db {

namespace {

// Table and column names cannot be bound as parameters and are spliced into the SQL text, so they
// are held to 1 to 64 ASCII letters, digits and underscores, not starting with a digit.
bool PlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Gives 0 both when no row comes back and when the value is NULL, so a caller cannot tell these
// from a stored 0.
long FirstLong(const Connection& cn, const std::string& sql, const Params& params = {}) {
    Recordset rs;
    rs.Open(cn, sql, params);
    if (rs.Eof() || rs[0].IsNull()) return 0;
    return static_cast<long>(rs[0].ToLong());
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The reservation open on each connection, by its shared state.
std::mutex reservedLock;
// Keyed by the address of the connection's shared state, so a copy sharing that state finds the
// same entry. Callers hold reservedLock around every use of the map.
std::map<const void*, KeyReservation*>& Reserved() {
    static std::map<const void*, KeyReservation*> open;
    return open;
}

// The lock covers the lookup, not the use of the pointer afterwards: the reservation must outlive
// the call that asked for it.
KeyReservation* ReservationOf(const Connection& cn) {
    const std::lock_guard<std::mutex> guard(reservedLock);
    const auto it = Reserved().find(&cn.impl());
    return it == Reserved().end() ? nullptr : it->second;
}

}  // namespace

long NextKey(Connection& cn, std::string_view table, std::string_view keyColumn, long floor) {
    return NextKeys(cn, table, keyColumn, 1, floor);
}

long NextKeys(Connection& cn, std::string_view table, std::string_view keyColumn, long n, long floor) {
    if (!PlainIdentifier(table) || !PlainIdentifier(keyColumn))
        throw Error(ErrorKind::Other,
                    "Not a table or column name: " + std::string(table) + "." + std::string(keyColumn));
    if (cn.TransLevel() == 0)
        throw Error(ErrorKind::Other, "A key of " + std::string(table) + " is taken outside a transaction.");
    if (n < 1) return 0;
    // Take gives 0 for a table the reservation does not hold, and the key then comes from the
    // query below.
    if (KeyReservation* r = ReservationOf(cn))
        if (const long first = r->Take(table, keyColumn, n, floor)) return first;
    const std::string name(table);
    // The mark, whether the table has one, and the highest key held, in one
    // round trip: a save takes keys of many tables, and on the server each
    // statement is a trip.
    Recordset rs;
    rs.Open(
        cn,
        "SELECT (SELECT MAX(LastId) FROM KeyMarks WHERE TblName = ?), (SELECT COUNT(*) FROM KeyMarks WHERE "
        "TblName = ?), (SELECT MAX(" +
            std::string(keyColumn) + ") FROM " + name + ")",
        {name, name});
    const long mark = rs[0].IsNull() ? 0 : static_cast<long>(rs[0].ToLong());
    // The row count is read apart from the mark because a mark of 0 and no row look alike above,
    // yet one needs an UPDATE and the other an INSERT.
    const bool marked = !rs[1].IsNull() && rs[1].ToLong() > 0;
    const long highest = rs[2].IsNull() ? 0 : static_cast<long>(rs[2].ToLong());
    rs.Close();
    // With mark 12, highest key 10, floor 1 and n 3, the keys are 13 to 15: 13 is returned and 15
    // becomes the mark.
    const long next = std::max(std::max(mark, highest) + 1, floor);
    const long last = next + n - 1;
    // The mark was read inside this transaction, which holds the file's write
    // lock: an update finds it, and its count need not come back on a trip of its own.
    if (marked)
        cn.ExecuteUnread("UPDATE KeyMarks SET LastId = ? WHERE TblName = ?", {last, name});
    else
        cn.Execute("INSERT INTO KeyMarks (TblName, LastId) VALUES (?, ?)", {name, last});
    return next;
}

KeyReservation::KeyReservation(Connection& cn,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> tables)
    : cn_(cn) {
    if (cn.TransLevel() == 0) throw Error(ErrorKind::Other, "Keys are reserved outside a transaction.");
    {
        const std::lock_guard<std::mutex> guard(reservedLock);
        // emplace leaves an existing entry alone, so a nested reservation gets owner_ false and
        // its Settle and destructor do nothing; keys keep coming from the outer one.
        owner_ = Reserved().emplace(&cn.impl(), this).second;
    }
    if (!owner_ || tables.size() == 0) return;
    try {
        std::string sql = "SELECT ";
        Params params;
        for (const auto& [table, column] : tables) {
            if (!PlainIdentifier(table) || !PlainIdentifier(column))
                throw Error(ErrorKind::Other,
                            "Not a table or column name: " + std::string(table) + "." + std::string(column));
            if (!tables_.empty()) sql += ", ";
            sql +=
                "(SELECT MAX(LastId) FROM KeyMarks WHERE TblName = ?), (SELECT COUNT(*) FROM KeyMarks WHERE "
                "TblName = ?), (SELECT MAX(" +
                std::string(column) + ") FROM " + std::string(table) + ")";
            params.emplace_back(std::string(table));
            params.emplace_back(std::string(table));
            tables_.push_back({std::string(table), std::string(column)});
        }
        Recordset rs;
        rs.Open(cn, sql, params);
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            // Each table fills three columns in a row: mark, mark count, highest key. The second
            // table (i = 1) reads columns 3, 4 and 5.
            const auto at = [&](std::size_t c) {
                const Value& v = rs[static_cast<int>(3 * i + c)];
                return v.IsNull() ? 0L : static_cast<long>(v.ToLong());
            };
            tables_[i].last = std::max(at(0), at(2));
            tables_[i].marked = at(1) > 0;
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the map entry is
        // removed here, or it would point at a dead reservation.
        const std::lock_guard<std::mutex> guard(reservedLock);
        Reserved().erase(&cn.impl());
        throw;
    }
}

KeyReservation::~KeyReservation() {
    if (!owner_) return;
    const std::lock_guard<std::mutex> guard(reservedLock);
    Reserved().erase(&cn_.impl());
}

long KeyReservation::Take(std::string_view table, std::string_view keyColumn, long n, long floor) {
    for (Table& t : tables_) {
        if (!SameName(t.name, table) || !SameName(t.column, keyColumn)) continue;
        // With last 40 and floor 1, two keys are 41 and 42, and last becomes 42. Nothing reaches
        // the file until Settle.
        const long first = std::max(t.last + 1, floor);
        t.last = first + n - 1;
        t.gave = true;
        return first;
    }
    return 0;
}

void KeyReservation::Settle() {
    if (!owner_) return;
    std::string cases, names;
    Params set, in, added;
    std::string insert;
    for (Table& t : tables_) {
        if (!t.gave) continue;
        if (t.marked) {
            cases += " WHEN ? THEN ?";
            set.emplace_back(t.name);
            set.emplace_back(t.last);
            names += names.empty() ? "?" : ", ?";
            in.emplace_back(t.name);
        } else {
            insert += insert.empty() ? "(?, ?)" : ", (?, ?)";
            added.emplace_back(t.name);
            added.emplace_back(t.last);
        }
    }
    if (!cases.empty()) {
        // Parameters bind in text order: the name and value pairs of the CASE, then the names of
        // the IN list. Without that list the CASE would set every other table's mark to NULL.
        set.insert(set.end(), in.begin(), in.end());
        cn_.ExecuteUnread(
            "UPDATE KeyMarks SET LastId = CASE TblName" + cases + " END WHERE TblName IN (" + names + ")",
            set);
    }
    if (!insert.empty()) cn_.Execute("INSERT INTO KeyMarks (TblName, LastId) VALUES " + insert, added);
    // The rows now exist, so a later Settle updates them instead of inserting again, and skips
    // tables that gave no further keys.
    for (Table& t : tables_)
        if (t.gave) t.marked = true, t.gave = false;
}

long KeyMark(const Connection& cn, std::string_view table) {
    try {
        return FirstLong(cn, "SELECT LastId FROM KeyMarks WHERE TblName = ?", {std::string(table)});
    } catch (const Error& e) {
        if (e.kind() == ErrorKind::MissingTable) return 0;
        throw;
    }
}

}  // namespace db
