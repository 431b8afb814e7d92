#pragma once
// Check and correct entries: stock postings and vouchers whose document is gone.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmChkEnt : public ui::Form {
public:
    frmChkEnt();

    KV_CONTROL(ui::Label, lblHead, "This will check and correct entries");
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdStart, "&Start");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void cmdStart_Click();
    void ChkStkEnt();
    void ChkActEnt();
};
