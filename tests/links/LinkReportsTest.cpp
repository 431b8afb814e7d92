// The runs of the pending, executed and document adjustment reports on
// company files, and their option windows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "links/LinkReportWindows.h"
#include "links/LinkReports.h"
#include "rules/Links.h"
#include "tests/links/LinkCompany.h"

using namespace ui;
using links::LinkReportKind;

namespace {

// Builds runs straight from criteria, without a window, and reads the rows back from the work
// tables by run id. The members below give each test two products and one link from sales order to
// challan.
class LinkReports : public LinkCompany {
protected:
    // Product id -> (quantity, rate) of a run's detail rows.
    struct Shown {
        double qty, rate;
        // Quantities are compared as exact doubles with no tolerance, so an expected value is met
        // only if the run leaves no rounding residue in its rows.
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Reads the details keyed by product, so expected values can be written as a map whatever
    // order the rows were written in. An unknown or empty run gives an empty map.
    std::map<long, Shown> Details(long runId) {
        std::map<long, Shown> out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork, "SELECT PrdId, Qty, Rate FROM TrnDetTmp WHERE TmpId = ? ORDER BY PrdId",
                     {static_cast<long long>(runId)});
             !rs.Eof(); rs.MoveNext())
            out[static_cast<long>(rs[0].ToLong())] = {rs[1].ToDouble(), rs[2].ToDouble()};
        return out;
    }
    // Counts the run's header rows, one for each base document taken into the run, even when none
    // of its products has a detail row.
    long long Headers(long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TrnTmp WHERE TmpId = ?", {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }
    // Ordered by the base document's key, so the expected lists can be written in a fixed order.
    std::vector<std::string> OrdNos(long runId) {
        std::vector<std::string> out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork, "SELECT OrdNo FROM TrnTmp WHERE TmpId = ? ORDER BY TrnId",
                     {static_cast<long long>(runId)});
             !rs.Eof(); rs.MoveNext())
            out.push_back(rs[0].ToString());
        return out;
    }

    // The criteria are taken by value because BuildLinkRun may change them, so a test can alter
    // its own copy and run again. A previous id other than 0 names the run whose rows the new one
    // replaces.
    links::LinkRun Run(links::LinkRunCriteria c, long previous = 0) {
        LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
        report::WorkRun run = links::LinkWorkRun(previous);
        return links::BuildLinkRun(c, run, years);
    }
    // Party, product, job work and single document stay at their defaults, so a test sets just the
    // filter it is about.
    links::LinkRunCriteria Period(LinkReportKind kind, kv::Date from, kv::Date to) {
        return {.kind = kind, .agQDefId = def, .from = from, .to = to};
    }

    // The order of the worked example: product A on two lines, product B once;
    // challans draw 30 of A in May and 20 after the period, and 120 of B.
    void WorkedExample() {
        SalesOrder(1, 12, Day(2024, 4, 10), {{a, 60, 10}, {a, 40, 12}, {b, 100, 5}});
        // The offer exists only once the order is saved. Both challans draw on this same key, so
        // their quantities add up against one base document.
        const long offer = OfferKey(def, "2", 1);
        Dispatch(def, 501, Day(2024, 5, 2), {{a, 30, 10, offer}, {b, 120, 5, offer}});
        Dispatch(def, 502, Day(2024, 7, 1), {{a, 20, 10, offer}});
    }

    long a = AddProduct("MS Angle", "A01");
    long b = AddProduct("MS Bar", "B01");
    long def = AddDef("Order to challan", "2", 1, "1", 128);
};

TEST_F(LinkReports, PendingAndExecutedQuantitiesOfAPeriod) {
    WorkedExample();
    // A is 60 + 40 offered less the 30 of May, so 70; the 20 drawn on 1 July fall after the
    // period. B is offered 100 and drawn 120, which leaves nothing to show as pending.
    const auto pending = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2024, 6, 30)));
    // 100 offered on two lines less 30 drawn in the period; the rate of the first line.
    EXPECT_EQ(Details(pending.runId), (std::map<long, Shown>{{a, {70, 10}}}));
    EXPECT_EQ(OrdNos(pending.runId), std::vector<std::string>{"SO/12"});
    const auto executed = Run(Period(LinkReportKind::Executed, Day(2024, 4, 1), Day(2024, 6, 30)));
    // B is missing here as well: a product drawn beyond its offer is listed neither as pending nor
    // as executed.
    EXPECT_EQ(Details(executed.runId), (std::map<long, Shown>{{a, {30, 10}}}));
    // Over the whole year the drawing of July counts too.
    const auto year = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)));
    // 100 less 30 in May and 20 in July leaves 50.
    EXPECT_EQ(Details(year.runId), (std::map<long, Shown>{{a, {50, 10}}}));
}

TEST_F(LinkReports, DrawnInFullIsNotPendingAndTheRunStillHasItsHeader) {
    SalesOrder(1, 1, Day(2024, 4, 10), {{a, 0.3, 10}});
    const long offer = OfferKey(def, "2", 1);
    // Three draws of 0.1 leave a float residue that must not read as pending.
    for (long key : {601, 602, 603}) Dispatch(def, key, Day(2024, 4, 11), {{a, 0.1, 10, offer}});
    const auto pending = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)));
    EXPECT_EQ(Headers(pending.runId), 1);
    EXPECT_TRUE(Details(pending.runId).empty());
    const auto executed = Run(Period(LinkReportKind::Executed, Day(2024, 4, 1), Day(2025, 3, 31)));
    // Plain addition of three times 0.1 gives 0.30000000000000004, which is not equal to 0.3. As
    // the rows are compared exactly, the run has to hand back the clean figure.
    EXPECT_EQ(Details(executed.runId), (std::map<long, Shown>{{a, {0.3, 10}}}));
}

TEST_F(LinkReports, NoBaseDocumentInThePeriodGivesAnEmptyRun) {
    WorkedExample();
    // The period opens one day after the order. The May challan lies inside it, but a drawing
    // alone does not bring its base document into the run.
    const auto run = Run(Period(LinkReportKind::Pending, Day(2024, 4, 11), Day(2024, 5, 31)));
    EXPECT_EQ(run.baseRows, 0);
    EXPECT_EQ(Headers(run.runId), 0);
}

TEST_F(LinkReports, BothBoundsOfThePeriodAreInclusive) {
    WorkedExample();
    // The order is of 10 April, the first drawing of 2 May.
    const auto run = Run(Period(LinkReportKind::Executed, Day(2024, 4, 10), Day(2024, 5, 2)));
    // If the first day were left out the order would be lost, and if the last day were left out
    // its drawing would be; either way the map would be empty.
    EXPECT_EQ(Details(run.runId), (std::map<long, Shown>{{a, {30, 10}}}));
}

TEST_F(LinkReports, JobWorkFilterTestsOrdersAndSchedulesButNotChallans) {
    const long challanDef = AddDef("Challan to bill", "1", 128, "1", 165);
    // Orders 1 (JW1) and 2 (JW2), a schedule of order 1, a challan marked JW2.
    SalesOrder(1, 1, Day(2024, 4, 10), {{a, 10, 1}});
    SalesOrder(2, 2, Day(2024, 4, 10), {{a, 10, 1}});
    // The blank before JW1 is deliberate: together with the lower case filter below it shows that
    // marks are matched without regard to outer blanks and case.
    Ctx().cnTrn.Execute("UPDATE SPOrd SET IdMark1 = CASE SPOrdId WHEN 1 THEN ' JW1' ELSE 'JW2' END");
    Ctx().cnTrn.Execute(
        "INSERT INTO SPOrdSch (SPOrdSchId, SchPref, SchNo, SPOrdId, DocId) VALUES (7, '', 7, 1, 1)");
    // The schedule carries no mark of its own here. It is reached through SPOrdId 1, so it passes
    // or fails with the mark of order 1.
    Offer("3", 1, 7, 7, Day(2024, 4, 11), {{a, 5, 1}});
    Ctx().cnTrn.Execute(
        "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, IdMark1) VALUES (9, "
        "'DC', 9, 1, "
        "1, 128, '2024-04-12', ?, 'JW2')",
        {party});
    Offer("1", 128, 9, 9, Day(2024, 4, 12), {{a, 3, 1}});

    auto c = Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31));
    c.jobWork = "jw1";
    // Order 2 is marked JW2 and drops out. The schedule stays because its order is JW1.
    EXPECT_EQ(OrdNos(Run(c).runId), (std::vector<std::string>{"SO/1", "SchSO/7"}));
    c.agQDefId = challanDef;
    // The challan is marked JW2 and the filter is still jw1, yet it is listed. Its number reads
    // SO/9 from the offer, not DC from the SP row.
    EXPECT_EQ(OrdNos(Run(c).runId), std::vector<std::string>{"SO/9"});
}

TEST_F(LinkReports, HeaderPartyByClassAndEmptyWhenTheHeaderIsGone) {
    const long consignee = co.addAccount("Delhi Depot");
    SalesOrder(1, 1, Day(2024, 4, 10), {{a, 10, 1}});
    // Run before the second order is saved, so the statement without a WHERE touches order 1
    // alone.
    Ctx().cnTrn.Execute("UPDATE SPOrd SET CNTId = ?, IdMark2 = 'Red'", {consignee});
    SalesOrder(2, 2, Day(2024, 4, 11), {{a, 10, 1}});
    // Only the order's own row goes. Its offer in the link tables stays, so the run still finds it
    // as a base document.
    Ctx().cnTrn.Execute("DELETE FROM SPOrd WHERE SPOrdId = 2");
    const auto run = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)));
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT ActId, IdMark2, OrdNo FROM TrnTmp WHERE TmpId = ? ORDER BY TrnId",
            {static_cast<long long>(run.runId)});
    // A sales order's party is its consignee.
    EXPECT_EQ(rs["ActId"].ToLong(), consignee);
    EXPECT_EQ(rs["IdMark2"].ToString(), "Red");
    rs.MoveNext();
    // With the order gone its party is Null, not 0, while the number survives because it is kept
    // with the offer.
    EXPECT_TRUE(rs["ActId"].IsNull());
    EXPECT_EQ(rs["OrdNo"].ToString(), "SO/2");
}

TEST_F(LinkReports, PartyAndProductFilters) {
    const long other = co.addAccount("Other Party");
    SalesOrder(1, 1, Day(2024, 4, 10), {{a, 10, 1}, {b, 20, 2}});
    Offer("2", 1, 2, 2, Day(2024, 4, 10), {{a, 5, 1}}, other);
    auto c = Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31));
    c.partyId = party;
    c.prdId = b;
    const auto run = Run(c);
    EXPECT_EQ(Headers(run.runId), 1);
    // Document 2 belongs to the other party and gives no header. Document 1 passes, and of its two
    // products only B is left.
    EXPECT_EQ(Details(run.runId), (std::map<long, Shown>{{b, {20, 2}}}));
}

TEST_F(LinkReports, SingleDocumentReadsLastYearsBaseRowFromItsOwnFile) {
    // Year 1: order 12 offers 100 of A; year 2 holds its carried copy (70 left)
    // and a new order of the same number, 5 of B.
    SalesOrder(1, 12, Day(2024, 6, 1), {{a, 100, 10}});
    Ctx().cnTrn.Execute("UPDATE SPOrd SET IdMark1 = 'OLD'");
    // Order 12 is saved while year 1 is still open, so it lies in that year's file. After OpenYear
    // the same connection name means the file of year 2.
    AddSecondYear();
    OpenYear(2);
    // OldId 1 says that the order itself lives in the file of year 1, and Carried marks the row as
    // a copy brought forward, with the old order's key and date.
    Ctx().cnTrn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
        "DocDate, "
        "ActId, Carried) VALUES (1, 1, 1, ?, '2', 1, 1, 'SO/', 12, '2024-06-01', ?, 1)",
        {def, party});
    Ctx().cnTrn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, ?, 70, 10)",
        {a});
    SalesOrder(5, 12, Day(2025, 4, 2), {{b, 5, 3}});
    const long other = co.addAccount("Other Party");
    // A period of one day that holds neither order: for a single document the given dates must not
    // matter.
    auto c = Period(LinkReportKind::Pending, Day(2025, 5, 1), Day(2025, 5, 1));
    c.single = true;
    c.docNo = " so/12 ";
    c.partyId = other;  // ignored
    LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
    report::WorkRun work = links::LinkWorkRun();
    // Called directly and not through Run, because the checks below read the dates that
    // BuildLinkRun writes back into the criteria.
    const auto run = links::BuildLinkRun(c, work, years);
    EXPECT_EQ(c.from, Day(2025, 4, 1));
    EXPECT_EQ(c.to, Day(2026, 3, 31));
    // Both orders numbered 12 are found. A shows the 70 carried forward and not the 100 first
    // offered in year 1.
    EXPECT_EQ(Details(run.runId), (std::map<long, Shown>{{a, {70, 10}}, {b, {5, 3}}}));
    // The carried row's mark comes from last year's order.
    db::Recordset rs;
    // Sorted by TrnId, the carried order with key 1 comes before the new one with key 5, so the
    // first row is the carried one.
    rs.Open(Ctx().cnWork, "SELECT IdMark1 FROM TrnTmp WHERE TmpId = ? ORDER BY TrnId",
            {static_cast<long long>(run.runId)});
    EXPECT_EQ(rs[0].ToString(), "OLD");
    c.prdId = b;
    // The product filter still counts for a single document, although the party filter does not.
    EXPECT_EQ(Details(Run(c).runId), (std::map<long, Shown>{{b, {5, 3}}}));
}

TEST_F(LinkReports, AYearFileNamedOutsideTheCompanyIsRefused) {
    SalesOrder(1, 12, Day(2024, 6, 1), {{a, 100, 10}});
    AddSecondYear();
    // Year 1 now names a file outside this company. The offer inserted below has OldId 1, so the
    // run must open that year's file to fill its header.
    co.exec(TestCompany::kSys, "UPDATE OldMst SET DbName = 'M1.sdb' WHERE OldId = 1");
    OpenYear(2);
    Ctx().cnTrn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
        "DocDate) "
        "VALUES (1, 1, 1, ?, '2', 1, 1, 'SO/', 12, '2024-06-01')",
        {def});
    EXPECT_THROW(Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2026, 3, 31))), db::Error);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TrnTmp");
    // Counted without a run id, because the throw leaves no id to ask for. The failed run must
    // have left no header at all.
    EXPECT_EQ(rs[0].ToLong(), 0);
}

TEST_F(LinkReports, ARunReplacesOnlyItsOwnRows) {
    WorkedExample();
    const auto mine = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)));
    const auto theirs = Run(Period(LinkReportKind::Executed, Day(2024, 4, 1), Day(2025, 3, 31)));
    // The id passed here makes this run take the place of mine; the run of theirs was not named
    // and keeps its rows.
    const auto next = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)), mine.runId);
    EXPECT_NE(next.runId, mine.runId);
    EXPECT_EQ(Headers(mine.runId), 0);
    EXPECT_TRUE(Details(mine.runId).empty());
    EXPECT_EQ(Headers(theirs.runId), 1);
    EXPECT_EQ(Headers(next.runId), 1);
    // An empty run's id is not given again to the next window.
    const auto empty = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2024, 4, 2)));
    const auto after = Run(Period(LinkReportKind::Pending, Day(2024, 4, 1), Day(2025, 3, 31)));
    // The period ends before the order of 10 April, so the empty run left no rows behind. Its id
    // must still count as used, or two open windows could share one.
    EXPECT_NE(empty.runId, after.runId);
}

// ---- one document ----

TEST_F(LinkReports, DocumentLookUpByKindAndNumber) {
    SalesOrder(1, 12, Day(2024, 4, 10), {{a, 10, 1}});
    // 77 is set as a bare id, and the look-up hands back just what the order row holds.
    Ctx().cnTrn.Execute("UPDATE SPOrd SET CNTId = 77, IdMark1 = 'JW9'");
    const auto found = links::FindBaseDocument("2", 1, " so/12");
    // The key of the order row; 0 means that no document was found, as the checks below expect.
    EXPECT_EQ(found.key, 1);
    EXPECT_EQ(found.partyId, 77);
    EXPECT_EQ(found.jobWork, "JW9");
    EXPECT_EQ(links::FindBaseDocument("2", 2, "SO/12").key, 0);  // another kind
    EXPECT_EQ(links::FindBaseDocument("", 1, "SO/12").key, 0);   // no link yet
    EXPECT_EQ(links::FindBaseDocument("3", 1, "SO/12").key, 0);  // schedules are never found
}

TEST_F(LinkReports, DocumentDrawnInFullHasNoPendingLineAndEveryExecutedOne) {
    WorkedExample();
    const long offer = OfferKey(def, "2", 1);
    // This challan completes the order: 30 + 20 + 50 makes the 100 offered of A.
    Dispatch(def, 503, Day(2024, 12, 1), {{a, 50, 10, offer}});
    const auto doc = links::FindBaseDocument("2", 1, "SO/12");
    // Two separate work runs, so the second does not clear the rows of the first.
    report::WorkRun first = links::LinkWorkRun(), second = links::LinkWorkRun();
    // No period is passed, so the challans of May, July and December all count.
    const auto pending = links::BuildDocRun({LinkReportKind::Pending, def, "2", doc}, first);
    EXPECT_EQ(Headers(pending.runId), 1);
    EXPECT_TRUE(Details(pending.runId).empty());
    const auto executed = links::BuildDocRun({LinkReportKind::Executed, def, "2", doc}, second);
    // A, drawn 100 at any date; B drawn beyond its offer is in neither.
    EXPECT_EQ(Details(executed.runId), (std::map<long, Shown>{{a, {100, 10}}}));
}

// ---- the document adjustment report ----

TEST_F(LinkReports, AdjustmentListsEachOfferedLineWithTheDrawingsOfItsProduct) {
    WorkedExample();
    links::DocAdjCriteria c{.agQDefId = def, .from = Day(2024, 4, 1), .to = Day(2024, 6, 30)};
    EXPECT_TRUE(links::BuildDocAdjRun(c).empty());
    std::vector<std::string> rows;
    db::Recordset rs;
    // The left join keeps an offered line that nothing has drawn on. Sorting by TId and then TdId
    // gives the lines in the order they were written, each followed by its drawings.
    for (rs.Open(Ctx().cnWork,
                 "SELECT TrnTemN.DocNo, TrnTemN.PrdName, TrnTemN.Qty, TrnDetTemN.DocNo, TrnDetTemN.Qty FROM "
                 "TrnTemN "
                 "LEFT JOIN TrnDetTemN ON TrnDetTemN.TId = TrnTemN.TId ORDER BY TrnTemN.TId, TdId");
         !rs.Eof(); rs.MoveNext()) {
        std::ostringstream row;
        row << rs[0].ToString() << " " << rs[1].ToString() << " " << rs[2].ToDouble() << " <- "
            << rs[3].ToString() << " " << rs[4].ToDouble();
        rows.push_back(row.str());
    }
    // Both lines of A are followed by every drawing of A; July's is outside the period.
    EXPECT_EQ(rows, (std::vector<std::string>{"SO/12 MS Angle 60 <- 501 30", "SO/12 MS Angle 40 <- 501 30",
                                              "SO/12 MS Bar 100 <- 501 120"}));
    // Each run empties both tables whole.
    c.from = Day(2024, 4, 11);
    links::BuildDocAdjRun(c);
    rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TrnTemN");
    // The new period misses the order, so nothing is written. These tables are counted without a
    // run id, as they hold one report at a time.
    EXPECT_EQ(rs[0].ToLong(), 0);
}

}  // namespace
