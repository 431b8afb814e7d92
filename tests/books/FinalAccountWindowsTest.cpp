// The profit and loss account and the balance sheet, walked from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "books/BooksForms.h"
#include "books/FinalAccountWindows.h"
#include "books/frmActTally.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/ReportControl.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// Sets up a small company with four accounts and three movements, then drives the report windows
// from the menu as a user would. The run a window builds is checked twice, in the work tables and
// in the list shown. The output tests derive from this class and share its figures.
class FinalAccountWindows : public testing_support::InArea<RegisterBooksForms> {
protected:
    // The accounts are field initialisers and so exist before these calls. Sales of 900 less
    // purchases of 600 and rent of 100 leave a profit of 200 before any stock.
    FinalAccountWindows() {
        co.dialogs.clearBoxes();
        Move(purchase, cash, 600, 1);
        Move(cash, sales, 900, 2);
        Move(rent, cash, 100, 3);
    }
    // Debits the first account in the header and credits the second on the only line. The key
    // serves for both rows, so each call needs a different one.
    void Move(long dr, long cr, double amt, long key) {
        const auto& c = Ctx();
        co.exec(kTrn,
                "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt) "
                "VALUES (?, '64', ?, ?, '1', ?, ?, '1', ?)",
                {key, c.intNewId, c.intOldId, Date::FromYmd(2024, 6, 1), dr, amt});
        co.exec(kTrn, "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, '2', ?)",
                {key, key, cr, amt});
    }
    // Returns the first value of a query bound to the run's id, so it can fetch a stored amount as
    // well as a count.
    static long long Count(const char* sql, long run) {
        return db::QueryValue(Ctx().cnWork, sql, {static_cast<long long>(run)}).ToLong();
    }
    // Lines are numbered from 1, which leaves 0 free to mean that none matched. Callers assert on
    // it before they index.
    static int Row(const ListView& lvw, const std::string& text) {
        for (int k = 1; k <= lvw.ListItems.Count(); ++k)
            if (lvw.ListItems(k).Text() == text) return k;
        return 0;
    }

    long cash = co.addAccount("Cash Box", 2);
    long purchase = co.addAccount("Purchase Ac", 7);
    long sales = co.addAccount("Sales Ac", 6);
    long rent = co.addAccount("Rent Ac", 8);
};

TEST_F(FinalAccountWindows, ProfitAndLossFromTheMenuToTheBrowser) {
    co.user.menu(*MainWindow().Menu("mnuPNL2"));
    auto& f = Get<RptPNL>("RptPNL");
    EXPECT_EQ(f.Caption(), "Profit & Loss Report");
    EXPECT_EQ(f.lblClStk.Caption(), "Cosing Stock Value");
    EXPECT_EQ(f.TxtOpStk.Text(), "0.00");

    co.user.date(f.DTPFrDt, Date::FromYmd(2024, 6, 2));
    co.user.date(f.DTPToDt, Date::FromYmd(2024, 6, 1));
    // The expected box has to be announced before the click that raises it. The dates are one day
    // the wrong way round, and no run is built: its id stays 0.
    co.expectMsg("From Date can not be greater than To Date");
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.lngPLStdId(), 0);

    co.user.date(f.DTPFrDt, Ctx().dtYrFr);
    co.user.date(f.DTPToDt, Date::FromYmd(2025, 3, 31));
    co.user.type(f.TxtOpStk, "1a00");  // the letter is not taken
    EXPECT_EQ(f.TxtOpStk.Text(), "100");
    co.user.type(f.TxtClStk, "250");
    co.user.tick(f.chkDet);
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled()) << "one run a window";
    const long run = f.lngPLStdId();
    ASSERT_GT(run, 0);
    EXPECT_EQ(co.count(kSet, "SELECT COUNT(*) FROM StkSet WHERE OpStkVal = 100 AND ClStkVal = 250"), 1);
    // With detail the trading section takes three rows: opening stock, the purchase group and its
    // account on the left, with the sales group, its account and the closing stock beside them.
    // Rent's group and account add two more.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLStd WHERE PLStdId = ?", run), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLStdDiff WHERE PLStdId = ?", run), 2);
    // Section 2 starts from the gross profit of section 1: 900 + 250 - 100 - 600 = 450.
    EXPECT_EQ(Count("SELECT PreDiff FROM PLStdDiff WHERE PLStdId = ? AND Sec = 2", run),
              900 + 250 - 100 - 600);

    auto& list = Get<FrmPNL>("FrmPNL");
    EXPECT_EQ(list.Caption(), "Profit && Loss Amount");
    const ListView& lvw = list.LvwPNL;
    EXPECT_EQ(lvw.ListItems(1).Text(), "Opening stock");
    EXPECT_EQ(lvw.ListItems(1).SubItems(2), "Sales Accounts");
    const int gross = Row(lvw, "Gross Profit");
    ASSERT_GT(gross, 0);
    EXPECT_EQ(lvw.ListItems(gross).SubItems(1), "450.00");
    const int net = Row(lvw, "Net Profit");
    ASSERT_GT(net, 0);
    // The gross 450 less the rent of 100.
    EXPECT_EQ(lvw.ListItems(net).SubItems(1), "350.00");

    // Enter on the purchase group's line: its group, then the sales account beside it.
    const int line = Row(lvw, "Purchase Accounts");
    ASSERT_GT(line, 0);
    co.user.pick(list.LvwPNL.ListItems(line));
    co.user.press(vbKeyReturn);
    ASSERT_TRUE(list.lstAct.Visible());
    // One row of the list can hold two things to open, here a group on the left and an account on
    // the right, so a choice is offered first.
    ASSERT_EQ(list.lstAct.ListCount(), 2);
    EXPECT_EQ(list.lstAct.List(0), "Purchase Accounts");
    EXPECT_EQ(list.lstAct.List(1), "Sales Ac");
    co.user.press(vbKeyReturn);
    auto& tally = Get<frmActTally>("frmActTally");
    // A group opens the browser at its accounts; a single account would have no such list to show.
    EXPECT_TRUE(tally.lwAct.Visible());
    EXPECT_EQ(tally.txtAct(0).Text(), "ACT");
    EXPECT_EQ(tally.lwAct.ListItems(1).Text(), "Purchase Ac");

    // Esc hides the pop-up, then closes the list.
    co.user.focus(list.lstAct);
    co.user.press(vbKeyEscape);
    EXPECT_FALSE(list.lstAct.Visible());
    co.user.press(vbKeyEscape);
    EXPECT_FALSE(list.Loaded());
    // The run belongs to the option window, not to the list, which is already closed. Its id was
    // copied earlier, so the count does not need the window any more.
    co.user.close(f);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLStd WHERE PLStdId = ?", run), 0)
        << "the run goes with its window";
}

TEST_F(FinalAccountWindows, BalanceSheetWithoutCapitalTellsAndStillRuns) {
    co.user.menu(*MainWindow().Menu("mnuBS2"));
    auto& f = Get<RptBS>("RptBS");
    EXPECT_EQ(f.chkDet.Caption(), "With detal");
    co.user.date(f.DTPFrDt, Date::FromYmd(2025, 3, 31));
    // None of the four accounts is a capital account. The notice does not stop the run: the profit
    // is still worked out, stored and listed.
    co.expectMsg(
        "There is no any capital account. The balance sheet may not tally.\nPlease create capital account.");
    co.user.click(f.cmdOk);
    // 900 - 600 - 100, with no stock on either side.
    EXPECT_EQ(f.txtHidPNL.Text(), "200.00");
    EXPECT_EQ(co.count(kSet, "SELECT COUNT(*) FROM StkSet WHERE Prof = 200"), 1);
    auto& list = Get<FrmBS>("FrmBS");
    const ListView& lvw = list.LvwPNL;
    // The last line holds the totals, so the closing stock is the one before it.
    EXPECT_EQ(lvw.ListItems(lvw.ListItems.Count() - 1).SubItems(2), "Closing stock value.");
}

// ---- the profit and loss account's outputs ----

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the line ends as written, so contents can be compared byte by byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the print system with one that has a single printer and records each raw job as queue
// and content, so the outputs can be compared without a device.
class FinalAccountOutputs : public FinalAccountWindows {
protected:
    FinalAccountOutputs() {
        print::PrintSystem s;
        s.installedPrinters = [] { return std::vector<std::string>{"EPSON-LX"}; };
        s.defaultPrinterName = [] { return std::string("EPSON-LX"); };
        s.sendRaw = [this](const std::filesystem::path& file, const std::string& queue) {
            // The refusal comes before the job is noted, so a copy that throws leaves no entry in
            // jobs.
            if (refuse) refuse();
            jobs.push_back(queue + ":" + ReadFile(file));
        };
        printers.emplace(std::move(s));
        co.exec(kSet, "INSERT INTO PrintSet (PrintSetId, NewID, PrintName, LocFldr) VALUES (1, ?, '', ?)",
                {Ctx().intNewId, co.path("prints").string()});
    }
    // A fresh window: each builds one run.
    RptPNL& Open() {
        // A window allows one run, so an open one is closed before the menu is used again. A
        // reference from an earlier call must not be used after this.
        if (auto* open = LoadedForm<RptPNL>("RptPNL")) co.user.close(*open);
        co.user.menu(*MainWindow().Menu("mnuPNL2"));
        auto& f = Get<RptPNL>("RptPNL");
        co.user.date(f.DTPToDt, Date::FromYmd(2025, 3, 31));
        return f;
    }

    std::vector<std::string> jobs;
    std::function<void()> refuse;
    // Declared last and so destroyed first: its sendRaw reaches into jobs and refuse, which have
    // to outlive it.
    std::optional<print::ScopedPrintSystem> printers;
};

TEST_F(FinalAccountOutputs, TextToThePrintFolderAFileAndTheLayout) {
    auto& f = Open();
    co.user.click(f.optPrinter);
    co.user.click(f.optTextMode);
    co.user.click(f.cmdOk);
    const std::string text = ReadFile(co.path("prints") / "PNL.txt");
    EXPECT_NE(text.find("Profit & Loss Amount   From 01/04/2024  To 31/03/2025"), std::string::npos);
    EXPECT_NE(text.find("Net Profit"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Ctx().strAppPath / "PNL.txt"))
        << "the print folder, not the program's";
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], ":" + text) << "LPT1 is the default queue";

    auto& g = Open();
    co.user.click(g.optFile);
    co.user.type(g.txtFileName, "pl.txt");
    co.user.click(g.cmdOk);
    // A new run with the same dates must give the same text, whichever way it goes out.
    EXPECT_EQ(ReadFile(Ctx().strAppPath / "pl.txt"), text);
    EXPECT_EQ(jobs.size(), 1u) << "a file goes to no printer";

    auto& h = Open();
    std::string shown;
    report::SetPreviewWindow([&](const report::Document& doc, const report::WindowOptions&) {
        shown = doc.pages.empty() ? "" : "shown";
    });
    co.user.click(h.optPrinter);
    co.user.click(h.optWinMode);
    co.user.click(h.cmdOk);
    // The handler holds a reference to the local string and must be removed before that goes out
    // of scope.
    report::SetPreviewWindow(nullptr);
    EXPECT_EQ(shown, "shown");
    EXPECT_EQ(h.Cr.SelectionFormula, "{PLStd.PLStdId} = " + std::to_string(h.lngPLStdId()) +
                                         " And {PLStd.PLStdId} = {PLStdDiff.PLStdId}");
    EXPECT_EQ(h.Cr.Formulas.at(3), "OnDate = 'From 01/04/2024  To 31/03/2025'");
}

TEST_F(FinalAccountOutputs, AFailedCopyToThePrinterIsToldByItsNumber) {
    struct Case {
        print::ErrorKind kind;
        std::vector<std::string> boxes;
    };
    for (const Case& c : std::vector<Case>{
             {print::ErrorKind::NoSuchPrinter, {"Invalid Printer Name."}},
             // Any other error, then whether the text file is there: it stays after a failed copy.
             {print::ErrorKind::Failed, {"57\nthe printer is jammed", "True"}}}) {
        // Refers to the current case, so it is set anew in each round before the click can call
        // it.
        refuse = [&] { throw print::Error(c.kind, "the printer is jammed"); };
        auto& f = Open();
        co.user.click(f.optPrinter);
        co.user.click(f.optTextMode);
        // The boxes are announced in the order in which they are to appear.
        for (const std::string& box : c.boxes) co.expectMsg(box);
        co.user.click(f.cmdOk);
        EXPECT_FALSE(f.cmdOk.Enabled()) << "the run stands";
    }
    EXPECT_TRUE(jobs.empty());
}

}  // namespace
