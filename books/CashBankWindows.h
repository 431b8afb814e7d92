#pragma once
// The cash book's and the bank book's option windows and the cash book's
// list window. The bank book shows its run in the ledger's list window.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "books/BookOptionWindow.h"
#include "books/BookPrints.h"
#include "books/CashBank.h"
#include "books/LedgerWindows.h"
#include "platform/report/WorkRun.h"
#include "platform/ui/Ui.h"

// What the cash and bank books' windows share: one run per opening, the run
// deleted when the window goes, the text and page prints.
class BookRunWindow : public BookOptionWindow {
public:
    long lngActLedgId() const { return run_.Id(); }

protected:
    BookRunWindow(std::string name, BookOptionLook look, books::BookKind kind);
    void Form_Unload(int& Cancel) override;

    using Rows = std::vector<books::LedgerRow>;
    // What a book shows and prints its own way.
    struct BookOutputs {
        std::function<void()> screen;
        std::string textFile;  // of the printer's text print, in the program folder
        std::string pageTag;   // of the page print's box
        std::function<void(print::TextPageWriter&, const Rows&, const books::BookHeading&)> text;
        std::function<void(print::Printer&, const Rows&, const books::BookHeading&, int firstPage)> page;
    };
    // Ok past the book's own checks: the destination's checks, then one run
    // (Ok disabled), then the output.
    void RunAndOutput(const BookOutputs& o);

    // The rate (percent a year) the book reckons interest at; none for no interest.
    virtual std::optional<double> InterestRate() const { return std::nullopt; }

private:
    // The run into ActLedg; false after the box, with nothing kept of it.
    bool Run();
    // The text print into the file, sent to the company's printer when asked
    // and the print starts at page 1; a send that fails shows its box. False
    // after the box when the print cannot be written.
    bool Text(const std::string& fileName, bool toPrinter, int firstPage,
              const std::function<void(print::TextPageWriter&)>& write);
    // The printer's print; a failure shows the box tagged tag.
    void Page(const std::string& tag, const std::function<void(print::Printer&)>& print);
    books::BookHeading Heading() const;

protected:
    report::WorkRun run_;
    books::BookKind kind_;
};

// "Cash Ledger".
class rptLedgerCash : public BookRunWindow {
public:
    rptLedgerCash();
    KV_CONTROL(ui::Frame, frBal, "Balances");
    KV_CONTROL(ui::ControlArray<ui::OptionButton>, optBal, 2);  // 0 "&Daily", 1 "&Monthly"

    books::Balancing CashBalancing() const {
        return optBal(0).Value() ? books::Balancing::Daily : books::Balancing::Monthly;
    }

protected:
    void Form_Load() override;
    void Ok() override;
};

// "Cash Ledger": one run of the cash book.
class frmLedgerCash : public BookListWindow {
public:
    frmLedgerCash();

protected:
    void Form_Load() override;
};

// "Bank Ledger".
class rptLedgerBank : public BookRunWindow, public LedgerSource {
public:
    rptLedgerBank();
    KV_CONTROL(ui::CheckBox, chkInt, "Calculate interest by rate");
    KV_CONTROL(ui::TextBox, txtIntRate);
    KV_CONTROL(ui::Label, lblRate, "% per year");

    long LedgerRunId() const override { return run_.Id(); }
    kv::Date LedgerFrom() const override { return DTPFrDt.Value(); }
    kv::Date LedgerTo() const override { return DTPToDt.Value(); }
    long LedgerAccount() const override { return AccountId(); }
    bool LedgerInterest() const override { return chkInt.Value() == ui::vbChecked; }

protected:
    void Form_Load() override;
    void Ok() override;
    std::optional<double> InterestRate() const override;
};
