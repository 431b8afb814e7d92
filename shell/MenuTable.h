#pragma once
// The menu tree of the main window, in menu order, with what each item does.
#include <string>
#include <string_view>
#include <vector>

// How an item reaches its window.
enum class MenuOpen {
    Once,      // the one copy, a child window of the main window
    NewCopy,   // a further copy on every choice, a child window
    TopLevel,  // the one copy, an ordinary window outside the main window
    Rename,    // the one copy, shown when the choice loads it; once open it is
               // only renamed where it stands, not brought forward
};

// One step of an item's action. The steps run in the table's order; the window
// is shown last unless a Show step shows it earlier.
struct MenuStep {
    enum Kind {
        CurDocId,             // intCurDocId := value
        PdnDocId,             // intPdnDocId := value
        TaxRegKind,           // intTaxRegKind := value
        CurDocIdOfEntryForm,  // intCurDocId := GetEntryForm(text)
        ShowForms,            // ShowForms(text); the item has no window of its own
        Member,               // the window's public member target := value
        AssignId,             // the window's AssignId(value)
        AssignCurDocId,       // the window's AssignId(intCurDocId)
        Call,                 // the window's public method target(value, value2)
        Caption,              // the window's caption := text
        Show,                 // shows the window at this point
        Hide,                 // control target hidden
        Tag,                  // control target's Tag := text
        NoSelection,          // combo target without a selection
        Text,                 // box target(index) := text
        ControlCaption,       // control target's caption := text
        Focus,                // focus to control target
    };
    Kind kind;
    std::string_view target{};
    std::string_view text{};
    long value = 0;
    long value2 = 0;
    int index = -1;
};

struct MenuEntry {
    std::string_view name;
    std::string_view under;  // "" for the menu bar
    std::string_view caption;
    std::string_view shortcut;
    // The window the item opens; "" for submenus, separators, commands and
    // items that choose their window at run time. An item whose window is not
    // registered yet is left out of the menu bar.
    std::string_view window;
    MenuOpen open = MenuOpen::Once;
    std::vector<MenuStep> steps{};
};

const std::vector<MenuEntry>& MenuTree();

// Items whose name ends in a digit 1 to 5 or in "X" are granted by user rights.
bool IsRightsControlled(std::string_view name);

// Where an item stands in the menu bar, as a user reads it: the captions from
// the menu bar down, without access marks, joined by "\\"
// ("Administration\\Settings & Definitions\\Entry Form Setting"); "" for an
// item the tree does not hold.
std::string MenuPath(std::string_view name);

// A menu caption as the rights tree and the toolbar's tips show it: every "&"
// dropped but one between blanks.
std::string RightsCaption(std::string_view caption);
