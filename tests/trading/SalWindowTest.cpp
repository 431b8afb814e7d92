// The trading sales invoice window: a line taken from a register batch through
// the picker, saved, shown and deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "masters/MastersForms.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "rules/RulesForms.h"
#include "sales/RptPrnBill.h"
#include "sales/SalesForms.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/InArea.h"
#include "trading/FrmPurchase.h"
#include "trading/FrmSales.h"
#include "trading/TradingForms.h"
#include "trading/frmPrdNoQty.h"

using namespace ui;
using FS = FrmSales;
namespace sc = trading::scol;

namespace {

// Drives the sales invoice window as a user would, through menus, typed keys, focus changes and
// clicks, and checks the grid, the labels, the window's state and the rows stored. The fixture
// prepares two accounts, a product and, on request, a purchase that opens a batch to sell from.
// Messages and modal dialogs have to be announced before the step that raises them, because that
// step does not return until they are answered. Typed codes take effect when the field is left or
// Return is pressed, so the focus moves are part of the input.
class TrdSalWindow : public testing_support::InArea<RegisterMastersForms, RegisterRulesForms,
                                                    RegisterSalesForms, RegisterTradingForms> {
protected:
    // Members are initialised in the order they are declared, and Product uses unit, so unit must
    // stay above product.
    long unit = co.addUnit("NOS");
    long supplier = Account("Dealer One", "S01");
    long buyer = Account("Buyer Ltd", "B01");
    long product = Product("Bolt", "P01");

    // The code is written separately because it is what the tests type into the party box: "B01"
    // has to find Buyer Ltd. The ActDet row completes the account as a party.
    long Account(const std::string& name, const std::string& code) {
        const long id = co.addAccount(name);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {code, id});
        co.exec(kMst, "INSERT INTO ActDet (ActId, MType) VALUES (?, 3)", {id});
        return id;
    }
    // Sets the code that is typed into the grid's product column, and gives the product the unit
    // created above.
    long Product(const std::string& name, const std::string& code) {
        const long id = co.addProduct(name, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ? WHERE PrdId = ?", {code, id});
        return id;
    }
    // A purchase voucher "RG" 1 of 10 at 100 with a duty of 12.50 a unit: batch RG1.
    void Purchase() {
        user.menu(*MainWindow().Menu("mnuPurExTrd2"));
        // Casting to a reference throws if the menu brought up some other window, so the test
        // stops here instead of typing into the wrong form.
        auto& p = dynamic_cast<FrmPurchase&>(*ActiveForm());
        user.type(p.TxtDocPrefix, "RG");
        co.expectMsg("Do you want to add new purchase voucher?", vbYes);
        user.click(p.CmdNew);
        user.focus(p.TxtParty);
        user.keys("S01");
        // Moving on to the bill number leaves the party box, which is when the typed code is
        // taken. The bill number itself comes back later in the sales window's label.
        user.focus(p.TxtBillNo);
        user.keys("B-9");
        user.cell(p.Fg, 1, trading::pcol::kPrdCode);
        user.keys("P01\r");
        user.cell(p.Fg, 1, trading::pcol::kQty);
        user.keys("10\r");
        user.cell(p.Fg, 1, trading::pcol::kRate);
        user.keys("100\r");
        user.cell(p.Fg, 1, trading::pcol::kExPerUnit);
        user.keys("12.50\r");
        user.click(p.CmdSave);
        // Closes the purchase window, so that the sales window opened next is the active one.
        p.Unload();
    }
    // Goes through the menu like a user, so it returns the window already open if there is one,
    // with whatever was typed in it.
    FS& Open() {
        user.menu(*MainWindow().Menu("mnuSalExTrd2"));
        auto* f = dynamic_cast<FS*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Leaves a new invoice for Buyer Ltd with an empty first line. The last focus change matters:
    // it makes the window take the party code just typed. Nothing is stored until the save.
    FS& NewInvoice() {
        FS& f = Open();
        user.type(f.TxtDocPrefix, "S");
        co.expectMsg("Do you want to add new sales invoice?", vbYes);
        user.click(f.CmdNew);
        user.focus(f.TxtParty);
        user.keys("B01");
        user.focus(f.TxtOrdNo);
        return f;
    }
};

TEST_F(TrdSalWindow, TheMenuBringsTheOneWindowForward) {
    FS& f = Open();
    // With no document stored yet there is no prefix to offer; once the series has documents, the
    // window opens with theirs.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    user.type(f.TxtDocPrefix, "S");
    FS& again = Open();
    // The same address and the prefix still in place show that the menu made no second window and
    // did not reset the first.
    EXPECT_EQ(&f, &again);
    EXPECT_EQ(again.TxtDocPrefix.Text(), "S");
}

TEST_F(TrdSalWindow, ALineFromTheBatchIsSavedShownAndDeleted) {
    Purchase();
    FS& f = NewInvoice();
    // The handler runs when Return in the product cell opens the picker. List items count from
    // one, and the batch offers all 10 units of the purchase.
    dialogs.onModal("frmPrdNoQty", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmPrdNoQty&>(form);
        ASSERT_EQ(picker.lvwClrQty.ListItems.Count(), 1);
        EXPECT_EQ(picker.lvwClrQty.ListItems(1).Text(), "RG1");
        EXPECT_EQ(picker.lvwClrQty.ListItems(1).SubItems(2), "Dealer One");
        EXPECT_EQ(picker.lvwClrQty.ListItems(1).SubItems(3), "10");
        user.click(picker.cmdOk);
    });
    user.cell(f.Fg, 1, sc::kPrdCode);
    user.keys("P01\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kEntryNo), "RG1");
    // The picker fills the line with the whole quantity of the batch and the duty per unit of its
    // purchase, so the duty is 10 x 12.50 = 125.00.
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kQty), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kExPerUnit), "12.50");
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kExDuty), "125.00");
    EXPECT_EQ(f.lblSupp.Caption(), "Dealer One");
    // Only the first six characters are compared: the supplier's bill number and the dash after
    // it.
    EXPECT_EQ(f.lblInvDate.Caption().substr(0, 6), "B-9 - ");
    user.cell(f.Fg, 1, sc::kRate);
    user.keys("150\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kValue), "1500.00");
    // The net is 10 x 150 = 1500.00; the duty of 125.00 is shown on the line but not added.
    EXPECT_EQ(f.LblNet.Caption(), "1500.00");
    user.click(f.CmdSave);
    EXPECT_EQ(f.docState, document::DocState::Idle);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 2"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEntDet WHERE DocId = 2 AND PrdQty = 10"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM MdlsDefM WHERE MdlId = 3"), 4);

    // The invoice shows its stored times of issue and removal, not the clock's.
    co.exec(kTrn, "UPDATE SP SET IssTime = '07:45', RemvTime = '08:05' WHERE DocId = 2");
    user.type(f.TxtDocPrefix, "S");
    user.type(f.TxtDocNo, "1");
    // Leaving the number box is enough to bring the invoice up; the search button gets the focus
    // and is not clicked.
    user.focus(f.CmdSearch);
    ASSERT_EQ(f.docState, document::DocState::Viewing);
    EXPECT_EQ(f.DTPIsuTime.Value().Format("HH:mm"), "07:45");
    EXPECT_EQ(f.DTPRemTime.Value().Format("HH:mm"), "08:05");
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kEntryNo), "RG1");
    EXPECT_EQ(f.LblNet.Caption(), "1500.00");
    // The text print of the invoice shown goes to the company's printer, the default one.
    co.exec("F1.sdb", "INSERT INTO Frmt1 (FrmtId, DocId, TopMargin, BotMargin) VALUES (1, 2, 0, 0)");
    std::vector<std::string> queues;
    print::PrintSystem printers;
    // Catches the raw print job and notes its queue, so nothing reaches a real printer. The print
    // system is declared before the scoped object that installs it, and therefore outlives it.
    printers.sendRaw = [&queues](const std::filesystem::path&, const std::string& queue) {
        queues.push_back(queue);
    };
    print::ScopedPrintSystem scoped(printers);
    co.expectMsg("Purchase of this product not found, there is some problem in data.");
    f.PrintBillTxt();
    EXPECT_EQ(queues, std::vector<std::string>{""});
    EXPECT_EQ(f.docState, document::DocState::Viewing);
    // Print hands the dialog the invoice and leaves the window idle.
    dialogs.onModal("RptPrnBill", [&f](ui::Form& form) {
        // The dialog must already know the invoice while it is open, since the window goes idle
        // afterwards and has to be searched again below before the delete.
        EXPECT_EQ(dynamic_cast<RptPrnBill&>(form).lngSalId, f.lngTrnId);
        EXPECT_EQ(Ctx().intCurDocId, 2);
        form.Unload();
    });
    user.click(f.cmdPrint);
    EXPECT_EQ(f.docState, document::DocState::Idle);
    user.type(f.TxtDocPrefix, "S");
    user.type(f.TxtDocNo, "1");
    user.focus(f.CmdSearch);
    // The password is stored as a hash in the system database and typed in plain into the dialog.
    // It is asked for when Delete is clicked, along with the confirmation and the closing message
    // announced below.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    dialogs.onModal("frmEdtDelPass", [this](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    co.expectMsg("Are you sure you want to delete this sales invoice?", vbYes);
    co.expectMsg("Data has been deleted successfully");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 2"), 0);
    // The issue from the register must go with the invoice, otherwise the batch would stay short
    // by 10.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEntDet WHERE DocId = 2"), 0);
}

TEST_F(TrdSalWindow, APickerLeftWithoutABatchTakesTheLineAway) {
    Product("Nut", "P02");  // no purchase, no batch
    FS& f = NewInvoice();
    dialogs.onModal("frmPrdNoQty", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmPrdNoQty&>(form);
        // With no batch to choose, OK is disabled and Cancel is the only way out.
        EXPECT_FALSE(picker.cmdOk.Enabled());
        user.click(picker.cmdCancel);
    });
    user.cell(f.Fg, 1, sc::kPrdCode);
    user.keys("P02\r");
    // Two rows are the heading and one empty line: the product typed has been taken out again, and
    // its id is blank. That is why the quantity typed next is refused.
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, sc::kPrdId), "");
    co.expectMsg("Please select the product first.");
    user.cell(f.Fg, 1, sc::kQty);
    user.keys("1");
    user.click(f.CmdCancel);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 0);
}

TEST_F(TrdSalWindow, ASalesOrderGivesTheHeaderNotTheLines) {
    // The order has a customer order number, two rates and a line of 3 Bolts, so the test can tell
    // what is copied from what is not.
    co.exec(kTrn,
            "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, PONo, PODate, "
            "DiscRate, STaxRate) VALUES (5, 'SO', 12, 1, ?, 1, '2024-04-03', ?, 'C-77', '2004-03-03', 5, 4)",
            {Ctx().intOldId, buyer});
    co.exec(kTrn, "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty) VALUES (1, 5, 1, ?, 3)",
            {product});
    FS& f = Open();
    user.type(f.TxtDocPrefix, "S");
    co.expectMsg("Do you want to add new sales invoice?", vbYes);
    user.click(f.CmdNew);
    user.focus(f.TxtOrdNo);
    // Prefix and number are typed together and in lower case, and still find order SO 12.
    user.keys("so12");
    user.focus(f.txtDCNo);
    // No party was typed before the order, so both the account's id and its name come from it.
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(buyer));
    EXPECT_EQ(f.CmbParty.Text(), "Buyer Ltd");
    EXPECT_EQ(f.lblCustPONo.Caption(), "C-77  : 03-03-2004");
    EXPECT_EQ(f.TxtDiscRate.Text(), "5.00");
    EXPECT_EQ(f.TxtSTaxRate.Text(), "4.00");
    // Still only the heading and one empty line: the order's Bolts are not brought in, and the
    // user picks them from batches instead.
    EXPECT_EQ(f.Fg.Rows(), 2);
    // Another party's order, No: the party stays and the link goes.
    user.focus(f.TxtParty);
    user.keys("S01");
    user.focus(f.TxtOrdNo);
    // The order number is not typed again; leaving its box is enough to compare it with the new
    // party.
    co.expectMsg("This order no. is not of selected party. Do you want to copy and change the party name.",
                 vbNo);
    user.focus(f.txtDCNo);
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
    // A link that was declined leaves the tag empty, while a number that is not found leaves "0"
    // below. Code that reads the tag must take both as no order.
    EXPECT_EQ(f.TxtOrdNo.Tag(), "");
    // A number without its prefix names nothing, without a word.
    user.type(f.TxtOrdNo, "12");
    user.focus(f.txtDCNo);
    EXPECT_EQ(f.TxtOrdNo.Tag(), "0");
}

TEST_F(TrdSalWindow, InvoicesAndBillsShareTheirNumbers) {
    // Invoices S 1 to 3, excise sales bills S 4 and 5.
    for (long no = 1; no <= 5; ++no) {
        // Numbers 1 to 3 are of kind 2 and the rest of kind 165, all under prefix S.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate) VALUES (?, 1, ?, ?, 'S', ?, "
            "'2024-04-02')",
            {no, Ctx().intOldId, no <= 3 ? 2 : 165, no});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo) VALUES (?, ?, 1)", {no, no});
    }
    FS& f = Open();
    EXPECT_EQ(f.TxtDocPrefix.Text(), "S");
    user.type(f.TxtDocPrefix, "S");
    user.press(vbKeyTab);
    // The next number follows the bill numbered 5, not the last invoice, which would give 4.
    EXPECT_EQ(f.TxtDocNo.Text(), "6");
    // A bill of the series is shown, not edited, deleted or printed here.
    user.type(f.TxtDocNo, "4");
    user.press(vbKeyTab);
    // The bill does come up under its number, but the window marks it read-only and disables the
    // three buttons that would act on it.
    EXPECT_EQ(f.docState, document::DocState::Viewing);
    EXPECT_TRUE(f.readOnly);
    EXPECT_FALSE(f.CmdEdit.Enabled());
    EXPECT_FALSE(f.CmdDelete.Enabled());
    EXPECT_FALSE(f.cmdPrint.Enabled());
}

TEST_F(TrdSalWindow, AProductTakenOnceAndALineOfNoValueKept) {
    Purchase();
    FS& f = NewInvoice();
    dialogs.onModal("frmPrdNoQty",
                    [this](ui::Form& form) { user.click(dynamic_cast<frmPrdNoQty&>(form).cmdOk); });
    user.cell(f.Fg, 1, sc::kPrdCode);
    user.keys("P01\r");
    ASSERT_EQ(f.Fg.TextMatrix(1, sc::kEntryNo), "RG1");
    // No rate yet: the line has no value and cannot be left, nor a discount typed.
    co.expectMsg("Amount can not be zero.");
    user.cell(f.Fg, 1, sc::kDisc1Rate);
    user.keys("5");
    co.expectMsg("Amount should not be zero.");
    user.press(vbKeyDown);
    EXPECT_EQ(f.Fg.Row(), 1);
    user.cell(f.Fg, 1, sc::kRate);
    user.keys("10\r");
    co.expectMsg("This product is already selected!");
    user.cell(f.Fg, 2, sc::kPrdCode);
    // The product is recognised although its code is typed in lower case. Escape then drops the
    // refused text, so the name column can be tried next.
    user.keys("p01\r");
    user.press(vbKeyEscape);
    // The name column has its own message, with a capital P, so each text has to be matched
    // exactly.
    co.expectMsg("This Product is already selected!");
    user.cell(f.Fg, 2, sc::kPrdName);
    user.keys("Bolt\r");
    user.press(vbKeyEscape);
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(2, sc::kPrdId), "");
}

}  // namespace
