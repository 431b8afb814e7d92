/*
 * Logs a user in and sets the main window's menus to match. cmdOK_Click clears the current user id
 * and then tries one of two routes, the super user's password in the system database or the
 * UserMst rows of the open company. The shared id ends as -1 for the super user, as the row's
 * UserId for another user and as 0 after a failure. The logout menu action sits here too and takes
 * effect once RegisterLoginActions has run.
 */
#include "shell/frmLoginKest.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"

using namespace ui;

frmLoginKest::frmLoginKest() : Form("frmLoginKest") {
    SetCaption("Login Kestravon");
    SetMDIChild(true);
    Move(3000, 2000, 5925, 3015);
    SetKeyPreview(true);
    txtPassword.SetPasswordChar("*");
    SetLayout(
        layout::Column({layout::Field(lblUserName, txtUserName), layout::Field(lblPassword, txtPassword),
                        layout::Buttons({layout::Item(cmdOK), layout::Item(cmdClose)})}));
    txtUserName.GotFocus = [this] { SelectAllText(txtUserName); };
    txtPassword.GotFocus = [this] { SelectAllText(txtPassword); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmLoginKest::Form_Load() {
    // Taken at load and handed to ApplyUserRights later, so a caption changed in between does not
    // reach that call.
    strSecCd_ = MainWindow().Caption();
    auto& c = Ctx();
    try {
        c.cnSys = db::Connection();
        c.cnSys.Open(c.strSysPath);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        Unload();
    }
}

void frmLoginKest::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmLoginKest::cmdOK_Click() {
    auto& c = Ctx();
    c.intUserId = 0;
    // The trimmed name picks the route, and a failed super user login does not go on to search
    // UserMst.
    const bool ok = kv::Trim(txtUserName.Text()) == kSuperUserName ? LogInSuperUser() : LogInUser();
    if (!ok) {
        MsgBox("User name or Password is not correct..!", vbExclamation, "Login message");
        c.intUserId = 0;
        // The rights of an earlier login never survive a failed one.
        DisableRightsMenus(MainWindow());
        return;
    }
    MsgBox("Welcome " + txtUserName.Text(), vbInformation, "Login success.");
    SetMainStatus(3, "User: " + txtUserName.Text());
    Unload();
    MainWindow().SetFocus();
}

bool frmLoginKest::LogInSuperUser() {
    // A read failure gives no hash, and no hash never matches.
    const std::string hash = GetFieldValue(Ctx().cnSys, "select UsPass from ZQCompSettings").ToString();
    if (!PasswordMatches(hash, kv::Trim(txtPassword.Text()))) return false;
    EnableAllMenus(MainWindow());
    Ctx().intUserId = -1;
    return true;
}

bool frmLoginKest::LogInUser() {
    auto& c = Ctx();
    try {
        db::Recordset rs;
        rs.Open(c.cnSec, "select UserId, UserName, UserPass from UserMst where NewId = ?", {c.intNewId});
        if (rs.Eof()) {
            MsgBox("Not even a single user been defined yet now.!", vbExclamation, "Login Message");
            return false;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            // A mismatch moves on to the next row, so if two rows share a name, the one whose
            // password matches is logged in. The name must match exactly, spaces included.
            if (rs["UserName"].ToString() != txtUserName.Text()) continue;
            if (!PasswordMatches(rs["UserPass"].ToString(), txtPassword.Text())) continue;
            // Set before the rights are applied. If that call throws a db::Error, the catch leads
            // to false and cmdOK_Click puts the id back to 0.
            c.intUserId = static_cast<std::int16_t>(rs["UserId"].ToInt());
            ApplyUserRights(c.intUserId, strSecCd_, c.cnSec, MainWindow(), c.intNewId);
            return true;
        }
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
    }
    return false;
}

namespace {

void mnuLogOut_Click(MDIKest& main) {
    auto& c = Ctx();
    if (c.intUserId == 0) {
        MsgBox("Nobody is logged in", vbExclamation);
        return;
    }
    if (MsgBox("Are you sure you want to log out?", vbYesNo + vbQuestion + vbDefaultButton2,
               "Confirmation message.") != vbYes)
        return;
    // The open company is forgotten just when LogOffUser returns true; otherwise it stays open.
    if (LogOffUser(main)) ForgetOpenCompany(main);
}

}  // namespace

void RegisterLoginActions() { MDIKest::SetMenuAction("mnuLogOut", mnuLogOut_Click); }
