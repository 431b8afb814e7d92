#pragma once
// The first start of an installation: the super user's password is given, twice,
// before anything else.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmSuperUserPwd : public ui::Form {
public:
    frmSuperUserPwd();

    ui::Label lblInfo{this, "lblInfo", "Give the password of the super user \"wq\"."};
    ui::Label lblPassword{this, "lblPassword", "&Password :"};
    ui::TextBox txtPassword{this, "txtPassword"};
    ui::Label lblConfirm{this, "lblConfirm", "&Confirm Password :"};
    ui::TextBox txtConfirm{this, "txtConfirm"};
    ui::CommandButton cmdOK{this, "cmdOK", "&OK"};
    ui::CommandButton cmdCancel{this, "cmdCancel", "&Cancel"};

protected:
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOK_Click();
};

// Asks for the super user's password when the installation has none yet.
// False when none was given: the program must end.
bool AskFirstSuperUserPassword();
