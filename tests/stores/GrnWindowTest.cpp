// The goods receipt window walked as a store keeper works it.
#include "masters/frmActMst.h"
#include "platform/ui/Input.h"
#include "shell/MDIKest.h"
#include "stores/frmGRNNonRet.h"
#include "tests/stores/StoresCompany.h"

using namespace ui;
using F = frmGRNNonRet;
using State = document::DocState;

namespace {

// What the stock documents' print dialog receives, until that dialog is built.
class PrintStandIn : public Form {
public:
    PrintStandIn() : Form("RptWIPBill") {}
    inline static int docId = 0, shown = 0;
    inline static long spId = 0;

protected:
    void Form_Load() override {
        ++shown;
        docId = Ctx().intCurDocId;
        spId = Ctx().lngCurSpId;
    }
};

class GrnWindow : public StoresCompany {
protected:
    void RegisterPrint() {
        RegisterForm("RptWIPBill", [] { return std::make_shared<PrintStandIn>(); });
        PrintStandIn::shown = PrintStandIn::docId = 0;
        PrintStandIn::spId = 0;
    }
    // A new window from the menu item, as every choice gives one.
    F& Open(const char* item = "mnuGRN1NonRet2") {
        user.menu(*MainWindow().Menu(item));
        F* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<F*>(f)) last = w;
        return *last;
    }
    // The box's text replaced by typing, and the box left with Tab.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Prefix and number typed, the question answered Yes.
    F& Adding(const std::string& prefix = "A", const std::string& no = "1") {
        F& f = Open();
        Leave(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new GRN?", vbYes);
        Leave(f.txtDocNo, no);
        EXPECT_EQ(f.CurrentState(), State::Adding);
        return f;
    }
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    // A product by code with challan, received and accepted quantities.
    void Line(F& f, int row, const std::string& code, const std::string& qty, const std::string& acc) {
        Keys(f, row, F::colCode, code + "\r");
        Keys(f, row, F::colChlQty, qty + "\r");
        Keys(f, row, F::colRecQty, qty + "\r");
        Keys(f, row, F::colAccQty, acc + "\r");
    }
};

TEST_F(GrnWindow, NumbersFromThePrefixAndTheNewQuestion) {
    Seed(1, "A", 41, {rod});
    Seed(2, "A", 7, {rod});
    F& f = Open();
    EXPECT_EQ(f.Caption(), "GRN - Non Returnable");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "A");
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_FALSE(f.CmdEdit.Enabled());
    EXPECT_FALSE(f.Fg.Enabled());

    // No with nothing shown empties both boxes.
    co.expectMsg("Do you want to add new GRN?", vbNo);
    user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    EXPECT_EQ(f.Caption(), "GRN - Non Returnable");  // the opener's caption until a note is shown

    Leave(f.TxtDocPrefix, "a ");
    EXPECT_EQ(f.txtDocNo.Text(), "42");
    Leave(f.txtDocNo, "7");
    EXPECT_EQ(f.lngTrnId, 2);
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.Caption(), "Non Returnable GRN");
    EXPECT_TRUE(f.CmdEdit.Enabled() && f.cmdDocAdjRpt.Enabled());
    // Without a print dialog the print buttons stay off rather than do nothing.
    EXPECT_FALSE(f.CmdPrint.Enabled());

    // New proposes 42; No puts the shown receipt's prefix and number back.
    co.expectMsg("Do you want to add new GRN?", vbNo);
    user.click(f.CmdNew);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "A");
    EXPECT_EQ(f.txtDocNo.Text(), "7");
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    co.expectMsg("Do you want to add new GRN?", vbYes);
    user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "42");
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_FALSE(f.TxtDocPrefix.Enabled() || f.CmdNew.Enabled() || f.CmdPrint.Enabled() || f.cmdUp.Enabled());
    EXPECT_TRUE(f.CmdSave.Enabled() && f.Fg.Enabled() && f.txtBillNo.Enabled());
    EXPECT_FALSE(f.CmdsavePrint.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colSr), "1");

    // Cancel asks nothing and leaves the window idle; an unused prefix starts at 1, an empty one is its own.
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    for (const char* prefix : {"Z", ""}) {
        user.focus(f.TxtDocPrefix);
        f.TxtDocPrefix.SetText(prefix);
        user.focus(f.CmdSearch);
        EXPECT_EQ(f.txtDocNo.Text(), "1") << prefix;
    }
}

TEST_F(GrnWindow, ATypedNumberShowsTheSavedReceipt) {
    Extra(1, "Gate Pass", "1");
    Seed(1, "A", 7, {rod, nut}, "2");
    co.exec(kTrn,
            "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (1, 1, '1', 1, "
            "'G7')");
    RegisterPrint();
    F& f = Open();
    Leave(f.txtDocNo, "7");
    EXPECT_EQ(f.Caption(), "Non Returnable GRN   (Linked)");
    EXPECT_EQ(f.TxtParty.Text(), "S1");
    EXPECT_EQ(f.CboParty.Text(), "Metal Mart");
    EXPECT_EQ(f.txtTnpt.Text(), "Fast Lines");
    // Quantities in the product's decimals, the amount accepted times rate.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colChlQty), "100.000");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAccQty), "90.000");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colAccQty), "90.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "12.50");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "1125.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colMethod), "Box");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colLnkNew1Id), "");
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colSr), "3");
    EXPECT_EQ(f.fgExtra.TextMatrix(1, F::xValue), "G7");
    // What the window holds is what was loaded.
    EXPECT_EQ(f.Doc(), *stores::LoadReceipt(files(), scope(), 1));

    // Print hands the kind and the shown receipt to the print dialog.
    EXPECT_TRUE(f.CmdPrint.Enabled());
    co.dialogs.onModal("RptWIPBill", [](Form& form) { form.Unload(); });
    user.click(f.CmdPrint);
    EXPECT_EQ(PrintStandIn::shown, 1);
    EXPECT_EQ(PrintStandIn::docId, stores::kGrnNonReturnable);
    EXPECT_EQ(PrintStandIn::spId, 1);

    // Keys and Delete on a shown receipt change nothing.
    user.cell(f.Fg, 1, F::colCode);
    user.press(vbKeyDelete);
    user.keys("9");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(f.Fg.Rows(), 4);
}

TEST_F(GrnWindow, TheSeriesStepsAndStopsAtItsEnds) {
    Seed(1, "A", 1, {rod});
    Seed(2, "A", 2, {rod});
    Seed(3, "A", 3, {rod});
    F& f = Open();
    // The first press with no number shows the first receipt, without a notice.
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngTrnId, 1);
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    co.expectMsg("First GRN of the series");
    user.click(f.cmdDown);
    EXPECT_EQ(f.lngTrnId, 1);
    user.click(f.cmdUp);
    user.click(f.cmdUp);
    co.expectMsg("Last GRN of the series");
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "3");

    // PageUp and PageDown in the prefix box step as the arrows do.
    F& g = Open();
    user.focus(g.TxtDocPrefix);
    user.press(vbKeyPageUp);
    EXPECT_EQ(g.lngTrnId, 1);
    user.press(vbKeyPageUp);
    EXPECT_EQ(g.lngTrnId, 2);
    user.press(vbKeyPageDown);
    EXPECT_EQ(g.lngTrnId, 1);

    // An empty series.
    user.focus(g.TxtDocPrefix);
    g.TxtDocPrefix.SetText("Q");
    co.expectMsg("No records");
    user.click(g.cmdUp);
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Search GRN");
    EXPECT_EQ(g.CurrentState(), State::Idle);
    EXPECT_EQ(g.lngTrnId, 0);

    // Each window keeps its own place and mode.
    EXPECT_EQ(f.lngTrnId, 3);
    co.expectMsg("Do you want to add new GRN?", vbYes);
    user.click(f.CmdNew);
    user.click(g.cmdDown);
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_EQ(f.txtDocNo.Text(), "4");
    EXPECT_EQ(g.CurrentState(), State::Viewing);
    EXPECT_EQ(g.lngTrnId, 1);

    // The search shows its choice and closes the series.
    dialogs.onModal("frmSearchDoc", [](Form& s) {
        EXPECT_EQ(Ctx().intCurDocId, stores::kGrnNonReturnable);
        Ctx().lngSelId = 3;
        s.Unload();
    });
    user.click(g.CmdSearch);
    EXPECT_EQ(g.lngTrnId, 3);
    EXPECT_FALSE(g.SeriesOpen());

    // Close asks, Yes preselected.
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(g.CmdClose);
    EXPECT_EQ(co.dialogs.boxes().back().DefaultButton, 1);
    EXPECT_FALSE(g.Loaded());
}

TEST_F(GrnWindow, TheRejectionKindReadsItsOwnSettings) {
    Seed(1, "A", 3, {rod});
    Seed(2, "R", 50, {rod}, "1", stores::kGrnRejection);
    Extra(1, "Gate Pass", "1");
    Extra(2, "Inspector", "0", stores::kGrnRejection);
    co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (1, ?, 199, '2')",
            {Ctx().intNewId});
    co.exec(kMst, "INSERT INTO DocValid (NewId, DocType, DocId, DocValid) VALUES (?, '1', 199, '1')",
            {Ctx().intNewId});

    F& rej = Open("mnuGRNRej2");
    EXPECT_EQ(rej.Caption(), "GRN - Rejection");
    EXPECT_EQ(rej.intDocId, stores::kGrnRejection);
    EXPECT_EQ(rej.TxtDocPrefix.Text(), "R");
    EXPECT_EQ(rej.Fg.ColWidth(F::colRate), 0);
    EXPECT_EQ(rej.Fg.ColWidth(F::colAmount), 0);
    EXPECT_TRUE(rej.blnHeaderRequired);
    ASSERT_EQ(rej.fgExtra.Rows(), 2);
    EXPECT_EQ(rej.fgExtra.TextMatrix(1, F::xName), "Inspector");

    F& non = Open();
    EXPECT_EQ(non.intDocId, stores::kGrnNonReturnable);
    EXPECT_EQ(non.TxtDocPrefix.Text(), "A");
    EXPECT_GT(non.Fg.ColWidth(F::colRate), 0);
    EXPECT_FALSE(non.blnHeaderRequired);
    EXPECT_EQ(non.fgExtra.TextMatrix(1, F::xName), "Gate Pass");
    EXPECT_EQ(non.Fg.ColWidth(F::colPrdId), 0);
}

TEST_F(GrnWindow, PartyByCodeAndByName) {
    F& f = Adding();
    co.expectMsg("There is no party with this code.");
    Leave(f.TxtParty, "X1");  // an account outside the party groups
    EXPECT_TRUE(f.TxtParty.HasFocus());
    EXPECT_EQ(f.TxtParty.Tag(), "");
    co.expectMsg("There is no party with this code.");
    Leave(f.TxtParty, "NONE");
    Leave(f.TxtParty, " s1");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
    EXPECT_EQ(f.CboParty.Text(), "Metal Mart");

    // A user without the account master's right is refused the new party.
    const auto owner = Ctx().intUserId;
    Ctx().intUserId = 7;
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    co.expectMsg("You have no rights for Accounts Master, so the party can not be added.");
    Leave(f.CboParty, "Zinc House");
    EXPECT_FALSE(GetForm("frmActMst").Loaded());
    Ctx().intUserId = owner;

    // An unknown name offers the account master under Sundry Creditors, the name in capitals.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    Leave(f.CboParty, "Zinc House");
    auto& master = dynamic_cast<frmActMst&>(GetForm("frmActMst"));
    ASSERT_TRUE(master.Loaded());
    EXPECT_EQ(master.txtActName.Text(), "ZINC HOUSE");
    EXPECT_EQ(master.cmbGrp.Text(), "Sundry Creditors");
}

TEST_F(GrnWindow, TheGridsEditors) {
    F& f = Adding();
    Keys(f, 1, F::colCode, "BR\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Brass Rod");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colUnit), "Nos");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colSr), "2");
    // A count of packages shows whole, as the receipt keeps it and shows it again.
    Keys(f, 1, F::colPack, "2\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPack), "2");

    // A letter on a number column opens an empty editor, a digit opens with it.
    Keys(f, 1, F::colChlQty, "x");
    EXPECT_EQ(f.Fg.CellBackColorAt(1, F::colChlQty), 0xFFFFC0);  // light cyan under the cursor
    EXPECT_EQ(f.Fg.CellBackColorAt(1, F::colCode), 0xFFFFFF);
    EXPECT_TRUE(f.txtGrid.Visible());
    EXPECT_EQ(f.txtGrid.Text(), "");
    user.press(vbKeyEscape);
    Keys(f, 1, F::colChlQty, "5");
    EXPECT_EQ(f.txtGrid.Text(), "5");
    user.keys("0\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colChlQty), "50.000");
    EXPECT_EQ(f.Fg.Col(), F::colUnit);

    // A commit on the accepted quantity goes back to the code of the same row.
    Keys(f, 1, F::colRecQty, "50\r");
    Keys(f, 1, F::colAccQty, "40\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRejQty), "10.000");
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), F::colCode);
    // Enter on an emptied editor empties the cell.
    Keys(f, 1, F::colRemark, "d\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRemark), "d");
    Keys(f, 1, F::colRemark, "\b\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRemark), "");
    // Enter on the last column goes to the code of the next row.
    user.cell(f.Fg, 1, F::colQCRemark);
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.Row(), 2);
    EXPECT_EQ(f.Fg.Col(), F::colCode);

    // Removing a line asks first; the serials stay in place.
    Line(f, 2, "SN", "5", "5");
    Line(f, 3, "BR", "7", "7");
    user.cell(f.Fg, 2, F::colQCRemark);
    user.press(vbKeyReturn);
    user.cell(f.Fg, 2, F::colName);
    co.expectMsg("Are you sure to delete the product?", vbNo);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 5);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colChlQty), "7.000");
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(f.Fg.TextMatrix(row, F::colSr), std::to_string(row));
    // Delete on a quantity does nothing.
    user.cell(f.Fg, 1, F::colChlQty);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 4);
    // An emptied code removes its line without a question.
    Keys(f, 1, F::colCode, " \b\r");
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colCode), "BR");
}

TEST_F(GrnWindow, ANameListLeftWithoutEnterTakesItsNameATextCellDropsItsTyping) {
    F& f = Adding();
    // An unknown name keeps the list open with its message, against the click.
    Keys(f, 1, F::colName, "Tin Can");
    co.expectMsg("The following product not found in master.\nTin Can");
    EXPECT_FALSE(input::ClickCell(f.Fg, 1, F::colRemark));
    EXPECT_TRUE(f.CboPrd.Visible());
    EXPECT_EQ(ActiveControl(), &f.CboPrd);
    EXPECT_EQ(f.Fg.Col(), F::colName);
    user.press(vbKeyEscape);

    Keys(f, 1, F::colName, "Brass Rod");
    user.cell(f.Fg, 1, F::colRemark);  // a click on another cell, no Enter
    EXPECT_FALSE(f.CboPrd.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Brass Rod");
    EXPECT_NE(f.Fg.TextMatrix(1, F::colPrdId), "");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colUnit), "Nos");
    EXPECT_EQ(f.Fg.Col(), F::colRemark);

    // The code's text editor left by a click drops what was typed.
    const std::string code = f.Fg.TextMatrix(1, F::colCode);
    Keys(f, 1, F::colCode, "XY");
    user.cell(f.Fg, 1, F::colName);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colCode), code);
}

TEST_F(GrnWindow, ExtraFieldsCheckTheirValues) {
    Extra(1, "Weight", "3");
    Extra(2, "Tare", "2");
    Extra(3, "Gate Pass", "1");
    Extra(4, "Shift", "4");
    F& f = Adding();
    ASSERT_EQ(f.fgExtra.Rows(), 5);
    const char* refusal = "Value less than or equal to zero or blank is not allowded.";
    co.expectMsg(refusal);
    user.cell(f.fgExtra, 1, F::xValue);
    user.keys("0\r");
    EXPECT_TRUE(f.TxtExtra.Visible());
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Validaiton Message");
    co.expectMsg(refusal);
    user.keys("\b\r");
    user.keys("-12\r");  // the sign never reaches the editor
    EXPECT_EQ(f.fgExtra.TextMatrix(1, F::xValue), "12");
    EXPECT_EQ(f.fgExtra.Row(), 2);  // Enter walks down the values

    user.keys("0\r");
    EXPECT_EQ(f.fgExtra.TextMatrix(2, F::xValue), "0");
    co.expectMsg("Blank Value is not allowded.");
    user.keys(" \r");
    user.press(vbKeyEscape);
    user.cell(f.fgExtra, 4, F::xValue);
    user.keys("-3\r");
    EXPECT_EQ(f.fgExtra.TextMatrix(4, F::xValue), "-3");
    // From the last row Enter moves on as Tab does.
    user.press(vbKeyReturn);
    EXPECT_FALSE(f.fgExtra.HasFocus());
}

TEST_F(GrnWindow, LinesRefuseInOrderAndTakeRates) {
    Order(1, 2, rod, 100, Day(5, 10), 10, 4);
    F& f = Adding();
    co.expectMsg("Please select the product first.");
    Keys(f, 1, F::colChlQty, "5");
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Validation message");
    EXPECT_FALSE(f.txtGrid.Visible());

    // By code the bare order rate.
    Keys(f, 1, F::colCode, "br\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "100.00");
    co.expectMsg("Quantity can not be zero.");
    Keys(f, 1, F::colRecQty, "5");
    Keys(f, 1, F::colChlQty, "100\r");
    Keys(f, 1, F::colRecQty, "100\r");
    co.expectMsg("Quantity Accepted can not be zero.");
    Keys(f, 1, F::colSecQty, "5");
    co.expectMsg("Received Quantity can not be greater than challan quantity.");
    Keys(f, 1, F::colRecQty, "101\r");
    EXPECT_TRUE(f.txtGrid.Visible());
    user.press(vbKeyEscape);

    co.expectMsg("The following Unit not found in master.\nbox");
    Keys(f, 1, F::colUnit, "box\r");
    user.press(vbKeyEscape);
    Keys(f, 1, F::colUnit, "kg\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colUnitId), std::to_string(kg));
    co.expectMsg("Packing Method does not found in Packing Master");
    Keys(f, 1, F::colMethod, "crate\r");
    user.press(vbKeyEscape);
    Keys(f, 1, F::colMethod, "box\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPackId), "3");
    Keys(f, 1, F::colAccQty, "90\r");

    // By name the landed rate; a name the masters lack keeps the list open.
    co.expectMsg("The following product not found in master.\nbolt");
    Keys(f, 2, F::colName, "bolt\r");
    EXPECT_TRUE(f.CboPrd.Visible());
    user.press(vbKeyEscape);
    Keys(f, 2, F::colName, "brass rod\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colRate), "114.4");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colName), "brass rod");
    EXPECT_EQ(f.Fg.Col(), F::colPack);
    Line(f, 2, "BR", "10", "10");

    // Never ordered: 0. Leaving a line that does not add up brings the cursor back to it.
    Line(f, 3, "SN", "100", "90");
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colRate), "0.00");
    Keys(f, 3, F::colRecQty, "95\r");
    co.expectMsg("Total Quantity is not matching.");
    user.cell(f.Fg, 4, F::colCode);
    EXPECT_EQ(f.Fg.Row(), 3);
}

TEST_F(GrnWindow, QualityControlAndTheLinkOnlyRule) {
    co.exec(kSet, "INSERT INTO SysSet (SysSetId, NewId, Set1) VALUES (1, ?, '001')", {Ctx().intNewId});
    F& f = Adding();
    Line(f, 1, "BR", "100", "");
    for (int col : {F::colRejQty, F::colAccQty, F::colQCBy, F::colQCRemark}) {
        co.expectMsg("This value will be entered by QC");
        Keys(f, 1, col, "1");
    }
    // Enter still moves, and a line without an accepted quantity may be left.
    user.cell(f.Fg, 1, F::colAccQty);
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.Col(), F::colSecQty);
    user.cell(f.Fg, 2, F::colCode);
    EXPECT_EQ(f.Fg.Row(), 2);

    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, AgQDefExt1) VALUES "
            "(1, ?, '2', 2, '1', 125, '2')",
            {Ctx().intNewId});
    F& g = Adding("L", "1");
    co.expectMsg(
        "As per link definition settings this document should be made from link only. Please click button "
        "'Load from link'");
    Keys(g, 1, F::colCode, "B");
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Control message");
    co.expectMsg(
        "As per link definition settings this document should be made from link only. Please click button "
        "'Load from link'");
    Keys(g, 1, F::colCode, "\r");
    EXPECT_EQ(g.Fg.Col(), F::colCode);
}

TEST_F(GrnWindow, AReceiptKeyedFromTheMenu) {
    Order(1, 2, rod, 100, Day(5, 10));
    F& f = Open();
    co.expectMsg("Do you want to add new GRN?", vbYes);
    user.click(f.CmdNew);
    ASSERT_EQ(f.CurrentState(), State::Adding);
    user.date(f.dtpDate, Day(6, 3));
    Leave(f.TxtParty, "S1");
    Keys(f, 1, F::colCode, "BR\r");
    Keys(f, 1, F::colChlQty, "100\r");
    Keys(f, 1, F::colRecQty, "100\r");
    Keys(f, 1, F::colAccQty, "90\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRejQty), "10.000");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "9000");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colSecQty), "180");
    Keys(f, 2, F::colName, "Steel Nut\r");
    Keys(f, 2, F::colChlQty, "4\r");
    Keys(f, 2, F::colRecQty, "4\r");
    Keys(f, 2, F::colAccQty, "4\r");
    Keys(f, 2, F::colRate, "2.5\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colAmount), "10.00");
    const stores::Receipt r = f.Doc();
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.head.partyId, supplier);
    EXPECT_DOUBLE_EQ(r.lines[0].rejQty, 10);
    EXPECT_DOUBLE_EQ(r.lines[1].amount, 10);

    // A party the masters lack, added in the account master and then taken.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    Leave(f.CboParty, "Zinc House");
    auto& master = dynamic_cast<frmActMst&>(GetForm("frmActMst"));
    user.click(master.CmdSave);
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ActMst WHERE ActName = 'ZINC HOUSE' AND ActGrpId = 5"), 1);
    user.focus(f.CboParty);
    user.press(vbKeyTab);
    EXPECT_EQ(
        f.TxtParty.Tag(),
        std::to_string(co.value(kMst, "SELECT ActId FROM ActMst WHERE ActName = 'ZINC HOUSE'").ToLong()));
}

}  // namespace
