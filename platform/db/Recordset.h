#pragma once
// A selection of rows, opened read-only forward-only (streamed) or scrollable
// and updatable (held in memory), with the navigation and editing the windows use.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

struct sqlite3_stmt;

namespace db {

enum class Cursor { ForwardOnly, Keyset, Dynamic, Static };
enum class Lock { ReadOnly, Pessimistic, Optimistic, BatchOptimistic };
enum class EditMode { None, InProgress, Add };

class Recordset;

// A field of the current row as stored, its text borrowed from the row: valid
// until the next move or view. A long read keeping values of its own copies
// each text once instead of through a Value.
struct FieldView {
    Value::Type type = Value::Type::Null;
    std::int64_t integer = 0;
    double number = 0;
    kv::Date date;
    std::string_view text;
};

// One field of the current row; assigning to it edits the row.
class Field {
public:
    Field(Recordset& rs, int index) : rs_(&rs), index_(index) {}
    Value value() const;
    operator Value() const { return value(); }
    Field& operator=(const Value& v);
    Field& operator=(Value&& v);
    Field& operator=(const Field& other) { return *this = other.value(); }
    std::string name() const;
    std::string ToString() const;
    double ToDouble() const;
    std::int64_t ToLong() const;
    int ToInt() const { return static_cast<int>(ToLong()); }
    kv::Date ToDate() const { return value().ToDate(); }
    bool IsNull() const;

private:
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    using Bookmark = std::size_t;

    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Anything but a read-only forward-only selection is read whole and can be
    // scrolled; with a lock other than ReadOnly a single-table selection can
    // also be edited, added to and deleted from.
    void Open(const Connection& cn, std::string_view sql, const Params& params = {},
              Cursor cursor = Cursor::ForwardOnly, Lock lock = Lock::ReadOnly);
    void Close();
    bool IsOpen() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // -1 for a forward-only selection, as the count is not known.
    std::int64_t RecordCount() const;

    int FieldCount() const;
    std::string FieldName(int index) const;
    // Index of a field, matched without regard to case; -1 when absent.
    int FieldIndex(std::string_view name) const;
    Field operator[](std::string_view name);
    Field operator[](const char* name) { return (*this)[std::string_view(name)]; }
    Field operator[](int index);
    Value Get(std::string_view name) const;
    Value Get(int index) const;
    FieldView View(int index) const;
    void Set(int index, Value v);
    void Set(std::string_view name, Value v) { Set(RequireField(name), std::move(v)); }

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    EditMode GetEditMode() const;

    // Moves forward from the current row, the current row included, to the first
    // row matching "Col = value", "Col <> value", "Col < value" ... or
    // "Col Like 'AB*'"; values are 'text', #date# or numbers. At the end Eof() is true.
    bool Find(std::string_view criteria);

    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark b);

    // Runs the query again with the same parameters and goes to the first row.
    void Requery();

    struct Impl;

private:
    friend class Field;
    // The statement of a streamed row whose column index is read as stored
    // (no edit pending); null where the field must be read as a Value.
    sqlite3_stmt* StreamedColumn(int index) const;
    int RequireField(std::string_view name) const;
    std::unique_ptr<Impl> impl_;
};

// The first field of the query's first row; an empty value when there is no
// row. A failing query throws, so a save's lookups end its transaction.
Value QueryValue(const Connection& cn, std::string_view sql, const Params& params = {});
// The same read as a key: 0 for no row, a null or an empty field.
long QueryKey(const Connection& cn, std::string_view sql, const Params& params = {});
// The same read as text: empty for no row or a null field.
std::string QueryText(const Connection& cn, std::string_view sql, const Params& params = {});

}  // namespace db
