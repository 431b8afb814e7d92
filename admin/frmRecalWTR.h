#pragma once
// "Recalculate Weighted Average Rates": rebuilds the year's weighted average
// rates from its stock lines.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmRecalWTR : public ui::Form {
public:
    frmRecalWTR();

    KV_CONTROL(ui::Label, Label1);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdStart, "&Start");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void cmdStart_Click();
};
