#pragma once
// The run-time failure of a control, apart from the controls, so a unit that
// reports a failure by its number reads it without a form.
#include <stdexcept>
#include <string>

namespace ui {

// A run-time failure of a control, numbered as the window code expects
// ("Invalid property value" 380, "Subscript out of range" 9 ...).
class Error : public std::runtime_error {
public:
    Error(long number, const std::string& description);
    long Number() const { return number_; }
    const std::string& Description() const { return description_; }

private:
    long number_;
    std::string description_;
};

}  // namespace ui
