#pragma once
// "Daily Stock Account": a finished product's receipts from production and
// its sales with the running balance and each sale's duty; with bSales set
// before it opens, the excise duty report of sales or purchase bills.
#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "stock/DailyStock.h"

class RptDailyStock : public CriteriaWindow {
public:
    RptDailyStock();

    bool bSales = false;

    KV_CONTROL(ui::Frame, fraProduct);
    KV_CONTROL(ui::Label, lblProduct, "Product");
    KV_CONTROL(ui::TextBox, txtPrdCode);
    KV_CONTROL(ui::ComboBox, cboProduct);
    KV_CONTROL(ui::Frame, frmSP);
    KV_CONTROL(ui::OptionButton, optSales, "Sales");
    KV_CONTROL(ui::OptionButton, optPurchase, "Purchase");
    KV_CONTROL(ui::Label, lblFrom, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblTo, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, fraOut, "Out Put");
    KV_CONTROL(ui::TextBox, txtFileName);
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void txtPrdCode_Validate(bool& Cancel);
    void cboProduct_Validate(bool& Cancel);
    void cmdOk_Click();
};
