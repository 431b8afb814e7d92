// The cash book's and the bank book's windows, walked as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "billwise/BillwiseForms.h"
#include "books/BooksForms.h"
#include "books/CashBankWindows.h"
#include "books/FrmTallyActAmt.h"
#include "books/LedgerWindows.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/ReportControl.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "vouchers/VouchersForms.h"

using namespace ui;
using kv::Date;

namespace cash_bank_windows {

// Reads the bytes unchanged, CR LF included. A file that cannot be opened also gives an empty
// string, so tests that care whether it exists ask for that separately.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Drives the book windows through their menus and controls, with a print system that records jobs
// instead of printing. Tests insert vouchers, open a window with Open, pick an account by its code
// and press OK, then look at the work rows, the list form, the print file or the recorded jobs.
// Expected messages must be announced before the action that raises them.
class CashBankWindows
    : public testing_support::InArea<RegisterBooksForms, RegisterVouchersForms, RegisterBillwiseForms> {
protected:
    CashBankWindows() {
        co.dialogs.clearBoxes();
        // These codes are what the tests type to pick an account. The ids are already set, because
        // the member initialisers run before this body.
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'C1' WHERE ActId = ?", {cash});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'SB' WHERE ActId = ?", {bank});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'RT' WHERE ActId = ?", {rent});
        auto& c = Ctx();
        c.strCompName = "Sharma's Steel";
        c.strCompAdd1 = "12 Mill Road";
        c.strCompAdd2 = "Hadapsar";
        c.strCompCity = "Pune";
        c.strCompZip = "411001";
        c.strCompState = "Maharashtra";
        c.strCompPhone = "020-2345";
        print::PrintSystem s;
        s.installedPrinters = [] { return std::vector<std::string>{"EPSON-LX"}; };
        s.defaultPrinterName = [] { return std::string("EPSON-LX"); };
        // The refusal runs first, so when it throws no job is recorded. The file is read at the
        // moment of sending, and the job is kept as queue name, colon and content.
        s.sendRaw = [this](const std::filesystem::path& file, const std::string& queue) {
            if (refuse) refuse();
            jobs.push_back(queue + ":" + ReadFile(file));
        };
        printers.emplace(std::move(s));
    }

    // The caller's id serves as document number too, so voucher 3 shows as "V3". The header and
    // line amounts are stored as given, even when they do not tally.
    void Voucher(long long id, int docId, const Date& day, long actId, const char* effect, double amt,
                 std::vector<std::tuple<long, const char*, double>> lines, const std::string& rmk = "") {
        co.exec(
            kTrn,
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
            "ActEffect, DocAmt, DocRmk, ChqNo) VALUES (?, ?, 'V', ?, ?, ?, '1', ?, ?, ?, ?, ?, '')",
            {id, std::to_string(docId), id, Ctx().intNewId, Ctx().intOldId, day, actId, effect, amt, rmk});
        // Line ids start at ten times the voucher id plus one: voucher 2 gets 21, 22 and so on.
        // Vouchers with neighbouring ids stay apart up to ten lines each; an eleventh line of
        // voucher 1 would take id 21.
        long long line = id * 10;
        for (const auto& [act, eff, a] : lines)
            co.exec(kTrn,
                    "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, DocRmk, ChqNo) VALUES "
                    "(?, ?, ?, ?, ?, '', '')",
                    {++line, id, act, eff, a});
    }

    // Opens a window from its main menu item and returns it by name. The notice is announced
    // before the click because opening the window raises it.
    template <class W>
    W& Open(const char* menu, const char* name) {
        // Today lies after the company's year: the To date is fitted with its notice.
        co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
        co.user.menu(*MainWindow().Menu(menu));
        return Get<W>(name);
    }
    // The Return key sets off the search for the code; typing alone does not stand for a choice.
    void Account(BookOptionWindow& f, const std::string& code) {
        co.user.type(f.txtActCode, code);
        co.user.press(vbKeyReturn);
    }
    // Searches the loaded forms and gives null when none has the name, so a test can also check
    // that a list did not open.
    static Form* Loaded(const std::string& name) {
        for (Form* f : LoadedForms())
            if (f->Name() == name) return f;
        return nullptr;
    }
    // Counts the rows a run holds in the work database, to show whether they are still there after
    // its window closes.
    static long long Rows(long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM ActLedg WHERE ActLedgId = ?",
                {static_cast<long long>(run)});
        return rs[0].ToLong();
    }

    // These accounts are made before the constructor body runs, which needs their ids to set the
    // codes.
    long cash = co.addAccount("Counter Cash", 2);
    long bank = co.addAccount("State Bank", 3);
    long rent = co.addAccount("Rent", 8);
    std::vector<std::string> jobs;
    std::function<void()> refuse;  // what the printer does with a copy instead of taking it
    // Declared last and so destroyed first: its sendRaw callback uses refuse and jobs, which must
    // outlive it.
    std::optional<print::ScopedPrintSystem> printers;
};

TEST_F(CashBankWindows, TheCashBookTakesCashAccountsAndABalancing) {
    auto& f = Open<rptLedgerCash>("mnuCashBk2", "rptLedgerCash");
    EXPECT_EQ(f.Caption(), "Cash Ledger");
    // Neither balancing is chosen beforehand, so pressing OK without a choice has to be refused
    // further down.
    EXPECT_FALSE(f.optBal(0).Value());
    EXPECT_FALSE(f.optBal(1).Value());
    co.expectMsg("There is no Account with this code!");
    // The code SB exists but belongs to the bank account, and the cash book's search answers as if
    // there were no such code.
    Account(f, "SB");
    // The blanks around the code and its small letter do not matter: " c1 " finds C1.
    co.user.type(f.txtActCode, " c1 ");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbActName.Text(), "Counter Cash");

    // The refusal comes before any run is made, so the run id stays 0, OK stays enabled and the
    // focus moves to the first choice.
    co.expectMsg("Select Daily or Monthly balances.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.optBal(0).HasFocus());
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(f.lngActLedgId(), 0) << "nothing built";

    co.user.click(f.optBal(1));
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled()) << "one book per opening";
    auto* list = dynamic_cast<frmLedgerCash*>(Loaded("frmLedgerCash"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lvwLedger.ListItems.Count(), 3) << "the opening row, its closing line and the total";
    // The id is read while the window is still open, since closing it removes the run's rows and
    // the count below needs to know which run to look for.
    const long run = f.lngActLedgId();
    co.user.close(f);
    EXPECT_EQ(Rows(run), 0);
    // The list form holds its own copy of the lines, so it outlives the window and the work rows
    // it was filled from.
    EXPECT_EQ(list->lvwLedger.ListItems.Count(), 3) << "the list keeps its lines";
}

TEST_F(CashBankWindows, CashBookToThePrinterThenBankBookOnScreen) {
    co.exec(kTrn,
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (1, ?, ?, '1', ?, 1500)",
            {Ctx().intNewId, Ctx().intOldId, cash});
    Voucher(1, 68, Date::FromYmd(2024, 5, 2), cash, "2", 300, {{rent, "1", 300}}, "May rent");
    Voucher(2, 67, Date::FromYmd(2024, 5, 3), cash, "1", 1000, {{bank, "2", 600}, {rent, "2", 400}});
    // This payment touches the bank and the rent but not cash, so it must stay out of the cash
    // book and appear in the bank book.
    Voucher(3, 68, Date::FromYmd(2024, 5, 4), bank, "2", 250, {{rent, "1", 250}});

    auto& f = Open<rptLedgerCash>("mnuCashBk2", "rptLedgerCash");
    Account(f, "C1");
    co.user.date(f.DTPFrDt, Date::FromYmd(2024, 5, 1));
    co.user.date(f.DTPToDt, Date::FromYmd(2024, 5, 31));
    co.user.click(f.optBal(0));
    co.user.click(f.optPrinter);
    co.user.click(f.optTextMode);
    co.user.click(f.cmdOk);

    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT SrNo FROM ActLedg WHERE ActLedgId = ? ORDER BY SrNo",
            {static_cast<long long>(f.lngActLedgId())});
    // Five rows numbered without a gap: the opening row, the payment of 2 May, and the receipt of
    // 3 May as a heading with two details.
    long expected = 0;
    for (; !rs.Eof(); rs.MoveNext()) EXPECT_EQ(rs[0].ToLong(), ++expected);
    EXPECT_EQ(expected, 5);
    const std::string text = ReadFile(Ctx().strAppPath / "CashLedger.txt");
    // Compared byte for byte with the stored print, so a change to the layout, the company heading
    // or the vouchers above needs a new golden file.
    EXPECT_EQ(text, ReadFile(KV_SOURCE_DIR "/tests/books/golden/CashLedger.txt"));
    ASSERT_EQ(jobs.size(), 1u);
    // The queue name is empty here, so the job starts with the colon that sendRaw puts after it.
    EXPECT_EQ(jobs[0], ":" + text) << "LPT1 is the default queue";

    auto& b = Open<rptLedgerBank>("mnuBnkBk2", "rptLedgerBank");
    EXPECT_EQ(b.Caption(), "Bank Ledger");
    Account(b, "SB");
    co.user.click(b.cmdOk);
    EXPECT_FALSE(b.cmdOk.Enabled());
    EXPECT_EQ(Ctx().intCurDocId, 2);
    auto* list = dynamic_cast<frmLedger*>(Loaded("frmLedger"));
    ASSERT_NE(list, nullptr);
    // opening, the receipt's line, the payment, then the two totals
    ASSERT_EQ(list->lvwLedger.ListItems.Count(), 5);
    // List items count from 1, so item 2 is the row after the opening. The bank is on a line of
    // voucher 2, and the row therefore names the header's account, Counter Cash.
    EXPECT_EQ(list->lvwLedger.ListItems(2).SubItems(3), "Counter Cash");
    EXPECT_EQ(list->lvwLedger.ListItems(3).SubItems(1), "V3");
}

TEST_F(CashBankWindows, PrintsFromALaterPageSendNothing) {
    auto& f = Open<rptLedgerBank>("mnuBnkBk2", "rptLedgerBank");
    co.user.click(f.optPrinter);
    co.user.tick(f.chSelPg);
    // The book has no vouchers and fits on one page, so a print from page 2 has nothing to write.
    // The file is still created, but it stays empty and is not sent.
    co.user.type(f.txtPgNo, "2");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(std::filesystem::exists(Ctx().strAppPath / "BnkLedger.txt"));
    EXPECT_EQ(ReadFile(Ctx().strAppPath / "BnkLedger.txt"), "");
    EXPECT_TRUE(jobs.empty());
}

TEST_F(CashBankWindows, TheBankBookReckonsInterestAtTheRateAsked) {
    Voucher(1, 68, Date::FromYmd(2024, 5, 2), bank, "2", 500, {{rent, "1", 500}});
    auto& b = Open<rptLedgerBank>("mnuBnkBk2", "rptLedgerBank");
    Account(b, "SB");
    co.user.tick(b.chkInt);
    // Interest is ticked but the rate is still empty, so OK asks for it and builds nothing. The
    // same window accepts the rate afterwards.
    co.expectMsg("Please enter rate of interest.");
    co.user.click(b.cmdOk);
    EXPECT_TRUE(b.cmdOk.Enabled()) << "no rate, no run";
    co.user.type(b.txtIntRate, "12");
    co.user.click(b.cmdOk);
    db::Recordset rs;
    // TrnId is the voucher's File1Id, here 1, which leaves out the opening row.
    rs.Open(Ctx().cnWork, "SELECT Interest FROM ActLedg WHERE ActLedgId = ? AND TrnId = 1",
            {static_cast<long long>(b.lngActLedgId())});
    // The days from 2 May to 31 March are 29 left in May and 304 from June to March, 333 in all.
    // The interest is -500 x 0.12 x 333 / 365, about -54.74, negative because the account is
    // overdrawn.
    ASSERT_FALSE(rs.Eof());
    // 500 paid out on 2 May, 333 days to 31 March at 12 % a year.
    EXPECT_NEAR(rs[0].ToDouble(), -500 * 0.12 * 333 / 365, 0.01);
}

TEST_F(CashBankWindows, ACopyThePrinterRefusesIsReportedAndTheFileStays) {
    // The error's kind leads to the window's own message; the text given here is not what the user
    // sees.
    refuse = [] { throw print::Error(print::ErrorKind::NoSuchPrinter, "no such printer"); };
    auto& f = Open<rptLedgerCash>("mnuCashBk2", "rptLedgerCash");
    co.user.click(f.optBal(0));
    co.user.click(f.optPrinter);
    co.user.click(f.optTextMode);
    co.expectMsg("Invalid Printer Name.");
    co.user.click(f.cmdOk);
    // The print file is written before the copy is sent, so a refused copy leaves it in place. The
    // job list is empty because refuse throws before anything is recorded.
    EXPECT_TRUE(std::filesystem::exists(Ctx().strAppPath / "CashLedger.txt"));
    EXPECT_TRUE(jobs.empty());
}

TEST_F(CashBankWindows, AFailingRunLeavesOkEnabled) {
    // Takes away the table the run writes to, so the failure comes from the database. The message
    // must name the table, OK must stay usable for another try, and no list form may open.
    Ctx().cnWork.Execute("DROP TABLE ActLedg");
    auto& f = Open<rptLedgerCash>("mnuCashBk2", "rptLedgerCash");
    co.user.click(f.optBal(0));
    co.expectMsgContaining("ActLedg");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(Loaded("frmLedgerCash"), nullptr);
}

TEST_F(CashBankWindows, ATextPrintThatCannotBeWrittenLeavesOkEnabled) {
    // A folder stands where the print file goes.
    std::filesystem::create_directories(Ctx().strAppPath / "CashLedger.txt" / "held");
    auto& f = Open<rptLedgerCash>("mnuCashBk2", "rptLedgerCash");
    co.user.click(f.optBal(0));
    co.user.click(f.optPrinter);
    co.user.click(f.optTextMode);
    co.expectMsgContaining("cannot be replaced");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
}

TEST_F(CashBankWindows, TheLedgerPrintsToAFileAndHandsItsRunToTheLayout) {
    Voucher(1, 68, Date::FromYmd(2024, 5, 2), cash, "2", 300, {{rent, "1", 300}}, "May rent");
    // Opened by its menu item without Open, so no notice about the To date is announced here; the
    // test sets that date itself further down.
    co.user.menu(*MainWindow().Menu("mnuActLedg1"));
    auto& f = Get<rptLedger>("rptLedger");
    Account(f, "C1");
    co.user.date(f.DTPToDt, Date::FromYmd(2025, 3, 31));
    co.user.click(f.optFile);
    // A bare file name is placed in the application folder, where the print is read back.
    co.user.type(f.txtFileName, "may.txt");
    co.user.click(f.cmdOk);
    const std::string text = ReadFile(Ctx().strAppPath / "may.txt");
    EXPECT_NE(text.find("  Ledger of Counter Cash\r\n"), std::string::npos);
    EXPECT_NE(text.find("Grand Total:"), std::string::npos);
    EXPECT_TRUE(jobs.empty()) << "a file goes to no printer";

    std::string shown;
    // The handler stands in for the preview window and notes whether the document has any pages.
    report::SetPreviewWindow([&](const report::Document& doc, const report::WindowOptions&) {
        shown = doc.pages.empty() ? "" : "shown";
    });
    co.user.click(f.optPreview);
    // A second OK in the same window: unlike the cash book, the ledger can be run again after it
    // has given its result.
    co.user.click(f.cmdOk);
    // The handler refers to the local variable shown, so it is taken out before the test ends.
    report::SetPreviewWindow(nullptr);
    EXPECT_EQ(shown, "shown");
    // The run id is read after the second OK, so the formula has to name the run behind the
    // preview.
    EXPECT_EQ(f.Cr.SelectionFormula, "{ActLedg.ActLedgId} = " + std::to_string(f.lngActLedgId()));
    EXPECT_EQ(f.Cr.Formulas.at(6), "RptTitle = 'Ledger of Counter Cash from 01-Apr-2024 to 31-Mar-2025'");
    EXPECT_EQ(f.Cr.Formulas.at(0), "CompName = 'Sharma's Steel'");
}

TEST_F(CashBankWindows, TheDiagnosisListsVouchersAndTheirLineNets) {
    Voucher(1, 69, Date::FromYmd(2024, 5, 2), rent, "1", 300, {{cash, "2", 300}});
    // The line exceeds its header by 0.004, too little to show at two decimals.
    Voucher(2, 69, Date::FromYmd(2024, 5, 3), rent, "1", 100, {{cash, "2", 100.004}});
    auto& f = Get<FrmTallyActAmt>("FrmTallyActAmt");
    co.user.show(f);
    EXPECT_EQ(f.Caption(), "Tally Account's Amount");
    co.user.click(f.cmdShow);
    co.user.click(f.cmdShow);  // each press rebuilds the list
    auto& items = f.LVWActT.ListItems;
    // Two vouchers and a total line. Had the second press added to the list instead of rebuilding
    // it, there would be six.
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items(1).SubItems(6), " ");
    EXPECT_EQ(items(1).SubItems(7), "1");
    // The amount reads 100.00 as if it matched, so the mismatch shows in the remark and in the
    // difference, which keeps its third decimal.
    EXPECT_EQ(items(2).SubItems(5), "100.00");
    EXPECT_EQ(items(2).SubItems(6), "Amount not matching");
    EXPECT_EQ(items(2).SubItems(8), "0.004");
    EXPECT_EQ(items(3).SubItems(3), "Total ");
    // One voucher that does not tally is enough to mark the total line too.
    EXPECT_EQ(items(3).SubItems(6), "Total Amount not matching");
}

}  // namespace cash_bank_windows
