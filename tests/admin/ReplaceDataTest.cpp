// Replacing a product or an account in the year's data.
#include <gtest/gtest.h>

#include "admin/ReplaceData.h"
#include "admin/frmData.h"
#include "admin/frmDataMng.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/admin/YearCompany.h"

using namespace ui;

namespace {

// Two products and two accounts with near-identical names but distinct codes, so that a
// replacement hitting the wrong one shows up. The tests go either through the window or straight
// to the admin functions it stands for.
class ReplaceData : public YearCompany {
protected:
    ReplaceData() {
        oldPrd = co.addProduct("Bolt-M8");
        newPrd = co.addProduct("Bolt M8");
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'B1' WHERE PrdId = ?", {oldPrd});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'B2' WHERE PrdId = ?", {newPrd});
        // The second argument is the account group: 5 for the old account and 4 for the new. The
        // group must change along with the account, which the tests can see only because the two
        // differ.
        oldAct = co.addAccount("Steel Traders", 5);
        newAct = co.addAccount("Steel Traders Pvt", 4);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'ST1' WHERE ActId = ?", {oldAct});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'ST2' WHERE ActId = ?", {newAct});
    }
    frmDataMng& Open() {
        user.menu(*MainWindow().Menu("mnuDatMng1"));
        user.click(Get<frmData>("frmData").cmd9);
        return Get<frmDataMng>("frmDataMng");
    }
    // The code is looked up on Return, so a box that the lookup raises has to be expected before
    // this is called.
    void Enter(TextBox& box, const std::string& text) {
        user.type(box, text);
        user.press(vbKeyReturn);
    }
    // The statement needs exactly one placeholder, which takes the key. It runs on the transaction
    // file; counts in the master file go through Count with kMst.
    long long On(const std::string& sql, long key) { return Count(kTrn, sql, {key}); }
    long oldPrd = 0, newPrd = 0, oldAct = 0, newAct = 0;
};

TEST_F(ReplaceData, TheWindowChecksItsCodesAndReplacesInEveryTransaction) {
    OpStk(oldPrd, 5, 2);
    Moved(1, Day(2024, 5, 1), oldPrd, 4, 6);
    // Ex1 holds the product in ExPrdId, not in PrdId as the other tables do, which is why it gets
    // a check of its own below.
    co.exec(kTrn, "INSERT INTO Ex1 (Ex1Id, NewId, OldId, ExDocId, ExPrdId) VALUES (1, 1, 1, 1, ?)", {oldPrd});
    frmDataMng& f = Open();
    EXPECT_EQ(f.cmbTrn.Text(), "All transacations");
    EXPECT_FALSE(f.txtPrdCode1.Enabled());
    user.click(f.cmdReplace);  // nothing ticked: nothing, no box

    user.tick(f.chPrd);
    co.expectMsg("There is no Product with this Code.");
    Enter(f.txtPrdCode1, "ZZ");
    // After a failed lookup the focus stays on the code box, so that the code can be corrected at
    // once.
    EXPECT_EQ(ActiveControl(), &f.txtPrdCode1);
    // Emptied without a Return, so no lookup runs and the missing product is first noticed by the
    // Replace button.
    f.txtPrdCode1.SetText("");
    co.expectMsg("Enter Product 1.");
    user.click(f.cmdReplace);
    // The stored code is B1: case does not matter in the lookup.
    Enter(f.txtPrdCode1, "b1");
    EXPECT_EQ(f.cmbPrd1.Text(), "Bolt-M8");
    Enter(f.txtPrdCode2, "B'2");  // the apostrophe is dropped
    EXPECT_EQ(f.cmbPrd2.Text(), "Bolt M8");
    co.expectMsg("Replaced 'Bolt-M8' by 'Bolt M8'");
    user.click(f.cmdReplace);
    for (const char* t : {"SPDet", "SF2", "OpStk"})
        EXPECT_EQ(On(std::string("SELECT COUNT(*) FROM ") + t + " WHERE PrdId = ?", oldPrd), 0) << t;
    EXPECT_EQ(On("SELECT COUNT(*) FROM Ex1 WHERE ExPrdId = ?", newPrd), 1);
    EXPECT_TRUE(f.Visible());
}

TEST_F(ReplaceData, SalesInvoicesAloneLeaveReceiptsAndOpeningStock) {
    OpStk(oldPrd, 5, 2);
    Moved(1, Day(2024, 5, 1), oldPrd, 4, 6);
    Moved(165, Day(2024, 6, 1), oldPrd, 1, 9);
    // Two movements exist, of kinds 1 and 165, and this scope takes only the second. Each count of
    // 1 left on the old product is thus the kind 1 document, and a replacement that ignored the
    // scope would make it 0.
    admin::ReplaceProduct(Ctx().cnTrn, oldPrd, newPrd, admin::ReplaceScope::SalesInvoices);
    EXPECT_EQ(On("SELECT COUNT(*) FROM SPDet WHERE PrdId = ?", oldPrd), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM SF2 WHERE PrdId = ?", oldPrd), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM OpStk WHERE PrdId = ?", oldPrd), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM SPDet WHERE PrdId = ?", newPrd), 1);
}

TEST_F(ReplaceData, AnAccountMovesWithItsGroupAndOpenItems) {
    // The same account stands on both sides of the document, so one row shows whether both account
    // and group pairs are followed.
    co.exec(kTrn,
            "INSERT INTO SP (SPId, NewID, OldId, DocId, Act1Id, Grp1Id, Act2Id, Grp2Id) VALUES (1, 1, 1, "
            "165, ?, 5, ?, 5)",
            {oldAct, oldAct});
    co.exec(kTrn, "INSERT INTO File1 (File1Id, NewId, OldId, ActId, GrpId) VALUES (1, 1, 1, ?, 5)", {oldAct});
    co.exec(kTrn, "INSERT INTO AgA1 (AgA1Id, ActId, GrpId) VALUES (1, ?, 5)", {oldAct});
    co.exec(kTrn, "INSERT INTO AgA2 (AgA2Id, ActId, GrpId) VALUES (1, ?, 5)", {oldAct});
    OpBal(oldAct, 10);
    co.exec(kMst, "INSERT INTO PrtyWRate (PrtyWRateId, NewID, ActId) VALUES (1, 1, ?)", {oldAct});

    // By itself: the groups re-stamped, the keys unchanged.
    co.exec(kMst, "UPDATE ActMst SET ActGrpId = 19 WHERE ActId = ?", {oldAct});
    // The account's group was just changed to 19 while the rows still carry 5. Replacing an
    // account by itself therefore brings the stored groups into line with the master.
    admin::ReplaceAccount(Ctx().cnMst351, Ctx().cnTrn, oldAct, oldAct);
    EXPECT_EQ(On("SELECT COUNT(*) FROM SP WHERE Act1Id = ? AND Grp1Id = 19 AND Grp2Id = 19", oldAct), 1);

    admin::ReplaceAccount(Ctx().cnMst351, Ctx().cnTrn, oldAct, newAct);
    EXPECT_EQ(On("SELECT COUNT(*) FROM SP WHERE Act1Id = ? AND Act2Id = Act1Id AND Grp1Id = 4", newAct), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM File1 WHERE ActId = ? AND GrpId = 4", newAct), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND GrpId = 4", newAct), 1);
    EXPECT_EQ(On("SELECT COUNT(*) FROM AgA2 WHERE ActId = ? AND GrpId = 4", newAct), 1);
    // In OpBal the group column is called ActGrpId, not GrpId, so it needs its own handling.
    EXPECT_EQ(On("SELECT COUNT(*) FROM OpBal WHERE ActId = ? AND ActGrpId = 4", newAct), 1);
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM PrtyWRate WHERE ActId = ?", {newAct}), 1);
    // Only references move: the old account's own master row stays.
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM ActMst WHERE ActId = ?", {oldAct}), 1);
}

TEST_F(ReplaceData, AFailureRollsBackItsFileAndTheYearGoesFirst) {
    co.exec(kTrn, "INSERT INTO File1 (File1Id, NewId, OldId, ActId, GrpId) VALUES (1, 1, 1, ?, 5)", {oldAct});
    co.exec(kMst, "INSERT INTO PrtyWRate (PrtyWRateId, NewID, ActId) VALUES (1, 1, ?)", {oldAct});
    co.exec(kTrn, "CREATE TRIGGER Refuse BEFORE UPDATE ON File1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OpBal(oldAct, 10);
    // The refused File1 update must leave both files as they were: the opening balance keeps the
    // old account, and the master file is not changed either.
    EXPECT_THROW(admin::ReplaceAccount(Ctx().cnMst351, Ctx().cnTrn, oldAct, newAct), db::Error);
    EXPECT_EQ(On("SELECT COUNT(*) FROM OpBal WHERE ActId = ?", oldAct), 1);
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM PrtyWRate WHERE ActId = ?", {oldAct}), 1);

    co.exec(kTrn, "DROP TRIGGER Refuse");
    // Now the refusal sits in the master file. The year's rows are already replaced and stay so
    // (File1 has the new account), while PrtyWRate keeps the old one: each file is rolled back by
    // itself, not both together.
    co.exec(kMst,
            "CREATE TRIGGER Refuse BEFORE UPDATE ON PrtyWRate BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmDataMng& f = Open();
    user.tick(f.chAct);
    Enter(f.txtActCode1, "ST1");
    Enter(f.txtActCode2, "ST2");
    co.expectMsgContaining("(Replacing accounts) refused");
    user.click(f.cmdReplace);
    EXPECT_EQ(On("SELECT COUNT(*) FROM File1 WHERE ActId = ?", newAct), 1);
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM PrtyWRate WHERE ActId = ?", {oldAct}), 1);
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM ActMst WHERE ActId = ?", {oldAct}), 1);
}

TEST_F(ReplaceData, AnEmptiedNameClearsTheChoiceAndAnAccountGoneIsRefused) {
    frmDataMng& f = Open();
    user.tick(f.chAct);
    Enter(f.txtActCode1, "ST1");
    // Choosing by name is the other way in: Return in the name box fills the code box beside it.
    const auto pick = [&] {
        user.type(f.cmbAct2, "Steel Traders Pvt");
        user.press(vbKeyReturn);
    };
    pick();
    EXPECT_EQ(f.txtActCode2.Text(), "ST2");
    f.cmbAct2.SetText("");
    user.focus(f.cmbAct2);
    user.press(vbKeyReturn);
    // Tag must be emptied along with the text; checking the text alone would miss a choice left
    // behind in it.
    EXPECT_EQ(f.txtActCode2.Tag(), "");
    EXPECT_EQ(f.txtActCode2.Text(), "");
    pick();
    // The account goes after it was chosen, so the button has to look it up again and cannot rely
    // on the earlier choice.
    co.exec(kMst, "DELETE FROM ActMst WHERE ActId = ?", {newAct});
    co.expectMsg("There is no Account with this code.");
    user.click(f.cmdReplace);
    EXPECT_EQ(On("SELECT COUNT(*) FROM File1 WHERE ActId = ?", newAct), 0);
}

}  // namespace
