// The voucher registers' and the day books' windows, walked from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "books/BooksForms.h"
#include "books/VoucherRegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace register_windows {

// Walks the register and day book windows from the menu to the report and checks focus, messages
// and the rows each run leaves in the work database. Open picks the menu entry and returns the
// window; a test then sets dates and output, clicks OK and compares the run's rows, a written file
// or the preview titles. The fixture replaces the preview with a callback that records titles, so
// nothing is drawn. Messages have to be expected before the action that raises them.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class RegisterWindows : public testing_support::InArea<RegisterBooksForms> {
protected:
    RegisterWindows() {
        co.dialogs.clearBoxes();
        auto& c = Ctx();
        c.strCompName = "Ram's Traders";
        c.strCompAdd1 = "12 Mill Road";
        c.strCompCity = "Pune";
        c.strCompZip = "411001";
        // The callback holds this and is kept outside the fixture, so the destructor has to take
        // it out again; otherwise a later preview would write to a destroyed object.
        report::SetPreviewWindow(
            [this](const report::Document&, const report::WindowOptions& o) { previews.push_back(o.title); });
    }
    ~RegisterWindows() override { report::SetPreviewWindow(nullptr); }

    // The prefix is always JV and the number equals the key. Company and year come from the
    // context, so the vouchers fall in the scope the windows use.
    void Voucher(long long id, const char* docId, const Date& day, long actId, const char* effect, double amt,
                 std::vector<std::tuple<long, const char*, double>> lines, const std::string& rmk = "") {
        co.exec(kTrn,
                "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
                "ActEffect, DocAmt, DocRmk) VALUES (?, ?, 'JV', ?, ?, ?, '1', ?, ?, ?, ?, ?)",
                {id, docId, id, Ctx().intNewId, Ctx().intOldId, day, actId, effect, amt, rmk});
        // Line keys follow from the voucher's: voucher 1 gets 11, 12 and so on, voucher 2 starts
        // at 21. Up to ten lines a voucher stay clear of the next voucher's when the keys are
        // consecutive.
        long long line = id * 10;
        for (const auto& [act, eff, a] : lines)
            co.exec(kTrn,
                    "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, ?, ?)",
                    {++line, id, act, eff, a});
    }

    // The notice is raised while the menu entry opens the window, so it is expected first. Every
    // test that opens a window this way starts with the To date on 31-03-2025.
    template <class W>
    W& Open(const char* menu, const char* name) {
        // Today lies after the company's year: the To date is fitted with its notice.
        co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
        co.user.menu(*MainWindow().Menu(menu));
        return Get<W>(name);
    }
    // Table and column names cannot be bound as parameters and are joined into the text; only the
    // run id is bound.
    static long long Rows(const char* table, const char* column, long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?",
                {static_cast<long long>(run)});
        return rs[0].ToLong();
    }
    static Form* Loaded(const std::string& name) {
        for (Form* f : LoadedForms())
            if (f->Name() == name) return f;
        return nullptr;
    }

    // These initialisers run after the base has made co and before the constructor's body, so the
    // accounts exist by the time a test starts.
    long a = co.addAccount("Anand Steel");
    long b = co.addAccount("Bharat Metals");
    long c = co.addAccount("Chetan Tools");
    std::vector<std::string> previews;
};

TEST_F(RegisterWindows, TheJournalRegisterWritesItsFileAndKeepsEveryRunUntilClose) {
    Voucher(1, "69", Date::FromYmd(2024, 4, 1), a, "1", 1000, {{b, "2", 600}, {c, "2", 400}}, "Transfer");
    auto& f = Open<frmJVRegRpt>("mnuJVReg2", "frmJVRegRpt");
    EXPECT_EQ(f.Caption(), "J V  Register ");
    EXPECT_FALSE(f.output.txtFileName.Enabled());
    co.user.focus(f.dtpfrom);
    co.user.date(f.dtpfrom, Date::FromYmd(2024, 4, 1));
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.dtpto.HasFocus()) << "Enter moves on out of a date picker";
    co.user.date(f.dtpto, Date::FromYmd(2025, 3, 31));
    co.user.press(vbKeyReturn);
    // Choosing file output enables the name box, which was disabled on opening, and moves the
    // focus there.
    co.user.click(f.output.optFile);
    EXPECT_TRUE(f.output.txtFileName.HasFocus());
    co.user.type(f.output.txtFileName, "jvreg.txt");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.cmdOk.HasFocus()) << "Enter moves on once out of a text box";
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled()) << "the journal register runs again";
    const long first = f.lngTempId();
    // One header and two lines.
    EXPECT_EQ(Rows("JVTempReg", "TempId", first), 3);
    // The bare file name ends up under strAppPath. Both files are read as binary, so line ends
    // count in the comparison.
    EXPECT_EQ(ReadFile(Ctx().strAppPath / "jvreg.txt"),
              ReadFile(KV_SOURCE_DIR "/tests/books/golden/JVRegister.txt"));

    co.user.click(f.output.optScreen);
    // The same window runs again and takes a new id, while the rows of the first run stay in the
    // table.
    co.user.click(f.cmdOk);
    const long second = f.lngTempId();
    EXPECT_NE(first, second);
    // The only voucher is of 1 April, so a start of 1 May finds nothing.
    co.user.date(f.dtpfrom, Date::FromYmd(2024, 5, 1));
    co.expectMsg("No record found");
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.lngTempId(), second) << "a run that found none leaves the last one the run";
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows("JVTempReg", "TempId", second), 0) << "Close removes the last run";
    EXPECT_EQ(Rows("JVTempReg", "TempId", first), 3) << "and leaves the earlier one";
}

TEST_F(RegisterWindows, ANoteRegisterRunsOnceItsVouchersReachTheReport) {
    auto& f = Open<frmDebitNoteRegRpt>("mnuDBReg2", "frmDebitNoteRegRpt");
    // No voucher exists yet. A run that finds nothing leaves OK enabled, so the same window can be
    // used again below.
    co.expectMsg("No record found");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());

    Voucher(1, "70", Date::FromYmd(2024, 5, 1), a, "1", 10, {{b, "2", 10}});
    co.user.click(f.output.optFile);
    co.user.type(f.output.txtFileName, "..\\notes.txt");
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled()) << "a refused name is refused like an empty one";
    EXPECT_TRUE(f.output.txtFileName.HasFocus());

    // With screen output the refused file name no longer matters, and this run reaches the report.
    // OK then goes off, unlike in the journal register.
    co.user.click(f.output.optScreen);
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(previews, std::vector<std::string>{"Debit Note Register "});
}

TEST_F(RegisterWindows, ANoteWithoutLinesStopsTheRunBeforeAnyReport) {
    Voucher(1, "71", Date::FromYmd(2024, 5, 1), a, "1", 10, {});
    auto& f = Open<frmCreditNoteRegRpt>("mnuCRReg2", "frmCreditNoteRegRpt");
    co.expectMsg("Missing records in File2");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
    // The id is still 0 and the table is empty, so the stopped run leaves nothing to clean up.
    EXPECT_EQ(f.lngTempId(), 0);
    EXPECT_EQ(f.Cr.LastDocument().pages.size(), 0u) << "no report";
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM JVTempReg");
    EXPECT_EQ(rs[0].ToLong(), 0);
}

TEST_F(RegisterWindows, TheDayBookTellsEachVoucherWithoutLinesAfterItsRun) {
    Voucher(1, "67", Date::FromYmd(2024, 5, 2), a, "1", 10, {{b, "2", 10}});
    Voucher(2, "68", Date::FromYmd(2024, 5, 3), a, "2", 20, {});
    Voucher(3, "69", Date::FromYmd(2024, 5, 4), a, "2", 30, {});
    auto& f = Open<frmDayBookRpt>("mnuDayBk2", "frmDayBookRpt");
    EXPECT_FALSE(f.TxtPref.Enabled());
    co.user.tick(f.ChkPref);
    EXPECT_TRUE(f.TxtPref.Enabled());
    // Small letters match the stored JV, so the filter is exercised without dropping any voucher.
    co.user.type(f.TxtPref, "jv");
    co.expectMsg("Missing records in File2 of 2");
    co.expectMsg("Missing records in File2 of 3");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    // Two rows for the whole voucher and one for each of the two without lines. The messages do
    // not cancel the run, and OK goes off as after any run that printed.
    EXPECT_EQ(Rows("JVTempReg", "TempId", f.lngTempId()), 4);
    // The id is read before Close, because the window may not be used after it.
    const long run = f.lngTempId();
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows("JVTempReg", "TempId", run), 0);
}

TEST_F(RegisterWindows, TheTraditionalDayBookRunsOnceAndGoesWithItsWindow) {
    auto& f = Open<rptDayBook>("mnuDayBkInd2", "rptDayBook");
    EXPECT_EQ(f.Caption(), "Day Book");
    EXPECT_EQ(f.dtpDate.Value(), Date::FromYmd(2025, 3, 31));
    EXPECT_FALSE(f.PicPrg.Visible());
    // Written after the window has opened, so the run has to read the vouchers on OK and not on
    // opening.
    Voucher(1, "68", Date::FromYmd(2024, 6, 10), 1, "2", 700, {{c, "1", 700}});
    // A date before the year is corrected only when Enter leaves the picker, and goes to the first
    // day of the year, as a late one goes to the last.
    co.user.date(f.dtpDate, Date::FromYmd(2024, 3, 2));
    co.expectMsg("Date is ealier than the selected financial year. 01-04-2024 will be assigned.");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.dtpDate.Value(), Date::FromYmd(2024, 4, 1));
    co.user.date(f.dtpDate, Date::FromYmd(2024, 6, 10));
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(f.Cr.Window.state, 2);
    EXPECT_EQ(previews, std::vector<std::string>{"Day Book"});
    const long run = f.RunId();
    // The cash header and its one line are a row each, as this voucher touches no sales or
    // purchase account.
    EXPECT_EQ(Rows("DayBook", "DBId", run), 2);
    co.user.close(f);
    EXPECT_EQ(Rows("DayBook", "DBId", run), 0) << "the title bar's close deletes the run too";
}

TEST_F(RegisterWindows, TheReceiptRegisterChecksItsAccountAndDates) {
    auto& f = Open<frmRcptRegRpt>("mnuRctReg2", "frmRcptRegRpt");
    EXPECT_EQ(f.cboAccount.Text(), "All");
    EXPECT_FALSE(f.cboAccount.Enabled());
    EXPECT_EQ(f.cmbList.ListCount(), 3);
    // Choosing a single account without naming one is refused on OK. Going back to All below
    // clears that condition, so the next click gets as far as the date check.
    co.user.click(f.OptSelected);
    EXPECT_TRUE(f.txtaccount.Enabled());
    co.expectMsg("Invalid selection");
    co.user.click(f.cmdOk);
    co.user.click(f.OptAll);
    co.user.date(f.dtpfrom, Date::FromYmd(2024, 6, 2));
    // One day before the From date is enough for the refusal, and OK stays enabled for another
    // try.
    co.user.date(f.dtpto, Date::FromYmd(2024, 6, 1));
    co.expectMsg("ToDate Should be Greater than From Date");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
    co.user.click(f.optdrselected);
    // The code is checked on leaving the box, and a refused one keeps the focus there.
    co.user.type(f.txtdraccount, "12A");
    co.expectMsg("Please enter the numeric code.");
    co.user.press(vbKeyTab);
    EXPECT_TRUE(f.txtdraccount.HasFocus());
    // Selects the three refused characters so that typing replaces them; otherwise the new code
    // would be added to 12A.
    f.txtdraccount.SetSelStart(0);
    f.txtdraccount.SetSelLength(3);
    co.user.type(f.txtdraccount, std::to_string(b));
    co.user.press(vbKeyTab);
    EXPECT_EQ(f.cbodraccount.Text(), "Bharat Metals");
}

TEST_F(RegisterWindows, TheCashWithdrawalRegisterIsTheDepositWindowOnKind63) {
    auto& f = Open<frmCshDepRegRpt>("mnuCsWith2", "frmCshDepRegRpt");
    EXPECT_EQ(f.Caption(), "Cash Withdrawal Register");
    EXPECT_EQ(f.Kind(), books::VoucherRegisterKind::CashWithdrawal);
    // This register needs a named account, so OK on the fresh window is refused.
    co.expectMsg("Invalid selection");
    co.user.click(f.cmdOk);
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    // The other menu entry reuses the loaded window and switches its kind and caption, which is
    // why f still holds. The dates are fitted anew, so the notice comes a second time.
    co.user.menu(*MainWindow().Menu("mnuCsDep2"));
    EXPECT_EQ(f.Caption(), "Cash Deposit Register");
    EXPECT_EQ(f.Kind(), books::VoucherRegisterKind::CashDeposit);
}

}  // namespace register_windows
