#pragma once
// The option windows of the bill-wise reports: one account's pending or
// adjusted bills, one group's pending bills, one account's ageing, and the
// chooser among them. Each fills TmpBW under a run id of its own (the previous
// run's rows deleted first, "&Close" deletes the last; the close box leaves
// them) and hands the run to its layout.
#include <cstdint>
#include <string>

#include "billwise/BillWiseReports.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

// What the three bill-wise report windows share: the account (or group)
// pickers, the as-on date, the destination and print mode, OK and Close.
class BillWiseReportForm : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblAct, "Account");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::Label, lblToDt, "As on Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    ReportOutput output{
        this,
        {.fileBox = ReportOutput::FileBox::InFrame, .caption = "Destination", .emptyFileToScreen = true}};
    KV_CONTROL(ui::Frame, fraMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "&Text Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "&Window Mode");
    KV_CONTROL(ui::CheckBox, chSelPg, "Selected Pages");
    KV_CONTROL(ui::Label, lblPgNo, "From Page No. ");
    KV_CONTROL(ui::TextBox, txtPgNo);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;
    long RunId() const { return run_.Id(); }

protected:
    // byGroup: the pickers choose an account group instead of an account.
    BillWiseReportForm(std::string name, bool byGroup);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The chosen account or group (0 when none).
    std::int64_t ChosenId() const;
    // Deletes the previous run, takes a new run id.
    long TakeRun();
    // The destination and the run itself.
    void RunReport(const std::string& layout, const report::ReportSettings& settings);
    ui::layout::Node CommonBottom();

    report::WorkRun run_ = billwise::BillWiseWorkRun();

private:
    void txtActCode_Validate(bool& Cancel);
    void cmbActName_Validate(bool& Cancel);
    void SetDestination();
    bool byGroup_;
};

class rptBWOST : public BillWiseReportForm {
public:
    rptBWOST();
    KV_CONTROL(ui::Frame, fraRpt, "Report options");
    KV_CONTROL(ui::OptionButton, optPend, "P&ending bills.");
    KV_CONTROL(ui::OptionButton, optPendLet, "P&ending bills with letter");
    KV_CONTROL(ui::OptionButton, optAdj, "&Adjusted bills");
    KV_CONTROL(ui::Frame, fraBills, "Bills options");
    KV_CONTROL(ui::OptionButton, optAll, "Show all documents");
    KV_CONTROL(ui::OptionButton, optSal, "Sales bills only");
    KV_CONTROL(ui::OptionButton, optPur, "Purchase bills only");
    KV_CONTROL(ui::CheckBox, chkInt, "Calculate interest by rate");
    KV_CONTROL(ui::TextBox, txtIntRate);

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

class rptBWOSTGrp : public BillWiseReportForm {
public:
    rptBWOSTGrp();
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Frame, fraSide, "Recievables or payables");
    KV_CONTROL(ui::OptionButton, optRec, "Receivable");
    KV_CONTROL(ui::OptionButton, optPay, "Payable");
    KV_CONTROL(ui::OptionButton, optAllTrn, "All transactions");
    KV_CONTROL(ui::Frame, fraDocs, "Document options");
    KV_CONTROL(ui::OptionButton, optSalPur, "Sales / Purchase bills");
    KV_CONTROL(ui::OptionButton, optAll, "All documents");

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

class rptBWAgin : public BillWiseReportForm {
public:
    rptBWAgin();
    KV_CONTROL(ui::Label, lblAge,
               "<--------------------------------------Ageing period days-------------------------------->");
    KV_CONTROL(ui::Label, lblP1, "1 <=");
    KV_CONTROL(ui::Label, lblP2, "2 > & <=");
    KV_CONTROL(ui::Label, lblP3, "3 > & <=");
    KV_CONTROL(ui::Label, lblP4, "4 >");
    KV_CONTROL(ui::TextBox, txtAge1);
    KV_CONTROL(ui::TextBox, txtAge2);
    KV_CONTROL(ui::TextBox, txtAge3);
    KV_CONTROL(ui::OptionButton, optRec, "Receivable");
    KV_CONTROL(ui::OptionButton, optPay, "P&ayable");

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

class frmBillWOpts : public ui::Form {
public:
    frmBillWOpts();
    KV_CONTROL(ui::Label, lblOpts, "Bill wise reports options");
    KV_CONTROL(ui::OptionButton, optAct, "Bill Wise Adjustment Report - Account");
    KV_CONTROL(ui::OptionButton, optAge, "Bill Wise Adjustment Report - Aging");
    KV_CONTROL(ui::OptionButton, optGrp, "Bill Wise Adjustment Report - Group");
    KV_CONTROL(ui::CommandButton, cmdNext, ">> &Next");
    KV_CONTROL(ui::CommandButton, cmdClose, "X C&lose");

private:
    void cmdNext_Click();
};
