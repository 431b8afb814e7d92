#pragma once
// The least a sales bill's save can cost on the database server: the rows
// one save of the program wrote, written again under new keys straight over
// libpq. One transaction with the year file's writer lock, as the program
// takes it: begin, lock and the keys' read in one round trip, then every row
// by a prepared statement, the key marks and the commit in one pipeline. Two
// round trips however many lines.
#include <memory>
#include <string>

namespace bench_data {

// The keys of the saved bill whose rows the floor writes again.
struct SavedBillKeys {
    long spId = 0, sf1Id = 0, file1Id = 0;
};

class PgSaveFloor {
public:
    // conninfo: the server (KV_PG); schema: the year file's. Reads the bill's
    // rows and prepares the statements, untimed. Throws std::runtime_error.
    PgSaveFloor(const std::string& conninfo, const std::string& schema, const SavedBillKeys& bill);
    ~PgSaveFloor();
    PgSaveFloor(const PgSaveFloor&) = delete;
    PgSaveFloor& operator=(const PgSaveFloor&) = delete;

    // Writes the rows once more under new keys; gives how many.
    long Write();
    // The rows of the saved bill, as each Write writes them.
    long Rows() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench_data
