// Deleting a company's data from the data management window.
#include <gtest/gtest.h>

#include "admin/frmDelDat.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "tests/admin/YearCompany.h"

using namespace ui;

namespace {

class DeleteData : public YearCompany {
protected:
    DeleteData() {
        account = co.addAccount("Steel Traders", 5);
        product = co.addProduct("Bolt M8");
        co.exec(kMst,
                "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (31, 'Agents', "
                "'LIAB', 1)");
        // One row belongs to account 1, which is kept, so a later count of 0 shows that ActDet is
        // emptied whole and not just for the deleted accounts.
        co.exec(kMst, "INSERT INTO ActDet (ActId, MName) VALUES (1, 'Cash'), (?, 'Steel')", {account});
        OpBal(account, 100);
        OpStk(product, 5, 2);
        Moved(1, Day(2024, 5, 1), product, 4, 6);
        // An item of one of the year's vouchers.
        co.exec(kTrn, "INSERT INTO AgA1 (AgA1Id, ActId, File1Id) VALUES (1, ?, 7)", {account});
        // DocType '1' is a document's offer and '2' an order's; the deletions below tell them
        // apart by it.
        co.exec(kTrn, "INSERT INTO LnkNew1 (LnkNew1Id, NewId, DocType) VALUES (1, 1, '1'), (2, 1, '2')");
        co.exec(kTrn,
                "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, PrdId, Qty) VALUES (1, 1, ?, 1), (2, 2, ?, 1)",
                {product, product});
    }
    frmDelDat& Open() { return co.open<frmDelDat>(); }
    // The option must sit directly on an open frmDelDat, since its Parent() is cast and used at
    // once. Both messages are expected before the click because the boxes appear while it runs.
    // The window must have unloaded itself afterwards, so a further deletion needs a new Open().
    void Delete(OptionButton& option) {
        frmDelDat& f = *dynamic_cast<frmDelDat*>(option.Parent());
        user.click(option);
        co.expectMsgContaining("Are you sure you want to delete data?", vbYes);
        co.expectMsg("Deleted sucessfully complete data.");
        user.click(f.cmdYes);
        EXPECT_FALSE(f.Loaded());
    }
    // The table text is pasted in after FROM, so a caller may add a WHERE clause to it.
    long long Rows(const std::string& file, const std::string& table) {
        return Count(file, "SELECT COUNT(*) FROM " + table);
    }
    long account = 0, product = 0;
};

TEST_F(DeleteData, NoEnterAndEscDeleteNothing) {
    frmDelDat& f = Open();
    EXPECT_EQ(f.Caption(), "Delete Data");
    EXPECT_TRUE(f.optActTrn.Value());
    // The question names what goes and what stays.
    co.expectMsgContaining(
        "Are you sure you want to delete data?\n\nThis deletes every account and account group but the "
        "reserved ones",
        vbNo);
    user.click(f.cmdYes);
    EXPECT_NE(co.dialogs.boxes().back().Prompt.find("PLA entries"), std::string::npos);
    EXPECT_TRUE(f.Visible());
    user.press(vbKeyEscape);
    EXPECT_FALSE(f.Loaded());
    frmDelDat& g = Open();
    // Enter on an option closes the window just as Esc does; no question is expected here, and the
    // fixture's rows must still be there.
    user.focus(g.optTrn);
    user.press(vbKeyReturn);
    EXPECT_FALSE(g.Loaded());
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    EXPECT_EQ(Rows(kMst, "ActMst WHERE ActId = " + std::to_string(account)), 1);
}

TEST_F(DeleteData, AccountsGoWithTheTransactionsButTheReservedOnesStay) {
    db::Connection mst = Ctx().cnMst;
    // Takes a key in a transaction of its own and commits it, so the key counts as used when the
    // next one is drawn.
    const auto key = [&] {
        db::Transaction t(mst);
        const long k = db::NextKey(mst, "ActMst", "ActId");
        t.Commit();
        return k;
    };
    const long before = key();
    Delete(Open().optActTrn);
    EXPECT_EQ(Rows(kMst, "ActMst WHERE ActId > 30"), 0);
    EXPECT_EQ(Rows(kMst, "ActMst WHERE ActId = 1"), 1);
    EXPECT_EQ(Rows(kMst, "ActGrpMst WHERE ActGrpId > 30"), 0);
    EXPECT_EQ(Rows(kMst, "ActGrpMst WHERE ActGrpId = 24"), 1);
    EXPECT_EQ(Rows(kMst, "ActDet"), 0);
    EXPECT_EQ(Rows(kMst, "PrdMst"), 1);
    for (const char* t : {"SP", "SPDet", "SF1", "SF2", "OpBal", "OpStk", "AgA1"})
        EXPECT_EQ(Rows(kTrn, t), 0) << t;
    // The offers of documents go, the orders' stay.
    EXPECT_EQ(Rows(kTrn, "LnkNew1"), 1);
    EXPECT_EQ(Rows(kTrn, "LnkNew2 WHERE LnkNew1Id = 2"), 1);
    // The accounts with the high ids are gone, yet the next key still lies above the one drawn
    // before, so a deleted account's id is not given out again.
    EXPECT_GT(key(), before);
}

TEST_F(DeleteData, ProductsTransactionsOrOnlyTheOpeningStock) {
    // Opening stock goes first because this choice leaves SP and OpBal alone, which gives the
    // second deletion something to remove.
    Delete(Open().optDelOpStk);
    EXPECT_EQ(Rows(kTrn, "OpStk"), 0);
    EXPECT_EQ(Rows(kTrn, "OpBal"), 1);
    EXPECT_EQ(Rows(kTrn, "SP"), 1);

    Delete(Open().optPrdTrn);
    for (const char* t : {"PrdMst", "PrdGrpMst", "PrdMst1", "PrdSource", "PrtyWRate"})
        EXPECT_EQ(Rows(kMst, t), 0) << t;
    EXPECT_EQ(Rows(kMst, "ActMst WHERE ActId = " + std::to_string(account)), 1);
    EXPECT_EQ(Rows(kTrn, "SP"), 0);
}

TEST_F(DeleteData, TransactionsKeepTheRecordsThatNameNoDeletedDocument) {
    // Read before the deletion, while the fixture's single SP row still exists; the duty line
    // below needs its id.
    const long bill = Count(kTrn, "SELECT SPId FROM SP");
    // Carried from an earlier year: a pending bill and a challan's offer; the
    // opening balance's own item goes with the balance.
    co.exec(
        kTrn,
        "INSERT INTO AgA1 (AgA1Id, ActId, File1Id, DocId, DocAmt) VALUES (2, ?, 0, 165, 300), (3, ?, 0, -1, "
        "100)",
        {account, account});
    // Row 1 names voucher 7 and goes, although its item 2 stays. Row 3 names no voucher but hangs
    // on item 1, which goes. Only row 2 has a kept item and no voucher.
    co.exec(kTrn,
            "INSERT INTO AgA2 (AgA2Id, AgA1Id, File1Id, AdjAmt) VALUES (1, 2, 7, 100), (2, 2, 0, 50), "
            "(3, 1, 0, 10)");
    // Of DocType '1' like the fixture's first offer, but marked as carried, so it must survive
    // where that one goes.
    co.exec(kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, DocType, TrnId, Carried) VALUES (3, 1, '1', 900, 1)");
    // A bill's duty line and a debit entry; PLA entries of both.
    co.exec(kTrn, "INSERT INTO Ex1 (Ex1Id, ExTrnId, ExAmt) VALUES (1, ?, 80), (2, 0, 500)", {bill});
    co.exec(kTrn, "INSERT INTO PLA (PLAId, Ex1Id, File1Id, CrAmtEX) VALUES (1, 0, 7, 1000), (2, 2, 0, 0)");
    Delete(Open().optTrn);
    EXPECT_EQ(Rows(kTrn, "SP"), 0);
    // Item 1 goes with voucher 7 and item 3, with DocId -1, goes with the opening balance. Item 2,
    // the pending bill of 300, stays.
    EXPECT_EQ(Rows(kTrn, "AgA1"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT AgA1Id FROM AgA1"), 2);
    EXPECT_EQ(Rows(kTrn, "AgA2"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT AgA2Id FROM AgA2"), 2);
    EXPECT_EQ(Rows(kTrn, "Ex1"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT Ex1Id FROM Ex1"), 2);
    // Both PLA rows stay, even row 1, which names voucher 7. In Ex1, by contrast, row 1 goes with
    // its bill and row 2, whose ExTrnId is 0, stays.
    EXPECT_EQ(Rows(kTrn, "PLA"), 2);
    EXPECT_EQ(Rows(kTrn, "LnkNew1 WHERE LnkNew1Id IN (2, 3)"), 2);
    EXPECT_EQ(Rows(kTrn, "LnkNew1"), 2);
}

TEST_F(DeleteData, MastersStayWhileAnotherYearHoldsTransactions) {
    const admin::Generated next = NextYear();
    // A single voucher in the next year's own database is enough to make that year count as
    // holding transactions.
    co.exec(next.dbName, "INSERT INTO File1 (File1Id, NewId, OldId) VALUES (1, 1, ?)", {next.oldId});
    frmDelDat& f = Open();
    co.expectMsgContaining("Are you sure you want to delete data?", vbYes);
    co.expectMsgContaining("01-Apr-2025 To 31-Mar-2026 (T12.sdb) still holds transactions");
    user.click(f.cmdYes);
    // The refusal comes after the Yes and leaves the window open, so the same f serves for the
    // second attempt. SP still has its row: the refused choice did not delete the transactions
    // either.
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    // The year's transactions alone may still go.
    Delete(f.optTrn);
    EXPECT_EQ(Rows(kTrn, "SP"), 0);
}

TEST_F(DeleteData, AnotherDesksLockDeletesNothing) {
    frmDelDat& f = Open();
    user.click(f.optTrn);
    co.expectMsgContaining("Are you sure you want to delete data?", vbYes);
    // The other desk holds its lock across the click and gives it up before the rows are counted.
    // Only the question is expected, not the closing message, and the window stays open.
    testing_support::AnotherDesk desk(co, kTrn, &Ctx().cnTrn);
    user.click(f.cmdYes);
    desk.release();
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    EXPECT_TRUE(f.Visible());
}

}  // namespace
