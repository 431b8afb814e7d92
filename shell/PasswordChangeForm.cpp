/*
 * Builds the password-change window and holds the checks that its derived windows use in their
 * save step. The constructor masks the password boxes and wires Save to the virtual cmdSave_Click,
 * which a derived class supplies. The checks show their own message and move the focus, so a
 * caller only has to stop when one fails. Caught exceptions go to ShowCheckError or ShowSaveError,
 * depending on the stage that failed.
 */
#include "shell/PasswordChangeForm.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibProc01.h"
#include "shell/SettingsSaveError.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// A database error gives its own number, any other exception gives 0, so a plain exception "bad
// value" reads "0 bad value".
std::string NumberAndDescription(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::Error*>(&e))
        return std::to_string(d->number()) + " " + d->description();
    return "0 " + std::string(e.what());
}

}  // namespace

PasswordChangeForm::PasswordChangeForm(std::string name, std::string caption) : Form(std::move(name)) {
    SetCaption(std::move(caption));
    SetKeyPreview(true);
    // A password is never shown, whoever types it.
    for (TextBox* box : {&txtOldPass, &txtNewPass, &txtConfPass}) box->SetPasswordChar("*");
    SetLayout(layout::Column({layout::Field(lblUserName, txtUserName), layout::Field(lblOldPass, txtOldPass),
                              layout::Field(lblNewPass, txtNewPass), layout::Field(lblConfPass, txtConfPass),
                              layout::Buttons({layout::Item(cmdSave), layout::Item(cmdClose)})}));
    // The virtual call is made at the click, when the derived window is fully built, not during
    // this constructor.
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void PasswordChangeForm::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void PasswordChangeForm::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

bool PasswordChangeForm::RequireLogin() {
    // User id 0 means nobody is logged in. After false the window is already unloaded, so the
    // caller must return at once.
    if (Ctx().intUserId != 0) return true;
    MsgBox("No user has been log on currently.", vbInformation, "Informative message");
    Unload();
    return false;
}

void PasswordChangeForm::LimitBoxes() {
    txtUserName.SetLocked(true);
    txtUserName.SetMaxLength(25);
    for (TextBox* box : {&txtOldPass, &txtNewPass, &txtConfPass}) box->SetMaxLength(20);
}

void PasswordChangeForm::RefuseOldPassword(int icon, const std::string& title) {
    const std::string text = "Old password is incorrect.\nPasswords are case sensitive.";
    if (icon)
        MsgBox(text, icon, title);
    else
        MsgBox(text);
    txtOldPass.SetFocus();
}

bool PasswordChangeForm::NewPasswordConfirmed() {
    // "abc " and "abc" agree. Two empty boxes agree as well, so this test alone does not demand a
    // password.
    if (kv::Trim(txtNewPass.Text()) == kv::Trim(txtConfPass.Text())) return true;
    MsgBox("New Password and Confirm New Password are not same.", vbCritical, "Change Password");
    txtNewPass.SetFocus();
    txtNewPass.SetSelStart(static_cast<int>(txtNewPass.Text().size()));
    return false;
}

void PasswordChangeForm::ShowCheckError(const std::exception& e) {
    MsgBox(NumberAndDescription(e), vbOKOnly, "Validation error");
}

void PasswordChangeForm::ShowSaveError(const std::exception& e) {
    // A lock clash has already had its own box when this returns true; a second one would only
    // repeat it.
    if (ShowShellLockClash(e, "Help message - Save bill after some time")) return;
    MsgBox(NumberAndDescription(e), vbOKOnly, "Save Error");
}
