/*
 * Declares the window that gathers the statement's options on top of those it inherits from
 * StockTreeWindow. Criteria turns the controls into the builder's input, and the private handlers
 * check the dates, switch the rate controls and run the report.
 */
#pragma once
// The bank stock statement's option window.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/BankStatement.h"
#include "stock/StockTreeWindow.h"

// "Bank Stock Statement".
class rptBnkStkSt : public StockTreeWindow {
public:
    rptBnkStkSt();

    KV_CONTROL(ui::CheckBox, chRate, "Print with &Rate");
    KV_CONTROL(ui::Frame, FrVal, "Calculate Value By");
    // Five buttons, one for each RateBasis; the index is used as the enum value.
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 5};
    KV_CONTROL(ui::Label, lblRate, "Rate %");
    KV_CONTROL(ui::TextBox, txtRate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::Label, Picture1);
    KV_CONTROL(ui::ProgressBar, PrgBar);

    report::ReportControl cr;

    stock::BnkStkCriteria Criteria() const;

protected:
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void chRate_Click();
    bool DatesOk();
    void cmdOk_Click();
};
