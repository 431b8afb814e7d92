#pragma once
// "Report View": prints one saved account voucher (the kind in intCurDocId,
// the key in lngCurSpId) as a report layout to the screen, the printer or a
// file, or as a text layout on the printer; open until Close, so the user
// may print several times.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

#include "document/voucher/VoucherPrints.h"

namespace vouchers {
// The open company's heading and files, for a print's settings.
PrintCompany CurrentPrintCompany();
}  // namespace vouchers

class RptVoucherWP : public ui::Form {
public:
    RptVoucherWP();

    // Prints the cheque layout; the cheque print sets it, every other opener clears it.
    bool blnChqPrn = false;

    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "Text Mode");
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Under}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void SetCaptionByKind();
    void OutputChosen();
    void cmdOk_Click();
};
