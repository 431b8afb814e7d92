#pragma once
// A window shows its document state: its controls for each part of the state
// table, enabled as the state offers. A window leaves out the parts it has not.
#include <vector>

#include "document/core/DocState.h"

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
// windows' names: TxtDocPrefix, txtDocNo (or TxtDocNo), CmdNew, CmdEdit,
// CmdDelete, CmdSearch, CmdSave, CmdCancel, cmdClose (or CmdClose), and the
// series (cmdUp, cmdDown) and print buttons (CmdPrint, CmdsavePrint) where the
// window has them.
template <class Window>
DocControls BillControls(Window& w) {
    DocControls c{.newDoc = {&w.CmdNew},
                  .edit = {&w.CmdEdit},
                  .remove = {&w.CmdDelete},
                  .search = {&w.CmdSearch},
                  .save = {&w.CmdSave},
                  .cancel = {&w.CmdCancel}};
    if constexpr (requires { w.txtDocNo; })
        c.number = {&w.TxtDocPrefix, &w.txtDocNo};
    else
        c.number = {&w.TxtDocPrefix, &w.TxtDocNo};
    if constexpr (requires { w.cmdClose; })
        c.close = {&w.cmdClose};
    else
        c.close = {&w.CmdClose};
    if constexpr (requires { w.cmdUp; }) c.series = {&w.cmdUp, &w.cmdDown};
    if constexpr (requires { w.CmdPrint; }) c.print = {&w.CmdPrint};
    if constexpr (requires { w.CmdsavePrint; }) c.savePrint = {&w.CmdsavePrint};
    return c;
}

}  // namespace document
