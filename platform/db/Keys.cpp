#include "platform/db/Keys.h"

#include <algorithm>
#include <string>

#include "platform/db/Recordset.h"

namespace db {

namespace {

bool PlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

long FirstLong(const Connection& cn, const std::string& sql, const Params& params = {}) {
    Recordset rs;
    rs.Open(cn, sql, params);
    if (rs.Eof() || rs[0].IsNull()) return 0;
    return static_cast<long>(rs[0].ToLong());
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
    const std::string name(table);
    const long mark = KeyMark(cn, name);
    const long highest = FirstLong(cn, "SELECT MAX(" + std::string(keyColumn) + ") FROM " + name);
    if (n < 1) return 0;
    const long next = std::max(std::max(mark, highest) + 1, floor);
    const long last = next + n - 1;
    if (cn.Execute("UPDATE KeyMarks SET LastId = ? WHERE TblName = ?", {last, name}) == 0)
        cn.Execute("INSERT INTO KeyMarks (TblName, LastId) VALUES (?, ?)", {name, last});
    return next;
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
