// The recalculation window walked as the accountant uses it: from the data
// management menu, its boxes, the question between sales and purchase, the
// notices of missing form settings and its closing messages.
#include <gtest/gtest.h>

#include "admin/FrmRecalc.h"
#include "admin/frmData.h"
#include "app/Forms.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// The program's own windows and bindings, as the menu reaches them.
class RecalcWindow : public testing_support::InArea<app::RegisterForms> {
protected:
    // Every option of the sales bill's form settings given: no notices.
    void SettingsGiven() {
        // The subquery takes the next key: one above the highest, or 1 in an empty table, where
        // max gives null and ifnull turns it into 0. Without this row each group that is run
        // raises the four notices.
        co.exec(
            kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES ((SELECT "
            "ifnull(max(FormDefId), 0) + 1 FROM FormDef), 1, ?, 'mnuSales1', 'frmSalBilNew', '1111111111')",
            {Ctx().intOldId});
    }
    FrmRecalc& Open() {
        user.menu(*MainWindow().Menu("mnuDatMng1"));
        auto& data = Get<frmData>("frmData");
        EXPECT_TRUE(data.cmdRecal.Enabled());
        user.click(data.cmdRecal);
        // Boxes raised on the way in are dropped, so that a test can count boxes, or read the
        // front one, starting from the window's own first box.
        dialogs.clearBoxes();
        return Get<FrmRecalc>("FrmRecalc");
    }
    // A sales bill of one line with its voucher, as a save leaves it.
    void SavedBill(long id, int docId) {
        const long party = co.addAccount("PARTY " + std::to_string(id));
        // The id is both key and document number here, and the key of each row below as well, so a
        // test can use an id only once. Act2Id is fixed at 2, the account on which the rebuilt
        // voucher line is later expected.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id) VALUES "
                "(?, 'A', "
                "?, 1, ?, ?, '2024-04-10', ?, 2)",
                {id, id, Ctx().intOldId, docId, party});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, 2, 50)",
                {id, id, co.addProduct("P" + std::to_string(id))});
        // The voucher header starts with an amount of 1, while the bill's line comes to 2 x 50 =
        // 100. The amount therefore tells a recalculated voucher (100) from an untouched or rolled
        // back one (1). No File2 row is written with it.
        co.exec(kTrn,
                "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, ActId, ActEffect, DocAmt) "
                "VALUES "
                "(?, ?, 'A', ?, 1, ?, ?, '1', 1)",
                {id, std::to_string(docId), id, Ctx().intOldId, party});
        // MdlFrTrnId holds the bill's key and EngnFrTrnId the voucher's, which ties the two
        // together. Both are the same number here.
        co.exec(kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, ?, "
                "1, ?)",
                {id, id, id});
    }
    // Kept in the order in which a group raises them, since the test queues them from first to
    // last.
    static constexpr const char* kNotices[] = {
        "You have not defined that how the discount is to be calculated.Please go the menu "
        "'Administration\\Settings & Definitions\\Entry Form Setting' and select 'Discount options'",
        "You had not defined where you want tax, in footer or in products.",
        "You have not defined Free Qty should be given or not.Please go the menu "
        "'Administration\\Settings & Definitions\\Entry Form Setting' and select 'Free Qty Option'",
        "You have not defined Exempted Rate should be or not.Please go the menu "
        "'Administration\\Settings & Definitions\\Entry Form Setting' and select 'Exempted Rate Option'"};
};

TEST_F(RecalcWindow, OpensWithFourBoxesUsable) {
    FrmRecalc& f = Open();
    EXPECT_EQ(f.Caption(), "Recalculate Utility");
    EXPECT_EQ(f.Width(), 5505);
    EXPECT_EQ(f.Height(), 3885);
    for (CheckBox* box : {&f.ChkSales, &f.chkSalEx, &f.ChkPur, &f.ChkPurExc}) EXPECT_TRUE(box->Enabled());
    for (CheckBox* box : {&f.ChkSalRet, &f.ChkPurRet, &f.ChkGRN, &f.ChkDc}) EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(f.ProgressBar1.Visible());
    EXPECT_FALSE(f.ProgressBar2.Visible());

    // The expected box is named before the click, because it comes up and is answered while the
    // click is still running.
    co.expectMsg("Please Select at least one Transaction.");
    user.click(f.CmdReCalc);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Massage");
}

TEST_F(RecalcWindow, SalesRecalculatedFromTheMenuWithTheVoucherRebuilt) {
    SettingsGiven();
    SavedBill(1, 165);
    FrmRecalc& f = Open();
    user.tick(f.ChkSales);
    co.expectMsg("Recalculation done successfully.");
    user.click(f.CmdReCalc);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT DocAmt FROM File1 WHERE File1Id = 1").ToDouble(), 100);
    // SavedBill wrote no File2 row, so this one can only come from the recalculation. It stands on
    // the bill's Act2Id, 2, and carries the full 100.
    EXPECT_EQ(co.value(kTrn, "SELECT ActId || ' ' || ActEffect FROM File2 WHERE File1Id = 1").ToString(),
              "2 2");
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Amt FROM File2 WHERE File1Id = 1").ToDouble(), 100);
    EXPECT_FALSE(f.ChkSales.Enabled());
    EXPECT_EQ(f.ChkSales.Value(), vbUnchecked);
    // Only the groups not yet run are left.
    user.tick(f.chkSalEx);
    // The only bill is of kind 165, which the excise group does not take, so the second run finds
    // nothing. Had the sales group run again, it would have found the bill.
    co.expectMsg("There is no record for Recalculation");
    user.click(f.CmdReCalc);
}

TEST_F(RecalcWindow, NoToTheQuestionLeavesPurchaseTickedAndSaysNothingMore) {
    SettingsGiven();
    FrmRecalc& f = Open();
    user.tick(f.ChkSales);
    user.tick(f.ChkPur);
    // No bill is saved in this test, so the question comes even when the sales group had nothing
    // to recalculate. The No is given as the answer to the box.
    co.expectMsg("Sales Recalulation is Complited.\rAre you want to continue Purchase Recalulation?", vbNo);
    user.click(f.CmdReCalc);
    EXPECT_FALSE(f.ChkSales.Enabled());
    EXPECT_TRUE(f.ChkPur.Enabled());
    EXPECT_EQ(f.ChkPur.Value(), vbChecked);
    // The question is the only box: after a No there is no closing message.
    EXPECT_EQ(dialogs.boxes().size(), 1U);
}

TEST_F(RecalcWindow, MissingFormSettingsGiveTheFourNoticesOncePerGroup) {
    FrmRecalc& f = Open();
    user.tick(f.ChkSales);
    user.tick(f.chkSalEx);
    for (int group = 0; group < 2; ++group)
        for (const char* text : kNotices) co.expectMsg(text);
    // Two groups with four notices each make eight boxes, and this closing one is the ninth. It
    // comes once for the whole run, not once per group.
    co.expectMsg("There is no record for Recalculation");
    user.click(f.CmdReCalc);
    EXPECT_EQ(dialogs.boxes().front().Title, "Informative message");
}

TEST_F(RecalcWindow, EachExciseGroupMarksTheBillsOfItsKindTaxableFirst) {
    SettingsGiven();
    SavedBill(1, 2);
    SavedBill(2, 1);
    SavedBill(3, 165);
    // All three bills start at 11, so that a change to 1 shows which ones were marked.
    co.exec(kTrn, "UPDATE SP SET STaxType = 11");
    FrmRecalc& f = Open();
    user.tick(f.chkSalEx);
    user.tick(f.ChkPurExc);
    co.expectMsg("Recalculation done successfully.");
    user.click(f.CmdReCalc);
    // The inner ORDER BY puts the bills in key order: 1 (kind 2) and 2 (kind 1) turn to 1, while 3
    // (kind 165) keeps its 11.
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(STaxType, ' ') FROM (SELECT STaxType FROM SP ORDER BY SPId)")
            .ToString(),
        "1 1 11")
        << "the trading sales invoice and purchase voucher marked, the sales bill not";
}

TEST_F(RecalcWindow, AFailedGroupIsRolledBackWithTheLibraryBox) {
    SettingsGiven();
    SavedBill(1, 165);
    // The trigger refuses every update of a voucher header, so the group fails when it comes to
    // write the new amount.
    co.exec(kTrn, "CREATE TRIGGER no_net BEFORE UPDATE ON File1 BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    FrmRecalc& f = Open();
    user.tick(f.ChkSales);
    co.expectMsgContaining("Dorvane library detected following error.");
    user.click(f.CmdReCalc);
    EXPECT_EQ(dialogs.lastBox().Title, "Dorvane internal error (Recalc I.M.R)");
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT DocAmt FROM File1 WHERE File1Id = 1").ToDouble(), 1);
    // The group stays to be run again.
    EXPECT_TRUE(f.ChkSales.Enabled());
}

}  // namespace
