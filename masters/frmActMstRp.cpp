/*
 * Stacks the report output above the two buttons, unloads on Close, and on load sets the size but
 * keeps Top.
 */
#include "masters/frmActMstRp.h"

#include "platform/ui/Layout.h"

using namespace ui;

frmActMstRp::frmActMstRp() : Form("frmActMstRp") {
    SetCaption("Account Master Report");
    SetLayout(
        layout::Column({output.Layout(), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
}

void frmActMstRp::Form_Load() { Move(2000, Top(), 5400, 3195); }
