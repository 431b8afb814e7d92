/*
 * Makes sure a super user password exists before the program goes on. AskFirstSuperUserPassword
 * looks for a stored hash and, if there is none, shows the form modally; the form checks the two
 * entries and stores the hash over its own connection. The two share no variable: the caller
 * learns the outcome by reading the database again.
 */
#include "shell/frmSuperUserPwd.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Gives an empty string when the table has no row, which the caller takes as no password given
// yet.
std::string StoredSuperUserHash(const db::Connection& sys) {
    db::Recordset rs;
    rs.Open(sys, "select UsPass from ZQCompSettings");
    return rs.Eof() ? std::string() : rs[0].ToString();
}

}  // namespace

frmSuperUserPwd::frmSuperUserPwd() : Form("frmSuperUserPwd") {
    SetCaption("Super User Password");
    SetKeyPreview(true);
    txtPassword.SetPasswordChar("*");
    txtConfirm.SetPasswordChar("*");
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    SetLayout(layout::Column({layout::Item(lblInfo), layout::Field(lblPassword, txtPassword),
                              layout::Field(lblConfirm, txtConfirm),
                              layout::Buttons({layout::Item(cmdOK), layout::Item(cmdCancel)})}));
    txtPassword.GotFocus = [this] { SelectAllText(txtPassword); };
    txtConfirm.GotFocus = [this] { SelectAllText(txtConfirm); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

void frmSuperUserPwd::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSuperUserPwd::cmdOK_Click() {
    // The login compares the super user's password trimmed.
    const std::string password = kv::Trim(txtPassword.Text());
    if (password.empty()) {
        MsgBox("Enter the password.", vbInformation, "Validation Message");
        txtPassword.SetFocus();
        return;
    }
    // Both entries are compared trimmed, so a stray space at either end does not count as a
    // difference.
    if (password != kv::Trim(txtConfirm.Text())) {
        MsgBox("New Password and Confirm New Password are not same.", vbCritical, "Change Password");
        txtConfirm.SetFocus();
        SelectAllText(txtConfirm);
        return;
    }
    db::Connection sys;
    try {
        sys.Open(Ctx().strSysPath);
        const std::string hash = HashPassword(password);
        db::Transaction t(sys);
        // An update that touches 0 rows means the table is still empty, so the row is inserted
        // instead. Both statements lie in one transaction, and an exception before Commit leaves
        // nothing stored.
        if (sys.Execute("Update ZQCompSettings set UsPass = ?", {hash}) == 0)
            sys.Execute("Insert into ZQCompSettings (UsPass) values (?)", {hash});
        t.Commit();
    } catch (const std::exception& e) {
        MsgBox(std::string("The password could not be saved.\n") + e.what(), vbCritical, "Save Error");
        return;
    }
    Unload();
}

// Returns false only when the database can be read and still holds no password after the dialog;
// the caller should then end the program.
bool AskFirstSuperUserPassword() {
    // An empty file would be made a database by opening it: the main window reports it as it is.
    if (db::ReadDatabaseVersion(Ctx().strSysPath) < 0) return true;
    db::Connection sys;
    try {
        sys.Open(Ctx().strSysPath);
        if (!StoredSuperUserHash(sys).empty()) return true;
        New<frmSuperUserPwd>()->Show(vbModal);
        // Read again because the dialog returns in the same way after Cancel as after a save.
        if (!StoredSuperUserHash(sys).empty()) return true;
    } catch (const db::Error&) {
        // The main window's load reports an installation database it cannot open.
        return true;
    }
    MsgBox("The super user's password has not been given.\nThe program ends.", vbCritical,
           "Critical message");
    return false;
}
