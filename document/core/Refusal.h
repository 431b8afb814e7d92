#pragma once
// What a document's check gives when the document cannot be saved as it
// stands: the box to show and the field that takes the focus. The checks live
// in the units and never show anything; the window shows the refusal.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ui/Constants.h"

namespace document {

struct Refusal {
    std::string field;  // the control that takes the focus, by name; empty for none
    std::string text;   // empty: a question was declined, nothing to show
    std::string title;  // empty: the program's title
    int icon = 0;       // the box's icon and buttons
    int line = 0;       // from 1, the grid row of a line's refusal
};

// A check's question (a Refusal whose icon holds the buttons): true to go on.
using Confirm = std::function<bool(const Refusal& question)>;

using Check = std::optional<Refusal>;

// The titles the checks' boxes carry; both spellings are the program's own.
inline constexpr const char* kValidation = "Validation message";
inline constexpr const char* kValidationCap = "Validation Message";

// line: from 1, the grid row a line's refusal names; 0 for none.
inline Refusal Refuse(std::string field, std::string text, int icon = ui::vbInformation,
                      const char* title = kValidation, int line = 0) {
    return {std::move(field), std::move(text), title, icon, line};
}

// A refusal met inside a save's or delete's transaction (a master deleted on
// another desk, a bill a hundi holds): the transaction has rolled back.
class Refused : public std::runtime_error {
public:
    explicit Refused(Refusal r) : std::runtime_error(r.text), refusal_(std::move(r)) {}
    const Refusal& refusal() const { return refusal_; }

private:
    Refusal refusal_;
};

}  // namespace document
