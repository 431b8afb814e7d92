#include "stock/StockValuation.h"

#include <gtest/gtest.h>

#include <map>

#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using namespace stock;

namespace {

class Valuation : public StockYear {
protected:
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

    rows = Run(RateBasis::LastPurchase, h);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[odd].rate, 7);
}

}  // namespace
