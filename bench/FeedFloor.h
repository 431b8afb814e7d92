#pragma once
// Rows a floor holds in memory, written through plain SQLite by one INSERT ...
// SELECT over a small eponymous virtual table, floor_rows(?), whose rows are
// the ones bound to its argument: one statement started, checked and ended for
// the lot, as the program's fed writes are, in place of one a row.
#include <sqlite3.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/Value.h"

namespace bench_data {

namespace feed_detail {

inline constexpr int kColumns = 64;
inline constexpr const char* kPointer = "floor_rows";

struct Rows {
    int columns = 0;
    std::size_t rows = 0;
    void (*cell)(const void* self, std::size_t row, int column, sqlite3_context* out) = nullptr;
    const void* self = nullptr;
};

struct Cursor {
    sqlite3_vtab_cursor base{};
    const Rows* rows = nullptr;
    std::size_t row = 0;
};

inline int Connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**) {
    static const std::string declared = [] {
        std::string sql = "CREATE TABLE x(";
        for (int c = 0; c < kColumns; ++c) sql += "c" + std::to_string(c) + ", ";
        return sql + "rows HIDDEN)";
    }();
    const int rc = sqlite3_declare_vtab(db, declared.c_str());
    if (rc != SQLITE_OK) return rc;
    *table = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*table) return SQLITE_NOMEM;
    **table = sqlite3_vtab{};
    return SQLITE_OK;
}

inline int Disconnect(sqlite3_vtab* table) {
    sqlite3_free(table);
    return SQLITE_OK;
}

inline int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn == kColumns && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->estimatedCost = 1;
            return SQLITE_OK;
        }
    }
    return SQLITE_CONSTRAINT;
}

inline int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    auto* c = new Cursor;
    *cursor = &c->base;
    return SQLITE_OK;
}

inline int Close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

inline int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<Cursor*>(cursor);
    c->rows = argc > 0 ? static_cast<const Rows*>(sqlite3_value_pointer(argv[0], kPointer)) : nullptr;
    c->row = 0;
    return SQLITE_OK;
}

inline int Next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

inline int Eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    return !c->rows || c->row >= c->rows->rows;
}

inline int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* out, int column) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    if (column < c->rows->columns)
        c->rows->cell(c->rows->self, c->row, column, out);
    else
        sqlite3_result_null(out);
    return SQLITE_OK;
}

inline int Rowid(sqlite3_vtab_cursor* cursor, sqlite_int64* rowid) {
    *rowid = static_cast<sqlite_int64>(reinterpret_cast<Cursor*>(cursor)->row);
    return SQLITE_OK;
}

inline const sqlite3_module* Module() {
    static const sqlite3_module module = [] {
        sqlite3_module m{};
        m.xConnect = Connect;
        m.xBestIndex = BestIndex;
        m.xDisconnect = Disconnect;
        m.xOpen = Open;
        m.xClose = Close;
        m.xFilter = Filter;
        m.xNext = Next;
        m.xEof = Eof;
        m.xColumn = Column;
        m.xRowid = Rowid;
        return m;
    }();
    return &module;
}

}  // namespace feed_detail

// One column of a read's row, as a value to feed again.
inline db::Value ColumnValue(sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER:
            return db::Value(static_cast<long long>(sqlite3_column_int64(st, column)));
        case SQLITE_FLOAT:
            return db::Value(sqlite3_column_double(st, column));
        case SQLITE_NULL:
            return db::Value(db::null);
        default:
            return db::Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(st, column))));
    }
}

// One value of a row, as SQLite's result.
inline void ResultValue(sqlite3_context* out, const db::Value& v) {
    switch (v.type()) {
        case db::Value::Type::Integer:
            sqlite3_result_int64(out, v.ToLong());
            break;
        case db::Value::Type::Double:
            sqlite3_result_double(out, v.ToDouble());
            break;
        case db::Value::Type::Text:
            sqlite3_result_text(out, v.text()->data(), static_cast<int>(v.text()->size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_result_null(out);
    }
}

// Makes floor_rows on db unless it is there already (made again, it would
// drop the table under the statements prepared on it).
inline void EnsureFloorRows(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    const bool there =
        sqlite3_prepare_v2(db, "SELECT c0 FROM floor_rows(NULL)", -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    if (!there && sqlite3_create_module(db, "floor_rows", feed_detail::Module(), nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("floor_rows: ") + sqlite3_errmsg(db));
}

// into ("INSERT INTO T (a, b, c)") over the first columns of floor_rows(?).
inline std::string FeedSql(std::string_view into, int columns) {
    if (columns < 1 || columns > feed_detail::kColumns) throw std::invalid_argument("floor_rows: columns");
    std::string sql(into);
    sql += " SELECT ";
    for (int c = 0; c < columns; ++c) sql += (c ? ", c" : "c") + std::to_string(c);
    return sql + " FROM floor_rows(?)";
}

// Steps st, prepared from FeedSql, over rows rows: cell(row, column, out) sets
// one value with sqlite3_result_*, in into's order. Gives the rows inserted.
template <class Cell>
long long StepRows(sqlite3_stmt* st, int columns, std::size_t rows, const Cell& cell) {
    const feed_detail::Rows feed{columns, rows,
                                 [](const void* self, std::size_t row, int column, sqlite3_context* out) {
                                     (*static_cast<const Cell*>(self))(row, column, out);
                                 },
                                 &cell};
    sqlite3_reset(st);
    sqlite3_bind_pointer(st, 1, const_cast<feed_detail::Rows*>(&feed), feed_detail::kPointer, nullptr);
    sqlite3* db = sqlite3_db_handle(st);
    const int rc = sqlite3_step(st);
    const long long changed = sqlite3_changes64(db);
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_reset(st);
    sqlite3_bind_null(st, 1);
    if (rc != SQLITE_DONE) throw std::runtime_error("floor_rows: " + error);
    return changed;
}

// The rows written by one INSERT ... SELECT on db, in the caller's transaction.
template <class Cell>
long long InsertRows(sqlite3* db, std::string_view into, int columns, std::size_t rows, const Cell& cell) {
    if (rows == 0) return 0;
    EnsureFloorRows(db);
    const std::string sql = FeedSql(into, columns);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    try {
        const long long n = StepRows(st, columns, rows, cell);
        sqlite3_finalize(st);
        return n;
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
}

}  // namespace bench_data
