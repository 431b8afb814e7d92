/*
 * Loads a user's menu rights for one section into a tree of tick boxes and writes them back, with
 * a new password if one is typed. Form_Load opens the connection and fills the lists, Show builds
 * the tree and ticks the stored rights, and Save replaces the stored rows with the ticked ones in
 * one transaction. The tags set while building the tree are what later spread a tick from a top
 * menu to everything below it. The user's id and the company taken at load are shared by these
 * steps.
 */
#include "shell/UserMngKest.h"

#include <array>
#include <set>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/ContextNotices.h"
#include "shell/LibFun01.h"
#include "shell/Passwords.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

// The table's order matters: a node can only hang under one already added. Names ending in 0, then
// 1, then 2 give a top menu, its child and its grandchild, and a later name ending in 1 goes under
// the newest top menu.
void BuildRightsTree(TreeView& tree, const std::vector<MenuEntry>& table) {
    Node& root = tree.Nodes.Add("M", "MainMenu");
    root.SetTag("MainMenu");
    std::array<Node*, 6> latest{};  // the latest node by the digit its name ends in
    for (const MenuEntry& e : table) {
        if (e.name.empty()) continue;
        const std::string key(e.name);
        const char last = e.name.back();
        if (last == '0') {
            Node& top = tree.Nodes.Add(root, tvwChild, key, RightsCaption(e.caption));
            top.SetTag(key);
            latest[0] = &top;
        } else if (last >= '1' && last <= '5') {
            // A name ending in 3 looks in slot 2, the newest node ending in 2. If that slot is
            // still empty the entry is left out of the tree.
            Node* parent = latest[last - '1'];
            if (!parent) continue;
            Node& n = tree.Nodes.Add(*parent, tvwChild, key, RightsCaption(e.caption));
            // Climbs to the ancestor directly under the root and stores its text as the tag, so a
            // node at any depth can be matched to its top menu by tvwMenu_NodeCheck.
            Node* top = &n;
            while (top->Parent() && top->Parent() != &root) top = top->Parent();
            n.SetTag(top->Text());
            latest[last - '0'] = &n;
        } else if (last == 'X') {
            Node& n = tree.Nodes.Add(root, tvwChild, key, RightsCaption(e.caption));
            // An item directly under the root is its own top, so it carries its own text as tag.
            n.SetTag(n.Text());
        }
    }
    root.SetExpanded(true);
}

UserMngKest::UserMngKest() : Form("UserMngKest") {
    SetCaption("User Rights");
    cmbUser.SetStyle(vbComboDropdownList);
    cmbModule.SetStyle(vbComboDropdownList);
    txtNewPass.SetPasswordChar("*");
    txtConfPass.SetPasswordChar("*");
    tvwMenu.SetCheckboxes(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblUser, cmbUser), layout::Field(lblModule, cmbModule)}),
         layout::Row({layout::Field(lblNewPass, txtNewPass), layout::Field(lblConfPass, txtConfPass)}),
         layout::Fill(tvwMenu),
         layout::Buttons({layout::Item(cmdShow), layout::Item(cmdSave), layout::Item(cmdCancel),
                          layout::Item(cmdExit)})}));
    cmbUser.Click = [this] { cmbUser_Click(); };
    tvwMenu.NodeCheck = [this](Node& n) { tvwMenu_NodeCheck(n); };
    cmdShow.Click = [this] { cmdShow_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdExit.Click = [this] { Unload(); };
}

void UserMngKest::Form_Load() {
    // The company is fixed here, and both the reading and the saving of rights use its newId.
    company_ = LoadedCompany::Current();
    try {
        cn_.Open(Ctx().strSecPath);
        db::Recordset rs;
        rs.Open(cn_, "select UserId, UserName from UserMst");
        // Each user keeps his id: names are stored as typed and need not differ once trimmed.
        for (; !rs.Eof(); rs.MoveNext()) {
            cmbUser.AddItem(rs["UserName"].ToString());
            // The id travels with the list entry, so the selection leads to a user without a
            // search by name.
            cmbUser.SetItemData(cmbUser.NewIndex(), rs["UserId"].ToLong());
        }
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        Unload();
        return;
    }
    cmbModule.AddItem(GetForm("MDIKest").Caption());
    SetEditing(false);
    cmdSave.SetEnabled(false);
}

// Show against Save and Cancel with the password boxes.
void UserMngKest::SetEditing(bool editing) {
    cmdShow.SetEnabled(!editing);
    cmdShow.SetDefault(!editing);
    for (Control* c : std::initializer_list<Control*>{&cmdSave, &cmdCancel, &txtNewPass, &txtConfPass,
                                                      &lblNewPass, &lblConfPass})
        c->SetEnabled(editing);
}

void UserMngKest::cmbUser_Click() {
    // Clearing the selection leaves userId_ as it was; Show therefore tests the list index, not
    // the id.
    if (cmbUser.ListIndex() >= 0) userId_ = cmbUser.ItemData(cmbUser.ListIndex());
}

void UserMngKest::cmdShow_Click() {
    // Emptied before the checks, so a refused Show leaves no earlier user's tree on screen, and
    // the rebuild does not add the same keys twice.
    tvwMenu.Nodes.Clear();
    if (cmbUser.ListIndex() < 0) {
        MsgBox("Select User ");
        cmbUser.SetFocus();
        return;
    }
    if (cmbModule.ListIndex() < 0) {
        MsgBox("Select Section ");
        cmbModule.SetFocus();
        return;
    }
    SetEditing(true);
    BuildRightsTree(tvwMenu, *menuTable);
    // The password is never shown back: empty boxes keep it.
    txtNewPass.SetText("");
    txtConfPass.SetText("");
    try {
        db::Recordset rs;
        rs.Open(cn_, "select MenuName from UserRights where UserId = ? and SecCd = ? and NewId = ?",
                {userId_, cmbModule.Text(), company_.newId});
        std::set<std::string> granted;
        for (; !rs.Eof(); rs.MoveNext()) granted.insert(rs[0].ToString());
        // Nodes are numbered from 1. Keys are compared trimmed because cmdSave_Click stores them
        // trimmed.
        for (int i = 1; i <= tvwMenu.Nodes.Count(); ++i) {
            Node& n = tvwMenu.Nodes(i);
            if (granted.count(kv::Trim(n.Key()))) n.SetChecked(true);
        }
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
    }
    cmdSave.SetDefault(true);
    tvwMenu.SetFocus();
}

void UserMngKest::tvwMenu_NodeCheck(Node& node) {
    const bool state = node.Checked();
    // The root has no parent and stands for the whole tree, so its state is copied to every node
    // and nothing else is needed.
    if (!node.Parent()) {
        for (int i = 1; i <= tvwMenu.Nodes.Count(); ++i) tvwMenu.Nodes(i).SetChecked(state);
        return;
    }
    // Reaches all levels under a top menu at once, since their tags hold its text. For a node
    // deeper down, the child loop at the end passes the state on instead.
    for (int i = 1; i <= tvwMenu.Nodes.Count(); ++i)
        if (tvwMenu.Nodes(i).Tag() == node.Text()) tvwMenu.Nodes(i).SetChecked(state);
    // Ticks the whole path up to the root, so that a granted item is saved together with the menus
    // that lead to it.
    for (Node* p = node.Parent(); p; p = p->Parent()) p->SetChecked(true);
    if (node.Children() >= 1 && node.Children() <= 5)
        for (Node* child : node.ChildNodes()) child->SetChecked(state);
}

void UserMngKest::cmdSave_Click() {
    if (!CanSaveFor(company_, false)) return;
    // The boxes are compared as typed, but the password is trimmed before it is hashed: "abc "
    // typed twice is stored as the hash of "abc".
    const bool confirmed = txtConfPass.Text() == txtNewPass.Text();
    cmdSave.SetEnabled(false);
    lblNewPass.SetEnabled(false);
    lblConfPass.SetEnabled(false);
    if (!confirmed) {
        MsgBox("Password not Confirmed");
        txtConfPass.SetFocus();
        txtConfPass.SetSelStart(0);
        txtConfPass.SetSelLength(static_cast<int>(txtConfPass.Text().size()));
        return;
    }
    const std::string section = kv::Trim(cmbModule.Text());
    const auto newId = company_.newId;
    try {
        const std::string password = kv::Trim(txtConfPass.Text());
        // An empty new password gives an empty hash, which skips the update of UserMst and keeps
        // the stored password.
        const std::string hash = txtNewPass.Text().empty() ? std::string() : HashPassword(password);
        // The old rights and the new go together or not at all.
        db::Transaction t(cn_);
        if (!hash.empty()) cn_.Execute("Update UserMst set UserPass = ? where UserId = ?", {hash, userId_});
        // A right is the presence of a row: everything for this user, section and company is
        // deleted, and only ticked nodes are inserted again. Unticking a menu therefore needs no
        // statement of its own.
        cn_.Execute("Delete from UserRights where UserId = ? and SecCd = ? and NewId = ?",
                    {userId_, section, newId});
        for (int i = 1; i <= tvwMenu.Nodes.Count(); ++i) {
            const Node& n = tvwMenu.Nodes(i);
            if (!n.Checked()) continue;
            // The key is asked for inside the loop, after the previous row has been inserted, and
            // within the same transaction.
            const long id = db::NextKey(cn_, "UserRights", "UserRightsId");
            cn_.Execute(
                "Insert into UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, Rights) "
                "values (?, ?, ?, ?, ?, ?, '1')",
                {id, newId, userId_, section, section, kv::Trim(n.Key())});
        }
        t.Commit();
    } catch (const std::exception& e) {
        // The transaction object has already been destroyed when this handler runs, so no box
        // waits for the user while it is open.
        if (!ShowShellLockClash(e, "Help message - Save bill after some time"))
            ShowLibraryInfoBox("(User rights) ", e, "Save Error");
        return;
    }
    cmdShow.SetEnabled(true);
    MsgBox("Rights saved.", vbInformation, "Information");
    cmdCancel.SetDefault(true);
}

void UserMngKest::cmdCancel_Click() {
    SetEditing(false);
    txtNewPass.SetText("");
    txtConfPass.SetText("");
    // With both selections cleared, the next Show demands a user and a section again.
    cmbUser.SetListIndex(-1);
    cmbModule.SetListIndex(-1);
    tvwMenu.Nodes.Clear();
    cmbUser.SetFocus();
}
