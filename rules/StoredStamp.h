#pragma once
// What an edit save compares to find that another desk changed its document
// since the window loaded it: a digest of the stored rows, taken by the load
// and again inside the save's transaction. No lock is held in between.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/Value.h"

namespace db {
class Connection;
}

// Rows of one table under one key column: a header by its key, or the lines
// under their header's key.
struct StampedRows {
    std::string_view table;
    std::string_view column;
};

// Digest of every column of the rows of each table whose column equals key,
// in key order. The same rows give the same digest; a changed, added or
// removed row gives another. 0 is never a digest.
std::uint64_t StoredStamp(const db::Connection& cn, std::initializer_list<StampedRows> tables, long key);
// Digest of the rows a query of the code's own gives, with its parameters.
std::uint64_t StoredStamp(const db::Connection& cn, std::string_view sql,
                          const std::vector<db::Value>& params);

// The document was changed by another desk after the window loaded it: the
// save is refused (a lock clash to the engine's callers, with a notice of its
// own in the box), and the window keeps what the user typed.
class DocumentChanged : public db::Error {
public:
    DocumentChanged();
};
