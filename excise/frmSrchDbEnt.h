#pragma once
// "Search Debit Entry": the excise debit entries of the year; the chosen one
// handed back in lngSelId (0 on Cancel).
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmSrchDbEnt : public ui::Form {
public:
    frmSrchDbEnt();

    KV_CONTROL(ui::ListView, lvwDoc);
    ui::ControlArray<ui::CommandButton> cmdDoc{this, "cmdDoc", 2};

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void Choose(const ui::ListItem* item);
    long chosen_ = 0;
};
