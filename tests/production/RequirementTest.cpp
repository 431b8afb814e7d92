// The material requirement run and explosion on a company's files, and the
// settings of the requirement, batch register and automatic-issue prints.
#include "platform/db/Recordset.h"
#include "production/MaterialRequirement.h"
#include "production/ProductionRegisters.h"
#include "tests/production/InRequirement.h"

using production::RqmtBillError;

namespace {

// The first four tests seed orders, pending offers and bills of material through the fixture, then
// list the pending documents with Show. From the second test on, the ids in that list go to
// ExplodeRqmt, which writes the inputs needed under the id of the current run. The order matters,
// since an explosion works from the rows Show has stored. The last two tests seed nothing and
// compare selection formulas, headings and layout names character by character, odd spacing
// included.
class Requirement : public InRequirementOf<> {};

TEST_F(Requirement, PendingIsOfferedLessWhatWasDrawnUpToTheAsOnDate) {
    Order(12);
    co.exec(kTrn,
            "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId) VALUES (4, 'S', 4, 12, 1)");
    Offer(1, "2", 12, "SO", 12, "2024-04-10", a, 100);
    Offer(2, "3", 4, "S", 4, "2024-04-12", b, 5);
    Offer(3, "2", 13, "SO", 13, "2024-04-12", c, 8);  // drawn in full: not listed
    // 100 offered less the 30 drawn by the as-on date leaves the 70 expected below; counting the
    // June draw of 20 as well would leave 50.
    Draw(1, 12, "2024-04-20", a, 30);
    Draw(2, 12, "2024-06-02", a, 20);  // after the as-on date
    Draw(3, 13, "2024-05-01", c, 8);
    const auto listed = Show();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].ordNo, "SO12");
    EXPECT_EQ(listed[0].party, "ACME");
    EXPECT_EQ(listed[0].date, kv::Date::FromYmd(2024, 4, 10));
    EXPECT_EQ(listed[1].ordNo, "SchS4");
    EXPECT_EQ(listed[1].party, "ACME");  // the party of the schedule's order
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT PrdId, Qty, Rate FROM TrnDetTmp WHERE TmpId = ? ORDER BY TrnDetTmpId",
            {run.Id()});
    // Stops the test on an empty result, because the field reads that follow need a current row.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToLong(), a);
    EXPECT_DOUBLE_EQ(rs[1].ToDouble(), 70);
    EXPECT_DOUBLE_EQ(rs[2].ToDouble(), 7);
    // Three documents offered, each with its TrnTmp row.
    EXPECT_EQ(
        db::QueryValue(Ctx().cnWork, "SELECT COUNT(*) FROM TrnTmp WHERE TmpId = ?", {run.Id()}).ToLong(), 3);
}

TEST_F(Requirement, ExplosionMultipliesThroughEveryLevel) {
    Order(12);
    Offer(1, "2", 12, "SO", 12, "2024-04-10", a, 10);
    Offer(2, "2", 13, "SO", 13, "2024-04-11", c, 4);  // C has no bill: nothing to explode
    Bill(1, a, 1, {{b, 2}});
    Bill(2, b, 1, {{c, 3}});
    // Were this bill counted, C would lead back to A and the explosion would stop as a cycle
    // instead of giving two inputs.
    Bill(3, c, 1, {{a, 1}}, "2024-06-01");  // not yet in force on the as-on date
    const auto listed = Show();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(
        production::ExplodeRqmt(run.Id(), {listed[0].trnId, listed[1].trnId}, kv::Date::FromYmd(2024, 5, 31)),
        2);
    // Both inputs stand under A, the product ordered, and not under the level just above them: 10
    // of A need 10 x 2 = 20 of B, and those 20 need 20 x 3 = 60 of C.
    const std::string ab = std::to_string(a) + ">" + S(b, 20), ac = std::to_string(a) + ">" + S(c, 60);
    EXPECT_EQ(Inputs(), (std::vector<std::string>{ab, ac}));
    // Ok again with nothing ticked replaces the rows by none.
    production::ExplodeRqmt(run.Id(), {}, kv::Date::FromYmd(2024, 5, 31));
    EXPECT_TRUE(Inputs().empty());
}

// One list is shown once and exploded again for each case, with nothing but the bills changing in
// between. The error must carry both the kind of failure and the name of the product where the
// explosion stopped.
TEST_F(Requirement, BillsThatNeverEndStopTheExplosionNamingTheProduct) {
    Order(12);
    Offer(1, "2", 12, "SO", 12, "2024-04-10", a, 10);
    struct Case {
        const char* name;
        std::function<void()> bills;
        RqmtBillError::Kind kind;
        std::string product;
    };
    const std::vector<Case> cases = {
        {"A > B > A",
         [this] {
             Bill(1, a, 1, {{b, 1}}), Bill(2, b, 1, {{a, 1}});
         },
         RqmtBillError::Kind::Cycle, "Assembly"},
        {"A > A",
         [this] {
             // C is a sound input beside the faulty one, yet the check after the explosion still
             // expects no rows: a failed run leaves no part of its result.
             Bill(1, a, 1, {{c, 1}, {a, 1}});
         },
         RqmtBillError::Kind::Cycle, "Assembly"},
        {"no output quantity",
         [this] {
             // B is reached as an input of A, so the product named is Bracket, whose own bill has
             // the zero output, and not the Assembly that was ordered.
             Bill(1, a, 1, {{b, 1}}), Bill(2, b, 0, {{c, 1}});
         },
         RqmtBillError::Kind::NoOutputQty, "Bracket"},
        {"fifty levels",
         [this] {
             // Builds a chain in which each new part is the input of the one before: bill 1 makes
             // A from Part 1, and bill 50 makes Part 49 from Part 50. The fiftieth bill is the one
             // refused, hence Part 49 in the expected error.
             long out = a;
             for (int level = 1; level <= 50; ++level) {
                 const long in = Product("Part " + std::to_string(level), "P" + std::to_string(level));
                 Bill(level, out, 1, {{in, 1}});
                 out = in;
             }
         },
         RqmtBillError::Kind::TooDeep, "Part 49"},
    };
    const auto listed = Show();
    ASSERT_EQ(listed.size(), 1u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears both bill tables, since the cases reuse the same bill ids and a bill left over
        // would change the next failure.
        co.exec(kMst, "DELETE FROM BOM1");
        co.exec(kMst, "DELETE FROM BOM2");
        k.bills();
        try {
            production::ExplodeRqmt(run.Id(), {listed[0].trnId}, kv::Date::FromYmd(2024, 5, 31));
            // Reached only when nothing was thrown; without it a case that explodes normally would
            // pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const RqmtBillError& e) {
            EXPECT_EQ(e.kind(), k.kind);
            EXPECT_EQ(e.prdName(), k.product);
        }
        EXPECT_TRUE(Inputs().empty());
    }
}

TEST_F(Requirement, ARunKeepsToItsOwnRowsAndGoesWhole) {
    Order(12);
    Offer(1, "2", 12, "SO", 12, "2024-04-10", a, 10);
    Bill(1, a, 1, {{b, 2}});
    // Another window's run of the same tables.
    report::WorkRun other = production::RqmtWorkRun();
    // Built first and never exploded, this run holds one document row and one detail row. The
    // count of 2 must survive whatever the window's own run does.
    production::BuildRqmtRun({.agQDefId = 1, .from = Ctx().dtYrFr, .asOn = Ctx().dtYrTo}, other);
    auto listed = Show();
    const long first = run.Id();
    production::ExplodeRqmt(run.Id(), {listed[0].trnId}, kv::Date::FromYmd(2024, 5, 31));
    // A second Show starts a run under a new id and removes the rows of the first. The list is
    // taken again because the next explosion needs ids from the run now current.
    listed = Show();
    EXPECT_NE(run.Id(), first);
    // Adds up a run's rows in the three work tables; the id is bound three times, once for each
    // subquery. An exploded run of this data counts 1 + 1 + 1 = 3.
    const auto rowsOf = [](long id) {
        return db::QueryValue(Ctx().cnWork,
                              "SELECT (SELECT COUNT(*) FROM TrnTmp WHERE TmpId = ?) + (SELECT COUNT(*) FROM "
                              "TrnDetTmp WHERE TmpId = ?) + (SELECT COUNT(*) FROM TrnDet2 WHERE TmpId = ?)",
                              {id, id, id})
            .ToLong();
    };
    EXPECT_EQ(rowsOf(first), 0);
    EXPECT_EQ(rowsOf(other.Id()), 2);
    production::ExplodeRqmt(run.Id(), {listed[0].trnId}, kv::Date::FromYmd(2024, 5, 31));
    EXPECT_EQ(rowsOf(run.Id()), 3);
    // Kept before the delete, so that the count does not depend on what the run reports as its id
    // afterwards.
    const long id = run.Id();
    run.Delete(Ctx().cnWork);
    EXPECT_EQ(rowsOf(id), 0);
    EXPECT_EQ(rowsOf(other.Id()), 2);
}

TEST_F(Requirement, SettingsOfTheLayouts) {
    using production::RqmtReport;
    // With one document the heading names it; with two the text passed in is ignored.
    EXPECT_EQ(production::RqmtHeading(1, "SO12 Party: ACME"),
              "RptHdng= 'Material requirement report for Doc. No. SO12 Party: ACME'");
    EXPECT_EQ(production::RqmtHeading(2, "SchS4 Party: ACME"),
              "RptHdng= 'Material requirement report for all selected documents' ");
    // The general summary appears once because it is tested with a single grouping, while detail
    // and summary have a layout for each order of product and party.
    const struct {
        RqmtReport report;
        bool byParty;
        const char* layout;
    } layouts[] = {{RqmtReport::Detail, false, "RptMRPrdPrty.rpt"},
                   {RqmtReport::Detail, true, "RptMRPrtyPrd.rpt"},
                   {RqmtReport::Summary, false, "RptMRPrdPrtySum.rpt"},
                   {RqmtReport::Summary, true, "RptMRPrtyPrdSum.rpt"},
                   {RqmtReport::GeneralSummary, true, "RptMRSummary.rpt"}};
    for (const auto& l : layouts) EXPECT_EQ(production::RqmtLayout(l.report, l.byParty), l.layout);
    const auto main = production::RqmtSettings(RqmtReport::Summary, 5, kv::Date::FromYmd(2024, 5, 31), "H");
    EXPECT_EQ(main.SelectionFormula, "{TrnTmp.TmpId} = 5");
    EXPECT_EQ(main.Formulas.at(7), "AsOnDate = '31-May-2024'");
    EXPECT_EQ(main.Formulas.at(8), "H");
    // The detail report gets no heading formula at all, even though a heading is passed.
    EXPECT_FALSE(production::RqmtSettings(RqmtReport::Detail, 5, Ctx().dtYrTo, "H").Formulas.contains(8));
    const auto sub = production::RqmtSubSettings(5, true);
    EXPECT_EQ(sub.SelectionFormula,
              "{TrnTmp.TmpId} = 5 And {TrnTmp.TrnId} = {TrnDetTmp.TrnId} And {TrnDetTmp.TrnDetTmpId} = "
              "{TrnDet2.TrnDetTmpId} ");
    EXPECT_EQ(sub.Formulas.at(0), "Stock = 1");
    EXPECT_EQ(production::RqmtSubSettings(5, false).Formulas.at(0), "Stock = 0");
}

TEST_F(Requirement, BatchRegisterAndAutoIssueSelections) {
    // Months and days are padded to two digits in the selection, so 1 April becomes 04,01.
    const auto s =
        production::BatchRegisterSettings(kv::Date::FromYmd(2005, 4, 1), kv::Date::FromYmd(2006, 3, 31), 181);
    EXPECT_EQ(
        s.SelectionFormula,
        "{Sp.DocDate} >= date( 2005,04,01)and {Sp.DocDate} <= date( 2006,03, 31) and {SP.DocId} = 181 and "
        "{SP.NewId} = 1 and {SP.OldId} = 1");
    EXPECT_EQ(s.Formulas.at(5), "RptHead='Issue to Production (Bom) Report 01-Apr-2005 To 31-Mar-2006'");
    EXPECT_FALSE(s.Formulas.contains(3));
    // A period of one day is accepted and still prints both of its dates.
    EXPECT_EQ(production::BatchRegisterSettings(kv::Date::FromYmd(2024, 12, 10),
                                                kv::Date::FromYmd(2024, 12, 10), 182)
                  .Formulas.at(5),
              "RptHead='Recive From Production (Bom) Report 10-Dec-2024 To 10-Dec-2024'");
    // A kind other than the issue (181) and the receipt (182) gets no heading formula, rather than
    // an empty one.
    EXPECT_FALSE(production::BatchRegisterSettings(Ctx().dtYrFr, Ctx().dtYrTo, 179).Formulas.contains(5));
    EXPECT_EQ(production::AutoIsueSettings(7).SelectionFormula,
              "{AutoIsue1.AI1Id} = 7 and {AutoIsue1.AI1Id} = {AutoIsue2.AI1Id}");
}

}  // namespace
