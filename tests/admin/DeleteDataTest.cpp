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
        co.exec(kMst, "INSERT INTO ActDet (ActId, MName) VALUES (1, 'Cash'), (?, 'Steel')", {account});
        OpBal(account, 100);
        OpStk(product, 5, 2);
        Moved(1, Day(2024, 5, 1), product, 4, 6);
        co.exec(kTrn, "INSERT INTO AgA1 (AgA1Id, ActId) VALUES (1, ?)", {account});
        co.exec(kTrn, "INSERT INTO LnkNew1 (LnkNew1Id, NewId, DocType) VALUES (1, 1, '1'), (2, 1, '2')");
        co.exec(kTrn,
                "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, PrdId, Qty) VALUES (1, 1, ?, 1), (2, 2, ?, 1)",
                {product, product});
    }
    frmDelDat& Open() { return co.open<frmDelDat>(); }
    void Delete(OptionButton& option) {
        frmDelDat& f = *dynamic_cast<frmDelDat*>(option.Parent());
        user.click(option);
        co.expectMsg("Are you sure you want to delete data?", vbYes);
        co.expectMsg("Deleted sucessfully complete data.");
        user.click(f.cmdYes);
        EXPECT_FALSE(f.Loaded());
    }
    long long Rows(const std::string& file, const std::string& table) {
        return Count(file, "SELECT COUNT(*) FROM " + table);
    }
    long account = 0, product = 0;
};

TEST_F(DeleteData, NoEnterAndEscDeleteNothing) {
    frmDelDat& f = Open();
    EXPECT_EQ(f.Caption(), "Delete Data");
    EXPECT_TRUE(f.optActTrn.Value());
    co.expectMsg("Are you sure you want to delete data?", vbNo);
    user.click(f.cmdYes);
    EXPECT_TRUE(f.Visible());
    user.press(vbKeyEscape);
    EXPECT_FALSE(f.Loaded());
    frmDelDat& g = Open();
    user.focus(g.optTrn);
    user.press(vbKeyReturn);
    EXPECT_FALSE(g.Loaded());
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    EXPECT_EQ(Rows(kMst, "ActMst WHERE ActId = " + std::to_string(account)), 1);
}

TEST_F(DeleteData, AccountsGoWithTheTransactionsButTheReservedOnesStay) {
    db::Connection mst = Ctx().cnMst;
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
    EXPECT_GT(key(), before);
}

TEST_F(DeleteData, ProductsTransactionsOrOnlyTheOpeningStock) {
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

TEST_F(DeleteData, MastersStayWhileAnotherYearHoldsTransactions) {
    const admin::Generated next = NextYear();
    co.exec(next.dbName, "INSERT INTO File1 (File1Id, NewId, OldId) VALUES (1, 1, ?)", {next.oldId});
    frmDelDat& f = Open();
    co.expectMsg("Are you sure you want to delete data?", vbYes);
    co.expectMsgContaining("01-Apr-2025 To 31-Mar-2026 (T12.sdb) still holds transactions");
    user.click(f.cmdYes);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    // The year's transactions alone may still go.
    Delete(f.optTrn);
    EXPECT_EQ(Rows(kTrn, "SP"), 0);
}

TEST_F(DeleteData, AnotherDesksLockDeletesNothing) {
    frmDelDat& f = Open();
    user.click(f.optTrn);
    co.expectMsg("Are you sure you want to delete data?", vbYes);
    testing_support::AnotherDesk desk(co, kTrn, &Ctx().cnTrn);
    user.click(f.cmdYes);
    desk.release();
    EXPECT_EQ(Rows(kTrn, "SP"), 1);
    EXPECT_TRUE(f.Visible());
}

}  // namespace
