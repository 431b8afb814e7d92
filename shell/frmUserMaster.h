#pragma once
// The company's users: the list and the entry window.
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmUserMaster : public ui::Form {
public:
    frmUserMaster();

    ui::ListView lvwUsers{this, "lvwUsers"};
    ui::CommandButton cmdNew{this, "cmdNew", "&New"};
    ui::CommandButton cmdEdit{this, "cmdEdit", "&Edit"};
    ui::CommandButton cmdDelete{this, "cmdDelete", "&Delete"};
    ui::CommandButton cmdPrint{this, "cmdPrint", "&Print"};
    ui::CommandButton cmdClose{this, "cmdClose", "&Close"};

    db::Connection cnSecure;  // the company's security file; the entry window works on it

protected:
    void Form_Load() override;

private:
    void FillList();
    void OpenEntry(const std::string& userId);
    void DeleteUser();
    void cmdPrint_Click();
};

class frmUserEntry : public ui::Form {
public:
    frmUserEntry();

    ui::Label lblTermId{this, "lblTermId"};  // the user's id; empty for a new user
    ui::Label lblName{this, "lblName", "Name :"};
    ui::TextBox txtName{this, "txtName"};
    ui::Label lblSName{this, "lblSName", "Short Name :"};
    ui::TextBox txtSName{this, "txtSName"};
    ui::Label lblCode{this, "lblCode", "User Code :"};
    ui::TextBox txtCode{this, "txtCode"};
    ui::Label lblPass{this, "lblPass", "Passward:"};
    ui::TextBox txtPass{this, "txtPass"};
    ui::Label lblConf{this, "lblConf", "Confirm Passward"};
    ui::TextBox txtConf{this, "txtConf"};
    ui::CommandButton cmdSave{this, "cmdSave", "&Save"};
    ui::CommandButton cmdCancel{this, "cmdCancel", "&Cancel"};

    db::Connection cnSecure;  // set by the list window before showing

protected:
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void ShowUser();
    long UserId() const;
    // True when another user has the value in the column (capitals, trimmed).
    bool Taken(const char* column, const std::string& value) const;
    void cmdSave_Click();

    bool filled_ = false;
};
