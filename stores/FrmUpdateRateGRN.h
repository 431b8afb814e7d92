#pragma once
// "Update Rate in GRN Non": rewrites the rates of the year's non-returnable
// receipts or receipts from production from their parties' purchase orders.
#include "platform/ui/Ui.h"

class FrmUpdateRateGRN : public ui::Form {
public:
    FrmUpdateRateGRN();

    KV_CONTROL(ui::Frame, Frame1, "Document selection");
    KV_CONTROL(ui::OptionButton, optGRNNonRet, "GRN Non returnable");
    KV_CONTROL(ui::OptionButton, optRPRD, "Receipt from production");
    KV_CONTROL(ui::Label, lblHead,
               "This will update Product Rate in \"GRN Non Returnable \" from \" Purchase Order\".");
    KV_CONTROL(ui::ProgressBar, ProgUpdate);
    KV_CONTROL(ui::ProgressBar, ProgressBar1);
    KV_CONTROL(ui::CommandButton, cmdUpdate, "&Update");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

    // Rewrites the rates of the kind's receipts (125 or 180).
    void UpdateRates(int docId);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void HideBars();
};
