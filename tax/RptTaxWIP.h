#pragma once
// The tax register dialog of the three tax-register menu items: the period,
// the account, the tax type, rate and "tax on" percentage, the kind of bills
// and the destination; on Ok, the tax worked back from the product tax
// definitions when asked, then the register.
#include <string>
#include <string_view>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"
#include "tax/TaxRegister.h"

class RptTaxWIP : public ui::Form, public EntryWindow {
public:
    RptTaxWIP();

    // Sets the dialog up for one side: 1 sales, 2 purchase; ShowOrHid 1 shows
    // the product option.
    void SalOrPur(int Indicator, int ShowOrHid);
    bool Call(std::string_view method, long a, long b) override;

    KV_CONTROL(ui::Label, lblFrDt, "Date From");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Label, lblAct, "Select Account");
    KV_CONTROL(ui::ComboBox, CmbActSal);
    KV_CONTROL(ui::ComboBox, CmbActPur);
    KV_CONTROL(ui::Label, lblTaxType, "Tax type");
    KV_CONTROL(ui::ComboBox, CboTax);
    KV_CONTROL(ui::Label, lblTax, "Tax %age");
    KV_CONTROL(ui::TextBox, txtTax);
    KV_CONTROL(ui::Label, lblTaxOn, "Tax %age");
    KV_CONTROL(ui::TextBox, txtTaxON);
    KV_CONTROL(ui::Frame, Frame3, "Report options");
    KV_CONTROL(ui::OptionButton, optSal, "Sales");
    KV_CONTROL(ui::OptionButton, optSalNCM, "Sales && Cash Memo");
    KV_CONTROL(ui::OptionButton, optCashMem, "Cash Memo");
    KV_CONTROL(ui::OptionButton, optSalRet, "Sales Return");
    KV_CONTROL(ui::Frame, Frame2, "Report option");
    KV_CONTROL(ui::OptionButton, optPrd, "&With Products");
    KV_CONTROL(ui::OptionButton, optNoPrd, "Without Products");
    KV_CONTROL(ui::CheckBox, chkRev, "Perform reverse calculation");
    ReportOutput output{this,
                        {.fileBox = ReportOutput::FileBox::InFrame, .caption = "OutPut", .safeName = true}};
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::Label, pic);
    KV_CONTROL(ui::CommonDialog, dlgPrinter);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

    // The options as they stand; the account key as the last lookup left it.
    tax::TaxRegisterCriteria Criteria() const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillAccounts(ui::ComboBox& combo, const char* groupType);
    void LookUpAccount(const ui::ComboBox& combo);
    void PopTempTax();
    void cmdOk_Click();

    int side_ = 1;
    long actId_ = 0;
    std::string actText_;
};
