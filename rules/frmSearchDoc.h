#pragma once
// The common picker of one saved document of the current kind (intCurDocId)
// in the open company and year. The choice comes back in lngSelId: the
// document's key, or 0 on Cancel and when the window is closed.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "rules/DocPicker.h"

class frmSearchDoc : public DocPicker {
public:
    frmSearchDoc();

    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillList();

    bool filled_ = false;
};
