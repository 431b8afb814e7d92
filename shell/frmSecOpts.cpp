/*
 * Leads to one of three security windows, according to the option chosen.
 */
#include "shell/frmSecOpts.h"

#include "platform/ui/Layout.h"

using namespace ui;

frmSecOpts::frmSecOpts() : Form("frmSecOpts") {
    SetCaption("Security System Options");
    SetLayout(layout::Column({layout::Item(lblTitle), layout::Item(optUserMst), layout::Item(optUserRights),
                              layout::Item(optEdtDel),
                              layout::Buttons({layout::Item(cmdNext), layout::Item(cmdClose)})}));
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// The chosen window is shown before this one unloads. With no option chosen next stays null, so
// nothing opens and this window just closes.
void frmSecOpts::cmdNext_Click() {
    const char* next = optUserMst.Value()      ? "frmUserMaster"
                       : optUserRights.Value() ? "UserMngKest"
                       : optEdtDel.Value()     ? "frmChnPwdEdt"
                                               : nullptr;
    if (next) GetForm(next).Show();
    Unload();
}
