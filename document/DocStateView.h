#pragma once
// A window shows its document state: its controls for each part of the state
// table, enabled as the state offers. A window leaves out the parts it has not.
#include <vector>

#include "document/DocState.h"

namespace ui {
class Control;
}

namespace document {

struct DocControls {
    using List = std::vector<ui::Control*>;
    List number, series, newDoc, edit, remove, search, print, savePrint, save, cancel, close, header, amount;
};

void ShowState(DocState state, const DocControls& c);

// The number row and buttons of a window whose controls carry the bill
// windows' names (TxtDocPrefix, txtDocNo, cmdUp, CmdNew ... cmdClose).
template <class Window>
DocControls BillControls(Window& w) {
    return {.number = {&w.TxtDocPrefix, &w.txtDocNo},
            .series = {&w.cmdUp, &w.cmdDown},
            .newDoc = {&w.CmdNew},
            .edit = {&w.CmdEdit},
            .remove = {&w.CmdDelete},
            .search = {&w.CmdSearch},
            .print = {&w.CmdPrint},
            .savePrint = {&w.CmdsavePrint},
            .save = {&w.CmdSave},
            .cancel = {&w.CmdCancel},
            .close = {&w.cmdClose}};
}

}  // namespace document
