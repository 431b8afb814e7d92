#pragma once
// A group of option buttons that stands for one character of an option string.
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"

using OptionGroup = std::vector<std::pair<ui::OptionButton*, char>>;

// The character of the chosen option; none when nothing is chosen.
inline std::optional<char> ChosenOption(const OptionGroup& group) {
    for (const auto& [button, c] : group)
        if (button->Value()) return c;
    return std::nullopt;
}

// Chooses the option of the character; a character of no option leaves the group as it is.
inline void ChooseOption(const OptionGroup& group, const std::optional<char>& c) {
    if (!c) return;
    for (const auto& [button, option] : group)
        if (option == *c) button->SetValue(true);
}
