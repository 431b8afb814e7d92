#pragma once
#include <stdexcept>
#include <string>

namespace db {

// What a desk is told when the server's session ends under a save, and when
// its files were replaced while it was cut off.
inline constexpr const char* kLostConnection =
    "The connection to the database server was lost: nothing of this save was written. Please try again.";
inline constexpr const char* kDataReplaced =
    "The data was replaced or locked by another computer while this one was cut off from the database "
    "server. Nothing more is saved: please start the program again.";

enum class ErrorKind {
    LockClash,         // the write lock was not had within the busy timeout
    MissingTable,      // the statement names a table the file does not hold
    ClosedConnection,  // the connection (or the recordset) is not open
    Constraint,        // a unique, not-null or check rule refused the row
    RowGone,           // the row being updated was deleted by someone else
    CannotOpen,        // the file is missing or is not a database
    ConnectionLost,    // the database server's session ended; nothing of the statement's transaction kept
    DataReplaced,      // the files were replaced or locked by another desk while this one was cut off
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
