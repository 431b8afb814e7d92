#pragma once
// The door to the user list, the user rights and the edit/delete password.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmSecOpts : public ui::Form {
public:
    frmSecOpts();

    ui::Label lblTitle{this, "lblTitle", "Security system options"};
    ui::OptionButton optUserMst{this, "optUserMst", "User Master"};
    ui::OptionButton optUserRights{this, "optUserRights", "User Rights"};
    ui::OptionButton optEdtDel{this, "optEdtDel", "Change Password Of Edit/Delete"};
    ui::CommandButton cmdNext{this, "cmdNext", ">> &Next"};
    ui::CommandButton cmdClose{this, "cmdClose", "X C&lose"};

private:
    void cmdNext_Click();
};
