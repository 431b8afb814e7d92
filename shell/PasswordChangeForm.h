#pragma once
// The layout and the checks shared by the windows that change a password.
#include <exception>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class PasswordChangeForm : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblUserName, "&User Name :");
    KV_CONTROL(ui::TextBox, txtUserName);
    KV_CONTROL(ui::Label, lblOldPass, "Old Password :");
    KV_CONTROL(ui::TextBox, txtOldPass);
    KV_CONTROL(ui::Label, lblNewPass, "New &Password :");
    KV_CONTROL(ui::TextBox, txtNewPass);
    KV_CONTROL(ui::Label, lblConfPass, "&Confirm New Password ");
    KV_CONTROL(ui::TextBox, txtConfPass);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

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
