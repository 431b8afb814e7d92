#pragma once
// "Tally Account's Amount": the accounts diagnosis of voucher amounts.
#include "platform/ui/Ui.h"

class FrmTallyActAmt : public ui::Form {
public:
    FrmTallyActAmt();
    KV_CONTROL(ui::ListView, LVWActT);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdShow, "S&how");
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");

protected:
    void Form_Load() override;

private:
    void TallyVoucherAmts();
};
