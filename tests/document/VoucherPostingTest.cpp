/*
 * Exercises the writing of a voucher's header and lines against the company that TestCompany sets
 * up. The first tests call the header and line writers directly, each inside a transaction of its
 * own, and read back what was stored. The later ones go through PostDocument, which writes header
 * and lines together and refuses a voucher whose two sides differ. Key 0 adds a voucher and a key
 * handed back earlier rewrites it, so most tests write once, change the head or the plan, and
 * write again under the same key.
 */
#include "document/core/VoucherPosting.h"

#include <gtest/gtest.h>

#include "document/core/Refusal.h"
#include "platform/db/Transaction.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using namespace document;
using testing_support::TestCompany;

class VoucherPosting : public ::testing::Test {
protected:
    TestCompany co;
    // Members are built in the order they are declared, so co must stay above scope: the
    // initializer reads the working context after the company has been constructed.
    DocScope scope{
        .newId = 1, .oldId = Ctx().intOldId, .locId = 3, .userId = 7, .today = kv::Date::FromYmd(2024, 5, 2)};

    VoucherHead Head(long docNo) {
        VoucherHead h;
        h.docId = 69;
        h.docPref = "J";
        h.docNo = docNo;
        h.docDate = kv::Date::FromYmd(2024, 5, 1);
        h.actId = 1;
        h.effect = "2";
        h.amount = 10;
        return h;
    }
    // Takes the head by reference because the writer may change docNo, which the caller then
    // reads. If the writer throws, Commit is not reached and the transaction ends without it.
    long Write(VoucherHead& h, long key, const HeadRules& rules = {}) {
        db::Transaction t(Ctx().cnTrn);
        const long k = WriteVoucherHead(Ctx().cnTrn, scope, h, key, rules);
        t.Commit();
        return k;
    }
};

TEST_F(VoucherPosting, AHeaderGivesWayToATakenNumberAndKeepsWhatItIsNotGiven) {
    VoucherHead first = Head(1);
    first.locId = 3;
    first.linkId = 5;
    const long key = Write(first, 0);
    VoucherHead second = Head(1);
    // Both heads ask for number 1. With freeNumber set the second is written under a new key, and
    // the number it really took, 2, comes back in second.docNo.
    EXPECT_NE(Write(second, 0, {.freeNumber = true}), key);
    EXPECT_EQ(second.docNo, 2);

    // This head sets neither locId nor linkId, so the stored 3 and 5 must survive while the amount
    // goes from 10 to 25. UserId stays 0 although scope carries user 7: the writer does not fill
    // it in from the scope.
    VoucherHead edit = Head(1);
    edit.amount = 25;
    Write(edit, key);
    const rows::File1 saved = *rows::Load<rows::File1>(Ctx().cnTrn, key);
    EXPECT_EQ(saved.DocAmt, 25);
    EXPECT_EQ(saved.LocId, 3) << "kept";
    EXPECT_EQ(saved.LinkId, 5) << "kept";
    EXPECT_EQ(saved.UserId, 0) << "never given";
}

TEST_F(VoucherPosting, AHeaderWhoseRowIsGoneIsRefusedOrAddedAfresh) {
    VoucherHead h = Head(1);
    // No row has key 999. With refuseGone the write throws and leaves File1 empty; with the
    // default rules the same head is added under a different key.
    EXPECT_THROW(Write(h, 999, {.refuseGone = true}), DocumentGone);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM File1"), 0) << "nothing written";
    EXPECT_NE(Write(h, 999), 999);
}

TEST_F(VoucherPosting, TaggedLinesAreFoundAgainAndAPartLeftWithoutALedgerGoes) {
    VoucherHead h = Head(1);
    const long key = Write(h, 0);
    VoucherPlan plan{.mainAct = 2, .mainGrp = 6, .main = 90, .parts = InvoiceParts()};
    // The values are the part's tag, its side, its amount and its account. Account 5 appears in no
    // other line of this plan, so the queries below can find the VAT line by ActId.
    plan.Part(Posting::Vat) = {Posting::Vat, "2", 10, 5};
    // Captures plan by reference, so each call writes the plan as it stands after the latest
    // change.
    const auto write = [&] {
        db::Transaction t(Ctx().cnTrn);
        WriteVoucherLines(Ctx().cnTrn, Ctx().cnMst, scope, key, plan);
        t.Commit();
    };
    write();
    EXPECT_EQ(TaggedLineAmount(Ctx().cnTrn, key, Posting::Vat.lineCode), 10);
    // The line's id is kept to show that the second write reuses the VAT line and changes its
    // amount from 10 to 20 under the same File2Id.
    const long vatLine = co.value(TestCompany::kTrn, "SELECT File2Id FROM File2 WHERE ActId = 5").ToLong();

    plan.main = 80;
    plan.Part(Posting::Vat).amount = 20;
    write();
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT File2Id FROM File2 WHERE ActId = 5").ToLong(), vatLine);
    EXPECT_EQ(TaggedLineAmount(Ctx().cnTrn, key, Posting::Vat.lineCode), 20);
    // The main amount is stored as a tagged line too, under RestLineCode.
    EXPECT_EQ(TaggedLineAmount(Ctx().cnTrn, key, Posting::RestLineCode), 80);

    // The amount is still 20, yet an account of 0 is enough to have the line removed. The one line
    // left is the main one.
    plan.Part(Posting::Vat).actId = 0;
    write();
    EXPECT_FALSE(TaggedLineAmount(Ctx().cnTrn, key, Posting::Vat.lineCode));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {key}), 1);
}

}  // namespace

namespace {

TEST_F(VoucherPosting, ADocumentsVoucherThatDoesNotBalanceIsRefusedWithNothingWritten) {
    struct Case {
        const char* name;
        VoucherSide side;
        double net, main, vat, discount;
        bool balanced;
    };
    // The parts must make up the net: 90 + 10 = 100, and with a discount 90 + 10 = 100 on the
    // other side. The refused cases come to 99.99 and 102 against 100. The VAT and discount are
    // given the same side codes for sales and purchase, so the mirroring comes from the plan's
    // side alone.
    const Case cases[] = {
        {"sales: the party's net is the sales line and the VAT", VoucherSide::Sales, 100, 90, 10, 0, true},
        {"purchase: the same mirrored", VoucherSide::Purchase, 100, 90, 10, 0, true},
        {"a discount sits on the party's side", VoucherSide::Sales, 90, 100, 0, 10, true},
        {"a paisa short", VoucherSide::Sales, 100, 89.99, 10, 0, false},
        {"purchase, a part more than the net", VoucherSide::Purchase, 100, 90, 12, 0, false},
    };
    long docNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherHead h = Head(++docNo);
        h.amount = c.net;
        VoucherPlan plan{.side = c.side, .mainAct = 2, .mainGrp = 6, .main = c.main, .parts = InvoiceParts()};
        plan.Part(Posting::Vat) = {Posting::Vat, "2", c.vat, 5};
        plan.Part(Posting::Discount) = {Posting::Discount, "1", c.discount, 4};
        // Counted before the try, since balanced cases earlier in the loop leave their headers
        // behind.
        const long before = co.count(TestCompany::kTrn, "SELECT count(*) FROM File1");
        try {
            db::Transaction t(Ctx().cnTrn);
            const long key = PostDocument(Ctx().cnTrn, Ctx().cnMst, scope, h, 0, plan);
            t.Commit();
            EXPECT_TRUE(c.balanced);
            EXPECT_EQ(VoucherDifference(Ctx().cnTrn, key), 0);
            EXPECT_EQ(rows::Load<rows::File1>(Ctx().cnTrn, key)->ActEffect,
                      c.side == VoucherSide::Sales ? "1" : "2");
        } catch (const Refused& e) {
            // The transaction was destroyed while the exception unwound, before this handler runs,
            // so the count below sees the table after the rollback.
            EXPECT_FALSE(c.balanced);
            EXPECT_EQ(e.refusal().text, kUnbalancedVoucherText);
            EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM File1"), before) << "rolled back";
        }
    }
}

// A re-post rewrites the lines its parts name and leaves any other line as
// it stands: the balance it checks is of every line the voucher keeps, the
// round-off line it rewrites included.
TEST_F(VoucherPosting, ARepostWeighsTheLinesItLeavesAsTheyStand) {
    VoucherHead h = Head(1);
    h.amount = 100;
    VoucherPlan plan{.mainAct = 2, .mainGrp = 6, .main = 90, .parts = InvoiceParts()};
    plan.Part(Posting::Vat) = {Posting::Vat, "2", 10, 5};
    // h and plan are captured by reference: changes made to plan between calls go into the next
    // post.
    const auto post = [&](long key) {
        db::Transaction t(Ctx().cnTrn);
        const long k = PostDocument(Ctx().cnTrn, Ctx().cnMst, scope, h, key, plan);
        t.Commit();
        return k;
    };
    const long key = post(0);
    // A line of a tag no part names, as another build's save may have left it.
    co.exec(TestCompany::kTrn,
            "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, ChqNo) VALUES (900, ?, 9, '2', 5, "
            "'ZZ')",
            {key});
    // Main 90, VAT 10 and the stray 5 make 105 against a net of 100, so a post that balanced a
    // moment ago is now refused.
    try {
        post(key);
        ADD_FAILURE() << "posted with a line left off the balance";
    } catch (const Refused& e) {
        EXPECT_EQ(e.refusal().text, kUnbalancedVoucherText);
    }
    plan.main = 85;  // the line left as it stands now carries 5 of the 100
    EXPECT_EQ(post(key), key);
    EXPECT_EQ(VoucherDifference(Ctx().cnTrn, key), 0);

    // A round-off line of the voucher's own, rewritten on the other side.
    co.exec(
        TestCompany::kTrn,
        "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, ChqNo) VALUES (901, ?, ?, '1', 3, ?)",
        {key, kRoundOffAccount, std::string(Posting::RoundOffLineCode)});
    // 85.5 + 10 + 5 is 100.5, and the round-off of -0.5 brings it back to 100. The 3 already
    // stored must be replaced, not added to, and the count of 1 shows that no second round-off
    // line appears beside it.
    plan.main = 85.5;
    plan.roundOff = -0.5;
    plan.roundOffLine = true;
    EXPECT_EQ(post(key), key);
    EXPECT_EQ(VoucherDifference(Ctx().cnTrn, key), 0);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId = ?",
                       {key, kRoundOffAccount}),
              1);
}

}  // namespace
