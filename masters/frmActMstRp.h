#pragma once
// An account list report window that nothing opens yet: its OK does nothing.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/ReportWindow.h"

class frmActMstRp : public ui::Form {
public:
    frmActMstRp();

    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

protected:
    void Form_Load() override;
};
