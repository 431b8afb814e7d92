#pragma once
// The door to the user list, the user rights and the edit/delete password.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmSecOpts : public ui::Form {
public:
    frmSecOpts();

    KV_CONTROL(ui::Label, lblTitle, "Security system options");
    KV_CONTROL(ui::OptionButton, optUserMst, "User Master");
    KV_CONTROL(ui::OptionButton, optUserRights, "User Rights");
    KV_CONTROL(ui::OptionButton, optEdtDel, "Change Password Of Edit/Delete");
    KV_CONTROL(ui::CommandButton, cmdNext, ">> &Next");
    KV_CONTROL(ui::CommandButton, cmdClose, "X C&lose");

private:
    void cmdNext_Click();
};
