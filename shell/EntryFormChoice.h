#pragma once
// The entry form a company chose for a menu in the entry-form setting.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "shell/MenuTable.h"

// The notice of a menu without a chosen entry form, naming the menu where
// the entry form setting is.
std::string NoEntryFormChosenText();

// The document kind of the sales form chosen for the menu: 165 for
// "frmSales165", 161 for any other, 0 (after a notice) when none is chosen.
int GetEntryForm(const db::Connection& cnSetting, const db::Connection& cnDefinitions,
                 std::string_view menuName);

// How each entry form the setting may choose is opened, with the menu it serves.
struct EntryFormOpening {
    std::string_view menu;
    std::string_view form;
    MenuOpen open;
    std::vector<MenuStep> steps;
};

// The opening of the entry form chosen for the menu; null (after the notice)
// when none is chosen or the chosen one is not known. Throws db::Error.
const EntryFormOpening* ChosenEntryForm(const db::Connection& cnSetting, std::string_view menuName);

// The windows that may serve the menu, as the delivered form catalogue pairs them.
std::vector<std::string_view> EntryFormWindows(std::string_view menuName);
