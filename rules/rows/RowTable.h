/*
 * Turns a table's description into SQL and carries values between struct members and columns.
 * Every operation gets the description from TableOf and walks its columns in order, so the column
 * list, the bound values and the recordset positions agree without being matched by name. Reads
 * fill a struct through Set; Insert and Update take their values through Get, while InsertAll
 * feeds the members straight to the statement. The first column serves as the key throughout. A
 * unit must specialise TableOf for a struct before it uses the instantiating macros on it.
 */
#pragma once
// How a row struct maps onto its table: included only by the row units'
// sources, which list their columns once and instantiate the operations of
// Rows.h for their structs.
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowFeed.h"
#include "rules/rows/Rows.h"

namespace rows::detail {

// Ties a column's name to the struct member that holds it. The variant lists the member types a
// row may have. A further type needs a branch of its own in Set and in InsertAll: their last
// branch would otherwise take it for a date or for a whole number.
template <class Row>
struct Column {
    const char* name;
    std::variant<long Row::*, int Row::*, double Row::*, std::string Row::*, std::optional<kv::Date> Row::*>
        member;
};

// The key column comes first. A table of lines names its header column and
// the order of its lines.
template <class Row>
struct Table {
    const char* name;
    std::vector<Column<Row>> columns;
    // Null for a head table. LoadOf, LoadOfMany and DeleteOf put it into their WHERE, so a struct
    // instantiated with KV_LINE_ROW_OPERATIONS must name it, spelled exactly as in columns.
    const char* header = nullptr;
    // Goes after ORDER BY as it stands, so it may name several columns; null adds no order.
    const char* lineOrder = nullptr;
};

// Each row unit defines it for its structs.
template <class Row>
const Table<Row>& TableOf();

// The column's name is the member's name, so the two cannot differ.
#define KV_ROW_COLUMN(Row, name) \
    ::rows::detail::Column<Row> { #name, &Row::name }

template <class Row>
db::Value Get(const Row& row, const Column<Row>& c) {
    return std::visit(
        [&](auto member) -> db::Value {
            const auto& v = row.*member;
            // An unset date is bound as null. The other member types have no unset state and go
            // through as their value.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<kv::Date>>)
                return v ? db::Value(*v) : db::Value(db::null);
            else
                return db::Value(v);
        },
        c.member);
}

// These two overloads let Set treat both of its sources alike: a Value is passed on by reference,
// a Field gives a Value made for the call.
inline const db::Value& AsValue(const db::Value& value) { return value; }
inline db::Value AsValue(const db::Field& field) { return field.value(); }

// From a value, or from a field of the current row: a streamed row's numbers
// and texts are then read as stored, with no Value made between (a load of
// many lines spends most of its time there otherwise).
template <class Row, class Source>
void Set(Row& row, const Column<Row>& c, const Source& value) {
    // The member's type, not the column's, picks the conversion, and the branches are settled at
    // compile time. Only the date branch asks whether the value is missing; for numbers and texts
    // that is left to the conversion itself.
    std::visit(
        [&](auto member) {
            auto& v = row.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, long>)
                v = static_cast<long>(value.ToLong());
            else if constexpr (std::is_same_v<T, int>)
                v = value.ToInt();
            else if constexpr (std::is_same_v<T, double>)
                v = value.ToDouble();
            else if constexpr (std::is_same_v<T, std::string>)
                v = value.ToString();
            else {
                // The const reference keeps the temporary made from a Field alive to the end of
                // the branch, and binds to a given Value without copying it.
                const db::Value& date = AsValue(value);
                v = date.IsMissing() ? std::nullopt : std::optional<kv::Date>(date.ToDate());
            }
        },
        c.member);
}

// The names in description order, as in "StkSet1Id, StkSetId, ActId, Amt" for StkSet1. Readers
// rely on that order, since they fetch each field by its index in columns.
template <class Row>
std::string ColumnList() {
    std::string list;
    for (const auto& c : TableOf<Row>().columns) list += (list.empty() ? "" : ", ") + std::string(c.name);
    return list;
}

// Goes through Get, so the key member may be an int or a long.
template <class Row>
long KeyOf(const Row& row) {
    return static_cast<long>(Get(row, TableOf<Row>().columns.front()).ToLong());
}

// The position of a column in both the description and the select list. The comparison is exact,
// upper and lower case included, so the name must be spelled as the member is.
template <class Row>
std::size_t ColumnAt(const char* name) {
    const auto& columns = TableOf<Row>().columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::string_view(columns[i].name) == name) return i;
    // Reached only for a name that is not listed; 0 is the key column's position.
    return 0;
}

// Serves Load, with the key column, and LoadOf, with the header column: where is a bare column
// name, to which " = ?" is added. No match gives an empty vector.
template <class Row>
std::vector<Row> Read(const db::Connection& cn, const std::string& where, long key, const char* order) {
    const auto& t = TableOf<Row>();
    db::Recordset rs;
    rs.Open(cn,
            "SELECT " + ColumnList<Row>() + " FROM " + t.name + " WHERE " + where + " = ?" +
                (order ? std::string(" ORDER BY ") + order : std::string()),
            {key});
    std::vector<Row> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        Row row;
        // ColumnList wrote the select list from these same columns, so i is right for both sides.
        for (std::size_t i = 0; i < t.columns.size(); ++i) Set(row, t.columns[i], rs[static_cast<int>(i)]);
        found.push_back(std::move(row));
    }
    return found;
}

// The rows whose column is one of the keys, a few hundred keys a statement,
// each given to take in the query's order.
template <class Row, class Take>
void ReadIn(const db::Connection& cn, const char* column, std::span<const long> keys, const char* order,
            Take take) {
    const auto& t = TableOf<Row>();
    // Keeps the number of bound values in a statement bounded. 1200 keys make three statements, of
    // 500, 500 and 200 keys; no keys make none.
    constexpr std::size_t kPerStatement = 500;
    // The keys should be distinct. Within one statement IN returns a row once, but a key repeated
    // in a later batch is read again: LoadMany then keeps the first row, while LoadOfMany appends
    // the lines a second time.
    for (std::size_t from = 0; from < keys.size(); from += kPerStatement) {
        const std::size_t to = std::min(keys.size(), from + kPerStatement);
        std::string sql = "SELECT " + ColumnList<Row>() + " FROM " + t.name + " WHERE " + column + " IN (";
        db::Params params;
        for (std::size_t i = from; i < to; ++i) {
            sql += i > from ? ", ?" : "?";
            params.emplace_back(static_cast<long long>(keys[i]));
        }
        // Sorting by the key column first keeps the rows of one key together, and order then sorts
        // within it. The sorting holds within a statement, not across batches.
        sql += std::string(") ORDER BY ") + column + (order ? std::string(", ") + order : std::string());
        db::Recordset rs;
        for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
            Row row;
            for (std::size_t i = 0; i < t.columns.size(); ++i)
                Set(row, t.columns[i], rs[static_cast<int>(i)]);
            // An IN list does not tell which key a row matched, so the key is read back from the
            // row's own field.
            take(static_cast<long>(rs[static_cast<int>(ColumnAt<Row>(column))].ToLong()), std::move(row));
        }
    }
}

}  // namespace rows::detail

namespace rows {

template <class Row>
void Insert(db::Connection& cn, const Row& row) {
    const auto& t = detail::TableOf<Row>();
    // Checked before any SQL runs. Row structs start with key 0, so a caller that forgot to assign
    // a key is stopped here.
    if (detail::KeyOf(row) <= 0)
        throw db::Error(db::ErrorKind::Constraint, std::string("A row of ") + t.name + " needs its key " +
                                                       t.columns.front().name + " before it is written.");
    // One text a table, so the connection's prepared statement is found again
    // without the text being built anew for every row of a bulk write.
    static const std::string sql = [&t] {
        std::string marks;
        for (std::size_t i = 0; i < t.columns.size(); ++i) marks += i ? ", ?" : "?";
        return std::string("INSERT INTO ") + t.name + " (" + detail::ColumnList<Row>() + ") VALUES (" +
               marks + ")";
    }();
    // Pushed in column order, the order of the names and marks in the text.
    db::Params values;
    values.reserve(t.columns.size());
    for (const auto& c : t.columns) values.push_back(detail::Get(row, c));
    cn.Execute(sql, values);
}

template <class Row>
void InsertAll(db::Connection& cn, std::span<const Row> rows) {
    const auto& t = detail::TableOf<Row>();
    // All keys are checked before the statement starts, so one bad key in the list means this call
    // writes no row at all.
    for (const Row& row : rows)
        if (detail::KeyOf(row) <= 0)
            throw db::Error(db::ErrorKind::Constraint, std::string("A row of ") + t.name + " needs its key " +
                                                           t.columns.front().name + " before it is written.");
    // The statement is passed without its VALUES part, together with the column and row counts;
    // the callback then supplies the cell at row r, column c. It reads the member in place, so no
    // Params list is built for each row.
    db::InsertFed(cn, std::string("INSERT INTO ") + t.name + " (" + detail::ColumnList<Row>() + ")",
                  static_cast<int>(t.columns.size()), rows.size(),
                  [&](std::size_t r, int c, db::FeedCell& out) {
                      std::visit(
                          [&](auto member) {
                              const auto& v = rows[r].*member;
                              using T = std::decay_t<decltype(v)>;
                              if constexpr (std::is_same_v<T, std::string>)
                                  out.Text(v);
                              else if constexpr (std::is_same_v<T, double>)
                                  out.Real(v);
                              else if constexpr (std::is_same_v<T, std::optional<kv::Date>>)
                                  v ? out.Text(v->ToIso()) : out.Null();
                              else
                                  out.Integer(v);
                          },
                          t.columns[static_cast<std::size_t>(c)].member);
                  });
}

template <class Row>
void Update(db::Connection& cn, const Row& row) {
    const auto& t = detail::TableOf<Row>();
    std::string set;
    db::Params values;
    // Starts at 1 to leave the key out of SET; the key is bound last, for WHERE. StkSet1 gives
    // "SET StkSetId = ?, ActId = ?, Amt = ? WHERE StkSet1Id = ?".
    for (std::size_t i = 1; i < t.columns.size(); ++i) {
        set += (set.empty() ? "" : ", ") + std::string(t.columns[i].name) + " = ?";
        values.push_back(detail::Get(row, t.columns[i]));
    }
    values.push_back(detail::KeyOf(row));
    const std::string sql =
        std::string("UPDATE ") + t.name + " SET " + set + " WHERE " + t.columns.front().name + " = ?";
    // A count of 0 means no row has the key. Throwing keeps a save from passing as done when
    // nothing was written.
    if (cn.Execute(sql, values) == 0)
        throw db::Error(db::ErrorKind::RowGone,
                        std::string("The row of ") + t.name + " with " + t.columns.front().name + " " +
                            std::to_string(detail::KeyOf(row)) + " is no longer there.");
}

// Unlike Update, it looks at no count, so a key without a row is not reported here.
template <class Row>
void Delete(db::Connection& cn, long key) {
    const auto& t = detail::TableOf<Row>();
    cn.ExecuteUnread(std::string("DELETE FROM ") + t.name + " WHERE " + t.columns.front().name + " = ?",
                     {key});
}

template <class Row>
std::optional<Row> Load(const db::Connection& cn, long key) {
    // No order is needed, as a key is expected to match one row; an unknown key gives nullopt.
    auto found = detail::Read<Row>(cn, detail::TableOf<Row>().columns.front().name, key, nullptr);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

template <class Row>
std::vector<Row> LoadOf(const db::Connection& cn, long headerKey) {
    const auto& t = detail::TableOf<Row>();
    return detail::Read<Row>(cn, t.header, headerKey, t.lineOrder);
}

template <class Row>
std::map<long, Row> LoadMany(const db::Connection& cn, std::span<const long> keys) {
    std::map<long, Row> found;
    detail::ReadIn<Row>(cn, detail::TableOf<Row>().columns.front().name, keys, nullptr,
                        [&](long key, Row&& row) { found.try_emplace(key, std::move(row)); });
    return found;
}

template <class Row>
std::map<long, std::vector<Row>> LoadOfMany(const db::Connection& cn, std::span<const long> headerKeys) {
    const auto& t = detail::TableOf<Row>();
    std::map<long, std::vector<Row>> found;
    // The first line of a key creates its entry and later ones are appended, so each vector keeps
    // the line order ReadIn asked for.
    detail::ReadIn<Row>(cn, t.header, headerKeys, t.lineOrder,
                        [&](long key, Row&& row) { found[key].push_back(std::move(row)); });
    return found;
}

// Removes the lines only; the header row is left to Delete on its own struct.
template <class Row>
void DeleteOf(db::Connection& cn, long headerKey) {
    const auto& t = detail::TableOf<Row>();
    cn.ExecuteUnread(std::string("DELETE FROM ") + t.name + " WHERE " + t.header + " = ?", {headerKey});
}

// The view points at the description's own text, so it lasts as long as that does.
template <class Row>
std::string_view TableName() {
    return detail::TableOf<Row>().name;
}

template <class Row>
std::string_view KeyName() {
    return detail::TableOf<Row>().columns.front().name;
}

// The condition goes into the text as it stands and ORDER BY follows it, so it must not carry an
// ORDER BY or LIMIT of its own.
template <class Row>
std::vector<Row> LoadWhere(const db::Connection& cn, const std::string& where, const db::Params& params) {
    const auto& t = detail::TableOf<Row>();
    db::Recordset rs;
    rs.Open(cn,
            "SELECT " + detail::ColumnList<Row>() + " FROM " + t.name + " WHERE " + where + " ORDER BY " +
                t.columns.front().name,
            params);
    std::vector<Row> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        Row row;
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            detail::Set(row, t.columns[i], rs[static_cast<int>(i)]);
        found.push_back(std::move(row));
    }
    return found;
}

}  // namespace rows

// Instantiates the operations of a head table, and of a table of lines.
#define KV_ROW_OPERATIONS(Row)                                                                      \
    template void rows::Insert<Row>(db::Connection&, const Row&);                                   \
    template void rows::InsertAll<Row>(db::Connection&, std::span<const Row>);                      \
    template void rows::Update<Row>(db::Connection&, const Row&);                                   \
    template void rows::Delete<Row>(db::Connection&, long);                                         \
    template std::optional<Row> rows::Load<Row>(const db::Connection&, long);                       \
    template std::map<long, Row> rows::LoadMany<Row>(const db::Connection&, std::span<const long>); \
    template std::string_view rows::TableName<Row>();                                               \
    template std::string_view rows::KeyName<Row>()
// Not part of KV_ROW_OPERATIONS. Rows.h only declares LoadWhere, so a struct queried this way
// needs this line in its unit, or the caller does not link.
#define KV_LOAD_WHERE(Row)                                                                    \
    template std::vector<Row> rows::LoadWhere<Row>(const db::Connection&, const std::string&, \
                                                   const db::Params&)
// For a struct whose description names a header; it includes KV_ROW_OPERATIONS, so a unit uses one
// macro or the other, not both.
#define KV_LINE_ROW_OPERATIONS(Row)                                                         \
    KV_ROW_OPERATIONS(Row);                                                                 \
    template std::vector<Row> rows::LoadOf<Row>(const db::Connection&, long);               \
    template std::map<long, std::vector<Row>> rows::LoadOfMany<Row>(const db::Connection&,  \
                                                                    std::span<const long>); \
    template void rows::DeleteOf<Row>(db::Connection&, long)
