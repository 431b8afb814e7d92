#pragma once
// The states the master windows with a search share (accounts, account
// groups) and which of their seven buttons each state offers.
#include <functional>
#include <string_view>

namespace db {
class Error;
}
namespace ui {
class CommandButton;
class Label;
}  // namespace ui

namespace masters {

enum class MasterMode {
    Idle,     // after load, save, delete and cancel: nothing shown
    New,      // a new row being entered
    Viewing,  // a row found by the search, shown
    Editing,  // that row being changed
};

struct MasterButtons {
    ui::CommandButton& New;
    ui::CommandButton& Edit;
    ui::CommandButton& Delete;
    ui::CommandButton& Search;
    ui::CommandButton& Save;
    ui::CommandButton& Cancel;
    ui::CommandButton& Close;

    void Show(MasterMode mode) const;
};

// After the search window named a row in id (empty: none chosen), the row
// loaded by load (true: found). False when there is nothing to show: none
// chosen (a window that showed a row is reset, as that row is no longer
// named), the load failed (its box, with where) or another desk deleted the
// row; the last two reset the window.
bool LoadSearched(const ui::Label& id, MasterMode mode, std::string_view where,
                  const std::function<void()>& reset, const std::function<bool(long id)>& load);

// A save's failure: a row another desk deleted meanwhile resets the window;
// anything else shows the save's error box with where.
void ShowMasterSaveFailure(const db::Error& e, std::string_view where, const std::function<void()>& reset);

}  // namespace masters
