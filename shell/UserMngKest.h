#pragma once
// A user's menu rights, ticked in a tree of the main window's menus.
#include <vector>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"
#include "shell/MenuTable.h"

// The rights tree of a menu table: root "M", the top menus (names ending in
// "0") under it, a menu ending in 1 to 5 under the latest one ending in the
// digit below, an item ending in "X" under the root.
void BuildRightsTree(ui::TreeView& tree, const std::vector<MenuEntry>& table);
// A menu caption as the tree shows it: every "&" dropped but one between blanks.
std::string RightsCaption(std::string_view caption);

class UserMngKest : public ui::Form {
public:
    UserMngKest();

    ui::Label lblUser{this, "lblUser", "&User Name"};
    ui::ComboBox cmbUser{this, "cmbUser"};
    ui::Label lblModule{this, "lblModule", "&ModuleName"};
    ui::ComboBox cmbModule{this, "cmbModule"};
    ui::Label lblNewPass{this, "lblNewPass", "&New Password"};
    ui::TextBox txtNewPass{this, "txtNewPass"};
    ui::Label lblConfPass{this, "lblConfPass", "Confi&rm New Password"};
    ui::TextBox txtConfPass{this, "txtConfPass"};
    ui::TreeView tvwMenu{this, "tvwMenu"};
    ui::CommandButton cmdShow{this, "cmdShow", "&Show"};
    ui::CommandButton cmdSave{this, "cmdSave", "Sa&ve"};
    ui::CommandButton cmdCancel{this, "cmdCancel", "&Cancel"};
    ui::CommandButton cmdExit{this, "cmdExit", "E&xit"};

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
    db::Connection cn_;  // the window's own connection to the security file
};
