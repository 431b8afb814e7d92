#pragma once
// The company's edit/delete password, asked before a saved record is edited or
// deleted.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmEdtDelPass : public ui::Form {
public:
    frmEdtDelPass();

    KV_CONTROL(ui::Label, lblPassword, "&Password for edit / delete?");
    KV_CONTROL(ui::TextBox, txtPassword);
    KV_CONTROL(ui::CommandButton, cmdOK, "&OK");

protected:
    void Form_KeyPress(int& KeyAscii) override;
};

// Asks for the open company's edit/delete password; true when it is right.
// Every user is asked, the super user too. Any failure to read or check the
// stored password refuses.
bool AskEditDelPassword(int userId);
