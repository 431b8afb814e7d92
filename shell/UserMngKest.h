#pragma once
// A user's menu rights, ticked in a tree of the main window's menus.
#include <vector>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"
#include "shell/MenuTable.h"
#include "shell/WorkingContext.h"

// The rights tree of a menu table: root "M", the top menus (names ending in
// "0") under it, a menu ending in 1 to 5 under the latest one ending in the
// digit below, an item ending in "X" under the root.
void BuildRightsTree(ui::TreeView& tree, const std::vector<MenuEntry>& table);

class UserMngKest : public ui::Form {
public:
    UserMngKest();

    KV_CONTROL(ui::Label, lblUser, "&User Name");
    KV_CONTROL(ui::ComboBox, cmbUser);
    KV_CONTROL(ui::Label, lblModule, "&ModuleName");
    KV_CONTROL(ui::ComboBox, cmbModule);
    KV_CONTROL(ui::Label, lblNewPass, "&New Password");
    KV_CONTROL(ui::TextBox, txtNewPass);
    KV_CONTROL(ui::Label, lblConfPass, "Confi&rm New Password");
    KV_CONTROL(ui::TextBox, txtConfPass);
    KV_CONTROL(ui::TreeView, tvwMenu);
    KV_CONTROL(ui::CommandButton, cmdShow, "&Show");
    KV_CONTROL(ui::CommandButton, cmdSave, "Sa&ve");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdExit, "E&xit");

    // The menus the tree offers; the main window's by default.
    const std::vector<MenuEntry>* menuTable = &MenuTree();

protected:
    void Form_Load() override;

private:
    void SetEditing(bool editing);
    void cmbUser_Click();
    void cmdShow_Click();
    void tvwMenu_NodeCheck(ui::Node& node);
    void cmdSave_Click();
    void cmdCancel_Click();

    long userId_ = 0;
    db::Connection cn_;      // the window's own connection to the security file
    LoadedCompany company_;  // the company whose users and rights it shows
};
