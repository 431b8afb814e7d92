#pragma once
// A query's rows read forward one at a time, each field taken as stored into
// the caller's own values: a long report's read (tens of thousands of rows)
// without the recordset's checks and copies for every field.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace db {

class RowReader {
public:
    RowReader(const Connection& cn, std::string_view sql, const Params& params = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row (the first at the first call); false past the last.
    bool Next();

    // The current row's fields, converted as a recordset's Value converts
    // them: a null is 0 or empty.
    std::int64_t Integer(int col) const;
    double Number(int col) const;
    // Assigned to out, which keeps its room from row to row.
    void Text(int col, std::string& out) const;
    // A date stored as "yyyy-mm-dd..."; nothing for a null.
    std::optional<kv::Date> DateOf(int col) const;

private:
    struct Lease;
    std::unique_ptr<Lease> lease_;
};

}  // namespace db
