#pragma once
// "Report of Opening Balance": the stored opening balances of the open
// company-year through the layout RptOpBal.rpt, to the preview, the printer or a file.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

// The layout's inputs: the year file (OpBal), the master file (accounts and
// groups) and the company heading.
report::ReportSettings OpBalReportSettings();

class RptOpBal : public ui::Form {
public:
    RptOpBal();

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
