/*
 * Tests the rules for values packed into master and order fields: the next account id, the trading
 * mark and the decimals held in fixed character places, the open order quantity and the by-product
 * quantity. Most are plain functions from a value to a value, so tables of cases are enough. Only
 * the by-product test needs a company file, because it writes through a recordset and reads the
 * row back.
 */
#include "rules/Masters.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Orders.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

// Ids up to 30 are reserved, so the next id is one above the larger of 30 and the highest in use:
// 12 gives 31 and 40 gives 41.
TEST(Masters, NewAccountNeverTakesAReservedId) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 31}, {12, 31}, {30, 31}, {31, 32}, {40, 41}};
    for (auto [highest, next] : cases) EXPECT_EQ(NextAccountId(highest), next) << highest;
}

TEST(Masters, TradingGroupMarkKeepsTheRestOfTheText) {
    EXPECT_EQ(WithTradingGroup("0ABC", true), "1ABC");
    EXPECT_EQ(WithTradingGroup("0ABC", false), "0ABC");
    EXPECT_EQ(WithTradingGroup("1ABC", false), "0ABC");
    EXPECT_EQ(WithTradingGroup("", true), "1");
    EXPECT_TRUE(IsTradingGroup("1ABC"));
    EXPECT_FALSE(IsTradingGroup("0ABC"));
    EXPECT_FALSE(IsTradingGroup(""));
}

// Two characters hold the product type, one the quantity decimals and one the rate decimals. A
// short text is filled up to four characters, and a quantity of 12 is held at 9 to fit its single
// place.
TEST(Masters, PrdExt1WritesItsFourCharactersAndKeepsTheRest) {
    EXPECT_EQ(WritePrdExt1("0100XYZ", {3, 2, 3}), "0323XYZ");
    EXPECT_EQ(WritePrdExt1("0100XYZ", {12, 2, 3}), "1223XYZ");
    EXPECT_EQ(WritePrdExt1("", {3, 2, 3}), "0323");
    EXPECT_EQ(WritePrdExt1("01", {3, 0, 0}), "0300");
    // A value too wide for its place must not push the kept characters along.
    EXPECT_EQ(WritePrdExt1("0100XYZ", {3, 12, 2}), "0392XYZ");
}

TEST(Masters, PrdExt1ReadsZeroWhereACharacterIsNoDigit) {
    struct Case {
        const char* text;
        int type, qty, rate;
    };
    // The two type characters are read together: in " 3 2" the blank makes the type 0 although a
    // digit follows, while the last place still gives 2.
    const Case cases[] = {{"0323XYZ", 3, 2, 3}, {"1223", 12, 2, 3}, {"", 0, 0, 0},
                          {"03", 3, 0, 0},      {" 3 2", 0, 0, 2},  {"AB23", 0, 2, 3}};
    for (const auto& c : cases) {
        const auto f = ReadPrdExt1(c.text);
        EXPECT_EQ(f.productType, c.type) << c.text;
        EXPECT_EQ(f.qtyDecimals, c.qty) << c.text;
        EXPECT_EQ(f.rateDecimals, c.rate) << c.text;
    }
}

// The word is matched whole, without regard to case or outer blanks, so OPENED is just text that
// gives 0. The value -1 keeps an open quantity apart from an empty cell.
TEST(Orders, OpenQuantityCellStoresMinusOne) {
    const std::pair<const char*, double> cases[] = {{"OPEN", -1},   {"  open ", -1}, {"Open", -1},
                                                    {"12.5", 12.5}, {"", 0},         {"OPENED", 0}};
    for (auto [cell, qty] : cases) EXPECT_EQ(OrderLineQty(cell), qty) << cell;
    EXPECT_TRUE(IsOpenOrderQty(OrderLineQty("open")));
    EXPECT_FALSE(IsOpenOrderQty(0));
}

TEST(Masters, ByProductQuantityLivesInItsSecondColumn) {
    testing_support::TestCompany co;
    // The company must be created first, because it opens the connection that Ctx() hands out.
    db::Connection& cn = Ctx().cnMst;
    {
        db::Recordset rs;
        rs.Open(cn, "SELECT * FROM BOM3", {}, db::Cursor::Keyset, db::Lock::Optimistic);
        rs.AddNew();
        rs["BOM3Id"] = 1;
        // BPQty must stay 0: reading and writing both go through BPQty2, and a change to one
        // helper alone would break the pair.
        SetByProductQty(rs, 2.5);
        rs.Update();
    }
    db::Recordset rs;
    rs.Open(cn, "SELECT BPQty, BPQty2 FROM BOM3 WHERE BOM3Id = 1");
    EXPECT_EQ(rs["BPQty"].ToDouble(), 0);
    EXPECT_EQ(rs["BPQty2"].ToDouble(), 2.5);
    EXPECT_EQ(ByProductQty(rs), 2.5);
}
