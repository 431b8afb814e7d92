// The TR-6 challan window walked as a user works it: from the excise panel,
// a deposit keyed and saved, the series, the search, an edit, a delete and
// the printed challan.
#include <gtest/gtest.h>

#include <filesystem>

#include "excise/FrmSearchTR6.h"
#include "excise/FrmTR6Chl.h"
#include "excise/Tr6Challan.h"
#include "excise/frmExOptions.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/excise/ExciseCompany.h"

using namespace ui;

namespace {

// Plays a user at the challan window and compares the controls, the stored rows and the printed
// text. Open goes through the menu and the excise panel; New, PayBy, Amount and Save then follow
// the order in which a deposit is keyed. Saved goes round the window and stores a challan through
// SaveTr6, for tests that need some in place beforehand. Message boxes and modal windows are
// answered while the click or key that raises them is still running, so their answers are set up
// before that step.
class Tr6Window : public ExciseCompany {
protected:
    using F = FrmTR6Chl;
    // The edit/delete password, answered whenever it is asked.
    Tr6Window() {
        // The file holds the hash and the handler below types the plain password, so the two texts
        // have to stay alike.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }

    F& Open() {
        user.menu(*MainWindow().Menu("mnuExRpts1"));
        user.click(Get<frmExOptions>("frmExOptions").cmdTR6Ch);
        return Get<F>("FrmTR6Chl");
    }
    // "TR", Enter, Enter, Yes: a new challan of the next number.
    void New(F& f, const std::string& prefix = "TR") {
        user.type(f.txtDocNo(0), prefix);
        user.press(vbKeyReturn);
        co.expectMsg("Do you want to add new challan?", vbYes);
        // The number is left empty, so this Enter asks about a new challan, and Yes fills in the
        // next number of the series.
        user.press(vbKeyReturn);
        user.date(f.dtpDate, Day(5, 10));
    }
    void PayBy(F& f, const std::string& code) {
        user.type(f.txtActCode, code);
        // Enter makes the window take the account up, which also decides whether a cheque number
        // can be typed.
        user.press(vbKeyReturn);
    }
    // The closing "\r" ends the cell's editor; the typed text becomes the cell's amount, as "100"
    // turns into "100.00".
    void Amount(F& f, int row, const std::string& amount) {
        user.cell(f.Fg, row, F::colAmt);
        user.keys(amount + "\r");
    }
    void Save(F& f) {
        co.expectMsg("Voucher Saved.");
        user.click(f.cmdVchr(6));
    }
    // Returns the key that SaveTr6 puts into the voucher, so the caller can find the rows without
    // a search by number.
    long Saved(const std::string& prefix, long no, double amount) {
        vouchers::Voucher v;
        v.head.docPref = prefix;
        v.head.docNo = no;
        v.head.docDate = Day(5, 10);
        v.actId = 1;
        v.grpId = 2;
        v.lines = {{excise::kPlaExciseAccount, 0, "", amount}};
        excise::SaveTr6(document::CurrentDocFiles(), document::CurrentDocScope(), v,
                        excise::HeCessAccount(Ctx().cnMst));
        return v.head.key;
    }
};

TEST_F(Tr6Window, DepositKeyedFromThePanelWritesTheVoucherAndThePla) {
    F& f = Open();
    EXPECT_EQ(f.Caption(), "TR-6 Challan");
    New(f);
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    // The lines stand ready with the deposit accounts.
    ASSERT_EQ(f.Fg.Rows(), 6);
    // Row 0 holds the headings and rows 1 to 4 the deposit accounts. Row 3 is the HE cess, whose
    // account is looked up and so is not compared with a fixed number; row 5 is the empty one for
    // further typing.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colActId), "11");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colActId), "12");
    EXPECT_EQ(f.Fg.TextMatrix(4, F::colActId), "24");
    EXPECT_EQ(f.Fg.TextMatrix(5, F::colActId), "");
    EXPECT_TRUE(f.CmdPrint.Enabled());
    PayBy(f, "CASH");
    EXPECT_FALSE(f.txtChqNo.Enabled());
    Amount(f, 1, "1000");
    Amount(f, 2, "20");
    EXPECT_EQ(f.lblTotal.Caption(), "1020.00");
    Save(f);
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT DocId || '/' || ActEffect || '/' || DocAmt || '/' || DocPref || DocNo FROM File1")
            .ToString(),
        "176/2/1020.0/TR1");
    // The two accounts without an amount are saved as lines too, but the empty fifth row is not.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2"), 4);
    EXPECT_EQ(co.value(kTrn, "SELECT CrAmtEX || '/' || CrAmtET || '/' || CrAmtHe || '/' || PLASrNo FROM PLA")
                  .ToString(),
              "1000.0/20.0/0.0/1");
    // The save leaves the amount in words in the context. With fewer than five characters the
    // start position would wrap round and substr would throw.
    EXPECT_EQ(Ctx().strAmtWords.substr(Ctx().strAmtWords.size() - 5), " Only");
}

// Supplies one missing thing at a time, so the refusals come in the order of the checks: account,
// cheque number, amount.
TEST_F(Tr6Window, RefusalsKeepWhatWasTyped) {
    F& f = Open();
    New(f);
    // Row 4 is the other-deposit account, whose amount does not satisfy the amount check. The
    // voucher thus still fails once account and cheque number are there.
    Amount(f, 4, "100");
    co.expectMsg("Enter Account name.");
    user.click(f.cmdVchr(6));
    PayBy(f, "SBI");
    EXPECT_TRUE(f.txtChqNo.Enabled());
    co.expectMsg("Enter Cheque No.");
    user.click(f.cmdVchr(6));
    user.type(f.txtChqNo, "004512");
    co.expectMsg("Enter amount for atleast one entry.");
    user.click(f.cmdVchr(6));
    EXPECT_EQ(f.Fg.TextMatrix(4, F::colAmt), "100.00");
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File1"), 0);
    // Line 1's account emptied: the rows move up, the cess stays a cess.
    user.cell(f.Fg, 1, F::colName);
    user.keys(" ");
    user.press(vbKeyBack);
    // Backspaces beyond the start of the text change nothing, so the count just has to exceed the
    // length of the name.
    for (int i = 0; i < 40; ++i) user.press(vbKeyBack);
    user.keys("\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colActId), "12");
    Amount(f, 1, "20");
    Save(f);
    // The 20 was typed in row 1, where excise had stood, but is stored under the education cess
    // because the row now holds account 12.
    EXPECT_EQ(co.value(kTrn, "SELECT CrAmtEX || '/' || CrAmtET FROM PLA").ToString(), "0.0/20.0");
    EXPECT_EQ(co.value(kTrn, "SELECT ChqNo FROM File1").ToString(), "004512");
}

TEST_F(Tr6Window, SeriesSearchEditAndDelete) {
    // Numbers 2 and 10 tell numeric order from text order, in which "10" would come before "2".
    const long two = Saved("TR", 2, 200);
    const long ten = Saved("TR", 10, 1000);
    F& f = Open();
    // PageUp on the last of the series stays on it.
    user.type(f.txtDocNo(0), "TR");
    // With just the prefix typed, the first step lands on the lowest number of the series.
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "2");
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "10");
    co.expectMsg("Last record of the series");
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngFile1Id, ten);

    // The search lists 10 before 2 and answers in lngSelId.
    dialogs.onModal("FrmSearchTR6", [&](Form& w) {
        auto& s = dynamic_cast<FrmSearchTR6&>(w);
        // A failed ASSERT leaves this handler alone; the test itself goes on after the click.
        ASSERT_EQ(s.lvwDoc.ListItems.Count(), 2);
        EXPECT_EQ(s.lvwDoc.ListItems(1).Text(), "TR  10");
        EXPECT_EQ(s.lvwDoc.ListItems(2).Text(), "TR  2");
        user.pick(s.lvwDoc.ListItems(2));
        user.click(s.cmdDoc(0));
    });
    // The search runs inside this click. Once it returns, the window has loaded the challan whose
    // key was left in lngSelId.
    user.click(f.cmdVchr(3));
    EXPECT_EQ(Ctx().lngSelId, two);
    EXPECT_EQ(f.lngFile1Id, two);
    EXPECT_EQ(f.lblTotal.Caption(), "200.00");

    // Edit keeps the PLA row and its deposit number.
    const std::string pla =
        co.value(kTrn, "SELECT PLAId || '/' || PLASrNo FROM PLA WHERE File1Id = ?", {two}).ToString();
    user.click(f.cmdVchr(1));
    PayBy(f, "CASH");
    Amount(f, 1, "250");
    Save(f);
    // Comparing with the text read before the edit shows that PLAId and deposit number stayed
    // while the amount went from 200 to 250.
    EXPECT_EQ(
        co.value(kTrn, "SELECT PLAId || '/' || PLASrNo || '/' || CrAmtEX FROM PLA WHERE File1Id = ?", {two})
            .ToString(),
        pla + "/250.0");

    // Delete takes the voucher and its PLA row.
    user.type(f.txtDocNo(0), "TR");
    user.press(vbKeyReturn);
    user.type(f.txtDocNo(1), "10");
    // Enter on a number that exists loads that challan, where an empty number would ask about a
    // new one.
    user.press(vbKeyReturn);
    // The two boxes are announced in the order they appear: the question first, then the report of
    // the deletion.
    co.expectMsg("Are you sure to delete this Challan?", vbYes);
    co.expectMsg("Voucher Deleted.");
    user.click(f.cmdVchr(2));
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA WHERE File1Id = ?", {ten}), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {ten}), 0);
}

TEST_F(Tr6Window, SearchOfNoChallanSaysNothing) {
    F& f = Open();
    dialogs.onModal("FrmSearchTR6", [&](Form& w) {
        auto& s = dynamic_cast<FrmSearchTR6&>(w);
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        user.click(s.cmdDoc(1));
    });
    user.click(f.cmdVchr(3));
    // Zero stands for no choice, and the window then leaves its number field empty.
    EXPECT_EQ(Ctx().lngSelId, 0);
    EXPECT_EQ(f.txtDocNo(1).Text(), "");
}

TEST_F(Tr6Window, PrintSpellsTheStoredAmountAndNamesAMissingLayout) {
    std::vector<std::string> shown;
    // Catches each preview as text instead of showing it. The hook refers to a local vector, so it
    // has to be taken out before the test ends.
    report::SetPreviewWindow(
        [&](const report::Document& d, const report::WindowOptions&) { shown.push_back(report::ToText(d)); });
    const long key = Saved("TR", 1, 1500);
    F& f = Open();
    user.type(f.txtDocNo(0), "TR");
    user.press(vbKeyReturn);
    user.type(f.txtDocNo(1), "1");
    user.press(vbKeyReturn);
    user.click(f.cmdVchr(1));
    user.click(f.CmdPrint);
    // The amount is spelled digit by digit, so 1500 reads One Five Zero Zero.
    EXPECT_EQ(f.cr.Formulas.at(10), "AmtInWords= '** One Five Zero Zero **'");
    // Limits the report to a single voucher by its key.
    EXPECT_EQ(f.cr.SelectionFormula, "{File1.File1Id} = " + std::to_string(key));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("** One Five Zero Zero **"), std::string::npos) << shown[0];
    // Saved and printed: the challan just saved.
    co.expectMsg("Voucher Saved.");
    // This button saves and prints in one step, hence both the message and a second preview.
    user.click(f.cmdVchr(5));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(Ctx().intCurDocId, excise::kTr6Challan);
    EXPECT_EQ(f.cr.SelectionFormula, "{File1.File1Id} = " + std::to_string(key));
    report::SetPreviewWindow({});

    // Removed this late because the two prints above need the layout.
    std::filesystem::remove(report::ReportFolder() / excise::kTr6Layout);
    user.type(f.txtDocNo(0), "TR");
    user.press(vbKeyReturn);
    user.type(f.txtDocNo(1), "1");
    user.press(vbKeyReturn);
    user.click(f.cmdVchr(1));
    co.expectMsg("Following file is missing.\r\r" + (report::ReportFolder() / excise::kTr6Layout).string());
    user.click(f.CmdPrint);
}

}  // namespace
