/*
 * Turns the option buttons into one call of admin::UpIsuRates and shows its progress and outcome.
 * Form_Load sets the starting state; CmdUpdate_Click picks the document kind, hands over two
 * callbacks that drive ProgUpdate, and waits for the call to return. A failure or a run that
 * valued nothing leaves the form open for another try, while a successful one closes it.
 */
#include "admin/FrmRateUpdatWIP.h"

#include <exception>

#include "admin/StockRates.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kTitle = "Rate Update Utility";

}  // namespace

FrmRateUpdatWIP::FrmRateUpdatWIP() : Form("FrmRateUpdatWIP") {
    SetCaption(kTitle);
    namespace L = layout;
    SetLayout(L::Column({L::Framed(Frame2, {L::Item(optIus), L::Item(optGDNProc)}),
                         L::Framed(Frame1, {L::Item(OptOverWrite), L::Item(OptSkip)}), L::Fill(ProgUpdate),
                         L::Buttons({L::Item(CmdUpdate), L::Item(CmdClose)})}));
    CmdUpdate.Click = [this] { CmdUpdate_Click(); };
    CmdClose.Click = [this] { CmdClose_Click(); };
}

void FrmRateUpdatWIP::Form_Load() {
    SetKeyPreview(true);
    Move(2500, 2000, 4455, 4185);
    OptOverWrite.SetValue(true);
    ProgUpdate.SetVisible(false);
}

void FrmRateUpdatWIP::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmRateUpdatWIP::CmdClose_Click() {
    if (MsgBox("Are sure to Quit", vbYesNo + vbQuestion) == vbYes) Unload();
}

void FrmRateUpdatWIP::CmdUpdate_Click() {
    // Zero means that neither document option is chosen, which Form_Load leaves possible; the
    // click then ends before the data is touched.
    int kind = 0;
    if (optIus.Value())
        kind = admin::kIssueToProduction;
    else if (optGDNProc.Value())
        kind = admin::kDispatchForProcess;
    if (!kind) return;
    auto& c = Ctx();
    bool valued = false;
    try {
        admin::IssueRateProgress progress;
        progress.start = [this](int max) {
            ProgUpdate.SetValue(0);
            ProgUpdate.SetMax(max);
            ProgUpdate.SetVisible(true);
        };
        progress.step = [this] {
            // A step beyond the announced maximum is ignored: with a maximum of 3, a fourth step
            // leaves the bar at 3.
            if (ProgUpdate.Value() < ProgUpdate.Max()) ProgUpdate.SetValue(ProgUpdate.Value() + 1);
        };
        // Only OptOverWrite is read; when it is off, the call gets false, which is the choice
        // OptSkip stands for.
        valued = admin::UpIsuRates(c.cnTrn, c.cnWork, c.intNewId, c.intOldId, kind, OptOverWrite.Value(),
                                   progress);
    } catch (const db::Error& e) {
        ProgUpdate.SetVisible(false);
        // The whole update was one transaction: every rate stands as it was.
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false,
                            "Dorvane internal error(Rate Update Utility)");
        return;
    }
    ProgUpdate.SetMax(1);
    ProgUpdate.SetValue(0);
    ProgUpdate.SetVisible(false);
    if (valued) {
        MsgBox("Rate Updated", vbInformation, kTitle);
        Unload();
    } else {
        MsgBox("There is no Records for Rate Update", vbInformation, kTitle);
    }
}
