#pragma once
// "Report for Party wise Excise Definition": the percentages in force of the
// group and date chosen in the definitions window, listed and printed.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class RptPrtyWEx : public ui::Form {
public:
    RptPrtyWEx();

    KV_CONTROL(ui::Label, lblHeading, "Party wise excise calculation on percentage of MRP");
    KV_CONTROL(ui::ListView, lvwList);
    KV_CONTROL(ui::OptionButton, optText, "Text Mode");
    KV_CONTROL(ui::OptionButton, optGraphics, "Graphics Mode");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
};
