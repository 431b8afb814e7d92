#pragma once
// What a document's check gives when the document cannot be saved as it
// stands: the box to show and the field that takes the focus. The checks live
// in the units and never show anything; the window shows the refusal.
#include <functional>
#include <optional>
#include <string>

namespace docs {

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

}  // namespace docs
