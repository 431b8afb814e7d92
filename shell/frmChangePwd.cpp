/*
 * Changes the password of whoever is logged in, in the installation database for the super user
 * and in the security database for others. Saving checks the old password against the stored hash,
 * then has the new one confirmed, and only then writes the new hash over the same connection.
 */
#include "shell/frmChangePwd.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/Passwords.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmChangePwd::frmChangePwd() : PasswordChangeForm("frmChangePwd", "Change Password") {}

void frmChangePwd::Form_Load() {
    if (!RequireLogin()) return;
    const auto& c = Ctx();
    if (c.intUserId == -1) {
        // Returns before LimitBoxes, so the box limits apply to ordinary users only.
        txtUserName.SetText(std::string(kSuperUserName));
        return;
    }
    LimitBoxes();
    txtUserName.SetText(
        GetFieldValue(c.cnSec, "select UserName from UserMst where UserId = ?", {c.intUserId}).ToString());
}

void frmChangePwd::cmdSave_Click() {
    const auto& c = Ctx();
    const bool super = c.intUserId == -1;
    db::Connection cn;
    // Checking and saving have a try block each, so that a failure is reported as belonging to the
    // step it came from.
    try {
        cn.Open(super ? c.strSysPath : c.strSecPath);
        db::Recordset rs;
        if (super)
            rs.Open(cn, "select UsPass from ZQCompSettings");
        else
            rs.Open(cn, "select UserPass from UserMst where UserId = ?", {c.intUserId});
        const std::string hash = rs.Eof() ? std::string() : rs[0].ToString();
        // The super user's password counts trimmed, a user's as typed.
        const std::string old = super ? kv::Trim(txtOldPass.Text()) : txtOldPass.Text();
        if (!PasswordMatches(hash, old)) {
            if (super)
                RefuseOldPassword(0, {});
            else
                RefuseOldPassword(vbCritical, "Change Password");
            return;
        }
    } catch (const std::exception& e) {
        ShowCheckError(e);
        return;
    }
    if (!NewPasswordConfirmed()) return;

    // The new password is trimmed by the same rule as the old one is checked: the super user's "
    // abc " is hashed as "abc", an ordinary user's keeps its blanks. With differing rules the
    // stored hash would not match what is typed next time.
    try {
        const std::string hash = HashPassword(super ? kv::Trim(txtNewPass.Text()) : txtNewPass.Text());
        db::Transaction t(cn);
        if (super)
            cn.Execute("Update ZQCompSettings set UsPass = ?", {hash});
        else
            cn.Execute("Update UserMst set UserPass = ? where UserId = ?", {hash, c.intUserId});
        t.Commit();
    } catch (const std::exception& e) {
        ShowSaveError(e);
        return;
    }
    MsgBox("Your password has been changed.", vbInformation, "Change Password");
    Unload();
}
