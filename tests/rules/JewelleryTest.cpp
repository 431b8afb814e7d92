/*
 * Checks the jewellery trade's stock, bill number and account balance functions against a handful
 * of rows whose totals can be added up by hand. The fixture extends an open year with product
 * grouping tables on cnMst and with document and opening tables on cnTrn, and each fixture test
 * starts from those rows. Product lists read from cnMst feed the opening sums on cnTrn, and stock
 * combines an opening with the movements up to a date. Rows of a filtered-out status or company
 * carry much larger amounts, so one that slips through shows in the result.
 */
#include "rules/Jewellery.h"

#include <gtest/gtest.h>

#include "tests/rules/OpenYear.h"

namespace {

TEST(Jewellery, FixedAnswers) {
    EXPECT_EQ(JwlZero5(1, 2, 3, 4, 5) + JwlZero7(1, 2, 3, 4, 5, 6, 7), 0);
    EXPECT_EQ(JwlHundred(7), 100);
    // Codes 0 and 15 have no metal and give "Not" rather than an empty name.
    const std::pair<int, const char*> metals[] = {
        {1, "Pure Gold"},    {3, "22 Carat"}, {8, "Rava"}, {12, "Sil Kolahpuri"},
        {14, "Fancy Payal"}, {0, "Not"},      {15, "Not"}};
    for (const auto& [code, name] : metals) EXPECT_EQ(JwlMetalName(code), name) << code;
}

// The trade's own tables, with the columns its helpers name; the company and
// year columns hold text.
class JewelleryTables : public OpenYear {
protected:
    // The base SetUp must run first: the scripts below alter and fill PrdMst, which has to exist
    // by then.
    void SetUp() override {
        OpenYear::SetUp();
        // Products 7 and 9 share a group but not a category, so the two kinds of list cannot be
        // confused.
        cnMst.ExecuteScript(
            "ALTER TABLE PrdMst ADD PrdCatId INTEGER DEFAULT 0;"
            "CREATE TABLE PrdCat (PrdCatId INTEGER NOT NULL UNIQUE, PrdCatName VARCHAR(50) DEFAULT '');"
            "CREATE TABLE PrdGrp (PrdGrpId INTEGER NOT NULL UNIQUE, PrdGrpName VARCHAR(50) DEFAULT '');"
            "CREATE TABLE TblNo (TblNoId INTEGER NOT NULL UNIQUE, TrnCode INTEGER DEFAULT 0, StDate DATE, "
            "BillNoId INTEGER DEFAULT 0);"
            "INSERT INTO PrdCat VALUES (1, 'Gold'), (2, 'Silver');"
            "INSERT INTO PrdGrp VALUES (11, 'Rings'), (12, 'Chains');"
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCatId, PrdGrpId) VALUES (7, 1, 'Ring', 1, 11), "
            "(8, 1, 'Chain', 1, 12), (9, 1, 'Toe ring', 2, 11);"
            "INSERT INTO TblNo VALUES (1, 1, '2024-04-01', 3), (2, 1, '2024-10-01', 4);");
        // Company ids are stored as ' 1', '1 ' and '1', so matching has to ignore blanks. The
        // first opening holds 10, 9, 2 and 11 in its four measures, so reading a wrong column
        // changes the answer.
        cnTrn.ExecuteScript(
            "CREATE TABLE Trn1 (Trn1Id INTEGER NOT NULL UNIQUE, NewId VARCHAR(5) DEFAULT '', OldId "
            "VARCHAR(5) "
            "DEFAULT '', TrnCode INTEGER DEFAULT 0, SttsId INTEGER DEFAULT 0, DocNo INTEGER DEFAULT 0, "
            "DocDate DATE, "
            "BillNoId INTEGER DEFAULT 0, ActDrId INTEGER DEFAULT 0, ActCrId INTEGER DEFAULT 0, DocAmt DOUBLE "
            "DEFAULT 0);"
            "CREATE TABLE Trn1Det (Trn1DetId INTEGER NOT NULL UNIQUE, Trn1Id INTEGER DEFAULT 0, PrdId "
            "INTEGER "
            "DEFAULT 0, PrdWt DOUBLE DEFAULT 0, PrdNWt DOUBLE DEFAULT 0, PrdPcs DOUBLE DEFAULT 0);"
            "CREATE TABLE Trn4 (Trn4Id INTEGER NOT NULL UNIQUE, NewId VARCHAR(5) DEFAULT '', SttsId INTEGER "
            "DEFAULT 0, PrdId INTEGER DEFAULT 0, PrdGWt DOUBLE DEFAULT 0, PrdNWt DOUBLE DEFAULT 0, PrdPcs "
            "DOUBLE "
            "DEFAULT 0, PrdWt DOUBLE DEFAULT 0);"
            "CREATE TABLE ActOpBal (OpBalId INTEGER NOT NULL UNIQUE, NewId VARCHAR(5) DEFAULT '', OldId "
            "VARCHAR(5) DEFAULT '', SttsId INTEGER DEFAULT 0, OpAmt DOUBLE DEFAULT 0);"
            "CREATE TABLE ActOBDet (ActOBDetId INTEGER NOT NULL UNIQUE, OpBalId INTEGER DEFAULT 0, ActId "
            "INTEGER "
            "DEFAULT 0, OpAmt DOUBLE DEFAULT 0);"
            // Openings: status 1 and 3 of company 1, a status 2 row, another company's.
            "INSERT INTO Trn4 VALUES (1, ' 1', 1, 7, 10, 9, 2, 11), (2, '1 ', 3, 8, 5, 4, 1, 6), "
            "(3, '1', 2, 7, 100, 100, 100, 100), (4, '2', 1, 7, 1000, 1000, 1000, 1000);"
            // An inward code on 5 April, an outward one on 10 April, a status 2
            // one, an outward one in May; bills of series 3 and 4.
            "INSERT INTO Trn1 (Trn1Id, NewId, OldId, TrnCode, SttsId, DocNo, DocDate, BillNoId) VALUES "
            "(1, '1', '1', 1, 1, 5, '2024-04-05', 3), (2, '1', '1', 7, 1, 1, '2024-04-10', 0), "
            "(3, '1', '1', 2, 2, 1, '2024-04-12', 0), (4, '1', '1', 24, 3, 2, '2024-05-01', 0), "
            "(5, '1', '1', 1, 1, 6, '2024-11-05', 4);"
            "INSERT INTO Trn1Det VALUES (1, 1, 7, 3, 2.5, 1), (2, 2, 7, 4, 3.5, 2), (3, 2, 8, 1, 1, 1), "
            "(4, 3, 7, 50, 50, 50), (5, 4, 7, 2, 2, 1);");
    }
    kv::Date April(int day) { return Day(4, day); }
};

TEST_F(JewelleryTables, ProductListsAndOpenings) {
    // The lists end in a comma, and the opening functions below accept them in that form.
    EXPECT_EQ(JwlPrdIdList(kJwlCategory, 1, cnMst), "7,8,");
    EXPECT_EQ(JwlPrdIdList(kJwlGroup, 11, cnMst), "7,9,");
    EXPECT_EQ(JwlPrdIdList(kJwlCategory, 5, cnMst), "");
    // A single product is not expanded: the list is empty, as for a category without products.
    EXPECT_EQ(JwlPrdIdList(kJwlProduct, 7, cnMst), "");

    EXPECT_EQ(JwlPrdOpWt(7, cnTrn, kJwlStatus1, kJwlGrossWeight, "1"), 10);
    // With any status the status 2 row counts too, 10 + 100, while company 2's 1000 stays out.
    EXPECT_EQ(JwlPrdOpWt(7, cnTrn, kJwlAnyStatus, kJwlGrossWeight, "1"), 110);
    EXPECT_EQ(JwlPrdOpWt(7, cnTrn, kJwlStatus1, kJwlPieces, " 1 "), 2);
    // An unknown measure code yields 0 rather than an error.
    EXPECT_EQ(JwlPrdOpWt(7, cnTrn, kJwlStatus1, 9, "1"), 0);
    // Product 7 has status 1 and product 8 status 3: 10 + 5 in PrdGWt here, 11 + 6 in PrdWt for
    // the group form.
    EXPECT_EQ(JwlCatOpWt("7,8,", cnTrn, kJwlStatus1Or3, kJwlGrossWeight, "1"), 15);
    EXPECT_EQ(JwlGrpOpWt("7,8,", cnTrn, kJwlStatus1Or3, kJwlGrossWeight, "1"), 17);  // from PrdWt
    EXPECT_EQ(JwlCatOpWt("7,8,", cnTrn, kJwlStatus1Or3, kJwlNetWeight, "1"), 13);
    // An empty list selects no product; it does not lift the product filter.
    EXPECT_EQ(JwlCatOpWt("", cnTrn, kJwlAnyStatus, kJwlGrossWeight, "1"), 0);
    // A list's text is read as numbers only.
    EXPECT_EQ(JwlCatOpWt("7) OR (1=1", cnTrn, kJwlAnyStatus, kJwlGrossWeight, "1"), 110);
}

// Codes 1 and 2 count as inward, 7 and 24 as outward. Stock is the opening plus the outward weight
// less the inward one.
TEST_F(JewelleryTables, MovementsAndStock) {
    EXPECT_EQ(
        JwlInWt(kJwlProduct, 7, April(1), April(30), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"), 3);
    EXPECT_EQ(JwlInWt(kJwlProduct, 7, April(1), April(30), cnTrn, cnMst, kJwlAnyStatus, kJwlGrossWeight, "1"),
              53);
    EXPECT_EQ(
        JwlInWt(kJwlProduct, 7, April(6), April(30), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"), 0);
    EXPECT_EQ(
        JwlOutWt(kJwlCategory, 1, April(1), April(30), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"),
        5);
    // Net weights of products 7 and 8: 3.5 + 1 on 10 April, and 2 from the status 3 document of 1
    // May.
    EXPECT_EQ(
        JwlOutWt(kJwlCategory, 1, April(1), Day(5, 31), cnTrn, cnMst, kJwlStatus1Or3, kJwlNetWeight, "1"),
        6.5);
    EXPECT_EQ(
        JwlOutWt(kJwlProduct, 7, April(1), Day(5, 31), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "2"),
        0);

    // Opening 10, out 4 and 2, in 3; in pieces 2 + 2 + 1 - 1, never grams added to pieces.
    EXPECT_EQ(JwlStockWt(kJwlProduct, 7, Day(5, 31), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"), 13);
    EXPECT_EQ(JwlStockWt(kJwlProduct, 7, Day(5, 31), cnTrn, cnMst, kJwlStatus1Or3, kJwlPieces, "1"), 4);
    // By 7 April only the inward 3 has moved, so 10 - 3 = 7.
    EXPECT_EQ(JwlStockWt(kJwlProduct, 7, April(7), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"), 7);
    // The group's opening reads PrdWt (6 where PrdGWt holds 5).
    EXPECT_EQ(JwlStockWt(kJwlGroup, 12, April(30), cnTrn, cnMst, kJwlStatus1Or3, kJwlGrossWeight, "1"), 7);
}

TEST_F(JewelleryTables, BillSeriesAndNumbers) {
    EXPECT_TRUE(JwlDocExists(1, 1, 5, cnTrn));
    EXPECT_FALSE(JwlDocExists(1, 2, 5, cnTrn));
    // The series in force is the latest one started by the date, and the starting day itself
    // belongs to the new series.
    EXPECT_EQ(JwlBillStartId(1, 0, Day(6, 1)), 3);
    EXPECT_EQ(JwlBillStartId(1, 0, Day(10, 1)), 4);
    // One above the highest number within the series: 5 + 1 in June, although series 4 already
    // holds a 6.
    EXPECT_EQ(JwlNextBillNo(1, 1, Day(6, 1)), 6);
    EXPECT_EQ(JwlNextBillNo(1, 1, Day(11, 1)), 7);

    // A code without a series has no start id, and a date before the first series numbers from 1.
    EXPECT_EQ(JwlBillStartId(2, 0, Day(6, 1)), std::nullopt);
    EXPECT_EQ(JwlNextBillNo(1, 1, kv::Date::FromYmd(2024, 3, 1)), 1);
}

TEST_F(JewelleryTables, AccountBalanceAtTheStartOfADay) {
    // The 999 amounts must not show up: openings come from ActOBDet, and the ActOpBal row only
    // decides company, year and status.
    cnTrn.ExecuteScript(
        "INSERT INTO ActOpBal VALUES (1, ' 1', '1', 1, 999), (2, '1', '1', 2, 999), (3, '2', '1', 1, 999);"
        "INSERT INTO ActOBDet VALUES (1, 1, 40, 100), (2, 1, 41, 50), (3, 2, 40, 1000), (4, 3, 40, 1000);"
        "INSERT INTO Trn1 (Trn1Id, NewId, OldId, TrnCode, SttsId, DocDate, ActDrId, ActCrId, DocAmt) VALUES "
        "(10, '1', '1', 1, 1, '2024-04-01', 40, 41, 30), (11, '1', '1', 1, 1, '2024-04-03', 41, 40, 10), "
        "(12, '1', '1', 1, 2, '2024-04-03', 40, 41, 500);");
    struct Case {
        long actId;
        kv::Date date;
        double balance;
    };
    // Debits add and credits subtract, up to the day before the date. Account 41 on 4 April is 50
    // - 30 + 10 = 30.
    const Case cases[] = {
        {40, Day(4, 1), 100}, {40, Day(4, 2), 130},  // the year's first day counts the next day
        {40, Day(4, 4), 120}, {41, Day(4, 4), 30},  {42, Day(4, 4), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JwlActBal(c.actId, c.date, cnTrn, 0, "1", "1", kJwlStatus1), c.balance)
            << c.actId << " " << c.date.ToIso();
    // Status 2 rows now join in: 100 + 1000 + 30 - 10 + 500 = 1620.
    EXPECT_EQ(JwlActBal(40, Day(4, 4), cnTrn, 0, "1", "1", kJwlAnyStatus), 1620);
}

}  // namespace
