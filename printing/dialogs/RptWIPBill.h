#pragma once
// "Report View": prints one saved stock document (the kind in intCurDocId,
// the key in lngCurSpId) through the text layout its format code chooses, or
// through its report layout to the screen, the printer or a file. It stays
// open after OK, so the same document can go to another destination.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptWIPBill : public ui::Form {
public:
    RptWIPBill();

    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::InFrame, .caption = "Destination"}};
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "Text Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void OutputChosen();
    void cmdOk_Click();
};
