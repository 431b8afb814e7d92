#pragma once
#include <stdexcept>
#include <string>

namespace db {

enum class ErrorKind {
    LockClash,         // the write lock was not had within the busy timeout
    MissingTable,      // the statement names a table the file does not hold
    ClosedConnection,  // the connection (or the recordset) is not open
    Constraint,        // a unique, not-null or check rule refused the row
    RowGone,           // the row being updated was deleted by someone else
    CannotOpen,        // the file is missing or is not a database
    Other,
};

// A failure of the storage layer. The number follows the provider errors the
// messages of the system were written against (lock clash 0x80040E21 and so on).
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, std::string description, std::string source = "Kestravon.Db");

    ErrorKind kind() const { return kind_; }
    long number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

    static long NumberOf(ErrorKind kind);

private:
    ErrorKind kind_;
    long number_;
    std::string description_;
    std::string source_;
};

}  // namespace db
