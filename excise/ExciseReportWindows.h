#pragma once
// The excise registers' windows: the excise ledger of a month with its
// Consider flags, and the option windows of the PLA report, the CENVAT
// register and the E.R.-1 return. The runs and settings live in
// excise/ExciseReports.
#include "excise/ExciseReports.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "shell/ReportWindow.h"

// "Excise Ledger": a month's excise credit account; y or n in the Consider
// column of a sale, Save writes the flags and closes.
class FrmExLedger : public ui::Form {
public:
    FrmExLedger();

    KV_CONTROL(ui::Label, lblDate, "Date : ");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::CommandButton, CmdShow, "S&how");
    KV_CONTROL(ui::FlexGrid, FG);
    KV_CONTROL(ui::Label, lblCrCap, "Ex CrAmt Tot");
    KV_CONTROL(ui::Label, lblCrAmtTot);
    KV_CONTROL(ui::Label, lblDrCap, "Ex DrAmt Tot");
    KV_CONTROL(ui::Label, lblDrAmtTot);
    KV_CONTROL(ui::Label, lblClCap, "Ex Closing Balance");
    KV_CONTROL(ui::Label, LblClBal);
    KV_CONTROL(ui::Label, lblEDCrCap, "E Cess CrAmt Tot");
    KV_CONTROL(ui::Label, lblEDCrAmtTot);
    KV_CONTROL(ui::Label, lblEDDrCap, "ECess DrAmt Tot");
    KV_CONTROL(ui::Label, lblEDDrAmtTot);
    KV_CONTROL(ui::Label, lblEDClCap, "ECess Closing Balance");
    KV_CONTROL(ui::Label, LblEDClBal);
    KV_CONTROL(ui::Label, lblHECrCap, "HECess CrAmt Tot");
    KV_CONTROL(ui::Label, lblHECrAmtTot);
    KV_CONTROL(ui::Label, lblHEDrCap, "HECess DrAmt Tot");
    KV_CONTROL(ui::Label, lblHEDrAmtTot);
    KV_CONTROL(ui::Label, lblHEClCap, "HECess Closing Balance");
    KV_CONTROL(ui::Label, LblHEClBal);
    KV_CONTROL(ui::Frame, fraPrint, "Print Option");
    KV_CONTROL(ui::OptionButton, optPrnView, "Print Preview");
    KV_CONTROL(ui::OptionButton, optPrint, "Print");
    KV_CONTROL(ui::CommandButton, cmbPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    report::ReportControl Cr;

    // The grid's columns.
    static constexpr int kConsider = 11, kExBalance = 12, kEx1Id = 15, kDocId = 16, kCols = 17;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillExLedger();
    void RecalcExLedger();
    void FG_KeyPress(int& KeyAscii);
    void CmdSave_Click();
    void cmbPrint_Click();
    void ShowBalances(int row, const excise::DutyHeads& b);

    excise::ExLedger ledger_;
    report::WorkRun print_ = excise::ExLedgerWorkRun();
};

// The period, the output frame, Ok and Close of the three register windows:
// the dates fitted into the year when left, the period checked on Ok.
class ExcisePeriodWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblFrDt, "From :");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To :");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    ReportOutput output{
        this, {.fileBox = ReportOutput::FileBox::Outside, .caption = "Destination", .safeName = true}};
    KV_CONTROL(ui::ProgressBar, PrgBar1);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    explicit ExcisePeriodWindow(std::string name);
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // The period passed its checks.
    virtual void Print() = 0;
    // The box of a failed step of the print, in the window's words.
    virtual void PrintFailed(const std::exception& e);

private:
    void cmdOk_Click();
};

// "PLA Report": the PLA account current of a period.
class RptPLA : public ExcisePeriodWindow {
public:
    RptPLA();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Print() override;

private:
    report::WorkRun run_ = excise::PlaWorkRun();
};

// "CENVAT Report": the credit-moving excise lines of a period.
class RptCENVAT : public ExcisePeriodWindow {
public:
    RptCENVAT();

protected:
    void Form_Load() override;
    void Print() override;
};

// "FORM E.R.-1": the monthly return; its rows go with the window.
class RptER1 : public ExcisePeriodWindow {
public:
    RptER1();
    long RunId() const { return run_.Id(); }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Print() override;
    void PrintFailed(const std::exception& e) override;

private:
    report::WorkRun run_ = excise::ER1WorkRun();
};
