// The production reports' runs on a company's files: the receipts against the
// standard of the bills they consumed, the batches' rejection and variance,
// and the consumption at average rates; what a printed page does not show.
#include "production/PdnReports.h"

#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "tests/production/InProduction.h"

using namespace production;

namespace {

// Names the year file for the inserts below.
constexpr auto kRptTrn = testing_support::TestCompany::kTrn;

// The fields a test leaves out stay zero, so each line names just the quantities its kind of
// document uses. A receipt entered line by line has its accepted quantity in qty3, a batch receipt
// in qty.
struct RptLine {
    long prdId = 0;
    double qty = 0, qty1 = 0, qty2 = 0, qty3 = 0, rate = 0;
    std::string batch;
};

// Tests write bills and documents straight into the tables, let a builder fill a work run, and
// read the rows back by the run's id. No window takes part, so the criteria are passed exactly as
// given.
class PdnReports : public InProduction {
protected:
    long party = co.addAccount("Shree's Job Works", 4);
    // Key of the lines, running on through all documents of a test, while the line number within a
    // document starts again at 1.
    long nextLine_ = 0;

    // A production document straight into the year file, with a stock line
    // of each of its lines as its save posts them.
    void Doc(long spId, int kind, const std::string& date, const std::string& pref, long no,
             std::vector<RptLine> lines, long partyId = 0, long file1Id = 0) {
        co.exec(kRptTrn,
                "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo, Act1Id, File1Id) VALUES "
                "(?, 1, "
                "?, ?, ?, ?, ?, ?, ?)",
                {spId, Ctx().intOldId, kind, date, pref, no, partyId, file1Id});
        // The stock heading takes the same id as the document, which is how the lines below tie to
        // both.
        co.exec(kRptTrn,
                "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, PartyId) VALUES (?, 1, ?, ?, ?, ?)",
                {spId, Ctx().intOldId, kind, date, partyId});
        int sr = 0;
        for (const RptLine& l : lines) {
            ++nextLine_;
            // The number is raised once, inside the braces; the stock line below reuses the raised
            // value and the same key, so the two stay paired.
            co.exec(kRptTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty2, Qty3, Rate, SPDetExt) "
                    "VALUES "
                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {nextLine_, spId, ++sr, l.prdId, l.qty, l.qty1, l.qty2, l.qty3, l.rate, l.batch});
            co.exec(kRptTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, ?, ?, ?)",
                    {nextLine_, spId, sr, l.prdId, l.qty});
        }
    }
    // Party and product keep their defaults, which means in house and all products.
    PrdnCriteria April() { return {.from = Day(2024, 4, 1), .to = Day(2024, 4, 30)}; }
    // Returns the first row of the input, or null if there is none. The pointer is into the
    // caller's vector and is good only while that vector lives unchanged. The callers use it
    // unchecked, having asserted the number of rows first.
    const Prdn2Row* InputRow(const std::vector<Prdn2Row>& rows, long prdId) {
        for (const auto& r : rows)
            if (r.prdId == prdId) return &r;
        return nullptr;
    }
    // The SQL must hold exactly one placeholder, which takes the run's id.
    long long WorkCount(const std::string& sql, long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, sql, {static_cast<long long>(run)});
        return rs[0].ToLong();
    }
};

// ---- the production report ----

TEST_F(PdnReports, ReceiptsAloneCallForTheirInputsOnAddedRows) {
    Bill(1, wheel, 4, "2024-04-01", {{steel, 3}, {rubber, 1}});
    Doc(1, 180, "2024-04-10", "PR", 1, {{.prdId = wheel, .qty = 10, .qty3 = 8, .rate = 5}});
    // The run object is handed to the builder, and its id is read after the build.
    report::WorkRun run = PrdnWorkRun();
    BuildPrdnRun(April(), run);
    const auto made = Prdn1Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].qty, 8) << "the accepted quantity";
    EXPECT_EQ(made[0].id1, 1);
    const auto inputs = Prdn2Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(inputs.size(), 2u);
    // With nothing issued, the rows exist just to carry the standard: quantity 0, a single blank
    // for the document number, and the first day of the period as the date.
    for (const auto& r : inputs) {
        EXPECT_EQ(r.qty, 0);
        EXPECT_EQ(r.docNo, " ");
        EXPECT_EQ(r.date, Day(2024, 4, 1));
        EXPECT_EQ(r.id1, 1);
    }
    // 8 accepted at 4 per bill is 2 bills, so 2 x 3 steel and 2 x 1 rubber. The 10 produced would
    // have given 7.5 and 2.5.
    EXPECT_DOUBLE_EQ(InputRow(inputs, steel)->bomQty, 6);
    EXPECT_DOUBLE_EQ(InputRow(inputs, rubber)->bomQty, 2);
}

// The standard goes on the first issue line of an input; every receipt takes
// the bill it consumed: one entered line by line the bill in force on its
// day, a batch receipt its drawn bill, even with a newer bill present.
TEST_F(PdnReports, EachReceiptCountsTheBillItConsumedOnTheFirstIssueLine) {
    // The three bills give different steel per wheel, 0.75, 10 and 0.5, so a receipt counted on
    // the wrong bill shows in the sum.
    Bill(1, wheel, 4, "2024-04-01", {{steel, 3}});
    Bill(2, wheel, 1, "2024-04-03", {{steel, 10}});
    Bill(3, wheel, 2, "2024-04-20", {{steel, 1}});
    // Two steel lines in one document, so that the first issue line can be told from the first
    // issue document.
    Doc(1, 179, "2024-04-05", "IP", 1, {{.prdId = steel, .qty = 4}, {.prdId = steel, .qty = 2}});
    Doc(2, 179, "2024-04-06", "IP", 2, {{.prdId = steel, .qty = 3}});
    // Bill 3 starts on 20 April, after this receipt, so bill 2 applies: 2 wheels x 10 steel = 20.
    Doc(3, 180, "2024-04-10", "PR", 1, {{.prdId = wheel, .qty = 2, .qty3 = 2}});
    // 100 produced, 10 rejected: 90 accepted of the drawn bill 1, Qty3 left 0.
    Doc(4, 182, "2024-04-25", "BR", 1, {{.prdId = wheel, .qty = 90, .qty1 = 100, .qty2 = 10}}, 0, 1);
    // The batch receipt's last argument is its drawn bill, 1: 90 / 4 x 3 = 67.5. Bill 3, already
    // in force on 25 April, would have given 45.
    report::WorkRun run = PrdnWorkRun();
    BuildPrdnRun(April(), run);
    const auto made = Prdn1Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].qty, 90) << "a batch receipt's accepted quantity is its Qty";
    const auto inputs = Prdn2Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(inputs.size(), 3u);
    for (const auto& r : inputs) {
        // Names the row in a failure, as the checks are the same for all three.
        SCOPED_TRACE(r.docNo + " " + std::to_string(r.qty));
        // Bill 2 in force on 10 April: 20; the drawn bill 1 for 90: 67.5.
        const bool first = r.docNo == "IP1" && r.qty == 4;
        // The first line carries both receipts, 87.5 in all; the other two carry 0 so that a total
        // over the lines does not count the standard again.
        EXPECT_DOUBLE_EQ(r.bomQty, first ? 20 + 67.5 : 0);
        EXPECT_EQ(r.id1, first ? 2 : 0);
    }
}

// The party's opening and receipts of an input come from the set rules and
// equal the single rules; RctQty is the period's receipts, not the opening.
TEST_F(PdnReports, AnIssuedInputCarriesThePartysOpeningAndReceipts) {
    // An opening balance of the party's own, which no document shows.
    co.exec(kRptTrn,
            "INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, PrdId, Qty, ActId) VALUES (1, 1, ?, ?, 7, ?)",
            {Ctx().intOldId, steel, party});
    // Dated before the period, which starts on 10 April, so it belongs to the opening and not to
    // the period's receipts.
    Doc(1, 130, "2024-04-02", "DP", 1, {{.prdId = steel, .qty = 50}}, party);
    Doc(2, 199, "2024-04-12", "GR", 1, {{.prdId = steel, .qty = 12}}, party);
    Doc(3, 179, "2024-04-15", "IP", 1, {{.prdId = steel, .qty = 5}}, party);
    // An issue without a party, there to be left out.
    Doc(4, 179, "2024-04-15", "IP", 2, {{.prdId = steel, .qty = 5}}, 0);
    PrdnCriteria c{.from = Day(2024, 4, 10), .to = Day(2024, 4, 30), .partyId = party, .partyName = "x"};
    report::WorkRun run = PrdnWorkRun();
    BuildPrdnRun(c, run);
    const auto inputs = Prdn2Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(inputs.size(), 1u) << "the party's issue only";
    const auto& cx = Ctx();
    // The expected figures come from the single-product rules, not from written numbers, so the
    // test holds the two ways of reckoning together.
    EXPECT_EQ(inputs[0].opStk,
              GetPrtyStock(c.from, c.to, steel, cx.cnTrn, "OP", cx.intNewId, cx.intOldId, party));
    EXPECT_EQ(inputs[0].rctQty,
              GetPrtyMoveQty(c.from, c.to, steel, cx.cnTrn, "REC", party, cx.intNewId, cx.intOldId));
    // Were the two figures equal, a mix-up of the columns would pass unseen.
    EXPECT_NE(inputs[0].opStk, inputs[0].rctQty);
}

TEST_F(PdnReports, ASelectedProductNarrowsTheReceiptsAndANewRunReplacesTheLast) {
    // Each product has an input of its own, so the input found tells which receipt was counted.
    Bill(1, wheel, 1, "2024-04-01", {{steel, 1}});
    Bill(2, scrap, 1, "2024-04-01", {{rubber, 1}});
    Doc(1, 180, "2024-04-10", "PR", 1,
        {{.prdId = wheel, .qty = 2, .qty3 = 2}, {.prdId = scrap, .qty = 3, .qty3 = 3}});
    report::WorkRun run = PrdnWorkRun();
    PrdnCriteria c = April();
    // The choice is of the product made, not of the input: choosing the scrap leaves its rubber
    // and drops the wheel's steel.
    c.prdId = scrap;
    BuildPrdnRun(c, run);
    const long first = run.Id();
    ASSERT_EQ(Prdn1Rows(Ctx().cnWork, first).size(), 1u);
    const auto inputs = Prdn2Rows(Ctx().cnWork, first);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].prdId, rubber);

    // The same run object is built again: it gets a new id and the rows of the old one go from
    // both tables.
    BuildPrdnRun(April(), run);
    EXPECT_NE(run.Id(), first);
    EXPECT_EQ(WorkCount("SELECT count(*) FROM Prdn1 WHERE ReportId = ?", first), 0);
    EXPECT_EQ(WorkCount("SELECT count(*) FROM Prdn2 WHERE ReportId = ?", first), 0);
    EXPECT_EQ(Prdn1Rows(Ctx().cnWork, run.Id()).size(), 2u);
    run.Delete(Ctx().cnWork);
    // The condition takes in each run from 0 up, so the table must be empty, not merely free of
    // the last run.
    EXPECT_EQ(WorkCount("SELECT count(*) FROM Prdn1 WHERE ReportId >= ?", 0), 0);
}

TEST_F(PdnReports, TheHeadingNamesThePartyOrInHouse) {
    PrdnCriteria c{.from = Day(2024, 4, 1), .to = Day(2025, 3, 31)};
    // No party id is set, so the heading says in house. The settings need just the criteria and a
    // run number; nothing is built here.
    EXPECT_EQ(PrdnSettings(c, 3).Formulas.at(6),
              "RptHdng= 'Production report in house from 01-Apr-2024 to 31-Mar-2025'");
    c.partyId = party;
    c.partyName = "Shree's Job Works";
    const auto s = PrdnSettings(c, 3);
    EXPECT_EQ(s.Formulas.at(6),
              "RptHdng= 'Production report from 01-Apr-2024 to 31-Mar-2025 for Shree's Job Works'");
    EXPECT_EQ(s.SelectionFormula, "{Prdn1.ReportId} = 3");
    EXPECT_EQ(PrdnConsumeSettings(3).SelectionFormula, "{Prdn2.ReportId} = 3");
    EXPECT_TRUE(s.Password.empty());
}

// ---- the variance of batches ----

class PdnVariance : public PdnReports {
protected:
    // The last list gives the lines' SrNo in the order of the inputs: the rubber of 2 is SrNo 3
    // and the rubber of 1 is SrNo 1. The line stored first is therefore not the first by number.
    PdnVariance() {
        // 4 wheels from 3 steel; the rubber twice, the first line by SrNo 1 per 4.
        Bill(1, wheel, 4, "2024-04-01", {{rubber, 2}, {steel, 3}, {rubber, 1}}, {3, 2, 1});
    }
    // The rows are read into a vector while the local run still exists, so the caller can keep
    // them after it has gone.
    std::vector<PrdVarRow> Run(const PrdVarCriteria& c) {
        report::WorkRun run = PrdVarWorkRun();
        CalcPrdVariance(c, run);
        return PrdVarRows(Ctx().cnWork, run.Id());
    }
};

TEST_F(PdnVariance, BatchLinesGiveProductionAndConsumptionRows) {
    // The blank at the end of the batch number is deliberate test data: it has to come back
    // unchanged in the rows, and a search without it must still find the batch.
    Doc(1, 182, "2024-04-15", "BR", 1,
        {{.prdId = wheel, .qty = 90, .qty1 = 100, .qty2 = 10, .batch = "B-12 "}}, 0, 1);
    Doc(2, 181, "2024-04-15", "IB", 1,
        {{.prdId = steel, .qty = 70, .qty1 = 100, .batch = "B-12 "},
         {.prdId = rubber, .qty = 20, .qty1 = 100, .batch = "B-12 "},
         {.prdId = scrap, .qty = 1, .qty1 = 100, .batch = "B-12 "}},
        0, 1);
    // After the asked period's last day but within its last month, so it counts.
    Doc(3, 182, "2024-05-31", "BR", 2, {{.prdId = wheel, .qty = 0, .qty1 = 0, .qty2 = 3, .batch = "B-13"}}, 0,
        1);
    // This receipt and the next issue bear the batch's number but are entered line by line, so
    // they must give no row even when the batch is asked for.
    Doc(4, 180, "2024-04-20", "PR", 1, {{.prdId = wheel, .qty = 5, .qty1 = 5, .batch = "B-12 "}}, 0, 1);
    Doc(5, 179, "2024-04-20", "IP", 1, {{.prdId = steel, .qty = 5, .qty1 = 5, .batch = "B-12 "}}, 0, 1);
    // The first day after the whole months, so it stays out.
    Doc(6, 182, "2024-06-01", "BR", 3, {{.prdId = wheel, .qty = 1, .qty1 = 1, .batch = "B-14"}}, 0, 1);

    // 15 April to 10 May: April and May whole; lines entered line by line give nothing.
    const auto rows = Run({.from = Day(2024, 4, 15), .to = Day(2024, 5, 10)});
    // B-12 gives the wheel, the steel and the rubber, and B-13 its wheel. The scrap, which the
    // bill does not list, gets no row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].batchNo, "B-12 ");
    EXPECT_EQ(rows[0].opPrdId, wheel);
    EXPECT_EQ(rows[0].netQty, 90);
    // 10 rejected of 100 produced.
    EXPECT_EQ(rows[0].rejPer, 10);
    EXPECT_EQ(rows[1].ipPrdId, steel);
    // 100 produced / 4 x 3 = 75 against 70 issued, which leaves the variance of 5 checked next.
    // The standard follows the produced quantity, not the 90 accepted.
    EXPECT_DOUBLE_EQ(rows[1].qtyBom, 75);
    EXPECT_DOUBLE_EQ(rows[1].variance, 5);
    EXPECT_EQ(rows[2].ipPrdId, rubber);
    // 100 / 4 x 1 = 25; the line with SrNo 3 would have given 50, and both together 75.
    EXPECT_DOUBLE_EQ(rows[2].qtyBom, 25) << "the rubber's first line by SrNo";
    EXPECT_EQ(rows[3].batchNo, "B-13");
    EXPECT_EQ(rows[3].rejPer, 300) << "nothing produced: 100 x rejected";

    // No dates are given, as the batch number decides. It is matched without regard to case or to
    // blanks at either end.
    const auto batch = Run({.byBatch = true, .batchNo = " b-12"});
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].batchNo, "B-12 ");
}

TEST_F(PdnVariance, TheSelectionTakesTheChosenProduct) {
    PrdVarCriteria c{.from = Day(2024, 4, 1), .to = Day(2024, 4, 30)};
    EXPECT_EQ(PrdVarSettings(c, 4).SelectionFormula, "{TmpPrdVar.TmpId} = 4");
    // A product adds a second condition to the formula; with none chosen the run's number stands
    // alone.
    c.prdId = wheel;
    EXPECT_EQ(PrdVarSettings(c, 4).SelectionFormula,
              "{TmpPrdVar.TmpId} = 4 and {TmpPrdVar.OPPrdId} = " + std::to_string(wheel));
    // Asked with count, since at would throw on a missing formula.
    EXPECT_EQ(PrdVarSettings(c, 4).Formulas.count(6), 0u) << "no heading";
}

// ---- consumption ----

TEST_F(PdnReports, ConsumptionTakesIssuesAndDispatchesAtTheRateOfTheirDay) {
    // The steel's average rate is 8 from 1 April and 9 from 20 April, so the two steel issues fall
    // on either side of the change.
    co.exec(kRptTrn,
            "INSERT INTO WTRate (WTRId, NewID, WTDate, PrdId, WTRate, BalQty) VALUES (1, 1, '2024-04-01', ?, "
            "8, 1), "
            "(2, 1, '2024-04-20', ?, 9, 1)",
            {steel, steel});
    Doc(1, 179, "2024-04-10", "IP", 1, {{.prdId = steel, .qty = 2}});
    Doc(2, 179, "2024-04-21", "Auto", 1, {{.prdId = steel, .qty = 3}});
    Doc(3, 130, "2024-04-12", "DP", 1, {{.prdId = rubber, .qty = 4}});
    // A batch issue inside the period, which gives no row, and below it an issue dated the day
    // before the period.
    Doc(4, 181, "2024-04-12", "IB", 1, {{.prdId = steel, .qty = 5}});
    Doc(5, 179, "2024-03-31", "IP", 2, {{.prdId = steel, .qty = 6}});
    report::WorkRun run = ConsWorkRun();
    BuildConsRun({.from = Day(2024, 4, 1), .to = Day(2024, 4, 30)}, run);
    const auto rows = ConsRows(Ctx().cnWork, run.Id());
    // The rows come by date: the 10th, the 12th and the 21st.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, "IP1");
    // The rate is the last one set on or before the issue's day: 8 on 10 April, and 9 on 21 April
    // for the automatic issue.
    EXPECT_EQ(rows[0].rate, 8);
    EXPECT_EQ(rows[1].prdId, rubber);
    EXPECT_EQ(rows[1].rate, 0) << "no average rate";
    EXPECT_EQ(rows[2].number, "Auto1");
    EXPECT_EQ(rows[2].rate, 9);

    // The product here is the one consumed, so the rubber's dispatch alone remains.
    BuildConsRun({.from = Day(2024, 4, 1), .to = Day(2024, 4, 30), .prdId = rubber}, run);
    ASSERT_EQ(ConsRows(Ctx().cnWork, run.Id()).size(), 1u);
    const auto s = ConsSettings({.from = Day(2024, 4, 1), .to = Day(2024, 4, 30)}, run.Id());
    EXPECT_EQ(s.Formulas.at(7), "RptTitle='Consumption report from 01-Apr-2024 To 30-Apr-2024'");
    // Just the 11 characters up to the opening quote are compared, so the company's name does not
    // matter.
    EXPECT_EQ(s.Formulas.at(1).substr(0, 11), "CompName= '");
}

}  // namespace
