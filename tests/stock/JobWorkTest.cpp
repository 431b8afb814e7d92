/*
 * Checks how much material a job-work party was sent, has used up and still holds. Consumption is
 * not stored: it is derived from the finished goods received back and the bill of materials of
 * each product. The fixture enters bills and documents for one party, and the tests compare the
 * single-material functions with PartyJobWork, which answers for a list of materials at once.
 */
#include "stock/JobWork.h"

#include <gtest/gtest.h>

#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;

namespace {

class JobWorkParty : public StockYear {
protected:
    void SetUp() override {
        StockYear::SetUp();
        const long long g = Group("Metals", "Bars");
        a = Product("A", g), x = Product("X", g), y = Product("Y", g), idle = Product("Idle", g);
    }
    // Enters a bill saying that opQty of output takes ipQty of input, in force from day on. The id
    // is taken first because the BOM2 row refers to it.
    long long Bill(long long output, double opQty, long long input, double ipQty, const Date& day) {
        const long long id = key_++;
        cnMst.Execute("INSERT INTO BOM1 (BOM1Id, NewID, DocDate, OPPrdId, OpQty) VALUES (?, 1, ?, ?, ?)",
                      {id, day, output, opQty});
        cnMst.Execute("INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (?, ?, 1, ?, ?)",
                      {key_++, id, input, ipQty});
        return id;
    }
    // Hides the Doc of StockYear: this one sets the party and writes no stock posting, so the
    // results here rest on SP and SPDet alone.
    void Doc(int docId, const Date& day, long long prd, double qty, double qty3 = 0) {
        const long long sp = key_++;
        cnTrn.Execute("INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id) VALUES (?, 1, 1, ?, ?, ?)",
                      {sp, docId, day, party});
        cnTrn.Execute("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty3) VALUES (?, ?, 1, ?, ?, ?)",
                      {key_++, sp, prd, qty, qty3});
    }
    double Wip(long long material) {
        return GetPrtyWIPQty(material, party, Day(4, 1), Day(4, 30), Ctx().cnTrn, Ctx().cnMst, ShowNotice);
    }

    long long a = 0, x = 0, y = 0, idle = 0;
    const long long party = 77;
    long long key_ = 9500;
};

TEST_F(JobWorkParty, SentConsumedAndHeldByTheBillOfEachReceipt) {
    Bill(x, 4, a, 3, Day(4, 1));
    Doc(219, Day(4, 1), a, 50);
    Doc(130, Day(4, 10), a, 20);
    Doc(172, Day(4, 20), x, 10, 9);  // consumption counts Qty, not Qty3
    Doc(172, Day(4, 21), y, 5);      // no bill takes A: nothing

    const auto& ctx = Ctx();
    // The issue of 20 is dated 10 April, so a period that begins on the 11th finds nothing.
    EXPECT_EQ(GetPrtyIssQty(a, party, Day(4, 1), Day(4, 30), ctx.cnTrn, ShowNotice), 20);
    EXPECT_EQ(GetPrtyIssQty(a, party, Day(4, 11), Day(4, 30), ctx.cnTrn, ShowNotice), 0);
    // 10 of X at 3 of A for every 4 makes 7.5. On 1 May the party therefore holds 50 + 20 - 7.5 =
    // 62.5.
    EXPECT_DOUBLE_EQ(Wip(a), 7.5);
    EXPECT_DOUBLE_EQ(GetPrtyOpWIP(a, party, Day(5, 1), ctx.cnTrn, ctx.cnMst, ShowNotice), 62.5);
    EXPECT_DOUBLE_EQ(GetPrtyOpWIP(a, party, Day(4, 1), ctx.cnTrn, ctx.cnMst, ShowNotice),
                     50);  // that day's opening counts

    const auto set =
        stock::PartyJobWork(party, Day(5, 1), Day(5, 31), {a, idle}, ctx.cnTrn, ctx.cnMst, ShowNotice);
    EXPECT_DOUBLE_EQ(set.at(a).opening, 62.5);
    // A material without any movement still has an entry, with zeros, so callers can look up each
    // material they asked for.
    EXPECT_EQ(set.at(idle).opening, 0);
    const auto april =
        stock::PartyJobWork(party, Day(4, 1), Day(4, 30), {a, a}, ctx.cnTrn, ctx.cnMst, ShowNotice);
    EXPECT_EQ(april.at(a).issued, 20);
    EXPECT_DOUBLE_EQ(april.at(a).consumed, 7.5);  // a material listed twice counts once
    EXPECT_EQ(april.at(a).opening, 50);
}

TEST_F(JobWorkParty, TheBillInForceOnTheLinesDateServes) {
    Bill(x, 4, a, 3, Date::FromYmd(2024, 3, 1));
    Bill(x, 2, a, 3, Day(4, 5));   // the later of two earlier bills
    Bill(x, 1, a, 3, Day(4, 25));  // dated after the line: unused
    Doc(172, Day(4, 20), x, 10);
    // The bill of 5 April serves the line of 20 April: 10 x 3 / 2 = 15. The bill of 25 April would
    // have given 30.
    EXPECT_DOUBLE_EQ(Wip(a), 15);
    Doc(172, Day(4, 2), x, 4);  // before the second bill: the first
    // The line of 2 April falls under the March bill and adds 4 x 3 / 4 = 3 to the 15.
    EXPECT_DOUBLE_EQ(Wip(a), 18);
    EXPECT_DOUBLE_EQ(
        stock::PartyJobWork(party, Day(4, 1), Day(4, 30), {a}, Ctx().cnTrn, Ctx().cnMst, ShowNotice)
            .at(a)
            .consumed,
        18);
}

TEST_F(JobWorkParty, ABillForNoOutputShowsItsBoxAndAddsNothing) {
    Bill(x, 4, a, 3, Day(4, 1));
    // An output of 0 leaves nothing to divide by. The line for Y is reported and skipped, and the
    // 7.5 from X still counts.
    Bill(y, 0, a, 3, Day(4, 1));
    Doc(172, Day(4, 20), x, 10);
    Doc(172, Day(4, 20), y, 10);
    dialogs.expectMsgContaining("(QAFUNWIP 01) ");
    EXPECT_DOUBLE_EQ(Wip(a), 7.5);
}

}  // namespace
