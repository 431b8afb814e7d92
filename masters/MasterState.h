#pragma once
// The states the master windows with a search share (accounts, account
// groups) and which of their seven buttons each state offers.
namespace ui {
class CommandButton;
}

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

}  // namespace masters
