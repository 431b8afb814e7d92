#pragma once
// The repost window: rewrites the account voucher lines of the year's saved
// invoices by the posting definitions now in force.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmSplitAmtUtil : public ui::Form {
public:
    FrmSplitAmtUtil();

    KV_CONTROL(ui::CommandButton, CmdUpdate, "&Update Records");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    void CmdUpdate_Click();

protected:
    void Form_Load() override;
};
