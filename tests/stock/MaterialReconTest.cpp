/*
 * Checks the material reconciliation, which sets the input material of each bill against the goods
 * made from it. A build fills two work tables under one run id: MR1 with a row per material, and
 * MR2 with the document lines that used it, linked by mr1Id. Party mode starts from what was
 * dispatched to a party, in-house mode from production receipts. The last test holds the functions
 * that answer for many products to the results of those that answer for one.
 */
#include "stock/MaterialRecon.h"

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

class Reconciliation : public StockYear {
protected:
    // What the builds tell, by text.
    std::vector<std::string> told;
    // Collects notices instead of showing boxes. Texts pile up over all builds of a test, so a
    // test that compares the whole list must clear it or account for the earlier ones.
    const Notify tell = [this](const document::Refusal& n) { told.push_back(n.text); };
    void SetUp() override {
        // The base set-up comes first, because the groups, products and accounts below are entered
        // through its connections and helpers.
        StockYear::SetUp();
        const long long g = Group("Metals", "Bars"), h = Group("Goods", "Wheels");
        a = Product("A", g), b = Product("B", g), x = Product("X", h), y = Product("Y", h);
        goods = h;
        cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (?, 1, 'ACME'), (?, 1, 'Other')",
                      {acme, other});
    }
    void Bill(long long output, double opQty, long long input, double ipQty, const Date& day) {
        const long long id = key_++;
        cnMst.Execute("INSERT INTO BOM1 (BOM1Id, NewID, DocDate, OPPrdId, OpQty) VALUES (?, 1, ?, ?, ?)",
                      {id, day, output, opQty});
        cnMst.Execute("INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (?, ?, 1, ?, ?)",
                      {key_++, id, input, ipQty});
    }
    // A document of one line with its stock posting, with a party.
    void Line(int docId, const Date& day, long long prd, double qty, double qty2 = 0, long long party = 0) {
        // The same line goes into SP and SPDet with its rate and second quantity, and into SF1 and
        // SF2 with the quantity only. Both are needed here, as the reconciliation and the stock
        // functions are checked on the same data.
        const long long sp = key_++, sf1 = key_++;
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, DocPref, DocNo) VALUES (?, 1, 1, ?, "
            "?, "
            "?, 'D ', ?)",
            {sp, docId, day, party, sp});
        cnTrn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2, Rate) VALUES (?, ?, 1, ?, ?, ?, 5)",
            {key_++, sp, prd, qty, qty2});
        cnTrn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, PartyId) VALUES (?, 1, 1, ?, ?, ?)",
            {sf1, docId, day, party});
        cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                      {key_++, sf1, prd, qty});
    }
    // Finds the main group above a sub group, which the criteria need besides the sub group's own
    // id. The sub group must exist, since the first row is read without a check.
    long long MainOf(long long sub) {
        db::Recordset rs;
        rs.Open(cnMst, "SELECT PrdGrpMnId FROM PrdGrpMst WHERE PrdGrpId = ?", {sub});
        return rs[0].ToLong();
    }
    // The criteria most tests start from; they copy them and change the dates or groups.
    MRCriteria April() const {
        return {.from = Day(4, 1), .to = Day(4, 30), .partyId = acme, .partyName = "ACME"};
    }

    long long a = 0, b = 0, x = 0, y = 0, goods = 0;
    const long long acme = 77, other = 78;
    long long key_ = 9500;
    report::WorkRun run = MRWorkRun();
};

TEST_F(Reconciliation, PartyModeSetsWhatWentBackAgainstTheMaterial) {
    Bill(x, 4, a, 3, Date::FromYmd(2024, 3, 1));
    Bill(x, 4, a, 3, Day(4, 1));  // the later of two earlier bills
    // The bill is chosen by the start of the period, not by the date of the line. Were this one
    // used, the 8 of X would take 24 of A instead of 6.
    Bill(x, 1, a, 3, Day(4, 2));  // dated after the start: never used
    Bill(y, 2, a, 1, Day(4, 1));  // A also makes Y
    Bill(y, 2, b, 4, Day(4, 1));  // and Y takes B as well
    Line(130, Day(4, 5), a, 20, 0, acme);
    Line(165, Day(4, 10), x, 8, 0, acme);
    Line(199, Day(4, 12), x, 2, 0, acme);
    Line(161, Day(4, 15), y, 4, 0, acme);
    Line(165, Day(4, 16), x, 9, 0, other);  // another party's bill
    MasterRate(a, Day(4, 1), 11, 0);

    ASSERT_TRUE(BuildMRParty(April(), run, tell));
    const auto mr1 = MR1Rows(Ctx().cnWork, run.Id());
    // The materials come from the bills of the goods that went to the party. A is input to both X
    // and Y but gets a single row, and the lines of both products hang under it.
    ASSERT_EQ(mr1.size(), 2u);  // A once, for both outputs; then B
    EXPECT_EQ(mr1[0].prdId, a);
    EXPECT_EQ(mr1[0].unit, "Kg");
    EXPECT_EQ(mr1[0].rate, 11);
    EXPECT_EQ(mr1[0].qtyRet, 20);  // issues of the material to every party
    EXPECT_EQ(mr1[1].prdId, b);

    const auto mr2 = MR2Rows(Ctx().cnWork, run.Id());
    // Three lines belong to A (X dispatched, X under 199, Y dispatched) and one to B. The line of
    // the other party is left out.
    ASSERT_EQ(mr2.size(), 4u);
    EXPECT_EQ(mr2[0].mr1Id, mr1[0].mr1Id);
    EXPECT_EQ(mr2[0].qtyDsp, 8);
    // 8 x 3 / 4 = 6.
    EXPECT_DOUBLE_EQ(mr2[0].qtyCns, 6);
    EXPECT_EQ(mr2[0].qtyRej, 0);
    EXPECT_EQ(mr2[0].partyName, "ACME");
    EXPECT_EQ(mr2[0].docType, "0");
    EXPECT_EQ(mr2[1].qtyDsp, 0);
    EXPECT_EQ(mr2[1].qtyRej, 2);
    // Goods under 199 count as rejected, not dispatched, and their material is worked out by the
    // same bill: 2 x 3 / 4 = 1.5.
    EXPECT_DOUBLE_EQ(mr2[1].qtyRejCns, 1.5);
    EXPECT_EQ(mr2[1].docNo.substr(0, 1), "D");  // prefix and number trimmed and joined
    EXPECT_EQ(mr2[1].docNo.find(' '), std::string::npos);
    EXPECT_EQ(mr2[2].prdId, y);
    EXPECT_DOUBLE_EQ(mr2[2].qtyCns, 2);
    EXPECT_EQ(mr2[3].mr1Id, mr1[1].mr1Id);  // the same line under its second input
    // Y takes 4 of B for every 2, so 4 of Y use 8 of B, while the same 4 use only 4 x 1 / 2 = 2 of
    // A.
    EXPECT_DOUBLE_EQ(mr2[3].qtyCns, 8);
}

TEST_F(Reconciliation, NothingToReconcileKeepsThePreviousRun) {
    Bill(x, 4, a, 3, Day(4, 1));
    Line(165, Day(4, 10), x, 8, 0, acme);
    ASSERT_TRUE(BuildMRParty(April(), run, tell));
    const long first = run.Id();
    ASSERT_TRUE(BuildMRParty(April(), run, tell));  // a second Ok replaces the run
    EXPECT_NE(run.Id(), first);
    EXPECT_TRUE(MR1Rows(Ctx().cnWork, first).empty());

    // No line is dated in May. The build must then return false, tell why and leave the work
    // tables and the run id alone, so the report already shown keeps its rows.
    MRCriteria may = April();
    may.from = Day(5, 1), may.to = Day(5, 31);
    EXPECT_FALSE(BuildMRParty(may, run, tell));
    // The list holds this one text, which also shows that the two successful builds told nothing.
    EXPECT_EQ(told, std::vector<std::string>{
                        "Nothing has been dispatched to ACME from 01-May-2024 to 31-May-2024"});
    EXPECT_EQ(MR2Rows(Ctx().cnWork, run.Id()).size(), 1u);

    // The id is noted before the delete, so the checks don't depend on what run holds afterwards.
    // Rows of both tables have to go.
    const long last = run.Id();
    run.Delete(Ctx().cnWork);
    EXPECT_TRUE(MR1Rows(Ctx().cnWork, last).empty());
    EXPECT_TRUE(MR2Rows(Ctx().cnWork, last).empty());
}

TEST_F(Reconciliation, InHouseTakesTheProductionReceiptsWithTheirRejections) {
    Bill(x, 4, a, 3, Day(4, 1));
    Bill(y, 2, b, 1, Day(4, 1));
    // The second quantity is the rejected part of the receipt. These lines have no party although
    // April() names ACME, so the in-house build must not filter by party.
    Line(180, Day(4, 10), x, 10, 2);
    Line(182, Day(4, 11), y, 4, 0);
    Line(3, Day(4, 2), a, 30);  // a receipt of the material

    const std::string noGroupProducts =
        "There is no product from the selected groups. Rerport for all products will be displayed.";
    MRCriteria all = April();
    ASSERT_TRUE(BuildMRInHouse(all, run, tell));
    // Without chosen groups the build warns, carries on with all products and still returns true.
    EXPECT_EQ(told, std::vector<std::string>{noGroupProducts});
    auto mr1 = MR1Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(mr1.size(), 2u);
    // Receipts and closing stock are compared with the single-product functions rather than fixed
    // numbers, so the report has to follow those rules if they change.
    EXPECT_EQ(mr1[0].qtyRct, GetMoveQty(all.from, all.to, a, Ctx().cnTrn, "REC", 1, 1));
    EXPECT_EQ(mr1[0].qtyCls, GetStock(all.from, all.to, a, Ctx().cnTrn, "CL", 1, 1, ShowNotice));
    auto mr2 = MR2Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(mr2.size(), 2u);
    EXPECT_EQ(mr2[0].docType, "RPRD");
    EXPECT_EQ(mr2[0].qtyDsp, 10);
    // The bill applies to both quantities of the line: 10 x 3 / 4 = 7.5 used for the good ones and
    // 2 x 3 / 4 = 1.5 for the rejected.
    EXPECT_DOUBLE_EQ(mr2[0].qtyCns, 7.5);
    EXPECT_EQ(mr2[0].qtyRej, 2);
    EXPECT_DOUBLE_EQ(mr2[0].qtyRejCns, 1.5);

    // Output groups narrow the lines; an input group without products narrows nothing.
    MRCriteria wheels = April();
    wheels.outMainId = MainOf(goods);
    wheels.outSubId = goods;
    wheels.inMainId = MainOf(goods);
    // A fresh sub group that holds no products. X and Y both belong to the chosen output group, so
    // both lines must remain.
    wheels.inSubId = Group("Goods", "Empty");
    ASSERT_TRUE(BuildMRInHouse(wheels, run, tell));
    EXPECT_EQ(MR2Rows(Ctx().cnWork, run.Id()).size(), 2u);

    MRCriteria may = all;
    may.from = Day(5, 1), may.to = Day(5, 31);
    // Earlier notices are dropped, because the comparison below covers the whole list and its
    // order: first the warning about the groups, then the reason for the refusal.
    told.clear();
    EXPECT_FALSE(BuildMRInHouse(may, run, tell));
    EXPECT_EQ(told, (std::vector<std::string>{
                        noGroupProducts,
                        "There is no production of inhouse material from 01-May-2024 to 31-May-2024"}));
}

TEST_F(Reconciliation, ABillForNoOutputShowsItsBoxAndLeavesTheConsumption) {
    Bill(x, 0, a, 3, Day(4, 1));
    Line(165, Day(4, 10), x, 8, 0, acme);
    // The build succeeds in spite of the bill. The dispatch of 8 is kept, and only the consumption
    // that could not be worked out stays 0.
    ASSERT_TRUE(BuildMRParty(April(), run, tell));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Division by zero"), std::string::npos);
    const auto mr2 = MR2Rows(Ctx().cnWork, run.Id());
    ASSERT_EQ(mr2.size(), 1u);
    EXPECT_EQ(mr2[0].qtyDsp, 8);
    EXPECT_EQ(mr2[0].qtyCns, 0);
}

TEST_F(Reconciliation, SetFormsEqualTheSingleRules) {
    cnTrn.Execute(
        "INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, DocId, ActId, PrdId, Qty) VALUES "
        "(9000, 1, 1, 219, ?, ?, 50)",
        {acme, a});
    // The lines mix issues, receipts, two parties and a date in May, so that each period below
    // cuts them differently. X has no line at all and stands for a product the set forms may leave
    // out.
    Line(130, Day(4, 5), a, 20, 0, acme);
    Line(172, Day(4, 20), a, 6, 0, acme);
    Line(165, Day(5, 3), a, 1, 0, acme);
    Line(3, Day(4, 6), b, 7, 0, other);
    Line(130, Day(4, 8), b, 2, 0, acme);
    const auto& ctx = Ctx();
    const std::vector<std::int64_t> all = {a, b, x};
    // One single day, one full month, and a period starting after the first issue, which then has
    // to count towards the opening.
    const struct {
        Date from, to;
    } periods[] = {{Day(4, 1), Day(4, 1)}, {Day(4, 1), Day(4, 30)}, {Day(4, 6), Day(5, 31)}};
    for (const auto& p : periods)
        for (const char* kind : {"OP", "CL"}) {
            const auto set = GetPrtyStocks(p.from, p.to, all, ctx.cnTrn, kind, 1, 1, acme);
            for (const auto m : all) {
                SCOPED_TRACE(std::string(kind) + " " + std::to_string(m) + " " + p.from.ToIso());
                // A product missing from the set counts as 0, so leaving out one without stock is
                // allowed but a wrong figure is not.
                EXPECT_DOUBLE_EQ(set.contains(m) ? set.at(m) : 0,
                                 GetPrtyStock(p.from, p.to, m, ctx.cnTrn, kind, 1, 1, acme));
            }
        }
    for (const auto& p : periods)
        for (const char* kind : {"REC", "ISS"}) {
            // The set forms are asked for all products at once, with and without the party. B has
            // a receipt from the other party, which gives the party filter something to leave out.
            const auto moved = GetMoveQtys(p.from, p.to, all, ctx.cnTrn, kind, 1, 1);
            const auto withParty = GetPrtyMoveQtys(p.from, p.to, all, ctx.cnTrn, kind, acme, 1, 1);
            for (const auto m : all) {
                SCOPED_TRACE(std::string(kind) + " " + std::to_string(m) + " " + p.from.ToIso());
                EXPECT_DOUBLE_EQ(moved.contains(m) ? moved.at(m) : 0,
                                 GetMoveQty(p.from, p.to, m, ctx.cnTrn, kind, 1, 1));
                EXPECT_DOUBLE_EQ(withParty.contains(m) ? withParty.at(m) : 0,
                                 GetPrtyMoveQty(p.from, p.to, m, ctx.cnTrn, kind, acme, 1, 1));
            }
        }
}

}  // namespace
