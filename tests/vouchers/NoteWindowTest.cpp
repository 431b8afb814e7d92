// The debit and credit note windows walked as a user works them.
#include <gtest/gtest.h>

#include "billwise/FrmBilAdjDoc.h"
#include "shell/MDIKest.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/frmJVNotes.h"

using namespace ui;

namespace {

class NoteWindow : public VoucherCompany {
protected:
    template <class F>
    F& Open(const char* menu, const char* form) {
        co.user.menu(*MainWindow().Menu(menu));
        return Get<F>(form);
    }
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
        co.dialogs.onModal("FrmBilAdjDoc",
                           [&](Form& w) { co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
    }
};

TEST_F(NoteWindow, DebitAndCreditNotesSaveWithTheirFixedEffects) {
    auto& d = Open<frmJVDbtWP>("mnuDrNote2", "frmJVDbtWP");
    EXPECT_EQ(d.Caption(), "Debit Note (WP)");
    EXPECT_FALSE(d.cmbCrDr.Visible());
    EXPECT_EQ(d.Fg.TextMatrix(0, VoucherWindow::colAmt), "Credit Amount");
    Enter(d, "140");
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
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2 WHERE ActEffect = '1'"), 2);
}

}  // namespace
