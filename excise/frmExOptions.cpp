/*
 * Opens the excise windows from one panel of buttons. A single table pairs each button with a
 * window name; the constructor wires the clicks from it and loading hides the buttons whose window
 * is not registered. A new window therefore needs a row in the table and a place in the layout.
 */
#include "excise/frmExOptions.h"

#include <utility>
#include <vector>

#include "platform/ui/Layout.h"
#include "shell/EntryWindow.h"

using namespace ui;

namespace {

constexpr const char* kRg1Report = "rptTaxReportNew";

// Each button and the window it shows.
std::vector<std::pair<CommandButton*, const char*>> Buttons(frmExOptions& f) {
    return {{&f.cmdTR6Ch, "FrmTR6Chl"},  {&f.cmdExDbEnt, "frmExDbEn"}, {&f.cmdExcise, "FrmExLedger"},
            {&f.cmdCENVAT, "RptCENVAT"}, {&f.Command2, "RptPLA"},      {&f.Command1, "FrmExOpBal"},
            {&f.cmdRG1, kRg1Report}};
}

}  // namespace

frmExOptions::frmExOptions() : Form("frmExOptions") {
    SetCaption("Excise Options");
    SetLayout(layout::Column({layout::Item(cmdTR6Ch), layout::Item(cmdExDbEnt), layout::Item(cmdExcise),
                              layout::Item(cmdCENVAT), layout::Item(Command2), layout::Item(Command1),
                              layout::Item(cmdRG1), layout::Item(cmdClose)}));
    for (const auto& [button, window] : Buttons(*this)) {
        const std::string name = window;
        // The closure keeps its own copy of the name, as the table is gone when the button is
        // clicked. Only the RG-1 report is given a mode.
        button->Click = [this, name] { ShowWindow(name, name == kRg1Report ? 1 : -1); };
    }
    cmdClose.Click = [this] { Unload(); };
}

void frmExOptions::Form_Load() {
    Move(2500, Top(), 3660, 5310);
    for (const auto& [button, window] : Buttons(*this)) button->SetVisible(IsFormRegistered(window));
}

// The window once: shown again when it is open. rg1: the RG-1 mode handed over, if any.
void frmExOptions::ShowWindow(const std::string& name, long rg1) {
    if (!IsFormRegistered(name)) return;
    Form& f = GetForm(name);
    // Set only before the window is loaded; an open one is just shown again.
    if (!f.Loaded()) f.SetMDIChild(true);
    if (rg1 >= 0)
        if (auto* entry = dynamic_cast<EntryWindow*>(&f)) entry->SetMember("lngRg1Rpt", rg1);
    f.Show();
}
