/*
 * Checks the valuation of stock on a day and the table of moving items, both of which write their
 * rows to TempTbl1 under a run. The fixtures seed a few documents, build with one run object and
 * read back the rows kept under its id. The tests then follow the rate of each basis, its
 * fallbacks, and the quantities that come from receipts and issues. The last test looks only at
 * the report settings, which carry the sort order and the run's id.
 */
#include "stock/StockValuation.h"

#include <gtest/gtest.h>

#include <map>

#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using namespace stock;

namespace {

class Valuation : public StockYear {
protected:
    // Builds as on 15 May and returns the rows by product. One run object serves all the calls of
    // a test, so a build must leave none of the earlier rows under the id: the last call expects
    // one row after builds that gave three.
    std::map<long long, StkValRow> Run(RateBasis basis, long long groupId = 0) {
        BuildStkVal({.asOn = Day(5, 15), .groupId = groupId, .basis = basis}, run);
        std::map<long long, StkValRow> rows;
        for (const auto& r : TempTbl1Rows(Ctx().cnWork, run.Id())) rows[r.prdId] = r;
        return rows;
    }
    report::WorkRun run = TempTbl1WorkRun();
};

TEST_F(Valuation, RatesByBasisWithThePurchaseFallbacks) {
    const long long g = Group("Metals", "Bars"), h = Group("Metals", "Pipes");
    const long long bought = Product("Bought", g), opened = Product("Opened", g), odd = Product("Odd", h);
    Doc(170, Day(5, 1), bought, 5, 12);
    Doc(170, Day(6, 1), bought, 5, 10);   // after the day
    Doc(165, Day(5, 15), bought, 2, 20);  // the day's own document counts
    Opening(opened, 3, 8);
    Doc(147, Day(4, 10), odd, 1, 7);

    // Bought: 5 came in at 12 and 2 went out on the day itself, which leaves 3. Opened was never
    // purchased, so its rate falls back to the opening 8.
    auto rows = Run(RateBasis::LastPurchase);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[bought].rate, 12);
    EXPECT_EQ(rows[bought].balQty, 3);
    EXPECT_EQ(rows[opened].rate, 8);
    EXPECT_EQ(rows[opened].balQty, 3);
    EXPECT_EQ(rows[bought].prdGrpId, g);

    rows = Run(RateBasis::MasterPurchase);
    EXPECT_EQ(rows[opened].rate, 8);  // no master row: the opening rate
    EXPECT_EQ(rows[odd].rate, 7);     // neither: the last 147 line

    rows = Run(RateBasis::LastSales);
    EXPECT_EQ(rows[bought].rate, 20);
    EXPECT_EQ(rows[opened].rate, 0);  // never sold, no fallback

    // With a sub group given, only its own products get a row, here the one in Pipes.
    rows = Run(RateBasis::LastPurchase, h);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[odd].rate, 7);
}

}  // namespace

namespace {

class MovingItems : public StockYear {
protected:
    // Product a is bought and sold within the period, b has one small receipt, and c has opening
    // stock but moves only on 1 June, a day after the period ends.
    void SetUp() override {
        StockYear::SetUp();
        const long long g = Group("Metals", "Bars");
        a = Product("A", g), b = Product("B", g), c = Product("C", g);
        Opening(c, 4, 9);
        Doc(170, Day(4, 10), a, 10, 12);
        Doc(165, Day(4, 20), a, 5, 20);
        Doc(125, Day(5, 2), b, 1, 3);
        Doc(165, Day(6, 1), c, 2, 20);  // after the period
    }
    // TotQty and BalQty by product, in the run's order of rows.
    std::vector<std::pair<long long, StkValRow>> Run(MovingKind kind,
                                                     RateBasis basis = RateBasis::LastPurchase) {
        MakeMovTable({.from = Day(4, 1), .to = Day(5, 31), .basis = basis, .kind = kind}, run);
        std::vector<std::pair<long long, StkValRow>> rows;
        // A list of pairs keeps the order of the rows, which a map by product would lose.
        for (const auto& r : TempTbl1Rows(Ctx().cnWork, run.Id())) rows.emplace_back(r.prdId, r);
        return rows;
    }
    long long a = 0, b = 0, c = 0;
    report::WorkRun run = TempTbl1WorkRun();
};

TEST_F(MovingItems, MovementIsReceiptsPlusIssuesAndNonMovingKeepsTheStillOnes) {
    auto rows = Run(MovingKind::Fast);
    ASSERT_EQ(rows.size(), 3u);
    std::map<long long, StkValRow> by(rows.begin(), rows.end());
    // Receipts and issues are added up, not set off: 10 in and 5 out make a movement of 15, while
    // the balance is 10 - 5 = 5.
    EXPECT_EQ(by[a].totQty, 15);
    EXPECT_EQ(by[b].totQty, 1);
    EXPECT_EQ(by[c].totQty, 0);
    EXPECT_EQ(by[a].balQty, 5);  // stock at the end of the period
    EXPECT_EQ(by[c].balQty, 4);
    EXPECT_EQ(by[a].rate, 12);
    EXPECT_EQ(by[c].rate, 9);  // never bought: the opening rate
    // Slow gives as many rows as Fast, still ones included; the two differ in the report's sort
    // order.
    EXPECT_EQ(Run(MovingKind::Slow).size(), 3u);

    rows = Run(MovingKind::Non);
    // Only c had neither receipt nor issue between 1 April and 31 May; its sale of 1 June does not
    // count as movement.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, c);
    EXPECT_EQ(rows[0].second.balQty, 4);  // at the start of the from date

    rows = Run(MovingKind::Fast, RateBasis::LastSales);
    by = {rows.begin(), rows.end()};
    EXPECT_EQ(by[a].rate, 20);
    EXPECT_EQ(by[b].rate, 0);  // never sold, no fallback
}

TEST_F(MovingItems, TheReportSortsFastDownAndSlowUp) {
    const auto fast = MovSettings(MovingKind::Fast, Day(4, 1), Day(5, 31), 7);
    EXPECT_EQ(fast.SortFields.at(0), "-{TempTbl1.TotQty}");
    EXPECT_EQ(fast.Formulas.at(6), "RptHdng= 'Fast Moving Items Report From 01/04/2024 To 31/05/2024'");
    // The run's id goes into the selection, so the report prints the rows of that run alone.
    EXPECT_EQ(fast.SelectionFormula, "{tempTbl1.TempTbl1Id} = 7");
    EXPECT_EQ(MovSettings(MovingKind::Slow, Day(4, 1), Day(5, 31), 7).SortFields.at(0), "+{TempTbl1.TotQty}");
    // The non-moving report has no movement to sort by.
    EXPECT_TRUE(MovSettings(MovingKind::Non, Day(4, 1), Day(5, 31), 7).SortFields.empty());
}

}  // namespace
