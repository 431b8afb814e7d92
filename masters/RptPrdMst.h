#pragma once
// The product master report's window: a destination and OK; modeless, it
// stays open to run the report again.
#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/ReportWindow.h"

class RptPrdMst : public OutputWindow {
public:
    RptPrdMst();

protected:
    void Form_Load() override;
    void cmdOk_Click() override;
};
