#pragma once
// Rows the caller holds in memory, written by one INSERT ... SELECT over
// them: SQLite then starts, checks and ends one statement for the lot rather
// than one a row, which was most of a bulk write's time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/db/Connection.h"

struct sqlite3_context;

namespace db {

// One value of a fed row, handed straight to SQLite (or, on the server, kept
// as a bound value).
class FeedCell {
public:
    explicit FeedCell(sqlite3_context* ctx) : ctx_(ctx) {}
    explicit FeedCell(Value* out) : out_(out) {}
    void Null();
    void Integer(std::int64_t v);
    void Real(double v);
    void Text(std::string_view v);

private:
    sqlite3_context* ctx_ = nullptr;
    Value* out_ = nullptr;
};

// How many values a fed row may give.
inline constexpr int kMaxFedColumns = 64;

// into: "INSERT INTO T (a, b, c)", the code's own text; columns: how many
// values a row gives, in that order; cell(row, column, out) gives one. Rows go
// in in their order, in the caller's transaction; returns how many went in.
std::int64_t InsertFed(Connection& cn, std::string_view into, int columns, std::size_t rows,
                       const std::function<void(std::size_t row, int column, FeedCell& out)>& cell);

}  // namespace db
