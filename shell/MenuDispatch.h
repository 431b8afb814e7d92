#pragma once
// Carries out what a menu item does: sets the hand-over fields, opens the window
// (the one copy or a new one), hands it its members and shows it.
#include <string_view>
#include <vector>

#include "shell/MenuTable.h"

// An item's action; window may be "" for steps that open nothing themselves.
void RunMenuAction(std::string_view window, MenuOpen open, const std::vector<MenuStep>& steps);
inline void RunMenuAction(const MenuEntry& e) { RunMenuAction(e.window, e.open, e.steps); }
