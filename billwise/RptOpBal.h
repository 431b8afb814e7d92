#pragma once
// "Report of Opening Balance": the stored opening balances of the open
// company-year through the layout RptOpBal.rpt, to the preview, the printer or a file.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

// The layout's inputs: the year file (OpBal), the master file (accounts and
// groups) and the company heading.
report::ReportSettings OpBalReportSettings();

class RptOpBal : public OutputWindow {
public:
    RptOpBal();

protected:
    void Form_Load() override;
    void cmdOk_Click() override;
};
