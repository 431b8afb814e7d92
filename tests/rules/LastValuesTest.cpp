/*
 * Checks the lookups that fetch a product's last rate, quantity or tax figure from earlier orders,
 * bills and opening stock, along with the stock kind predicates, the net rate of a line and the
 * extra product fields. The fixture fills orders, bills and opening stock for one product, with a
 * second product kept for the net rate. A lookup that finds nothing returns 0 quietly, while one
 * that fails shows a notice and then returns 0. The tests therefore announce each notice before
 * the call that raises it.
 */
#include "rules/LastValues.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/OpenYear.h"

namespace {

TEST(StockKinds, SourceKindsThatHaveMovedStock) {
    struct Case {
        int docId;
        bool sal, pur, pur2;
    };
    // IsPurStkDoc2 is no wider form of IsPurStkDoc: 130 is only in the first, 170 only in the
    // second and 125 in both.
    const Case cases[] = {
        {225, true, false, true},   {130, true, true, false},  {1, false, false, true},
        {165, true, false, false},  {170, false, false, true}, {125, false, true, true},
        {4, true, true, false},     {128, true, true, false},  {0, false, false, false},
        {229, false, false, false},
    };
    for (const auto& c : cases) {
        const auto k = static_cast<std::int16_t>(c.docId);
        EXPECT_EQ(IsSalStkDoc(k), c.sal) << c.docId;
        EXPECT_EQ(IsPurStkDoc(k), c.pur) << c.docId;
        EXPECT_EQ(IsPurStkDoc2(k), c.pur2) << c.docId;
    }
}

class LastValues : public OpenYear {
protected:
    void SetUp() override {
        // Order 2 has the higher key but the earlier date, so picking the latest by key would give
        // 50 instead of 55.
        OpenYear::SetUp();
        // Sales orders of 1 and 10 April at 50 and 55, a purchase order later,
        // and an order of another year.
        cnTrn.Execute(
            "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 1, '2024-04-10'), "
            "(2, 1, 1, 1, '2024-04-01'), (3, 1, 1, 2, '2024-04-20'), (4, 1, 2, 1, '2025-04-20')");
        cnTrn.Execute(
            "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Rate) VALUES (1, 1, 1, 7, 55), (2, 2, "
            "1, 7, 50), "
            "(3, 3, 1, 7, 60), (4, 4, 1, 7, 70)");
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DiscRate, STaxRate, AddOthRate, "
            "LessOthRate) "
            "VALUES (1, 1, 1, 165, '2024-04-05', 0, 0, 0, 0), (2, 1, 1, 165, '2024-04-20', 0, 0, 0, 0), "
            "(3, 1, 1, 165, '2024-05-01', 10, 4, 0, 0), (4, 1, 1, 165, '2024-05-02', 0, 0, 2, 1)");
        cnTrn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc2Val, PrdExt5, ExRate) "
            "VALUES "
            "(1, 1, 1, 7, 10, 100, 0, 0, '23', 12), (2, 2, 1, 7, 4, 110, 0, 0, '45', 14), "
            "(3, 3, 1, 9, 10, 100, 0, 0, '', 0), (4, 4, 1, 9, 0, 50, 5, 5, '', 0)");
        cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, TaxType, TaxRate) VALUES (1, 1, 1, 99, "
            "7, 3, "
            "12.5)");
    }
    // Company and year are fixed at 1. The empty default date serves the modes that take the first
    // or last line and need no day.
    double last(std::int64_t prdId, int docId, int mode, int code, kv::Date date = {}) {
        return GetLastTrnVal(cnTrn, prdId, static_cast<std::int16_t>(docId), 1, 1, mode, code, date,
                             ShowNotice);
    }
};

TEST_F(LastValues, TheRateOfTheLatestSalesOrder) {
    EXPECT_EQ(last(7, 1, kLatestLine, kLastOrderRate), 55);
    EXPECT_EQ(last(7, 2, kLatestLine, kLastOrderRate), 60);
    EXPECT_EQ(last(8, 1, kLatestLine, kLastOrderRate), 0);  // never ordered
    // The order rate exists only for the latest line; asking for the earliest gives 0.
    EXPECT_EQ(last(7, 1, kEarliestLine, kLastOrderRate), 0);
    // Codes and modes outside the table give 0 without touching the database.
    const db::Connection closed;
    // Each pair is a mode and a code. On a closed connection a query would fail, so the 0 together
    // with the empty list of boxes shows that none was run.
    const std::pair<int, int> outside[] = {{1, 12}, {2, 18}, {3, 19}, {1, 0}, {4, 2}, {0, 20}};
    for (const auto& [mode, code] : outside)
        EXPECT_EQ(GetLastTrnVal(closed, 7, 165, 1, 1, mode, code, {}, ShowNotice), 0) << mode << "/" << code;
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(LastValues, LineValuesByMode) {
    struct Case {
        int docId, mode, code;
        kv::Date date;
        double value;
    };
    // Code 11 reads PrdExt5 differently by mode: the latest line and the line of the day give its
    // first digit ('45' gives 4, '23' gives 2), the earliest line the whole number 23. Kind 99
    // reads the opening stock instead, where codes 11 and 18 are TaxType and TaxRate.
    const Case cases[] = {
        {165, kLatestLine, 1, {}, 4},
        {165, kEarliestLine, 1, {}, 10},
        {165, kLineOfTheDay, 2, Day(4, 5), 100},
        {165, kLineOfTheDay, 2, Day(4, 6), 0},
        {165, kLatestLine, 11, {}, 4},
        {165, kLineOfTheDay, 11, Day(4, 5), 2},
        {165, kEarliestLine, 11, {}, 23},
        {165, kLatestLine, 18, {}, 14},
        {99, kLatestLine, 11, {}, 3},
        {99, kLatestLine, 18, {}, 12.5},
        {99, kEarliestLine, 11, {}, 0},
        {170, kLatestLine, 2, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(last(7, c.docId, c.mode, c.code, c.date), c.value)
            << "kind " << c.docId << " mode " << c.mode << " code " << c.code;

    cnTrn.Execute("UPDATE SPDet SET MRPRate = NULL WHERE SPDetId = 2");
    co.expectMsgContaining("(Fun 01/18) ");
    EXPECT_EQ(last(7, 165, kLatestLine, 8), 0);
    co.expectMsgContaining("(Fun 01/18) ");
    EXPECT_EQ(GetLastTrnVal(cnMst, 7, 165, 1, 1, kLatestLine, 1, {}, ShowNotice), 0);
}

TEST_F(LastValues, NetRateOfALineWithTheBillsPercentages) {
    // Both percentages are taken on the full 1000, so the 4 percent tax is 40 and not 36.
    EXPECT_DOUBLE_EQ(GetLineNetRate(3, 9, cnTrn, ShowNotice), 94);      // (1000 - 100 + 40) / 10
    // The amount is 0 less the two discounts of 5, so -10. Adding 2 and taking off 1 percent of
    // that gives -10.1.
    EXPECT_NEAR(GetLineNetRate(4, 9, cnTrn, ShowNotice), -10.1, 1e-9);  // no quantity: divided by 1
    EXPECT_EQ(GetLineNetRate(3, 7, cnTrn, ShowNotice), 0);
    co.expectMsgContaining("(01/16) ");
    EXPECT_EQ(GetLineNetRate(3, 9, cnMst, ShowNotice), 0);
}

TEST_F(LastValues, ExtraFieldsOfAProduct) {
    cnMst.Execute(
        "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, 7, 1, 'Rack B'), "
        "(2, 7, 6, '10'), (3, 7, 7, '20'), (4, 8, 6, '15'), (5, 8, 7, '40')");
    EXPECT_EQ(GetPrdFld1(7, ShowNotice), "Rack B");
    EXPECT_EQ(GetPrdFld1(8, ShowNotice), "");
    // Fields 6 and 7 act as the lower and upper bound: 12 lies in product 7's 10 to 20, 30 only in
    // product 8's 15 to 40, and 50 in neither.
    EXPECT_EQ(GetPrdByFldRange(0, 12, cnMst, ShowNotice), 7);
    EXPECT_EQ(GetPrdByFldRange(0, 30, cnMst, ShowNotice), 8);
    EXPECT_EQ(GetPrdByFldRange(0, 50, cnMst, ShowNotice), 0);
    co.expectMsgContaining("(01/19) ");
    EXPECT_EQ(GetPrdByFldRange(0, 12, cnTrn, ShowNotice), 0);
}

}  // namespace
