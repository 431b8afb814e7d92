/*
 * Changes the company's edit/delete password, kept as a hash in the open company's NewMst row. The
 * old password is checked first, then the new one is confirmed, hashed and written through the
 * shared system connection.
 */
#include "shell/frmChnPwdEdt.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmChnPwdEdt::frmChnPwdEdt() : PasswordChangeForm("frmChnPwdEdt", "Change Edit/Del Password") {}

void frmChnPwdEdt::Form_Load() {
    if (!RequireLogin()) return;
    LimitBoxes();
}

void frmChnPwdEdt::cmdSave_Click() {
    const auto& c = Ctx();
    try {
        db::Recordset rs;
        rs.Open(c.cnSys2, "Select EdtDelPass from NewMst where NewId = ?", {c.intNewId});
        const std::string hash = rs.Eof() ? std::string() : rs[0].ToString();
        if (!PasswordMatches(hash, txtOldPass.Text())) {
            RefuseOldPassword(0, {});
            return;
        }
    } catch (const std::exception& e) {
        ShowCheckError(e);
        return;
    }
    if (!NewPasswordConfirmed()) return;

    // The context is const here, and the copy designates the same open file, so no second
    // connection is made.
    db::Connection cn = c.cnSys2;
    // The cut comes before the trim: two blanks followed by fourteen letters leave thirteen
    // letters to hash.
    try {
        // Only the first fifteen characters count, without surrounding blanks.
        const std::string hash = HashPassword(kv::Trim(txtNewPass.Text().substr(0, 15)));
        db::Transaction t(cn);
        cn.Execute("Update NewMst set EdtDelPass = ? where NewId = ?", {hash, c.intNewId});
        t.Commit();
    } catch (const std::exception& e) {
        ShowSaveError(e);
        return;
    }
    MsgBox("Edit/Delete Passward has been changed successfully.");
    Unload();
}
