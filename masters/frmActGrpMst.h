#pragma once
// The account group master: adds, shows, edits and deletes the company's
// account groups. Groups change without the edit/delete password.
#include <string>

#include "masters/AccountGroups.h"
#include "masters/MasterState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmActGrpMst : public ui::Form {
public:
    frmActGrpMst();

    KV_CONTROL(ui::Label, lblIdCap, "Id");
    KV_CONTROL(ui::Label, lblId);
    KV_CONTROL(ui::Label, lblGrpName, "Group Name");
    KV_CONTROL(ui::TextBox, txtGrpName);
    KV_CONTROL(ui::Label, lblGrpCode, "Group Code");
    KV_CONTROL(ui::TextBox, txtGrpCode);
    KV_CONTROL(ui::Label, lblGrpType, "Group Type");
    KV_CONTROL(ui::ComboBox, cmbGrpType);
    KV_CONTROL(ui::CheckBox, chkPNL, "This is trading account Group");
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdDel, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    MasterMode Mode() const { return mode_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Reset();
    void SetMode(MasterMode mode);
    void EnableEntry(bool on);
    AccountGroup Shown() const;
    void Refuse(GroupFault fault);
    void CmdNew_Click();
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdSearch_Click();
    void cmdDel_Click();

    MasterMode mode_ = MasterMode::Idle;
    bool isNew_ = false;
    // The type the shown group was saved with, kept when it is not one this
    // window offers and the user chooses none.
    std::string storedType_;
    MasterButtons buttons_{CmdNew, CmdEdit, cmdDel, CmdSearch, CmdSave, CmdCancel, cmdClose};
};
