/*
 * Opens the data utilities by form name. One table pairs the buttons with their windows, and both
 * the wiring in the constructor and the enabling in Form_Load walk it, so the two agree. A click
 * goes to ShowWindow, except on cmd8, which must first get past the password question.
 */
#include "admin/frmData.h"

#include <utility>
#include <vector>

#include "platform/ui/Layout.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

constexpr const char* kDeleteWindow = "frmDelDat";

// Each button and the window it shows.
std::vector<std::pair<CommandButton*, const char*>> Buttons(frmData& f) {
    // The pointers lead to f's own controls, so a list holds good only while that form lives.
    return {{&f.cmd1, "frmImport"},         {&f.cmd2, "FrmImpPrd"},     {&f.cmd3, "frmMergeWIP"},
            {&f.cmd4, "frmRecalWTR"},       {&f.w, "FrmUpdateRateGRN"}, {&f.cmd6, "FrmRateUpdatWIP"},
            {&f.cmd7, "frmUpDatabase"},     {&f.cmd8, kDeleteWindow},   {&f.cmd9, "frmDataMng"},
            {&f.cmdDiag, "FrmTallyActAmt"}, {&f.cmdRecal, "FrmRecalc"}, {&f.cmdAutoEntRep, "frmAutoEntRep"},
            {&f.cmdCNCorEnt, "frmChkEnt"}};
}

}  // namespace

frmData::frmData() : Form("frmData") {
    SetCaption("Data management");
    SetLayout(layout::Column({layout::Item(cmd1), layout::Item(cmd2), layout::Item(cmd3), layout::Item(cmd4),
                              layout::Item(w), layout::Item(cmd6), layout::Item(cmd7), layout::Item(cmd8),
                              layout::Item(cmd9), layout::Item(cmdDiag), layout::Item(cmdRecal),
                              layout::Item(cmdAutoEntRep), layout::Item(cmdCNCorEnt),
                              layout::Buttons({layout::Item(cmdClose)})}));
    for (const auto& [button, window] : Buttons(*this)) {
        // The click handler outlives this list, so it keeps its own copy of the name.
        const std::string name = window;
        if (button == &cmd8)
            button->Click = [this] { cmd8_Click(); };
        else
            button->Click = [this, name] { ShowWindow(name); };
    }
    cmdClose.Click = [this] { Unload(); };
}

void frmData::Form_Load() {
    Move(2500, 0, 8925, 6120);
    for (const auto& [button, window] : Buttons(*this)) button->SetEnabled(IsFormRegistered(window));
}

// The window once: brought forward when it is open.
void frmData::ShowWindow(const std::string& name) {
    if (!IsFormRegistered(name)) return;
    Form& f = GetForm(name);
    // The child setting is made only before the window loads; the window's own Form_Load may still
    // change it, as frmChkEnt's does.
    if (!f.Loaded()) f.SetMDIChild(true);
    f.Show();
}

// Asked on every click, also while the delete window is open.
void frmData::cmd8_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    ShowWindow(kDeleteWindow);
}
