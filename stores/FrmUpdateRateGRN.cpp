/*
 * Rewrites the rates of one chosen kind of receipt and shows how far it has come, one bar counting
 * receipts and the other the lines of the current receipt. The store routine does the work and
 * reports through a callback; the bars are hidden again after success and after a reported
 * failure.
 */
#include "stores/FrmUpdateRateGRN.h"

#include "document/core/DocContext.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "stores/GoodsReceipt.h"
#include "stores/ReceiptRates.h"

using namespace ui;

FrmUpdateRateGRN::FrmUpdateRateGRN() : Form("FrmUpdateRateGRN") {
    SetCaption("Update Rate in GRN Non");
    SetKeyPreview(true);
    SetLayout(layout::Column({layout::Framed(Frame1, {layout::Item(optGRNNonRet), layout::Item(optRPRD)}),
                              layout::Item(lblHead), layout::Item(ProgUpdate), layout::Item(ProgressBar1),
                              layout::Buttons({layout::Item(cmdUpdate), layout::Item(CmdClose)})}));
    // With neither option chosen the click does nothing.
    cmdUpdate.Click = [this] {
        if (optGRNNonRet.Value())
            UpdateRates(stores::kGrnNonReturnable);
        else if (optRPRD.Value())
            UpdateRates(stores::kReceiptFromProduction);
    };
    CmdClose.Click = [this] { Unload(); };
}

void FrmUpdateRateGRN::Form_Load() {
    Move(2500, 1500, 5700, 4425);
    HideBars();
}

void FrmUpdateRateGRN::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void FrmUpdateRateGRN::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// The value goes back to 0 before the maximum drops to 1, so it never lies above the range.
void FrmUpdateRateGRN::HideBars() {
    for (ProgressBar* bar : {&ProgUpdate, &ProgressBar1}) {
        bar->SetVisible(false);
        bar->SetMin(0);
        bar->SetValue(0);
        bar->SetMax(1);
    }
}

void FrmUpdateRateGRN::UpdateRates(int docId) {
    bool updated = false;
    try {
        updated = stores::UpdateReceiptRates(document::CurrentDocFiles(), document::CurrentDocScope(), docId,
                                             [this](int receipt, int receipts, int line, int lines) {
                                                 if (line == 1) {
                                                     ProgUpdate.SetVisible(true);
                                                     ProgUpdate.SetMax(receipts);
                                                     ProgUpdate.SetValue(receipt);
                                                     ProgressBar1.SetVisible(true);
                                                     // Reset before the new maximum: a value of 8 left by
                                                     // a longer receipt would not fit a maximum of 4.
                                                     ProgressBar1.SetValue(0);
                                                     ProgressBar1.SetMax(lines);
                                                 }
                                                 ProgressBar1.SetValue(line);
                                             });
    } catch (const std::exception& e) {
        HideBars();
        ShowSaveFailure("(Updating rates) ", e, std::nullopt, LibraryBox("Informative message"));
        return;
    }
    // A run that reports no update ends without a message.
    if (updated)
        MsgBox("Successfully Updated Product Rate in \" GRN Non Returnable \" from \" Purchase Order. \"",
               vbOKOnly, "");
    HideBars();
}
