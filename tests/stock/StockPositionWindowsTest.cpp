// The stock position window and its list, walked as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockPositionWindows.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// Seeds four products with the same levels, 5 and 20, so that opening stock and sub group alone
// decide which of them a run lists.
class PositionWindows : public testing_support::InArea<RegisterStockForms> {
protected:
    PositionWindows() {
        auto& mst = Ctx().cnMst;
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (9001, 1, 'BARS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (9101, 1, 9001, 'FLAT'), "
            "(9102, "
            "1, 9001, 'ROUND')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdMinLevel, PrdMaxLevel) VALUES "
            "(9201, "
            "1, 'Flat bar', 'F1', 9101, 5, 20), (9202, 1, 'Wide bar', 'W1', 9101, 5, 20), (9203, 1, 'Full "
            "bar', "
            "'U1', 9101, 5, 20), (9204, 1, 'Round bar', 'R1', 9102, 5, 20)");
        // The openings are 5, 2, 9 and 1: at the minimum, below it, above it, and below it in the
        // other sub group.
        Ctx().cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (9501, 1, 1, 85, "
            "9201, 5, 1), "
            "(9502, 1, 1, 85, 9202, 2, 1), (9503, 1, 1, 85, 9203, 9, 1), (9504, 1, 1, 85, 9204, 1, 1)");
    }
    RptStkPosTree& Open() {
        co.user.menu(*MainWindow().Menu("mnuStkPos2"));
        return Get<RptStkPosTree>("RptStkPosTree");
    }
};

TEST_F(PositionWindows, WalkFromTheMenuToTheMinimumStockList) {
    EXPECT_EQ(MainWindow().Menu("mnuStkPos2")->Caption(), "S&tock Position Report");
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "Stock Position Report");
    EXPECT_TRUE(f.optStk(2).Value());
    EXPECT_FALSE(f.TxtQty.Enabled());
    // Only FLAT is ticked. Round bar, with 1 against a minimum of 5, would otherwise pass the
    // filter too.
    co.user.check(f.TvwPrd.Nodes("S9101"));
    co.user.click(f.optStk(4));
    f.dtpDate.SetValue(Date::FromYmd(2025, 3, 31));
    co.user.click(f.output.optScreen);
    std::vector<std::vector<std::string>> rows;
    std::string heading;
    // The rows are copied into locals while the list is open, because Esc unloads the form before
    // the handler returns.
    dialogs.onModal("LVWStkPos", [&](Form& form) {
        auto& list = static_cast<LVWStkPos&>(form);
        heading = list.lblHdng.Caption();
        for (int i = 1; i <= list.lvwLedger.ListItems.Count(); ++i) {
            auto& item = list.lvwLedger.ListItems(i);
            std::vector<std::string> row{item.Text()};
            for (int k = 1; k < 7; ++k) row.push_back(item.SubItems(k));
            rows.push_back(row);
        }
        co.user.press(vbKeyEscape);  // Esc presses Close
        EXPECT_FALSE(list.Loaded());
    });
    co.user.click(f.cmdOk);
    EXPECT_EQ(heading, " Stock position  As On Date : 31/03/2025");
    using Row = std::vector<std::string>;
    // Full bar's 9 is above the minimum, so two products remain. Wide bar lacks 5 - 2 = 3, and the
    // balances add up to 5 + 2 = 7. A product's zero deficit or excess shows as a blank, whereas a
    // total shows 0.00.
    EXPECT_EQ(rows, (std::vector<Row>{{"BARS", " ", " ", " ", " ", " ", " "},
                                      {"  FLAT", " ", " ", " ", " ", " ", " "},
                                      {"    FLAT BAR", "", "5.00", "5.00", " ", "20.00", " "},
                                      {"    WIDE BAR", "", "2.00", "5.00", "3.00", "20.00", " "},
                                      {"  Sub group Total", " ", "7.00", " ", "3.00", " ", "0.00"},
                                      {"Main group Total", " ", "7.00", " ", "3.00", " ", "0.00"},
                                      {"Grand Total", " ", "7.00", " ", "3.00", " ", "0.00"}}));
    // OK stays disabled after a run that succeeded, unlike in the stock movement window.
    EXPECT_FALSE(f.cmdOk.Enabled());
}

TEST_F(PositionWindows, AFailedBuildShowsItsErrorAndNoFiguresOfTheRunBefore) {
    auto& f = Open();
    co.user.check(f.TvwPrd.Nodes("S9101"));
    f.dtpDate.SetValue(Date::FromYmd(2025, 3, 31));
    co.user.click(f.output.optScreen);
    int listed = 0;
    // The handler counts its calls, so a list shown again after the failed run would make the
    // count 2.
    dialogs.onModal("LVWStkPos", [&](Form& form) {
        ++listed;
        co.user.click(static_cast<LVWStkPos&>(form).cmdClose);
    });
    co.user.click(f.cmdOk);
    ASSERT_EQ(listed, 1);
    // The good run left OK disabled, so it is enabled by hand to let the second click start a run.
    f.cmdOk.SetEnabled(true);
    Ctx().cnWork.Execute(
        "CREATE TRIGGER gone BEFORE INSERT ON StkPos BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    dialogs.expectMsgContaining("disk gone");
    co.user.click(f.cmdOk);
    EXPECT_EQ(listed, 1) << "the list of the run before is not shown again";
    // After a failure OK stays enabled, so the user can try again.
    EXPECT_TRUE(f.cmdOk.Enabled());
    Ctx().cnWork.Execute("DROP TRIGGER gone");
}

TEST_F(PositionWindows, OkRefusesADateOutsideTheYearAndAFileWithoutName) {
    auto& f = Open();
    co.user.focus(f.TvwPrd);  // a date set while the picker has not the focus is not fitted
    // The year ends on 31 March 2025, so this date is one day too late. Setting it in code gets it
    // past the picker, and the check at OK has to catch it.
    f.dtpDate.SetValue(Date::FromYmd(2025, 4, 1));
    co.expectMsg("Out of financial year.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.dtpDate.HasFocus());
    EXPECT_TRUE(f.cmdOk.Enabled());

    // Leaving the picker fits the date into the year.
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    // The refusal put the focus on the picker, so moving to the tree now counts as leaving it.
    co.user.focus(f.TvwPrd);
    co.user.check(f.TvwPrd.Nodes("S9102"));
    // Output to a file needs a name, and this window offers no default. OK refuses the empty box
    // and moves the focus there.
    co.user.click(f.output.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.output.txtFileName.HasFocus());
    EXPECT_TRUE(f.cmdOk.Enabled());
    // A name with a folder in it is refused with the same message as an empty one.
    co.user.type(f.output.txtFileName, "sub/pos.txt");
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    f.output.txtFileName.SetText("");
    co.user.type(f.output.txtFileName, "pos.txt");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    // The heading carries the fitted date, 31 March, and not the 1 April that was set.
    EXPECT_EQ(f.Cr.Formulas.at(6), "RptHdng= 'As On Date 31/03/2025'");
    // Both files are read in binary, so line endings must match as well as the text.
    std::ifstream out(co.path("pos.txt"), std::ios::binary),
        golden(KV_SOURCE_DIR "/tests/stock/golden/StockPosition.txt", std::ios::binary);
    // Two files that failed to open would otherwise both read as empty and pass the comparison.
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
}

}  // namespace
