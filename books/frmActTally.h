#pragma once
// "Drill Down": from the account groups to their accounts, an account's
// months, a month's days and a day's voucher lines, and from a line to its
// voucher; Esc goes back up a level. The rows come from books/DrillDown.h.
#include <string_view>

#include "books/DrillDown.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"

class frmActTally : public ui::Form, public EntryWindow {
public:
    frmActTally();

    // The level to show, read from txtAct(0): "GRP", "ACT" or "YER" fill that
    // level; "MON", "DAY" and "TRN" change nothing; any other code unloads.
    void DecideDisp();
    bool Call(std::string_view method, long a, long b) override;

    ui::ControlArray<ui::TextBox> txtAct{this, "txtAct", 2};
    KV_CONTROL(ui::TextBox, txtActGrp);
    KV_CONTROL(ui::TextBox, txtMonthName);
    KV_CONTROL(ui::TextBox, txtMonth);
    KV_CONTROL(ui::TextBox, txtYear);
    KV_CONTROL(ui::TextBox, txtDay);
    KV_CONTROL(ui::Label, lblGrpCap, "Group");
    KV_CONTROL(ui::Label, lblGrp);
    KV_CONTROL(ui::Label, lblActCap, "Account");
    KV_CONTROL(ui::Label, lblAct);
    KV_CONTROL(ui::Label, lblMonthCap, "Month");
    KV_CONTROL(ui::Label, lblMonth);
    KV_CONTROL(ui::Label, lblDayCap, "Day");
    KV_CONTROL(ui::Label, lblDay);
    KV_CONTROL(ui::ListView, lwActGrp);
    KV_CONTROL(ui::ListView, lwAct);
    KV_CONTROL(ui::ListView, lwYear);
    KV_CONTROL(ui::ListView, lwMonth);
    KV_CONTROL(ui::ListView, lwDay);
    KV_CONTROL(ui::Label, PicMsg);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::Frame, fraPrint, "Printing mode");
    KV_CONTROL(ui::OptionButton, optText, "Text mode (Dot matrix printer)");
    KV_CONTROL(ui::OptionButton, optWin, "Graphics mode (Lasor, Inkjet printer)");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The month-end balances of the months level, debit positive, under "Months".
    KV_CONTROL(ui::Chart, chrt);

protected:
    void Form_Load() override;

private:
    void ShowOnly(ui::ListView& list);
    // pg and PicMsg follow a fill; the bar is hidden again after it.
    books::DrillProgress Progress();
    void ProgressDone();
    void FillGrpList();
    void FillActList();
    void FillYearList();
    void FillMonthList();
    void FillDayList();
    void ListKey(ui::ListView& list, int& KeyCode);
    void Escape(ui::ListView& list);
    void Enter(ui::ListView& list);
    void Print();

    // The day list is built again when the days level is shown next.
    bool rebuildDays_ = true;
    bool dayHadLines_ = false;
};
