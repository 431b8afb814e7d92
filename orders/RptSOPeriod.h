#pragma once
// The order period reports: the orders of a kind dated within a period of
// the open year, by date (RptSODatewise), by product (RptSOPrdWse) or by party
// (RptSOPrtyWse). Each keeps the kind the menu gave it, whatever other windows
// put in intCurDocId meanwhile.
#include "orders/OrderPrint.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"

class OrderPeriodWindow : public ui::Form, public EntryWindow {
public:
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, fraFilter);
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSelected, "Selected");
    KV_CONTROL(ui::Label, lblSelected, "Selected");
    KV_CONTROL(ui::ComboBox, CmbSelected);
    ReportOutput output;
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

    void AssignId(int docKind) override;
    int Kind() const { return kind_; }

protected:
    OrderPeriodWindow(std::string name, orders::OrderPeriod by);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmbSelected_Validate(bool& Cancel);
    void cmdOk_Click();
    const orders::OrderPeriod by_;
    int kind_ = 0;  // 0 until the menu names one: the kind in intCurDocId at load
};

class RptSODatewise : public OrderPeriodWindow {
public:
    RptSODatewise();
};
class RptSOPrdWse : public OrderPeriodWindow {
public:
    RptSOPrdWse();
};
class RptSOPrtyWse : public OrderPeriodWindow {
public:
    RptSOPrtyWse();
};
