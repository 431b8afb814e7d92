/*
 * Folds the rows of one or more queries into a single 64-bit number, so that two readings can be
 * compared without keeping the rows. Both StoredStamp forms feed AddRows, which passes each column
 * to AddField and closes each query with its row count; Final then turns the hash into the stamp.
 * The hash depends on order, so two stamps compare only when taken with the same form, tables in
 * the same sequence, and key.
 */
#include "rules/StoredStamp.h"

#include <bit>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

// FNV-1a, 64 bits.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void Add(std::uint64_t v) { Add(&v, sizeof v); }
    // The length goes in first, so the neighbouring texts "ab", "c" and "a", "bc" do not hash
    // alike.
    void Add(std::string_view s) {
        Add(static_cast<std::uint64_t>(s.size()));
        Add(s.data(), s.size());
    }
};

// A field as read in place: a document's stamp reads every column of its rows.
void AddField(Digest& d, const db::FieldView& f) {
    // The type goes in before the value; a kind without a case below is told by this alone.
    d.Add(static_cast<std::uint64_t>(f.type));
    switch (f.type) {
        case db::Value::Type::Double:
            // The exact bits count, with no rounding: 0.0 and -0.0 differ.
            d.Add(std::bit_cast<std::uint64_t>(f.number));
            break;
        case db::Value::Type::Integer:
            d.Add(static_cast<std::uint64_t>(f.integer));
            break;
        case db::Value::Type::Text:
            d.Add(f.text);
            break;
        case db::Value::Type::Date:
            d.Add(f.date.ToIso());
            break;
        default:
            break;
    }
}

void AddRows(Digest& d, const db::Connection& cn, std::string_view sql,
             const std::vector<db::Value>& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    const int fields = rs.FieldCount();
    std::uint64_t count = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++count)
        for (int i = 0; i < fields; ++i) AddField(d, rs.View(i));
    // Added even when no row came, which marks where one table ends and the next begins.
    d.Add(count);
}

std::uint64_t Final(const Digest& d) { return d.h == 0 ? 1 : d.h; }

}  // namespace

std::uint64_t StoredStamp(const db::Connection& cn, std::string_view sql,
                          const std::vector<db::Value>& params) {
    Digest d;
    AddRows(d, cn, sql, params);
    return Final(d);
}

std::uint64_t StoredStamp(const db::Connection& cn, std::initializer_list<StampedRows> tables, long key) {
    Digest d;
    // Table and column names are the code's own; the first column is the key.
    for (const StampedRows& t : tables)
        AddRows(
            d, cn,
            "SELECT * FROM " + std::string(t.table) + " WHERE " + std::string(t.column) + " = ? ORDER BY 1",
            {key});
    return Final(d);
}

DocumentChanged::DocumentChanged()
    : db::Error(db::ErrorKind::LockClash, "The document was changed on another desk after it was loaded.",
                "Kestravon.Docs") {}
