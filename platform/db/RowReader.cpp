#include "platform/db/RowReader.h"

#include "platform/db/Internal.h"

namespace db {

struct RowReader::Lease {
    StatementLease stmt;
    bool done = false;  // a statement stepped past its end would run again
};

RowReader::RowReader(const Connection& cn, std::string_view sql, const Params& params) {
    cn.impl().RequireOpen();
    lease_ = std::make_unique<Lease>(StatementLease(cn.shared_impl(), sql));
    lease_->stmt.Bind(params);
}

RowReader::~RowReader() = default;

bool RowReader::Next() {
    if (lease_->done) return false;
    lease_->done = !lease_->stmt.Step();
    return !lease_->done;
}

namespace {

// A file's field as stored: one call into SQLite a field, its type and text
// then read off the value itself (the connection is never shared between
// threads). Null on the server.
sqlite3_value* Stored(const StatementLease& s, int col) {
    sqlite3_stmt* st = s.get();
    return st ? sqlite3_column_value(st, col) : nullptr;
}

std::string_view TextOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

}  // namespace

// On the server each field comes as the recordset's Value; on a file the
// numbers and plain texts are read in place.
std::int64_t RowReader::Integer(int col) const {
    if (sqlite3_value* v = Stored(lease_->stmt, col); v && sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    return lease_->stmt.Column(col, false).ToLong();
}

double RowReader::Number(int col) const {
    if (sqlite3_value* v = Stored(lease_->stmt, col)) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return sqlite3_value_double(v);
    }
    return lease_->stmt.Column(col, false).ToDouble();
}

void RowReader::Text(int col, std::string& out) const {
    if (sqlite3_value* v = Stored(lease_->stmt, col)) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL) {
            out.clear();
            return;
        }
        if (type == SQLITE_TEXT) {
            out.assign(TextOf(v));
            return;
        }
    }
    const Value v = lease_->stmt.Column(col, false);
    if (v.IsMissing())
        out.clear();
    else
        out = v.ToString();
}

std::optional<kv::Date> RowReader::DateOf(int col) const {
    if (sqlite3_value* v = Stored(lease_->stmt, col); v && sqlite3_value_type(v) == SQLITE_TEXT) {
        if (auto d = kv::Date::ParseIso(TextOf(v))) return d;
    }
    const Value v = lease_->stmt.Column(col, true);
    if (v.IsMissing()) return std::nullopt;
    return v.ToDate();
}

}  // namespace db
