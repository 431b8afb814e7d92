#pragma once
// "Report View": the automatic-issue definition in lngCurSpId through
// rptAutoIsue.rpt, to the preview, the printer or a file. No menu opens it.
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptAutoIsue : public OutputWindow {
public:
    RptAutoIsue();

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void cmdOk_Click() override;
};
