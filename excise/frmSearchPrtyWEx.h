#pragma once
// "Search Definition Date": picks a date on which party-wise definitions were
// made and puts it into the effective date of the definitions window.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmSearchPrtyWEx : public ui::Form {
public:
    frmSearchPrtyWEx();

    KV_CONTROL(ui::ListView, lvwDate);
    ui::ControlArray<ui::CommandButton> cmdOk{this, "cmdOk", 1};
    ui::ControlArray<ui::CommandButton> cmdCancel{this, "cmdCancel", 0};

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void Ok();
};
