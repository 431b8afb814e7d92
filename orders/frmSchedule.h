#pragma once
// The delivery schedule window of an open order: one class for both kinds
// (frmSOSch for sales orders, frmPOSch for purchase orders). The product grid
// holds the order's lines, the period grid the periods of the line that is
// current; every period of every line stays in the period list.
#include <string>

#include "document/core/DocState.h"
#include "orders/Schedule.h"
#include "platform/ui/Ui.h"

struct ScheduleSetup {
    int docId = 0;  // 1 sales, 2 purchase: the kind in every query and in intCurDocId
    std::string formName, caption;
    std::string partyLabel, orderLabel;
};

class ScheduleWindow : public ui::Form {
public:
    using State = document::DocState;

    // Fg columns.
    enum { cSr, cCode, cName, cType, cTotal, cRate, cPrdId, cCount };
    // fgSch columns.
    enum { pSr, pMonth, pFrom, pTo, pQty, pMonthNo, pId, pCount };

    KV_CONTROL(ui::Label, lblShedule, "Shedule No");
    KV_CONTROL(ui::TextBox, txtShedule);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPShedule);
    KV_CONTROL(ui::Label, lblSoNo, "SO No");
    KV_CONTROL(ui::TextBox, txtSoNo);
    KV_CONTROL(ui::CommandButton, CmdSO, "..");
    KV_CONTROL(ui::Label, lblSoDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPSoNo);
    KV_CONTROL(ui::Label, lblCustomer, "Account");
    KV_CONTROL(ui::TextBox, txtCustomer);
    KV_CONTROL(ui::ComboBox, cboCustomer);
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Label, lblRemarks, "Remarks");
    KV_CONTROL(ui::TextBox, txtRemarks);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::FlexGrid, fgSch);
    KV_CONTROL(ui::ComboBox, CboSch);
    KV_CONTROL(ui::ComboBox, CboMonth);
    KV_CONTROL(ui::DatePicker, DTPFrTo);
    KV_CONTROL(ui::TextBox, txtSGrid);
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdSavePrint, "S&ave && Print");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The schedule in hand; 0 when none.
    long lngTrnId = 0;

    State CurrentState() const { return state_; }
    const orders::SchedulePeriods& Periods() const { return periods_; }
    // The schedule as the controls and the period list hold it.
    orders::OrderSchedule Doc() const;

protected:
    explicit ScheduleWindow(ScheduleSetup setup);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // ---- header, buttons and states (frmSchedule.cpp) ----
    void SetState(State s);
    void ResetWindow();
    void ClearAll();
    void New_Click();
    void Edit_Click();
    void Save_Click(bool thenPrint);
    void Delete_Click();
    void Cancel_Click();
    void Search_Click();
    void Print_Click();
    void Close_Click();
    void PickOrder();
    void ShowHeader(const orders::OrderSchedule& s);
    void ShowLines(const orders::OrderSchedule& s);
    bool LoadShown(long key);
    void Number_Validate(bool& Cancel);
    void ShowReport();

    // ---- the two grids (frmSchedule_grid.cpp) ----
    void BuildGrids();
    bool Entering() const { return document::Entering(state_); }
    int LastLine() const { return Fg.Rows() - 2; }
    bool LineHasProduct(int row) const;
    void ShowPeriods(int line);
    void Fg_KeyPress(int& KeyAscii);
    void Fg_KeyDown(int& KeyCode);
    void FgSch_KeyPress(int& KeyAscii);
    void FgSch_KeyDown(int& KeyCode);
    void DeleteLine(int row);
    void Type_Validate(std::string& text, bool& Cancel);
    void CboSch_Left(bool& Cancel);
    void Month_Validate(std::string& text, bool& Cancel);
    void Month_Write(int row, const std::string& text);
    void CboMonth_Left(bool& Cancel);
    void Date_Validate(int row, std::string& text, bool& Cancel);
    void Qty_Validate(std::string& text, bool& Cancel);
    void Qty_Write(int row, const std::string& text);
    // The period row's checks; accepted, the row is stored and the line's total worked out.
    bool CheckPeriodRow(int row);
    // A line with a product and no quantity holds the user.
    bool CheckLineQty(int row);
    orders::SchedulePeriod PeriodAt(int row) const;
    void ShowLineTotal();
    void HideEditors();

    const ScheduleSetup setup_;
    State state_ = State::Idle;
    bool newSchedule_ = false;
    orders::SchedulePeriods periods_;
    std::uint64_t stamp_ = 0;  // the shown schedule's digest as loaded
    int lineLeft_ = 0, periodLeft_ = 0;
    // The line whose periods the period grid shows.
    int shownLine_ = 0;
    // Enter committed the open list: its leaving check stays out.
    bool committing_ = false;
    // F3 hands the focus to the line's own periods: no line check on the way.
    bool toPeriods_ = false;
    // The period grid is being rebuilt for another line: no row check.
    bool showing_ = false;
    bool drawn_ = false;
};

class frmSOSch : public ScheduleWindow {
public:
    frmSOSch();
};

class frmPOSch : public ScheduleWindow {
public:
    frmPOSch();
};
