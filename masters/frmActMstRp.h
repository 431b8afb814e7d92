#pragma once
// An account list report window that nothing opens yet: its OK does nothing.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmActMstRp : public ui::Form {
public:
    frmActMstRp();

    KV_CONTROL(ui::Frame, fraOut, "Out Put");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

protected:
    void Form_Load() override;
};
