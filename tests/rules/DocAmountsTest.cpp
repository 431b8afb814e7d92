/*
 * Checks the amounts, quantities and rates worked out from documents and their lines, along with
 * targets and a product lookup by range. Two plain tests cover the Dr/Cr text and the effect of a
 * document kind. The others share a fixture that loads five documents with six lines, and some add
 * order, target or product rows of their own. Where a function takes ShowNotice, a failure is
 * expected to show a box and return 0, and the test states the expected box before making the
 * call.
 */
#include "rules/DocAmounts.h"

#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/OpenYear.h"

using kv::Date;

namespace {

TEST(DrCrAndEffect, DrCrWritesTheSideAfterTheAmount) {
    struct Case {
        double amount;
        const char* text;
    };
    // The side comes from the sign before rounding, so -0.004 prints as 0.00 Cr, while negative
    // zero is not below zero and stays Dr. Halves round away from zero: 1234567.125 is an exact
    // tie and gives .13, where rounding to even would give .12. Rounding may also carry, as in
    // 100000.00.
    const Case cases[] = {{1250.5, "1250.50 Dr"}, {-40, "40.00 Cr"},           {0, "0.00 Dr"},
                          {-0.004, "0.00 Cr"},    {0.005, "0.01 Dr"},          {1234567.125, "1234567.13 Dr"},
                          {-0.0, "0.00 Dr"},      {-99999.999, "100000.00 Cr"}};
    for (const auto& c : cases) EXPECT_EQ(DrCr(c.amount), c.text) << c.amount;
}

TEST(DrCrAndEffect, DocumentEffectByTheFirstRowThatHoldsTheKind) {
    struct Case {
        int docId, effect;
    };
    const Case cases[] = {
        {13, 2},  {170, 2}, {225, 2}, {14, 1},  {165, 1}, {104, 1}, {161, 1}, {228, 1},
        {125, 0}, {128, 0}, {142, 2}, {11, 2},  {12, 1},  {97, 1},  {15, 2},  {67, 2},
        {160, 2}, {175, 2}, {16, 1},  {68, 1},  {52, 0},  {102, 0}, {69, 0},  {85, 0},
        {154, 0}, {75, 1},  {76, 1},  {219, 0}, {177, 0}, {186, 0}, {0, 0},   {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDocEffect(static_cast<std::int16_t>(c.docId)), c.effect) << c.docId;
    // Checks the whole run without gaps, because kind 16 just below it does have an effect. A
    // range that reached one too far would show here.
    for (int k = 17; k <= 48; ++k) EXPECT_EQ(GetDocEffect(static_cast<std::int16_t>(k)), 0) << k;
}

class DocAmounts : public OpenYear {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the inserts below work on the year connection.
        OpenYear::SetUp();
        // Documents 1 to 4 belong to the year under test and document 5 to another one. Account 40
        // is in Act1Id and 41 in CNTId, which lets the tests tell the two roles apart.
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, CNTId, DocPref, DocNo, DiscVal, "
            "STaxVal, "
            "AddOthVal, LessOthVal, SurVal, TOTVal, PackChrgVal, TransIns, RoundUp) VALUES "
            "(1, 1, 1, 165, '2024-06-01', 40, 41, ' A ', 12, 10, 18, 5, 3, 2, 1, 4, 6, 0.4), "
            "(2, 1, 1, 142, '2024-06-02', 40, 41, '', 13, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(3, 1, 1, 93, '2024-07-01', 40, 41, 'S', 7, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(4, 1, 1, 93, '2024-08-01', 40, 41, 'S', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(5, 1, 2, 165, '2024-06-01', 40, 41, '', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
        cnTrn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc2Val, Add1Val, EDVal, "
            "ECessVal, "
            "HECessVal, STax1Val, PackChrgVal, Qty3) VALUES "
            "(1, 1, 1, 7, 10, 20, 5, 1, 2, 8, 0.16, 0.08, 3, 1, 0), "
            "(2, 1, 2, 8, 5, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5), "
            "(3, 2, 1, 7, 2, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(4, 3, 1, 7, 1.5, 21.25, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(5, 4, 1, 7, 3, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(6, 5, 1, 7, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    }
};

TEST_F(DocAmounts, InvoiceAmountAndNetFromLinesAndFooter) {
    // Lines: 200 - 5 + 2 + 8 + 0.16 + 0.08 + 3 + 1 = 209.24, and 20 with its empty amounts.
    // Footer: -10 + 18 + 5 - 3 + 2 + 1 + 4 + 6 + 0.4 = 23.4.
    EXPECT_NEAR(GetInvoiceAmt(1, cnTrn, ShowNotice), 252.64, 1e-9);
    // A document that doesn't exist gives 0 without a box.
    EXPECT_EQ(GetInvoiceAmt(99, cnTrn, ShowNotice), 0);
    // Net: lines without additions and packing (226.24), then 5 + 1 + 2 - 3 + 0.4.
    EXPECT_EQ(CalcNetAmt(1, cnTrn, ShowNotice), 231.64);

    // The master connection makes both functions fail, so each must show its box and return 0
    // instead of throwing.
    dialogs.expectMsgContaining("Invoice Amount ");
    EXPECT_EQ(GetInvoiceAmt(1, cnMst, ShowNotice), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Information Message");
    dialogs.expectMsgContaining("Calculate Net Amount");
    EXPECT_EQ(CalcNetAmt(1, cnMst, ShowNotice), 0);
}

TEST_F(DocAmounts, PartyQuantitiesAndValuesByClass) {
    struct Case {
        int docClass;
        double qty, value;
    };
    // 142 is a sale and a sales return; the other year's sale stays out.
    const Case cases[] = {
        {kPartySales, 12, 40}, {kPartySalesReturns, 2, 40}, {kPartyPurchases, 0, 0}, {kPartyKind5, 0, 0}};
    for (const auto& c : cases) {
        // Quantities cover all of June: 10 from document 1 and 2 from document 2 make 12 sold,
        // while the returns see only the 2.
        EXPECT_EQ(GetPrtyQty(40, 7, 1, 1, Day(6, 1), Day(6, 30), cnTrn, c.docClass, ShowNotice), c.qty)
            << c.docClass;
        // Values cover 2 June alone, so only document 2 counts: 2 * 20 = 40, the same for sales
        // and returns.
        EXPECT_EQ(GetPrtyValue(40, 7, 1, 1, Day(6, 2), Day(6, 2), cnTrn, c.docClass, ShowNotice), c.value)
            << c.docClass;
    }
    // A class with no list: the box, and 0.
    dialogs.expectMsg("Get Qty " + std::to_string(db::Error::NumberOf(db::ErrorKind::Other)) +
                      " Unknown document class 9.");
    EXPECT_EQ(GetPrtyQty(40, 7, 1, 1, Day(4, 1), Day(3, 31), cnTrn, 9, ShowNotice), 0);
    dialogs.expectMsgContaining("Get Product Value ");
    EXPECT_EQ(GetPrtyValue(40, 7, 1, 1, Day(4, 1), Day(3, 31), cnTrn, 0, ShowNotice), 0);
}

TEST_F(DocAmounts, LastSaleToTheConsignee) {
    cnMst.Execute("INSERT INTO PrdMst (PrdId, NewID, PrdName) VALUES (7, 1, 'Brass Rod')");
    // On 31 July the sale of 1 August is still ahead, so the one of 1 July is the last. The date
    // limit includes its own day, as the next check shows.
    EXPECT_EQ(LastSaleToParty(7, 41, cnTrn, cnMst, Day(7, 31)),
              "Last sales of Brass Rod Qty: 1.5, Rate: 21.25, Doc.No.S7, Date: 01-Jul-2024");
    EXPECT_EQ(LastSaleToParty(7, 41, cnTrn, cnMst, Day(8, 1)),
              "Last sales of Brass Rod Qty: 3, Rate: 22, Doc.No.S8, Date: 01-Aug-2024");
    // Documents 1 and 2 have this product and consignee in June but are of kinds 165 and 142, so
    // they don't count as a last sale here.
    EXPECT_EQ(LastSaleToParty(7, 41, cnTrn, cnMst, Day(6, 30)),
              "Not found last sales of this product to this party.");
    // Account 40 is on the same documents as Act1Id. The search goes by the consignee in CNTId, so
    // it finds nothing.
    EXPECT_EQ(LastSaleToParty(7, 40, cnTrn, cnMst, Day(8, 1)),
              "Not found last sales of this product to this party.");
}

TEST_F(DocAmounts, TargetsWithinThePeriod) {
    // Each value is double the one before, so every mix of rows has its own sum and a wrong total
    // tells which rows were taken. The last row starts on 1 March, before the period, and must
    // stay out although it overlaps.
    cnTrn.Execute(
        "INSERT INTO Target (TargetId, FrDt, ToDt, ActId, ActGrpId, PrdId, PrdGrpId, PrdGrpMnId, TrgtVal) "
        "VALUES (1, '2024-04-01', '2024-06-30', 40, 9, 7, 70, 700, 100), "
        "(2, '2024-07-01', '2024-09-30', 40, 9, 8, 70, 700, 200), "
        "(3, '2024-04-01', '2024-09-30', 41, 9, 7, 71, 700, 400), "
        "(4, '2024-03-01', '2024-06-30', 40, 9, 7, 70, 700, 800)");
    struct Case {
        int partyKind;
        std::int64_t partyId;
        int productKind;
        std::int64_t productId;
        double total;
    };
    // Party 40 has 100 + 200 = 300 and group 9 adds the 400 of account 41. Product group 70 leaves
    // out the row of group 71, so it gives 300 again. A party kind of 0 applies no party filter.
    const Case cases[] = {
        {kTargetParty, 40, kTargetAnyProduct, 0, 300},
        {kTargetPartyGroup, 9, kTargetAnyProduct, 0, 700},
        {kTargetParty, 40, kTargetProduct, 7, 100},
        {kTargetPartyGroup, 9, kTargetProductGroup, 70, 300},
        {kTargetPartyGroup, 9, kTargetMainGroup, 700, 700},
        {0, 0, kTargetAnyProduct, 0, 700},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTarget(Day(4, 1), Day(3, 31), c.partyId, c.partyKind, cnTrn, c.productKind, c.productId,
                            ShowNotice),
                  c.total)
            << c.partyKind << "/" << c.productKind;
    dialogs.expectMsgContaining("Get Target ");
    // Party kind 3 is not a known one, which shows the box and gives 0 instead of an unfiltered
    // total.
    EXPECT_EQ(GetTarget(Day(4, 1), Day(3, 31), 40, 3, cnTrn, kTargetProduct, 7, ShowNotice), 0);
}

TEST_F(DocAmounts, ProductFoundByTheRangeOfItsExtraFields) {
    // Field 6 holds the lower end of a product's range and field 7 the upper. Product 5 covers 10
    // to 19, product 3 covers 20 to 29 and product 4 covers 15 to 25. Product 6 has no upper end,
    // so it never matches, not even at 30. Both ends belong to the range.
    cnMst.Execute(
        "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES "
        "(1, 5, 6, '10'), (2, 5, 7, '19'), (3, 3, 6, '20'), (4, 3, 7, '29'), "
        "(5, 4, 6, '15'), (6, 4, 7, '25'), (7, 6, 6, '30')");
    struct Case {
        long value;
        std::int64_t prdId;
    };
    // In order of product: 4 comes before 5 where both ranges hold the value.
    const Case cases[] = {{10, 5}, {12, 5}, {19, 4}, {17, 4}, {20, 3}, {29, 3}, {30, 0}, {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(FindPrdByRange(c.value, cnMst), c.prdId) << c.value;
}

TEST_F(DocAmounts, NetLineRateSpreadsTheFooterOverTheQuantity) {
    // Line 1: (200 - 5 - 1) / 10 = 19.4; footer 18 + 2 + 1 + 5 - 10 - 3 = 13 over 10 + 5 + 5.
    EXPECT_NEAR(GetNetLineRate(1, 7, cnTrn, kNetRateDocument), 19.4 + 0.65, 1e-9);
    EXPECT_NEAR(GetNetLineRate(1, 8, cnTrn, kNetRateDocument), 4 + 0.65, 1e-9);
    // A product that is not on the document gives 0, not the bare footer share.
    EXPECT_EQ(GetNetLineRate(1, 9, cnTrn, kNetRateDocument), 0);
    EXPECT_EQ(GetNetLineRate(99, 7, cnTrn, kNetRateDocument), 0);

    cnTrn.Execute(
        "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, STaxVal, AddOthVal, PackChrgVal, ExcVal, ETVal, "
        "OctrVal, AOVal2, DiscVal, LessOthVal, LOVal2) VALUES (1, 1, 1, 1, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9)");
    // Product 7 is on two lines. The rate comes from the first by SrNo, while the 100 of the later
    // line still counts in the quantity that the footer is spread over: 4 + 3 + 100 = 107.
    cnTrn.Execute(
        "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc2Val) VALUES "
        "(1, 1, 1, 7, 4, 10, 4, 0), (2, 1, 2, 8, 3, 0, 0, 0), (3, 1, 3, 7, 100, 100, 0, 0)");
    // (40 - 4) / 4 = 9; footer 31 - 24 = 7 over 107.
    EXPECT_NEAR(GetNetLineRate(1, 7, cnTrn, kNetRateOrder), 9 + 7.0 / 107, 1e-9);
    // An unknown source kind gives 0. The function takes no ShowNotice, so there is no box to
    // expect.
    EXPECT_EQ(GetNetLineRate(1, 7, cnTrn, 3), 0);
}

}  // namespace
