#pragma once
// The trial balance and the schedules: their option windows on the books'
// option window, and their list windows. The lists read the run of the option
// window once, when they load.
#include <string>
#include <string_view>

#include "books/BookOptionWindow.h"
#include "books/TrialBalance.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"

// "Trial Balance".
class rptTotBal : public BookOptionWindow {
public:
    rptTotBal();
    long lngTBWrkId() const { return run_.Id(); }

protected:
    void Form_Unload(int& Cancel) override;
    void Ok() override;

private:
    void Output();
    void HandOff();

    report::WorkRun run_ = books::BalanceWorkRun();
};

// "Total Balance": one trial balance run; Enter or a double-click on a line
// opens the drill-down browser at its group or account.
class frmTotBal : public ui::Form {
public:
    frmTotBal();
    KV_CONTROL(ui::ListView, lvwTotBal);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void OpenLine();
};

// "Schedule": the accounts of one group; the menu fixes the group of the
// sundry debtors (4) or creditors (5) through lngActGrpId, 0 lets the user pick.
class RptSchedule : public BookOptionWindow, public EntryWindow {
public:
    RptSchedule();
    KV_CONTROL(ui::Label, lblActGrp, "Account Group");
    KV_CONTROL(ui::CheckBox, ChkPhone, "with Phone No");

    long lngActGrpId = 0;
    long lngTBWrkId() const { return run_.Id(); }
    bool SetMember(std::string_view name, long value) override;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Ok() override;

private:
    long GroupId() const;
    void txtActCode_Validate(bool& Cancel);
    void cmbActName_Validate(bool& Cancel);
    // The output of the run; false when a destination check stopped it.
    bool Output();
    void HandOff(report::Destination destination);

    report::WorkRun run_ = books::BalanceWorkRun();
};

// "Schedule": the list of one schedule run.
class FrmSchedule : public ui::Form {
public:
    FrmSchedule();
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, lvwTotBal);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
};
