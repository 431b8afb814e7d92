// The payment voucher window walked as a user works it.
#include <gtest/gtest.h>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocContext.h"
#include "document/voucher/RptVoucherWP.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/Payment.h"
#include "vouchers/frmPayVchrWP.h"

using namespace ui;

namespace {

// The accounts and helpers come from VoucherCompany. In these tests code C1 is the bank, C4 is
// party and C5 is party2. Message answers and modal handlers have to be set up before the click
// that raises them.
class PayWindow : public VoucherCompany {
protected:
    using F = frmPayVchrWP;
    // The flag lives in the shared context and outlasts the window, so the destructor resets it
    // for the tests that follow.
    PayWindow() { Ctx().blnEdtDelOk = true; }
    ~PayWindow() override { Ctx().blnEdtDelOk = false; }

    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuPmtVchr2"));
        return Get<F>("frmPayVchrWP");
    }
    // Answers the question with Yes and sets a date; Saved() uses the same day for its vouchers.
    void New(F& f) {
        co.expectMsg("Do you want to add new voucher?", vbYes);
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(6, 2));
    }
    // Enter after the code triggers the account lookup, so a test that expects a refusal must
    // queue the message before calling this.
    void Header(F& f, const std::string& code) {
        co.user.type(f.txtActCode, code);
        co.user.press(vbKeyReturn);
    }
    // Rows count from 1, as row 0 holds the headings. The "\r" commits each cell, and the account
    // is entered before the amount.
    void Line(F& f, int row, const std::string& code, const std::string& amount) {
        co.user.cell(f.Fg, row, F::colCode);
        co.user.keys(code + "\r");
        co.user.cell(f.Fg, row, F::colAmt);
        co.user.keys(amount + "\r");
    }
    // The handler answers each opening of the adjustment window, not just the first. When shown is
    // given, it is kept as a pointer, so the counter must outlive the save.
    void AcceptAdjustment(int* shown = nullptr) {
        co.dialogs.onModal("FrmBilAdjDoc", [this, shown](Form& w) {
            if (shown) ++*shown;
            co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose);
        });
    }
    // A saved payment of the rules, optionally tied to a document of a module.
    long Saved(long from, const std::string& chq, double amount, int mdlId = 0) {
        // Saves through the rules and not through the window, so a test can start from a stored
        // voucher without the dialogs of an entry.
        vouchers::Payment p;
        p.v = Jv(from, "2", {{rent, 0, "", amount}}, "P", 7);
        p.v.head.docDate = Day(6, 2);
        p.v.chqNo = chq;
        p.v.chqDate = Day(6, 2);
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        vouchers::SavePayment(files, scope, p, {}, "State Bank");
        // Zero leaves the voucher on its own. Any other module id gets the same entry and link
        // rows, and the id decides whether the window treats it as a commission.
        if (mdlId) {
            co.exec(TestCompany::kTrn,
                    "INSERT INTO CommEnt (CommEntId, CommDate, Commission) VALUES (5, ?, 100)", {Day(5, 3)});
            co.exec(TestCompany::kTrn,
                    "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (91, ?, "
                    "5, 1, ?)",
                    {mdlId, p.v.head.key});
        }
        return p.v.head.key;
    }
};

TEST_F(PayWindow, BankPaymentToTwoSuppliersWithTheirAdjustments) {
    // A narration stored for document 68 is filled in when a new voucher is started, but not when
    // the question is answered No.
    co.exec(TestCompany::kSet,
            "INSERT INTO NarrSet (NarrSetId, NewId, DocId, Narration) VALUES (1, ?, 68, ?)",
            {Ctx().intNewId, std::string("Paid by cheque")});
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Payment Voucher (WP)");
    EXPECT_EQ(f.lblAccount.Caption(), "Pay By Account :");
    EXPECT_EQ(f.Fg.TextMatrix(0, F::colAmt), "Debit Amount");
    // No to the question leaves the narration as it was.
    co.expectMsg("Do you want to add new voucher?", vbNo);
    co.user.click(f.cmdVchr(0));
    EXPECT_EQ(f.txtRmk.Text(), "");

    New(f);
    EXPECT_EQ(f.txtRmk.Text(), "Paid by cheque");
    EXPECT_FALSE(f.cmdCheq.Enabled());
    co.expectMsg("There is no Account with this code!");  // cash or bank only
    Header(f, "C2");
    Header(f, "C1");
    EXPECT_TRUE(f.txtChqNo.Enabled());
    co.user.type(f.txtChqNo, "123456");
    Line(f, 1, "C4", "100");
    Line(f, 2, "C5", "50");
    // C4 already stands in row 1. The refused third row is left with Escape and adds nothing, so
    // the total stays at 100 + 50.
    co.expectMsg("This account is already selected.");
    co.user.cell(f.Fg, 3, F::colCode);
    co.user.keys("C4\r");
    co.user.press(vbKeyEscape);
    EXPECT_EQ(f.lblTotal.Caption(), "150.00");

    int shown = 0;
    AcceptAdjustment(&shown);
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    // The adjustment window opens once for each supplier line, yet both lines end up in one
    // voucher of 150.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocId = '68' AND ActId = ? AND ActEffect = '2' AND "
                    "DocAmt = 150 AND ChqNo = '123456' AND DocRmk = 'Paid by cheque'",
                    {bank}),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE ActEffect = '1' AND ((ActId = ? AND Amt = 100) OR "
                    "(ActId = ? AND Amt = 50))",
                    {party, party2}),
              2);
    for (long supplier : {party, party2})
        EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocId = 68", {supplier}), 1)
            << supplier;

    // The same cheque again is refused under its own title and writes nothing.
    New(f);
    Header(f, "C1");
    co.user.type(f.txtChqNo, "123456");
    Line(f, 1, "C2", "10");
    // Account and amount differ from the first voucher; the same number on the same bank is enough
    // for the refusal.
    co.expectMsgContaining(
        "The cheque number 123456 of bank State Bank has already been issued in payment voucher");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Cheque already issued");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 1);
}

// Keyed top to bottom: Enter from the bank goes through the cheque's boxes
// before the grid, and the number typed there is saved as the cheque number.
TEST_F(PayWindow, EnterFromTheBankReachesTheChequeBeforeTheGrid) {
    F& f = Open();
    New(f);
    Header(f, "C1");
    // Entering the code puts the focus on the account name, so one more Enter is needed to reach
    // the cheque number.
    ASSERT_EQ(f.ActiveControl()->Name(), "cmbActName");
    co.user.press(vbKeyReturn);
    ASSERT_EQ(f.ActiveControl()->Name(), "txtChqNo");
    co.user.keys("445566\r");
    EXPECT_EQ(f.ActiveControl()->Name(), "dtpCheque");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.ActiveControl()->Name(), "Fg");
    // The keyed number must not have landed in the narration, which would shift everything typed
    // after it.
    EXPECT_EQ(f.txtRmk.Text(), "");
    Line(f, 1, "C4", "75");
    AcceptAdjustment();
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocId = '68' AND ChqNo = '445566' AND DocRmk = ''"), 1);
}

// The receipt reads the same way: the cheque row, then the narration above the grid.
TEST_F(PayWindow, EnterWalksTheReceiptTopDown) {
    co.user.menu(*MainWindow().Menu("mnuRctVchr2"));
    // The receipt is driven through the common window type, which has the controls this walk
    // needs.
    auto& r = dynamic_cast<VoucherWindow&>(GetForm("frmRecVchrWP"));
    // No answer is queued here: unlike the payment window, the receipt is expected to start a new
    // voucher without asking.
    co.user.click(r.cmdVchr(0));
    co.user.date(r.dtpDate, Day(6, 2));
    co.user.type(r.txtActCode, "C1");
    // The receipt has two more stops than the payment, the code and name of the drawn bank,
    // between the cheque date and the narration.
    for (const char* next :
         {"cmbActName", "txtChqNo", "dtpCheque", "txtBnkCode", "cmbBnkName", "txtRmk", "Fg"}) {
        co.user.press(vbKeyReturn);
        EXPECT_EQ(r.ActiveControl()->Name(), next);
    }
}

TEST_F(PayWindow, ClosingTheAdjustmentByItsCloseBoxSavesThePaymentOnAccount) {
    // An open bill of 800 from the supplier, which the window pre-allocates.
    co.exec(TestCompany::kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, "
            "ActEffect, DocAmt) VALUES (1, ?, ?, ?, 170, 'P', 1, ?, ?, ?, '2', 800)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().intLocId, Ctx().dtYrFr, Ctx().dtYrFr, party});
    F& f = Open();
    New(f);
    Header(f, "CASH");
    Line(f, 1, "C4", "500");
    co.dialogs.onModal("FrmBilAdjDoc", [this](Form& w) {
        // The proposal is capped by the payment: 500 of the bill's 800.
        EXPECT_EQ(dynamic_cast<FrmBilAdjDoc&>(w).grid.lblAdjust.Caption(), "500.00");
        // Closing by the box drops that proposal but not the save. The whole 500 becomes the
        // payment's own item, and no AgA2 row is written.
        co.user.close(w);
    });
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocId = 68 AND ActEffect = '1' AND DocAmt = 500",
              {party}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA2"), 0);
}

TEST_F(PayWindow, F12IsTheReceiptsKeyAndSavesNoPayment) {
    F& f = Open();
    New(f);
    Header(f, "CASH");
    Line(f, 1, "C2", "40");
    // No message and no adjustment handler is queued, since the key is expected to start no save
    // at all.
    co.user.press(vbKeyF12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);
}

TEST_F(PayWindow, CashPaymentShutsTheChequeAndPrintsItsCheque) {
    F& f = Open();
    New(f);
    Header(f, "C1");
    co.user.type(f.txtChqNo, "77");
    // Changing from bank to cash must clear the number already typed as well as lock the boxes;
    // otherwise 77 would be saved with a cash payment.
    Header(f, "CASH");
    EXPECT_EQ(f.txtChqNo.Text(), "");
    EXPECT_FALSE(f.txtChqNo.Enabled());
    EXPECT_FALSE(f.dtpCheque.Enabled());
    Line(f, 1, "C2", "40");
    int printed = 0;
    co.dialogs.onModal("RptVoucherWP", [&](Form& w) {
        auto& d = dynamic_cast<RptVoucherWP&>(w);
        // The same report window serves both prints, and this flag tells them apart: false for the
        // voucher printed on saving, true for the cheque below.
        EXPECT_FALSE(d.blnChqPrn);
        ++printed;
        co.user.click(d.cmdClose);
    });
    co.expectMsg("Voucher Saved.");
    // Button 5 saves and then prints, while button 6 in the other tests saves without printing.
    co.user.click(f.cmdVchr(5));
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(f.Saved());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE ActId = 1 AND ChqNo = '' AND DocAmt = 40"), 1);

    // A saved cash payment's cheque prints too, with the total in words.
    const long key = static_cast<long>(co.value(TestCompany::kTrn, "SELECT File1Id FROM File1").ToLong());
    f.LoadVoucher(key);
    EXPECT_TRUE(f.cmdCheq.Enabled());
    co.dialogs.onModal("RptVoucherWP", [&](Form& w) {
        auto& d = dynamic_cast<RptVoucherWP&>(w);
        EXPECT_TRUE(d.blnChqPrn);
        // The report gets its voucher and the wording of the amount through the shared context, so
        // both must be set before the window opens.
        EXPECT_EQ(Ctx().lngCurSpId, key);
        EXPECT_EQ(Ctx().strAmtWords, AmtInWords(40, 0) + " Only");
        co.user.click(d.cmdClose);
    });
    co.user.click(f.cmdCheq);
}

TEST_F(PayWindow, CommissionPaymentEditsOnlyAmountsAndGoesWithItsEntry) {
    const long key = Saved(bank, "900", 100, vouchers::kCommissionModule);
    F& f = Open();
    f.LoadVoucher(key);
    // The date is that of the commission entry, 3 May, and not the voucher's own date of 2 June.
    co.expectMsg(
        "This Voucher is entered from Commission entry of date '03/05/2024' ; Editing this amount, will also "
        "change amount in Bill.");
    co.user.click(f.cmdVchr(1));
    // Everything that identifies the payment is locked. The amount cell stays open because its
    // change can be carried to the entry, 100 becoming 140.
    for (Control* c : std::initializer_list<Control*>{&f.txtActCode, &f.cmbActName, &f.txtChqNo, &f.dtpCheque,
                                                      &f.txtRmk, &f.cmdCheq, &f.dtpDate})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    co.user.cell(f.Fg, 1, F::colAmt);
    co.user.keys("140\r");
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    EXPECT_DOUBLE_EQ(
        co.value(TestCompany::kTrn, "SELECT Commission FROM CommEnt WHERE CommEntId = 5").ToDouble(), 140);

    f.LoadVoucher(key);
    // Two questions come in this order, the one about the source document first. The voucher is
    // deleted only when both are answered Yes.
    co.expectMsg(
        "This Voucher is entered from Commission of Date '03/05/2024' ; Deleting this will also delete "
        "commission "
        "entry.\n Continue Process?",
        vbYes);
    co.expectMsg("Are you sure to delete this Voucher?", vbYes);
    co.expectMsg("Voucher Deleted.");
    co.user.click(f.cmdVchr(2));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CommEnt"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MdlsDefM"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);
}

TEST_F(PayWindow, PaymentTiedToAnotherModuleAsksBeforeItsDelete) {
    // Module 9 is not the commission module, so the general wording is expected although an entry
    // row exists.
    const long key = Saved(1, "", 60, 9);
    F& f = Open();
    f.LoadVoucher(key);
    co.expectMsg(
        "This Voucher is entered from another document ; Deleting this will also change that document.\n "
        "Continue Process?",
        vbNo);
    // After the No, the second question must not appear and the voucher stays.
    co.user.click(f.cmdVchr(2));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 1);
    // Edited locked, without a warning.
    co.user.click(f.cmdVchr(1));
    EXPECT_FALSE(f.txtActCode.Enabled());
}

}  // namespace
