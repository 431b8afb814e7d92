#pragma once
// Many rows into one table in statements of many rows each, so a statement is
// prepared once a batch rather than once a row. Rows go in the order added;
// the caller's transaction holds them all.
#include <string>
#include <utility>

#include "platform/db/Connection.h"

namespace db {

class BatchInsert {
public:
    // into: "INSERT INTO T (a, b, c)", the code's own text; columns: how many
    // values a row gives.
    BatchInsert(Connection& cn, std::string into, int columns, int rowsPerStatement = 100)
        : cn_(cn), into_(std::move(into)), columns_(columns), batch_(rowsPerStatement) {}
    ~BatchInsert() = default;
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void Add(const Params& row) {
        params_.insert(params_.end(), row.begin(), row.end());
        if (++rows_ == batch_) Flush();
    }
    // Writes what is still held; call before the transaction commits.
    void Flush() {
        if (rows_ == 0) return;
        std::string marks = "(";
        for (int c = 0; c < columns_; ++c) marks += c ? ", ?" : "?";
        marks += ")";
        std::string sql = into_ + " VALUES ";
        for (int r = 0; r < rows_; ++r) sql += (r ? ", " : "") + marks;
        cn_.Execute(sql, params_);
        params_.clear();
        rows_ = 0;
    }

private:
    Connection& cn_;
    std::string into_;
    int columns_, batch_, rows_ = 0;
    Params params_;
};

}  // namespace db
