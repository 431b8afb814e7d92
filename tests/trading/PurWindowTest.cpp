// The trading purchase voucher window as a user meets it: opened by the menu,
// numbered, a supplier by code and by name, lines typed, saved and shown.
#include <gtest/gtest.h>

#include "masters/MastersForms.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "rules/RulesForms.h"
#include "rules/frmQASelPrdGrp.h"
#include "shell/LibProc02.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/InArea.h"
#include "trading/FrmPurchase.h"
#include "trading/TradingForms.h"

using namespace ui;
using namespace trading::pcol;
using FP = FrmPurchase;

namespace {

// Drives the window through the simulated user. Supplier and Product fill the masters a lookup
// needs. Questions and modal dialogs are announced before the action that raises them, because the
// action runs straight through them.
class TrdPurWindow
    : public testing_support::InArea<RegisterMastersForms, RegisterRulesForms, RegisterTradingForms> {
protected:
    // Each call goes through the menu and opens another window; it does not return to one already
    // open. The cast confirms that the active form is a purchase voucher.
    FP& Open() {
        user.menu(*MainWindow().Menu("mnuPurExTrd2"));
        auto* f = dynamic_cast<FP*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The prefix has to be typed before the button is pressed, as it selects the series to number.
    // The window comes back in the adding state with its number filled in.
    FP& NewVoucher(const std::string& prefix = "RG") {
        FP& f = Open();
        user.type(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new purchase voucher?", vbYes);
        user.click(f.CmdNew);
        return f;
    }
    // Members are initialised in the order of their declaration, and the product takes the unit's
    // id, so the unit must stay above it.
    long unit = co.addUnit("NOS");
    long supplier = Supplier("Dealer One", "S01");
    long product = Product("Bolt", "P01");

    // The kind is kept in ActDet: 3 for a dealer, the default here, and 1 for a manufacturer. The
    // code goes into ActUsrCode1, where the code box looks it up.
    long Supplier(const std::string& name, const std::string& code, int mType = 3) {
        const long id = co.addAccount(name);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {code, id});
        co.exec(kMst, "INSERT INTO ActDet (ActId, MType) VALUES (?, ?)", {id, mType});
        return id;
    }
    // Adds a general purchase rate of 100 as well, general because its ActId is 0. The product's
    // id serves as the key of the rate row, which keeps the keys unique.
    long Product(const std::string& name, const std::string& code) {
        const long id = co.addProduct(name, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ? WHERE PrdId = ?", {code, id});
        co.exec(kMst,
                "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, ActId, RateType, RateDate, PurRate) "
                "VALUES (?, 1, ?, 0, '1', '2024-04-01', 100)",
                {id, id});
        return id;
    }
    // To be called before the click that asks for the password. The handler runs after this
    // function has returned, so it holds its own copy of the typed text.
    void Password(const std::string& typed) {
        co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        dialogs.onModal("frmEdtDelPass", [this, typed](ui::Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }
};

// State belongs to the window and not to the form type: opening a second copy must neither reset
// the first nor hand over its prefix.
TEST_F(TrdPurWindow, MenuCopiesKeepTheirOwnVouchers) {
    FP& first = NewVoucher();
    EXPECT_EQ(first.docState, document::DocState::Adding);
    EXPECT_EQ(first.TxtDocNo.Text(), "1");
    EXPECT_EQ(first.Caption(), "Purchase voucher excise");
    FP& second = Open();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.docState, document::DocState::Idle);
    EXPECT_EQ(second.TxtDocPrefix.Text(), "");
    // Checked again after the second window opened, since that is the moment at which the first
    // could have lost its voucher.
    EXPECT_EQ(first.docState, document::DocState::Adding);
}

// One voucher the whole way: typed, saved, shown again by its number, and opened a second time
// from its account entry.
TEST_F(TrdPurWindow, ALineTypedIsSavedAndShown) {
    FP& f = NewVoucher();
    user.focus(f.TxtParty);
    user.keys("s01");
    // Leaving the code box triggers the lookup. The code typed as s01 finds S01, so case does not
    // matter.
    user.focus(f.TxtOrderNo);
    EXPECT_EQ(f.CmbParty.Text(), "Dealer One");
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("p01\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "Bolt");
    // Entry numbers are proposed from the voucher's own prefix and number, RG and 1.
    EXPECT_EQ(f.Fg.TextMatrix(1, kEntryNo), "RG1");
    // The heading, the filled line and a new blank one that appeared once the product was taken.
    EXPECT_EQ(f.Fg.Rows(), 3);
    user.cell(f.Fg, 1, kQty);
    user.keys("10\r");
    user.cell(f.Fg, 1, kRate);
    user.keys("25.40\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "254.00");
    EXPECT_EQ(f.LblNet.Caption(), "254.00");
    user.cell(f.Fg, 1, kTaxRate);
    user.keys("4\r");
    user.cell(f.Fg, 1, kTaxType);
    user.keys(" ");
    user.choose(f.cmbPrdTax, "URD");
    user.keys("\r");
    user.click(f.CmdSave);
    // The row keeps the code 11 for the URD chosen by name, next to the rate of 4.
    EXPECT_EQ(co.value(kTrn, "SELECT STax1Rate || '/' || PrdExt5 FROM SPDet").ToString(), "4.0/11");
    EXPECT_EQ(f.docState, document::DocState::Idle);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 1 AND DocPref = 'RG' AND DocNo = 1"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEntDet WHERE DocId = 1"), 1);

    user.type(f.TxtDocPrefix, "RG");
    user.type(f.TxtDocNo, "1");
    // Moving the focus off the number is enough to show the voucher; the search button is not
    // clicked.
    user.focus(f.CmdSearch);
    EXPECT_EQ(f.docState, document::DocState::Viewing);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "P01");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxType), "URD");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxRate), "4.00");
    // 254.00 plus 4% tax of 10.16.
    EXPECT_EQ(f.LblNet.Caption(), "264.16");

    // A book's line of its voucher opens the voucher in a window of its own.
    const long file1Id =
        static_cast<long>(co.count(kTrn, "SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 1"));
    ASSERT_GT(file1Id, 0);
    // Opened by the account voucher's key and not by the purchase's, so the window has to find its
    // way back to its own document.
    OpenVoucherDoc(static_cast<std::int32_t>(file1Id), 1, Ctx().cnTrn2);
    auto* shown = dynamic_cast<FP*>(ActiveForm());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, &f);
    EXPECT_EQ(shown->docState, document::DocState::Viewing);
    EXPECT_EQ(shown->TxtDocPrefix.Text() + shown->TxtDocNo.Text(), "RG1");
    EXPECT_EQ(shown->LblNet.Caption(), "264.16");
}

// The kind of the supplier decides the labels, whether the manufacturer box is shown, and how duty
// is computed. The test switches between kinds in one window, because boxes hidden for a
// manufacturer have to return for a dealer.
TEST_F(TrdPurWindow, TheSupplierKindShowsOrHidesTheManufacturer) {
    Supplier("Maker Ltd", "M01", 1);
    // An account of group 22, without the ActDet row that Supplier would add.
    const long employee = co.addAccount("Ramesh", 22);
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'E01' WHERE ActId = ?", {employee});
    FP& f = NewVoucher();
    user.focus(f.CmbParty);
    user.keys("maker ltd");
    user.focus(f.TxtOrderNo);
    EXPECT_EQ(f.intPartyMType, 1);
    EXPECT_FALSE(f.cmbMfr.Visible());
    EXPECT_EQ(f.lblSupplier.Caption(), "Manufr");
    // A dealer taken by code brings the boxes back and computes by its own kind.
    user.focus(f.TxtParty);
    user.keys("S01");
    user.focus(f.TxtBillNo);
    EXPECT_EQ(f.intPartyMType, 3);
    EXPECT_TRUE(f.cmbMfr.Visible());
    EXPECT_EQ(f.lblSupplier.Caption(), "Supplier");
    // Employees are listed and taken by code.
    bool listed = false;
    for (int i = 0; i < f.CmbParty.ListCount(); ++i) listed = listed || f.CmbParty.List(i) == "Ramesh";
    EXPECT_TRUE(listed);
    user.focus(f.TxtParty);
    user.keys("e01");
    user.focus(f.TxtBillNo);
    // The tag holds the account's id, which is what the window goes by, while the text is only the
    // code.
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(employee));
    // An income account is no supplier.
    const long income = co.addAccount("Interest", 10);
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'I01' WHERE ActId = ?", {income});
    user.focus(f.TxtParty);
    user.keys("I01");
    // Announced before the Tab, since leaving the box raises the message.
    co.expectMsg("There is no party with this code.");
    user.press(vbKeyTab);
    EXPECT_TRUE(f.TxtParty.HasFocus());
    // The refused code also clears the tag; otherwise the employee accepted before would stay
    // behind as the party.
    EXPECT_EQ(f.TxtParty.Tag(), "");
    // Erases the three characters of I01, so that the code box no longer holds the focus back.
    user.keys("\b\b\b");
    user.focus(f.CmbParty);
    user.keys("Nobody");
    // The answer No adds no account and returns the user to the name.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbNo);
    user.press(vbKeyTab);
    EXPECT_TRUE(f.CmbParty.HasFocus());
}

TEST_F(TrdPurWindow, GridKeysAndStoredForms) {
    FP& f = NewVoucher();
    user.cell(f.Fg, 1, kQty);
    // The very first key is refused on a line without a product, before an editor opens.
    co.expectMsg("Please select the product first.");
    user.keys("5");
    user.cell(f.Fg, 1, kPrdCode);
    // The blank after the code is ignored by the lookup.
    user.keys("p01 \r");
    user.cell(f.Fg, 1, kRate);
    user.keys("\b\r");  // an emptied rate is refused: no rate, no amount
    user.cell(f.Fg, 1, kQty);
    user.keys("a\r");  // a letter opens an empty editor; Enter leaves the quantity
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1");
    // Typed without choosing the cell again: after the rejected letter the cursor is still on the
    // quantity.
    user.keys("12.50\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "12.5");
    user.cell(f.Fg, 1, kRate);
    user.keys("10\r");
    user.cell(f.Fg, 1, kDisc1Rate);
    user.keys("12.5\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kDisc1Rate), "12.50");
    // 12.5 x 10 = 125, and 12.5% of it is 15.625, rounded up at the half.
    EXPECT_EQ(f.Fg.TextMatrix(1, kDisc1Val), "15.63");
    // Keys on the total and the hidden keys do nothing.
    user.cell(f.Fg, 1, kTotal);
    user.keys("9");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    // The tax kind only: CST stores its code and keeps the tax.
    user.cell(f.Fg, 1, kTaxType);
    user.keys(" ");
    user.choose(f.cmbPrdTax, "CST");
    user.keys("\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxType), "CST");
    // The grid keeps the code in a hidden column beside the name, and the save reads the code.
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxTypeId), "2");
    // Enter on the page number goes back to the code of the same line.
    user.cell(f.Fg, 1, kPageNo);
    user.keys("\r");
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), kPrdCode);
}

TEST_F(TrdPurWindow, RemovingALineRenumbersTheRest) {
    Product("Nut", "P02");
    Product("Washer", "P03");
    FP& f = NewVoucher();
    // The three products fill rows 1 to 3; with the heading and the blank line that makes 5.
    for (int row = 1; row <= 3; ++row) {
        user.cell(f.Fg, row, kPrdCode);
        user.keys("P0" + std::to_string(row) + "\r");
    }
    EXPECT_EQ(f.Fg.Rows(), 5);
    user.cell(f.Fg, 2, kPrdCode);
    // Three backspaces empty the code, and Enter on an empty code removes the line.
    user.keys("\b\b\b\r");
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdName), "Washer");
    // The numbers close up, and row 3 is now the blank line, which the empty product id confirms.
    EXPECT_EQ(f.Fg.TextMatrix(3, 0), "3");
    EXPECT_EQ(f.Fg.TextMatrix(3, kPrdId), "");
}

TEST_F(TrdPurWindow, EditKeepsTheLinesAndCancelWritesNothing) {
    FP& f = NewVoucher();
    user.focus(f.TxtParty);
    user.keys("S01");
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("P01\r");
    user.cell(f.Fg, 1, kRate);
    user.keys("100\r");
    user.click(f.CmdSave);
    const long spId = co.value(kTrn, "SELECT SPId FROM SP").ToLong();
    // Only the number is typed, as the prefix is still in its box from the voucher just saved.
    user.type(f.TxtDocNo, "1");
    user.focus(f.CmdSearch);
    ASSERT_EQ(f.lngTrnId, spId);
    // Shown by its number, the lines only scroll.
    EXPECT_FALSE(f.Fg.Enabled());
    Password("Edit#1");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.docState, document::DocState::Editing);
    // The grid stays locked while editing too, in keeping with a save that rewrites only the
    // header and the account voucher.
    EXPECT_FALSE(f.Fg.Enabled());

    user.click(f.CmdCancel);
    co.expectMsg("Do you want to add new purchase voucher?", vbYes);
    user.click(f.CmdNew);
    user.focus(f.TxtParty);
    // A code that does not exist. Cancel has to get past it, though leaving the box in the
    // ordinary way would raise a message and hold the focus.
    user.keys("ZZZ");
    user.click(f.CmdCancel);  // no check of the refused code
    EXPECT_EQ(f.docState, document::DocState::Idle);
    // Still the one voucher: neither the cancelled edit nor the cancelled new one wrote a header.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 1);
}

TEST_F(TrdPurWindow, ADeleteIsRefusedOnceASaleDrewOnTheBatch) {
    FP& f = NewVoucher();
    user.focus(f.TxtParty);
    user.keys("S01");
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("P01\r");
    user.cell(f.Fg, 1, kRate);
    user.keys("100\r");
    user.click(f.CmdSave);
    const long batch = co.value(kTrn, "SELECT PrdEntId FROM PrdEnt").ToLong();
    // A movement under another voucher's key stands in for a sale. There is no SP row 77, so the
    // refusal can only come from the register.
    co.exec(
        kTrn,
        "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, DocDate, PrdQty) VALUES (99, ?, 2, 77, "
        "'2024-04-02', 1)",
        {batch});
    user.type(f.TxtDocNo, "1");
    user.focus(f.CmdSearch);
    Password("Edit#1");
    // The refusal comes after the password, and no question about deleting is expected before it.
    co.expectMsg(
        "Against this purchase voucher some sales has been made.\nTherefore this voucher can not be "
        "deleted.");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 1);

    co.exec(kTrn, "DELETE FROM PrdEntDet WHERE PrdEntDetId = 99");
    // The password is asked for at every attempt, so the dialog needs a new answer here.
    Password("Edit#1");
    co.expectMsg("Are you sure to delete the Purchase Voucher?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 0);
    // The emptied batch is kept in the register.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEnt"), 1);
    EXPECT_EQ(f.docState, document::DocState::Idle);
}

// The order supplies supplier, lines and discount rate. Its lines carry neither unit nor rate, so
// the window has to fill these from the masters.
TEST_F(TrdPurWindow, APurchaseOrderDrawsItsLines) {
    // Added directly and not through Product, which would give it a purchase rate.
    const long bare = co.addProduct("Rivet", unit);  // no rate anywhere
    co.exec(
        kTrn,
        "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, DiscRate, DiscVal) "
        "VALUES (7, 'PO', 7, 1, ?, 2, '2024-04-03', ?, 2, 0)",
        {Ctx().intOldId, supplier});
    co.exec(
        kTrn,
        "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (1, 7, 1, ?, 3, "
        "0, 0), (2, 7, 2, ?, 2, 0, 0)",
        {product, bare});
    FP& f = NewVoucher();
    user.focus(f.TxtOrderNo);
    // Prefix and number in one text, in lower case, still find order PO 7.
    user.keys("po7");
    user.focus(f.TxtBillNo);
    EXPECT_EQ(f.TxtOrderNo.Tag(), "7");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
    // Heading, two order lines and the blank one.
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "100.00");  // the general purchase rate
    EXPECT_EQ(f.Fg.TextMatrix(2, kRate), "1.00");    // none: 1
    EXPECT_EQ(f.Fg.TextMatrix(2, kUnit), "NOS");     // the product's first unit
    EXPECT_EQ(f.Fg.TextMatrix(2, kEntryNo), "RG1");
    EXPECT_EQ(f.TxtDiscRate.Text(), "2.00");
    // 3 x 100 + 2 x 1 = 302.
    EXPECT_EQ(f.LblGross.Caption(), "302.00");
    // "7" alone names no order: kept as a reference, the lines stay.
    user.type(f.TxtOrderNo, "7");
    user.focus(f.TxtBillNo);
    // Tag 0 marks a text that is no known order. The lines drawn earlier are not taken back with
    // it.
    EXPECT_EQ(f.TxtOrderNo.Tag(), "0");
    EXPECT_EQ(f.Fg.Rows(), 4);
}

// The path without the New button, followed by two names the masters lack: an unknown unit is only
// reported, while an unknown product can be added on the spot.
TEST_F(TrdPurWindow, AWalkWithAUnitAndAProductAddedByName) {
    // Adding a product asks for its group, so there must be one to choose.
    co.exec(kMst,
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (1, 1, 1, "
            "'Sheets', "
            "'0101')");
    // NewVoucher is not used because the number is typed by hand here, and it is leaving the
    // number box that raises the question.
    FP& f = Open();
    user.type(f.TxtDocPrefix, "RG");
    user.type(f.TxtDocNo, "12");
    co.expectMsg("Do you want to add new purchase voucher?", vbYes);
    user.press(vbKeyTab);
    EXPECT_EQ(f.docState, document::DocState::Adding);
    user.focus(f.TxtParty);
    user.keys("S01");
    user.focus(f.TxtBillNo);
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("P01\r");
    user.cell(f.Fg, 1, kUnit);
    co.expectMsg("The following unit not found in master.\nbox");
    user.keys("box\r");
    // Escape drops the refused text, so the cell can be entered afresh with a known unit.
    user.press(vbKeyEscape);
    user.cell(f.Fg, 1, kUnit);
    user.keys("nos\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kUnitId), std::to_string(unit));
    // Both the group picker and the question below are set up first, as the single Enter on the
    // name leads through the two of them.
    dialogs.onModal("frmQASelPrdGrp", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmQASelPrdGrp&>(form);
        user.choose(picker.CboGroup, "Sheets");
        user.click(picker.cmdOk);
    });
    co.expectMsg("The following product not found in master.\nBrass Nut\n\nDo you want to add in master?",
                 vbYes);
    user.cell(f.Fg, 2, kPrdName);
    user.keys("Brass Nut\r");
    // The product is in the master while the voucher is still unsaved, and the grid line must hold
    // that same id.
    const long added = co.value(kMst, "SELECT PrdId FROM PrdMst WHERE PrdName = 'Brass Nut'").ToLong();
    ASSERT_GT(added, 0);
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdId), std::to_string(added));
    // Both lines take the typed number 12, the one whose product was just created included.
    EXPECT_EQ(f.Fg.TextMatrix(1, kEntryNo), "RG12");
    EXPECT_EQ(f.Fg.TextMatrix(2, kPageNo), "RG12");
    user.click(f.CmdCancel);
    // Cancelling leaves no voucher header behind.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 0);
}

}  // namespace
