/*
 * Tests the stock ledger of a product, the ledger of a party and the date-wise stock rows.
 * Documents are written straight into SF1 and SF2, a build call fills a work table from them, and
 * the rows are read back and compared. Some tests compare with balances worked out by hand; others
 * fill the books from a seeded generator and compare with GetStock and GetMoveQty, so that the
 * ledgers and the stock rules cannot drift apart. The two ledgers are kept apart by the id of a
 * work run, which each build renews; the date-wise table has no run and is replaced as a whole.
 */
#include "stock/StockLedger.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

// Adds parties, documents and ledger runs to the stock year. One counter from 9000 hands out the
// keys of parties, documents and lines, so no two of them share a key within a test.
class StockLedger : public StockYear {
protected:
    long long Party(const std::string& name) {
        const long long id = next_++;
        cnMst.Execute("INSERT INTO ActMst (ActId, ActName, NewID) VALUES (?, ?, 1)", {id, name});
        return id;
    }
    // A stock document of the lines (product, quantity) with a party.
    long long Line(int docId, const Date& day, std::vector<std::pair<long long, double>> lines,
                   long long party = 0, const std::string& prefix = "D") {
        const long long sf1 = next_++;
        cnTrn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES (?, 1, "
            "1, ?, "
            "?, ?, ?, ?)",
            {sf1, docId, day, prefix, sf1, party});
        int sr = 0;
        for (const auto& [prd, qty] : lines)
            cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, ?, ?, ?)",
                          {next_++, sf1, ++sr, prd, qty});
        return sf1;
    }
    long long Line(int docId, const Date& day, long long prd, double qty, long long party = 0) {
        return Line(docId, day, {{prd, qty}}, party);
    }
    // The run id is read only after the build, because the build gives the run a new one; an id
    // taken earlier would find no rows.
    std::vector<LedgerRow> Ledger(long long prd, const Date& from, const Date& to) {
        BuildStkLdgr({.from = from, .to = to, .prdId = prd}, run);
        return StkLdgrRows(Ctx().cnWork, run.Id());
    }
    // The name handed over is always "Ravi", whatever the party, so tests use it for the party of
    // that name. A product of 0 stands for each product the party has dealt in.
    std::vector<LedgerRow> PartyLedger(long long party, const Date& from, const Date& to, long long prd = 0) {
        BuildPrtyStkLdgr({.from = from, .to = to, .partyId = party, .partyName = "Ravi", .prdId = prd}, run);
        return StkLdgrRows(Ctx().cnWork, run.Id());
    }
    // Counts the whole table and not just the current run, so rows left behind by an earlier run
    // show up.
    static long long Rows(const std::string& table) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM " + table);
        return rs[0].ToLong();
    }

    report::WorkRun run = StkLdgrWorkRun();
    long long next_ = 9000;
};

TEST_F(StockLedger, ListsOpeningAndLinesWithTheRunningBalance) {
    const long long g = Group("Metals", "Bars");
    const long long bar = Product("Flat bar", g, "FB1");
    const long long ravi = Party("Ravi Traders"), mehta = Party("Mehta Metals");
    Opening(bar, 10, 40);
    Line(170, Day(5, 2), bar, 5, ravi);
    Line(165, Day(5, 3), bar, 4, mehta);
    Line(219, Day(5, 3), bar, 2, mehta);
    // This line gets no row in the product ledger: nine lines are entered, but only eight rows
    // follow the opening.
    Line(147, Day(5, 6), bar, 6, ravi);
    Line(83, Day(5, 7), bar, 1);
    Line(82, Day(5, 7), bar, 1);
    Line(179, Day(5, 8), {{bar, 2}, {bar, 3}});
    Line(180, Day(5, 9), bar, 4);

    const auto rows = Ledger(bar, Day(4, 1), Day(5, 31));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].docType, "OPST");
    EXPECT_EQ(rows[0].partyName, "Opening Stock");
    EXPECT_EQ(rows[0].opQty, 10);
    EXPECT_EQ(rows[0].rate, 40);
    EXPECT_EQ(rows[0].clStk, 10);
    EXPECT_EQ(rows[0].docDate, Day(4, 1));

    struct Want {
        const char* type;
        const char* party;
        double rct, isu;
        // Empty means that the row shows no balance at all, which is not the same as a balance of
        // 0.
        std::optional<double> bal;
    };
    // The balance runs from the opening 10: +5 = 15, -4 = 11, the 219 line skipped, +1 = 12, -1 =
    // 11, -2 = 9, -3 = 6, +4 = 10.
    const Want want[] = {{"PURC", "Ravi Traders", 5, 0, 15},
                         {"SALE", "Mehta Metals", 0, 4, 11},
                         {"", "Mehta Metals", 0, 0, std::nullopt},  // 219 moves no stock
                         {"EXST", "Excess of Stock", 1, 0, 12},
                         {"SHST", "Shortage of Stock", 0, 1, 11},
                         {"IPRD", "Issue to production", 0, 2, 9},
                         {"IPRD", "Issue to production", 0, 3, 6},  // two lines of one document, side by side
                         {"RPRD", "Receipt from production", 4, 0, 10}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        // Row 0 is the opening, so the wanted lines start one further on.
        const LedgerRow& r = rows[i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.docType, want[i].type);
        EXPECT_EQ(r.partyName, want[i].party);
        EXPECT_EQ(r.rctQty, want[i].rct);
        EXPECT_EQ(r.isuQty, want[i].isu);
        EXPECT_EQ(r.clStk, want[i].bal);
        // The opening of the period is repeated on each row; only clStk runs on.
        EXPECT_EQ(r.opQty, 10);
        EXPECT_EQ(r.prdName, "Flat bar");
    }
    EXPECT_EQ(rows[7].docNo, rows[6].docNo);

    // From 4 May the sale is behind the opening.
    const auto later = Ledger(bar, Day(5, 4), Day(5, 6));
    ASSERT_EQ(later.size(), 1u);
    // 10 + 5 - 4 = 11. The 219 line of 3 May changes nothing and the 147 line of 6 May gives no
    // row, so the opening stands alone.
    EXPECT_EQ(later[0].opQty, 11);
}

TEST_F(StockLedger, WithoutOpeningStartsAtZeroAndRunsReplaceEachOther) {
    const long long bar = Product("Bar", Group("Metals", "Bars"));
    Line(165, Day(5, 3), bar, 4);
    // Day(3, 31) is the end of the stock year that starts on Day(4, 1), so this range covers the
    // sale in May.
    auto rows = Ledger(bar, Day(4, 1), Day(3, 31));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].docType, "SALE");
    // Without an opening there is no OPST row, and the balance starts at 0 and may go below it: 0
    // - 4 = -4.
    EXPECT_EQ(rows[0].clStk, -4);
    const long first = run.Id();
    rows = Ledger(bar, Day(4, 1), Day(3, 31));
    EXPECT_NE(run.Id(), first);
    // One row in the whole table shows that the second build removed the rows of the first.
    EXPECT_EQ(Rows("StkLdgr"), 1);
    run.Delete(Ctx().cnWork);
    EXPECT_EQ(Rows("StkLdgr"), 0);
}

TEST_F(StockLedger, BalancesAgreeWithTheStockRuleOnASeededYear) {
    const long long g = Group("Metals", "Bars");
    std::vector<long long> products;
    for (int i = 0; i < 4; ++i) products.push_back(Product("P" + std::to_string(i), g));
    // The seed is fixed, so a year that fails comes back the same on the next run.
    std::mt19937 random(7);
    const int kinds[] = {170, 165, 83, 82, 179, 180, 1, 2};
    for (const long long p : products) Opening(p, 20, 10);
    for (int n = 0; n < 120; ++n) {
        // Days fall 0 to 359 after 1 April, which keeps each document inside the year.
        const Date day = Day(4, 1).AddDays(static_cast<int>(random() % 360));
        Line(kinds[random() % std::size(kinds)], day, products[random() % products.size()],
             static_cast<double>(1 + random() % 9));
    }
    const auto& ctx = Ctx();
    for (const long long p : products)
        for (const auto& [from, to] :
             {std::pair{Day(4, 1), Day(3, 31)}, std::pair{Day(7, 15), Day(11, 30)}}) {
            const auto rows = Ledger(p, from, to);
            const double op = GetStock(from, to, p, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId, ShowNotice);
            const double cl = GetStock(from, to, p, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId, ShowNotice);
            // Starts from the opening, so a range without movements still has a closing balance to
            // compare. Rows without a balance leave it as it was.
            double last = op;
            for (const auto& r : rows) {
                EXPECT_EQ(r.opQty, op);
                if (r.clStk) last = *r.clStk;
            }
            EXPECT_DOUBLE_EQ(last, cl) << p;
        }
}

TEST_F(StockLedger, PartyBalanceCountsThePartysLinesByDay) {
    const long long bar = Product("Bar", Group("Metals", "Bars")),
                    idle = Product("Idle", Group("Metals", "Rods"));
    const long long ravi = Party("Ravi"), other = Party("Other");
    // The opening of 50 belongs to the product and not to a party, which is why the first balance
    // below is 0.
    Opening(bar, 50, 1);
    Line(1, Day(4, 1), bar, 8, ravi);  // a trading purchase counts in
    Line(165, Day(6, 5), bar, 3, ravi);
    Line(170, Day(6, 5), bar, 9, other);
    EXPECT_EQ(GetPrtyStkBal(Day(4, 1), Day(4, 1), ravi, bar, "OP"), 0);
    // The kind is read without regard to spaces and case. The closing takes in the day itself: 0 +
    // 8 = 8.
    EXPECT_EQ(GetPrtyStkBal(Day(4, 1), Day(4, 1), ravi, bar, " cl "), 8);
    EXPECT_EQ(GetPrtyStkBal(Day(6, 5), Day(6, 5), ravi, bar, "OP"), 8);
    // The sale of 5 June counts from the next day's opening: 8 - 3 = 5. The 9 bought from the
    // other party stay out.
    EXPECT_EQ(GetPrtyStkBal(Day(6, 6), Day(6, 6), ravi, bar, "OP"), 5);
    EXPECT_EQ(GetPrtyStkBal(Day(6, 1), Day(6, 5), ravi, bar, "CL"), 5);
    EXPECT_EQ(GetPrtyStkBal(Day(4, 1), Day(3, 31), ravi, idle, "CL"), 0);
}

TEST_F(StockLedger, PartyLedgerListsEachProductOfTheParty) {
    const long long g = Group("Metals", "Bars");
    const long long bar = Product("Bar", g), rod = Product("Rod", g), wire = Product("Wire", g);
    const long long ravi = Party("Ravi"), other = Party("Other");
    Line(1, Day(4, 10), bar, 8, ravi);
    Line(170, Day(5, 20), rod, 4, ravi);
    Line(170, Day(6, 5), bar, 2, ravi);
    Line(147, Day(6, 7), bar, 1, ravi);
    // The lines of the other party fall inside June on purpose: neither the 9 bars nor the wire
    // may appear in Ravi's ledger.
    Line(165, Day(6, 6), bar, 9, other);
    Line(170, Day(6, 6), wire, 9, other);

    const auto rows = PartyLedger(ravi, Day(6, 1), Day(6, 30));
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& r : rows) EXPECT_EQ(r.partyName, "Ravi");
    EXPECT_EQ(rows[0].docType, "OPST");
    // The opening is the party's own balance before June, the 8 of 10 April; the purchase of 5
    // June makes it 10.
    EXPECT_EQ(rows[0].clStk, 8);
    EXPECT_EQ(rows[1].docType, "PURC");
    EXPECT_EQ(rows[1].clStk, 10);
    EXPECT_FALSE(rows[2].clStk);        // the 147 line shows, without figures
    EXPECT_EQ(rows[3].prdName, "Rod");  // no line in June: the opening alone
    EXPECT_EQ(rows[3].clStk, 4);

    // Ravi never dealt in wire, so not even an opening row is made; rod has its 4 from May and
    // gets one.
    EXPECT_TRUE(PartyLedger(ravi, Day(6, 1), Day(6, 30), wire).empty());
    EXPECT_EQ(PartyLedger(ravi, Day(6, 1), Day(6, 30), rod).size(), 1u);
}

TEST_F(StockLedger, DateWiseRowsFollowTheDaysAProductMoved) {
    const long long g = Group("Metals", "Bars");
    const long long moved = Product("Moved", g), opened = Product("Opened", g), empty = Product("Empty", g),
                    only219 = Product("Only 219", g);
    Opening(moved, 10, 1);
    Opening(opened, 7, 1);
    Line(170, Day(5, 2), moved, 5);
    Line(165, Day(5, 3), moved, 4);
    Line(219, Day(5, 3), moved, 2);
    Line(228, Day(5, 4), moved, 1);  // lowers the next opening, makes no row
    Line(83, Day(5, 6), moved, 3);
    Line(219, Day(5, 7), only219, 2);
    const std::vector<TickedProduct> all = {
        {empty, "Empty"}, {moved, "Moved"}, {only219, "Only 219"}, {opened, "Opened"}};

    struct Case {
        Date from, to;
        std::vector<TickedProduct> ticked;
        // One inner list for each expected row, in the order in which the table returns them.
        std::vector<std::vector<double>> rows;  // op, rct, isu, cl
    };
    // For the moved product in May: 10 + 5 = 15, 15 - 4 = 11, then the 228 line takes 1 without a
    // row, so 6 May opens at 10 and closes at 13. The opened product has no movement and gets a
    // single row of 7. The empty product and the one with only a 219 line get none.
    const Case cases[] = {
        {Day(5, 1), Day(5, 31), all, {{10, 5, 0, 15}, {15, 0, 4, 11}, {10, 3, 0, 13}, {7, 0, 0, 7}}},
        {Day(5, 3), Day(5, 3), all, {{15, 0, 4, 11}, {7, 0, 0, 7}}},
        {Day(5, 7), Day(5, 7), {{only219, "Only 219"}}, {}},
        {Day(5, 1), Day(5, 31), {}, {}},
    };
    for (const auto& c : cases) {
        // Each build has to clear the rows of the one before: the second case would otherwise read
        // six rows instead of two.
        BuildStkMntDtPrd(c.from, c.to, c.ticked);
        const auto rows = StkMntDtPrdRows(Ctx().cnWork);
        // Must stop the test on a mismatch, because the loop indexes c.rows by the rows that came
        // back.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].opQty, c.rows[i][0]);
            EXPECT_EQ(rows[i].rctQty, c.rows[i][1]);
            EXPECT_EQ(rows[i].isuQty, c.rows[i][2]);
            EXPECT_EQ(rows[i].clStk, c.rows[i][3]);
        }
    }
    // The no-movement row stands on the start date.
    BuildStkMntDtPrd(Day(6, 1), Day(6, 30), {{opened, "Opened"}});
    EXPECT_EQ(StkMntDtPrdRows(Ctx().cnWork).at(0).docDate, Day(6, 1));
    DeleteStkMntDtPrd();
    EXPECT_EQ(Rows("StkMntDtPrd"), 0);
}

TEST_F(StockLedger, DateWiseRowsAgreeWithTheDailyRules) {
    const long long g = Group("Metals", "Bars");
    std::vector<TickedProduct> ticked;
    for (int i = 0; i < 3; ++i)
        ticked.push_back({Product("P" + std::to_string(i), g), "P" + std::to_string(i)});
    std::mt19937 random(11);
    const int kinds[] = {170, 165, 83, 82, 228, 219, 180};
    for (const auto& p : ticked) Opening(p.id, 5, 1);
    // The days run from 1 April to 29 July, so the April movements go into the opening of the
    // period and the later ones make rows.
    for (int n = 0; n < 90; ++n)
        Line(kinds[random() % std::size(kinds)], Day(4, 1).AddDays(static_cast<int>(random() % 120)),
             ticked[random() % ticked.size()].id, static_cast<double>(1 + random() % 5));
    const auto& ctx = Ctx();
    const Date from = Day(5, 1), to = Day(7, 31);
    BuildStkMntDtPrd(from, to, ticked);
    for (const auto& r : StkMntDtPrdRows(ctx.cnWork)) {
        SCOPED_TRACE(r.docDate.ToIso());
        // A row with neither receipt nor issue is the one made for a product without movement; its
        // opening is that of the start date, and there is no day's movement to compare.
        const bool opening = r.rctQty == 0 && r.isuQty == 0;
        // On a day with movement the opening must equal the stock rule's opening for that very
        // day, so movements between two rows, such as a 228 line, are checked too.
        EXPECT_DOUBLE_EQ(r.opQty, GetStock(opening ? from : r.docDate, to, r.prdId, ctx.cnTrn, "OP",
                                           ctx.intNewId, ctx.intOldId, ShowNotice));
        if (opening) continue;
        EXPECT_DOUBLE_EQ(r.rctQty, GetMoveQty(r.docDate, r.docDate, r.prdId, ctx.cnTrn, "REC", ctx.intNewId,
                                              ctx.intOldId));
        EXPECT_DOUBLE_EQ(r.isuQty, GetMoveQty(r.docDate, r.docDate, r.prdId, ctx.cnTrn, "ISS", ctx.intNewId,
                                              ctx.intOldId));
    }
}

}  // namespace
