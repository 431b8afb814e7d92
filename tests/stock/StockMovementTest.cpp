/*
 * Tests how a stock movement run is built from criteria and documents, and how its rows become
 * list lines and report settings. The fixture makes the criteria, BuildStkMnt writes a run to the
 * work table, and StkMntRows reads it back by the run's id. The WorkRun is shared by the builds of
 * one test, so each successful build replaces the one before. The list and report tests further
 * down need no database and pass rows or criteria straight to the functions.
 */
#include "stock/StockMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "rules/DocType.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

class StockMovement : public StockYear {
protected:
    // Covers the whole year with the default receipt and issue classes. The other options keep
    // their defaults, so a test sets just what it is about.
    StkMntCriteria Criteria(std::vector<std::int64_t> groups) {
        StkMntCriteria c{.from = Day(4, 1), .to = Day(3, 31), .groupIds = std::move(groups)};
        DefaultTransClasses(c.receipts, c.issues);
        return c;
    }
    // Takes the fixture's run, so calling it twice in a test drops the first set of rows from the
    // work table. The returned vector is a copy and stays usable.
    std::vector<StkMntRow> Build(const StkMntCriteria& c) {
        BuildStkMnt(c, run);
        return StkMntRows(Ctx().cnWork, run.Id());
    }
    // The pointer leads into the vector passed in and is good only until that vector is reassigned
    // or goes away; null means no such product. Stored names are in upper case without outer
    // blanks, so search for them in that form.
    static const StkMntRow* Find(const std::vector<StkMntRow>& rows, const std::string& name) {
        for (const auto& r : rows)
            if (r.prdName == name) return &r;
        return nullptr;
    }
    // Asks by run id and not through the fixture's run, so a test can check that the rows of a
    // replaced run are gone.
    long long Count(long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM StkMnt WHERE StkId = ?", {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }
    report::WorkRun run = StkMntWorkRun();
};

TEST_F(StockMovement, RatesFallBackFromPurchaseToReceiptNoteToOpeningStock) {
    const long long g = Group("Metals", " Sheets ");
    const long long bought = Product(" bought ", g, " B1 "), received = Product("received", g),
                    opened = Product("opened", g);
    // Two purchases at 40 and 48: the later one gives the rate. The second product has only a
    // receipt note at 45 and the third only opening stock at 40, so each has a different source
    // for its rate.
    Doc(170, Day(5, 1), bought, 1, 40);
    Doc(170, Day(6, 1), bought, 1, 48);
    Doc(125, Day(6, 1), received, 1, 45);
    Opening(opened, 1, 40);
    Doc(165, Day(7, 1), bought, 10, 55);
    Stock(83, Day(7, 2), bought, 3);
    Stock(82, Day(7, 3), bought, 2);
    StkMntCriteria c = Criteria({g});
    c.value = true;
    c.salesQty = true;
    c.excessShortage = true;
    auto rows = Build(c);
    ASSERT_EQ(rows.size(), 3u);
    const StkMntRow* b = Find(rows, "BOUGHT");
    ASSERT_TRUE(b);
    // Code, name and group names lose their outer blanks, and the names turn to upper case, while
    // the unit keeps its spelling.
    EXPECT_EQ(b->prdCode, "B1");
    EXPECT_EQ(b->subGroup, "SHEETS");
    EXPECT_EQ(b->mainGroup, "METALS");
    EXPECT_EQ(b->unit, "Kg");
    EXPECT_EQ(b->rate, 48);
    EXPECT_EQ(b->salQty, 10);
    EXPECT_EQ(b->salRate, 55);
    EXPECT_EQ(b->excQty, 3);
    EXPECT_EQ(b->shrtQty, 2);
    // Two purchases of 1, a sale of 10, an excess of 3 and a shortage of 2 come to -7. A negative
    // closing is kept as it is.
    EXPECT_EQ(b->clStk, 2 - 10 + 3 - 2);
    EXPECT_EQ(Find(rows, "RECEIVED")->rate, 45);
    EXPECT_EQ(Find(rows, "OPENED")->rate, 40);

    // The basis changes the rate from the purchase at 48 to the sale at 55. The pointer b must not
    // be used after the next build, because rows is reassigned there.
    c.basis = RateBasis::LastSales;
    c.salesQty = c.excessShortage = false;
    rows = Build(c);
    EXPECT_EQ(Find(rows, "BOUGHT")->rate, 55);
    EXPECT_EQ(Find(rows, "OPENED")->rate, 0);  // never sold: no fallback
    EXPECT_EQ(Find(rows, "BOUGHT")->salQty, 0);
    EXPECT_EQ(Find(rows, "BOUGHT")->excQty, 0);

    // Without value no rate is looked up, whatever basis is still set.
    c.value = false;
    rows = Build(c);
    EXPECT_EQ(Find(rows, "BOUGHT")->rate, 0);
}

TEST_F(StockMovement, ClosingAndMovementFiltersKeepTheirProducts) {
    const long long g = Group("M", "S");
    const long long under = Product("UNDER", g), ten = Product("TEN", g), minus = Product("MINUS", g),
                    still = Product("STILL", g);
    // The closings are 9.999, 10, -5 and 4. The first two lie close together to show that
    // quantities are compared as they are, with no rounding to 10.
    Opening(under, 9.999, 1);
    Opening(ten, 10, 1);
    Doc(165, Day(5, 1), minus, 5, 1);
    Opening(still, 4, 1);
    struct Case {
        ClosingFilter closing;
        Comparison cmp;
        double qty;
        MovementFilter movement;
        // The expected names are in alphabetical order, because the rows come back sorted by name
        // and the vectors are compared in order.
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {ClosingFilter::Quantity, Comparison::Less, 10, MovementFilter::All, {"MINUS", "STILL", "UNDER"}},
        {ClosingFilter::Quantity, Comparison::Less, 0, MovementFilter::All, {"MINUS"}},
        {ClosingFilter::Quantity, Comparison::Equal, 10, MovementFilter::All, {"TEN"}},
        {ClosingFilter::Quantity, Comparison::Greater, 9.999, MovementFilter::All, {"TEN"}},
        {ClosingFilter::ZeroOrLess, Comparison::Equal, 0, MovementFilter::All, {"MINUS"}},
        {ClosingFilter::NonZero, Comparison::Equal, 0, MovementFilter::All, {"STILL", "TEN", "UNDER"}},
        {ClosingFilter::All, Comparison::Equal, 0, MovementFilter::Moved, {"MINUS"}},
        {ClosingFilter::All, Comparison::Equal, 0, MovementFilter::NonMoving, {"STILL", "TEN", "UNDER"}},
    };
    // Comparison and quantity count only with ClosingFilter::Quantity; the other cases carry
    // fillers there. The last two cases show that opening stock is no movement: STILL, TEN and
    // UNDER have nothing else and count as non-moving.
    for (const auto& k : cases) {
        StkMntCriteria c = Criteria({g});
        c.closing = k.closing;
        c.comparison = k.cmp;
        c.quantity = k.qty;
        c.movement = k.movement;
        std::vector<std::string> names;
        for (const auto& r : Build(c)) names.push_back(r.prdName);
        EXPECT_EQ(names, k.kept) << static_cast<int>(k.closing) << " " << k.qty;
    }
}

TEST_F(StockMovement, TransactionClassesChooseWhatCountsAsReceiptsAndIssues) {
    std::vector<DocIdDefType> rct, iss;
    DefaultTransClasses(rct, iss);
    ASSERT_EQ(rct.size(), 5u);
    EXPECT_EQ(rct[4].code(), "RPRD");
    EXPECT_EQ(iss[5].code(), "ISSU");

    TransClasses({.opening = true}, rct, iss);
    EXPECT_TRUE(rct.empty() && iss.empty());  // opening stock enters neither list
    DefaultTransClasses(rct, iss);
    EXPECT_EQ(rct.size(), 5u);

    // The receipts list still holds five classes from the call before and comes out empty, so the
    // function replaces both lists and does not add to them.
    TransClasses({.shortage = true, .purchaseReturn = true, .salesInvoice = true, .deliveryChallan = true},
                 rct, iss);
    EXPECT_TRUE(rct.empty());
    ASSERT_EQ(iss.size(), 4u);
    // The codes come in a fixed order of their own, not in the order the options are named above.
    EXPECT_EQ(iss[0].code() + iss[1].code() + iss[2].code() + iss[3].code(), "DLCHSALEPRRTSHST");

    const long long g = Group("M", "S");
    const long long p = Product("P", g);
    Doc(125, Day(5, 1), p, 7, 1);
    Stock(83, Day(5, 2), p, 3);
    Doc(165, Day(5, 3), p, 4, 1);
    StkMntCriteria c = Criteria({g});
    // Only excess and GRN are chosen: 7 received and 3 in excess give 10. The sale of 4 falls in
    // no chosen class, so issues stay at 0.
    TransClasses({.excess = true, .grn = true}, c.receipts, c.issues);
    EXPECT_EQ(c.receipts[0].code() + c.receipts[1].code(), "MRNSEXST");
    const auto rows = Build(c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rctQty, 10);
    EXPECT_EQ(rows[0].isuQty, 0);
}

TEST_F(StockMovement, ASourceFiltersProductsOnceAndTheSimpleLayoutFindsTheLocation) {
    const long long g = Group("M", "S");
    const long long both = Product("BOTH", g), other = Product("OTHER", g);
    Product("ELSEWHERE", Group("N", "T"));
    // The first product has supplier 12 entered twice. A plain join would return it twice, and the
    // single row below shows that it does not.
    Supplier(both, 12);
    Supplier(both, 13);
    Supplier(both, 12);
    Supplier(other, 13);
    // The company's first extra field is the location.
    db::Recordset first;
    // The lowest field id is read before Rack is added. The product gets a value in both fields,
    // so the test fails if the location is taken from the wrong one.
    first.Open(cnMst, "SELECT MIN(PrdFldId) FROM PrdFld WHERE NewID = 1");
    cnMst.Execute("INSERT INTO PrdFld (PrdFldId, NewID, PrdFldName) VALUES (8002, 1, 'Rack')");
    cnMst.Execute(
        "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (8003, ?, 8002, 'R1'), "
        "(8004, ?, ?, 'Shelf 4')",
        {both, both, first[0].ToLong()});
    StkMntCriteria c = Criteria({g});
    c.sourceId = 12;
    auto rows = Build(c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdName, "BOTH");
    EXPECT_EQ(rows[0].location, "");  // the detail layout looks no location up
    c.simple = true;
    // Source 0 means no filter by supplier, so both products of the group come back; the one in
    // the other group stays out.
    c.sourceId = 0;
    rows = Build(c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].location, "Shelf 4");
}

TEST_F(StockMovement, EachRunReplacesItsWindowsRunOnly) {
    const long long g = Group("M", "S");
    Product("P", g);
    // A second run plays another open window whose rows share the table. They must survive
    // whatever the fixture's run does.
    report::WorkRun other = StkMntWorkRun();
    BuildStkMnt(Criteria({g}), other);
    BuildStkMnt(Criteria({g}), run);
    const long first = run.Id();
    BuildStkMnt(Criteria({g}), run);
    EXPECT_NE(run.Id(), first);
    EXPECT_EQ(Count(first), 0);
    EXPECT_EQ(Count(run.Id()), 1);
    EXPECT_EQ(Count(other.Id()), 1);

    // No sub group: the old run goes, a new id is taken and nothing is written.
    const long second = run.Id();
    BuildStkMnt(Criteria({}), run);
    EXPECT_NE(run.Id(), second);
    EXPECT_EQ(Count(second), 0);
    EXPECT_EQ(Count(run.Id()), 0);

    // A failing build leaves the previous run as it was.
    BuildStkMnt(Criteria({g}), run);
    const long kept = run.Id();
    // With the column renamed the build cannot write its rows and throws. The run must then still
    // have its old id and rows, so the old run may be given up only once the new one has
    // succeeded.
    Ctx().cnWork.Execute("ALTER TABLE StkMnt RENAME COLUMN ShrtQty TO Gone");
    EXPECT_THROW(BuildStkMnt(Criteria({g}), run), db::Error);
    EXPECT_EQ(run.Id(), kept);
    EXPECT_EQ(Count(kept), 1);
    // The column gets its name back, so that the work table is whole again for whatever uses it
    // next.
    Ctx().cnWork.Execute("ALTER TABLE StkMnt RENAME COLUMN Gone TO ShrtQty");
    run.Delete(Ctx().cnWork);
    EXPECT_EQ(Count(kept), 0);
}

TEST_F(StockMovement, ProgressStepsOncePerProductRead) {
    const long long g = Group("M", "S");
    Product("P", g);
    Product("Q", g);
    StkMntCriteria c = Criteria({g});
    // Neither product has any stock, so both are filtered out, yet each still moves the bar. The
    // maximum is the number of products read, not of rows kept, and the last step therefore
    // reaches it.
    c.closing = ClosingFilter::NonZero;  // both dropped, both counted
    std::vector<std::pair<long, long>> steps;
    BuildStkMnt(c, run, [&](long v, long max) { steps.emplace_back(v, max); });
    EXPECT_EQ(steps, (std::vector<std::pair<long, long>>{{1, 2}, {2, 2}}));
}

// ---- the list lines ----

StkMntRow Row(const std::string& main, const std::string& sub, const std::string& name, double cl,
              double rate) {
    // Receipts and issues are left at their defaults, and the expected blanks in the list lines
    // depend on that.
    return {.prdId = 1,
            .prdName = name,
            .subGroup = sub,
            .mainGroup = main,
            .unit = "Kg",
            .clStk = cl,
            .rate = rate};
}

// The first cell carries the caption with its indent, so this one column shows the order and the
// depth of the lines.
std::vector<std::string> Firsts(const std::vector<ListLine>& lines) {
    std::vector<std::string> f;
    for (const auto& l : lines) f.push_back(l.cells[0]);
    return f;
}

TEST(StockMovementList, AnEmptyRunShowsOnlyTheGrandTotal) {
    const auto lines = StkMntListLines({}, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, LineKind::GrandTotal);
    // The detail list has 14 columns and the simple one 7. Even with no rows the total line has
    // its full width and shows 0.00 for its sums.
    EXPECT_EQ(lines[0].cells.size(), 14u);
    EXPECT_EQ(lines[0].cells[3], "0.00");
    EXPECT_EQ(lines[0].cells[10], "0.00");
    EXPECT_EQ(StkMntListLines({}, true)[0].cells.size(), 7u);
}

TEST(StockMovementList, ANewMainGroupClosesItsSubGroupOfTheSameName) {
    // Both main groups have a sub group named GENERAL. If only the sub group's name were compared,
    // P3 would run on under the first heading and the totals of A and B would mix.
    const std::vector<StkMntRow> rows = {Row("A", "GENERAL", "P1", 2, 10), Row("A", "GENERAL", "P2", -5, 10),
                                         Row("B", "GENERAL", "P3", 1, 3)};
    const auto lines = StkMntListLines(rows, false);
    EXPECT_EQ(Firsts(lines),
              (std::vector<std::string>{"A", "  GENERAL", "    P1", "    P2", "  Sub group Total",
                                        "Main group Total", " ", "B", "  GENERAL", "    P3",
                                        "  Sub group Total", "Main group Total", "Grand Total"}));
    // -5 at 10 is worth nothing and adds nothing to the totals.
    EXPECT_EQ(lines[3].cells[8], "0.00");
    // P1 is worth 2 * 10 = 20 and P2 nothing, so the value is 20.00 while the quantity is 2 - 5 =
    // -3.00. B adds 1 * 3, which makes the grand total 23.00.
    EXPECT_EQ(lines[4].cells[8], "20.00");
    EXPECT_EQ(lines[4].cells[7], "-3.00");
    EXPECT_EQ(lines.back().cells[8], "23.00");
    // No receipts or issues: a blank, not 0.00.
    EXPECT_EQ(lines[2].cells[5], " ");
    EXPECT_EQ(lines[2].cells[6], " ");
    EXPECT_EQ(lines[1].kind, LineKind::SubHeading);
    // The blank line stands between main groups; after the last one the grand total follows
    // directly.
    EXPECT_EQ(lines[6].kind, LineKind::Blank);

    const auto simple = StkMntListLines(rows, true);
    // The simple layout drops the movement columns and ends with the product id as text.
    EXPECT_EQ(simple[2].cells, (std::vector<std::string>{"    P1", " ", "Kg ", " ", "2.00", "20.00", "1"}));
    EXPECT_EQ(simple.back().cells[5], "23.00");
}

TEST(StockMovementReport, LayoutAndSettingsFollowTheOptions) {
    EXPECT_EQ(StkMntLayout(false, false, false, false), "rptStkMnt.rpt");
    EXPECT_EQ(StkMntLayout(false, true, false, false), "rptStkMntValue.rpt");
    EXPECT_EQ(StkMntLayout(false, true, true, false), "rptStkMntSalQty.rpt");
    EXPECT_EQ(StkMntLayout(false, false, true, true), "rptStkMntWide.rpt");
    // The first argument, the simple layout, outweighs the last two: with both set the plain
    // simple report is still chosen, and only value picks a variant of it.
    EXPECT_EQ(StkMntLayout(true, false, true, true), "rptStkMntSmpl.rpt");
    EXPECT_EQ(StkMntLayout(true, true, false, false), "rptStkMntSmplVal.rpt");

    StkMntCriteria c{.from = Date::FromYmd(2024, 4, 1), .to = Date::FromYmd(2025, 3, 31), .sourceId = 12};
    auto s = StkMntSettings(c, 7, "Ravi Traders");
    // The supplier enters the report's own selection as well as the build. With source 0 that part
    // is left out, and the heading formula says All instead of a name.
    EXPECT_EQ(s.SelectionFormula, "{StkMnt.StkId} = 7 And {PrdSource.ActId} = 12");
    EXPECT_EQ(s.Formulas[0], "DateValues = 'From date : 01/04/2024    To Date : 31/03/2025'");
    EXPECT_EQ(s.Formulas[6], "PrdSource= 'Source of the Product/Supplier : Ravi Traders'");
    c.sourceId = 0;
    s = StkMntSettings(c, 7, "");
    EXPECT_EQ(s.SelectionFormula, "{StkMnt.StkId} = 7");
    EXPECT_EQ(s.Formulas[6], "PrdSource= 'Source of the Product/Supplier : All'");
    EXPECT_EQ(StkMntHeading(c.from, c.to), " Stock Movement  From : 01/04/2024 To : 31/03/2025  ");
}

}  // namespace
