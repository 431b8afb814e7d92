/*
 * Builds the error, copying its text for what() before moving it.
 */
#include "platform/report/ReportError.h"

namespace report {

Error::Error(ErrorKind kind, std::string description)
    : std::runtime_error(description), kind_(kind), description_(std::move(description)) {}

}  // namespace report
