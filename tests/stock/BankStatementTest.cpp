/*
 * Checks the bank stock statement by building it into work rows and reading those rows back. Each
 * test enters stock and purchases through the StockYear helpers, runs BuildBnkStkSt over the whole
 * financial year and compares quantities and rates per product. The second test also holds the
 * single-product rate rule and its set form to the same figure that the statement shows.
 */
#include "stock/BankStatement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/db/Recordset.h"
#include "rules/NetRates.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

class BankStatement : public StockYear {
protected:
    struct Row {
        long long prdId;
        double op, cl, rct, isu, rate;
    };
    // Reads run.Id() only after the build, so just the rows of that build come back. They are
    // ordered by PrdId, and the tests rely on this when they take rows[0] for the product created
    // first.
    std::vector<Row> Build(const BnkStkCriteria& c) {
        BuildBnkStkSt(c, run);
        std::vector<Row> rows;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork,
                     "SELECT PrdId, OpQty, ClStk, RctQty, IsuQty, Rate FROM StkMnt WHERE StkId = ? ORDER BY "
                     "PrdId",
                     {static_cast<long long>(run.Id())});
             !rs.Eof(); rs.MoveNext())
            rows.push_back({rs[0].ToLong(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                            rs[4].ToDouble(), rs[5].ToDouble()});
        return rows;
    }
    report::WorkRun run = StkMntWorkRun();
};

TEST_F(BankStatement, RateRaisedByTheMarginAndOpeningDerived) {
    const long long g = Group("Metals", "Bars");
    const long long bought = Product("Bought", g), never = Product("Never", g);
    Opening(bought, 4, 45);
    // This product is never purchased, so its rate has to come from the opening stock: 20, which
    // becomes 22 with a margin of 10.
    Opening(never, 6, 20);
    Doc(170, Day(5, 2), bought, 10, 50);
    Stock(165, Day(6, 10), bought, 3);
    Stock(228, Day(6, 11), bought, 1);  // stock, but no movement: it lands in the opening
    struct Case {
        bool withRate;
        double margin, bought, never;
    };
    // The margin is a signed percentage on the last rate: 50 gives 55 at 10, 45 at -10 and 52.5 at
    // 5. Without withRate the rate stays 0 whatever the margin.
    const Case cases[] = {{true, 10, 55, 22}, {true, -10, 45, 18}, {true, 5, 52.5, 21}, {false, 10, 0, 0}};
    for (const auto& k : cases) {
        const auto rows = Build({.from = Day(4, 1),
                                 .to = Day(3, 31),
                                 .groupIds = {g},
                                 .withRate = k.withRate,
                                 .margin = k.margin});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_DOUBLE_EQ(rows[0].rate, k.bought) << k.margin;
        EXPECT_DOUBLE_EQ(rows[1].rate, k.never) << k.margin;
        for (const auto& r : rows) EXPECT_DOUBLE_EQ(r.op + r.rct - r.isu, r.cl);
        // Closing is 4 + 10 - 3 - 1 = 10. The opening is worked back from it through the
        // movements, 10 - 10 + 3 = 3, so the issue under 228 lowers the opening from 4 to 3.
        EXPECT_EQ(rows[0].cl, 10);
        EXPECT_EQ(rows[0].op, 3);
    }
    EXPECT_EQ(
        Build({.from = Day(4, 1), .to = Day(3, 31), .groupIds = {g}, .closing = ClosingFilter::ZeroOrLess})
            .size(),
        0u);
}

TEST_F(BankStatement, RevisedRateTakesEachPercentageOfTheNet) {
    const long long g = Group("Metals", "Bars");
    const long long p = Product("Bar", g), zero = Product("Zero", g);
    // 10 x 100 less 50 leaves a net of 950. The 10 percent discount set below and the 4 percent
    // are both taken of that 950: 950 - 95 + 38 = 893, or 89.30 a unit. Applying one after the
    // other would give 88.92.
    Doc(170, Day(5, 2), p, 10, 100, 50, 4);
    cnTrn.Execute("UPDATE SP SET DiscRate = 10 WHERE DocId = 170");
    Doc(170, Day(5, 3), zero, 0, 0);
    const auto& ctx = Ctx();
    EXPECT_NEAR(GetLastNetRate(ctx.cnTrn, Day(3, 31), p, ValuationKinds::Purchases, ShowNotice), 89.30, 1e-9);
    EXPECT_EQ(GetLastNetRate(ctx.cnTrn, Day(3, 31), zero, ValuationKinds::Purchases, ShowNotice),
              0);  // no box
    // The set form must agree with the single rule, and must hold an entry even for the product
    // whose purchase has no quantity, since at() throws on a missing key.
    const std::int64_t ids[] = {p, zero};
    const auto set = stock_sets::LastNetRates(ctx.cnTrn, 1, 1, Day(3, 31), ids, ValuationKinds::Purchases);
    EXPECT_NEAR(set.at(p), 89.30, 1e-9);
    EXPECT_EQ(set.at(zero), 0);
    const auto rows = Build({.from = Day(4, 1),
                             .to = Day(3, 31),
                             .groupIds = {g},
                             .withRate = true,
                             .basis = RateBasis::RevisedPurchase});
    EXPECT_NEAR(rows.at(0).rate, 89.30, 1e-9);
}

}  // namespace
