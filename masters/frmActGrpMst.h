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

    masters::MasterMode Mode() const { return mode_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Reset();
    void SetMode(masters::MasterMode mode);
    void EnableEntry(bool on);
    masters::AccountGroup Shown() const;
    void Refuse(masters::GroupFault fault);
    void CmdNew_Click();
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdSearch_Click();
    void cmdDel_Click();

    masters::MasterMode mode_ = masters::MasterMode::Idle;
    bool isNew_ = false;
    // The type the shown group was saved with, kept when it is not one this
    // window offers and the user chooses none.
    std::string storedType_;
    masters::MasterButtons buttons_{CmdNew, CmdEdit, cmdDel, CmdSearch, CmdSave, CmdCancel, cmdClose};
};
