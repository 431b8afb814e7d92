/*
 * Checks which products a stock movement run takes, by a list of ids or by sub groups, and the
 * figures it stores for them. The list parser is tried alone. The other tests write stock, build a
 * run into the work table and read it back by the run's id.
 */
#include "stock/StockSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

TEST(ProductList, TakesEachWholeIdOnceInOrder) {
    struct Case {
        const char* list;
        std::vector<std::int64_t> ids;
    };
    // Empty parts, words and fractions are skipped without an error, and blanks around a number
    // are allowed. A repeated id keeps its first place, so 12,3,12 gives 12 and 3.
    const Case cases[] = {
        {"12,3,12", {12, 3}}, {"5", {5}}, {"", {}}, {"7,x,,8,", {7, 8}}, {" 9 ,1.5,9", {9}}};
    for (const auto& c : cases) EXPECT_EQ(ParseProductList(c.list), c.ids) << c.list;
}

class StockSelection : public StockYear {
protected:
    std::vector<StkMntRow> Rows() { return StkMntRows(Ctx().cnWork, run.Id()); }
    report::WorkRun run = StkMntWorkRun();
};

TEST_F(StockSelection, ListedProductsOfTheSourceWithTheOpeningDerived) {
    const long long g = Group("Metals", "Bars");
    const long long a = Product("A bar", g), b = Product("B bar", g), c = Product("C bar", g);
    Supplier(a, 77);
    Supplier(b, 77);
    Opening(a, 4, 1);
    Stock(170, Day(5, 2), a, 10);
    Stock(165, Day(6, 10), a, 3);
    Stock(228, Day(6, 11), a, 1);  // stock but no movement: it lands in the opening
    const StkMntCriteria all{.from = Day(4, 1), .to = Day(3, 31)};
    // B bar is named twice but gets one row, which makes two rows in all.
    BuildStkMntByPrd(all, std::to_string(b) + "," + std::to_string(a) + "," + std::to_string(b), run);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(r.opQty + r.rctQty - r.isuQty, r.clStk);
    // The closing stock is 4 + 10 - 3 - 1 = 10. The opening is worked back from it as 10 - 10 + 3
    // = 3, not the 4 entered, so that the row still balances.
    EXPECT_EQ(rows[0].opQty, 3);
    EXPECT_EQ(rows[0].clStk, 10);

    StkMntCriteria ofSource = all;
    ofSource.sourceId = 77;
    // C bar is listed but has no supplier row for 77, so the source leaves A bar alone.
    BuildStkMntByPrd(ofSource, std::to_string(c) + "," + std::to_string(a), run);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdId, a);
}

TEST_F(StockSelection, GroupsCarryTheCountOfTheLastDayOnly) {
    const long long g = Group("Metals", "Bars");
    const long long a = Product("A bar", g), b = Product("B bar", g);
    // A bar is counted on the period's last day, 30 June, and B bar a day earlier.
    cnTrn.Execute(
        "INSERT INTO PhysStk (PhysStkId, NewID, OldID, DocId, DocDate, PrdId, Qty) VALUES (1, 1, 1, 198, ?, "
        "?, 12), "
        "(2, 1, 1, 198, ?, ?, 2)",
        {Day(6, 30), a, Day(6, 29), b});
    BuildStkMntByGrp({.from = Day(4, 1), .to = Day(6, 30), .groupIds = {g}}, run);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT PrdId, PhyStk FROM StkMnt WHERE StkId = ? ORDER BY PrdId",
            {static_cast<long long>(run.Id())});
    EXPECT_EQ(rs[1].ToDouble(), 12);
    rs.MoveNext();
    // B bar still gets its row, but its count of 2 from 29 June is not carried and reads as 0.
    EXPECT_EQ(rs[1].ToDouble(), 0);
}

}  // namespace
