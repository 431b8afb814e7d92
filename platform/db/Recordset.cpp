/*
 * Runs a query and hands out its rows, either streamed from the statement or held in memory, where
 * they can be searched, edited and moved through both ways. Open builds an Impl whose Run picks
 * the mode, reads the columns and finds the table behind them. Set and AddNew gather values in
 * pending; FlushEdit turns them into an UPDATE or INSERT and runs before a move, a Find or a
 * Requery. Field passes its reads and writes to the Recordset, with a shorter way for streamed
 * SQLite values. Apart from Open, Close and IsOpen, the Recordset's public calls need an open
 * selection.
 */
#include "platform/db/Recordset.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/base/Text.h"
#include "platform/db/Internal.h"
#include "platform/db/ServerFormCheck.h"

namespace db {
namespace {

// One row held in memory, its values in the order of Impl::names and without the row id column.
// rowid is SQLite's row id or the server's packed ctid, and stays 0 when the selection was read
// without one. A deleted row keeps its slot, so positions and bookmarks of the others do not
// shift.
struct Row {
    std::vector<Value> vals;
    std::int64_t rowid = 0;
    bool deleted = false;
    bool stale = false;  // added row whose unset columns are to be read back
};

// Keeps the name's case, since the names passed in are those the database itself reported, and
// doubles a quote mark inside.
std::string Quote(std::string_view ident) {
    std::string s = "\"";
    for (char c : ident) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + '"';
}

[[noreturn]] void Fail(std::string msg) { throw Error(ErrorKind::Other, std::move(msg)); }

// "Select ..." with the row id put in front of the selected columns, or nothing
// when the text does not start with a plain SELECT.
std::optional<std::string> WithRowId(std::string_view sql, std::string_view rowId) {
    // Only white space is skipped, so a text that opens with a comment or WITH gets no row id and
    // ends up read-only.
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    // Six letters and at least one white space character after them must be there.
    if (sql.size() < i + 7 || !kv::IEquals(sql.substr(i, 6), "select") ||
        !std::isspace(static_cast<unsigned char>(sql[i + 6])))
        return std::nullopt;
    std::size_t j = i + 6;
    while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
    // With a row id in front no two rows would be equal, and DISTINCT would drop nothing.
    if (kv::IEquals(sql.substr(j, 8), "distinct")) return std::nullopt;
    // "select a from t" becomes "SELECT ctid AS kv_rowid_, a from t" on the server.
    return std::string(sql.substr(0, i)) + "SELECT " + std::string(rowId) + " AS kv_rowid_, " +
           std::string(sql.substr(j));
}

// A server row's place (its ctid, "(block,item)") kept as one number.
std::int64_t PlaceNumber(const std::string& ctid) {
    long long block = 0, item = 0;
    std::sscanf(ctid.c_str(), "(%lld,%lld)", &block, &item);
    // The item takes the low 16 bits: "(3,7)" gives 3 * 65536 + 7 = 196615, and PlaceText turns
    // that back into "(3,7)".
    return (block << 16) | item;
}

std::string PlaceText(std::int64_t n) {
    return "(" + std::to_string(n >> 16) + "," + std::to_string(n & 0xffff) + ")";
}

// ---- Find criteria ------------------------------------------------------

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like };

// One parsed comparison. The value is Null for the bare word null, text for '...', a date for
// #...# and otherwise what kv::Val reads.
struct Criterion {
    std::string column;
    Op op;
    Value value;
};

// Matches without recursion by going back to the last star alone: starP is its place in the
// pattern, starT the text place up to which it has eaten. For "abcb" against "a*b" the b first
// meets index 1, text is left over, and the star grows until the b meets index 3.
bool GlobMatch(std::string_view text, std::string_view pat) {
    std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        // Tested before the plain comparison, so a star in the pattern acts as a wildcard even
        // when the text has a star there.
        if (p < pat.size() && (pat[p] == '*' || pat[p] == '%')) {
            starP = p++;
            starT = t;
        } else if (p < pat.size() && (pat[p] == '?' || pat[p] == '_' ||
                                      std::tolower(static_cast<unsigned char>(pat[p])) ==
                                          std::tolower(static_cast<unsigned char>(text[t])))) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            // A mismatch after a star: let the star take one more character and try the rest of
            // the pattern again.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pat.size() && (pat[p] == '*' || pat[p] == '%')) ++p;
    // Trailing stars may match nothing, so "ab*" fits "ab"; other pattern left over means the text
    // ended too soon.
    return p == pat.size();
}

// Reads one comparison, "column operator value". After a quoted text or a #date# only white space
// may follow, while an unquoted value takes the whole rest of the string.
Criterion ParseCriterion(std::string_view c) {
    // Fail throws, so the return type only lets the callers write "return bad()".
    auto bad = [&]() -> Criterion {
        Fail("Arguments are of the wrong type, are out of acceptable range: " + std::string(c));
    };
    std::size_t i = 0;
    auto skip = [&] {
        while (i < c.size() && std::isspace(static_cast<unsigned char>(c[i]))) ++i;
    };
    skip();
    Criterion cr;
    if (i < c.size() && c[i] == '[') {
        const auto end = c.find(']', i);
        if (end == std::string_view::npos) return bad();
        cr.column = std::string(c.substr(i + 1, end - i - 1));
        i = end + 1;
    } else {
        const std::size_t start = i;
        // A column name with spaces or other signs has to come in square brackets.
        while (i < c.size() && (std::isalnum(static_cast<unsigned char>(c[i])) || c[i] == '_' || c[i] == '.'))
            ++i;
        cr.column = std::string(c.substr(start, i - start));
    }
    if (cr.column.empty()) return bad();
    skip();
    // The two-character operators stand first; otherwise "<=5" would be read as "<" with the value
    // "=5".
    static const std::pair<const char*, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                     {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
    bool found = false;
    for (const auto& [text, op] : ops) {
        const std::string_view t(text);
        if (c.substr(i, t.size()) == t) {
            cr.op = op;
            i += t.size();
            found = true;
            break;
        }
    }
    if (!found) {
        if (!kv::IEquals(c.substr(i, 4), "like")) return bad();
        cr.op = Op::Like;
        i += 4;
    }
    skip();
    if (i >= c.size()) return bad();
    if (c[i] == '\'' || c[i] == '#') {
        const char q = c[i++];
        std::string text;
        while (true) {
            if (i >= c.size()) return bad();
            if (c[i] == q) {
                // 'O''Brien' gives O'Brien. A # has no doubled form, so the next one closes the
                // date.
                if (q == '\'' && i + 1 < c.size() && c[i + 1] == '\'') {
                    text += q;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            text += c[i++];
        }
        if (q == '#') {
            auto d = kv::Date::ParseIso(text);
            if (!d) return bad();
            cr.value = *d;
        } else {
            cr.value = text;
        }
    } else {
        const std::string rest = kv::Trim(c.substr(i));
        // Only the bare word is Null; 'null' in quotes was read above as text.
        if (kv::IEquals(rest, "null"))
            cr.value = null;
        else
            cr.value = kv::Val(rest);
        i = c.size();
    }
    skip();
    if (i != c.size()) return bad();
    return cr;
}

// Gives a negative, zero or positive result. The field's type decides first: quoted text is
// compared as text only when the field is neither a date nor a number. A number field holding 9
// against '10' is therefore compared as numbers and comes out smaller, where text order would put
// it after. Nulls are settled in Matches before this is called.
int CompareValues(const Value& field, const Value& wanted) {
    if (wanted.type() == Value::Type::Text && field.type() != Value::Type::Date && !field.IsNumber())
        return kv::ICompare(field.ToString(), *wanted.text());
    if (wanted.type() == Value::Type::Date || field.type() == Value::Type::Date) {
        const kv::Date a = field.ToDate(), b = wanted.ToDate();
        return a < b ? -1 : (a == b ? 0 : 1);
    }
    const double a = field.ToDouble(), b = wanted.ToDouble();
    return a < b ? -1 : (a == b ? 0 : 1);
}

bool Matches(const Value& field, const Criterion& cr) {
    // Against null only = and <> can be true; the other operators, Like included, match nothing.
    if (cr.value.IsNull()) {
        const bool isNull = field.IsNull();
        return cr.op == Op::Eq ? isNull : (cr.op == Op::Ne ? !isNull : false);
    }
    // A Null field fails every comparison with a real value, <> included.
    if (field.IsNull()) return false;
    if (cr.op == Op::Like) return GlobMatch(field.ToString(), cr.value.ToString());
    const int r = CompareValues(field, cr.value);
    switch (cr.op) {
        case Op::Eq:
            return r == 0;
        case Op::Ne:
            return r != 0;
        case Op::Lt:
            return r < 0;
        case Op::Le:
            return r <= 0;
        case Op::Gt:
            return r > 0;
        case Op::Ge:
            return r >= 0;
        // Already answered by GlobMatch above; the case keeps the switch complete.
        case Op::Like:
            break;
    }
    return false;
}

}  // namespace

// The state of one open selection, in one of two forms. When streaming, the current row lives in
// stmt and rows stays empty; otherwise Run copies all rows, releases stmt, and pos says where we
// are. names, dateCols, pending and each row's vals share the field's index, as does origins once
// it is filled.
struct Recordset::Impl {
    Connection cn;
    std::string sql;
    Params params;
    Cursor cursor = Cursor::ForwardOnly;
    Lock lock = Lock::ReadOnly;

    bool streaming = false;
    std::vector<std::string> names;
    std::vector<bool> dateCols;
    std::vector<std::string> origins;  // column of the table each field comes from ("" for expressions)
    std::string table;                 // set when the selection can be edited
    // Server: the table's schema, and the fields of its primary key when all are selected.
    std::string tableSchema;
    std::vector<int> keyFields;

    // Streamed selection.
    StatementLease stmt;
    bool streamRow = false;  // a current row is there
    // Whether the first step gave a row; Bof answers from it for a streamed selection.
    bool anyRow = false;
    // Set by the first MoveNext, so MoveFirst knows whether the query must run again.
    bool moved = false;

    // Selection held in memory; pos -1 is before the first row, rows.size() after the last.
    std::vector<Row> rows;
    std::ptrdiff_t pos = -1;

    EditMode mode = EditMode::None;
    // A slot without a value is a field not set, which is not the same as one set to Null. Sized
    // to Width while an edit is open, and empty otherwise.
    std::vector<std::optional<Value>> pending;
    Value viewed;  // the value a view of a held or edited row borrows from

    std::size_t Width() const { return names.size(); }
    bool Updatable() const { return !table.empty(); }

    void Run();
    bool LiveRowAt(std::ptrdiff_t i) const {
        return i >= 0 && i < static_cast<std::ptrdiff_t>(rows.size()) && !rows[i].deleted;
    }
    // Returns rows.size() when no live row follows, which is the place after the last row, so the
    // result can go straight into pos.
    std::ptrdiff_t NextLive(std::ptrdiff_t from) const {
        for (std::ptrdiff_t i = from; i < static_cast<std::ptrdiff_t>(rows.size()); ++i)
            if (!rows[i].deleted) return i;
        return static_cast<std::ptrdiff_t>(rows.size());
    }
    std::ptrdiff_t PrevLive(std::ptrdiff_t from) const {
        for (std::ptrdiff_t i = from; i >= 0; --i)
            if (!rows[i].deleted) return i;
        return -1;
    }
    bool AnyLive() const { return NextLive(0) < static_cast<std::ptrdiff_t>(rows.size()); }
    // Just deleted: still current until the next move.
    bool OnDeletedRow() const {
        return pos >= 0 && pos < static_cast<std::ptrdiff_t>(rows.size()) && rows[pos].deleted;
    }
    // The row an edit, read or delete works on. The reference points into rows, so it must not be
    // kept across AddRow, whose push_back may move the rows.
    Row& Current() {
        if (pos < 0 || pos >= static_cast<std::ptrdiff_t>(rows.size()))
            Fail("Either BOF or EOF is True, or the current record has been deleted.");
        if (rows[pos].deleted) Fail("Row handle referred to a deleted row or a row marked for deletion.");
        return rows[pos];
    }
    void Refresh(Row& row);
    void FlushEdit();
    void AddRow();
    bool Server() const { return cn.impl().pg != nullptr; }
    std::string Target() const {
        return tableSchema.empty() ? Quote(table) : Quote(tableSchema) + "." + Quote(table);
    }
    // "WHERE ..." naming the row, its values added to values.
    std::string RowWhere(Row& row, Params& values);
    void ReadServerOrigins(int first);

    // The insert prepared by the last AddRow and the fields it was built for. It lasts from row to
    // row on SQLite only.
    StatementLease insertStmt;
    std::vector<bool> insertMask;
};

// Runs the query from the start, also for MoveFirst and Requery. Position and edit state are reset
// and pending values are dropped unwritten, so both of those flush first.
void Recordset::Impl::Run() {
    cn.impl().RequireOpen();
    rows.clear();
    pos = -1;
    mode = EditMode::None;
    pending.clear();
    // The Valid test below takes an empty lease as the sign that no statement with a row id was
    // accepted.
    stmt = StatementLease();
    // Only a forward-only and read-only selection streams; the other pairs are read into memory
    // whole.
    streaming = cursor == Cursor::ForwardOnly && lock == Lock::ReadOnly;

    const bool server = Server();
    int first = 0;  // 1 when the row id leads the columns
    bool firstRow = false;
    // The row id is needed only to write rows back, so a read-only selection runs its text
    // unchanged.
    if (!streaming && lock != Lock::ReadOnly) {
        if (auto withId = WithRowId(sql, server ? "ctid" : "_rowid_")) {
            try {
                if (server) {
                    stmt = StatementLease(cn.shared_impl(), *withId);
                } else {
                    // The row id read along is the engine's own; the text it reads is the program's.
                    CheckServerForm(cn.impl().Handle(), sql);
                    const SqliteOnly own;
                    stmt = StatementLease(cn.shared_impl(), *withId);
                }
                // The server finds what it cannot read only when the statement runs.
                if (server) {
                    stmt.Bind(params);
                    firstRow = stmt.Step();
                }
                // Reached only once the statement with the row id was accepted. Left at 0, it
                // makes the selection read-only, because no table is then recorded.
                first = 1;
            } catch (const Error& e) {
                // Joins, views and the like cannot carry a row id: read them as they are.
                if (e.kind() != ErrorKind::Other) throw;
                stmt = StatementLease();
            }
        }
    }
    if (!stmt.Valid()) stmt = StatementLease(cn.shared_impl(), sql);
    sqlite3_stmt* st = stmt.get();

    // The columns are read after the first step: a cached statement whose
    // table another connection (or an upgrade step) changed is prepared again
    // by that step, and only then lists the table's columns as they are now.
    if (!(server && first)) {
        // A server statement with a row id was already bound and stepped above, and firstRow holds
        // that answer.
        stmt.Bind(params);
        firstRow = stmt.Step();
    }
    const int n = stmt.ColumnCount();
    names.clear();
    dateCols.clear();
    origins.clear();
    table.clear();
    tableSchema.clear();
    keyFields.clear();
    // Without a row id this starts false, so table stays empty and Updatable says no even for a
    // single table.
    bool oneTable = first == 1;
    std::string tableName;
    for (int i = first; server && i < n; ++i) {
        names.push_back(stmt.ColumnName(i));
        dateCols.push_back(stmt.DateColumn(i));
    }
    if (server && first) ReadServerOrigins(first);
    for (int i = first; !server && i < n; ++i) {
        names.emplace_back(sqlite3_column_name(st, i));
        dateCols.push_back(IsDateDecl(sqlite3_column_decltype(st, i)));
        // The column's own name behind an alias: "SELECT a AS b" has the name b and the origin a,
        // and it is the origin that an UPDATE must use. SQLite offers this call only when built
        // with SQLITE_ENABLE_COLUMN_METADATA.
        const char* origin = sqlite3_column_origin_name(st, i);
        origins.emplace_back(origin ? origin : "");
        const char* t = sqlite3_column_table_name(st, i);
        if (!t) continue;  // an expression: readable, not writable
        if (tableName.empty())
            tableName = t;
        else if (!kv::IEquals(tableName, t))
            oneTable = false;
    }
    // Fields from two tables leave this unset, and with it the selection read-only.
    if (!server && oneTable && !tableName.empty()) table = tableName;

    if (streaming) {
        // The statement stays open on its first row; MoveNext fetches the others.
        streamRow = firstRow;
        anyRow = streamRow;
        moved = false;
        return;
    }
    // Starts from the row already fetched, which would otherwise be lost.
    for (bool more = firstRow; more; more = stmt.Step()) {
        Row row;
        row.vals.reserve(names.size());
        // With the row id as column 0, field k is column k + 1, hence the i - first in the loops
        // below.
        if (first)
            row.rowid = server ? PlaceNumber(stmt.Column(0, false).ToString()) : sqlite3_column_int64(st, 0);
        if (server) {
            for (int i = first; i < n; ++i) row.vals.push_back(stmt.Column(i, dateCols[i - first]));
        } else {
            for (int i = first; i < n; ++i) row.vals.push_back(ColumnValue(st, i, dateCols[i - first]));
        }
        rows.push_back(std::move(row));
    }
    stmt.Release();
    // For an empty selection this is 0, equal to rows.size(), so Eof and Bof are both true.
    pos = NextLive(0);
}

// Reads an added row back the first time it is looked at, so fields nobody set show what the
// database filled in. A long run of added rows that are not looked at costs no extra queries.
void Recordset::Impl::Refresh(Row& row) {
    if (!row.stale) return;
    // Cleared before the query, so a row that has since gone is not asked for again and keeps its
    // nulls.
    row.stale = false;
    std::string cols;
    for (std::size_t i = 0; i < Width(); ++i) {
        if (i) cols += ", ";
        // An expression has no column to read; NULL holds its place so that result column i stays
        // field i.
        cols += origins[i].empty() ? "NULL" : Quote(origins[i]);
    }
    const bool server = Server();
    // The optional keeps the guard alive to the end of the method, and makes it for SQLite only.
    std::optional<SqliteOnly> byRowId;
    if (!server) byRowId.emplace();
    StatementLease st(cn.shared_impl(), "SELECT " + cols + " FROM " + Target() +
                                            (server ? " WHERE ctid = ?" : " WHERE _rowid_ = ?"));
    st.Bind({server ? Value(PlaceText(row.rowid)) : Value(static_cast<long long>(row.rowid))});
    if (!st.Step()) return;
    for (std::size_t i = 0; i < Width(); ++i)
        if (!origins[i].empty()) row.vals[i] = st.Column(static_cast<int>(i), dateCols[i]);
}

// Picks how to name the row: the row id on SQLite, the primary key on the server, or the ctid when
// the key is absent or not wholly selected. Its values go after those already in the list, so the
// SET values of an update must be there first to match the order of the marks.
std::string Recordset::Impl::RowWhere(Row& row, Params& values) {
    if (!Server()) {
        values.emplace_back(static_cast<long long>(row.rowid));
        return " WHERE _rowid_ = ?";
    }
    if (keyFields.empty()) {
        values.emplace_back(PlaceText(row.rowid));
        return " WHERE ctid = ?";
    }
    // The server may have made the key of an added row; without reading it back the condition
    // would compare with Null and find nothing.
    Refresh(row);
    std::string where;
    for (int k : keyFields) {
        where += where.empty() ? " WHERE " : " AND ";
        where += Quote(origins[k]) + " = ?";
        // These are still the old values, as FlushEdit changes the held row only after the update.
        // An edit of a key field therefore finds its row.
        values.push_back(row.vals[k]);
    }
    return where;
}

// Which table and columns the fields come from, and the table's key, from
// the server's catalog.
void Recordset::Impl::ReadServerOrigins(int first) {
    // Works from the result of the statement Run has just stepped, so it must come before the rows
    // are read and the statement is released.
    const PGresult* r = stmt.Result();
    const int n = PQnfields(r);
    Oid tableOid = InvalidOid;
    for (int i = first; i < n; ++i) {
        const Oid t = PQftable(r, i);
        if (t == InvalidOid) continue;
        // InvalidOid is 0 and Oid is unsigned, so InvalidOid - 1 is the largest number and serves
        // as the mark for "more than one table". Once set it stays set, since later tables differ
        // from it too.
        if (tableOid != InvalidOid && t != tableOid) tableOid = InvalidOid - 1;
        if (tableOid == InvalidOid) tableOid = t;
    }
    // Filled to full width before the early return, so origins[i] can be read for each field even
    // when no table is found.
    origins.assign(Width(), std::string());
    if (tableOid == InvalidOid || tableOid == InvalidOid - 1) return;
    std::vector<int> columnOf(Width(), 0);
    // Fields that are expressions get 0, which no table column has, as PostgreSQL numbers those
    // from 1.
    for (int i = first; i < n; ++i) columnOf[i - first] = PQftable(r, i) == tableOid ? PQftablecol(r, i) : 0;
    const pg::TableColumns cat = pg::ColumnsOf(cn.impl(), tableOid);
    tableSchema = cat.schema;
    table = cat.table;
    bool keySelected = true;
    for (const auto& [attnum, name, key] : cat.columns) {
        int field = -1;
        for (std::size_t f = 0; f < Width(); ++f)
            if (columnOf[f] == attnum) {
                origins[f] = name;
                // When a column is selected twice both fields get its name, but the first one
                // supplies the key value.
                if (field < 0) field = static_cast<int>(f);
            }
        if (!key) continue;
        // Part of a key could name several rows, so one missing key column gives up the whole key
        // and RowWhere falls back to the ctid.
        if (field < 0)
            keySelected = false;
        else
            keyFields.push_back(field);
    }
    if (!keySelected) keyFields.clear();
}

void Recordset::Impl::AddRow() {
    // Rows are mostly added in long runs with the same fields set: keep the
    // prepared insert while the set of fields stays the same.
    bool sameFields = insertStmt.get() && insertMask.size() == Width();
    // With fields 0 and 2 set in both rows the insert is used again; setting field 1 as well
    // builds a new one.
    for (std::size_t i = 0; sameFields && i < Width(); ++i)
        sameFields = insertMask[i] == pending[i].has_value();
    if (!sameFields) {
        std::string cols, marks;
        insertMask.assign(Width(), false);
        for (std::size_t i = 0; i < Width(); ++i) {
            // Fields not set are left out of the statement rather than sent as Null, so that the
            // column defaults apply.
            if (!pending[i]) continue;
            insertMask[i] = true;
            if (!cols.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += Quote(origins[i]);
            marks += '?';
        }
        // A new row with no field set still has to be a valid statement, hence DEFAULT VALUES. The
        // server hands the new row's place back in the same step.
        insertStmt = StatementLease(
            cn.shared_impl(),
            (cols.empty() ? "INSERT INTO " + Target() + " DEFAULT VALUES"
                          : "INSERT INTO " + Target() + " (" + cols + ") VALUES (" + marks + ")") +
                (Server() ? " RETURNING ctid" : ""));
    }
    Row row;
    if (Server()) {
        Params values;
        for (std::size_t i = 0; i < Width(); ++i)
            if (pending[i]) values.push_back(*pending[i]);
        insertStmt.Bind(values);
        if (insertStmt.Step()) row.rowid = PlaceNumber(insertStmt.Column(0, false).ToString());
        // The next row runs the statement afresh.
        insertStmt = StatementLease();
        insertMask.clear();
    } else {
        sqlite3_stmt* st = insertStmt.get();
        // SQLite counts parameters from 1. k moves on only for the fields that are set, just as
        // the marks were written.
        int k = 1;
        for (std::size_t i = 0; i < Width(); ++i)
            if (pending[i]) BindValue(st, k++, *pending[i]);
        insertStmt.Step();
        // Makes the prepared insert ready to be bound again for the next row.
        sqlite3_reset(st);
        // This is the connection's latest insert, so it has to be read before anything else
        // inserts through it.
        row.rowid = sqlite3_last_insert_rowid(sqlite3_db_handle(st));
    }
    row.vals.resize(Width());
    for (std::size_t i = 0; i < Width(); ++i) {
        if (!pending[i]) {
            row.vals[i] = null;
            // What the database put into this field is unknown here; Refresh fetches it when the
            // row is read.
            row.stale = true;
        } else if (pending[i]->IsEmpty()) {
            row.vals[i] = null;
        } else {
            row.vals[i] = std::move(*pending[i]);
        }
    }
    // The new row goes to the end and becomes current, wherever the query's ORDER BY would have
    // put it.
    rows.push_back(std::move(row));
    pos = static_cast<std::ptrdiff_t>(rows.size()) - 1;
}

// Writes the open edit to the database and closes it; without one it does nothing, so the moves
// can call it freely.
void Recordset::Impl::FlushEdit() {
    if (mode == EditMode::None) return;
    // Checked before any SQL is built. The edit stays open on this failure, and CancelUpdate is
    // the way to drop it.
    for (std::size_t i = 0; i < Width(); ++i)
        if (pending[i] && origins[i].empty()) Fail("Field '" + names[i] + "' cannot be updated.");
    if (mode == EditMode::Add) {
        // If the insert throws, the mode and the pending values are still there, so the caller can
        // correct a field and try again.
        AddRow();
        mode = EditMode::None;
        pending.clear();
        return;
    }
    std::string cols;
    Params values;
    for (std::size_t i = 0; i < Width(); ++i) {
        if (!pending[i]) continue;
        values.push_back(*pending[i]);
        if (!cols.empty()) cols += ", ";
        cols += Quote(origins[i]) + " = ?";
    }
    if (!values.empty()) {
        Row& row = Current();
        // Adds the row's own values behind the SET values, in the order the marks appear in the
        // statement.
        const std::string where = RowWhere(row, values);
        bool updated = false;
        if (Server()) {
            // The row's place moves with each update: keep the new one.
            StatementLease st(cn.shared_impl(),
                              "UPDATE " + Target() + " SET " + cols + where + " RETURNING ctid");
            st.Bind(values);
            updated = st.Step();
            if (updated) row.rowid = PlaceNumber(st.Column(0, false).ToString());
        } else {
            const SqliteOnly byRowId;
            updated = cn.Execute("UPDATE " + Quote(table) + " SET " + cols + where, values) != 0;
        }
        if (!updated) {
            // The edit is closed before the throw; otherwise the next move would flush it and fail
            // again.
            mode = EditMode::None;
            pending.clear();
            throw Error(
                ErrorKind::RowGone,
                "Row cannot be located for updating. Some values may have been changed since it was last "
                "read.");
        }
        // The held row follows only after the database took the change, with Empty kept as Null.
        for (std::size_t i = 0; i < Width(); ++i)
            if (pending[i]) row.vals[i] = pending[i]->IsEmpty() ? Value(null) : *pending[i];
    }
    mode = EditMode::None;
    pending.clear();
}

// ---- Recordset --------------------------------------------------------------

Recordset::Recordset() = default;
// Defined here and not in the header because destroying the unique_ptr needs the complete Impl;
// the moves below need it too.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// The new selection is built and run aside and takes the old one's place last, so a query that
// fails leaves the earlier selection open.
void Recordset::Open(const Connection& cn, std::string_view sql, const Params& params, Cursor cursor,
                     Lock lock) {
    auto impl = std::make_unique<Impl>();
    impl->cn = cn;
    impl->sql = std::string(sql);
    impl->params = params;
    impl->cursor = cursor;
    impl->lock = lock;
    impl->Run();
    impl_ = std::move(impl);
}

// Drops an open edit without writing it.
void Recordset::Close() { impl_.reset(); }

bool Recordset::IsOpen() const { return impl_ != nullptr; }

namespace {
Recordset::Impl& Need(const std::unique_ptr<Recordset::Impl>& impl) {
    if (!impl) ThrowClosed();
    return *impl;
}
}  // namespace

bool Recordset::Eof() const {
    auto& m = Need(impl_);
    // A row being added counts as current although it is not yet among the rows.
    if (m.mode == EditMode::Add) return false;
    if (m.streaming) return !m.streamRow;
    // After deleting the only row, pos is 0 and the row is still current, so this is false;
    // MoveNext then sets pos to 1 and it turns true.
    return m.pos >= static_cast<std::ptrdiff_t>(m.rows.size()) || (!m.AnyLive() && !m.OnDeletedRow());
}

bool Recordset::Bof() const {
    auto& m = Need(impl_);
    if (m.mode == EditMode::Add) return false;
    // Once a first row was there this stays false, even after the last row has been passed.
    if (m.streaming) return !m.anyRow;
    return m.pos < 0 || (!m.AnyLive() && !m.OnDeletedRow());
}

void Recordset::MoveFirst() {
    auto& m = Need(impl_);
    m.FlushEdit();
    if (m.streaming) {
        // A forward-only selection starts again by running its query again.
        if (m.moved) m.Run();
        return;
    }
    m.pos = m.NextLive(0);
}

void Recordset::MoveNext() {
    auto& m = Need(impl_);
    // Comes before pos changes, because an UPDATE is written for the row at pos. After an AddNew
    // the flush puts pos on the new last row, and the move then goes past the end.
    m.FlushEdit();
    if (m.streaming) {
        if (!m.streamRow) Fail("Either BOF or EOF is True, or the current record has been deleted.");
        m.moved = true;
        m.streamRow = m.stmt.Step();
        return;
    }
    if (m.pos >= static_cast<std::ptrdiff_t>(m.rows.size()))
        Fail("Either BOF or EOF is True, or the current record has been deleted.");
    // From before the first row, pos -1, this gives the first live row.
    m.pos = m.NextLive(m.pos + 1);
}

void Recordset::MovePrevious() {
    auto& m = Need(impl_);
    if (m.streaming) Fail("Rowset does not support fetching backward.");
    m.FlushEdit();
    if (m.pos < 0) Fail("Either BOF or EOF is True, or the current record has been deleted.");
    // From after the last row this gives the last live one, and from the first live row it gives
    // -1.
    m.pos = m.PrevLive(m.pos - 1);
}

void Recordset::MoveLast() {
    auto& m = Need(impl_);
    if (m.streaming) Fail("Rowset does not support fetching backward.");
    m.FlushEdit();
    // With no live row the place after the end is taken, where Eof is true.
    m.pos = m.AnyLive() ? m.PrevLive(static_cast<std::ptrdiff_t>(m.rows.size()) - 1)
                        : static_cast<std::ptrdiff_t>(m.rows.size());
}

std::int64_t Recordset::RecordCount() const {
    auto& m = Need(impl_);
    // The rows of a streamed selection are not counted in advance, so the answer is -1 for
    // unknown.
    if (m.streaming) return -1;
    std::int64_t n = 0;
    for (const Row& r : m.rows) n += r.deleted ? 0 : 1;
    return n;
}

int Recordset::FieldCount() const { return static_cast<int>(Need(impl_).Width()); }

std::string Recordset::FieldName(int index) const {
    auto& m = Need(impl_);
    if (index < 0 || index >= static_cast<int>(m.Width()))
        Fail("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return m.names[index];
}

// Ignores case and gives -1 for an unknown name. Of two fields with one name the first is found;
// the second can be reached by number only.
int Recordset::FieldIndex(std::string_view name) const {
    auto& m = Need(impl_);
    for (std::size_t i = 0; i < m.names.size(); ++i)
        if (kv::IEquals(m.names[i], name)) return static_cast<int>(i);
    return -1;
}

int Recordset::RequireField(std::string_view name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        Fail("Item cannot be found in the collection corresponding to the requested name or ordinal: " +
             std::string(name));
    return i;
}

Field Recordset::operator[](std::string_view name) { return Field(*this, RequireField(name)); }

Field Recordset::operator[](int index) {
    // Checked without copying the name: a report's loop asks for every field of every row.
    auto& m = Need(impl_);
    if (index < 0 || index >= static_cast<int>(m.Width()))
        Fail("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return Field(*this, index);
}

Value Recordset::Get(std::string_view name) const { return Get(RequireField(name)); }

Value Recordset::Get(int index) const {
    auto& m = Need(impl_);
    if (index < 0 || index >= static_cast<int>(m.Width()))
        Fail("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    // A value set but not yet written is read back from the edit, ahead of the stored one.
    if (m.mode != EditMode::None && m.pending[index]) return *m.pending[index];
    // Fields not yet set in a new row read as Null; their defaults are known only after the
    // insert.
    if (m.mode == EditMode::Add) return null;
    if (m.streaming) {
        if (!m.streamRow) Fail("Either BOF or EOF is True, or the current record has been deleted.");
        // A streamed selection carries no row id, so the field's index is the statement's column
        // number.
        return m.stmt.Column(index, m.dateCols[index]);
    }
    Row& row = m.Current();
    m.Refresh(row);
    return row.vals[index];
}

// Gives a field without copying a streamed text. The text in the result is borrowed from SQLite's
// row or from Impl::viewed, so it must be used before the next move or the next View.
FieldView Recordset::View(int index) const {
    FieldView f;
    if (sqlite3_stmt* st = StreamedColumn(index)) {
        switch (sqlite3_column_type(st, index)) {
            case SQLITE_NULL:
                return f;
            case SQLITE_INTEGER:
                f.type = Value::Type::Integer;
                f.integer = sqlite3_column_int64(st, index);
                return f;
            case SQLITE_FLOAT:
                f.type = Value::Type::Double;
                f.number = sqlite3_column_double(st, index);
                return f;
            default: {
                // Asked for before the byte count, since this call may convert the value and the
                // count must be that of the converted text.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
                f.text =
                    std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, index)));
                f.type = Value::Type::Text;
                if (Need(impl_).dateCols[index]) {
                    // A text in a date column that does not parse as a date is still given as
                    // text.
                    if (auto d = kv::Date::ParseIso(f.text)) {
                        f.type = Value::Type::Date;
                        f.date = *d;
                        f.text = {};
                    }
                }
                return f;
            }
        }
    }
    auto& m = Need(impl_);
    // Kept in a member because f.text points into it after this method has returned.
    m.viewed = Get(index);
    f.type = m.viewed.type();
    switch (f.type) {
        case Value::Type::Integer:
            f.integer = m.viewed.ToLong();
            break;
        case Value::Type::Double:
            f.number = m.viewed.ToDouble();
            break;
        case Value::Type::Text:
            f.text = *m.viewed.text();
            break;
        case Value::Type::Date:
            f.date = m.viewed.ToDate();
            break;
        default:
            break;
    }
    return f;
}

void Recordset::Set(int index, Value v) {
    auto& m = Need(impl_);
    if (index < 0 || index >= static_cast<int>(m.Width()))
        Fail("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (!m.Updatable()) Fail("Current Recordset does not support updating.");
    // The first value of an edit. Current throws when there is no live row, and it does so before
    // the mode changes, so a failed Set opens no edit.
    if (m.mode == EditMode::None) {
        m.Current();
        m.mode = EditMode::InProgress;
        m.pending.assign(m.Width(), std::nullopt);
    }
    m.pending[index] = std::move(v);
}

void Recordset::AddNew() {
    auto& m = Need(impl_);
    if (!m.Updatable()) Fail("Current Recordset does not support updating.");
    // Saves the row before it, so a run of AddNew calls needs no Update in between.
    m.FlushEdit();
    m.mode = EditMode::Add;
    m.pending.assign(m.Width(), std::nullopt);
}

void Recordset::Update() { Need(impl_).FlushEdit(); }

void Recordset::CancelUpdate() {
    auto& m = Need(impl_);
    m.mode = EditMode::None;
    m.pending.clear();
}

void Recordset::Delete() {
    auto& m = Need(impl_);
    if (!m.Updatable()) Fail("Current Recordset does not support updating.");
    // The new row is not in the database yet, so dropping the edit is all there is to do.
    if (m.mode == EditMode::Add) {
        CancelUpdate();
        return;
    }
    // Values set but not written are dropped, as the row is going away.
    m.mode = EditMode::None;
    m.pending.clear();
    Row& row = m.Current();
    Params values;
    const std::string where = m.RowWhere(row, values);
    std::optional<SqliteOnly> byRowId;
    if (!m.Server()) byRowId.emplace();
    m.cn.Execute("DELETE FROM " + m.Target() + where, values);
    // Marked only after the statement went through. The row stays in its slot and stays current
    // until the next move, though reading it fails in Current.
    row.deleted = true;
}

EditMode Recordset::GetEditMode() const { return Need(impl_).mode; }

// Starts at the current row, so a search for the next match needs a MoveNext first. Without a
// match the selection is left at its end.
bool Recordset::Find(std::string_view criteria) {
    auto& m = Need(impl_);
    // The criterion and its column are checked before the flush, so a bad one neither writes the
    // edit nor moves.
    const Criterion cr = ParseCriterion(criteria);
    const int col = RequireField(cr.column);
    m.FlushEdit();
    while (!Eof()) {
        if (Matches(Get(col), cr)) return true;
        MoveNext();
    }
    return false;
}

Recordset::Bookmark Recordset::GetBookmark() const {
    auto& m = Need(impl_);
    if (m.streaming) Fail("Current Recordset does not support bookmarks.");
    m.Current();
    // The index into rows. It holds until the query is run again, after which the same number may
    // name another row.
    return static_cast<Bookmark>(m.pos);
}

void Recordset::SetBookmark(Bookmark b) {
    auto& m = Need(impl_);
    if (m.streaming) Fail("Current Recordset does not support bookmarks.");
    // Checked before the flush, so a bad bookmark leaves the edit open.
    if (!m.LiveRowAt(static_cast<std::ptrdiff_t>(b))) Fail("Bookmark is invalid.");
    m.FlushEdit();
    // Set after the flush, which moves pos itself when it adds a row.
    m.pos = static_cast<std::ptrdiff_t>(b);
}

void Recordset::Requery() {
    auto& m = Need(impl_);
    m.FlushEdit();
    m.Run();
}

// ---- Field --------------------------------------------------------------------

Value Field::value() const { return rs_->Get(index_); }

// A report reads every field of every row: a streamed row's numbers and plain
// texts are taken as stored, as the Value they would make converts them.
sqlite3_stmt* Recordset::StreamedColumn(int index) const {
    // Null sends the caller to Get instead, which handles held rows, open edits and the errors for
    // a bad index or no current row.
    const Impl* m = impl_.get();
    if (!m || !m->streaming || !m->streamRow || m->mode != EditMode::None) return nullptr;
    if (index < 0 || index >= static_cast<int>(m->Width())) return nullptr;
    return m->stmt.get();
}

std::string Field::ToString() const {
    if (sqlite3_stmt* st = rs_->StreamedColumn(index_)) {
        switch (sqlite3_column_type(st, index_)) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return std::to_string(sqlite3_column_int64(st, index_));
            case SQLITE_TEXT:
                // Dates are left to Value below, as are floating numbers, so that their text has
                // the same form as for a held row.
                if (!Need(rs_->impl_).dateCols[index_]) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, index_));
                    return std::string(p ? p : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(st, index_)));
                }
                break;
            default:
                break;
        }
    }
    return value().ToString();
}

double Field::ToDouble() const {
    if (sqlite3_stmt* st = rs_->StreamedColumn(index_)) {
        switch (sqlite3_column_type(st, index_)) {
            case SQLITE_NULL:
                // A Null reads as 0, and as an empty text in ToString; IsNull tells them from a
                // stored 0.
                return 0;
            case SQLITE_INTEGER:
                return static_cast<double>(sqlite3_column_int64(st, index_));
            case SQLITE_FLOAT:
                return sqlite3_column_double(st, index_);
            default:
                break;
        }
    }
    return value().ToDouble();
}

std::int64_t Field::ToLong() const {
    if (sqlite3_stmt* st = rs_->StreamedColumn(index_)) {
        switch (sqlite3_column_type(st, index_)) {
            case SQLITE_NULL:
                return 0;
            case SQLITE_INTEGER:
                return sqlite3_column_int64(st, index_);
            case SQLITE_FLOAT:
                // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5
                // gives 4.
                return static_cast<std::int64_t>(std::nearbyint(sqlite3_column_double(st, index_)));
            default:
                break;
        }
    }
    return value().ToLong();
}

bool Field::IsNull() const {
    if (sqlite3_stmt* st = rs_->StreamedColumn(index_)) return sqlite3_column_type(st, index_) == SQLITE_NULL;
    return value().IsNull();
}

// Assigning only sets the pending value; the database sees it at Update or at the next move.
Field& Field::operator=(const Value& v) {
    rs_->Set(index_, v);
    return *this;
}

Field& Field::operator=(Value&& v) {
    rs_->Set(index_, std::move(v));
    return *this;
}

std::string Field::name() const { return rs_->FieldName(index_); }

Value QueryValue(const Connection& cn, std::string_view sql, const Params& params) {
    Recordset rs;
    rs.Open(cn, sql, params);
    // The first field of the first row; without a row it is a default Value.
    return rs.Eof() ? Value{} : rs[0].value();
}

long QueryKey(const Connection& cn, std::string_view sql, const Params& params) {
    const Value v = QueryValue(cn, sql, params);
    // Null and Empty both give 0, the same answer as a stored 0.
    return v.IsNull() || v.IsEmpty() ? 0 : static_cast<long>(v.ToLong());
}

std::string QueryText(const Connection& cn, std::string_view sql, const Params& params) {
    const Value v = QueryValue(cn, sql, params);
    return v.IsNull() ? std::string() : v.ToString();
}

}  // namespace db
