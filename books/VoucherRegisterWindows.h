#pragma once
// The option windows of the voucher registers and the two day books: each
// hands its vouchers to its layout, the journal and note registers and the
// day books through a run of their work table.
#include <span>
#include <string>

#include "books/VoucherRegisters.h"
#include "platform/report/ReportControl.h"
#include "platform/report/WorkRun.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"

// "From Date", "To Date", the destination and Ok and Close of the registers
// and the day book: the screen chosen at load, a file name only for a file.
class PeriodRegisterWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblFrom, "From Date");
    KV_CONTROL(ui::DatePicker, dtpfrom);
    KV_CONTROL(ui::Label, lblTo, "To Date");
    KV_CONTROL(ui::DatePicker, dtpto);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::InFrame, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    PeriodRegisterWindow(std::string name, std::string caption);
    // The window's place and its dates: From the year's start, To today in the year.
    void Place(int left, int top, int width, int height);
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // The destination on the control; a name refused is refused like no name.
    bool ApplyOutput();
    // The destination, Ok and Close after the window's own criteria in the tab order.
    void OutputLast();
    virtual void Ok() = 0;
};

// The journal, debit note and credit note registers.
class VoucherRunRegister : public PeriodRegisterWindow {
public:
    long lngTempId() const { return run_.Id(); }
    bool blnRecFound() const { return found_; }

protected:
    explicit VoucherRunRegister(books::RegisterKind kind);
    void Form_Load() override;
    void Ok() override;

private:
    books::RegisterKind kind_;
    report::WorkRun run_ = books::RegisterWorkRun();
    bool found_ = false;
};

class frmJVRegRpt : public VoucherRunRegister {
public:
    frmJVRegRpt() : VoucherRunRegister(books::RegisterKind::Journal) {}
};
class frmDebitNoteRegRpt : public VoucherRunRegister {
public:
    frmDebitNoteRegRpt() : VoucherRunRegister(books::RegisterKind::DebitNote) {}
};
class frmCreditNoteRegRpt : public VoucherRunRegister {
public:
    frmCreditNoteRegRpt() : VoucherRunRegister(books::RegisterKind::CreditNote) {}
};

// "Day Book": every voucher of a period, optionally of one prefix.
class frmDayBookRpt : public PeriodRegisterWindow {
public:
    frmDayBookRpt();
    KV_CONTROL(ui::CheckBox, ChkPref, "Filter on Prefix");
    KV_CONTROL(ui::TextBox, TxtPref);

    long lngTempId() const { return run_.Id(); }
    bool blnRecFound() const { return found_; }

protected:
    void Form_Load() override;
    void Ok() override;

private:
    report::WorkRun run_ = books::RegisterWorkRun();
    bool found_ = false;
};

// "Day Book" of one day, the Indian traditional way.
class rptDayBook : public ui::Form {
public:
    rptDayBook();
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Under}};
    KV_CONTROL(ui::ProgressBar, PrgBar1);
    KV_CONTROL(ui::Label, PicPrg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    report::ReportControl Cr;
    long RunId() const { return run_.Id(); }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdOk_Click();

    report::WorkRun run_ = books::TraditionalWorkRun();
};

// The account pair of a register: a name box and a code box that mirror each other.
struct AccountPair {
    ui::ComboBox* name;
    ui::TextBox* code;
    std::span<const std::string> kinds;  // of the code box's accounts; empty: any
};

// The receipt, payment and cash deposit registers: the layout reads the
// year's vouchers itself under the selection the window composes.
class VoucherRegisterWindow : public PeriodRegisterWindow, public EntryWindow {
public:
    KV_CONTROL(ui::Frame, fraAccount, "Cash / Bank Account");
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSelected, "Selected");
    KV_CONTROL(ui::Label, lblAccount, "Account ");
    KV_CONTROL(ui::ComboBox, cboAccount);
    KV_CONTROL(ui::TextBox, txtaccount);

    books::VoucherRegisterKind Kind() const { return kind_; }

protected:
    VoucherRegisterWindow(std::string name, std::string caption, books::VoucherRegisterKind kind);
    void Form_Load() override;
    void Ok() override;

    // The pair's lookups when left, and its list for "Selected".
    void Mirror(AccountPair pair);
    void Select(const AccountPair& pair);
    void All(const AccountPair& pair);
    AccountPair CashBank();
    // What the window adds to the criteria: its line account, sort and list.
    virtual void Criteria(books::VoucherRegisterCriteria& c) { (void)c; }

    books::VoucherRegisterKind kind_;
};

class frmRcptRegRpt : public VoucherRegisterWindow {
public:
    frmRcptRegRpt();
    KV_CONTROL(ui::Frame, fraDebit, "Debit Account");
    KV_CONTROL(ui::OptionButton, optdrall, "All");
    KV_CONTROL(ui::OptionButton, optdrselected, "Selected");
    KV_CONTROL(ui::ComboBox, cbodraccount);
    KV_CONTROL(ui::TextBox, txtdraccount);
    KV_CONTROL(ui::Frame, fraSort, "Sort Options");
    KV_CONTROL(ui::OptionButton, optSortDt, "Sort on date");
    KV_CONTROL(ui::OptionButton, optSortNo, "Sort on document number");
    KV_CONTROL(ui::Label, lblList, "Cheque Deposit List");
    KV_CONTROL(ui::ComboBox, cmbList);

protected:
    void Form_Load() override;
    void Criteria(books::VoucherRegisterCriteria& c) override;

private:
    void PopChqList();
};

class frmPayRegRpt : public VoucherRegisterWindow {
public:
    frmPayRegRpt();
    KV_CONTROL(ui::Frame, fraCredit, "Credit Account");
    KV_CONTROL(ui::OptionButton, optcrall, "All");
    KV_CONTROL(ui::OptionButton, optcrselected, "Selected");
    KV_CONTROL(ui::ComboBox, cbocraccount);
    KV_CONTROL(ui::TextBox, txtcraccount);

protected:
    void Form_Load() override;
    void Criteria(books::VoucherRegisterCriteria& c) override;
};

// "Cash Deposit Register", or with kind 63 the "Cash Withdrawal Register".
class frmCshDepRegRpt : public VoucherRegisterWindow {
public:
    frmCshDepRegRpt();
    void AssignId(int docKind) override;

protected:
    void Form_Load() override;
};
