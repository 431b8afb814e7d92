/*
 * Builds the storage layer's exception and fixes its number from its kind once, at construction,
 * so the two always agree.
 */
#include "platform/db/Error.h"

namespace db {

Error::Error(ErrorKind kind, std::string description, std::string source)
    : std::runtime_error(description),
      kind_(kind),
      number_(NumberOf(kind)),
      description_(std::move(description)),
      source_(std::move(source)) {}

long Error::NumberOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::LockClash:
            return -2147217887;  // 0x80040E21
        case ErrorKind::MissingTable:
            return -2147217865;  // 0x80040E37
        case ErrorKind::ClosedConnection:
            return 3704;  // object is closed
        case ErrorKind::Constraint:
            return -2147217873;  // 0x80040E2F
        case ErrorKind::RowGone:
            return -2147217864;  // 0x80040E38
        case ErrorKind::CannotOpen:
            return -2147467259;  // 0x80004005
        // These kinds share CannotOpen's number, so only kind() tells them apart.
        case ErrorKind::ConnectionLost:
        case ErrorKind::DataReplaced:
        case ErrorKind::Other:
            return -2147467259;  // 0x80004005
    }
    // Reached only by a value outside the enumeration; it gets the general number.
    return -2147467259;
}

}  // namespace db
