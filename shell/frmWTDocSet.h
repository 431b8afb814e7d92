#pragma once
// The document kinds whose documents enter the weighted average rate, as
// eleven boxes each standing for a group of kinds.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmWTDocSet : public ui::Form {
public:
    frmWTDocSet();

    ui::ControlArray<ui::CheckBox> chkDoc{this, "chkDoc", 11};
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");

protected:
    void Form_Load() override;

private:
    void cmdSave_Click();
};
