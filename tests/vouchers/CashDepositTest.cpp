/*
 * Runs the cash deposit functions straight against a test company's files, with no window in
 * between. Deposits are built in memory with Dep and Counted, written through SaveD and read back
 * through Stored or by counting rows in File1, File2 and File4. The save fills in the deposit's
 * key, so a test has to save before it can look anything up or delete. Saving the same object
 * again is an edit of the stored deposit, not a new one.
 */
#include "document/core/DocContext.h"
#include "vouchers/CashDeposit.h"

#include <gtest/gtest.h>

#include "document/core/DocScope.h"
#include "platform/db/Transaction.h"
#include "tests/vouchers/VoucherCompany.h"

namespace {

using namespace vouchers;

class Deposits : public VoucherCompany {
protected:
    CashDeposit Dep(double amount, std::vector<Denomination> notes, long no = 1) {
        CashDeposit d;
        d.head.docPref = "D";
        d.head.docNo = no;
        d.head.docDate = Day(6, 3);
        d.bankId = bank;
        d.grpId = 3;
        d.amount = amount;
        d.notes = std::move(notes);
        return d;
    }
    // Starts from the master's full list with every count at zero, so the notes not named here
    // stay as uncounted rows. The coins figure is a sum of money, not a number of pieces:
    // Counted(2, 3, 12.5) is 1000 + 300 + 12.5 = 1312.5.
    std::vector<Denomination> Counted(double n500, double n100, double coins) {
        std::vector<Denomination> all = EmptyCount(NoteList(Ctx().cnMst));
        for (Denomination& d : all) {
            if (d.note == "500") d.nos = n500;
            if (d.note == "100") d.nos = n100;
            if (d.note == kCoinsNote) d.nos = coins;
        }
        return all;
    }
    // The deposit is taken by reference because the save writes back into it: the key, and the
    // number when the wanted one is taken.
    void SaveD(CashDeposit& d) {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        SaveDeposit(files, scope, d);
    }
    // EXPECT_TRUE does not stop the test, so a deposit that is not found yields an empty list here
    // instead of a read through an empty optional.
    std::vector<Denomination> Stored(long key) {
        auto d = LoadDeposit(document::CurrentDocFiles(), key);
        EXPECT_TRUE(d);
        return d ? d->notes : std::vector<Denomination>{};
    }
};

TEST_F(Deposits, NoteMasterIsDeliveredHighestFirstCoinsLast) {
    EXPECT_EQ(NoteList(Ctx().cnMst),
              (std::vector<std::string>{"1000", "500", "100", "50", "20", "10", "5", "2", "1", "-1"}));
    EXPECT_EQ(NoteCaption("-1"), "Coins");
    EXPECT_EQ(NoteOfCaption(" coins "), "-1");
    EXPECT_EQ(NoteOfCaption("500"), "500");
}

TEST_F(Deposits, ChecksAndTotals) {
    struct Case {
        CashDeposit d;
        std::optional<std::string> field;
        std::string text;
    };
    // The amount is set and no notes are counted, so the bank is the one thing left to refuse.
    CashDeposit noBank = Dep(10, {});
    noBank.bankId = 0;
    // The counted notes come to 1312.5, so an amount one paisa lower, 1312.49, is already refused.
    // The match is asked for only once something is counted.
    const std::vector<Case> cases = {
        {noBank, "txtBnkCode", "Enter Account name."},
        {Dep(0, Counted(0, 0, 0)), "txtAmt", "Amount can not be zero."},
        {Dep(1300, Counted(2, 3, 12.5)), "txtAmt", "Total Amount is not matching."},
        {Dep(1312.49, Counted(2, 3, 12.5)), "txtAmt", "Total Amount is not matching."},
        {Dep(1312.50, Counted(2, 3, 12.5)), std::nullopt, ""},
        {Dep(777.77, Counted(0, 0, 0)), std::nullopt, ""},  // counting is optional
    };
    for (const Case& c : cases) {
        const auto r = CheckDeposit(c.d);
        // Must be an ASSERT: the lines below read both optionals and rely on them being filled
        // together.
        ASSERT_EQ(r.has_value(), c.field.has_value()) << c.text << " " << c.d.amount;
        if (r) {
            EXPECT_EQ(r->field, *c.field);
            EXPECT_EQ(r->text, c.text);
        }
    }
    EXPECT_DOUBLE_EQ(DenominationTotal(Dep(0, Counted(2, 3, 12.5))), 1312.5);
}

TEST_F(Deposits, UncountedSavesOneCoinsRow) {
    CashDeposit d = Dep(5000, Counted(0, 0, 0));
    SaveD(d);
    // With nothing counted the zero rows are dropped except for the coins row, which stays at 0
    // and does not take over the 5000.
    EXPECT_EQ(Stored(d.head.key), (std::vector<Denomination>{{"-1", 0}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '62' AND ActId = ? AND "
                    "ActEffect = '1' AND DocAmt = 5000 AND ChqNo = '' AND DrawnBank = 0",
                    {d.head.key, bank}),
              1);
    // The cash account's line carries the opposite effect to the bank's header, for the same
    // amount.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActId = 1 AND GrpId = 2 AND "
                    "ActEffect = '2' AND Amt = 5000",
                    {d.head.key}),
              1);
}

TEST_F(Deposits, OnlyCountedNotesAreStoredAndEditBringsTheRestBack) {
    CashDeposit d = Dep(1312.5, Counted(2, 3, 12.5));
    SaveD(d);
    const std::vector<Denomination> stored = Stored(d.head.key);
    EXPECT_EQ(stored, (std::vector<Denomination>{{"500", 2}, {"100", 3}, {"-1", 12.5}}));
    // Stored rows keep their place at the front and the master's other notes follow in master
    // order, which is why "-1" comes before "1000" here.
    const auto back = WithMissingNotes(stored, NoteList(Ctx().cnMst));
    std::vector<std::string> order;
    for (const auto& n : back) order.push_back(n.note);
    EXPECT_EQ(order, (std::vector<std::string>{"500", "100", "-1", "1000", "50", "20", "10", "5", "2", "1"}));
    // A note stored as "0500" is still the 500.
    EXPECT_EQ(WithMissingNotes({{"0500", 1}}, {"500", "-1"}).size(), 2u);
}

TEST_F(Deposits, EverySaveRewritesTheCashLineAndNotesUnderNewKeys) {
    CashDeposit d = Dep(600, Counted(1, 1, 0));
    SaveD(d);
    // The line's key is kept to show that the second save replaces the row: an update in place
    // would leave the key as it was.
    const long firstLine = static_cast<long>(
        co.value(TestCompany::kTrn, "SELECT File2Id FROM File2 WHERE File1Id = ?", {d.head.key}).ToLong());
    d.notes = Counted(0, 7, 0);
    d.amount = 700;
    SaveD(d);
    const long secondLine = static_cast<long>(
        co.value(TestCompany::kTrn, "SELECT File2Id FROM File2 WHERE File1Id = ?", {d.head.key}).ToLong());
    EXPECT_GT(secondLine, firstLine);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {d.head.key}), 1);
    EXPECT_EQ(Stored(d.head.key), (std::vector<Denomination>{{"100", 7}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocId = '62' AND DocAmt = 700"), 1);
}

TEST_F(Deposits, TakenNumberGivesWayAndDeleteRemovesAll) {
    CashDeposit a = Dep(10, {});
    CashDeposit b = Dep(20, {});
    SaveD(a);
    SaveD(b);
    // Both deposits asked for D 1. The second save moves on to 2 and reports it through the
    // object.
    EXPECT_EQ(b.head.docNo, 2);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    DeleteDeposit(files, a.head.key);
    for (const char* t : {"File1", "File2", "File4"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t + " WHERE File1Id = ?", {a.head.key}), 0)
            << t;
    // The other deposit is untouched. Its note list was empty, yet it has one File4 row, just as
    // an all-zero count has.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File4 WHERE File1Id = ?", {b.head.key}), 1);
}

TEST_F(Deposits, EditOfADepositDeletedElsewhereWritesNothing) {
    CashDeposit d = Dep(10, {});
    SaveD(d);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    DeleteDeposit(files, d.head.key);
    // The object still carries the key of the deleted deposit, so this save is an edit of
    // something that is gone.
    d.amount = 30;
    EXPECT_THROW(SaveD(d), document::DocumentGone);
    // No key in the condition: the whole table has to be empty, so a line written under a fresh
    // key would show up too.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File4"), 0);
}

}  // namespace
