/*
 * Keeps the users of one company in UserMst: a list window, and a modal entry window that adds or
 * edits one user. The list window opens the security connection and takes the company at load,
 * then hands both to the entry window together with the user id, where an empty id means a new
 * user. Saving and deleting first ask CanSaveFor and then write inside a transaction. Once the
 * entry window has closed or a delete has succeeded, the list is read again, so it shows what the
 * database holds.
 */
#include "shell/frmUserMaster.h"

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/ContextNotices.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/Passwords.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kUserIdColumn = 3;  // the hidden sub-item
}

frmUserMaster::frmUserMaster() : Form("frmUserMaster") {
    SetCaption("User Master");
    lvwUsers.SetView(lvwReport);
    lvwUsers.SetFullRowSelect(true);
    lvwUsers.SetGridLines(true);
    lvwUsers.ColumnHeaders.Add("Sr. No.");
    lvwUsers.ColumnHeaders.Add("User Name", 2880);
    lvwUsers.ColumnHeaders.Add("User Short Name", 2160);
    // Width 0 keeps the id out of sight while the row still carries it for editing and deleting.
    lvwUsers.ColumnHeaders.Add("User Id", 0);
    SetLayout(
        layout::Column({layout::Fill(lvwUsers),
                        layout::Buttons({layout::Item(cmdNew), layout::Item(cmdEdit), layout::Item(cmdDelete),
                                         layout::Item(cmdPrint), layout::Item(cmdClose)})}));
    // Column indexes count from 1 and sort keys from 0, where 0 is the item's own text and n is
    // sub-item n. A click on User Name has Index 2 and so sorts by sub-item 1. A second click on
    // the same column leaves the order ascending.
    lvwUsers.ColumnClick = [this](const ColumnHeader& h) {
        lvwUsers.SetSortKey(h.Index - 1);
        lvwUsers.SetSortOrder(lvwAscending);
        lvwUsers.SetSorted(true);
    };
    lvwUsers.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete) DeleteUser();
    };
    cmdNew.Click = [this] { OpenEntry({}); };
    cmdEdit.Click = [this] {
        if (ListItem* item = lvwUsers.SelectedItem()) OpenEntry(item->SubItems(kUserIdColumn));
    };
    cmdDelete.Click = [this] { DeleteUser(); };
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdClose.Click = [this] {
        // The report window can still be loaded after it was shown, so it is unloaded along with
        // the list. The registration test comes first, before GetForm asks for the window by name.
        if (IsFormRegistered("RptTermMst") && GetForm("RptTermMst").Loaded()) GetForm("RptTermMst").Unload();
        Unload();
    };
}

void frmUserMaster::Form_Load() {
    // The user list report arrives with the report windows.
    cmdPrint.SetEnabled(IsFormRegistered("RptTermMst"));
    // The company is taken once here; the list, new entries and deletes keep to it for the life of
    // the window.
    company_ = LoadedCompany::Current();
    try {
        cnSecure.Open(Ctx().strSecPath);
        FillList();
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        Unload();
    }
}

void frmUserMaster::FillList() {
    lvwUsers.ListItems.Clear();
    db::Recordset rs;
    rs.Open(cnSecure, "select * from UserMst where NewId = ? order by UserName", {company_.newId});
    // The serial number follows the name order of the query and is not stored.
    for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
        ListItem& item = lvwUsers.ListItems.Add(std::to_string(n));
        item.SetSubItems(1, rs["UserName"].ToString());
        item.SetSubItems(2, rs["UserSName"].ToString());
        item.SetSubItems(kUserIdColumn, rs["UserId"].ToString());
    }
    // An empty list leaves New as the way on, since editing and deleting need a row. This also
    // runs after the last user has been deleted.
    const bool any = lvwUsers.ListItems.Count() > 0;
    if (!any) MsgBox("There is no record in the User master", vbInformation);
    cmdEdit.SetEnabled(any);
    cmdDelete.SetEnabled(any);
}

void frmUserMaster::OpenEntry(const std::string& userId) {
    auto entry = New<frmUserEntry>();
    // These fields must be set before Show: the entry window reads them on activation, and the
    // modal Show returns when the window has closed.
    entry->cnSecure = cnSecure;
    entry->company = company_;
    entry->lblTermId.SetCaption(userId);
    entry->Show(vbModal);
    FillList();
}

// The checks run in order: a selected row, permission to save for this company, then a
// confirmation whose default button is No, so a stray Enter deletes nothing.
void frmUserMaster::DeleteUser() {
    ListItem* item = lvwUsers.SelectedItem();
    if (!item) return;
    if (!CanSaveFor(company_, false)) return;
    if (MsgBox("Are you sure to delete the entry?", vbYesNo + vbQuestion + vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    const long userId = kv::Val(item->SubItems(kUserIdColumn));
    try {
        // A user's rights go with him, so a later user of the same id starts with none.
        db::Transaction t(cnSecure);
        cnSecure.Execute("Delete from UserRights where UserId = ? and NewId = ?", {userId, company_.newId});
        cnSecure.Execute("Delete from UserMst where UserId = ?", {userId});
        t.Commit();
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        return;
    }
    FillList();
}

void frmUserMaster::cmdPrint_Click() {
    Ctx().intCurDocId = 3;
    Form& report = GetForm("RptTermMst");
    report.SetCaption("User Master Report");
    report.Show(vbModal);
}

// ---- the entry window ----

frmUserEntry::frmUserEntry() : Form("frmUserEntry") {
    SetCaption("Add/Edit User Entry");
    SetKeyPreview(true);
    lblTermId.SetVisible(false);
    txtPass.SetPasswordChar("*");
    txtConf.SetPasswordChar("*");
    SetLayout(layout::Column({layout::Field(lblName, txtName), layout::Field(lblSName, txtSName),
                              layout::Field(lblCode, txtCode), layout::Field(lblPass, txtPass),
                              layout::Field(lblConf, txtConf),
                              layout::Buttons({layout::Item(cmdSave), layout::Item(cmdCancel)})}));
    txtName.GotFocus = [this] { SelectAllText(txtName); };
    txtName.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    txtName.Validate = [this](bool& Cancel) {
        if (txtName.Text().empty() || !Taken("UserName", txtName.Text())) return;
        MsgBox("User Name already exist", vbInformation, "Validation Message");
        txtName.SetText("");
        Cancel = true;
    };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

long frmUserEntry::UserId() const { return kv::Val(lblTermId.Caption()); }

// The list window sets the user after the window has loaded.
void frmUserEntry::Form_Activate() {
    // Activation can happen more than once; the flag keeps a later one from overwriting what has
    // been typed.
    if (!filled_) {
        filled_ = true;
        ShowUser();
    }
    txtName.SetFocus();
}

void frmUserEntry::ShowUser() {
    if (lblTermId.Caption().empty()) return;
    // The password is never shown back: empty boxes keep it.
    db::Recordset rs;
    rs.Open(cnSecure, "select * from UserMst where UserId = ?", {UserId()});
    if (rs.Eof()) return;
    txtName.SetText(rs["UserName"].ToString());
    txtSName.SetText(rs["UserSName"].ToString());
    txtCode.SetText(rs["UserCode"].ToString());
}

void frmUserEntry::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// The column name is joined into the statement because a parameter can stand for a value but not
// for a name, so callers must pass a fixed column name. The user's own row is left out, which lets
// an unchanged name be saved again. NewId is not compared, so a user of another company in the
// same file also counts. For example, " clerk " clashes with "CLERK".
bool frmUserEntry::Taken(const char* column, const std::string& value) const {
    return RecordExists(cnSecure,
                        std::string("select UserId from UserMst where upper(trim(") + column +
                            ")) = upper(trim(?)) and UserId <> ?",
                        {value, UserId()});
}

void frmUserEntry::cmdSave_Click() {
    auto refuse = [](TextBox& box, const char* text) {
        MsgBox(text, vbInformation, "Validation Message");
        box.SetText("");
        box.SetFocus();
    };
    if (txtName.Text().empty()) {
        MsgBox("Enter User Name.", vbInformation, "Validation Message");
        txtName.SetFocus();
        return;
    }
    if (Taken("UserName", txtName.Text())) return refuse(txtName, "User Name already exist");
    if (!txtCode.Text().empty() && Taken("UserCode", txtCode.Text()))
        return refuse(txtCode, "User Code already exist");
    if (!txtSName.Text().empty() && Taken("UserSName", txtSName.Text()))
        return refuse(txtSName, "User Short Name already exist");
    if (txtPass.Text() != txtConf.Text()) {
        MsgBox("The Passward does not match the Confirm Passward, please reenter.", vbInformation,
               "Validation message");
        txtPass.SetFocus();
        return;
    }
    if (!CanSaveFor(company, false)) return;
    const bool isNew = lblTermId.Caption().empty();
    const bool keepPassword = !isNew && txtPass.Text().empty();
    try {
        // Hashing happens before the transaction starts, so the transaction is open just for the
        // writes. An edit with empty password boxes skips it, and the stored hash stays.
        const std::string hash = keepPassword ? std::string() : HashPassword(txtPass.Text());
        db::Transaction t(cnSecure);
        if (isNew) {
            const long id = db::NextKey(cnSecure, "UserMst", "UserId");
            cnSecure.Execute(
                "Insert into UserMst (UserId, UserCode, NewId, UserName, UserSName, UserWinName, UserPass) "
                "values (?, ?, ?, ?, ?, '', ?)",
                {id, txtCode.Text(), company.newId, txtName.Text(), txtSName.Text(), hash});
        } else {
            cnSecure.Execute(
                "Update UserMst set UserCode = ?, NewId = ?, UserName = ?, UserSName = ?, UserWinName = '' "
                "where UserId = ?",
                {txtCode.Text(), company.newId, txtName.Text(), txtSName.Text(), UserId()});
            if (!keepPassword)
                cnSecure.Execute("Update UserMst set UserPass = ? where UserId = ?", {hash, UserId()});
        }
        t.Commit();
    } catch (const std::exception& e) {
        // The general box appears when ShowShellLockClash returns false. Either way the window
        // stays open with the input, so the user can save again.
        if (!ShowShellLockClash(e, "Help message - Save bill after some time"))
            ShowLibraryInfoBox("(User entry) ", e, "Save Error");
        return;
    }
    MsgBox("User Entry Saved.", vbInformation);
    Unload();
}
