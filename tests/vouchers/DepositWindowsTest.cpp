// The receipt voucher and cash deposit windows, walked as a user works them.
#include <gtest/gtest.h>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocContext.h"
#include "document/voucher/RptVoucherWP.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmRecVchrWP.h"

using namespace ui;

namespace {

// Adds to the company a second bank that a customer's cheque can be drawn on, and wraps the typing
// that the receipt tests share. The usual order is Open, New, Header, then Line for each row.
class ReceiptWindow : public VoucherCompany {
protected:
    using F = frmRecVchrWP;
    // Member initialisers run after the base class and before the constructor body, so the account
    // exists when the body gives it the code 'CB' that the tests type.
    long drawnOn = co.addAccount("Canara Bank", 3);
    ReceiptWindow() {
        co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'CB' WHERE ActId = ?", {drawnOn});
    }

    // Puts the mode behind 41 zeros, so it is the 42nd character of the setting for document kind
    // 67, the receipt.
    void PrintMode(char mode) {
        co.exec(TestCompany::kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (1, ?, 67, ?)",
                {Ctx().intNewId, std::string(41, '0') + mode});
    }
    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuRctVchr2"));
        return Get<F>("frmRecVchrWP");
    }
    // A new number starts the voucher without a question.
    void New(F& f) {
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(5, 10));
    }
    void Header(F& f, const std::string& code) {
        co.user.type(f.txtActCode, code);
        co.user.press(vbKeyReturn);
    }
    // The "\r" commits each cell. The code goes in first and the amount cell is then chosen
    // explicitly, so the helper does not depend on where Enter moves the cursor.
    void Line(F& f, int row, const std::string& code, const std::string& amount) {
        co.user.cell(f.Fg, row, F::colCode);
        co.user.keys(code + "\r");
        co.user.cell(f.Fg, row, F::colAmt);
        co.user.keys(amount + "\r");
    }
    // Has to be called before the save, because the adjustment window opens while the save click
    // or key is still being handled. The counter is held by pointer and must outlive that moment.
    void AcceptAdjustment(int* shown = nullptr) {
        co.dialogs.onModal("FrmBilAdjDoc", [this, shown](Form& w) {
            if (shown) ++*shown;
            co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose);
        });
    }
};

TEST_F(ReceiptWindow, BankReceiptFromACustomerSavesAndPrintsOnF12) {
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Receipt Voucher (WP)");
    EXPECT_EQ(f.lblAccount.Caption(), "Received By Account :");
    EXPECT_EQ(f.Fg.TextMatrix(0, F::colAmt), "Credit Amount");
    co.user.press(vbKeyF12);  // Save & Print is disabled while idle
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);

    New(f);
    EXPECT_TRUE(f.cmdVchr(5).Enabled());
    Header(f, "C1");
    // The header account is a bank, which opens the cheque box; a cash header closes it.
    EXPECT_TRUE(f.txtChqNo.Enabled());
    co.user.type(f.txtChqNo, "004512");
    co.user.type(f.txtBnkCode, "CB");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbBnkName.Text(), "Canara Bank");
    Line(f, 1, "C4", "250");
    EXPECT_EQ(f.Fg.Row(), 2);  // on to the next line
    EXPECT_EQ(f.Fg.Col(), F::colCode);
    EXPECT_EQ(f.lblTotal.Caption(), "250.00");

    // Both windows are answered from handlers set up in advance, and the counters prove that each
    // opened exactly once during the one key press.
    int shown = 0, printed = 0;
    AcceptAdjustment(&shown);
    co.dialogs.onModal("RptVoucherWP", [&](Form& w) {
        ++printed;
        co.user.click(dynamic_cast<RptVoucherWP&>(w).cmdClose);
    });
    co.user.press(vbKeyF12);  // no "Voucher Saved."
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printed, 1);
    // The bank receives with effect '1' and keeps the cheque number and the bank it is drawn on;
    // the customer's line has effect '2'.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocId = '67' AND ActId = ? AND ActEffect = '1' AND "
                    "DocAmt = 250 AND ChqNo = '004512' AND DrawnBank = ?",
                    {bank, drawnOn}),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE ActId = ? AND ActEffect = '2' AND Amt = 250", {party}),
              1);
    // The customer's receipt also leaves an entry of the same amount in AgA1.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocAmt = 250", {party}), 1);
}

// Another desk holds the year file: the receipt shows the one lock notice,
// writes nothing and stays on screen for another try.
TEST_F(ReceiptWindow, LockClashShowsTheOneNoticeAndWritesNothing) {
    F& f = Open();
    New(f);
    Header(f, "C1");
    co.user.type(f.txtChqNo, "004512");
    co.user.type(f.txtBnkCode, "CB");
    co.user.press(vbKeyReturn);
    Line(f, 1, "C4", "250");
    AcceptAdjustment();

    // The receipt's notice keeps its own prefix.
    testing_support::AnotherDesk otherDesk(co, TestCompany::kTrn, &Ctx().cnTrn, "", "(In Saving) ");
    // The other desk still holds the lock at this point, so the save runs into it.
    co.user.click(f.cmdVchr(6));
    // The lock is given up before the row count below reads the same file.
    otherDesk.release();
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);
    // The typed line is still there, so the user can save again without entering it anew.
    EXPECT_EQ(f.lblTotal.Caption(), "250.00");
}

TEST_F(ReceiptWindow, RefusalsOfTheAccountsAndTheBank) {
    F& f = Open();
    New(f);
    Header(f, "C1");
    Line(f, 1, "C2", "60");
    // A line may repeat neither another line's account nor the header's, and each case has its own
    // message. Escape then leaves the refused cell.
    co.expectMsg("This account is already selected.");
    co.user.cell(f.Fg, 2, F::colCode);
    co.user.keys("C2\r");
    co.user.press(vbKeyEscape);
    co.expectMsg("Account Name already selected.");
    co.user.cell(f.Fg, 2, F::colCode);
    co.user.keys("C1\r");
    co.user.press(vbKeyEscape);
    // The heading, the filled line and the blank one: the refused codes added no row.
    EXPECT_EQ(f.Fg.Rows(), 3);

    // The cheque number is asked for before the bank. Filling in only the number brings up the
    // second message.
    co.expectMsg("Enter Cheque No.");
    co.user.click(f.cmdVchr(6));
    co.user.type(f.txtChqNo, "77");
    co.expectMsg("Enter Bank Name.");
    co.user.click(f.cmdVchr(6));
    // The name list holds banks only.
    co.expectMsg("There is no Account with this name!");
    co.user.type(f.cmbBnkName, "Cash");
    co.user.press(vbKeyTab);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);
}

TEST_F(ReceiptWindow, CashReceiptForgetsTheChequeTypedForTheBank) {
    PrintMode('7');
    F& f = Open();
    New(f);
    Header(f, "C1");
    co.user.type(f.txtChqNo, "991");
    co.user.type(f.txtBnkCode, "CB");
    co.user.press(vbKeyReturn);
    // Changing the header from bank to cash must drop the cheque details already typed, or they
    // would be saved with a cash receipt. The saved row below confirms it with no cheque number
    // and DrawnBank 0.
    co.user.type(f.txtActCode, "CASH");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.txtChqNo.Text(), "");
    EXPECT_FALSE(f.txtChqNo.Enabled());
    Line(f, 1, "C2", "40");
    co.user.click(f.cmdVchr(5));  // mode 7 prints nothing; the save stands
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM File1 WHERE DocId = '67' AND ChqNo = '' AND DrawnBank = 0 AND ActId = 1 "
              "AND DocAmt = 40"),
        1);
}

TEST_F(ReceiptWindow, TiedReceiptIsEditedLockedAndTheBillFollows) {
    // This receipt is saved without the window, because the window offers no way to tie it to a
    // bill; the tie is written by hand below.
    vouchers::Receipt r;
    r.v = Jv(bank, "1", {{rent, 0, "", 10}}, "R");
    r.chqNo = "55";
    r.drawnBank = drawnOn;
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    vouchers::SaveReceipt(files, scope, r, {});
    auto& cn = Ctx().cnTrn;
    long spId = 0;
    {
        // The tie has three parts: a sales bill, a MdlsDefM row holding the bill's key on one side
        // and the receipt's on the other, and the same LinkId 5 on both documents.
        db::Transaction t(cn);
        rows::SP sp;
        sp.SPId = spId = rows::NewKey<rows::SP>(cn);
        sp.DocPref = "A";
        sp.DocNo = 12;
        sp.NewID = 1;
        sp.OldId = Ctx().intOldId;
        sp.DocId = 165;
        sp.LinkId = 5;
        rows::Insert(cn, sp);
        rows::MdlsDefM m;
        m.MdlDefMId = rows::NewKey<rows::MdlsDefM>(cn);
        m.MdlFrTrnId = spId;
        m.EngnId = 1;
        m.EngnFrTrnId = r.v.head.key;
        rows::Insert(cn, m);
        cn.Execute("UPDATE File1 SET LinkId = 5 WHERE File1Id = ?", {r.v.head.key});
        t.Commit();
    }
    // The setting holds the hash, while the dialog below is given the plain password.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit1")});
    F& f = Open();
    f.LoadVoucher(r.v.head.key);
    EXPECT_EQ(f.txtChqNo.Text(), "55");
    EXPECT_EQ(f.cmbBnkName.Text(), "Canara Bank");
    co.dialogs.onModal("frmEdtDelPass", [this](Form& w) {
        auto& d = dynamic_cast<frmEdtDelPass&>(w);
        co.user.type(d.txtPassword, "Edit1");
        co.user.click(d.cmdOK);
    });
    co.expectMsg(
        "This voucher is entered from Sales Bill 'A 12' ; Editing this amount, will also change amount in "
        "Bill.");
    co.user.click(f.cmdVchr(1));  // never refused, always locked
    // The header boxes are closed during such an edit, yet the amount in the grid can still be
    // changed, as the next step does.
    for (Control* c : std::initializer_list<Control*>{&f.txtChqNo, &f.txtBnkCode, &f.cmbActName, &f.txtRmk})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    co.user.cell(f.Fg, 1, F::colAmt);
    co.user.keys("30\r");
    co.user.click(f.cmdVchr(6));
    // Saving the receipt carries the new amount over to the bill's received amount.
    EXPECT_DOUBLE_EQ(co.value(TestCompany::kTrn, "SELECT AmtRct FROM SP WHERE SPId = ?", {spId}).ToDouble(),
                     30);
    // The edited receipt keeps its cheque number, but its LinkId is back to 0.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocAmt = 30 AND ChqNo = '55' AND LinkId = 0"), 1);
}

class DepositWindow : public VoucherCompany {
protected:
    using F = frmCashDep;
    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuCsDepEnt2"));
        return Get<F>("frmCashDep");
    }
    // Row 0 is the heading, so row 1 is the highest note. The "\r" commits the count and makes the
    // window work out the row's amount.
    void Nos(F& f, int row, const std::string& typed) {
        co.user.cell(f.Fg, row, F::colNos);
        co.user.keys(typed + "\r");
    }
};

TEST_F(DepositWindow, CountedDepositIsSavedWithItsNotes) {
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Cash Deposit");
    EXPECT_EQ(f.cmdUp.Caption(), ">");
    EXPECT_EQ(f.cmdDown.Caption(), "<");
    // One heading and the ten entries of the note master, with the coins last.
    ASSERT_EQ(f.Fg.Rows(), 11);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colNote), "1000");
    EXPECT_EQ(f.Fg.TextMatrix(10, F::colNote), "Coins");
    co.expectMsg("Do you want to add new voucher?", vbYes);
    co.user.click(f.cmdVchr(0));
    co.user.date(f.dtpDate, Day(6, 3));
    co.expectMsg("There is no Account with this code!");  // the cash account is no bank
    co.user.type(f.txtBnkCode, "CASH");
    co.user.press(vbKeyReturn);
    co.user.type(f.txtBnkCode, "C1");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbBnkName.Text(), "State Bank");
    co.user.type(f.txtAmt, "1300");
    Nos(f, 2, "2");
    Nos(f, 3, "3");
    co.user.cell(f.Fg, 3, F::colNos);
    // The point is dropped instead of the entry being refused, so "1.5" becomes 15. The count is
    // put back to 3 right after, as the total below needs it.
    co.user.keys("1.5\r");  // a note row takes no point
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colNos), "15");
    Nos(f, 3, "3");
    Nos(f, 10, "12.5");
    EXPECT_EQ(f.Fg.TextMatrix(10, F::colNos), "12.50");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colAmt), "1000.00");
    // 2 x 500 + 3 x 100 + 12.50. The amount typed above was 1300, so the first save is refused
    // over the 12.50 of coins.
    EXPECT_EQ(f.lblTotal.Caption(), "1312.50");
    co.expectMsg("Total Amount is not matching.");
    co.user.click(f.cmdVchr(6));
    co.user.type(f.txtAmt, "1312.50");
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    const long key = static_cast<long>(co.value(TestCompany::kTrn, "SELECT File1Id FROM File1").ToLong());
    EXPECT_EQ(
        co.count(TestCompany::kTrn,
                 "SELECT COUNT(*) FROM File1 WHERE DocId = '62' AND ActId = ? AND DocAmt = 1312.5", {bank}),
        1);
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActId = 1", {key}), 1);
    // Of the ten rows in the grid just the three with a count are stored.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File4 WHERE File1Id = ?", {key}), 3);

    f.LoadVoucher(key);
    // The loaded voucher shows the heading and its three stored notes, not the whole master, so
    // the coins move from row 10 to row 3.
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colNote), "Coins");
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colAmt), "12.50");
}

}  // namespace
