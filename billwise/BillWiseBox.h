#pragma once
// The box of a failed bill-wise write, shown after the save's rollback.
#include <exception>

namespace billwise {

// The clash text for a clash or a lock, else the error's text. True when it showed one.
bool ShowBillWiseFailure(const std::exception& e);

}  // namespace billwise
