#pragma once
// Logging in to the chosen company, and the main window's log out.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmLoginKest : public ui::Form {
public:
    frmLoginKest();

    ui::Label lblUserName{this, "lblUserName", "&User Name:"};
    ui::TextBox txtUserName{this, "txtUserName"};
    ui::Label lblPassword{this, "lblPassword", "&Password:"};
    ui::TextBox txtPassword{this, "txtPassword"};
    ui::CommandButton cmdOK{this, "cmdOK", "&OK"};
    ui::CommandButton cmdClose{this, "cmdClose", "&Close"};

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
