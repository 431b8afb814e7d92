#pragma once
// "Excise Opening Balance": the excise credit openings of the open company and
// year, entered by hand; saved, the window closes.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmExOpBal : public ui::Form {
public:
    FrmExOpBal();

    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPOpDate);
    KV_CONTROL(ui::Label, lblEx, "Excise Opening Balance");
    KV_CONTROL(ui::TextBox, TxtExAmt);
    KV_CONTROL(ui::Label, lblET, "Edu. Cess. Opening Balance");
    KV_CONTROL(ui::TextBox, TxtETAmt);
    KV_CONTROL(ui::Label, lblHEC, "HECess Opening Balance");
    KV_CONTROL(ui::TextBox, txtHECAmt);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmdSave_Click();
};
