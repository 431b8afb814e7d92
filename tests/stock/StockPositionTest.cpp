/*
 * Checks the stock position from its filter rule to the list lines and the report settings. The
 * filter is tried alone on plain numbers. The fixture tests write products, levels and stock,
 * build a run into the work table and read its rows back by the run's id. Those rows then feed the
 * list, which adds headings and totals.
 */
#include "stock/StockPosition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

class StockPosition : public StockYear {
protected:
    long long Levelled(const std::string& name, long long group, double min, double max) {
        const long long id = Product(name, group);
        cnMst.Execute("UPDATE PrdMst SET PrdMinLevel = ?, PrdMaxLevel = ? WHERE PrdId = ?", {min, max, id});
        return id;
    }
    // The same run serves every build of a test, and its id is read after the build. A later build
    // must not bring back the rows of an earlier one.
    std::vector<StkPosRow> Build(const StkPosCriteria& c) {
        BuildStkPos(c, run);
        return StkPosRows(Ctx().cnWork, run.Id());
    }
    report::WorkRun run = StkPosWorkRun();
};

TEST(StockPositionFilter, KeepsByStockAndLevels) {
    struct Case {
        PositionFilter filter;
        double balance, min, max;
        bool kept;
    };
    // A minimum keeps a balance at or below it: 5 and 2 pass against 5, and 6 does not. Excess is
    // measured against the maximum, so 19 fails against 20 while 0 passes against 0.
    const Case cases[] = {
        {PositionFilter::MinimumOnly, 5, 5, 20, true},  // at the minimum
        {PositionFilter::MinimumOnly, 2, 5, 20, true},  {PositionFilter::MinimumOnly, 6, 5, 20, false},
        {PositionFilter::MinimumOnly, -1, 0, 0, false},  // no minimum never passes
        {PositionFilter::ExcessOnly, 8, 0, 0, true},    {PositionFilter::ExcessOnly, 0, 0, 0, true},
        {PositionFilter::ExcessOnly, 19, 5, 20, false}, {PositionFilter::ZeroOrLess, 0, 0, 0, true},
        {PositionFilter::NonZero, 0, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChkPosFilter({.filter = c.filter}, c.balance, c.min, c.max), c.kept)
            << static_cast<int>(c.filter) << " " << c.balance;
    EXPECT_TRUE(ChkPosFilter(
        {.filter = PositionFilter::Quantity, .comparison = Comparison::Less, .quantity = 3}, 2, 0, 0));
}

TEST_F(StockPosition, DeficitAndOverStockAgainstTheLevels) {
    const long long g = Group("Metals", "Bars");
    const long long atMin = Levelled("At min", g, 5, 20), below = Levelled("Below", g, 5, 20),
                    bare = Levelled("Bare", g, 0, 0), sold = Levelled("Sold", g, 0, 0);
    Opening(atMin, 5, 1);
    Opening(below, 2, 1);
    Opening(bare, 8, 1);
    Stock(165, Day(9, 1), sold, 3);
    // This receipt falls a day after the date asked. If counted, it would lift the balance from 5
    // to 9 and out of the minimum list.
    Stock(170, Day(3, 31), atMin, 4);  // after the day asked

    auto rows = Build({.asOn = Day(3, 30), .groupIds = {g}, .filter = PositionFilter::MinimumOnly});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].prdName, "AT MIN");
    EXPECT_EQ(rows[0].dificit, 0);
    // The deficit is the minimum less the balance: 5 - 5 = 0 for the first row and 5 - 2 = 3 for
    // this one.
    EXPECT_EQ(rows[1].dificit, 3);
    EXPECT_EQ(rows[1].overStk, 0);

    rows = Build({.asOn = Day(3, 30), .groupIds = {g}, .filter = PositionFilter::ExcessOnly});
    // Bare has 8 against a maximum of 0, so all 8 are over. Sold stands at -3, below its maximum
    // of 0, and drops out.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdName, "BARE");
    EXPECT_EQ(rows[0].overStk, 8);

    rows = Build({.asOn = Day(3, 30), .groupIds = {g}});
    const auto lines = StkPosListLines(rows);
    // The list shows product names in capitals, indented by four spaces, so the search needs that
    // exact text.
    const auto soldLine =
        std::find_if(lines.begin(), lines.end(), [](const ListLine& l) { return l.cells[0] == "    SOLD"; });
    ASSERT_NE(soldLine, lines.end());
    EXPECT_EQ(soldLine->cells[2], "-3.00");
    // A minimum level of zero is shown as a blank cell and not as 0.00.
    EXPECT_EQ(soldLine->cells[3], " ");
    EXPECT_EQ(lines.back().cells[2], "12.00");  // 5 + 2 + 8 - 3
    EXPECT_EQ(StkPosHeading(Day(3, 31)), " Stock position  As On Date : 31/03/2025");
}

TEST_F(StockPosition, NoSubGroupGivesOnlyTheGrandTotal) {
    Levelled("Any", Group("Metals", "Bars"), 1, 2);
    // No sub group means no product, not every product.
    const auto rows = Build({.asOn = Day(3, 31)});
    EXPECT_TRUE(rows.empty());
    const auto lines = StkPosListLines(rows);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].cells,
              (std::vector<std::string>{"Grand Total", " ", "0.00", " ", "0.00", " ", "0.00", " "}));
}

TEST_F(StockPosition, SettingsCarryTheDayAndTheSource) {
    const auto s = StkPosSettings({.asOn = Day(3, 31), .sourceId = 7}, 4, "Ravi's");
    EXPECT_EQ(s.SelectionFormula, "{StkPos.StkPosId} = 4 And {PrdSource.ActId} = 7");
    EXPECT_EQ(s.Formulas.at(6), "RptHdng= 'As On Date 31/03/2025'");
    EXPECT_EQ(s.Formulas.at(8), "Note = ''");
    // The run's rows are in the work database, so the report must be pointed at its path as well.
    EXPECT_EQ(s.DataFiles.at(2), Ctx().strWorkPath);
}

}  // namespace
