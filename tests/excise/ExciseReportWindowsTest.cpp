// The excise ledger and the register windows walked as the excise clerk works them.
#include <gtest/gtest.h>

#include <vector>

#include "excise/ExciseReportWindows.h"
#include "excise/frmExDbEn.h"
#include "excise/frmExOptions.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/excise/ExciseCompany.h"

using namespace ui;

namespace {

// Fixture that swaps the report preview for a hook, so a printed report ends up as text in shown.
// The list grows through a test: its size tells whether a click produced a report, and the newest
// one is last.
class RegisterWindows : public ExciseCompany {
protected:
    void SetUp() override {
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
        user.menu(*MainWindow().Menu("mnuExRpts1"));
    }
    // The hook captures this fixture, so it must be taken down before the fixture is destroyed.
    void TearDown() override { report::SetPreviewWindow({}); }
    frmExOptions& Panel() { return Get<frmExOptions>("frmExOptions"); }
    // Any day of a month opens that whole month: with 20 May chosen, the first test still finds
    // its entry of 25 May in the grid.
    FrmExLedger& Ledger(const kv::Date& day) {
        user.click(Panel().cmdExcise);
        auto& f = Get<FrmExLedger>("FrmExLedger");
        user.date(f.DTPDate, day);
        user.click(f.CmdShow);
        return f;
    }
    // The cesses are derived from the duty as 2% and 1%, so 100 gives 2 and 1. An isPay of "2"
    // shows as NO in the ledger's consider column and "1" as YES; a sale is unconsidered unless
    // the caller says otherwise.
    void Sale(long id, const kv::Date& d, const std::string& no, double ex, const std::string& isPay = "2") {
        co.exec(kTrn,
                "INSERT INTO Ex1 (Ex1Id, NewId, OldId, ExDocId, ExDocDate, ExDocPref, ExDocNo, ExAmt, ETAmt, "
                "HEAmt, "
                "IsPay, DocType) VALUES (?, ?, ?, 165, ?, 'S', ?, ?, ?, ?, ?, 'SALE')",
                {id, Ctx().intNewId, Ctx().intOldId, d, no, ex, ex / 50, ex / 100, isPay});
    }
    std::string IsPay(long id) {
        return co.value(kTrn, "SELECT IsPay FROM Ex1 WHERE Ex1Id = ?", {id}).ToString();
    }

    std::vector<std::string> shown;
};

TEST_F(RegisterWindows, DebitEntryThenTheLedgerConsidersASaleAndTheNextMonthOpensLower) {
    // The debit entry of May, keyed from the panel.
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    user.click(Panel().cmdExDbEnt);
    auto& de = Get<frmExDbEn>("frmExDbEn");
    user.type(de.TxtDocPrefix, "DE");
    user.click(de.CmdNew);
    // Later than both sales added below, so the debit entry takes the last row of the grid
    // although it was saved first.
    user.date(de.DTPDate, Day(5, 25));
    for (auto [box, text] :
         std::initializer_list<std::pair<TextBox*, const char*>>{{&de.txtFrDocPref, "S"},
                                                                 {&de.txtFrDocNo, "1"},
                                                                 {&de.txtToDocPref, "S"},
                                                                 {&de.txtToDocNo, "2"},
                                                                 {&de.txtExcise, "10"},
                                                                 {&de.txtEcess, "0.2"},
                                                                 {&de.txtHecess, "0.1"},
                                                                 {&de.txtPLAExd, "10"},
                                                                 {&de.txtPLAEcess, "0.2"},
                                                                 {&de.txtPLAHecess, "0.1"}}) {
        user.type(*box, text);
        user.press(vbKeyReturn);
    }
    co.expectMsg("Excise Debit Entry is Saved");
    user.click(de.CmdSave);
    // Document id 226 marks the debit entry; the rows made by Sale carry 165, so this finds one
    // key.
    const long entry = co.value(kTrn, "SELECT Ex1Id FROM Ex1 WHERE ExDocId = 226").ToLong();
    EXPECT_EQ(co.value(kTrn, "SELECT DrAmtEX FROM PLA WHERE Ex1Id = ?", {entry}).ToDouble(), 10);
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(de.CmdClose);

    // A negative opening is an amount in credit: the grid shows it as 500.00 in the credit column
    // and as -500.00 in the balance.
    co.exec(kTrn, "INSERT INTO ExOpBal (ExOpBalId, NewId, OldId, OpDate, ExAmt) VALUES (1, ?, ?, ?, -500)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().dtYrFr});
    Sale(11, Day(5, 4), "1", 100);
    Sale(12, Day(5, 6), "2", 40);
    FrmExLedger& f = Ledger(Day(5, 20));
    EXPECT_EQ(f.Caption(), "Excise Ledger");
    const FlexGrid& g = f.FG;
    // Heading, opening balance, two sales and the debit entry.
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 4), "Opening Balance");
    EXPECT_EQ(g.TextMatrix(1, 5), "500.00");
    EXPECT_EQ(g.TextMatrix(1, 12), "-500.00");
    EXPECT_EQ(g.TextMatrix(2, 6), "100.00");
    EXPECT_EQ(g.TextMatrix(2, 11), "NO");
    // The debit entry: on the credit side, not considered, no move.
    EXPECT_EQ(g.TextMatrix(4, 2), "DE1");
    EXPECT_EQ(g.TextMatrix(4, 5), "10.00");
    EXPECT_EQ(g.TextMatrix(4, 6), "");
    EXPECT_EQ(g.TextMatrix(4, 11), "NO");
    EXPECT_EQ(g.TextMatrix(4, 12), "-500.00");
    // The balance ends where it started: the credit label shows the opening.
    EXPECT_EQ(f.lblCrAmtTot.Caption(), "-500.00");

    // y on the first sale lowers its row and every later one; y on the entry changes nothing.
    user.cell(f.FG, 2, FrmExLedger::kConsider);
    user.keys("y");
    EXPECT_EQ(g.TextMatrix(2, 11), "YES");
    EXPECT_EQ(g.TextMatrix(2, 12), "-600.00");
    EXPECT_EQ(g.TextMatrix(4, 12), "-600.00");
    EXPECT_EQ(f.LblClBal.Caption(), "-600.00");
    // The debit total is 100 + 40 whether or not the sales are considered.
    EXPECT_EQ(f.lblDrAmtTot.Caption(), "140.00");  // totals untouched
    user.cell(f.FG, 4, FrmExLedger::kConsider);
    user.keys("y");
    EXPECT_EQ(g.TextMatrix(4, 11), "NO");
    // Enter walks the row and from the balance back to its start.
    user.cell(f.FG, 3, FrmExLedger::kExBalance);
    user.press(vbKeyReturn);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 0);

    co.expectMsg("Changes Saved.");
    user.click(f.CmdSave);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(IsPay(11), "1");
    // A row left at NO is stored as "2", and the debit entry, which refused the key, ends with the
    // same flag.
    EXPECT_EQ(IsPay(12), "2");
    EXPECT_EQ(IsPay(entry), "2");
    // June has no entries of its own, so its grid is the heading and the opening row. That opening
    // is the 500 in credit plus the 100 considered in May, which shows that the saved flag drives
    // the carried balance.
    FrmExLedger& june = Ledger(Day(6, 1));
    EXPECT_EQ(june.FG.TextMatrix(1, 12), "-600.00");
    EXPECT_EQ(june.FG.Rows(), 2);
    EXPECT_EQ(june.lblCrAmtTot.Caption(), "-600.00");  // an empty month: the labels show the openings
}

// A flag the file refuses: its box, no flag written, the window and its grid stay.
TEST_F(RegisterWindows, LedgerSaveThatFailsKeepsTheGridAndWritesNothing) {
    // The two sales start with opposite flags and each is flipped, so a flag written by mistake
    // would show on either row.
    Sale(1, Day(5, 4), "1", 100);
    Sale(2, Day(5, 6), "2", 40, "1");
    FrmExLedger& f = Ledger(Day(5, 1));
    user.cell(f.FG, 2, FrmExLedger::kConsider);
    user.keys("y");
    user.cell(f.FG, 3, FrmExLedger::kConsider);
    user.keys("n");
    // Refuses the update of the second sale only. In SQLite ABORT undoes just the failing
    // statement, so the first sale's flag goes back only if the save holds both updates in one
    // transaction.
    co.exec(kTrn,
            "CREATE TRIGGER RefuseFlag BEFORE UPDATE ON Ex1 WHEN NEW.Ex1Id = 2 BEGIN SELECT RAISE(ABORT, "
            "'refused'); END");
    // Only the start of the box is fixed here; the text goes on after it.
    co.expectMsgContaining("(Saving) ");
    user.click(f.CmdSave);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.FG.TextMatrix(2, FrmExLedger::kConsider), "YES");
    EXPECT_EQ(f.FG.TextMatrix(3, FrmExLedger::kConsider), "NO");
    EXPECT_EQ(IsPay(1), "2");  // the first row's flag went back with the second's
    EXPECT_EQ(IsPay(2), "1");

    // Once the file takes it, the same grid saves.
    co.exec(kTrn, "DROP TRIGGER RefuseFlag");
    // Nothing is keyed again: the flags still held in the grid are what this second click writes.
    co.expectMsg("Changes Saved.");
    user.click(f.CmdSave);
    EXPECT_EQ(IsPay(1), "1");
    EXPECT_EQ(IsPay(2), "2");
}

TEST_F(RegisterWindows, LedgerPrintLeavesNoRowsBehind) {
    // Seeded as considered, so that the report has a YES to show.
    Sale(1, Day(5, 4), "1", 100, "1");
    FrmExLedger& f = Ledger(Day(5, 1));
    user.click(f.cmbPrint);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Report For the Month May-2024"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("YES"), std::string::npos) << shown[0];
    // The report is fed through a work table, which must be empty again once the preview has been
    // handed its document.
    EXPECT_EQ(db::QueryValue(Ctx().cnWork2, "SELECT COUNT(*) FROM TempExLedger").ToLong(), 0);
}

TEST_F(RegisterWindows, PeriodWindowsRefuseAReversedPeriodAndAnUnnamedFile) {
    user.click(Panel().Command2);
    auto& pla = Get<RptPLA>("RptPLA");
    EXPECT_EQ(pla.Caption(), "PLA Report");
    EXPECT_EQ(pla.DTPFrDt.Value(), Ctx().dtYrFr);
    // Reversed by a single day, the narrowest case the check has to catch.
    user.date(pla.DTPFrDt, Day(4, 10));
    user.date(pla.DTPToDt, Day(4, 9));
    co.expectMsg("From Date Should not be Greater than To Date");
    user.click(pla.cmdOk);
    EXPECT_TRUE(shown.empty());

    user.date(pla.DTPToDt, Day(4, 30));
    // With file output chosen and no name given, the click ends in a message and no report.
    user.click(pla.output.optFile);
    co.expectMsg("Please enter correct file name.");
    user.click(pla.cmdOk);
    EXPECT_TRUE(shown.empty());
    // The table was filled before the name was asked for.
    EXPECT_EQ(db::QueryValue(Ctx().cnWork2, "SELECT COUNT(*) FROM TPLA").ToLong(), 1);
    user.click(pla.output.optScreen);
    // The same window carries on after two refusals. A size of 1 below shows that neither of them
    // reached the preview.
    user.click(pla.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("For the month of Apr - 2024 ."), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Opening Balance"), std::string::npos);
    user.click(pla.cmdClose);
    // The work rows stay while the window is open and go when it is closed.
    EXPECT_EQ(db::QueryValue(Ctx().cnWork2, "SELECT COUNT(*) FROM TPLA").ToLong(), 0);

    user.click(Panel().cmdCENVAT);
    auto& cenvat = Get<RptCENVAT>("RptCENVAT");
    EXPECT_EQ(cenvat.Caption(), "CENVAT Report");
    user.date(cenvat.DTPToDt, Day(6, 30));
    // Added after the window opened but before OK, and still in the report: the rows are read on
    // the click.
    Sale(1, Day(4, 4), "7", 100, "1");
    user.click(cenvat.cmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("S7"), std::string::npos) << shown[1];
    EXPECT_TRUE(cenvat.PrgBar1.Visible());
}

TEST_F(RegisterWindows, ER1RowsGoWithTheWindow) {
    // This window is registered by the test itself and opened directly, not from the panel.
    ui::Register<RptER1>();
    auto& er1 = co.open<RptER1>();
    EXPECT_EQ(er1.Caption(), "FORM E.R.-1");
    Sale(1, Day(4, 4), "7", 100);
    const long unit = co.addUnit("Kilogram");
    const long prd = co.addProduct("Bolt", unit);
    co.exec(kMst, "UPDATE PrdMst SET PrdChaptHead = '7318' WHERE PrdId = ?", {prd});
    // Sale leaves the product empty, and the report needs it to reach the chapter heading 7318.
    // The update has no condition because the sale above is the one row in the table.
    co.exec(kTrn, "UPDATE Ex1 SET ExPrdId = ?", {prd});
    user.date(er1.DTPToDt, Day(4, 30));
    user.click(er1.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("7318"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("S7"), std::string::npos) << shown[0];  // not considered: named
    // Taken before the second click, since each run gets an id of its own. The new run removes the
    // rows of the one before it, and closing the window removes the last.
    const long first = er1.RunId();
    user.click(er1.cmdOk);
    EXPECT_NE(er1.RunId(), first);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {first}), 0);
    user.click(er1.cmdClose);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM ER1"), 0);
}

}  // namespace
