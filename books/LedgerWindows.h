#pragma once
// The account ledger's option window and its list window. The list reads the
// run and the criteria of its source window, the ledger or the bank book,
// through LedgerSource.
#include <string>

#include "books/BookListWindow.h"
#include "books/BookOptionWindow.h"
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
    // The run to the printer, a file or the preview.
    void Print();

    report::WorkRun run_ = books::LedgerWorkRun();
    long docGroup_ = 0;
};

// "Ledger": one run of the ledger or the bank book.
class frmLedger : public BookListWindow {
public:
    frmLedger();

protected:
    void Form_Load() override;
};
