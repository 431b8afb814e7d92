// The purchase invoice window walked as a user meets it: opened by the menu,
// a new invoice with its header, lines, list entry and footer.
#include <gtest/gtest.h>

#include <algorithm>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "document/print/BillPrint.h"
#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "masters/MastersForms.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "purchase/PurchaseForms.h"
#include "purchase/frmPur170EX.h"
#include "rules/Links.h"
#include "rules/RulesForms.h"
#include "rules/frmQASelPrdGrp.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using namespace purchase::col;
using F = frmPur170EX;

// The fixture sets up a test company with its units, supplier and products, and reaches the window
// through helpers that press keys and click as a user would. A test stores what it needs first,
// then calls Open or NewInvoice. The answers to message boxes and modal windows are queued before
// the step that raises them, because the box is answered while that step is still running.
class PurWindow : public ::testing::Test {
protected:
    using TestCompany = testing_support::TestCompany;
    static constexpr const char* kMst = TestCompany::kMst;
    static constexpr const char* kSet = TestCompany::kSet;

    // Handed to the TestCompany constructor below. The tests open windows from all five groups,
    // such as the bill-wise window during a save and the link pickers behind CmdLink.
    static void RegisterWindows() {
        RegisterMastersForms();
        RegisterRulesForms();
        RegisterPurchaseForms();
        RegisterBillwiseForms();
        RegisterLinksForms();
    }

    F& Open() {
        // The row ties mnuPur1 to frmPur170EX and is stored before the menu is clicked. Its key is
        // fixed at 1, so a test calls Open or NewInvoice once, and settings that must act on
        // opening are stored before that call.
        co.exec(kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (1, 1, ?, "
                "'mnuPur1', 'frmPur170EX', '0001')",
                {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuPurBill2"));
        auto* f = dynamic_cast<F*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    F& NewInvoice() {
        F& f = Open();
        // The question is queued before the click that raises it, and Yes puts the window into the
        // Adding state.
        co.expectMsg("Do you want to add new Purchase bill?", vbYes);
        user.click(f.CmdNew);
        EXPECT_EQ(f.docState, F::State::Adding);
        // 1 April 2024 is also the date of the purchase and duty rates that Product stores, so
        // those rates apply to an invoice of this day.
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
        return f;
    }
    void PartyByCode(F& f) {
        // The code is looked up when the party box is left, so the focus moves on to the bill
        // type. After that, CboParty shows the name and the Tag of TxtParty holds the account id.
        user.focus(f.TxtParty);
        user.keys("S01");
        user.focus(f.cmbBillType);
    }
    // A product with a code, a purchase rate and an excise rate of 16 %.
    long Product(const std::string& name, const std::string& code, const std::string& ext1 = "") {
        // The new id also serves as the key of the rate row and the duty row, so several products
        // can be stored in one test without their keys meeting.
        const long id = co.addProduct(name, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ?, PrdExt1 = ? WHERE PrdId = ?", {code, ext1, id});
        // A rate of 100 with ActId 0, that is, without naming the supplier. A line entered by code
        // starts with it as 100.00.
        co.exec(kMst,
                "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, ActId, RateType, RateDate, PurRate) "
                "VALUES (?, "
                "1, ?, 0, '1', '2024-04-01', 100)",
                {id, id});
        // The duty of 16 that fills txtDutyRate and the line's duty: 16.00 on a first line of 1 at
        // 100.
        co.exec(
            kMst,
            "INSERT INTO PrdTax (PrdTaxId, NewId, PrdId, TaxId, PrdTaxDate, PrdTaxRate) VALUES (?, 1, ?, 1, "
            "'2024-04-01', 16)",
            {id, id});
        return id;
    }

    // Declared before user, unit and supplier because C++ initialises members in the order of
    // declaration and all three of them use co.
    TestCompany co{TestCompany::LoggedIn, RegisterWindows};
    testing_support::FormDriver& user = co.user;
    long unit = co.addUnit("Nos");
    // Run once while the fixture is built, so the account has its code S01 before any test body
    // types it.
    long supplier = [this] {
        const long id = co.addAccount("STEEL SUPPLIERS");
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'S01' WHERE ActId = ?", {id});
        return id;
    }();
};

TEST_F(PurWindow, AnInvoiceEnteredFromTheMenu) {
    Product("Tube 20", "T20");
    // The group that is chosen in the picker further down, when the missing product is added to
    // the master.
    co.exec(kMst,
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (1, 1, 1, "
            "'Sheets', "
            "'0101')");
    F& f = NewInvoice();
    PartyByCode(f);
    EXPECT_EQ(f.CboParty.Text(), "STEEL SUPPLIERS");
    // The Tag carries the account id behind the code, which shows that the lookup found the
    // supplier itself and not just a name.
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
    user.choose(f.cmbPurAct, "Purchase");

    user.cell(f.Fg, 1, kPrdCode);
    // The carriage return ends the cell as Enter does. Accepting the code fills quantity 1, rate
    // 100.00 and the duty of 16 %.
    user.keys("T20\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "T20");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "100.00");
    EXPECT_EQ(f.txtDutyRate.Text(), "16.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kDuty), "16.00");
    // The heading row, the line just entered and a fresh blank line under it.
    EXPECT_EQ(f.Fg.Rows(), 3);
    // Each value is ended with Enter, so the line is worked out anew after each cell and the
    // checks below see the result of all five together.
    for (const auto& [c, text] :
         {std::pair{kQty, "10"}, {kDiscRate, "10"}, {kECessRate, "2"}, {kHECessRate, "1"}, {kTaxRate, "4"}}) {
        user.cell(f.Fg, 1, c);
        user.keys(std::string(text) + "\r");
    }
    // 10 at 100 less 10 % gives 900.00, and 16 % of that is 144.00. The two cesses are taken on
    // the duty, 2.88 and 1.44, which makes 1048.32. Tax at 4 % adds 41.93, so the amount is
    // 1090.25.
    EXPECT_EQ(f.Fg.TextMatrix(1, kAssVal), "900.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kDuty), "144.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "1090.25");
    EXPECT_EQ(f.LblGross.Caption(), "1090.25");
    // The net is rounded to whole units and the difference is shown on its own: 1090.25 becomes
    // 1090.00 with a rounding of -0.25.
    EXPECT_EQ(f.LblNet.Caption(), "1090.00");
    EXPECT_EQ(f.TxtRound.Text(), "-0.25");
    // A new quantity carries through the line and the footer at once.
    user.cell(f.Fg, 1, kQty);
    user.keys("20\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kDuty), "288.00");
    // 1800 plus duty 288, cesses 5.76 and 2.88 is 2096.64; 4 % tax takes it to 2180.5056, shown as
    // 2180.51. The net now rounds upwards, to 2181.00.
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "2180.51");
    EXPECT_EQ(f.LblNet.Caption(), "2181.00");

    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    // The name is checked when its box is left, so the question comes with the focus moving to
    // cmbChptNo, and Yes stores the name in ExGood.
    user.focus(f.CboExGood);
    user.keys("Steel Tubes");
    user.focus(f.cmbChptNo);
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ExGood WHERE ExGoodName = 'Steel Tubes'"), 1);

    // The group picker opens inside the keys call below, once the question is answered with Yes.
    // Its handler therefore has to be in place before the name is typed.
    co.dialogs.onModal("frmQASelPrdGrp", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmQASelPrdGrp&>(form);
        user.choose(picker.CboGroup, "Sheets");
        user.click(picker.cmdOk);
    });
    co.expectMsg("The following product not found in master.\nBrass Nut\n\nDo you want to add in master?",
                 vbYes);
    user.cell(f.Fg, 2, kPrdName);
    user.keys("Brass Nut\r");
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM PrdMst WHERE PrdName = 'Brass Nut'"), 1);
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdName), "Brass Nut");
    // Its duty rate comes from line 1's product.
    EXPECT_EQ(f.Fg.TextMatrix(2, kExRate), "16.00");
    // The heading row, two entered lines and the blank one for the next product.
    EXPECT_EQ(f.Fg.Rows(), 4);
}

// Enter walks the header as Tab does, each box once, into the grid's first cell.
TEST_F(PurWindow, EnterWalksTheHeaderIntoTheGridsFirstCell) {
    // The walk is made twice from the same box, first with Tab and then with Enter, and the two
    // lists of names are compared. The Tab walk serves as the pattern, so the test needs no list
    // of the header boxes.
    F& f = NewInvoice();
    PartyByCode(f);
    std::vector<std::string> byTab;
    user.focus(f.TxtParty);
    // The limit of 60 steps ends the loop if the focus never reaches the grid; the check on
    // ActiveControl below then fails instead of the test hanging.
    for (int i = 0; i < 60 && ActiveControl() != &f.Fg; ++i) {
        byTab.push_back(ActiveControl()->Name());
        user.press(vbKeyTab);
    }
    std::vector<std::string> byEnter;
    user.focus(f.TxtParty);
    for (int i = 0; i < 60 && ActiveControl() != &f.Fg; ++i) {
        byEnter.push_back(ActiveControl()->Name());
        user.press(vbKeyReturn);
    }
    EXPECT_EQ(byEnter, byTab);
    // Two equally short walks would also compare equal, so at least six boxes must have been
    // passed.
    EXPECT_GT(byTab.size(), 5U) << "the header was skipped";
    std::vector<std::string> sorted = byEnter;
    // Sorting brings equal names side by side, which is what adjacent_find needs to find a box
    // visited twice.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a box visited twice";
    ASSERT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), kPrdCode);
}

TEST_F(PurWindow, KeyRulesOfTheGrid) {
    Product("Tube 20", "T20");
    F& f = NewInvoice();
    co.expectMsg("Please select the product first.");
    user.cell(f.Fg, 1, kQty);
    user.keys("5");
    // The refused key must not open the cell's editor, so nothing typed can reach a line without a
    // product.
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);

    user.cell(f.Fg, 1, kPrdCode);
    co.expectMsg("There is no product with this code!");
    user.keys("XX\r");
    // After an unknown code the editor stays open for a correction, unlike the refused key above,
    // which opens none.
    EXPECT_NE(f.Fg.OpenEditor(), nullptr);
    // The wrong code is still in the open editor; it is emptied so that T20 is the whole code
    // typed next.
    f.txtGrid.SetText("");
    user.keys("T20\r");
    f.Fg.SetTextMatrix(1, kRate, "0.00");
    co.expectMsg("Rate can not be zero.");
    user.cell(f.Fg, 1, kDiscRate);
    user.keys("1");
    // The rate is still 0.00 from the step above, yet on the unit cell the quantity's message is
    // the one expected.
    f.Fg.SetTextMatrix(1, kQty, "0");
    co.expectMsg("Quantity can not be zero.");
    user.cell(f.Fg, 1, kUnit);
    user.keys("x");
    // The quantity is put back so that its message cannot come first, and the amount alone is set
    // to zero beside the rate that is still 0.00.
    f.Fg.SetTextMatrix(1, kQty, "1.00");
    f.Fg.SetTextMatrix(1, kAmount, "0.00");
    co.expectMsg("Amount can not be zero.");
    user.cell(f.Fg, 1, kRemark);
    user.keys("x");
    // A line of amount 0 cannot be left.
    co.expectMsg("Amount should not be less than or zero.");
    user.cell(f.Fg, 2, kPrdCode);
    EXPECT_EQ(f.Fg.Row(), 1);
}

// Deleting a line moves the ones below it up, but the serial numbers stay with the rows: T25 moves
// from row 2 to row 1 and is numbered 1, and the blank line becomes number 2.
TEST_F(PurWindow, DeletingLineOneKeepsTheNumbers) {
    Product("Tube 20", "T20");
    Product("Tube 25", "T25");
    F& f = NewInvoice();
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("T20\r");
    user.cell(f.Fg, 2, kPrdCode);
    user.keys("T25\r");
    // The heading, two products and the blank line. The deletion below must bring this down to 3,
    // so the start is asserted first.
    ASSERT_EQ(f.Fg.Rows(), 4);
    user.cell(f.Fg, 1, kPrdCode);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    // Delete is pressed with the cell selected and no text being typed, so it acts on the line and
    // asks first.
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "T25");
    EXPECT_EQ(f.Fg.TextMatrix(1, kSr), "1");
    EXPECT_EQ(f.Fg.TextMatrix(2, kSr), "2");
    // An empty product id shows that the row now at 2 is the blank line and not a leftover of T25.
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdId), "");
}

TEST_F(PurWindow, LinkOnlySettingAnswersEveryKey) {
    // AgQDefExt1 '2' on a definition that leads to document 170 is what forbids typed lines. The
    // definitions of the link tests further down carry '1' and leave typing free.
    co.exec(
        kMst,
        "INSERT INTO AgQDef (AgQDefId, NewId, DocType2, DocId2, AgQDefExt1) VALUES (1, 1, '1', 170, '2')");
    F& f = NewInvoice();
    // A letter and Enter would start the cell in different ways; both must get the message, so one
    // is queued for each key.
    for (const char* key : {"a", "\r"}) {
        co.expectMsg(
            "As per BOM settings this document should be made from link only. Please click button 'Load from "
            "link'");
        user.cell(f.Fg, 1, kPrdCode);
        user.keys(key);
    }
}

TEST_F(PurWindow, ProductDecimalsByNameAndByCode) {
    Product("Tube 20", "T20", "0030");
    F& f = NewInvoice();
    user.cell(f.Fg, 1, kPrdName);
    user.keys("Tube 20\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1.000");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "100.00");
    user.cell(f.Fg, 2, kPrdCode);
    user.keys("T20\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, kQty), "1");
    EXPECT_EQ(f.Fg.TextMatrix(2, kRate), "100.00");
    // No to a name missing from the master keeps the box open with the name.
    co.expectMsg("The following product not found in master.\nBolt\n\nDo you want to add in master?", vbNo);
    user.cell(f.Fg, 3, kPrdName);
    user.keys("Bolt\r");
    // In the name column the editor is the combo box CboPrd, where the code column uses txtGrid.
    // It must still be open and hold the refused name, so the user can correct it.
    EXPECT_EQ(f.Fg.OpenEditor(), &f.CboPrd);
    EXPECT_EQ(f.CboPrd.Text(), "Bolt");
}

TEST_F(PurWindow, DocumentSettingsHideHeaderGroups) {
    // Eleven ones followed by seven zeros, stored for document 170 at the current location. The
    // row is written before Open because the seven boxes must already be hidden when the window
    // appears.
    co.exec(kSet,
            "INSERT INTO DocSet (DocSetId, NewId, DocId, LocId, Set1, Set2) VALUES (1, 1, 170, ?, ?, '')",
            {Ctx().intLocId, std::string(11, '1') + "0000000"});
    F& f = Open();
    for (const Control* c : std::initializer_list<const Control*>{
             &f.TxtGRNNo, &f.txtLRNo, &f.TxtOrderNo, &f.TxtJW, &f.TxtDestination, &f.txtVehNo, &f.TxtTnpt})
        EXPECT_FALSE(c->Visible()) << c->Name();
}

// The counterpart of the test above: the same seven boxes with no DocSet row stored. It shows that
// they are hidden by the setting and not by the window itself.
TEST_F(PurWindow, NoDocumentSettingsHideNothing) {
    F& f = Open();
    for (const Control* c : std::initializer_list<const Control*>{
             &f.TxtGRNNo, &f.txtLRNo, &f.TxtOrderNo, &f.TxtJW, &f.TxtDestination, &f.txtVehNo, &f.TxtTnpt})
        EXPECT_TRUE(c->Visible()) << c->Name();
}

TEST_F(PurWindow, PartyChecks) {
    F& f = NewInvoice();
    // The checks keep the focus on a wrong party: run them as leaving the box would.
    const auto leave = [](Control&, std::function<void(bool&)>& check) {
        bool cancel = false;
        check(cancel);
        return cancel;
    };
    // A purchase account is no party: No empties the code.
    f.TxtParty.SetText("S01");
    f.CboParty.SetText("Purchase");
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbNo);
    EXPECT_TRUE(leave(f.CboParty, f.CboParty.Validate));
    EXPECT_EQ(f.TxtParty.Text(), "");
    // Account 3 is the purchase account. With a code of its own it can be found by P9, so the
    // refusal comes from the kind of account and not from a missing code.
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'P9' WHERE ActId = 3");
    f.TxtParty.SetText("P9");
    co.expectMsg("There is no party with this code.");
    EXPECT_TRUE(leave(f.TxtParty, f.TxtParty.Validate));
    // The dealer kind is read whenever the party is set, by code too.
    co.exec(kMst, "INSERT INTO ActDet (ActId, MType) VALUES (?, 3)", {supplier});
    f.TxtParty.SetText("S01");
    EXPECT_FALSE(leave(f.TxtParty, f.TxtParty.Validate));
    EXPECT_EQ(f.CboParty.Text(), "STEEL SUPPLIERS");
    EXPECT_EQ(f.intPartyMType, 3);
}

// Tax deducted on a service bill is worked out as the bill type box is left, and it is cleared
// again when the type goes back to Input. The last part picks CST, which sets the VAT, surcharge
// and TOT rates to zero after a notice.
TEST_F(PurWindow, ServiceBillTdsAndCstNotice) {
    F& f = NewInvoice();
    // The net is written straight into the label, so the sums need no lines: 2 % of 10000 is
    // 200.00, the surcharge of 10 % on that is 20.00, and the cess of 2 % on the 220 together is
    // 4.40.
    f.LblNet.SetCaption("10000.00");
    f.txtTDSRate.SetText("2");
    f.txtTDSSurRate.SetText("10");
    f.txtECessRate.SetText("2");
    user.choose(f.cmbBillType, "Service");
    user.focus(f.TxtBillNo);
    EXPECT_EQ(f.txtTDSVal.Text(), "200.00");
    EXPECT_EQ(f.txtTDSSurVal.Text(), "20.00");
    EXPECT_EQ(f.txtEcessVal.Text(), "4.40");
    // The focus goes back to the bill type first, so that leaving it again runs the same step with
    // the new choice.
    user.focus(f.cmbBillType);
    user.choose(f.cmbBillType, "Input");
    user.focus(f.TxtBillNo);
    EXPECT_EQ(f.txtTDSRate.Text(), "");
    EXPECT_EQ(f.txtTDSVal.Text(), "");

    co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
    user.click(f.optCST);
    EXPECT_EQ(f.TxtSTaxRate.Text(), "0.00");
    EXPECT_EQ(f.txtSurRate.Text(), "0.00");
    EXPECT_EQ(f.txtTOTRate.Text(), "0.00");
}

TEST_F(PurWindow, FooterBoxesTypedAndRefused) {
    Product("Tube 20", "T20");
    // Without a duty rate the line is plain 120.00. The 16 % would have added 19.20 and spoiled
    // the round figures below.
    co.exec(kMst, "DELETE FROM PrdTax");
    F& f = NewInvoice();
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("T20\r");
    user.cell(f.Fg, 1, kRate);
    user.keys("120\r");
    ASSERT_EQ(f.lblSubTot2.Caption(), "120.00");
    // Here the surcharge is typed as a rate and the VAT as a value, so both directions are
    // covered: 18 on 120 gives a VAT rate of 15.00, and 10 % of that 18 gives a surcharge of 1.80.
    user.type(f.txtSurRate, "10");
    user.type(f.TxtSTaxVal, "18");
    user.focus(f.txtTransIns);
    EXPECT_EQ(f.TxtSTaxRate.Text(), "15.00");
    EXPECT_EQ(f.TxtSTaxVal.Text(), "18.00");
    EXPECT_EQ(f.txtSurVal.Text(), "1.80");
    // The net stays at the 120.00 of the line: neither the 18.00 nor the 1.80 is added to it here.
    EXPECT_EQ(f.LblNet.Caption(), "120.00");

    co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
    user.click(f.optCST);
    EXPECT_EQ(f.TxtSTaxVal.Text(), "0.00");
    EXPECT_EQ(f.txtSurVal.Text(), "0.00");
    // Under CST the surcharge and the VAT rate take no keys.
    user.type(f.txtSurRate, "5");
    EXPECT_EQ(f.txtSurRate.Text(), "0.00");
    user.type(f.TxtSTaxRate, "5");
    EXPECT_EQ(f.TxtSTaxRate.Text(), "0.00");
}

// The line's tax and amount follow its new duty, as the save stores them.
TEST_F(PurWindow, DutyRateRewritesTheDutyAndAmountOfEveryLine) {
    Product("Tube 20", "T20");
    F& f = NewInvoice();
    for (int row : {1, 2}) {
        user.cell(f.Fg, row, kPrdCode);
        user.keys("T20\r");
    }
    user.cell(f.Fg, 1, kTaxRate);
    user.keys("4\r");
    user.type(f.txtDutyRate, "10");
    user.focus(f.txtTransIns);
    for (int row : {1, 2}) {
        EXPECT_EQ(f.Fg.TextMatrix(row, kExRate), "10.00") << row;
        EXPECT_EQ(f.Fg.TextMatrix(row, kDuty), "10.00") << row;
    }
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "114.40") << "100 and its duty of 10, with tax at 4 %";
    // Row 3 is the blank line, which must not take the new rate.
    EXPECT_EQ(f.Fg.TextMatrix(3, kExRate), "");
    EXPECT_EQ(f.txtDutyRate.Text(), "10.00");
}

// ---- checks and save ------------------------------------------------------------

class PurSaveWindow : public PurWindow {
protected:
    // A new invoice of the supplier on the purchase account with one line of T20.
    F& Typed() {
        Product("Tube 20", "T20");
        F& f = NewInvoice();
        PartyByCode(f);
        user.choose(f.cmbPurAct, "Purchase");
        // The due date and the bill date are both set to the invoice's own day, so the check that
        // compares the bill's dates passes and a test meets only the refusal it sets up.
        user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
        user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));
        user.cell(f.Fg, 1, kPrdCode);
        user.keys("T20\r");
        user.cell(f.Fg, 1, kQty);
        user.keys("10\r");
        // The tax type and the excise kind are filled in as for a real bill. The save test later
        // looks for an Ex1 row with the quantity 10.
        user.cell(f.Fg, 1, kTaxType);
        user.keys("VAT\r");
        user.cell(f.Fg, 1, kStExc);
        user.keys("Excise\r");
        return f;
    }
    // An invoice of the party saved earlier as A3 with the supplier's bill INV/7.
    void SavedBill(long spId, long partyId) {
        // Written straight to the tables, with spId serving as the key of both the invoice and its
        // single line. Tests use it for the check that a supplier's bill number is not entered
        // twice.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, Act1Id, BillNo) VALUES (?, 'A', "
                "3, 1, "
                "?, 170, ?, 'INV/7')",
                {spId, Ctx().intOldId, partyId});
        co.exec(TestCompany::kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo) VALUES (?, ?, 1)", {spId, spId});
    }
    void ExpectRefused(F& f, const std::string& text) {
        // ValidatePurInv is called directly and not through the save button, so a refusal is seen
        // by its return value as well as by its message, and nothing is stored.
        co.expectMsg(text);
        EXPECT_FALSE(f.ValidatePurInv()) << text;
    }
};

// Each step mends what the one before was refused for, so the next check in line is reached. The
// order the test fixes is DC number, product, dates, the supplier's bill number and then the
// purchase account.
TEST_F(PurSaveWindow, ChecksInOrder) {
    F& f = NewInvoice();
    PartyByCode(f);
    ExpectRefused(f, "Please select at least one product.");
    // The invoice still has no product, yet the DC number is now asked for, so that check comes
    // before the one for products.
    f.blnDocValid = true;
    ExpectRefused(f, "Enter DC No.");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    // Switched off again; otherwise the DC number would be refused before any of the checks below.
    f.blnDocValid = false;

    Product("Tube 20", "T20");
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("T20\r");
    user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
    // One day after the 1 April of the other dates, which is enough to be refused.
    user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 2));
    ExpectRefused(f, "The bill recieved date should not be earlier than bill date.");
    EXPECT_EQ(co.dialogs.lastBox().Icon, 0) << "the untitled box";
    user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));

    SavedBill(900, supplier);
    // The stored number is INV/7. Small letters and outer spaces still match it, while the message
    // repeats the text as typed, hence the double spaces in it.
    f.TxtBillNo.SetText(" inv/7 ");
    ExpectRefused(f, "Bill No.  inv/7  has already entered in purchase Doc No. A3");
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbExclamation);
    // The invoice itself on an edit, and the same number of another party, pass on to the last check.
    f.docState = F::State::Editing;
    f.lngTrnId = 900;
    ExpectRefused(f, "Please select purchase accout.");
    f.docState = F::State::Adding;
    f.lngTrnId = 0;
    // The stored bill now belongs to account 3, and the same number from another party is allowed.
    co.exec(TestCompany::kTrn, "UPDATE SP SET Act1Id = 3");
    ExpectRefused(f, "Please select purchase accout.");
    user.choose(f.cmbPurAct, "Purchase");
    EXPECT_TRUE(f.ValidatePurInv());

    // A line of quantity 0 is refused after its amount check.
    f.Fg.SetTextMatrix(1, kQty, "0");
    ExpectRefused(f, "Quantity can not be zero.");
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbExclamation);
    // Quantity and amount are both zero now, and the amount's message is the one expected, so the
    // amount is checked first.
    f.Fg.SetTextMatrix(1, kAmount, "0");
    ExpectRefused(f, "Total Amount can not be zero.");
}

// The longest path through the save: a document number taken by somebody else, the bill-wise
// window, the rows written to the invoice, excise, accounts and bill-wise tables, and the invoice
// shown again. The stored rows are reached through the new SPId.
TEST_F(PurSaveWindow, SavedThroughTheWindowWithTheBillWiseWindowScripted) {
    F& f = Typed();
    // Another desk took the typed number meanwhile: the next one is used and shown.
    const std::string typed = f.txtDocNo.Text();
    co.exec(TestCompany::kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (500, ?, ?, 1, ?, 170)",
            {f.TxtDocPrefix.Text(), std::stol(typed), Ctx().intOldId});
    bool adjusted = false;
    // The flag proves that the bill-wise window was really opened; without it the test could pass
    // on a save that skipped the window.
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        adjusted = true;
        user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose);
    });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_TRUE(adjusted);
    const long spId = f.lngTemp;
    // Each of these queries has one placeholder, which takes the id of the saved invoice.
    const auto count = [&](const std::string& sql) { return co.count(TestCompany::kTrn, sql, {spId}); };
    EXPECT_EQ(count("SELECT count(*) FROM SP WHERE SPId = ? AND DocId = 170 AND Act2Id = 3"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SP1 WHERE SPId = ?"), 1);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT PrdExt5 FROM SPDet WHERE SPId = ?", {spId}).ToString(),
              "10");
    EXPECT_EQ(
        count("SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id) JOIN MdlsDefM ON EngnFrTrnId = SF1Id AND "
              "EngnId = 2 WHERE MdlFrTrnId = ?"),
        1);
    EXPECT_EQ(count("SELECT count(*) FROM Ex1 WHERE ExTrnId = ? AND ExQty = 10"), 1);
    // MdlsDefM connects the invoice to what was written for it: EngnId 2 led to the SF1 rows
    // above, and EngnId 1 gives the key of the File1 entry used next.
    const long f1 = static_cast<long>(
        co.value(TestCompany::kTrn, "SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 1 AND MdlFrTrnId = ?",
                 {spId})
            .ToLong());
    // The books must balance: the header amount in File1 and the lines in File2 are summed with
    // ActEffect '1' as plus and the rest as minus, and the total must be 0. The second placeholder
    // is written ?1, so it takes the same f1 and one argument serves both.
    EXPECT_EQ(
        co.value(
              TestCompany::kTrn,
              "SELECT round(sum(CASE ActEffect WHEN '1' THEN Amt ELSE -Amt END), 2) FROM (SELECT ActEffect, "
              "DocAmt AS Amt FROM File1 WHERE File1Id = ? UNION ALL SELECT ActEffect, Amt FROM File2 "
              "WHERE File1Id = ?1)",
              {f1})
            .ToDouble(),
        0);
    EXPECT_EQ(
        co.count(TestCompany::kTrn,
                 "SELECT count(*) FROM AgA1 WHERE ActId = ? AND File1Id = ? AND DocId = 170", {supplier, f1}),
        1);
    // The typed number was taken meanwhile, so the invoice is stored under the next one, and the
    // number box must show that one too.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT DocNo FROM SP WHERE SPId = ?", {spId}).ToLong(),
              std::stol(typed) + 1);
    EXPECT_EQ(f.txtDocNo.Text(), std::to_string(std::stol(typed) + 1));
    // The save ends with the invoice shown again as stored, read-only.
    EXPECT_EQ(f.lngTrnId, spId);
    // The heading, the saved line and a blank line, now read back from the tables and not left
    // over from typing.
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "T20");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
    EXPECT_TRUE(f.CmdEdit.Enabled());
    EXPECT_FALSE(f.CmdSave.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, kSr), "1");
    EXPECT_EQ(f.Fg.TextMatrix(2, kSr), "2");
    EXPECT_NE(f.lblAmt.Caption(), "");

    // A new invoice shows none of the saved one's figures.
    co.expectMsg("Do you want to add new Purchase bill?", vbYes);
    user.click(f.CmdNew);
    // The captions are compared as numbers and not as text, so the way a zero is written does not
    // matter.
    for (const Label* l : {&f.LblGross, &f.lblAmt, &f.lblPrdDisc, &f.lblPackCh, &f.lblECess, &f.lblHEcess,
                           &f.lblTax, &f.lblSubTot1, &f.lblSubTot2, &f.LblNet})
        EXPECT_EQ(kv::Val(l->Caption()), 0) << l->Name() << " " << l->Caption();
}

// Another connection holds the transaction database while the save is tried. The save must fail as
// a whole: no SP row, no keys kept by the window, and the typed line still on screen so the user
// can try again.
TEST_F(PurSaveWindow, LockClashWritesNothingAndKeepsTheInvoice) {
    F& f = Typed();
    testing_support::AnotherDesk otherDesk(co, TestCompany::kTrn, &Ctx().cnTrn, "Id:\r\n0");
    user.click(f.CmdSave);
    // The other desk lets go before the tables are counted, so that the lock does not get in the
    // way of the test's own query.
    otherDesk.release();
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_FALSE(f.blnSaved);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "T20");
    // Keys equal to a fresh PurKeys mean that the failed attempt left no ids behind that a later
    // save might take for its own.
    EXPECT_EQ(f.Keys(), purchase::PurKeys{});
}

// ---- saved invoices: number, series, search, edit, delete, print ------------------

class PurBrowse : public PurWindow {
protected:
    // A stored invoice of the supplier with one line of the product (PrdId -1: "as per DC").
    long Stored(long spId, const std::string& prefix, long no, const std::string& status = "1",
                long prdId = 0) {
        // Stored by SQL and not through the window, so a browsing test can set the id, prefix and
        // number apart from each other. Status "2" marks an invoice built from links.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, SttsId) VALUES "
                "(?, ?, "
                "?, 1, ?, 170, '2024-04-05', ?, ?)",
                {spId, prefix, no, Ctx().intOldId, supplier, status});
        // The default prdId of 0 stands for the fixture's tube; -1 is passed through as it is and
        // stored.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, 2, 50)",
                {spId, spId, prdId != 0 ? prdId : tube});
        return spId;
    }
    // The prefix and number typed, each ended with Enter.
    void Number(F& f, const std::string& prefix, const std::string& no) {
        // The prefix goes first because leaving it writes a proposed number into the box; the
        // wanted number is then typed over that.
        Prefix(f, prefix);
        user.type(f.txtDocNo, no);
        user.keys("\r");
    }
    // The prefix typed and left: the next number is proposed.
    void Prefix(F& f, const std::string& prefix) {
        // The number is emptied first, so whatever stands there afterwards was proposed for this
        // prefix.
        f.txtDocNo.SetText("");
        user.focus(f.TxtDocPrefix);
        f.TxtDocPrefix.SetText(prefix);
        user.keys("\r");
    }
    std::string Shown(F& f) { return f.TxtDocPrefix.Text() + "/" + f.txtDocNo.Text(); }
    void Password(const std::string& typed) {
        // The handler runs later, when the password window opens, so it holds its own copy of the
        // typed text. Call this before the click on Edit or Delete.
        co.dialogs.onModal("frmEdtDelPass", [this, typed](ui::Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }
    void Definitions(std::initializer_list<const char*> baseEdits) {
        long id = 1;
        // One definition for each code, with invoice 170 as the source and document 165 drawing on
        // it. The ids start at 1 on each call, so a test calls this once.
        for (const char* code : baseEdits)
            co.exec(kMst,
                    "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) "
                    "VALUES (?, "
                    "1, '1', 170, '1', 165, ?)",
                    {id++, std::string(code)});
    }
    void DrawnOn(long spId) {
        // A link row naming the invoice as its source is enough to make it count as drawn on; the
        // document that drew it is not needed.
        co.exec(TestCompany::kTrn,
                "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, DocType, TrnId) VALUES (1, 1, 1, "
                "?, '1', ?)",
                {Ctx().intOldId, spId});
    }

    // Base class members are ready before this one, so Product can already use the company and the
    // unit.
    long tube = Product("Tube 20", "T20");
};

// Leaving the prefix proposes the next number, and leaving the number either shows the stored
// invoice or asks whether to add a new one. What No does depends on whether an invoice is on
// screen.
TEST_F(PurBrowse, NumberCheckProposesShowsAndAsks) {
    for (long no = 1; no <= 3; ++no) Stored(no, "A", no);
    Stored(9, "B", 1, "1", -1);
    F& f = Open();
    // Small letters and a trailing space still find the series A, whose last number is 3, so 4 is
    // proposed. The unused prefix Z starts at 1.
    Prefix(f, "a ");
    EXPECT_EQ(f.txtDocNo.Text(), "4");
    Prefix(f, "Z");
    EXPECT_EQ(f.txtDocNo.Text(), "1");

    // No with nothing shown keeps the typed number and the focus.
    co.expectMsg("Do you want to add new Purchase bill?", vbNo);
    Number(f, "A", "9");
    EXPECT_EQ(f.txtDocNo.Text(), "9");
    EXPECT_EQ(ActiveControl(), &f.txtDocNo);

    Number(f, "A", "2");
    EXPECT_EQ(f.lngTrnId, 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "Tube 20");
    EXPECT_EQ(f.TxtParty.Text(), "S01");
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_TRUE(f.CmdEdit.Enabled());
    // With A/2 shown, No puts its own number back.
    co.expectMsg("Do you want to add new Purchase bill?", vbNo);
    user.type(f.txtDocNo, "9");
    user.keys("\r");
    EXPECT_EQ(Shown(f), "A/2");

    // The line was stored with PrdId -1, so a fixed text takes the place of the product name and
    // the code stays empty.
    Number(f, "B", "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "As per DC detail");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "");
}

// An invoice saved earlier with due days past the calendar shows without a
// run-time error, its due date at the last a date box holds.
TEST_F(PurBrowse, DueDaysPastTheCalendarShowWithoutARunTimeError) {
    Stored(1, "A", 1);
    // Written by SQL because the window refuses to save such days. Added to a date in 2024 they
    // would pass the year 9999 by far, so the due date stops at 31 December 9999 while the days
    // are shown as stored.
    co.exec(TestCompany::kTrn, "UPDATE SP SET DueDays = '16122026'");
    F& f = Open();
    Number(f, "A", "1");
    EXPECT_EQ(Shown(f), "A/1");
    EXPECT_EQ(f.TxtDueDays.Text(), "16122026");
    EXPECT_EQ(f.DTPDueDate.Value(), kv::Date::FromYmd(9999, 12, 31));
}

// The up and down buttons and the Page Up and Page Down keys walk the invoices of the typed
// prefix. Whether the series is already open changes what happens at its end, so the test checks
// both cases.
TEST_F(PurBrowse, SeriesWalkInKeyOrder) {
    for (long no = 1; no <= 3; ++no) Stored(no, "A", no);
    Stored(4, "B", 1);
    F& f = Open();
    // The arrows the sales bill shows, not the letters of a symbol font.
    EXPECT_EQ(f.cmdUp.Caption(), ">");
    EXPECT_EQ(f.cmdDown.Caption(), "<");
    Number(f, "A", "3");
    ASSERT_FALSE(f.blnSeriesOpen());
    // The series is not open yet, so going up from A/3, the last one, starts again at A/1 without
    // a message.
    user.click(f.cmdUp);
    EXPECT_EQ(Shown(f), "A/1") << "up past the last starts at the first";
    co.expectMsg("First Bill of the series");
    user.click(f.cmdDown);
    EXPECT_EQ(Shown(f), "A/1");

    Number(f, "A", "3");  // leaving the prefix closes the series
    EXPECT_FALSE(f.blnSeriesOpen());
    // With the series closed again, the walk begins at the invoice on screen: down from A/3 is
    // A/2.
    user.click(f.cmdDown);
    EXPECT_EQ(Shown(f), "A/2");
    user.focus(f.TxtDocPrefix);
    user.press(vbKeyPageUp);
    EXPECT_EQ(Shown(f), "A/3");
    // This time the series is open, so a step past A/3 brings the message and stays there, where
    // the first click above went round to A/1.
    co.expectMsg("Last Bill of the series");
    user.press(vbKeyPageUp);
    EXPECT_EQ(Shown(f), "A/3");
    user.press(vbKeyPageDown);
    EXPECT_EQ(Shown(f), "A/2");

    // An empty prefix walks every invoice of the year: from A/3 on to B/1.
    Number(f, "A", "3");
    user.focus(f.TxtDocPrefix);
    f.TxtDocPrefix.SetText("");
    // B/1 follows A/3 because an empty prefix sets no limit to one series.
    user.press(vbKeyPageUp);
    EXPECT_EQ(Shown(f), "B/1");

    // A prefix without invoices.
    Number(f, "A", "3");
    user.focus(f.TxtDocPrefix);
    f.TxtDocPrefix.SetText("Z");
    co.expectMsg("No records");
    user.press(vbKeyPageUp);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search Bill");
    // An empty result also clears the window: no invoice id and no product are left from A/3.
    EXPECT_EQ(f.lngTrnId, 0);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "");
}

TEST_F(PurBrowse, LinkedCaptionAndSearch) {
    Stored(1, "A", 1);
    Stored(2, "A", 2, "2");
    F& f = Open();
    Number(f, "A", "2");
    EXPECT_EQ(f.Caption(), "Purchase Invoice   (Linked)");
    // The search window hands its choice back through Ctx().lngSelId. The handler unloads the form
    // and sets the id of A/1, as a picked row would.
    co.dialogs.onModal("frmSearchDoc", [](ui::Form& form) {
        form.Unload();
        Ctx().lngSelId = 1;
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(Shown(f), "A/1");
    EXPECT_EQ(f.Caption(), "Purchase Invoice");
    // A cancelled search shows the invoice on screen again.
    f.txtDocNo.SetText("7");
    co.dialogs.onModal("frmSearchDoc", [](ui::Form& form) { form.Unload(); });
    user.click(f.CmdSearch);
    EXPECT_EQ(Shown(f), "A/1");
}

// Two invoices are taken through the rules: A/1 is built from links and A/2 is not. Being linked
// forbids the edit but not the delete, while being drawn on by a later document can forbid both.
TEST_F(PurBrowse, EditAndDeleteFollowTheLinkRulesAndThePassword) {
    // The company stores the password hashed, so the test writes the hash and types the plain
    // text.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    Stored(1, "A", 1, "2");
    Stored(2, "A", 2);
    Definitions({"2", "1"});
    F& f = Open();

    // Built from links: no edit, even with nothing drawn on it.
    Number(f, "A", "1");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");

    // Undrawn: edited whatever the definitions say; the wrong password ends it.
    Number(f, "A", "2");
    Password("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.CmdEdit);
    EXPECT_FALSE(f.CmdSave.Enabled());
    Password("Edit#1");
    user.click(f.CmdEdit);
    EXPECT_TRUE(f.CmdSave.Enabled());
    // In an edit the number is fixed and the party can be changed.
    EXPECT_FALSE(f.txtDocNo.Enabled());
    EXPECT_TRUE(f.TxtParty.Enabled());
    user.click(f.CmdCancel);

    // Drawn on under definitions "2" and "1": neither.
    DrawnOn(2);
    // The invoice is loaded again after the link row is added, so the rules are met as on a fresh
    // look at it.
    Number(f, "A", "2");
    co.expectMsg("In Link defination it is defined that it can not be Edited.");
    user.click(f.CmdEdit);
    // A password is scripted here for the delete but not for the edit just before, whose refusal
    // is expected without one.
    Password("Edit#1");
    co.expectMsg("In Link defination it is defined that it can not be Deleted.");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP WHERE SPId = 2"), 1);

    // The linked one deletes; No first keeps it.
    Number(f, "A", "1");
    Password("Edit#1");
    co.expectMsg("Are you sure to delete the bill?", vbNo);
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP WHERE SPId = 1"), 1);
    // The password is asked again for the second attempt, so the answer is scripted once more.
    Password("Edit#1");
    co.expectMsg("Are you sure to delete the bill?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP WHERE SPId = 1"), 0);
    EXPECT_EQ(f.lngTrnId, 0);
    EXPECT_EQ(ActiveControl(), &f.TxtDocPrefix);
}

// What the document print dialog receives.
class PrintStandIn : public ui::Form, public document::DocumentPrintDialog {
public:
    // Registered under the name of the real print dialog, this form opens in its place. What it
    // receives goes into static members, so the tests can read it after the form is unloaded; they
    // outlive a single test too, which is why each test resets what it checks.
    PrintStandIn() : Form("RptWIPSales") {}
    void TakeShown(const document::BillShown& s) override { bill = s; }
    inline static int docId = 0, shown = 0;
    inline static long spId = 0;
    inline static std::string words;
    inline static document::BillShown bill;

protected:
    void Form_Load() override {
        // The document id, the invoice id and the amount in words are taken from the working
        // context at load time, so the window must have set them before it opens the dialog.
        ++shown;
        docId = Ctx().intCurDocId;
        spId = Ctx().lngCurSpId;
        words = Ctx().strAmtWords;
    }
};

TEST_F(PurBrowse, PrintHandsTheStoredInvoiceToTheDialog) {
    ui::RegisterForm("RptWIPSales", [] { return std::make_shared<PrintStandIn>(); });
    PrintStandIn::shown = 0;
    // Id 5 and number 1 differ, so the check on spId can tell the key of the invoice from its
    // number.
    Stored(5, "A", 1);
    F& f = Open();
    Number(f, "A", "1");
    // A number typed but not confirmed. The print goes by the stored invoice, so the box must read
    // 1 again afterwards.
    f.txtDocNo.SetText("77");
    co.dialogs.onModal("RptWIPSales", [](ui::Form& form) { form.Unload(); });
    user.click(f.CmdPrint);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(PrintStandIn::docId, 170);
    EXPECT_EQ(PrintStandIn::spId, 5);
    EXPECT_EQ(PrintStandIn::words, AmtInWords(kv::Val(f.LblNet.Caption()), 0));
    EXPECT_EQ(PrintStandIn::shown, 1);
    // The invoice's amounts and remarks as it shows them.
    EXPECT_EQ(PrintStandIn::bill.net, f.LblNet.Caption());
    EXPECT_EQ(PrintStandIn::bill.gross, f.LblGross.Caption());
    EXPECT_EQ(PrintStandIn::bill.remarks, f.txtRmk.Text());
    // Two empty texts would also compare equal above, so the net must hold something.
    EXPECT_FALSE(PrintStandIn::bill.net.empty());
}

TEST_F(PurSaveWindow, SaveAndPrintHandsTheSavedInvoiceToTheDialog) {
    ui::RegisterForm("RptWIPSales", [] { return std::make_shared<PrintStandIn>(); });
    PrintStandIn::shown = 0;
    // The static member may still hold the invoice of an earlier test, which would hide a dialog
    // that received nothing.
    PrintStandIn::bill = {};
    F& f = Typed();
    // The apostrophes would end a text in SQL if the remark were put straight into a statement, so
    // it also tests that the remark is stored and read back whole.
    user.type(f.txtRmk, "5' x 4' sheets");
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    co.dialogs.onModal("RptWIPSales", [](ui::Form& form) { form.Unload(); });
    user.click(f.CmdsavePrint);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(PrintStandIn::shown, 1);
    EXPECT_EQ(PrintStandIn::docId, 170);
    EXPECT_EQ(PrintStandIn::spId, f.lngTemp);
    // The invoice as stored and shown again after the save.
    EXPECT_GT(kv::Val(PrintStandIn::bill.net), 0);
    EXPECT_EQ(PrintStandIn::bill.net, f.LblNet.Caption());
    EXPECT_EQ(PrintStandIn::words, AmtInWords(kv::Val(f.LblNet.Caption()), 0));
    EXPECT_EQ(PrintStandIn::bill.gross, f.LblGross.Caption());
    EXPECT_FALSE(PrintStandIn::bill.gross.empty());
    EXPECT_EQ(PrintStandIn::bill.remarks, "5' x 4' sheets");
}

TEST_F(PurSaveWindow, SaveAndPrintFailingACheckShowsNoDialog) {
    ui::RegisterForm("RptWIPSales", [] { return std::make_shared<PrintStandIn>(); });
    PrintStandIn::shown = 0;
    F& f = NewInvoice();
    // A new invoice without a party fails its checks, and the count of 0 below shows that the
    // failed save also stops the print.
    co.expectMsg("Please select the Account.");
    user.click(f.CmdsavePrint);
    EXPECT_EQ(PrintStandIn::shown, 0);
}

// ---- lines from links -------------------------------------------------------------

class PurFromLinks : public PurSaveWindow {
protected:
    static constexpr const char* kTrn = TestCompany::kTrn;

    long Definition(long id, const char* type1, int id1, const char* type2, int id2) {
        // Links the first document type and id, as source, to the second. AgQDefExt1 '1' leaves
        // typed lines allowed, unlike the '2' of the link-only test.
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1) VALUES (?, 1, ?, ?, ?, ?, ?, 1, '1')",
            {id, "Link " + std::to_string(id), std::string(type1), id1, std::string(type2), id2});
        return id;
    }
    struct OrderLine {
        long prdId;
        double qty, rate, edRate = 0, disc = 0, packRate = 0, packVal = 0;
        const char* ext3 = "0";
    };
    // A purchase order of the supplier and its offer; without its lines in
    // SPOrdDet when withLines is false.
    long Order(long key, const std::vector<OrderLine>& lines, bool withLines = true) {
        // ETRate 3 and the mark JOB are there to be found again in the invoice header; the order
        // lines add a sales tax rate of 4 for the same purpose.
        co.exec(kTrn,
                "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, IdMark1, "
                "ETRate) VALUES (?, 'PO/', ?, 1, ?, 2, '2024-04-01', ?, 'JOB', 3)",
                {key, key, Ctx().intOldId, supplier});
        // The same order as the link tables see it. The invoice draws from this offer, while the
        // SPOrd and SPOrdDet rows supply the order's own prices and rates.
        links::LinkDoc doc{.docType = "2",
                           .trnId = key,
                           .docId = 2,
                           .docPref = "PO/",
                           .docNo = key,
                           .docDate = kv::Date::FromYmd(2024, 4, 1),
                           .actId = supplier};
        int sr = 0;
        for (const OrderLine& l : lines) {
            ++sr;
            if (withLines)
                co.exec(
                    kTrn,
                    "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate, EDRate, Disc1Rate, "
                    "PackChrgRate, PackChrgVal, PrdExt3, STax1Rate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "4)",
                    {key * 100 + sr, key, sr, l.prdId, l.qty, l.rate, l.edRate, l.disc, l.packRate, l.packVal,
                     std::string(l.ext3)});
            doc.lines.push_back({.srNo = sr, .prdId = l.prdId, .qty = l.qty, .rate = l.rate});
        }
        Write(doc, 0);
        // The newest offer of this order. A receipt note names it in its own line to say where
        // that line was drawn from.
        return co.value(kTrn, "SELECT max(LnkNew1Id) FROM LnkNew1 WHERE TrnId = ? AND DocType = '2'", {key})
            .ToLong();
    }
    void Write(const links::LinkDoc& doc, long drawnUnder) {
        // The offer and the drawing are written in one transaction. drawnUnder is the id of the
        // definition used, or 0 for a document that draws on nothing, such as an order.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc, doc.docDate);
        if (drawnUnder > 0) links::WriteDrawing(Ctx().cnTrn, 1, Ctx().intOldId, drawnUnder, doc);
        t.Commit();
    }
    // The first definition taken, every pending line ticked, Done.
    void LoadAll(F& f) {
        // Two modal windows follow each other on the click below, first the choice of the link and
        // then its pending lines, so both handlers are registered before it. The list of lines
        // counts from 1.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            for (int i = 1; i <= p.LvwLnkNew2.ListItems.Count(); ++i) user.check(p.LvwLnkNew2.ListItems(i));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }
    F& Party() {
        F& f = NewInvoice();
        PartyByCode(f);
        user.choose(f.cmbPurAct, "Purchase");
        user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
        user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));
        return f;
    }

    long p1 = Product("Tube 20", "T20");
    long p2 = Product("Tube 40", "T40");
};

TEST_F(PurFromLinks, AnOrderDrawnSavedAndShownAgain) {
    const long def = Definition(1, "2", 2, "1", 170);
    // The lines carry duties of 12 and 8 and different PrdExt3 values. Both rows are later
    // expected at 12.00, which tells the first product's duty apart from each line's own.
    Order(7, {{p1, 10, 100, 12, 0, 0, 0, "2"}, {p2, 5, 50, 8}});
    F& f = Party();
    co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
    user.click(f.optCST);
    LoadAll(f);
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Caption(), "Purchase Invoice  (Linked)");
    EXPECT_EQ(f.strDocStts, "2");
    // The drawn lines belong to this supplier's order, so the party can no longer be changed.
    EXPECT_FALSE(f.TxtParty.Enabled());
    for (int r : {1, 2})
        EXPECT_EQ(f.Fg.TextMatrix(r, kExRate), "12.00") << "the first product's duty, row " << r;
    EXPECT_EQ(f.Fg.TextMatrix(2, kRate), "50.00");
    // CST had set this rate to zero before the loading; the 4.00 is the order's own sales tax
    // rate.
    EXPECT_EQ(f.TxtSTaxRate.Text(), "4.00");
    EXPECT_EQ(f.TxtETRate.Text(), "3.00");
    EXPECT_EQ(f.TxtOrderNo.Text(), "PO/7");
    EXPECT_EQ(f.TxtJW.Text(), "JOB");
    // An order has not brought any goods in, so the box is open to the user here; behind a receipt
    // note it is ticked and locked.
    EXPECT_EQ(f.ChkUpStk.Value(), vbUnchecked);
    EXPECT_TRUE(f.ChkUpStk.Enabled());

    // Less than the order offers is taken, 4 of 10, so the quantity left on the order can be
    // checked.
    user.cell(f.Fg, 1, kQty);
    user.keys("4\r");
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    const long spId = f.lngTrnId;
    EXPECT_EQ(co.value(kTrn, "SELECT SttsId FROM SP WHERE SPId = ?", {spId}).ToString(), "2");
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM LnkTrn1 WHERE TrnId = ? AND AgQDefId = ?", {spId, def}),
              1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM LnkTrn3"), 2);
    LinkYears years(Ctx().cnSys, Ctx().cnTrn);
    // Of the 10 ordered, 4 were drawn by the saved invoice, so 6 are still pending.
    EXPECT_EQ(GetLinkQty(def, 1, Ctx().intOldId, "2", 7, 2, "PO/", 7, kv::Date::FromYmd(2024, 4, 1), supplier,
                         p1, years),
              6);
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT group_concat(PrdExt4) FROM (SELECT PrdExt4 FROM SPDet WHERE SPId = ? ORDER BY SrNo)",
                 {spId})
            .ToString(),
        "1,2")
        << "the order's line numbers";
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT group_concat(SrNo) FROM (SELECT SrNo FROM SPDet WHERE SPId = ? ORDER BY SPDetId)",
                 {spId})
            .ToString(),
        "1,2")
        << "the invoice's own line numbers";
    EXPECT_EQ(f.Caption(), "Purchase Invoice   (Linked)");
    EXPECT_FALSE(f.CmdSave.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "4.00");

    // Deleted, it gives the order its quantity back.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    co.dialogs.onModal("frmEdtDelPass", [this](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    co.expectMsg("Are you sure to delete the bill?", vbYes);
    user.click(f.CmdDelete);
    // A new LinkYears is made after the delete for the second reading, which must give the full 10
    // again.
    LinkYears after(Ctx().cnSys, Ctx().cnTrn);
    EXPECT_EQ(GetLinkQty(def, 1, Ctx().intOldId, "2", 7, 2, "PO/", 7, kv::Date::FromYmd(2024, 4, 1), supplier,
                         p1, after),
              10);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM LnkTrn3"), 0);
}

// A second link chosen but its picker closed brings no lines: the invoice
// stays drawn under the link its lines came through.
TEST_F(PurFromLinks, APickerClosedWithoutLinesKeepsTheLinkOfTheLines) {
    const long first = Definition(1, "2", 2, "1", 170);
    // The same pair of documents under another id, so the link stored with the invoice shows which
    // of the two definitions was kept.
    Definition(2, "2", 2, "1", 170);
    Order(7, {{p1, 10, 100}});
    F& f = Party();
    LoadAll(f);
    ASSERT_EQ(f.Fg.Rows(), 3);
    co.dialogs.onModal("frmSearchLink", [this](Form& s) {
        auto& search = dynamic_cast<frmSearchLink&>(s);
        user.pick(search.lvwDoc.ListItems(2));
        user.click(search.cmdDoc(0));
    });
    co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
        auto& p = dynamic_cast<frmPrdOrdSel&>(s);
        // A line is ticked and the picker closed without Done, so the tick must bring nothing into
        // the grid.
        user.check(p.LvwLnkNew2.ListItems(1));
        user.close(p);
    });
    user.click(f.CmdLink);
    EXPECT_EQ(f.Fg.Rows(), 3);

    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(AgQDefId) FROM LnkTrn1 WHERE TrnId = ?", {f.lngTrnId}).ToString(),
        std::to_string(first));
}

TEST_F(PurFromLinks, PartyFirstAndARateOfNothingEntersAsOne) {
    Definition(1, "2", 2, "1", 170);
    // The order is stored without detail rows and offers a rate of 0, so neither price nor duty
    // can come from the order itself.
    Order(8, {{p1, 10, 0}}, false);
    F& f = NewInvoice();
    co.expectMsg("Select name of Party.");
    user.click(f.CmdLink);
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    PartyByCode(f);
    LoadAll(f);
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "16.00") << "the product's own duty while the order has no lines";
}

// Lines drawn from an order without prices of its own take each its own product's duty.
TEST_F(PurFromLinks, EachDrawnLineTakesItsOwnProductsDuty) {
    Definition(1, "2", 2, "1", 170);
    // The two products now have duties of 16 and 10, so a rate copied from the first line to the
    // second would show.
    co.exec(kMst, "UPDATE PrdTax SET PrdTaxRate = 10 WHERE PrdId = ?", {p2});
    Order(8, {{p1, 10, 100}, {p2, 5, 50}}, false);
    F& f = Party();
    LoadAll(f);
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "16.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kExRate), "10.00");
}

TEST_F(PurFromLinks, TwoStepsTakeTheOrdersPricesBehindAReceiptNote) {
    const long orderToNote = Definition(1, "2", 2, "1", 72);
    Definition(2, "1", 72, "1", 170);
    // With two steps set for document 170 the prices are looked up two links back, on the order,
    // and not on the receipt note in between.
    co.exec(kSet, "INSERT INTO LinkStepSN (LSSNId, NewID, DocId, DocType, Steps) VALUES (1, 1, 170, '1', 2)");
    // The order's rate of 100 differs from the 90 on the note, so the rate shown tells which
    // document it came from. The packing value of 20 is 2 % of 10 at 100.
    const long offer = Order(7, {{p1, 10, 100, 12, 5, 2, 20}});
    // The receipt note 300 drew the tube from the order and holds one more product.
    co.exec(
        kTrn,
        "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, ExcRate) VALUES (300, "
        "'GR/', 3, 1, ?, 72, '2024-04-01', ?, 9)",
        {Ctx().intOldId, supplier});
    co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (301, 300, 1, ?, 10, 90)",
            {p1});
    // The first line names the order's offer and the second names none, so Tube 40 cannot be found
    // on the order. It brings the message below and keeps the note's own rate of 30.
    Write({.docType = "1",
           .trnId = 300,
           .docId = 72,
           .docPref = "GR/",
           .docNo = 3,
           .docDate = kv::Date::FromYmd(2024, 4, 1),
           .actId = supplier,
           .lines = {{.srNo = 1, .prdId = p1, .qty = 10, .rate = 90, .lnkNew1Id = offer},
                     {.srNo = 2, .prdId = p2, .qty = 3, .rate = 30}}},
          orderToNote);

    F& f = Party();
    co.expectMsg("Information of Tube 40 not found in PO!");
    LoadAll(f);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "100.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kDiscRate), "5.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPackVal), "20.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kRate), "30.00");
    // A receipt note brought the goods in already.
    EXPECT_EQ(f.ChkUpStk.Value(), vbChecked);
    EXPECT_FALSE(f.ChkUpStk.Enabled());

    // Saved, each line keeps its product's line number on the order; the
    // product the order lacks, 0.
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT group_concat(PrdExt4) FROM (SELECT PrdExt4 FROM SPDet WHERE SPId = ? ORDER BY SrNo)",
                 {f.lngTrnId})
            .ToString(),
        "1,0");
}

// The number of link steps is read again at the save: set after the lines
// were drawn, it still decides which order line each saved line names.
TEST_F(PurFromLinks, TheLinkStepsAreReadAgainAtTheSave) {
    const long orderToNote = Definition(1, "2", 2, "1", 72);
    Definition(2, "1", 72, "1", 170);
    // The tube is the order's second line and the receipt note's first.
    const long offer = Order(7, {{p2, 5, 50}, {p1, 10, 100}});
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (300, 'GR/', "
            "3, 1, ?, 72, '2024-04-01', ?)",
            {Ctx().intOldId, supplier});
    co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (301, 300, 1, ?, 10, 90)",
            {p1});
    Write({.docType = "1",
           .trnId = 300,
           .docId = 72,
           .docPref = "GR/",
           .docNo = 3,
           .docDate = kv::Date::FromYmd(2024, 4, 1),
           .actId = supplier,
           .lines = {{.srNo = 1, .prdId = p1, .qty = 10, .rate = 90, .lnkNew1Id = offer}}},
          orderToNote);
    F& f = Party();
    LoadAll(f);
    // Stored after the lines are already in the grid, so only a save that reads the setting again
    // can see it.
    co.exec(kSet, "INSERT INTO LinkStepSN (LSSNId, NewID, DocId, DocType, Steps) VALUES (1, 1, 170, '1', 2)");
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(co.value(kTrn, "SELECT PrdExt4 FROM SPDet WHERE SPId = ?", {f.lngTrnId}).ToString(), "2");
}

// A date typed first into Due Days, key by key: no run-time error box, the
// due date stops at the last a date box holds, the save is refused with a
// message and the days typed again give their date.
TEST_F(PurSaveWindow, ADateTypedAsDueDaysIsRefusedWithoutARunTimeError) {
    F& f = Typed();
    user.focus(f.TxtDueDays);
    // The whole text is selected first, so the keys replace the old days instead of being added to
    // them.
    f.TxtDueDays.SetSelStart(0);
    f.TxtDueDays.SetSelLength(static_cast<int>(f.TxtDueDays.Text().size()));
    user.keys("16122026");
    EXPECT_EQ(f.TxtDueDays.Text(), "16122026");
    EXPECT_EQ(f.DTPDueDate.Value(), kv::Date::FromYmd(9999, 12, 31));
    co.expectMsg("The due days take the due date beyond the calendar.");
    user.click(f.CmdSave);
    EXPECT_FALSE(f.blnSaved);
    // The refusal leads the user back to the box that has to be corrected, with nothing stored so
    // far.
    EXPECT_EQ(ActiveControl(), &f.TxtDueDays);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP"), 0);

    f.TxtDueDays.SetSelStart(0);
    f.TxtDueDays.SetSelLength(static_cast<int>(f.TxtDueDays.Text().size()));
    user.keys("0");
    // Zero days bring the due date back to the invoice's own day, so the earlier stop at the year
    // 9999 leaves no trace.
    EXPECT_EQ(f.DTPDueDate.Value(), kv::Date::FromYmd(2024, 4, 1));
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT DueDays FROM SP").ToString(), "0");
}

// Lines of 22,000 that hold 2,000 duty: SubTotal II and the footer VAT of 5 %
// count the duty once, shown and stored.
TEST_F(PurSaveWindow, TheFooterVatCountsTheDutyOnce) {
    F& f = Typed();
    // 10 at 2000 is 20000, and 10 % duty makes 22000. The VAT of 5 % on that is 1100; counting the
    // duty a second time would give 24000 and a VAT of 1200.
    user.cell(f.Fg, 1, kRate);
    user.keys("2000\r");
    user.cell(f.Fg, 1, kExRate);
    user.keys("10\r");
    ASSERT_EQ(f.Fg.TextMatrix(1, kDuty), "2000.00");
    ASSERT_EQ(f.Fg.TextMatrix(1, kAmount), "22000.00");
    user.type(f.TxtSTaxRate, "5");
    user.focus(f.txtTransIns);
    EXPECT_EQ(f.lblSubTot2.Caption(), "22000.00");
    EXPECT_EQ(f.TxtSTaxVal.Text(), "1100.00");
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT STaxVal FROM SP").ToDouble(), 1100);
}

TEST_F(PurBrowse, OpenedByNameOnASavedInvoice) {
    Stored(6, "C", 4);
    auto& f = ui::Get<F>("frmPur170EX");
    // The id is set by member name before the window is shown, and the window loads that invoice
    // while it opens. Id 6 and number C/4 differ, so the check shows that the id was used.
    ASSERT_TRUE(f.SetMember("Frm_lngTrnId", 6));
    user.show(f);
    EXPECT_EQ(Shown(f), "C/4");
    EXPECT_TRUE(f.CmdEdit.Enabled());
    EXPECT_EQ(f.Frm_lngTrnId, 0) << "used once";
}

TEST_F(PurSaveWindow, EditedAndSavedUnderItsOwnKeys) {
    F& f = Typed();
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    const long spId = f.lngTrnId;
    // The keys and the number are noted after the first save; the second save must keep them, so
    // that the edit rewrites this invoice instead of adding another.
    const purchase::PurKeys keys = f.Keys();
    const std::string number = f.txtDocNo.Text();

    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    co.dialogs.onModal("frmEdtDelPass", [this](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    user.click(f.CmdEdit);
    EXPECT_EQ(ActiveControl(), &f.TxtDueDays);
    user.cell(f.Fg, 1, kQty);
    user.keys("12\r");
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    EXPECT_EQ(f.lngTrnId, spId);
    EXPECT_EQ(f.Keys(), keys);
    EXPECT_EQ(f.txtDocNo.Text(), number);
    // One row in SP with the new quantity of 12 shows that the old version was replaced and not
    // kept beside the new one.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Qty FROM SPDet WHERE SPId = ?", {spId}).ToDouble(), 12);
}
