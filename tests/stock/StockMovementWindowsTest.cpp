// The stock movement option window, its transaction options and list windows,
// walked as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockMovementWindows.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// Seeds three products in three sub groups of two main groups and catches what the run puts on
// screen. Flat bar and Thin sheet get opening stock while Round bar gets none, so the tests can
// tell a product without stock from one that was not selected.
class StockWindows : public testing_support::InArea<RegisterStockForms> {
protected:
    StockWindows() {
        auto& mst = Ctx().cnMst;
        mst.Execute(
            "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (7001, 1, 'BARS'), (7002, 1, "
            "'SHEETS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (7101, 1, 7001, "
            "'GENERAL'), "
            "(7102, 1, 7001, 'ROUND'), (7103, 1, 7002, 'GENERAL')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (7201, 1, 'Flat bar', "
            "'F1', 7101), "
            "(7202, 1, 'Round bar', 'R1', 7102), (7203, 1, 'Thin sheet', 'T1', 7103)");
        mst.Execute("INSERT INTO ActMst (ActId, ActName, NewID) VALUES (7301, 'Sharma''s Steel', 1)");
        // Flat bar has two source rows for the same account, so a join on the source can meet it
        // twice.
        mst.Execute(
            "INSERT INTO PrdSource (PrdSourceId, PrdId, ActId) VALUES (7401, 7201, 7301), (7402, 7201, "
            "7301)");
        // Flat bar opens with 10 at 40, worth 400.00. Thin sheet opens below zero, at -5, to show
        // how a negative balance is valued.
        Ctx().cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES "
            "(7501, 1, 1, 85, 7201, 10, 40), (7502, 1, 1, 85, 7203, -5, 10)");
        // The type lists live in the shared context and outlast a window. They start empty here so
        // that a run takes its defaults and not an earlier choice.
        Ctx().strRctTypes.clear();
        Ctx().strIsuTypes.clear();
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
    }
    // The preview hook holds a pointer to this fixture, so it has to be taken out before the
    // fixture is gone.
    ~StockWindows() override { report::SetPreviewWindow({}); }

    // Goes through the main window's menu, as a user would, and then looks up the form the menu
    // opened by its name.
    rptStkMntTree& Open() {
        co.user.menu(*MainWindow().Menu("mnuStkMnt2"));
        return Get<rptStkMntTree>("rptStkMntTree");
    }
    // The list window's rows, first cells, as the run shows them.
    std::vector<std::string> ShowList(rptStkMntTree& f,
                                      std::vector<std::vector<std::string>>* cells = nullptr) {
        std::vector<std::string> firsts;
        // The list opens inside the click on OK below, so its handler must be set up before that
        // click. The handler reads the rows and then closes the list, which lets the click return
        // with the vectors filled.
        dialogs.onModal("LVWStkMnt", [&](Form& form) {
            auto& list = static_cast<LVWStkMnt&>(form);
            for (int i = 1; i <= list.lvwLedger.ListItems.Count(); ++i) {
                auto& item = list.lvwLedger.ListItems(i);
                firsts.push_back(item.Text());
                if (cells) {
                    std::vector<std::string> row{item.Text()};
                    // The first column is the item's own text and the others are sub items counted
                    // from 1, so k stops one short of the header count.
                    for (int k = 1; k < list.lvwLedger.ColumnHeaders.Count(); ++k)
                        row.push_back(item.SubItems(k));
                    cells->push_back(row);
                }
            }
            co.user.click(list.cmdClose);
        });
        co.user.click(f.cmdOk);
        return firsts;
    }
    // Counts a run's rows in the work table itself, so it still answers after the run's window has
    // closed.
    long long Rows(long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM StkMnt WHERE StkId = ?", {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }
    std::vector<std::string> shown;
};

TEST_F(StockWindows, TreeTicksCascadeAndTheRunShowsItsList) {
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "Stock Movement Report");
    EXPECT_TRUE(f.optStk(2).Value());
    EXPECT_TRUE(f.OptDetail.Value());
    EXPECT_FALSE(f.FrVal.Enabled());
    // Two main groups and three sub groups make five nodes, each main group followed by its own
    // sub groups. Counting from 1, node 3 is therefore S7102, ROUND.
    ASSERT_EQ(f.TvwPrd.Nodes.Count(), 5);
    EXPECT_EQ(f.TvwPrd.Nodes(1).Key(), "M7001");
    EXPECT_EQ(f.TvwPrd.Nodes(3).Text(), "ROUND");

    // A main group ticks its own sub groups, the last main group too; a sub group changes alone.
    co.user.check(f.TvwPrd.Nodes("M7002"));
    EXPECT_TRUE(f.TvwPrd.Nodes("S7103").Checked());
    EXPECT_FALSE(f.TvwPrd.Nodes("S7101").Checked());
    co.user.check(f.TvwPrd.Nodes("M7001"));
    // Taking the tick off ROUND leaves its main group ticked, yet Round bar must stay out of the
    // run. The list expected below has no ROUND heading.
    co.user.check(f.TvwPrd.Nodes("S7102"), false);
    EXPECT_TRUE(f.TvwPrd.Nodes("M7001").Checked());

    // Empty transaction lists take the defaults at the run.
    std::vector<std::vector<std::string>> cells;
    // The choice of rate is open only once values are asked for. The frame was disabled when the
    // window opened.
    co.user.tick(f.chRate);
    EXPECT_TRUE(f.OptVal(4).Enabled());
    const auto firsts = ShowList(f, &cells);
    // The constructor emptied both lists, so these five receipt and six issue types were put there
    // by the run.
    EXPECT_EQ(Ctx().strRctTypes.size(), 5u);
    EXPECT_EQ(Ctx().strIsuTypes.size(), 6u);
    EXPECT_EQ(firsts,
              (std::vector<std::string>{"BARS", "  GENERAL", "    FLAT BAR", "  Sub group Total",
                                        "Main group Total", " ", "SHEETS", "  GENERAL", "    THIN SHEET",
                                        "  Sub group Total", "Main group Total", "Grand Total"}));
    // Flat bar is row 2 counting from 0, and 10 at 40 gives 400.00.
    EXPECT_EQ(cells[2][8], "400.00");
    // Thin sheet keeps its quantity of -5.00 but is valued at 0.00, not -50.00. That is why the
    // grand total below stays at 400.00.
    EXPECT_EQ(cells[8][7], "-5.00");
    EXPECT_EQ(cells[8][8], "0.00");
    EXPECT_EQ(cells.back()[8], "400.00");
    EXPECT_TRUE(f.cmdOk.Enabled());
    // The work table holds one row for each product of the run, Flat bar and Thin sheet. Headings,
    // blank rows and totals exist in the list alone.
    EXPECT_EQ(Rows(f.lngStkMntId()), 2);
    // The run is over: no waiting text, no bar.
    EXPECT_EQ(f.Picture1.Caption(), "");
    EXPECT_FALSE(f.PrgBar.Visible());

    // A second run leaves only its own rows; closing the window leaves none.
    const long first = f.lngStkMntId();
    ShowList(f);
    EXPECT_EQ(Rows(first), 0);
    const long second = f.lngStkMntId();
    EXPECT_EQ(Rows(second), 2);
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows(second), 0);
}

// One good run comes first, so that there are earlier figures which the failed run could wrongly
// show.
TEST_F(StockWindows, AFailedBuildShowsItsErrorAndNoFiguresOfTheRunBefore) {
    auto& f = Open();
    co.user.check(f.TvwPrd.Nodes("M7001"));
    ASSERT_FALSE(ShowList(f).empty());
    // The trigger aborts the insert of the run's rows, so the build fails after OK has been
    // accepted.
    Ctx().cnWork.Execute(
        "CREATE TRIGGER gone BEFORE INSERT ON StkMnt BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    bool listed = false;
    // This handler is expected to stay idle. Should the list open after all, it closes it so the
    // test can go on, and the flag makes the check fail.
    dialogs.onModal("LVWStkMnt", [&](Form& form) {
        listed = true;
        co.user.click(static_cast<LVWStkMnt&>(form).cmdClose);
    });
    dialogs.expectMsgContaining("disk gone");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(listed);
    // The failure has to leave the window as a finished run does, with OK ready again and the bar
    // hidden.
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_FALSE(f.PrgBar.Visible());
    // The trigger stays in the work database until it is dropped, and would fail any later insert
    // into StkMnt.
    Ctx().cnWork.Execute("DROP TRIGGER gone");
}

TEST_F(StockWindows, NoSubGroupShowsOnlyTheGrandTotal) {
    auto& f = Open();
    std::vector<std::vector<std::string>> cells;
    EXPECT_EQ(ShowList(f, &cells), std::vector<std::string>{"Grand Total"});
    EXPECT_EQ(cells[0][3], "0.00");
}

// OK rebuilds both lists from the ticks, and Cancel leaves them as they were. The three openings
// below build on each other, so their order matters.
TEST_F(StockWindows, TransactionOptionsRebuildOrKeepTheLists) {
    auto& f = Open();
    dialogs.onModal("FrmTransOpt", [&](Form& form) {
        auto& t = static_cast<FrmTransOpt&>(form);
        co.user.tick(t.chkGRN);
        co.user.tick(t.chkExcess);
        co.user.click(t.cmdOk);
    });
    co.user.click(f.CmdTransOpt);
    // Both ticks are receipts, which gives two receipt types and leaves the issue list empty.
    ASSERT_EQ(Ctx().strRctTypes.size(), 2u);
    EXPECT_EQ(Ctx().strRctTypes[0].code(), "MRNS");
    EXPECT_TRUE(Ctx().strIsuTypes.empty());
    dialogs.onModal("FrmTransOpt", [&](Form& form) {
        auto& t = static_cast<FrmTransOpt&>(form);
        EXPECT_EQ(t.chkGRN.Value(), vbUnchecked);  // unticked at each opening
        co.user.tick(t.chkSales);
        co.user.click(t.cmdCancel);
    });
    co.user.click(f.CmdTransOpt);
    // The tick on sales was cancelled, so the two receipt types of the first opening are still
    // there.
    EXPECT_EQ(Ctx().strRctTypes.size(), 2u);
    // OK without a tick empties both lists. A run started after that would take the defaults
    // again, as in the first test.
    dialogs.onModal("FrmTransOpt", [&](Form& form) { co.user.click(static_cast<FrmTransOpt&>(form).cmdOk); });
    co.user.click(f.CmdTransOpt);
    EXPECT_TRUE(Ctx().strRctTypes.empty() && Ctx().strIsuTypes.empty());
}

TEST_F(StockWindows, SourceAndDatesAreCheckedOnTheWay) {
    auto& f = Open();
    co.user.type(f.cmbSource, "Nobody");
    // The message is announced before the key press because Return is what checks the typed name.
    // The focus then stays on the box for another try.
    co.expectMsg("Product Source not found.");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.cmbSource.HasFocus());
    // The apostrophe cannot be typed; the name is chosen from the list.
    co.user.choose(f.cmbSource, "Sharma's Steel");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbSource.Text(), "Sharma's Steel");
    // The box shows the name but carries the account's id in its tag, and the file run's selection
    // needs that id.
    EXPECT_EQ(f.cmbSource.Tag(), "7301");

    co.user.date(f.dtpStartDate, Date::FromYmd(2024, 6, 1));
    co.user.date(f.dtpEndDate, Date::FromYmd(2024, 5, 1));
    // Each date may be picked freely. Their order is checked at OK, where a start of 1 June
    // against an end of 1 May is refused.
    co.expectMsg("Start Date can not be greater than End Date");
    co.user.click(f.cmdOk);
    // An id still at 0 shows that the refusal came before any run was begun.
    EXPECT_EQ(f.lngStkMntId(), 0);
}

TEST_F(StockWindows, FileRunWritesTheSourcesProductsOnce) {
    auto& f = Open();
    co.user.check(f.TvwPrd.Nodes("M7001"));
    co.user.choose(f.cmbSource, "Sharma's Steel");
    co.user.press(vbKeyReturn);
    co.user.click(f.output.optFile);
    // A file run opens no list, so no dialog handler is needed here.
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.Picture1.Caption(), "");
    EXPECT_FALSE(f.PrgBar.Visible());
    EXPECT_EQ(f.PrgBar.Value(), f.PrgBar.Min());
    // The report is narrowed twice: to the rows of this run, since the work table is keyed by run,
    // and to the chosen source.
    EXPECT_EQ(f.cr.SelectionFormula,
              "{StkMnt.StkId} = " + std::to_string(f.lngStkMntId()) + " And {PrdSource.ActId} = 7301");
    EXPECT_EQ(f.cr.ReportFileName, "rptStkMnt.rpt");
    // No name was typed, so the file gets the window's default name.
    EXPECT_TRUE(std::filesystem::exists(co.path("StockMVRpt.txt")));
}

// A user's walk from the menu to the list and the file, with what each shows.
TEST_F(StockWindows, WalkFromTheMenuToTheListAndTheFile) {
    EXPECT_EQ(MainWindow().Menu("mnuStkMnt2")->Caption(), "Stock &Movement");
    auto& f = Open();
    // The tick on the main group takes both its sub groups, so Round bar is listed here although
    // it has no stock.
    co.user.check(f.TvwPrd.Nodes("M7001"));
    co.user.tick(f.chRate);
    co.user.click(f.output.optScreen);
    std::vector<long> colours;
    std::vector<std::string> firsts, totals;
    dialogs.onModal("LVWStkMnt", [&](Form& form) {
        auto& list = static_cast<LVWStkMnt&>(form);
        for (int i = 1; i <= list.lvwLedger.ListItems.Count(); ++i) {
            auto& item = list.lvwLedger.ListItems(i);
            firsts.push_back(item.Text());
            colours.push_back(item.ForeColor());
            if (item.Text() == "Grand Total") totals = {item.SubItems(3), item.SubItems(8)};
        }
        // The total's figures carry the row's colour cell by cell.
        EXPECT_EQ(list.lvwLedger.ListItems(4).SubItemForeColor(8), vbMagenta);
        EXPECT_TRUE(list.lvwLedger.ListItems(4).SubItemBold(8));
        co.user.click(list.cmdClose);
    });
    co.user.click(f.cmdOk);
    // A blank row parts one sub group from the next. None follows the last one, where the main
    // group's total comes directly.
    EXPECT_EQ(firsts, (std::vector<std::string>{"BARS", "  GENERAL", "    FLAT BAR", "  Sub group Total", " ",
                                                "  ROUND", "    ROUND BAR", "  Sub group Total",
                                                "Main group Total", "Grand Total"}));
    // Main group rows are blue, sub group rows magenta, and products and blank rows keep the
    // default colour. The grand total is black, which is told apart from the default.
    EXPECT_EQ(colours, (std::vector<long>{vbBlue, vbMagenta, vbDefaultColor, vbMagenta, vbDefaultColor,
                                          vbMagenta, vbDefaultColor, vbMagenta, vbBlue, vbBlack}));
    // Round bar adds nothing, so the totals are Flat bar's own 10 and 10 at 40.
    EXPECT_EQ(totals, (std::vector<std::string>{"10.00", "400.00"}));

    // The same window runs again with the same ticks, now to the file.
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    std::ifstream out(co.path("StockMVRpt.txt")), golden(KV_SOURCE_DIR "/tests/stock/golden/StockMVRpt.txt");
    // Without this stop, two files that failed to open would both read as empty and compare as
    // equal.
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
}

}  // namespace
