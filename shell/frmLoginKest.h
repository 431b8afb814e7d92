#pragma once
// Logging in to the chosen company, and the main window's log out.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmLoginKest : public ui::Form {
public:
    frmLoginKest();

    KV_CONTROL(ui::Label, lblUserName, "&User Name:");
    KV_CONTROL(ui::TextBox, txtUserName);
    KV_CONTROL(ui::Label, lblPassword, "&Password:");
    KV_CONTROL(ui::TextBox, txtPassword);
    KV_CONTROL(ui::CommandButton, cmdOK, "&OK");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOK_Click();
    bool LogInSuperUser();
    bool LogInUser();

    std::string strSecCd_;  // the main window's caption: the rights section
};

// Binds the main window's log out.
void RegisterLoginActions();
