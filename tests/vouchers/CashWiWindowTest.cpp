// The cash withdrawal window walked as a user works it.
#include <gtest/gtest.h>

#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmCashWi.h"

using namespace ui;

namespace {

class CashWiWindow : public VoucherCompany {
protected:
    // Goes through the menu as a user would, then fetches the window that the menu opened.
    frmCashWi& Open() {
        co.user.menu(*MainWindow().Menu("mnuCsWithEnt2"));
        return Get<frmCashWi>("frmCashWi");
    }
};

TEST_F(CashWiWindow, WithdrawalFromABankOnly) {
    frmCashWi& f = Open();
    EXPECT_EQ(f.Caption(), "Cash Withdraw");
    // An expected message has to be announced before the action that raises it, here and in the
    // rest of the walk.
    co.expectMsg("Do you want to add new voucher?", vbYes);
    co.user.click(f.cmdVchr(0));
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    co.user.date(f.dtpDate, Day(7, 1));
    // The cash account's code is no bank.
    co.expectMsg("There is no Account with this code!");
    co.user.type(f.txtBnkCode, "CASH");
    co.user.press(vbKeyReturn);
    co.user.type(f.txtBnkCode, "C1");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbBnkName.Text(), "State Bank");
    co.user.type(f.txtAmt, "500");
    // The bank and the amount are in place, so the missing cheque number alone stops this save.
    co.expectMsg("Enter Cheque No.");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1"), 0);
    co.user.type(f.txtChq, "1001");
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(5));  // Save & Print prints nothing
    EXPECT_EQ(co.count(TestCompany::kTrn,
                       "SELECT COUNT(*) FROM File1 WHERE DocId = '63' AND ActId = ? AND ActEffect = '2' AND "
                       "DocAmt = 500 AND ChqNo = '1001'",
                       {bank}),
              1);
    // The reverse of a deposit: the bank's header has effect '2' and the cash line effect '1'.
    EXPECT_EQ(
        co.count(
            TestCompany::kTrn,
            "SELECT COUNT(*) FROM File2 WHERE ActId = 1 AND GrpId = 2 AND ActEffect = '1' AND Amt = 500"),
        1);
    // A finished save clears the window, so the voucher read back below comes from the files and
    // not from what was typed.
    EXPECT_EQ(f.txtDocNo(1).Text(), "");
    // The number shows it again.
    co.user.type(f.txtDocNo(1), "1");
    co.user.press(vbKeyReturn);
    // The reloaded amount is shown with two decimals, although "500" was typed.
    EXPECT_EQ(f.txtAmt.Text(), "500.00");
    EXPECT_TRUE(f.cmdVchr(1).Enabled());
}

// Enter carries a new voucher's entry down each cash window as it reads, the
// window's own boxes between the frame's.
TEST_F(CashWiWindow, EnterWalksEachCashWindowTopDown) {
    // The withdrawal asks for a cheque number and ends on the buttons. The deposit has no cheque
    // box and ends in its note grid.
    const struct {
        const char* menu;
        const char* form;
        std::vector<std::string> order;
    } windows[] = {
        {"mnuCsWithEnt2", "frmCashWi", {"txtBnkCode", "cmbBnkName", "txtAmt", "txtChq", "txtRmk", "cmdVchr"}},
        {"mnuCsDepEnt2", "frmCashDep", {"txtBnkCode", "cmbBnkName", "txtAmt", "txtRmk", "Fg"}},
    };
    for (const auto& w : windows) {
        co.user.menu(*MainWindow().Menu(w.menu));
        // The cast to the shared frame lets one loop drive both windows. On a reference it throws
        // if the form is of another kind.
        auto& f = dynamic_cast<VoucherFrame&>(GetForm(w.form));
        co.expectMsg("Do you want to add new voucher?", vbYes);
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(7, 1));
        // The walk is counted from the date box, so a wrong start would make each later step fail
        // as well; the test stops here instead.
        ASSERT_EQ(f.ActiveControl()->Name(), "dtpDate") << w.form;
        for (const std::string& next : w.order) {
            co.user.press(vbKeyReturn);
            EXPECT_EQ(f.ActiveControl()->Name(), next) << w.form;
        }
        // Closes this window before the next one is opened from the menu.
        f.Unload();
    }
}

}  // namespace
