#pragma once
// "Reminder Letters for Payment": the sundry debtors with a debit balance as on
// a date, ticked ones handed to a letter layout through RemLet under a run id.
#include <vector>

#include "billwise/BillWiseReports.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

class RptRmndLtr : public ui::Form {
public:
    RptRmndLtr();

    KV_CONTROL(ui::Label, lblDate, "Sundry Debitors As On Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::CommandButton, CmdShow, "&Show");
    KV_CONTROL(ui::ListView, LVWAct);
    KV_CONTROL(ui::ProgressBar, PrgBar);
    KV_CONTROL(ui::ComboBox, CboPpr);
    KV_CONTROL(ui::Frame, fraPaper, "Paper");
    KV_CONTROL(ui::OptionButton, OptLtrHead1, "On Letter &Head");
    KV_CONTROL(ui::OptionButton, OptPlain1, "On Plai&n Paper");
    KV_CONTROL(ui::CommandButton, CmdPreVw, "Print Pre&view");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

    report::ReportControl CR;
    long RunId() const { return run_.Id(); }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmdShow_Click();
    void PrintLetters(report::Destination destination);

    report::WorkRun run_ = billwise::ReminderWorkRun();
};
