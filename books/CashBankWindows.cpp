/*
 * Runs the option windows of the cash and bank books and the list window of the cash book. Ok
 * checks the dates and the window's own choice, then RunAndOutput builds the work run and sends it
 * to the screen, the page printer or a text. The option window owns the run through run_ and
 * deletes it on unload. The cash list has no data of its own: it looks up the loaded option window
 * and reads the run, period and balancing from it, so that window must still be loaded when the
 * list loads.
 */
#include "books/CashBankWindows.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "books/BookPrints.h"
#include "platform/base/Text.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/LibProc02.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kBankSource = 2;  // intCurDocId of the bank book; the ledger sets 1

const std::vector<std::string> kCashKinds = {"CASH"};

// Year-first texts sort in date order, and equal dates pass: 01/04/2024 against 31/03/2024
// compares "20240401" with "20240331" and is refused.
bool FromAfterTo(const kv::Date& a, const kv::Date& b) { return a.Format("yyyyMMdd") > b.Format("yyyyMMdd"); }

void Inform(const std::string& tag, const std::exception& e) {
    MsgBox(tag + ErrorText(e), vbExclamation, "Informative message");
}

}  // namespace

// ---- shared ----

BookRunWindow::BookRunWindow(std::string name, BookOptionLook look, books::BookKind kind)
    : BookOptionWindow(std::move(name), std::move(look)), run_(books::LedgerWorkRun()), kind_(kind) {}

// The run lasts as long as its option window. An error in deleting it is shown and not thrown out
// of the handler.
void BookRunWindow::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        Inform("", e);
    }
}

// Renews run_ with the book chosen in the window; RunAndOutput and the list window read the rows
// by its id afterwards. On an error the user is told and false comes back. The progress bar is
// hidden on both ways out, since the callback may have left it showing.
bool BookRunWindow::Run() {
    auto& c = Ctx();
    try {
        books::RunBook(
            kind_, DTPFrDt.Value(), DTPToDt.Value(), AccountId(), run_, c.cnTrn, c.cnMst, c.cnWork,
            c.intNewId, c.intOldId, [this](long value, long max) { Progress(value, max); }, InterestRate());
    } catch (const std::exception& e) {
        pg.SetVisible(false);
        Inform("", e);
        return false;
    }
    pg.SetVisible(false);
    return true;
}

books::BookHeading BookRunWindow::Heading() const {
    return {.accountName = cmbActName.Text(), .from = DTPFrDt.Value(), .to = DTPToDt.Value()};
}

// Returns false when there is no target file or the text could not be written, which lets the
// caller enable Ok again. A printer that refuses the finished file still counts as true, because
// the text itself exists.
bool BookRunWindow::Text(const std::string& fileName, bool toPrinter, int firstPage,
                         const std::function<void(print::TextPageWriter&)>& write) {
    // Printer text goes to a fixed file name in the application folder, while a name typed by the
    // user goes through ResolveOutputFile, which may give no target.
    const auto target = toPrinter ? std::optional(Ctx().strAppPath / fileName) : ResolveOutputFile(fileName);
    if (!target) return false;
    try {
        print::TextPageWriter out(*target, firstPage);
        write(out);
        // The book is one page: from a later one there is nothing to send.
        std::optional<std::string> queue;
        if (toPrinter && firstPage <= 1) {
            const std::string printer = GetPrinterName(Ctx().intNewId);
            // With no printer name found, the text goes to the parallel port LPT1.
            queue = printer.empty() ? "LPT1" : printer;
        }
        // This inner handler covers Finish alone; an exception thrown while write composes the
        // text goes to the outer one and returns false.
        try {
            out.Finish(queue);
        } catch (const print::Error& e) {
            // The file stays; the user learns the printer did not take it.
            ShowCopyErrorBox(e.number(), e.description());
        }
    } catch (const std::exception& e) {
        Inform("", e);
        return false;
    }
    return true;
}

// The printer object lives just for this call and is released even when print throws. The tag is
// put before the error text.
void BookRunWindow::Page(const std::string& tag, const std::function<void(print::Printer&)>& print) {
    try {
        const std::unique_ptr<print::Printer> prn = print::OpenPrinter();
        print(*prn);
    } catch (const std::exception& e) {
        Inform(tag, e);
    }
}

// The order matters: the checks come before the run is renewed, and the rows are read only after
// Run has succeeded. Ok is disabled before the run starts and enabled again here if the run or the
// text fails.
void BookRunWindow::RunAndOutput(const BookOutputs& o) {
    if (!DestinationChecks()) return;
    cmdOk.SetEnabled(false);
    if (!Run()) {
        cmdOk.SetEnabled(true);
        return;
    }
    // The screen path leaves before the rows are read, because the list window reads the run
    // itself.
    if (optScreen.Value()) return o.screen();
    const Rows rows = books::ReadLedgerRun(Ctx().cnWork, run_.Id());
    const books::BookHeading h = Heading();
    // The page print needs both the printer and window mode; the printer without window mode gets
    // the text instead.
    if (optPrinter.Value() && optWinMode.Value())
        return Page(o.pageTag, [&](print::Printer& prn) { o.page(prn, rows, h, FirstPage()); });
    // A text file starts at page 1 whatever first page is entered; FirstPage counts for the
    // printer alone.
    const bool printer = optPrinter.Value();
    // A print that cannot be written leaves Ok to try again.
    if (!Text(printer ? o.textFile : txtFileName.Text(), printer, printer ? FirstPage() : 1,
              [&](print::TextPageWriter& out) { o.text(out, rows, h); }))
        cmdOk.SetEnabled(true);
}

// ---- the cash book ----

rptLedgerCash::rptLedgerCash()
    : BookRunWindow("rptLedgerCash",
                    {.caption = "Cash Ledger", .height = 4755, .accountKinds = kCashKinds, .fitToDate = true},
                    books::BookKind::Cash) {
    optBal(0).SetCaption("&Daily");
    optBal(1).SetCaption("&Monthly");
    optBal(0).SetContainer(&frBal);
    optBal(1).SetContainer(&frBal);
    Arrange({layout::Framed(frBal, {layout::Row({layout::Item(optBal(0)), layout::Item(optBal(1))})})});
}

// Both buttons are cleared after the base window has loaded, so no balancing is preset and Ok
// refuses to go on until one is picked.
void rptLedgerCash::Form_Load() {
    BookRunWindow::Form_Load();
    optBal(0).SetValue(false);
    optBal(1).SetValue(false);
}

void rptLedgerCash::Ok() {
    if (FromAfterTo(DTPFrDt.Value(), DTPToDt.Value())) {
        MsgBox("ToDate Should be Greater than From Date");
        return;
    }
    // Without a balancing the book would run under a monthly heading with no periods.
    if (!optBal(0).Value() && !optBal(1).Value()) {
        MsgBox("Select Daily or Monthly balances.", vbInformation, "Validation message");
        optBal(0).SetFocus();
        return;
    }
    // The text and page lambdas hold this local by reference, which works because RunAndOutput
    // calls them before it returns. Storing them for later would leave the reference dangling. The
    // screen lambda does not use it: the list asks the window for its balancing.
    const books::Balancing balancing = CashBalancing();
    RunAndOutput(
        {.screen = [] { GetForm("frmLedgerCash").Show(); },
         .textFile = "CashLedger.txt",
         .pageTag = "(Print window mode) ",
         .text = [&](print::TextPageWriter& out, const Rows& rows,
                     const books::BookHeading& h) { books::WriteCashText(out, rows, h, balancing); },
         .page = [&](print::Printer& prn, const Rows& rows, const books::BookHeading& h,
                     int first) { books::PrintCashWindow(prn, rows, h, balancing, first, ShowNotice); }});
}

// ---- the cash book's list ----

frmLedgerCash::frmLedgerCash()
    : BookListWindow("frmLedgerCash", "Cash Ledger", books::kCashTrnId, books::kCashDocId) {}

void frmLedgerCash::Form_Load() {
    // The columns must stand in the order of CashColumn, as the cells are filled by that index.
    // The three ids have width 0: they stay out of sight but keep their places, and the
    // constructor gives the base window the indexes of two of them.
    SetUpList({{"Date", 1100, lvwColumnLeft},
               {"DocNo", 900, lvwColumnLeft},
               {"Type", 750, lvwColumnLeft},
               {"Particulars", 4300, lvwColumnLeft},
               {"InnerCol", 1300, lvwColumnRight},
               {"DebitAmt", 1300, lvwColumnRight},
               {"Credit Amt", 1300, lvwColumnRight},
               {"TrnId", 0, lvwColumnLeft},
               {"DocId", 0, lvwColumnLeft},
               {"MdlId", 0, lvwColumnLeft}});

    // The option window is found by name among the loaded forms, and the cast gives null if a form
    // of another class bears that name. Without a source the list keeps its column headings and
    // stays empty.
    const rptLedgerCash* source = nullptr;
    for (Form* f : LoadedForms())
        if (f->Name() == "rptLedgerCash") source = dynamic_cast<const rptLedgerCash*>(f);
    if (!source) return;
    const auto& ctx = Ctx();
    // The account id is kept as text in the Tag of the code box. The name is read from ActMst by
    // that id, unlike Heading, which takes the text of the account box.
    const long account = static_cast<long>(kv::Val(source->txtActCode.Tag()));
    const std::string name = GetFieldValue(ctx.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?",
                                           {static_cast<long long>(account)})
                                 .ToString();
    lblHdng.SetCaption("  Ledger of " + name + "  From : " + source->DTPFrDt.Value().Format("dd/MM/yyyy") +
                       "  To : " + source->DTPToDt.Value().Format("dd/MM/yyyy") + "  ");
    const auto rows = books::ReadLedgerRun(ctx.cnWork, source->lngActLedgId());
    // Each line goes to the grid during its own call, as it is not valid afterwards. The balancing
    // is read from the option buttons at this moment, not from the run.
    books::ForEachCashListLine(rows, source->CashBalancing(), [this](const books::CashListLine& line) {
        AddLine(line.cells, line.boldCells, line.redCells);
    });
}

// ---- the bank book ----

rptLedgerBank::rptLedgerBank()
    : BookRunWindow(
          "rptLedgerBank",
          {.caption = "Bank Ledger", .height = 4545, .accountKinds = masters::kBankOnly, .fitToDate = true},
          books::BookKind::Bank) {
    Arrange({layout::Row({layout::Item(chkInt), layout::Item(txtIntRate), layout::Item(lblRate)})});
    txtIntRate.GotFocus = [this] { SelectAllText(txtIntRate); };
}

void rptLedgerBank::Form_Load() {
    BookRunWindow::Form_Load();
    chkInt.SetValue(vbUnchecked);
}

// No value means no interest, which differs from a rate of 0: Ok rejects a rate of 0 but lets an
// absent one pass.
std::optional<double> rptLedgerBank::InterestRate() const {
    if (chkInt.Value() != vbChecked) return std::nullopt;
    return kv::Val(txtIntRate.Text());
}

void rptLedgerBank::Ok() {
    // The dates go as they stand: the book reads the open year's vouchers only.
    if (FromAfterTo(DTPFrDt.Value(), DTPToDt.Value())) {
        MsgBox("ToDate Should be Greater than From Date");
        return;
    }
    // The rate is checked only when the box is ticked, before a run is built. A ticked box with a
    // rate of 0 or less puts the user back in the rate field.
    if (InterestRate() && *InterestRate() <= 0) {
        MsgBox("Please enter rate of interest.", vbInformation, "Help message");
        txtIntRate.SetFocus();
        return;
    }
    RunAndOutput({.screen =
                      [] {
                          // frmLedger serves the ledger as well, so the source is set before the
                          // form is fetched and shown; otherwise it could still hold the ledger's
                          // 1.
                          Ctx().intCurDocId = kBankSource;
                          GetForm("frmLedger").Show();
                      },
                  .textFile = "BnkLedger.txt",
                  .text = [](print::TextPageWriter& out, const Rows& rows,
                             const books::BookHeading& h) { books::PrintBankText(out, rows, h); },
                  .page = [](print::Printer& prn, const Rows& rows, const books::BookHeading& h,
                             int first) { books::PrintBankWindow(prn, rows, h, first, ShowNotice); }});
}
