#pragma once
// The menu tree of the main window, in menu order.
#include <string_view>
#include <vector>

struct MenuEntry {
    std::string_view name;
    std::string_view under;  // "" for the menu bar
    std::string_view caption;
    std::string_view shortcut;
    // The window the item opens; "" for submenus, separators and commands. An
    // item whose window is not registered yet is left out of the menu bar.
    std::string_view window;
};

const std::vector<MenuEntry>& MenuTree();

// Items whose name ends in a digit 1 to 5 or in "X" are granted by user rights.
bool IsRightsControlled(std::string_view name);
