/*
 * Holds the menu tree as one static table, whose entries and texts stay put for the whole run, and
 * tells by an item's name whether user rights govern it.
 */
#include "shell/MenuTable.h"

const std::vector<MenuEntry>& MenuTree() {
    static const std::vector<MenuEntry> tree = {
        {"mnuMain0", "", "&Main  ", "", ""},
        {"mnuLogIn", "mnuMain0", "Log &In", "Ctrl+I", ""},
        {"mnuLogOut", "mnuMain0", "Log &Out", "Ctrl+O", "frmLoginKest"},
        {"mnuChPWD1", "mnuMain0", "&Change Password", "", "frmChangePwd"},
        {"l20ll", "mnuMain0", "-", "", ""},
        {"mnuSelComp", "mnuMain0", "&Select Company", "", ""},
        {"l1l", "mnuMain0", "-", "", ""},
        {"mnuExit", "mnuMain0", "E&xit", "Ctrl+Q", ""},
        {"mnuWind", "", "&Window", "", ""},
        {"mnuAbout", "", "&About", "", "frmAbout"},
    };
    return tree;
}

// mnuChPWD1 is controlled; mnuMain0 and mnuLogIn are not, and neither is an empty name.
bool IsRightsControlled(std::string_view name) {
    if (name.empty()) return false;
    const char last = name.back();
    return (last >= '1' && last <= '5') || last == 'X';
}
