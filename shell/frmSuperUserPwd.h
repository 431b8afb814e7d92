#pragma once
// The first start of an installation: the super user's password is given, twice,
// before anything else.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmSuperUserPwd : public ui::Form {
public:
    frmSuperUserPwd();

    KV_CONTROL(ui::Label, lblInfo, "Give the password of the super user \"wq\".");
    KV_CONTROL(ui::Label, lblPassword, "&Password :");
    KV_CONTROL(ui::TextBox, txtPassword);
    KV_CONTROL(ui::Label, lblConfirm, "&Confirm Password :");
    KV_CONTROL(ui::TextBox, txtConfirm);
    KV_CONTROL(ui::CommandButton, cmdOK, "&OK");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOK_Click();
};

// Asks for the super user's password when the installation has none yet.
// False when none was given: the program must end.
bool AskFirstSuperUserPassword();
