#pragma once
// The layout and the checks shared by the windows that change a password.
#include <exception>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class PasswordChangeForm : public ui::Form {
public:
    ui::Label lblUserName{this, "lblUserName", "&User Name :"};
    ui::TextBox txtUserName{this, "txtUserName"};
    ui::Label lblOldPass{this, "lblOldPass", "Old Password :"};
    ui::TextBox txtOldPass{this, "txtOldPass"};
    ui::Label lblNewPass{this, "lblNewPass", "New &Password :"};
    ui::TextBox txtNewPass{this, "txtNewPass"};
    ui::Label lblConfPass{this, "lblConfPass", "&Confirm New Password "};
    ui::TextBox txtConfPass{this, "txtConfPass"};
    ui::CommandButton cmdSave{this, "cmdSave", "&Save"};
    ui::CommandButton cmdClose{this, "cmdClose", "&Close"};

protected:
    PasswordChangeForm(std::string name, std::string caption);
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // With nobody logged in: the message, and the window closes. False then.
    bool RequireLogin();
    // The user-name box locked, the boxes limited as for a user of UserMst.
    void LimitBoxes();
    // The old password refused: the message (with the icon and title given,
    // none for 0) and the focus to the old password.
    void RefuseOldPassword(int icon, const std::string& title);
    // The new password and its confirmation, both trimmed, agree; else the
    // message and the focus to the new password.
    bool NewPasswordConfirmed();
    // A failure while checking: the box, and nothing is saved.
    static void ShowCheckError(const std::exception& e);
    static void ShowSaveError(const std::exception& e);

    virtual void cmdSave_Click() = 0;
};
