/*
 * Runs two checks in turn, first of the stock postings and then of the accounts entries.
 * ChkStkEntries and ChkActEntries do the work with the transaction connection and the two ids of
 * the working context. Both report their advance on the one bar, pg.
 */
#include "admin/frmChkEnt.h"

#include "admin/AdminProgress.h"
#include "admin/QAUtil03.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// The check's own code, then the error, as the other library boxes show it.
void ShowCheckFailure(const char* code, const db::Error& e) {
    MsgBox(code + e.description() + " " + std::to_string(e.number()) + " " + e.source(), vbInformation,
           "Information message");
}

}  // namespace

frmChkEnt::frmChkEnt() : Form("frmChkEnt") {
    SetCaption("Form1");
    Move(2500, 0, 6285, 4590);
    SetLayout(layout::Column({layout::Item(lblHead), layout::Stretch(), layout::Item(pg),
                              layout::Buttons({layout::Item(cmdStart), layout::Item(cmdClose)})}));
    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// A window of its own beside the main window, also when a menu shows it.
void frmChkEnt::Form_Load() { SetMDIChild(false); }

// Each check catches its own db::Error and shows it under its own code, so the accounts check
// still runs when the stock check fails. Exceptions of other types pass through both.
void frmChkEnt::cmdStart_Click() {
    ChkStkEnt();
    ChkActEnt();
    MsgBox("Completed checking and correction of stock and accounts entries.", vbInformation,
           "Information message");
}

void frmChkEnt::ChkStkEnt() {
    auto& c = Ctx();
    try {
        ChkStkEntries(c.cnTrn, c.intNewId, c.intOldId, ProgressOn(pg));
    } catch (const db::Error& e) {
        ShowCheckFailure("(Checking stock entries) ", e);
    }
}

void frmChkEnt::ChkActEnt() {
    auto& c = Ctx();
    try {
        ChkActEntries(c.cnTrn, c.intNewId, c.intOldId, ProgressOn(pg));
    } catch (const db::Error& e) {
        ShowCheckFailure("(Checking accounts entries) ", e);
    }
}
