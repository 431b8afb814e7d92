/*
 * Tests the lookups that answer which rate holds on a date: product taxes, party and general
 * rates, valuation rates by kind, mark-up and discount, and fields of the last document line. Each
 * test writes dated rows and then asks for days before, on and between them, because the choice of
 * row is where these rules differ. Some prefer a party's own row to a newer general one, some take
 * the newest line, and the purchase order valuation takes the earliest order. Wrong options are
 * expected to show a notice through ShowNotice and give 0.
 */
#include "rules/Rates.h"

#include <gtest/gtest.h>

#include "platform/db/Files.h"
#include "platform/ui/Constants.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/RateData.h"

namespace {

class Rates : public RateData {
protected:
    static constexpr long long kPrd = 1;
    static constexpr long long kParty = 40;
    static constexpr long long kOtherParty = 41;
};

TEST_F(Rates, TaxInForceAsRateOrAmount) {
    // Tax 1 changes its rate on 1 July, tax 2 is a fixed amount and tax 3 a percentage, so both
    // ways of storing a tax are read in both modes.
    Tax(kPrd, 1, Day(4, 1), 10, 0);
    Tax(kPrd, 1, Day(7, 1), 20, 0);
    Tax(kPrd, 2, Day(4, 1), 0, 50);
    Tax(kPrd, 3, Day(4, 1), 12.5, 0);
    // A fixed 50 on an amount of 1000 reads as a rate of 5, and 12.5 % of 1000 reads as an amount
    // of 125. An amount of 0 gives the rate 0, since there is nothing to divide by. Day() puts
    // January to March in 2025, so Day(3, 31) lies after both rows of tax 1 and the day before the
    // year needs FromYmd.
    struct Case {
        kv::Date date;
        double amount;
        int taxId;
        int mode;
        double expected;
    } cases[] = {
        {Day(6, 15), 1000, 1, kTaxAsRate, 10},  // the row of 01-04, not the later one
        {Day(7, 1), 1000, 1, kTaxAsRate, 20},   // from its own day on
        {kv::Date::FromYmd(2024, 7, 1, 18, 0), 1000, 1, kTaxAsRate, 20},
        {Day(3, 31), 1000, 1, kTaxAsRate, 20},
        {kv::Date::FromYmd(2024, 3, 31), 1000, 1, kTaxAsRate, 0},  // before any row
        {Day(6, 15), 1000, 2, kTaxAsRate, 5},                      // a fixed amount as a rate
        {Day(6, 15), 0, 2, kTaxAsRate, 0},
        {Day(6, 15), 1000, 2, kTaxAsAmount, 50},
        {Day(6, 15), 1000, 3, kTaxAsAmount, 125},
        {Day(6, 15), 1000, 9, kTaxAsRate, 0},  // a tax the product does not have
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GetPrdTax(kPrd, 1, c.date, c.amount, c.taxId, c.mode, ShowNotice), c.expected)
            << c.date.ToIso() << " tax " << c.taxId << " mode " << c.mode;
    EXPECT_EQ(GetPrdTax(kPrd, 2, Day(6, 15), 1000, 1, kTaxAsRate, ShowNotice), 0) << "another company";

    // A mode that is neither rate nor amount gives a notice and 0, even though a tax row is in
    // force.
    dialogs.expectMsg("Value for 'RateVal' option is incorrect.");
    EXPECT_EQ(GetPrdTax(kPrd, 1, Day(6, 15), 1000, 1, 3, ShowNotice), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
}

TEST_F(Rates, APartysOwnRowBeatsEveryGeneralRow) {
    Rate(kPrd, 0, Day(4, 1), {{"PurRate", 70}, {"SalRate", 80}, {"MRP", 99}});
    Rate(kPrd, kParty, Day(5, 1), {{"PurRate", 75}, {"SalRate", 90}});
    Rate(kPrd, 0, Day(6, 1), {{"PurRate", 85}, {"SalRate", 100}});
    Rate(kPrd, 0, Day(8, 1), {{"SalRate", 110}});
    Rate(kPrd, 0, Day(8, 1), {{"SalRate", 120}});  // same day, higher key
    // On 15 June the party's row of 1 May gives 90, although a general row of 1 June has 100. The
    // MRP on that day is 0 because the general row of 1 June has none, and the 99 of the older row
    // is not looked up. Of two rows on one day the higher key wins, hence 120.
    struct Case {
        kv::Date date;
        long long party;
        int kind;
        double expected;
    } cases[] = {
        {Day(6, 15), kParty, kSalesRate, 90},
        {Day(6, 15), kParty, kPurchaseRate, 75},
        {Day(4, 15), kParty, kSalesRate, 80},  // before the party's row: the general rate then
        {Day(6, 15), 0, kSalesRate, 100},
        {Day(6, 15), kOtherParty, kSalesRate, 100},
        {Day(8, 20), 0, kSalesRate, 120},
        {Day(6, 15), 0, kMrp, 0},
        {Day(5, 15), 0, kMrp, 99},
        {Day(6, 15), kParty, 4, 0},
        {Day(3, 1), 0, kSalesRate, 120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPrtyRate(c.date, kPrd, c.party, c.kind), c.expected)
            << c.date.ToIso() << " party " << c.party << " kind " << c.kind;
        // GetPrtyRateM changes the party it is given, so it gets a fresh copy for each case.
        std::int64_t party = c.party;
        EXPECT_EQ(GetPrtyRateM(c.date, kPrd, party, c.kind), c.expected);
        // The party's own row starts on 1 May. Before that the general rate is used and the party
        // comes back as 0, which tells the caller where the rate came from.
        const bool ownRow = c.party == kParty && c.date >= Day(5, 1);
        EXPECT_EQ(party, ownRow ? kParty : 0) << "the caller's party is cleared when it has no row";
    }
    EXPECT_EQ(GetPrtyRate(Day(6, 15), 2, 0, kSalesRate), 0) << "a product without rows";
}

TEST_F(Rates, AnEmptyRateColumnGivesZero) {
    // The party's row is found and only its rate is NULL, so the rate is 0 but the party is kept,
    // unlike the case of no row.
    Rate(kPrd, kParty, Day(5, 1), {{"SalRate", db::null}});
    std::int64_t party = kParty;
    EXPECT_EQ(GetPrtyRate(Day(6, 1), kPrd, kParty, kSalesRate), 0);
    EXPECT_EQ(GetPrtyRateM(Day(6, 1), kPrd, party, kSalesRate), 0);
    EXPECT_EQ(party, kParty);
}

TEST_F(Rates, ValuationRateByKind) {
    constexpr std::int16_t purchases[] = {170, 125};
    constexpr std::int16_t orders[] = {2};
    Doc(170, Day(5, 1), kPrd, {{"Rate", 50}});
    Doc(125, Day(6, 1), kPrd, {{"Rate", 55}});
    Doc(165, Day(6, 2), kPrd, {{"Rate", 90}});  // a sale: not among the kinds
    Doc(170, Day(7, 1), kPrd, {{"Rate", 60}});
    Order(2, Day(4, 1), kPrd, {{"Rate", 40}});
    Order(2, Day(5, 1), kPrd, {{"Rate", 45}});
    Rate(kPrd, 0, Day(4, 1), {{"PurRate", 33}, {"SalRate", 44}});
    // These party rates of 1 and 2 must not appear: the valuation from the master uses the general
    // row only.
    Rate(kPrd, kParty, Day(4, 1), {{"PurRate", 1}, {"SalRate", 2}});
    // The kind is compared without regard to case or outer blanks, but the side is not, so "PUR"
    // gives 0 where "Pur" gives 33. For orders the date makes no difference: the first order's 40
    // is given even on 15 May, after the second order at 45.
    struct Case {
        const char* kind;
        const char* side;
        DocKinds kinds;
        kv::Date date;
        double expected;
    } cases[] = {
        {"TNS", "", purchases, Day(6, 15), 55}, {"tns ", "", purchases, Day(6, 15), 55},
        {"Tns", "", purchases, Day(7, 1), 60},  {"TNS", "", purchases, Day(4, 30), 0},
        {"MST", "Pur", {}, Day(6, 1), 33},      {"mst", "Sal", {}, Day(6, 1), 44},
        {"MST", "PUR", {}, Day(6, 1), 0},       {"PO", "", orders, Day(5, 15), 40},  // the earliest order
        {"PO", "", orders, Day(4, 15), 40},     {" po", "", orders, Day(3, 15), 40},
        {"PO", "", orders, Day(3, 31), 40},
    };
    // The cases with a side read rates from the master file, the others read documents or orders
    // from the transaction file, so the side also picks the connection.
    for (const auto& c : cases)
        EXPECT_EQ(GetValRate(c.side[0] ? cnMst : cnTrn, c.date, kPrd, c.kinds, c.kind, c.side, ShowNotice),
                  c.expected)
            << c.kind << " " << c.side << " " << c.date.ToIso();
    EXPECT_EQ(GetValRate(cnTrn, Day(6, 15), kPrd, {}, "TNS", "", ShowNotice), 0) << "no kinds";

    dialogs.expectMsg("Enter parameters properly.");
    EXPECT_EQ(GetValRate(cnTrn, Day(6, 15), kPrd, purchases, "LAST", "", ShowNotice), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");

    // The company and year are given; kinds are written exactly.
    EXPECT_EQ(GetValRateFor(cnTrn, 1, 1, Day(6, 15), kPrd, purchases, "Tns", "", ShowNotice), 55);
    // Here company and year come as arguments and the kind must be written exactly, so "Mst" works
    // while "TNS" is refused below.
    EXPECT_EQ(GetValRateFor(cnMst, 1, 1, Day(6, 15), kPrd, purchases, "Mst", "Pur", ShowNotice), 33);
    EXPECT_EQ(GetValRateFor(cnTrn, 1, 2, Day(6, 15), kPrd, purchases, "Tns", "", ShowNotice), 0);
    dialogs.expectMsg("Enter parameters properly.");
    EXPECT_EQ(GetValRateFor(cnTrn, 1, 1, Day(6, 15), kPrd, purchases, "TNS", "", ShowNotice), 0);
    EXPECT_EQ(GetLastDocRate(cnTrn, 1, 1, purchases, kPrd, Day(6, 30)), 55);
}

// GetValRates must agree product by product with GetValRate, which serves here as the reference.
// Each product id stands for one situation where a query over all products could pick another line
// than the single lookup does.
TEST_F(Rates, ValuationRatesOfEveryProductAtOnceMatchOneByOne) {
    constexpr std::int16_t purchases[] = {170, 125};
    constexpr long long sameDay = 11, twoLines = 12, evening = 13, noRate = 14, other = 15, never = 16;
    Doc(170, Day(5, 1), sameDay, {{"Rate", 50}});
    Doc(170, Day(5, 1), sameDay, {{"Rate", 51}});   // the later document of the day
    Doc(165, Day(5, 20), sameDay, {{"Rate", 90}});  // not among the kinds
    Doc(170, Day(6, 2), sameDay, {{"Rate", 99}});   // after the date
    const long long sp = Doc(125, Day(5, 5), twoLines, {{"Rate", 60}});
    // Both lines have the same document and date, so the line added later decides and 61 is
    // expected.
    Line(sp, twoLines, {{"Rate", 61}});
    // The document is dated 18:30 on the very day asked for, so the comparison must be by day and
    // not by time.
    Doc(125, kv::Date::FromYmd(2024, 6, 1, 18, 30), evening, {{"Rate", 70}});
    Doc(170, Day(4, 20), noRate, {{"Rate", 80}});
    // The newest line has no rate, and the result must be 0 and not the 80 of the earlier
    // document.
    Doc(170, Day(5, 9), noRate, {});
    // A line of another year.
    cnTrn.Execute("UPDATE SP SET OldId = 2 WHERE SPId = ?", {Doc(170, Day(5, 9), other, {{"Rate", 40}})});

    const auto rates = GetValRates(cnTrn, Day(6, 1), purchases);
    for (const long long p : {sameDay, twoLines, evening, noRate, other, never}) {
        const auto found = rates.find(p);
        // A product without a line is missing from the map, while the single lookup gives 0, so a
        // missing entry is read as 0 here.
        EXPECT_EQ(found == rates.end() ? 0 : found->second,
                  GetValRate(cnTrn, Day(6, 1), p, purchases, "TNS", "", ShowNotice))
            << "product " << p;
    }
    EXPECT_EQ(rates.at(sameDay), 51);
    EXPECT_EQ(rates.at(twoLines), 61);
    EXPECT_EQ(rates.at(evening), 70);
    EXPECT_EQ(rates.at(noRate), 0) << "the newest line has no rate";
    EXPECT_FALSE(rates.contains(other));
    EXPECT_TRUE(GetValRates(cnTrn, Day(6, 1), {}).empty());
}

// The last argument picks the mark-up with 1 and the discount with 2. Both come from the one row
// in force, so from 1 June the mark-up is 0 and the 5 of the older row is not carried over.
TEST_F(Rates, MarkUpAndDiscountOfAParty) {
    Rate(kPrd, kParty, Day(4, 1), {{"MarkRate", 5}});
    Rate(kPrd, kParty, Day(6, 1), {{"DiscRate", 3}});
    Rate(kPrd, kOtherParty, Day(4, 1), {{"MarkRate", 7}});
    EXPECT_EQ(GetPrtyMarkDisc(cnMst, 1, kPrd, kParty, Day(5, 1), 1), 5);
    EXPECT_EQ(GetPrtyMarkDisc(cnMst, 1, kPrd, kParty, Day(6, 1), 2), 3);
    EXPECT_EQ(GetPrtyMarkDisc(cnMst, 1, kPrd, kParty, Day(6, 1), 1), 0);
    // A party without a row of its own takes the newest of any party.
    EXPECT_EQ(GetPrtyMarkDisc(cnMst, 1, kPrd, 42, Day(5, 1), 1), 7);
    // Party 0 is no party and gives 0, without the step to other parties' rows.
    EXPECT_EQ(GetPrtyMarkDisc(cnMst, 1, kPrd, 0, Day(5, 1), 1), 0);
}

// Field numbers choose the value: 2 the rate, 8 the MRP, 11 the tax type, 12 the sales rate and 13
// the SubRate. For field 13 the party argument is matched with the salesman in SManId, as the 7
// shows.
TEST_F(Rates, LastDocumentFieldOfAProduct) {
    constexpr std::int16_t bills[] = {165, 161};
    Doc(165, Day(5, 1), kPrd,
        {{"Rate", 10},
         {"SalRate", 11},
         {"SalesRate", 12},
         {"PrdExt5", "09x"},
         {"MRPRate", 15},
         {"SubRate", 13}},
        {{"Act1Id", kParty}, {"SManId", 7}});
    Doc(165, Day(6, 1), kPrd, {{"Rate", 20}, {"SalRate", 21}, {"PrdExt5", "11"}, {"MRPRate", 25}},
        {{"Act1Id", kOtherParty}});
    Doc(161, Day(7, 1), kPrd, {{"Rate", 30}, {"SalRate", 31}});
    Doc(170, Day(7, 2), kPrd, {{"PrdExt5", "21"}});  // CST under sales tax
    // The tax type is the number at the start of PrdExt5, so "09x" gives 9. For field 12 the rate
    // flag 1 reads SalesRate and 0 reads SalRate. A document kind of 0 uses the list of kinds,
    // where the newest line is the one of 1 July with 31. From the first line the MRP is read, but
    // field 2 gives 0.
    struct Case {
        int scope;
        int field;
        std::int16_t docId;
        long long party;
        int rateFlag;
        double expected;
    } cases[] = {
        {kNewestLine, 2, 165, 0, 0, 20},       {kNewestLine, 2, 165, kParty, 0, 10},
        {kNewestLine, 8, 165, kParty, 0, 25},  // the MRP never looks at the party
        {kNewestLine, 11, 165, kParty, 0, 9},  {kNewestLine, 11, 165, 0, 0, 11},
        {kNewestLine, 11, 170, 0, 0, 2},  // a purchase line: its type without the mark
        {kNewestLine, 12, 165, kParty, 1, 12}, {kNewestLine, 12, 165, 0, 0, 21},
        {kNewestLine, 12, 0, 0, 0, 31},  // the kinds of the list
        {kNewestLine, 13, 165, 7, 0, 13},      {kNewestLine, 5, 165, 0, 0, 0},
        {kFirstLine, 8, 165, 0, 0, 15},        {kFirstLine, 2, 165, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLastSpField(cnTrn, kPrd, c.docId, 1, 1, c.scope, c.field, c.party, bills, c.rateFlag,
                                 ShowNotice),
                  c.expected)
            << "scope " << c.scope << " field " << c.field << " kind " << c.docId << " party " << c.party;
}

TEST_F(Rates, ASalesRateNotSoldThisYearComesFromThePreviousYear) {
    // The company's previous year, in a file of its own.
    db::CopyDatabase(co.path("ZQDATF.MDB"), co.path("T19.sdb"));
    // The rule finds the earlier year through this row, which names the file and a period that
    // ends the day before the open year begins.
    co.exec(testing_support::TestCompany::kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (9, 1, '2023-04-01', "
            "'2024-03-31', "
            "'T19.sdb')");
    // The year's id in its own file must be the 9 registered above, as documents are stored under
    // the OldId of their year.
    co.exec("T19.sdb",
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 9, 165, '2024-02-01')");
    co.exec("T19.sdb",
            "INSERT INTO SPDet (SPDetId, SPId, PrdId, SalRate, SalesRate) VALUES (1, 1, ?, 77, 78)", {kPrd});
    EXPECT_EQ(GetLastSpField(cnTrn, kPrd, 165, 1, 1, kNewestLine, 12, 0, {}, 0, ShowNotice), 77);
    EXPECT_EQ(GetLastSpField(cnTrn, kPrd, 165, 1, 1, kNewestLine, 12, 0, {}, 1, ShowNotice), 0)
        << "SalesRate: this year only";
    EXPECT_EQ(GetLastSpField(cnTrn, kPrd, 165, 1, 1, kNewestLine, 12, kParty, {}, 0, ShowNotice), 0)
        << "a party: this year only";
    Doc(165, Day(5, 1), kPrd, {{"SalRate", 88}});
    // As soon as the product is sold in the open year, that line counts and the earlier file's 77
    // is no longer used.
    EXPECT_EQ(GetLastSpField(cnTrn, kPrd, 165, 1, 1, kNewestLine, 12, 0, {}, 0, ShowNotice), 88);
}

}  // namespace
