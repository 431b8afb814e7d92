// The debit and credit note windows walked as a user works them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocContext.h"
#include "document/voucher/Notes.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/frmJVNotes.h"

using namespace ui;

namespace {

// Walks a note window as a user would: Open reaches it through the main menu, Enter fills a
// two-line voucher but stops short of the save, and the test clicks Save itself. Message boxes and
// modal windows come up inside the click that causes them, so each answer has to be set
// beforehand.
class NoteWindow : public VoucherCompany {
protected:
    // The menu entry is used unchecked, so menu must name one on the main window; form is the name
    // Get looks the window up by.
    template <class F>
    F& Open(const char* menu, const char* form) {
        co.user.menu(*MainWindow().Menu(menu));
        return Get<F>(form);
    }
    // The lines come to 100 + 50 = 150, so an amount of 150 can be saved while 140 brings up the
    // refusal about the total.
    template <class F>
    void Enter(F& f, const std::string& amount) {
        co.expectMsg("Do you want to add new voucher?", vbYes);
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(5, 10));
        co.user.type(f.txtActCode, "C4");
        co.user.press(vbKeyReturn);
        co.user.type(f.txtAmt, amount);
        co.user.press(vbKeyReturn);
        co.user.cell(f.Fg, 1, VoucherWindow::colCode);
        co.user.keys("C2\r");
        co.user.cell(f.Fg, 1, VoucherWindow::colAmt);
        co.user.keys("100\r");
        co.user.cell(f.Fg, 2, VoucherWindow::colCode);
        co.user.keys("C5\r");
        co.user.cell(f.Fg, 2, VoucherWindow::colAmt);
        co.user.keys("50\r");
        // Set for the save that follows: the bill-wise window is accepted as it stands.
        co.dialogs.onModal("FrmBilAdjDoc",
                           [&](Form& w) { co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
    }
};

// Where the current cell of the grid is.
std::pair<int, int> At(const FlexGrid& g) { return {g.Row(), g.Col()}; }

// The child of node that holds the control, at any depth; null when none.
const layout::Node* Holding(const layout::Node& node, const Control& c) {
    for (const layout::Node& child : node.children) {
        const auto placed = layout::Placed(child);
        // The address returned is that of node's own child, however deep the control lies. Two
        // controls in one child therefore give equal pointers, and neighbouring children lie one
        // apart, which the label test counts on.
        if (std::find(placed.begin(), placed.end(), &c) != placed.end()) return &child;
    }
    return nullptr;
}

// Both notes are saved in the same company, so the counts must tell them apart: the debit note has
// its header on side 1 and its lines on side 2, the credit note the reverse.
TEST_F(NoteWindow, DebitAndCreditNotesSaveWithTheirFixedEffects) {
    auto& d = Open<frmJVDbtWP>("mnuDrNote2", "frmJVDbtWP");
    EXPECT_EQ(d.Caption(), "Debit Note (WP)");
    EXPECT_FALSE(d.cmbCrDr.Visible());
    EXPECT_EQ(d.Fg.TextMatrix(0, VoucherWindow::colAmt), "Credit Amount");
    Enter(d, "140");
    // 140 against lines of 150 is refused and the entry stays in the window, so retyping the
    // amount is enough for the second try.
    co.expectMsg("Total Amount is not matching with entered Amout.");
    co.user.click(d.cmdVchr(6));
    co.user.type(d.txtAmt, "150");
    co.expectMsg("Debit Note Saved.");
    co.user.click(d.cmdVchr(6));
    EXPECT_EQ(d.Fg.TextMatrix(0, VoucherWindow::colAmt), "Credit Amount");
    EXPECT_EQ(
        co.count(TestCompany::kTrn,
                 "SELECT COUNT(*) FROM File1 WHERE DocId = '70' AND ActEffect = '1' AND DocAmt = 150 AND "
                 "LinkId = 0 AND ActId = ?",
                 {party}),
        1);

    auto& c = Open<frmJVCdtWP>("mnuCrNote2", "frmJVCdtWP");
    EXPECT_EQ(c.Caption(), "Credit Note (WP)");
    EXPECT_EQ(c.Fg.TextMatrix(0, VoucherWindow::colAmt), "Debit Amount");
    Enter(c, "150");
    co.expectMsg("Credit Note Saved.");
    co.user.click(c.cmdVchr(6));
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1 WHERE DocId = '71' AND ActEffect = '2'"), 1);
    // These are the credit note's two lines; those of the debit note saved before are on side 2
    // and do not count.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2 WHERE ActEffect = '1'"), 2);
}

TEST_F(NoteWindow, EnterWalksTheNotesThroughTheUnderAccountAndTheJournalVoucherToTheNextLine) {
    using W = VoucherWindow;
    struct Case {
        const char* menu;
        const char* form;
        bool underShown;
        // After an amount typed, and after Enter on the amount as it stands.
        std::pair<int, int> afterTyped, afterAmount;
    } cases[] = {
        {"mnuDrNote2", "frmJVDbtWP", true, {1, W::colUnderCode}, {1, W::colUnderCode}},
        {"mnuCrNote2", "frmJVCdtWP", true, {1, W::colUnderCode}, {1, W::colUnderCode}},
        {"mnuJV2", "frmJVWP", false, {1, W::colCode}, {2, W::colCode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        co.user.menu(*MainWindow().Menu(c.menu));
        auto& f = Get<W>(c.form);
        for (int col : {W::colUnderCode, W::colUnderName, W::colUnderBal})
            EXPECT_EQ(f.Fg.ColWidth(col) > 0, c.underShown);
        for (int col : {W::colActId, W::colUnderActId, W::colGrpType}) EXPECT_EQ(f.Fg.ColWidth(col), 0);
        co.expectMsg("Do you want to add new voucher?", vbYes);
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(5, 10));
        co.user.cell(f.Fg, 1, W::colCode);
        co.user.keys("C2\r");
        EXPECT_EQ(At(f.Fg), std::pair(1, int(W::colName)));
        co.user.press(vbKeyReturn);
        co.user.press(vbKeyReturn);
        EXPECT_EQ(At(f.Fg), std::pair(1, int(W::colAmt)));
        // Typed and written, then Enter on the cell as it stands.
        co.user.keys("100\r");
        EXPECT_EQ(At(f.Fg), c.afterTyped);
        co.user.cell(f.Fg, 1, W::colAmt);
        co.user.press(vbKeyReturn);
        EXPECT_EQ(At(f.Fg), c.afterAmount);
        if (!c.underShown) continue;
        co.user.press(vbKeyReturn);
        co.user.press(vbKeyReturn);
        EXPECT_EQ(At(f.Fg), std::pair(1, int(W::colUnderBal)));
        co.user.press(vbKeyReturn);
        EXPECT_EQ(At(f.Fg), std::pair(2, int(W::colCode)));
    }
}

TEST_F(NoteWindow, UnderAccountOfAPersonalLineIsRetypedInItsShownColumns) {
    using W = VoucherWindow;
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit1")});
    // The second line books 50 for a person under the account loans, beside 100 for rent.
    vouchers::Voucher v = Jv(party, "1", {Line(rent, 100), {person, loans, "PERS", 50}}, "D");
    v.head.docId = vouchers::kDebitNote;
    {
        // Saved without the window: the steps are planned, filled by Gather and then passed on to
        // the save. The callback hands each listing back unchanged, and SaveNote leaves the new
        // key in v.head.key for the load below.
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = vouchers::PlanBillWise(files, scope, v);
        billwise::Gather(files.cnMst, files.cnTrn, steps,
                         [](const billwise::Listing& l) { return std::optional<billwise::AdjResult>(l); });
        vouchers::SaveNote(files, scope, vouchers::DebitNote(), v, steps);
    }
    auto& f = Open<frmJVDbtWP>("mnuDrNote2", "frmJVDbtWP");
    f.LoadVoucher(v.head.key);
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colUnderCode), "C7");
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colUnderName), "Staff Loans");
    co.dialogs.onModal("frmEdtDelPass", [this](Form& w) {
        auto& d = dynamic_cast<frmEdtDelPass&>(w);
        co.user.type(d.txtPassword, "Edit1");
        co.user.click(d.cmdOK);
    });
    co.user.click(f.cmdVchr(1));

    // A personal line may not be left without its under-account.
    co.user.cell(f.Fg, 2, W::colAmt);
    co.user.press(vbKeyReturn);
    EXPECT_EQ(At(f.Fg), std::pair(2, int(W::colUnderCode)));
    // The space and the backspace leave the editor empty, so Enter writes no code, and the name
    // beside it must go too.
    co.user.keys(" \b\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colUnderName), "");
    co.user.press(vbKeyReturn);
    co.user.press(vbKeyReturn);
    co.expectMsg("Enter Under Account name.");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.Row(), 2);

    co.user.cell(f.Fg, 2, W::colUnderCode);
    co.user.keys("C3\r");
    EXPECT_EQ(At(f.Fg), std::pair(2, int(W::colUnderName)));
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colUnderName), "Wages");
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](Form& w) { co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
    co.expectMsg("Debit Note Saved.");
    co.user.click(f.cmdVchr(6));
    // The under-account is kept in File2 and the person in File3, so the change from loans to
    // wages shows in File2 while the File3 row still names the person.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActId = ? AND Amt = 50 AND ActEffect = '2'",
              {v.head.key, wages}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE ActId = ?", {loans}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File3 WHERE File1Id = ? AND PersId = ?", {v.head.key, person}), 1);
}

TEST_F(NoteWindow, SideLabelsStandByTheHeaderAccountAndAboveTheGrid) {
    auto& d = Open<frmJVDbtWP>("mnuDrNote2", "frmJVDbtWP");
    auto& c = Open<frmJVCdtWP>("mnuCrNote2", "frmJVCdtWP");
    // The label beside the header account names the header's side and the one above the grid the
    // side of the lines, so the two notes have them the other way round.
    struct Case {
        frmJVNote& f;
        const Label& beside;
        const Label& above;
    } cases[] = {{d, d.lblDr, d.lblCr}, {c, c.lblCr, c.lblDr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.f.Name());
        EXPECT_EQ(k.f.lblDr.Caption(), "Debit");
        EXPECT_EQ(k.f.lblCr.Caption(), "Credit");
        const layout::Node& root = *k.f.Layout();
        EXPECT_EQ(Holding(root, k.f.txtActCode), Holding(root, k.beside));
        const layout::Node* grid = Holding(root, k.f.Fg);
        ASSERT_NE(grid, nullptr);
        // The grid must not be the first child, or grid - 1 below would point before the children.
        ASSERT_GT(grid, &root.children.front());
        EXPECT_EQ(Holding(root, k.above), grid - 1);
        EXPECT_FALSE(Holding(root, k.f.cmbCrDr));
    }
    // A reset, New and a shown note leave them where they are.
    co.expectMsg("Do you want to add new voucher?", vbYes);
    co.user.click(d.cmdVchr(0));
    co.user.click(d.cmdVchr(7));
    EXPECT_EQ(d.lblDr.Caption(), "Debit");
    EXPECT_EQ(d.lblCr.Caption(), "Credit");
}

}  // namespace
