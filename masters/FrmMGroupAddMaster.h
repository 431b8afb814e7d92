#pragma once
// The two small windows the product tree opens to add or edit a main group
// and a sub group. The tree gives what it has selected before it shows one,
// and reads whether the group was saved once it has closed.
#include "masters/ProductGroups.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmMGroupAddMaster : public ui::Form {
public:
    FrmMGroupAddMaster();

    // Given by the opener: a new group or an edit of groupId; a new sub group
    // goes under mainId. saved tells the opener the group was written.
    bool adding = true;
    long groupId = 0;
    bool saved = false;

    KV_CONTROL(ui::Label, lblCode, "Code");
    KV_CONTROL(ui::TextBox, txtCode);
    KV_CONTROL(ui::Label, lblName, "Name");
    KV_CONTROL(ui::TextBox, TxtName);
    KV_CONTROL(ui::Label, lblRemark, "Remarks");
    KV_CONTROL(ui::TextBox, TxtRemark);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    // Fills the boxes from the main group groupId.
    void TxtNameChange();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmdSave_Click();
    long id_ = 0;  // the row edited; 0 for a new one
};

class frmAddPrdGrp : public ui::Form {
public:
    frmAddPrdGrp();

    // Given by the opener: a new group or an edit of groupId; a new sub group
    // goes under mainId. saved tells the opener the group was written.
    bool adding = true;
    long groupId = 0;
    long mainId = 0;
    bool saved = false;

    KV_CONTROL(ui::Label, lblGroup, "Group");
    KV_CONTROL(ui::ComboBox, CboGroup);
    KV_CONTROL(ui::Label, lblCode, "Code");
    KV_CONTROL(ui::TextBox, txtCode);
    KV_CONTROL(ui::Label, lblName, "Name");
    KV_CONTROL(ui::TextBox, TxtName);
    KV_CONTROL(ui::Label, lblRemark, "Remarks");
    KV_CONTROL(ui::TextBox, TxtRemark);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    // Fills the boxes from the sub group groupId.
    void TxtDisplay();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillGroups();
    void SelectMain(long mainId);
    void CmdSave_Click();
    long id_ = 0;
    bool filled_ = false;
};
