/*
 * Tests the rules that keep the dated rate rows of PrtyWRate, where a general row has ActId 0 and
 * a party has rows of its own. A writer compares the new rate with the row in force: an equal rate
 * writes nothing, a change on that row's own date overwrites it, and a change on another date adds
 * a row, so older rates stay as history. Other tests cover failed and locked writes, the taxes a
 * product inherits from its groups, and the clearing of rates. Results are read back by SQL,
 * mostly as row counts, since an unwanted extra row is the likeliest sign of a wrong comparison.
 */
#include "rules/RateRows.h"

#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "rules/StockValue.h"
#include "tests/rules/RateData.h"

namespace {

// A line grid of a document window.
class frmLines : public ui::Form {
public:
    frmLines() : Form("frmLines") {
        // The rules read fixed grid columns, up to 34 in these tests, so the grid must be wide
        // enough. Row 0 is left alone and rows 1 and 2 carry the test lines.
        Fg.SetCols(40);
        Fg.SetRows(3);
    }
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::ProgressBar, pbr);
};

class RateRows : public RateData {
protected:
    static constexpr long long kPrd = 1;
    static constexpr long long kParty = 40;

    long long Rows() {
        return co.count(testing_support::TestCompany::kMst, "SELECT COUNT(*) FROM PrtyWRate");
    }
    db::Value Of(long long key, const char* column) {
        return co.value(testing_support::TestCompany::kMst,
                        std::string("SELECT ") + column + " FROM PrtyWRate WHERE PrtyWRateId = ?", {key});
    }
    // Keys grow, so the highest one is the row added last. This holds only while new keys are
    // above those that the Rate() helper hands out.
    long long Newest() {
        return co.value(testing_support::TestCompany::kMst, "SELECT MAX(PrtyWRateId) FROM PrtyWRate")
            .ToLong();
    }
    // The last key handed out for the table, which shows whether a failed insert returned the key
    // it had taken.
    long long Mark() {
        return co
            .value(testing_support::TestCompany::kMst,
                   "SELECT LastId FROM KeyMarks WHERE TblName = 'PrtyWRate'")
            .ToLong();
    }
    // Every insert into PrtyWRate fails from now on.
    void RefuseNewRows() {
        // The trigger's text comes back as the database error, which is why the expected notices
        // end in "refused".
        cnMst.Execute(
            "CREATE TRIGGER RefuseRate BEFORE INSERT ON PrtyWRate BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    frmLines f;
};

TEST_F(RateRows, ASalesRateIsKeptOncePerDateInThePartyAndTheGeneralRow) {
    const long long general = Rate(kPrd, 0, Day(5, 1), {{"SalRate", 100}, {"PurRate", 70}});
    const long long own = Rate(kPrd, kParty, Day(5, 1), {{"SalRate", 95}});
    f.Fg.SetTextMatrix(1, 12, "150");   // MRP
    f.Fg.SetTextMatrix(1, 30, "11");    // tax type
    f.Fg.SetTextMatrix(1, 21, "12.5");  // tax rate

    // The same rate later: already in force, nothing written.
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(6, 1), kParty, kSalesSide, 95, 1, 0, 1);
    // For party 0 the comparison is with the general row, whose rate is 100; the party's own 95
    // does not matter.
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(6, 1), 0, kSalesSide, 100, 1, 1, 0);
    EXPECT_EQ(Rows(), 2);

    // A new rate on the latest row's own date overwrites it.
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(5, 1), kParty, kSalesSide, 97, 1, 0, 1);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Of(own, "SalRate").ToDouble(), 97);
    EXPECT_EQ(Of(own, "MRP").ToDouble(), 150);

    // A new rate on a new date adds rows, the party's and the general one.
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(7, 1), kParty, kSalesSide, 105, 1, 1, 1);
    EXPECT_EQ(Rows(), 4);
    // One call adds two rows, and the checks below show that the general one has the higher key,
    // so it is written after the party's.
    const long long added = Newest();
    EXPECT_EQ(Of(added, "RateType").ToString(), "1");
    EXPECT_EQ(Of(added, "ActId").ToLong(), 0);
    EXPECT_EQ(Of(added, "SalRate").ToDouble(), 105);
    EXPECT_EQ(Of(added, "TaxType").ToLong(), 11);
    EXPECT_EQ(Of(added, "TaxRate").ToDouble(), 12.5);
    EXPECT_EQ(Of(added, "RateDate").ToDate(), Day(7, 1));
    // The earlier row must keep its 100, because documents dated before 1 July still look up the
    // rate of their own day.
    EXPECT_EQ(Of(general, "SalRate").ToDouble(), 100);
    EXPECT_EQ(co.count(testing_support::TestCompany::kMst,
                       "SELECT COUNT(*) FROM PrtyWRate WHERE RateType = '2' AND ActId = ? AND SalRate = 105",
                       {kParty}),
              1);
}

TEST_F(RateRows, APurchaseRateTakesTheSalesRateAndTaxesFromItsOwnColumns) {
    // On the purchase side the sales rate comes from column 29, the tax type from 34 and the tax
    // rate from 23. The sales side reads its taxes from 30 and 21 instead.
    f.Fg.SetTextMatrix(2, 29, "120");
    f.Fg.SetTextMatrix(2, 34, "2");
    f.Fg.SetTextMatrix(2, 23, "4");
    UpRatePrd(f.Fg, 2, cnMst, kPrd, Day(6, 1), 0, kPurchaseSide, 80, 1, 1,
              1);  // no party: the general row alone
    ASSERT_EQ(Rows(), 1);
    const long long row = Newest();
    EXPECT_EQ(Of(row, "PurRate").ToDouble(), 80);
    EXPECT_EQ(Of(row, "SalRate").ToDouble(), 120);
    EXPECT_EQ(Of(row, "TaxType").ToLong(), 2);
    EXPECT_EQ(Of(row, "TaxRate").ToDouble(), 4);
    EXPECT_EQ(Of(row, "NewID").ToLong(), 1);

    // One column alone, over the latest row of its date.
    UpPrtyRate(f.Fg, 2, cnMst, PrtyWRateInForce(cnMst, 1, kPrd, 0), 1, kPrd, 0, 175, kKeepMrp, Day(6, 1));
    // The row in force has the same date, so only its MRP changes and the purchase rate of 80
    // survives.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Of(row, "MRP").ToDouble(), 175);
    EXPECT_EQ(Of(row, "PurRate").ToDouble(), 80);
}

TEST_F(RateRows, AFailedWriteCommitsNothingAndGivesItsKeyBack) {
    Rate(kPrd, 0, Day(5, 1), {{"SalRate", 100}});
    f.Fg.SetTextMatrix(1, 12, "150");
    // Must be read before the failing writes, as it is compared with the mark after them.
    const long long mark = Mark();
    RefuseNewRows();
    co.expectMsgContaining("(Util-01/08) refused");
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(7, 1), 0, kSalesSide, 110, 1, 1, 0);
    // Each of the two writers is made to fail once, and the code in brackets tells which of them
    // reported it.
    co.expectMsgContaining("(Util-01/16) refused");
    InsPrtyWRate(cnMst, std::nullopt, 1, kPrd, 0, kAddRateRow, Day(7, 1), {.salRate = 110});
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Mark(), mark);
    // A transaction left open after the failure would swallow the writes that follow on this
    // connection.
    EXPECT_EQ(cnMst.TransLevel(), 0);
}

// Another desk holds the master file: the rate is not kept and the one lock
// notice says why.
TEST_F(RateRows, ALockClashShowsTheOneNoticeAndWritesNothing) {
    Rate(kPrd, 0, Day(5, 1), {{"SalRate", 100}});
    f.Fg.SetTextMatrix(1, 12, "150");
    // The other desk keeps its lock until release(), so both writers run against it. The rows are
    // counted only after that, when the file is free again.
    testing_support::AnotherDesk otherDesk(co, testing_support::TestCompany::kMst, &cnMst);
    UpRatePrd(f.Fg, 1, cnMst, kPrd, Day(7, 1), 0, kSalesSide, 110, 1, 1, 0);
    otherDesk.expectClash();
    InsPrtyWRate(cnMst, std::nullopt, 1, kPrd, 0, kAddRateRow, Day(7, 1), {.salRate = 110});
    otherDesk.release();
    EXPECT_EQ(Rows(), 1);
}

TEST_F(RateRows, AFullSetOfRatesIsAddedOrWrittenOver) {
    // One markDiscRate serves two columns: with markFlag 1 it goes to MarkRate, with 0 to
    // DiscRate, and the other column is set to 0.
    const RateSet rates{.salRate = 100,
                        .markFlag = 1,
                        .wsMethod = 2,
                        .markDiscRate = 5,
                        .wsRate = 90,
                        .purRate = 70,
                        .taxType = 11,
                        .taxRate = 6,
                        .mrp = 150,
                        .wsQty = 10};
    UpPrtyWRate(cnMst, kPrd, Day(5, 1), 0, 1, rates);
    ASSERT_EQ(Rows(), 1);
    const long long row = Newest();
    // The method is stored as text two characters wide, so the 2 comes back with a blank behind
    // it.
    EXPECT_EQ(Of(row, "WSMethod").ToString(), "2 ");
    EXPECT_EQ(Of(row, "MarkRate").ToDouble(), 5);
    EXPECT_EQ(Of(row, "DiscRate").ToDouble(), 0);
    EXPECT_EQ(Of(row, "WSQty").ToDouble(), 10);

    // Switching the flag on an existing row must also clear the old mark-up, or the row would hold
    // both a mark-up and a discount.
    RateSet discounted = rates;
    discounted.markFlag = 0;
    discounted.salRate = 110;
    UpPrtyWRate(cnMst, kPrd, Day(5, 1), 0, 1, discounted);  // its own date: written over
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Of(row, "SalRate").ToDouble(), 110);
    EXPECT_EQ(Of(row, "DiscRate").ToDouble(), 5);
    EXPECT_EQ(Of(row, "MarkRate").ToDouble(), 0);

    UpPrtyWRate(cnMst, kPrd, Day(6, 1), 0, 1, discounted);  // same rate, another date: nothing
    EXPECT_EQ(Rows(), 1);
    discounted.salRate = 120;
    // Now the sales rate differs from the 110 in force and the date is new, so a row is added.
    UpPrtyWRate(cnMst, kPrd, Day(6, 1), 0, 1, discounted);
    EXPECT_EQ(Rows(), 2);

    // A party row whose taxes are not 11 and 6 counts as changed for the tax twin.
    Rate(kPrd, kParty, Day(5, 1), {{"SalRate", 100}, {"TaxType", 2}, {"TaxRate", 4}});
    RateSet same = rates;
    same.markDiscRate = 7;
    UpPrtyWRate(cnMst, kPrd, Day(6, 1), kParty, 1, same);
    // The party row written above is already the third, so this count means nothing was added: a
    // different markDiscRate alone is no change. The tax twin does add a row, because 2 and 4
    // differ from 11 and 6.
    EXPECT_EQ(Rows(), 3);
    UpPrtyWRateTax(cnMst, kPrd, Day(6, 1), kParty, 1, same);
    EXPECT_EQ(Rows(), 4);
}

// The product's own definition is tried first, then its sub-group's, then its main group's. The
// second last rows show each step taking over when the one before has no row in force on the date.
TEST_F(RateRows, TaxOfAProductFromItsOwnItsSubGroupsOrItsMainGroupsDefinition) {
    const long long prd = co.addProduct("Bolt");
    cnMst.Execute("UPDATE PrdMst SET PrdGrpId = 20 WHERE PrdId = ?", {prd});
    Insert(cnMst, "PrdGrpMst", {{"PrdGrpId", 20}, {"NewID", 1}, {"PrdGrpMnId", 30}});
    // For group definitions the PrdId column holds the group's id, and DefType tells whose id it
    // is: 2 for a sub-group, 3 for a main group.
    Rate(20, 0, Day(4, 1), {{"DefType", "2"}, {"TaxType", 11}, {"TaxRate", 12.5}});
    Rate(30, 0, Day(4, 1), {{"DefType", "3"}, {"TaxType", 2}, {"TaxRate", 4}});
    // The last argument chooses the result: 1 the tax type, 2 the tax rate, and another value
    // gives 0.
    EXPECT_EQ(GetRateTax(prd, Day(6, 1), 1, cnMst, 1), 11);
    EXPECT_EQ(GetRateTax(prd, Day(6, 1), 1, cnMst, 2), 12.5);
    EXPECT_EQ(GetRateTax(prd, Day(6, 1), 1, cnMst, 3), 0);
    EXPECT_EQ(GetRateTax(prd, kv::Date::FromYmd(2024, 3, 1), 1, cnMst, 1), 0);

    // The DefType is matched in spite of its leading blank. This row starts on 1 May, so on 15
    // April the sub-group's type 11 still applies.
    Rate(prd, 0, Day(5, 1), {{"DefType", " 1"}, {"TaxType", 9}, {"TaxRate", 5}});
    EXPECT_EQ(GetRateTax(prd, Day(6, 1), 1, cnMst, 1), 9);
    EXPECT_EQ(GetRateTax(prd, Day(4, 15), 1, cnMst, 1), 11);
    cnMst.Execute("DELETE FROM PrtyWRate WHERE PrdId IN (?, 20)", {prd});
    EXPECT_EQ(GetRateTax(prd, Day(6, 1), 1, cnMst, 2), 4) << "the main group's";

    // The general row's taxes into the grid's current row.
    Rate(prd, 0, Day(5, 1), {{"TaxType", 2}, {"TaxRate", 4.1}});
    // FillRateTax takes no row number and writes into the grid's current row, so that has to be
    // set first.
    f.Fg.SetRow(2);
    FillRateTax(f.Fg, prd, Day(6, 1), cnMst, 5, 6);
    EXPECT_EQ(f.Fg.TextMatrix(2, 5), "2");
    EXPECT_EQ(f.Fg.TextMatrix(2, 6), "4.1");
    // Before 1 May the product has no general row of its own, and the cells stay empty.
    FillRateTax(f.Fg, prd, Day(4, 1), cnMst, 7, 8);
    EXPECT_EQ(f.Fg.TextMatrix(2, 7), "");
}

// Clearing one side sets its rate to 0 and deletes rows that then hold no rate. The general row
// keeps its sales rate of 100 and stays, while the party's row had only a purchase rate and goes.
TEST_F(RateRows, ClearingRatesRemovesRowsLeftWithNeither) {
    co.addProduct("Bolt");
    co.addProduct("Nut");
    const long long both = Rate(1, 0, Day(5, 1), {{"PurRate", 70}, {"SalRate", 100}});
    Rate(1, kParty, Day(5, 1), {{"PurRate", 60}});
    Rate(2, 0, Day(5, 1), {{"SalRate", 30}});
    ClearPrtyRates(cnMst, 1, kClearPurchaseRates, [this](long done, long count) {
        f.pbr.SetMax(static_cast<double>(count));
        f.pbr.SetValue(static_cast<double>(done));
    });
    EXPECT_EQ(Rows(), 2) << "the party row is left with neither rate";
    EXPECT_EQ(Of(both, "PurRate").ToDouble(), 0);
    EXPECT_EQ(Of(both, "SalRate").ToDouble(), 100);
    // The last progress call must report the full count, or the bar would stop short of its end.
    EXPECT_EQ(f.pbr.Max(), 2);
    EXPECT_EQ(f.pbr.Value(), 2);

    // A failure rolls back every change and reaches the caller.
    cnMst.Execute(
        "CREATE TRIGGER KeepRates BEFORE DELETE ON PrtyWRate BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // Clearing both sides leaves rows without a rate, so a delete is tried and the trigger refuses
    // it. The rates already set to 0 must come back with the rollback.
    EXPECT_THROW(ClearPrtyRates(cnMst, 1, kClearBothRates), db::Error);
    EXPECT_EQ(Of(both, "SalRate").ToDouble(), 100);
    EXPECT_EQ(cnMst.TransLevel(), 0);
}

}  // namespace
