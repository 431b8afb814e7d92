#pragma once
// The account ledger's option window and its list window. The list reads the
// run and the criteria of its source window, the ledger or the bank book,
// through LedgerSource.
#include <string>

#include "books/Ledger.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

// What a list window reads of the option window that ran it.
class LedgerSource {
public:
    virtual ~LedgerSource() = default;
    virtual long LedgerRunId() const = 0;
    virtual kv::Date LedgerFrom() const = 0;
    virtual kv::Date LedgerTo() const = 0;
    virtual long LedgerAccount() const = 0;
    virtual bool LedgerInterest() const = 0;
};

// What the option windows of the books share: period, account chooser,
// destination and print mode, Ok and Close.
class BookOptionWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Label, lblAct, "Account");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::Frame, frDest, "Destination");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::OptionButton, optPreview, "&Print Preview");
    KV_CONTROL(ui::Label, lblFileName, "File Name");
    KV_CONTROL(ui::TextBox, txtFileName);
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "&Text Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "&Window Mode");
    KV_CONTROL(ui::OptionButton, OptA4, "A4 Size");
    KV_CONTROL(ui::OptionButton, Opt12, "12 inch");
    KV_CONTROL(ui::CheckBox, chSelPg, "Selected Pages");
    KV_CONTROL(ui::Label, lblPgNo, "From Page No. ");
    KV_CONTROL(ui::TextBox, txtPgNo);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, pg);

    report::ReportControl Cr;
    // The first page to print, from the last Ok that reached the printer.
    int FirstPage() const { return firstPage_; }

protected:
    explicit BookOptionWindow(std::string name);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    long AccountId() const;
    // The printer's page and the file's name, after the run; false after the message.
    bool DestinationChecks();
    void Progress(long value, long max);

    virtual void Ok() = 0;

private:
    void SetDestination();
    void txtActCode_Validate(bool& Cancel);
    void cmbActName_Validate(bool& Cancel);

    int firstPage_ = 1;
};

// "Ledger".
class rptLedger : public BookOptionWindow, public LedgerSource {
public:
    rptLedger();
    KV_CONTROL(ui::CheckBox, chkInt, "Calculate interest by rate");
    KV_CONTROL(ui::TextBox, txtIntRate);
    KV_CONTROL(ui::Label, lblRate, "% per year");
    KV_CONTROL(ui::CheckBox, chkActFilt, "Filter on account");
    KV_CONTROL(ui::ComboBox, cmbActFilt);

    long lngActLedgId() const { return run_.Id(); }
    long LedgerRunId() const override { return run_.Id(); }
    kv::Date LedgerFrom() const override { return DTPFrDt.Value(); }
    kv::Date LedgerTo() const override { return DTPToDt.Value(); }
    long LedgerAccount() const override { return AccountId(); }
    bool LedgerInterest() const override { return chkInt.Value() == ui::vbChecked; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Ok() override;

private:
    report::WorkRun run_ = books::LedgerWorkRun();
    long docGroup_ = 0;
};

// "Ledger": one run of the ledger or the bank book.
class frmLedger : public ui::Form {
public:
    frmLedger();
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, lvwLedger);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void OpenLine();
};
