// The bill-wise engine on a company file: listing, checks, saves, reversal and
// give-back, each inside a save transaction as the document saves run them.
#include <gtest/gtest.h>

#include "billwise/BillWise.h"
#include "billwise/BillWiseRows.h"
#include "billwise/Breakup.h"
#include "platform/db/Transaction.h"
#include "rules/Accounts.h"
#include "shell/WorkingContext.h"
#include "tests/support/EveryColumn.h"
#include "tests/support/TestCompany.h"

using namespace billwise;
using testing_support::TestCompany;

namespace {

// Plays document saves against a company file and reads back the open items in AgA1 and the
// adjustments in AgA2. The usual path is the fixture's Save: list the other side's pending items,
// let the test edit the allocation, check it, then write inside a transaction on cnTrn. What a
// document does not use up becomes its own open item, which later documents of the other side may
// settle. Tests on stale data or missing transactions take these steps one by one, because the
// listing must be older than the write or the transaction left out.
constexpr std::int16_t kSale = 165, kPurchase = 170, kReceipt = 67;

class BillWise : public ::testing::Test {
protected:
    // It has to come first: the connections below are references into the context, and the party
    // is added to this company while the members are initialised.
    TestCompany co;
    db::Connection& cnMst = Ctx().cnMst;
    db::Connection& cnTrn = Ctx().cnTrn;
    long party = co.addAccount("Ravi Traders");

    // A document of the party: side "1" debits it, "2" credits it.
    BwDoc Doc(std::int16_t docId, long no, const std::string& side, double amount,
              const std::string& pref = "A") {
        BwDoc d;
        d.newId = Ctx().intNewId;
        d.oldId = Ctx().intOldId;
        d.actId = party;
        d.ownSide = side;
        // A document settles items of the opposite side, so a debit looks for credits and the
        // other way round.
        d.itemSide = side == "1" ? "2" : "1";
        d.docId = docId;
        d.docPref = pref;
        d.docNo = no;
        // The number also sets the date, so a lower number is an older document: number 1 is 2
        // April and number 10 is 11 April. The tests on oldest first rest on this.
        d.docDate = d.dueDate = kv::Date::FromYmd(2024, 4, 1).AddDays(static_cast<int>(no));
        d.amount = amount;
        return d;
    }
    // Saves as the document's save would: listed, then written in one transaction.
    AdjResult Save(const BwDoc& d, int status, const std::function<void(AdjResult&)>& edit = {}) {
        // The tests pass status 1 for a new document and 2 for one being edited.
        AdjResult r = ListAdjustment(cnMst, cnTrn, d, status);
        if (edit) edit(r);
        // The check runs after the edit, so a test that leaves an impossible allocation fails
        // here. The expectation is not fatal, and the save still goes ahead.
        EXPECT_FALSE(CheckAdjustment(r));
        db::Transaction t(cnTrn);
        SaveAdjustment(cnMst, cnTrn, d, r);
        t.Commit();
        return r;
    }
    double OwnItem(const BwDoc& d) {
        const std::int64_t id = FindOwnItem(cnTrn, KeyOf(d), d.ownSide);
        // The -1 keeps "no item" apart from an item with an amount of 0.
        return id ? ItemAmount(cnTrn, id) : -1;
    }
    long long Rows(const char* table) {
        return co.count(TestCompany::kTrn, std::string("SELECT COUNT(*) FROM ") + table);
    }
    std::vector<double> Adjusted(const BwDoc& d) {
        std::vector<double> out;
        // Amounts stay in the order DocAdjustments gives them, and the tests compare them in that
        // order.
        for (const Adjustment& a : DocAdjustments(cnTrn, KeyOf(d), d.ownSide)) out.push_back(a.adjAmt);
        return out;
    }
};

TEST_F(BillWise, NewDocumentSettlesOldestItemsFirstAndKeepsTheRest) {
    const BwDoc p1 = Doc(kPurchase, 1, "2", 400), p2 = Doc(kPurchase, 2, "2", 500);
    Save(p1, 1);
    Save(p2, 1);
    EXPECT_EQ(OwnItem(p1), 400);

    const AdjResult r = Save(Doc(kSale, 10, "1", 600), 1);
    ASSERT_EQ(r.rows.size(), 2u);
    // The listing was made before the write, so it shows 400 as pending although the save has
    // since used it up.
    EXPECT_EQ(r.rows[0].amount, 400);
    EXPECT_EQ(r.rows[0].drCr, "Cr");
    // The new document takes the older 400 in full and then the 200 it still needs from the 500.
    EXPECT_EQ(Adjusted(Doc(kSale, 10, "1", 600)), (std::vector<double>{400, 200}));
    EXPECT_EQ(OwnItem(Doc(kSale, 10, "1", 600)), -1) << "the whole amount was used";

    // Only 300 of the second item is pending now: 1200 keeps 900 on account.
    const AdjResult big = Save(Doc(kSale, 11, "1", 1200), 1);
    ASSERT_EQ(big.rows.size(), 1u);
    EXPECT_EQ(big.rows[0].amount, 300);
    EXPECT_EQ(OwnItem(Doc(kSale, 11, "1", 1200)), 900);
}

TEST_F(BillWise, ListingAndChecks) {
    Save(Doc(kPurchase, 1, "2", 400), 1);
    Save(Doc(kPurchase, 2, "2", 500), 1);
    const BwDoc bill = Doc(kSale, 10, "1", 1200);

    AdjResult r = ListAdjustment(cnMst, cnTrn, bill, 1);
    EXPECT_EQ(r.accountName, "Ravi Traders");
    // The listing comes with an allocation already filled in, 400 and 500, which is all there is
    // to take.
    EXPECT_EQ(AdjustedTotal(r), 900);
    EXPECT_EQ(Unadjusted(r), 300) << "a document larger than all items keeps the rest";

    struct Case {
        double first, second;
        const char* refusal;
        int row;
    };
    // The total is checked before the single rows: 900 is over its item's 500 too, but 400 + 900 =
    // 1300 against 1200 is what gets reported, with row 0 for the whole. In the first case the
    // total is fine and the refusal names row 1. Leaving part of the amount unallocated is
    // allowed, as the last case shows.
    for (const Case& c : {Case{450, 0, "Amount is greater than Doc Amount.", 1},
                          Case{400, 900, "Amount is not adjusted properly", 0}, Case{100, 0, nullptr, 0}}) {
        r.rows[0].adjusted = c.first;
        r.rows[1].adjusted = c.second;
        const auto refusal = CheckAdjustment(r);
        if (!c.refusal) {
            EXPECT_FALSE(refusal);
            continue;
        }
        ASSERT_TRUE(refusal) << c.first;
        EXPECT_EQ(refusal->text, c.refusal);
        EXPECT_EQ(refusal->row, c.row);
    }

    // The rows still hold 100 and 0 from the last case, so this also shows that the allocation is
    // made afresh.
    AutoAdjust(r);
    EXPECT_EQ(r.rows[0].adjusted, 400);
    EXPECT_EQ(r.rows[1].adjusted, 500);
    SetOnAccount(r, true);
    EXPECT_EQ(AdjustedTotal(r), 0);
    EXPECT_EQ(Unadjusted(r), 1200);

    // Save makes a listing of its own, so the on-account mark set on r has no effect on it.
    Save(bill, 1);
    EXPECT_EQ(Adjusted(bill), (std::vector<double>{400, 500}));
    EXPECT_EQ(OwnItem(bill), 300);
}

TEST_F(BillWise, OnAccountWritesNoAdjustment) {
    Save(Doc(kPurchase, 1, "2", 400), 1);
    const BwDoc bill = Doc(kSale, 10, "1", 600);
    Save(bill, 1, [](AdjResult& r) { SetOnAccount(r, true); });
    EXPECT_EQ(Rows("AgA2"), 0);
    // With nothing adjusted, the whole 600 waits as the bill's own item beside the purchase's 400.
    EXPECT_EQ(OwnItem(bill), 600);

    // An edited document taken on account loses its earlier adjustments.
    const BwDoc bill2 = Doc(kSale, 11, "1", 300);
    Save(bill2, 1);
    EXPECT_EQ(Adjusted(bill2), (std::vector<double>{300}));
    Save(bill2, 2, [](AdjResult& r) { SetOnAccount(r, true); });
    EXPECT_TRUE(Adjusted(bill2).empty());
    EXPECT_EQ(OwnItem(bill2), 300);
}

TEST_F(BillWise, EditedBillMovesItsOwnItemByTheChange) {
    const BwDoc p1 = Doc(kPurchase, 1, "2", 400);
    Save(p1, 1);
    Save(Doc(kSale, 10, "1", 1000), 1);
    EXPECT_EQ(OwnItem(Doc(kSale, 10, "1", 1000)), 600);

    const BwDoc edited = Doc(kSale, 10, "1", 900);
    const AdjResult r = Save(edited, 2);
    // The listing keeps the amount saved before the edit, and the own item moves by the
    // difference: 600 - 100 = 500.
    EXPECT_EQ(r.preAmt, 1000);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].amount, 400) << "its own share stays listed though nobody else may take it";
    EXPECT_EQ(OwnItem(edited), 500);
    EXPECT_EQ(Adjusted(edited), (std::vector<double>{400}));

    // Unchanged amount and allocation: nothing moves.
    Save(edited, 2);
    EXPECT_EQ(OwnItem(edited), 500);

    // The allocation cut to 0: that row goes and the item is pending again.
    Save(edited, 2, [](AdjResult& r) { r.rows[0].adjusted = 0; });
    EXPECT_TRUE(Adjusted(edited).empty());
    // The 400 released is added to the 500 that was already open.
    EXPECT_EQ(OwnItem(edited), 900);
    EXPECT_EQ(OwnItem(p1), 400);
    // ItemAmount is what the item was written with and stays 400 while others settle it;
    // BillPending takes the adjustments off. Here both are 400 because none is left.
    EXPECT_EQ(BillPending(cnTrn, FindOwnItem(cnTrn, KeyOf(p1), "2")), 400);
}

TEST_F(BillWise, AnotherDeskSettlingAListedItemFirstWritesNothing) {
    Save(Doc(kPurchase, 1, "2", 400), 1);
    const BwDoc mine = Doc(kSale, 10, "1", 300);
    // This listing plans to take 300 of the 400. After the next save only 200 is left, so writing
    // it would settle more than the item holds.
    const AdjResult listed = ListAdjustment(cnMst, cnTrn, mine, 1);
    Save(Doc(kSale, 11, "1", 200), 1);  // takes 200 of the 400 meanwhile

    const long long before = Rows("AgA1") + Rows("AgA2");
    // The exception leaves the block before Commit, so the transaction ends without it and the row
    // counts below stay the same.
    try {
        db::Transaction t(cnTrn);
        SaveAdjustment(cnMst, cnTrn, mine, listed);
        t.Commit();
        FAIL() << "the stale allocation was written";
    } catch (const SaveClash& e) {
        EXPECT_EQ(e.description(), SaveClashText());
    }
    EXPECT_EQ(Rows("AgA1") + Rows("AgA2"), before);

    // An edit whose own item others settled meanwhile is refused too.
    const BwDoc bill = Doc(kSale, 20, "1", 1000, "B");
    // The bill takes the last 200 of the purchase and keeps 800 as its own item.
    Save(bill, 1);
    const AdjResult edit = ListAdjustment(cnMst, cnTrn, bill, 2);
    // The receipt takes 100 of that 800 after the edit was listed. The listing no longer matches
    // the file, and the edit is refused.
    Save(Doc(kReceipt, 5, "2", 100), 1);
    db::Transaction t(cnTrn);
    EXPECT_THROW(SaveAdjustment(cnMst, cnTrn, bill, edit), SaveClash);
}

TEST_F(BillWise, WritersNeedTheCallersTransaction) {
    const BwDoc bill = Doc(kSale, 10, "1", 100);
    // Listing only reads and needs no transaction.
    const AdjResult r = ListAdjustment(cnMst, cnTrn, bill, 1);
    // The bill was never saved, so the last two writers would find nothing to change. They refuse
    // all the same, so the need for a transaction does not depend on there being rows.
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { SaveAdjustment(cnMst, cnTrn, bill, r); }, [&] { ReverseAdjustment(cnTrn, bill); },
             [&] { SaveNegative(cnTrn, bill); }}) {
        try {
            write();
            FAIL() << "wrote outside a transaction";
        } catch (const db::Error& e) {
            // The text is checked so that some other database error does not pass for this
            // refusal.
            EXPECT_EQ(e.description(), "no transaction is active");
        }
    }
    EXPECT_EQ(Rows("AgA1"), 0);
}

TEST_F(BillWise, GiveBackTrimsAdjustmentsAgainstTheDocument) {
    const BwDoc bill = Doc(kSale, 10, "1", 1000);
    Save(bill, 1);
    const BwDoc receipt = Doc(kReceipt, 1, "2", 700), later = Doc(kReceipt, 2, "2", 200);
    Save(receipt, 1);
    Save(later, 1);
    // Receipts of 900 in all now stand against the bill, yet its item keeps the full 1000, because
    // settling adds adjustments and leaves the item's amount alone.
    EXPECT_EQ(OwnItem(bill), 1000);

    const BwDoc edited = Doc(kSale, 10, "1", 500);
    const AdjResult r = ListAdjustment(cnMst, cnTrn, edited, 2);
    // 700 + 200 are settled against a bill being lowered to 500, so 400 has to go back.
    EXPECT_EQ(r.adjBy, 900);
    ASSERT_TRUE(NeedsGiveBack(r));
    {
        db::Transaction t(cnTrn);
        SaveNegative(cnTrn, edited);
        t.Commit();
    }
    // The earlier receipt is kept as far as the new amount reaches, 500 of its 700. Nothing
    // remains for the later one, which loses its adjustment whole and gets its 200 back.
    EXPECT_EQ(Adjusted(receipt), (std::vector<double>{500}));
    EXPECT_EQ(OwnItem(receipt), 200) << "the excess is the receipt's own item";
    EXPECT_TRUE(Adjusted(later).empty());
    EXPECT_EQ(OwnItem(later), 200);
    EXPECT_EQ(OwnItem(edited), 500);

    // An adjustment equal to what remains stays whole: no item of 0 appears.
    const BwDoc same = Doc(kSale, 10, "1", 500);
    // The 500 adjusted now equals the bill's 500. This run guards the boundary, where cutting off
    // an excess of nothing would leave an empty item behind.
    db::Transaction t(cnTrn);
    SaveNegative(cnTrn, same);
    t.Commit();
    EXPECT_EQ(Adjusted(receipt), (std::vector<double>{500}));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1 WHERE DocAmt = 0"), 0);
}

TEST_F(BillWise, ReversalHandsSettledAmountsBack) {
    const BwDoc bill = Doc(kSale, 10, "1", 1000);
    Save(bill, 1);
    const BwDoc receipt = Doc(kReceipt, 1, "2", 500);
    // The listing offers 500 to the bill; cutting it to 400 leaves the receipt with an adjustment
    // and an item of its own, so the reversal has to join the two.
    Save(receipt, 1, [](AdjResult& r) { r.rows[0].adjusted = 400; });
    EXPECT_EQ(OwnItem(receipt), 100);

    db::Transaction t(cnTrn);
    ReverseAdjustment(cnTrn, bill);
    t.Commit();
    EXPECT_EQ(OwnItem(bill), -1);
    EXPECT_TRUE(Adjusted(receipt).empty());
    // The 400 released is added to the existing item of 100, and no second item is made.
    EXPECT_EQ(OwnItem(receipt), 500);

    // Reversing a document without rows changes nothing.
    const long long before = Rows("AgA1");
    db::Transaction t2(cnTrn);
    // No document with this number was ever saved.
    ReverseAdjustment(cnTrn, Doc(kSale, 99, "1", 5));
    t2.Commit();
    EXPECT_EQ(Rows("AgA1"), before);
}

TEST_F(BillWise, BreakupBillsAreNeverADocumentsOwnItem) {
    // Last year's bill A/10 carried as a break-up bill of 250.
    BreakupDraft draft;
    draft.bills.push_back({.docId = kSale, .docPref = "a", .docNo = 10, .amount = 250, .effect = 1});
    {
        db::Transaction t(cnTrn);
        SaveBreakup(cnMst, cnTrn, Ctx().intNewId, Ctx().intOldId, 0, party, draft);
        t.Commit();
    }
    // A break-up bill is marked in AgA1Ext with the party's key, filled up with blanks to eight
    // characters: key 12 would be "12" and six blanks.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT AgA1Ext FROM AgA1").ToString(),
              std::to_string(party) + std::string(8 - std::to_string(party).size(), ' '));

    // This year's bill A/10 of the same party gets an item of its own.
    const BwDoc bill = Doc(kSale, 10, "1", 700);
    Save(bill, 1);
    // The carried bill has the same kind and number. Taking it for the sale's own item would have
    // changed the 250 instead of adding a row.
    EXPECT_EQ(OwnItem(bill), 700);
    EXPECT_EQ(Rows("AgA1"), 2);
    db::Transaction t(cnTrn);
    ReverseAdjustment(cnTrn, bill);
    t.Commit();
    // What remains is the carried bill alone, so the reversal kept to the document's own item.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT SUM(DocAmt) FROM AgA1").ToDouble(), 250);
}

TEST_F(BillWise, RemovedBreakupBillHandsItsAdjustmentsBack) {
    BreakupDraft draft;
    draft.bills.push_back({.docId = kSale, .docPref = "", .docNo = 3, .amount = 800, .effect = 1});
    {
        db::Transaction t(cnTrn);
        SaveBreakup(cnMst, cnTrn, Ctx().intNewId, Ctx().intOldId, 0, party, draft);
        t.Commit();
    }
    const BwDoc receipt = Doc(kReceipt, 1, "2", 300);
    Save(receipt, 1);
    EXPECT_EQ(Adjusted(receipt), (std::vector<double>{300}));

    BreakupDraft stored = LoadBreakup(cnTrn, Ctx().intNewId, Ctx().intOldId, 0, party);
    ASSERT_EQ(stored.bills.size(), 1u);
    stored.bills[0].amount = 200;
    // The 0 is the place of the offending bill in the list, here the first.
    EXPECT_EQ(BillBelowAdjustments(cnTrn, stored), 0) << "lowered below the 300 settled";

    // The key must be noted before the list is cleared, since the save learns from removed which
    // stored bill to take away.
    stored.removed.push_back(stored.bills[0].aga1Id);
    stored.bills.clear();
    db::Transaction t(cnTrn);
    SaveBreakup(cnMst, cnTrn, Ctx().intNewId, Ctx().intOldId, 0, party, stored);
    t.Commit();
    EXPECT_TRUE(Adjusted(receipt).empty());
    EXPECT_EQ(OwnItem(receipt), 300);
    // One row is left, the receipt's item made by the hand-back. Its AgA1Ext is eight blanks, so
    // later searches for the receipt's own item can find it.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT AgA1Ext FROM AgA1").ToString(), "        ")
        << "the settling document's item is no break-up bill";
}

TEST_F(BillWise, BreakupCheckAgainstTheOpeningBalance) {
    // The bills carry just an amount and an effect, where 1 is debit and 2 is credit.
    auto draft = [](std::vector<std::pair<double, int>> bills) {
        BreakupDraft d;
        for (auto [amount, effect] : bills) d.bills.push_back({.amount = amount, .effect = effect});
        return d;
    };
    const std::string more =
        "The amount you entered is more than the opening balance amount of this account.";
    const std::string notMatching =
        "The amount you entered is not matching the opening balance amount of this account.";
    // Bills must net to the opening balance on the same side. 600 + 400 debit fits 1000 Dr; 900
    // does not, nor does 1000 debit against a credit balance. A net of 0 passes whatever the
    // balance is.
    EXPECT_EQ(CheckBreakup(1000, "Dr", draft({{600, 1}, {400, 1}})), "");
    EXPECT_EQ(CheckBreakup(1000, "Dr", draft({{600, 1}, {300, 1}})), more);
    EXPECT_EQ(CheckBreakup(1000, "Cr", draft({{600, 1}, {400, 1}})), notMatching);
    EXPECT_EQ(CheckBreakup(1000, "Dr", draft({{500, 1}, {500, 2}})), "") << "bills netting to nothing";
    EXPECT_EQ(CheckBreakup(300, "Dr", draft({{300, 0}})), "") << "a kind of no side counts as debit";
}

// A row the caller read and another desk deleted before the write: the write
// refuses, where it used to skip the row or add it afresh.
TEST_F(BillWise, ARowDeletedOnAnotherDeskIsNotRewritten) {
    const BwDoc bill = Doc(kPurchase, 1, "2", 400);
    Save(bill, 1);
    Save(Doc(kSale, 10, "1", 300), 1);
    const std::int64_t item = FindOwnItem(cnTrn, KeyOf(bill), "2");
    const std::vector<Adjustment> against = AdjustmentsAgainst(cnTrn, item);
    ASSERT_EQ(against.size(), 1u);
    // Both rows are read into copies before anything is deleted, so each write below works from
    // what the caller last saw.
    OpenItem o = *LoadItem(cnTrn, item);
    Adjustment a = against[0];
    struct Case {
        const char* name;
        const char* otherDesk;
        long long key;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"open item", "DELETE FROM AgA1 WHERE AgA1Id = ?", static_cast<long long>(item),
         [&] { WriteItem(cnTrn, o); }},
        {"adjustment", "DELETE FROM AgA2 WHERE AgA2Id = ?", static_cast<long long>(a.aga2Id),
         [&] { WriteAdjustment(cnTrn, a); }},
    };
    // The cases share one file and run in order: the item is already gone when the adjustment's
    // turn comes. The count is therefore taken anew after each delete.
    for (const Case& c : cases) {
        co.exec(TestCompany::kTrn, c.otherDesk, {c.key});
        const long long before = Rows("AgA1") + Rows("AgA2");
        {
            db::Transaction t(cnTrn);
            EXPECT_THROW(c.write(), SaveClash) << c.name;
        }
        EXPECT_EQ(Rows("AgA1") + Rows("AgA2"), before) << c.name;
    }
}

// BillWiseRow is a template so that the test below runs once for each row type, with the fixture's
// company made new each time.
template <class Row>
class BillWiseRow : public BillWise {};
using BillWiseRowTypes = ::testing::Types<rows::AgA1, rows::AgA2>;
TYPED_TEST_SUITE(BillWiseRow, BillWiseRowTypes);

TYPED_TEST(BillWiseRow, HoldsEveryColumn) {
    // The base class depends on the template argument, so the connection has to be named through
    // this.
    testing_support::ExpectEveryColumnComesBack<TypeParam>(this->cnTrn);
}

}  // namespace
