#pragma once
// The product master report's window: a destination and OK; modeless, it
// stays open to run the report again.
#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/ReportWindow.h"

class RptPrdMst : public ui::Form {
public:
    RptPrdMst();

    ReportOutput output{this};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
};
