/*
 * Inserts rows that a callback supplies one value at a time, choosing between two routes by
 * connection. On a SQLite file, InsertFed selects from the table-valued function kv_feed and binds
 * a pointer to a Feed as its argument; stepping that statement makes SQLite call Filter, then Eof,
 * Column and Next, and Column asks the callback for each value. On the server, the callback fills
 * bound values for multi-row inserts instead. FeedCell hides the difference from the callback.
 * RegisterRowFeed has to run on a file's connection before InsertFed prepares a statement there.
 */
#include "platform/db/RowFeed.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/Transaction.h"

namespace db {

void FeedCell::Null() {
    if (out_) {
        *out_ = null;
        return;
    }
    sqlite3_result_null(ctx_);
}
void FeedCell::Integer(std::int64_t v) {
    if (out_) {
        *out_ = static_cast<long long>(v);
        return;
    }
    sqlite3_result_int64(ctx_, v);
}
void FeedCell::Real(double v) {
    if (out_) {
        *out_ = v;
        return;
    }
    sqlite3_result_double(ctx_, v);
}
void FeedCell::Text(std::string_view v) {
    if (out_) {
        *out_ = v;
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the callback may pass a view of a
    // buffer it reuses for the next cell.
    sqlite3_result_text(ctx_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

namespace {

// The bind and the read must name the same type, or sqlite3_value_pointer gives null.
constexpr const char* kPointerType = "kv_feed";
constexpr std::size_t kMaxRowsAStatement = 1000;

struct Feed {
    int columns = 0;
    std::size_t rows = 0;
    const std::function<void(std::size_t, int, FeedCell&)>* cell = nullptr;
};

// The table-valued function kv_feed(?): the rows of the Feed bound to its
// argument, as columns c0, c1, ...
struct FeedCursor {
    // Has to stay the first member: SQLite holds a pointer to it, and the callbacks cast that back
    // to the FeedCursor.
    sqlite3_vtab_cursor base{};
    const Feed* feed = nullptr;
    std::size_t row = 0;
};

int Connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**) {
    static const std::string declared = [] {
        std::string sql = "CREATE TABLE x(";
        for (int c = 0; c < kMaxFedColumns; ++c) {
            sql += 'c';
            sql += std::to_string(c);
            sql += ", ";
        }
        // The hidden column follows c0 to c63, so its index equals kMaxFedColumns, which BestIndex
        // looks for; being hidden, it takes the function's argument.
        return sql + "feed HIDDEN)";
    }();
    const int rc = sqlite3_declare_vtab(db, declared.c_str());
    if (rc != SQLITE_OK) return rc;
    *table = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*table) return SQLITE_NOMEM;
    **table = sqlite3_vtab{};
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table) {
    sqlite3_free(table);
    return SQLITE_OK;
}

// Only a plan that hands the feed over can read it.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn == kMaxFedColumns && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable) {
            info->aConstraintUsage[i].argvIndex = 1;
            // SQLite is told not to check the equality again: Column gives null for the hidden
            // column, so a recheck would drop the rows.
            info->aConstraintUsage[i].omit = 1;
            info->estimatedCost = 1;
            return SQLITE_OK;
        }
    }
    return SQLITE_CONSTRAINT;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    auto* c = new (std::nothrow) FeedCursor;
    if (!c) return SQLITE_NOMEM;
    *cursor = &c->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<FeedCursor*>(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<FeedCursor*>(cursor);
    // Any argument other than a pointer of this type gives null; Eof is then true at once, and
    // Column is not reached with a null feed.
    c->feed = argc > 0 ? static_cast<const Feed*>(sqlite3_value_pointer(argv[0], kPointerType)) : nullptr;
    c->row = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<FeedCursor*>(cursor)->row;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = reinterpret_cast<FeedCursor*>(cursor);
    return !c->feed || c->row >= c->feed->rows;
}

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int column) {
    const auto* c = reinterpret_cast<FeedCursor*>(cursor);
    FeedCell out(ctx);
    if (column >= c->feed->columns) {
        out.Null();
        return SQLITE_OK;
    }
    // An exception must not unwind through SQLite's C code, so it becomes an error of the running
    // statement.
    try {
        (*c->feed->cell)(c->row, column, out);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* cursor, sqlite_int64* rowid) {
    *rowid = static_cast<sqlite_int64>(reinterpret_cast<FeedCursor*>(cursor)->row);
    return SQLITE_OK;
}

sqlite3_module MakeModule() {
    // xCreate stays null, so kv_feed exists by name alone, with no CREATE VIRTUAL TABLE.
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
}

// SQLite keeps the pointer it is given, so the module must outlive every connection it is
// registered on.
const sqlite3_module kModule = MakeModule();

// The server takes the rows as the values of multi-row inserts of up to 100
// rows, all in one transaction: the server plans a statement anew with its
// values on its first runs, and the plan of a 1,000-row insert took it 15
// times as long a row as the rows' writing.
constexpr std::size_t kServerRowsAStatement = 100;

std::int64_t InsertFedOnServer(Connection& cn, std::string_view into, int columns, std::size_t rows,
                               const std::function<void(std::size_t, int, FeedCell&)>& cell) {
    constexpr std::size_t kMaxValues = 65535;
    // InsertFed has checked that columns is 1 to 64, so the division is sound; even 64 columns
    // allow 1023 rows, leaving 100 as the limit.
    const std::size_t perStatement = std::min<std::size_t>(kServerRowsAStatement, kMaxValues / columns);
    std::string marks = "(";
    for (int c = 0; c < columns; ++c) marks += c ? ", ?" : "?";
    marks += ")";
    const auto run = [&] {
        std::int64_t done = 0;
        Params values;
        // With 250 rows of 3 columns, the statements carry 100, 100 and 50 rows, binding 300, 300
        // and 150 values.
        for (std::size_t first = 0; first < rows; first += perStatement) {
            const std::size_t n = std::min(perStatement, rows - first);
            std::string sql(into);
            sql += " VALUES ";
            // Sized before any FeedCell points into it, and laid out row by row to match the
            // marks: with 3 columns, row 2 column 1 is value 7.
            values.assign(n * static_cast<std::size_t>(columns), Value());
            for (std::size_t r = 0; r < n; ++r) {
                sql += r ? ", " : "";
                sql += marks;
                for (int c = 0; c < columns; ++c) {
                    FeedCell out(
                        &values[r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]);
                    cell(first + r, c, out);
                }
            }
            done += cn.Execute(sql, values);
        }
        return done;
    };
    // One statement is atomic by itself, and a caller's open transaction already covers several;
    // only otherwise is one started here.
    if (cn.TransLevel() > 0 || rows <= perStatement) return run();
    Transaction t(cn);
    const std::int64_t done = run();
    t.Commit();
    return done;
}

}  // namespace

void RegisterRowFeed(sqlite3* db) {
    const int rc = sqlite3_create_module(db, "kv_feed", &kModule, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(db, rc, "kv_feed");
}

std::int64_t InsertFed(Connection& cn, std::string_view into, int columns, std::size_t rows,
                       const std::function<void(std::size_t, int, FeedCell&)>& cell) {
    if (columns < 1 || columns > kMaxFedColumns)
        throw Error(ErrorKind::Other, "A fed row gives 1 to " + std::to_string(kMaxFedColumns) + " values.");
    if (rows == 0) return 0;
    if (cn.impl().pg) return InsertFedOnServer(cn, into, columns, rows, cell);
    std::string sql(into);
    sql += " SELECT ";
    for (int c = 0; c < columns; ++c) {
        sql += c ? ", c" : "c";
        sql += std::to_string(c);
    }
    sql += " FROM kv_feed(?)";
    // SQLite only borrows the feed, hence no destructor in the bind; declared before the lease, it
    // outlives it.
    Feed feed{columns, rows, &cell};
    StatementLease st(cn.shared_impl(), sql);
    const int rc = sqlite3_bind_pointer(st.get(), 1, &feed, kPointerType, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(cn.impl().Handle(), rc, sql);
    while (st.Step()) {
    }
    // Counts the rows of the latest completed insert, so it must be read before another write on
    // this connection.
    return sqlite3_changes64(cn.impl().Handle());
}

}  // namespace db
