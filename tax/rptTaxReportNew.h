#pragma once
// "VAT Computation Report": the period, the kind of bills, the layout and the
// destination of the VAT computation; on Ok a view on screen or a workbook.
#include <string>

#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "tax/TaxRun.h"

namespace office {
class Workbook;
}

class rptTaxReportNew : public ui::Form, public EntryWindow {
public:
    rptTaxReportNew();

    // 1: the RG-1 report of the excise panel.
    long lngRg1Rpt = 0;
    int intOptType = 1;
    std::string strTaxType;

    bool SetMember(std::string_view name, long value) override;

    KV_CONTROL(ui::Frame, frameDestination, "Destination");
    KV_CONTROL(ui::OptionButton, otpSales, "Sales All");
    KV_CONTROL(ui::OptionButton, optPurchase, "Purchase All");
    KV_CONTROL(ui::OptionButton, optSalesR, "Sales Re&turn");
    KV_CONTROL(ui::OptionButton, optPurchaseR, "Purchase Return");
    KV_CONTROL(ui::OptionButton, optCashMemo, "Cash Memo");
    KV_CONTROL(ui::OptionButton, optPurMnuf, "Purchase Manufacturing");
    KV_CONTROL(ui::OptionButton, optSalMnuf, "Sales Manufacturing");
    KV_CONTROL(ui::Frame, frTaxOpt, "Tax Option");
    // The layout choice and the Summary/Detail choice are groups of their own.
    KV_CONTROL(ui::Picture, picLayout);
    KV_CONTROL(ui::Picture, picShape);
    KV_CONTROL(ui::OptionButton, optStd, "Standadrd");
    KV_CONTROL(ui::OptionButton, optCustom, "Custom");
    KV_CONTROL(ui::OptionButton, optSummary, "Summary");
    KV_CONTROL(ui::OptionButton, optDetail, "Detail");
    KV_CONTROL(ui::Label, lblTaxType, "Tax Type");
    KV_CONTROL(ui::ComboBox, cmbTaxType);
    KV_CONTROL(ui::Label, lblTaxPer, "Tax %");
    KV_CONTROL(ui::TextBox, txtTaxPer);
    KV_CONTROL(ui::CommandButton, cmdColOpt, "Cus&tomize");
    ui::Label Label1{this, "Label1", 1};
    KV_CONTROL(ui::Frame, frDest, "Destination");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, OptXls, "E&xcel");
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::OptionButton, optText, "Text Mode (A4)");
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::ProgressBar, Pg);
    KV_CONTROL(ui::CommonDialog, SaveDialog);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    // The run as the dialog stands, for the views and the writers.
    tax::TaxCriteria Criteria();
    // The standard workbook of the chosen bills.
    void ExlPrint();
    // The custom workbook: the bills of one tax type and rate.
    void WriteCustomTaxExcel();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void SetLayoutChoice(bool custom);
    void txtTaxPer_KeyPress(int& KeyAscii);
    void cmdColOpt_Click();
    void cmdOk_Click();
    // Asks where the workbook goes and saves it there; a failure gets its box.
    void SaveWorkbook(const office::Workbook& book);
};
