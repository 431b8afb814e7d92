/*
 * Declares a form whose controls are public members while its event handlers are private, so
 * outside code can read or set a choice but cannot call a click handler. Two button arrays hold
 * the one-of-several choices, and the check boxes can be ticked independently of them. The period
 * is held as two dates beside the labels.
 */
#pragma once
// "Generate Year": adds the next financial year (or the one before) to the
// open company, carrying balances, stock and pending links into a next year.
#include "platform/base/Date.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmGenYear : public ui::Form {
public:
    frmGenYear();

    KV_CONTROL(ui::Frame, fraOption, "Select Option");
    KV_CONTROL(ui::Frame, fraCarry, "Carry Balances / Stock");
    KV_CONTROL(ui::Frame, fraRate, "Get Rate by");
    KV_CONTROL(ui::Label, lblCompCap, "Company Name :");
    KV_CONTROL(ui::Label, lblCurCap, "Current Period :");
    KV_CONTROL(ui::Label, lblNextCap, "Next Period");
    KV_CONTROL(ui::Label, lblCompName);
    KV_CONTROL(ui::Label, lblCurDate);
    KV_CONTROL(ui::Label, lblNextDate);
    // The click handler takes the index of the pressed button, so both buttons share one method.
    ui::ControlArray<ui::OptionButton> optYear{this, "optYear", 2};
    KV_CONTROL(ui::CheckBox, ChOvrWrt, "Overwrite Existing Data");
    KV_CONTROL(ui::CheckBox, ChClD, "Close on Date");
    KV_CONTROL(ui::DatePicker, DTPClDate);
    KV_CONTROL(ui::CheckBox, chActBal, "Carry Account Balances");
    KV_CONTROL(ui::CheckBox, chPrdStk, "Carry Product Stock");
    KV_CONTROL(ui::CheckBox, ChLink, "Carry Links");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 5};
    KV_CONTROL(ui::CommandButton, cmdGenerate, "&Generate");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::CommandButton, CmdHelp, "&Help");
    KV_CONTROL(ui::Label, PicPrg);
    KV_CONTROL(ui::Label, pic);
    KV_CONTROL(ui::ProgressBar, PrgBar);

    // Real dates, kept apart from the text of the labels; being public, they can be read or
    // changed from outside the form.
    kv::Date dtNewFr, dtNewTo;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void optYear_Click(int index);
    void ChClD_Click();
    void ChOvrWrt_Click();
    void DTPClDate_Change();
    void cmdGenerate_Click();
    void ShowNextDate();
    void PrintLine(const std::string& text);
    void ClearProgress();
};
