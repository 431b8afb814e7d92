#pragma once
// The product master report's window: a destination and OK; modeless, it
// stays open to run the report again.
#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class RptPrdMst : public ui::Form {
public:
    RptPrdMst();

    KV_CONTROL(ui::Frame, fraOut, "Out Put");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::Label, lblFile, "File Name");
    KV_CONTROL(ui::TextBox, txtFileName);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
};
