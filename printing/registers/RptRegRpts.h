#pragma once
// "Registration Reports": the sales register (standard or labour charges) or
// the purchase register of a period, for all parties or one, as intDecide
// says. Every menu choice opens a copy of its own.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"

class RptRegRpts : public ui::Form, public EntryWindow {
public:
    RptRegRpts();

    int intDecide = 0;
    bool SetMember(std::string_view name, long value) override;

    KV_CONTROL(ui::Label, lblFrDt, "From Date :");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date :");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, fraParty, "Party Option");
    KV_CONTROL(ui::Label, lblParty, "Parties :");
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSel, "Select");
    KV_CONTROL(ui::ComboBox, cmbParty);
    ReportOutput output;
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdOk_Click();
};
