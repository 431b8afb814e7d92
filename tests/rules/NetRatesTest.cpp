/*
 * Tests rates worked out from documents and orders: the net rate of a product after duty, taxes
 * and footer charges, the rate of the latest order, revised purchase rates, the opening stock rate
 * and document totals. Rows come from the helpers of RateData, where a document has a header with
 * footer fields and one or more lines. The expected numbers depend on the order in which
 * percentages are applied, so they pin down that order as well as the columns used.
 */
#include "rules/NetRates.h"
#include "shell/UnitBoxes.h"

#include <gtest/gtest.h>

#include "tests/rules/RateData.h"

namespace {

class NetRates : public RateData {
protected:
    static constexpr long long kPrd = 1;
};

// The order builds up in steps: 100 plus 16 % duty is 116, 2 % of the duty of 16 makes 116.32, 1 %
// packing makes 117.4832 and 4 % sales tax makes 122.182528.
TEST_F(NetRates, NetRateOfADocumentOrAnOrderLine) {
    const Cols orderFooter = {{"ETRate", 2}, {"PackChrgRate", 1}, {"LessOthRate", 0}, {"STaxRate", 4}};
    const long long order =
        Order(2, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 100}, {"EDRate", 16}}, orderFooter);
    // An invoice's footer rates play no part.
    const long long bill = Doc(170, Day(5, 1), kPrd, {{"Qty", 5}, {"Rate", 100}, {"EDRate", 16}},
                               {{"STaxRate", 4}, {"DiscRate", 9}});
    // Two lines of 10 and 30 units and a footer adding 80.
    const long long spread = Doc(170, Day(5, 2), kPrd, {{"Qty", 10}, {"Rate", 100}},
                                 {{"STaxVal", 50}, {"AddOthVal", 40}, {"DiscVal", 10}});
    // This line belongs to another product, yet its 30 units count when the footer is spread: 50 +
    // 40 - 10 = 80 over 40 units adds 2 to the rate of 100. Its own rate of 1 plays no part.
    Line(spread, 2, {{"Qty", 30}, {"Rate", 1}});
    const long long other = Doc(170, Day(5, 3), 2, {{"Qty", 1}, {"Rate", 1}});
    const long long empty = Doc(170, Day(5, 4), kPrd, {{"Qty", 0}, {"Rate", 100}});
    struct Case {
        long long key;
        int mode;
        int method;
        double expected;
    } cases[] = {
        {order, kNetOfOrder, kNetFromRates, 122.182528},
        {bill, kNetOfDocument, kNetFromRates, 116},
        {spread, kNetOfDocument, kNetSpreading, 102},
        {spread, kNetOfDocument, kNetFromRates, 100},
        {other, kNetOfDocument, kNetFromRates, 0},  // the product is not on it
        {bill, kNetOfOrder, kNetFromRates, 0},      // no order of that key
        {order, 3, kNetFromRates, 0},
        {empty, kNetOfDocument, kNetSpreading, 0},  // no quantity to spread over
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetNetRate(c.key, kPrd, cnTrn, 1, 1, c.mode, c.method), c.expected, 1e-9)
            << "key " << c.key << " mode " << c.mode << " method " << c.method;
    EXPECT_EQ(GetNetRateSpread(spread, kPrd, cnTrn, kNetOfDocument), 102);
}

// Kinds 2 and 5 both count as orders here and kind 1 does not, so the row at 500 must never show
// up. An order counts from its own day on, and 10 % duty on 100 gives 110.
TEST_F(NetRates, TheNewestOrderUpToADate) {
    Order(2, Day(4, 1), kPrd, {{"Rate", 100}});
    Order(5, Day(5, 1), kPrd, {{"Rate", 100}, {"EDRate", 10}});
    Order(1, Day(5, 10), kPrd, {{"Rate", 500}});  // a sales order
    struct Case {
        kv::Date date;
        double expected;
    } cases[] = {{Day(5, 15), 110}, {Day(5, 1), 110}, {Day(4, 15), 100}, {kv::Date::FromYmd(2024, 3, 15), 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(GetOrderRateAtDate(kPrd, c.date), c.expected, 1e-9) << c.date.ToIso();
    EXPECT_NEAR(GetLatestOrderRate(1, 1, kPrd, cnTrn), 110, 1e-9);
    // All orders carry 1 in NewID and OldId, so asking with a 2 finds none.
    EXPECT_EQ(GetLatestOrderRate(1, 2, kPrd, cnTrn), 0);
}

TEST_F(NetRates, RevisedRatesOfTheLastLine) {
    constexpr std::int16_t purchases[] = {170};
    const long long first = Doc(170, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 50}}, {{"STaxRate", 10}});
    Doc(170, Day(6, 1), kPrd, {{"Qty", 4}, {"Rate", 100}, {"Disc1Rate", 10}, {"ExRate", 10}});
    // With key 0 the newest line up to the date is used: 50 plus 10 % sales tax gives 55. A key
    // given, as in the next call, picks that document even though a newer one lies within the
    // date.
    EXPECT_NEAR(GetRevRate(cnTrn, Day(5, 20), kPrd, purchases, 0, ShowNotice), 55, 1e-9);
    EXPECT_NEAR(GetRevRate(cnTrn, Day(6, 20), kPrd, purchases, first, ShowNotice), 55, 1e-9)
        << "the document of the key";
    // The line's discount comes first and the excise is taken on the remainder: 100 - 10 = 90,
    // plus 10 % is 99.
    EXPECT_NEAR(GetRevRate2(cnTrn, Day(6, 20), kPrd, purchases, 0, ShowNotice), 99, 1e-9);
    EXPECT_EQ(GetRevRate2(cnTrn, Day(4, 20), kPrd, purchases, 0, ShowNotice), 0);

    // Footer percentages in turn.
    const long long full =
        Doc(170, Day(7, 1), kPrd, {{"Qty", 1}, {"Rate", 100}},
            {{"DiscRate", 10}, {"STaxRate", 10}, {"AddOthRate", 10}, {"LessOthRate", 10}, {"TOTRate", 10}});
    // GetRevRate: d 10, a 9, b 9.9, c 108.9, less 10.89.
    EXPECT_NEAR(GetRevRate(cnTrn, Day(7, 1), kPrd, purchases, full, ShowNotice), 98.01, 1e-9);
    // GetRevRate2: 90, then 90 + 9 + 9, less 10.8, then 10 % turnover tax.
    EXPECT_NEAR(GetRevRate2(cnTrn, Day(7, 1), kPrd, purchases, full, ShowNotice), 106.92, 1e-9);

    // A quantity of 0 makes the rule divide by zero. It must report this through the notice
    // function it was given and return 0, not let the failure reach the caller.
    const long long none = Doc(170, Day(8, 1), kPrd, {{"Qty", 0}, {"Rate", 100}});
    dialogs.expectMsg("Geting revised rate Division by zero 11 Kestravon");
    EXPECT_EQ(GetRevRate(cnTrn, Day(8, 1), kPrd, purchases, none, ShowNotice), 0);
}

TEST_F(NetRates, OpeningRateAndDocumentNets) {
    EXPECT_EQ(GetOpStkRate(kPrd, Day(6, 1)), 0);
    // The two openings are not averaged, which would give 46.67: the first row's 45 is the rate.
    Opening(kPrd, 10, 45, 84);
    Opening(kPrd, 5, 50);
    EXPECT_EQ(GetOpStkRate(kPrd, Day(6, 1)), 45);

    const long long a = Doc(165, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 50}, {"Disc1Val", 20}},
                            {{"STaxVal", 48}, {"RoundUp", 0.5}, {"TermsDelevary", "1 Ch 73"}});
    Line(a, 2, {{"Qty", 1}, {"Rate", 30}, {"Disc2Val", 5}});
    Doc(165, Day(5, 2), kPrd, {{"Qty", 1}, {"Rate", 100}}, {{"TermsDelevary", "84"}});
    // The lines give 10 x 50 - 20 = 480 and 30 - 5 = 25, and the footer adds the tax of 48 and the
    // round-up of 0.5.
    EXPECT_NEAR(GetSpNet(cnTrn, a), 480 + 25 + 48.5, 1e-9);
    // The two documents differ in their TermsDelevary text, and the last argument selects between
    // them, so neither total may contain the other document.
    EXPECT_NEAR(GetDocsNetTotal(cnTrn, 1, 1, 165, 1), 553.5, 1e-9);
    EXPECT_NEAR(GetDocsNetTotal(cnTrn, 1, 1, 165, 2), 100, 1e-9);
}

}  // namespace
