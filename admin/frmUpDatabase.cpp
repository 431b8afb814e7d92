/*
 * Runs the database upgrade from a child window and gives it the window's progress bar to report
 * on. A failed step is shown with its name, while success shows a message and closes the window.
 */
#include "admin/frmUpDatabase.h"

#include "admin/AdminProgress.h"
#include "admin/DbUpgrade.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

using namespace ui;

frmUpDatabase::frmUpDatabase() : Form("frmUpDatabase") {
    SetCaption("Update Database");
    SetMDIChild(true);
    Move(300, 200, 6135, 3765);
    SetLayout(layout::Column({layout::Item(Label1), layout::Stretch(), layout::Item(pg),
                              layout::Buttons({layout::Item(cmdUpdate), layout::Item(cmdClose)})}));
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmUpDatabase::cmdUpdate_Click() {
    // Only UpgradeStepError is handled here; another exception leaves the handler before the
    // completion message and Unload.
    try {
        RunDbUpgrade(ProgressOn(pg));
    } catch (const UpgradeStepError& e) {
        // The step was rolled back; the window stays for another try.
        MsgBox("The database updation stopped at " + e.step() + ".\n" + e.what(), vbCritical,
               "Informative message");
        return;
    }
    MsgBox("Database updation completed.", vbInformation, "Informative message");
    Unload();
}
