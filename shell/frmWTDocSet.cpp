/*
 * Shows as ticks which groups of document kinds count towards the average rate, and saves them.
 * Box i stands for entry i of WTRateBoxes throughout: for its caption, for the value read at load
 * and for the value saved.
 */
#include "shell/frmWTDocSet.h"

#include <array>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WTRateSettings.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmWTDocSet::frmWTDocSet() : Form("frmWTDocSet") {
    SetCaption("Document Setting for WT Averate Rate");
    SetMDIChild(true);
    SetWidth(4080);
    SetHeight(5325);
    for (int i = 0; i < kWTRateBoxes; ++i) chkDoc(i).SetCaption(WTRateBoxes()[i].caption);
    using namespace layout;
    // The boxes are listed one by one, so a change of kWTRateBoxes needs a change here and in the
    // size of chkDoc as well.
    SetLayout(Column({Item(chkDoc(0)), Item(chkDoc(1)), Item(chkDoc(2)), Item(chkDoc(3)), Item(chkDoc(4)),
                      Item(chkDoc(5)), Item(chkDoc(6)), Item(chkDoc(7)), Item(chkDoc(8)), Item(chkDoc(9)),
                      Item(chkDoc(10)), Buttons({Item(cmdSave)})}));
    cmdSave.Click = [this] { cmdSave_Click(); };
}

void frmWTDocSet::Form_Load() {
    try {
        const auto ticked = ReadWTRateBoxes(Ctx().cnSet);
        for (int i = 0; i < kWTRateBoxes; ++i) chkDoc(i).SetValue(ticked[i] ? vbChecked : vbUnchecked);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(WTDocSet/Load) ", e);
    }
}

void frmWTDocSet::cmdSave_Click() {
    std::array<bool, kWTRateBoxes> ticked{};
    for (int i = 0; i < kWTRateBoxes; ++i) ticked[i] = chkDoc(i).Value() == vbChecked;
    try {
        SaveWTRateBoxes(Ctx().cnSet, ticked);
    } catch (const std::exception& e) {
        // A failed save leaves the window open with its ticks, so the user can try again.
        ShowSettingsSaveError(e, "Save Error");
        return;
    }
    MsgBox("Setting saved.", vbInformation, "Informative message");
    Unload();
}
