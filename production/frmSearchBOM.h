#pragma once
// "Search for BOM Entry": picks one bill of material of the open company. The
// choice comes back in lngSelId: the bill's key, or 0 on Cancel and when the
// window is closed.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "rules/DocPicker.h"

class frmSearchBOM : public DocPicker {
public:
    frmSearchBOM();

    KV_CONTROL(ui::ListView, lvwBOM);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Activate() override;

private:
    bool filled_ = false;
};
