#pragma once
// The company's users: the list and the entry window.
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "shell/WorkingContext.h"

class frmUserMaster : public ui::Form {
public:
    frmUserMaster();

    KV_CONTROL(ui::ListView, lvwUsers);
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    db::Connection cnSecure;  // the company's security file; the entry window works on it

protected:
    void Form_Load() override;

private:
    LoadedCompany company_;  // the company whose users the list shows

    void FillList();
    void OpenEntry(const std::string& userId);
    void DeleteUser();
    void cmdPrint_Click();
};

class frmUserEntry : public ui::Form {
public:
    frmUserEntry();

    KV_CONTROL(ui::Label, lblTermId);  // the user's id; empty for a new user
    KV_CONTROL(ui::Label, lblName, "Name :");
    KV_CONTROL(ui::TextBox, txtName);
    KV_CONTROL(ui::Label, lblSName, "Short Name :");
    KV_CONTROL(ui::TextBox, txtSName);
    KV_CONTROL(ui::Label, lblCode, "User Code :");
    KV_CONTROL(ui::TextBox, txtCode);
    KV_CONTROL(ui::Label, lblPass, "Passward:");
    KV_CONTROL(ui::TextBox, txtPass);
    KV_CONTROL(ui::Label, lblConf, "Confirm Passward");
    KV_CONTROL(ui::TextBox, txtConf);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    db::Connection cnSecure;  // set by the list window before showing
    LoadedCompany company;    // the list window's company, set with it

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
