// The bill of material window, its grids, picker and print window, walked as
// a user types into them.
#include <filesystem>

#include "platform/report/ReportControl.h"
#include "platform/ui/ListView.h"
#include "production/ProductionForms.h"
#include "production/RptBom.h"
#include "production/frmBOM.h"
#include "production/frmSearchBOM.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/production/InProduction.h"

using namespace ui;
using F = frmBOM;

namespace {

// Catches each previewed document as text. The callback holds a pointer to this object, so the
// destructor takes it out again, and the object must stay in place while anything prints.
struct Previewed {
    std::vector<std::string> texts;
    Previewed() {
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            texts.push_back(report::ToText(d));
        });
    }
    ~Previewed() { report::SetPreviewWindow({}); }
};

// Types into the real window and then checks both what it shows and the rows in the master file.
class BomWindow : public InProductionOf<RegisterProductionForms> {
protected:
    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuBOM2"));
        return Get<F>("frmBOM");
    }
    // A new bill of the prefix and number, started as a user does.
    F& Start(const std::string& prefix = "BM", const std::string& number = "") {
        F& f = Open();
        co.user.type(f.TxtDocPrefix, prefix);
        co.user.keys("\r");
        // Left empty, the number stays for the window to propose. The question is queued only
        // after the prefix has been entered, as it belongs to the last Enter.
        if (!number.empty()) co.user.type(f.txtDocNo, number);
        co.expectMsg("Do you want to add new BOM Entry?", vbYes);
        co.user.keys("\r");
        // A fixed day inside the financial year, so the date check stays quiet in tests about
        // other things.
        co.user.date(f.dtpDate, Day(2024, 5, 1));
        return f;
    }
    // One string can fill a whole line: an Enter closes the cell and moves on, and a bare Enter
    // passes a column without changing it.
    void Type(F& f, FlexGrid& fg, int row, int col, const std::string& keys) {
        (void)f;
        co.user.cell(fg, row, col);
        co.user.keys(keys);
    }
    // The Enter after the code looks up the product, which has to be known before its quantity is
    // typed.
    void Output(F& f, const std::string& code, const std::string& qty) {
        co.user.type(f.TxtPrdCode, code);
        co.user.keys("\r");
        co.user.type(f.TxtQty, qty);
        co.user.keys("\r");
    }
    // The test must first have stored the hash of this same text. Each call is followed by one
    // click that asks for the password.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& w) {
            auto& d = dynamic_cast<frmEdtDelPass&>(w);
            co.user.type(d.txtPassword, "Edit1");
            co.user.click(d.cmdOK);
        });
    }
    std::string Title() const { return co.dialogs.lastBox().Title; }
    // Hands back the number the query yields, so it also serves to read a single key, as the copy
    // test does.
    long Count(const std::string& sql) { return static_cast<long>(co.count(kMst, sql)); }
};

// The whole round: a bill is typed, saved, checked row by row and loaded again by its number.
TEST_F(BomWindow, WalkFromTheMenuToTheSavedRowsAndBack) {
    F& f = Start();
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(f.CurrentState(), document::DocState::Adding);
    Output(f, "W1", "10");
    EXPECT_EQ(f.TxtQty.Text(), "10.000");
    EXPECT_EQ(f.CboProduct.Text(), "Wheel");
    // An input by code with its waste and rate, one by name.
    Type(f, f.Fg, 1, F::colCode, "S1\r\r10\r\r2.5\r\r40\r");
    // The keys above put 10 in quantity, 2.5 in waste and 40 in rate, so the net is 10 - 2.5 =
    // 7.5.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colNet), "7.500");
    EXPECT_EQ(f.Fg.Col(), F::colCode) << "Enter on Rate goes back to the line's code";
    EXPECT_EQ(f.Fg.Row(), 1);
    // The name is matched whatever its capitals and fills in the code. The decimals follow the
    // product: two places here against three for steel.
    Type(f, f.Fg, 2, F::colName, "rubber\r4\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colCode), "R1");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colQty), "4.00");
    // The heading, two filled lines and the empty line that waits for the next product.
    EXPECT_EQ(f.Fg.Rows(), 4);
    co.user.tab(f.SSTab1, 1);
    Type(f, f.Fg2, 1, F::col2Code, "X1\r\r1.5\r");
    co.user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    // A save empties the window, so no output product may be left over for the next bill.
    EXPECT_EQ(f.Output().id, 0);

    EXPECT_EQ(
        co.value(kMst, "SELECT DocPref || DocNo || ' ' || OPPrdId || ' ' || OpQty FROM BOM1").ToString(),
        "BM1 " + std::to_string(wheel) + " 10.0");
    // Each line reads gross-waste=net. The inner query fixes the order by SrNo, so the joined text
    // can be compared as a whole.
    EXPECT_EQ(co.value(kMst,
                       "SELECT group_concat(IPPrdId || ':' || IPQty2 || '-' || IPQty1 || '=' || IPQty, ' ') "
                       "FROM (SELECT * FROM BOM2 ORDER BY SrNo)")
                  .ToString(),
              std::to_string(steel) + ":10.0-2.5=7.5 " + std::to_string(rubber) + ":4.0-0.0=4.0");
    EXPECT_EQ(co.value(kMst, "SELECT BPPrdId || ':' || BPQty2 FROM BOM3").ToString(),
              std::to_string(scrap) + ":1.5");

    // The number typed loads it.
    co.user.type(f.TxtDocPrefix, "bm");
    co.user.keys("\r");
    co.user.type(f.txtDocNo, "1");
    co.user.keys("\r");
    EXPECT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.TxtPrdCode.Text(), "W1");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colWaste), "2.500");
    EXPECT_EQ(f.Fg2.TextMatrix(1, F::col2Name), "Scrap");
    EXPECT_TRUE(f.CmdEdit.Enabled() && f.CmdDelete.Enabled() && f.CmdPrint.Enabled());
}

TEST_F(BomWindow, InputGridKeysChecksAndNumbers) {
    F& f = Start();
    // The output product is set first because a later step tries to enter it as an input.
    Output(f, "W1", "10");
    // Keys on a line without a product, and past a Qty of zero.
    co.expectMsg("Please select the product first.");
    // A line takes no quantity before it has a product, and below, no waste before it has a
    // quantity.
    Type(f, f.Fg, 1, F::colQty, "5");
    EXPECT_EQ(Title(), "Validation message");
    Type(f, f.Fg, 1, F::colCode, "S1\r");
    co.expectMsg("Quantity can not be zero.");
    Type(f, f.Fg, 1, F::colWaste, "1");
    EXPECT_EQ(Title(), "Validation message");
    // A letter opens an empty editor on a number column.
    Type(f, f.Fg, 1, F::colQty, "x");
    // The letter does open the editor but is not taken over as text, so the digits that follow
    // start from an empty box.
    EXPECT_TRUE(f.txtGrid.Visible());
    EXPECT_EQ(f.txtGrid.Text(), "");
    co.user.keys("10\r");
    Type(f, f.Fg, 1, F::colWaste, "12\r");
    // Waste above the quantity is let through and gives a negative net: 10 - 12 = -2.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colNet), "-2.000");
    // Decimals 0 show two.
    Type(f, f.Fg, 2, F::colCode, "R1\r\r3\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colQty), "3.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colNet), "3.00");
    // The output product, and a product on another line, are refused; the same line takes its own again.
    co.expectMsg("Product is selected as Output Product.");
    Type(f, f.Fg, 3, F::colCode, "W1\r");
    EXPECT_EQ(Title(), "Validatin Message");
    // A refused entry leaves the editor open; Escape closes it so that the next keys start in a
    // fresh cell.
    co.user.press(vbKeyEscape);
    co.expectMsg("Product is selected as Input Product.");
    Type(f, f.Fg, 3, F::colCode, "s1\r");
    EXPECT_EQ(Title(), "Validation Message");
    co.user.press(vbKeyEscape);
    co.expectMsg("There is no product with this code!");
    Type(f, f.Fg, 3, F::colCode, "ZZ\r");
    co.user.press(vbKeyEscape);
    co.expectMsg("The following product not found in master.\r\nNobody");
    Type(f, f.Fg, 3, F::colName, "Nobody\r");
    EXPECT_EQ(Title(), "Informative message");
    co.user.press(vbKeyEscape);
    Type(f, f.Fg, 1, F::colCode, " S1\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPrdId), std::to_string(steel));
    // A by-product standing among the inputs is refused too.
    co.user.tab(f.SSTab1, 1);
    // The check reaches across the grids: rubber stands among the inputs, so it cannot be a
    // by-product too.
    co.expectMsg("Product is selected as Input Product.");
    Type(f, f.Fg2, 1, F::col2Code, "R1\r");
    co.user.press(vbKeyEscape);

    // Leaving a line with a product and no Qty goes back to it.
    co.user.tab(f.SSTab1, 0);
    // The product is entered without a quantity on purpose. Moving to another row raises the
    // message and puts the cursor back on row 3, and the quantity typed afterwards frees it for
    // the next steps.
    Type(f, f.Fg, 3, F::colCode, "X1\r");
    co.expectMsg("Quantity can not be zero.");
    co.user.cell(f.Fg, 2, F::colCode);
    EXPECT_EQ(Title(), "Validation Message");
    EXPECT_EQ(f.Fg.Row(), 3);
    Type(f, f.Fg, 3, F::colQty, "1\r");

    // Line 2 of 3 emptied: 1, 2 and the empty 3.
    Type(f, f.Fg, 2, F::colCode, " \b\r");
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colCode), "X1");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colSr), "2");
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colSr), "3");
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colCode), "");
    // The current cell is light cyan.
    co.user.cell(f.Fg, 1, F::colRate);
    // The colour follows the cursor, so a cell it has left must have its normal colour back.
    EXPECT_EQ(f.Fg.CellBackColorAt(1, F::colRate), F::kCurrentCell);
    EXPECT_EQ(f.Fg.CellBackColorAt(2, F::colCode), F::kCell);
}

TEST_F(BomWindow, OutputProductUnitsAndConversion) {
    F& f = Start();
    // The day lies before the start of the year on 1 April 2024. The check runs when the date
    // field is left, which is why the focus moves on before the value is read.
    co.user.date(f.dtpDate, Day(2024, 1, 1));
    // Message texts are compared as the window writes them, so the spelling here has to match it.
    co.expectMsg("Date is ealier than the selected financial year. 01-04-2024 will be assigned.");
    co.user.focus(f.TxtPrdCode);
    EXPECT_EQ(f.dtpDate.Value(), Day(2024, 4, 1));
    co.expectMsg("Product with this code not found.");
    co.user.type(f.TxtPrdCode, "NOPE");
    co.user.keys("\r");
    EXPECT_EQ(Title(), "Validation Message");
    // A code that is not found keeps the cursor in its field.
    EXPECT_EQ(f.ActiveControl(), &f.TxtPrdCode);
    f.TxtPrdCode.SetText("");
    co.user.type(f.TxtPrdCode, "W1");
    co.user.keys("\r");
    EXPECT_EQ(f.lblUnit.Caption(), " Kg");
    EXPECT_EQ(f.lblUnit2.Caption(), "Pcs");
    co.user.type(f.TxtQty, "10");
    // The factor is 2.5, so 10 of the first unit show as 25 of the second while the quantity is
    // being typed, before Enter.
    EXPECT_EQ(f.txtQty2.Text(), "25.000");
    co.user.keys("\r");
    co.user.type(f.txtQty2, "30");
    // Going the other way is only done after asking: 30 / 2.5 = 12 replaces the first quantity of
    // 10.
    co.expectMsg("Do you want to convert first quantity as per conversion factor 2.5 ?", vbYes);
    co.user.keys("\r");
    EXPECT_EQ(Title(), "Confirmation question");
    EXPECT_EQ(f.TxtQty.Text(), "12.000");
    EXPECT_EQ(f.txtQty2.Text(), "30.000");
    // An output product standing on a line is refused.
    Type(f, f.Fg, 1, F::colCode, "S1\r\r5\r");
    co.expectMsg("Product is selected as Input Product.");
    f.CboProduct.SetText("");
    co.user.type(f.CboProduct, "Steel");
    co.user.keys("\r");
    co.user.click(f.CmdCancel);
    EXPECT_EQ(f.Output().id, 0);
    EXPECT_EQ(f.lblUnit.Caption(), "");
    EXPECT_EQ(f.CboProduct.Text(), "");

    // A new bill without an output product.
    Start();
    // A refused save keeps the bill in Adding and puts the cursor on the field that is missing.
    co.expectMsg("Please select the Output Product.");
    co.user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), document::DocState::Adding);
    EXPECT_EQ(f.ActiveControl(), &f.TxtPrdCode);
}

TEST_F(BomWindow, NumbersSeriesAndButtons) {
    // Seven bills on seven days, saved in order into an empty table, so number and key run
    // together from 1 to 7.
    for (int i = 1; i <= 7; ++i) Save(NewBom("BM", i, Day(2024, 4, i), wheel, {steel}));
    F& f = Open();
    co.user.type(f.TxtDocPrefix, "BM");
    // The answer No must put back what the window showed before, and as no bill was shown the
    // number ends up empty.
    co.expectMsg("Do you want to add new BOM Entry?", vbNo);
    co.user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "") << "No restores the shown bill's number: none";
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    co.user.type(f.TxtDocPrefix, "BM");
    co.expectMsg("Do you want to add new BOM Entry?", vbYes);
    co.user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    co.user.click(f.CmdCancel);

    // The series by key; numbers matched as numbers.
    co.user.type(f.TxtDocPrefix, "bm");
    co.user.keys("\r");
    co.user.type(f.txtDocNo, "7");
    co.user.keys("\r");
    // Up from 7, the last number, goes round to 1, and the next click goes on to 2.
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "1") << "past the last number the first";
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    // Down does not go round. The first click goes from 2 to 1, and the second finds nothing
    // below, shows the message and stays at 1.
    co.expectMsg("First BOM Entry of the series");
    co.user.click(f.cmdDown);
    co.user.click(f.cmdDown);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    co.user.focus(f.TxtDocPrefix);
    // Page Up in the prefix field takes the same step as the Up button, here from 1 to 2.
    int page = vbKeyPageUp;
    f.TxtDocPrefix.KeyDown(page, 0);
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    co.user.type(f.TxtDocPrefix, "Q");
    co.expectMsg("No records");
    co.user.click(f.cmdUp);
    EXPECT_EQ(Title(), "Search BOM Entry");

    // Edit under the password, a copy, and the bill deleted meanwhile.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit1")});
    co.user.type(f.TxtDocPrefix, "BM");
    co.user.keys("\r");
    co.user.type(f.txtDocNo, "3");
    co.user.keys("\r");
    // While only viewed the grid takes no key.
    co.user.cell(f.Fg, 1, F::colQty);
    // A bill that is only being viewed ignores typing in its grid: no editor opens, the value
    // stays and Enter does not move the cursor.
    co.user.keys("9\r");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "5.000");
    EXPECT_EQ(f.Fg.Col(), F::colQty);
    Password();
    co.user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), document::DocState::Editing);
    // The prefix is locked while a stored bill is edited.
    EXPECT_FALSE(f.TxtDocPrefix.Enabled());
    co.expectMsg("Please enter valid BOM No.");
    co.user.click(f.cmdCpBOMNo);
    EXPECT_EQ(Title(), "Information");
    co.user.type(f.txtCpBOMNo, "99");
    co.expectMsg("Record not found");
    co.user.click(f.cmdCpBOMNo);
    // The row is removed behind the window's back while it is being edited. The failed save must
    // leave state, key and number as they were, so that the user still has the bill in front of
    // him.
    const long third = f.lngTrnId;
    co.exec(kMst, "DELETE FROM BOM1 WHERE BOM1Id = ?", {third});
    co.expectMsg("Can't save. Somebody else has deleted this record.");
    co.user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), document::DocState::Editing);
    EXPECT_EQ(f.lngTrnId, third);
    EXPECT_EQ(f.txtDocNo.Text(), "3");
    co.user.click(f.CmdCancel);

    // Delete under the password and its question.
    co.user.type(f.TxtDocPrefix, "BM");
    co.user.keys("\r");
    co.user.type(f.txtDocNo, "2");
    co.user.keys("\r");
    Password();
    // No leaves the bill alone. The password is then asked for again, since one entry covers one
    // attempt.
    co.expectMsg("Are you sure to delete this DC?", vbNo);
    co.user.click(f.CmdDelete);
    Password();
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    co.user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1 WHERE DocNo = 2") +
                  Count("SELECT count(*) FROM BOM2 WHERE BOM1Id = 2"),
              0);
    // Seven bills less the third, removed directly, and the second, deleted in the window.
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1"), 5);
}

// A new bill copies the lines of another from inside the window and is saved
// under its own number.
TEST_F(BomWindow, AFailedNumberLookupIsNotTrappedByTheWindow) {
    F& f = Open();
    co.user.type(f.TxtDocPrefix, "BM");
    // With the table renamed, the lookup itself fails with a database error, which is different
    // from finding no bill.
    co.exec(kMst, "ALTER TABLE BOM1 RENAME TO BOM1Gone");
    // No box of the window's own: the failure reaches the program's handler.
    bool cancel = false;
    // Validate is called directly so that the exception comes straight out to the test. The window
    // must let it pass and stay Idle.
    EXPECT_THROW(f.TxtDocPrefix.Validate(cancel), std::exception);
    f.txtDocNo.SetText("3");
    EXPECT_THROW(f.txtDocNo.Validate(cancel), std::exception);
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
}

TEST_F(BomWindow, ACopyFromInsideTheWindowIsSavedAsANewBill) {
    production::Bom source = NewBom("BM", 1, Day(2024, 4, 1), wheel, {steel, rubber});
    source.byProducts.push_back({.srNo = 1, .prdId = scrap, .qty = 2});
    Save(source);
    F& f = Start();
    // Number 1 belongs to the source, so the new bill is offered 2 and must still hold it after
    // the copy.
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    co.user.type(f.txtCpBOMNo, "1");
    co.user.click(f.cmdCpBOMNo);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPrdId), std::to_string(steel));
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colPrdId), std::to_string(rubber));
    EXPECT_EQ(f.Fg2.TextMatrix(1, F::col2PrdId), std::to_string(scrap));
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    // The copy is still an unsaved new bill, so there is nothing to print yet.
    EXPECT_FALSE(f.CmdPrint.Enabled());
    co.user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1"), 2);
    // Reads the key of the new bill, which its input lines are then counted under.
    const long copy = Count("SELECT BOM1Id FROM BOM1 WHERE DocNo = 2");
    EXPECT_EQ(Count("SELECT count(*) FROM BOM2 WHERE BOM1Id = " + std::to_string(copy)), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1 WHERE DocNo = 1 AND OPPrdId = " + std::to_string(wheel)), 1);
}

TEST_F(BomWindow, PickerListsSortsAndReturnsItsChoice) {
    F& f = Open();
    // With no bills the picker still opens, but OK is disabled and Cancel is the only way out,
    // leaving the selected key at 0.
    co.dialogs.onModal("frmSearchBOM", [this](Form& w) {
        auto& p = dynamic_cast<frmSearchBOM&>(w);
        EXPECT_FALSE(p.cmdOk.Enabled());
        co.user.click(p.cmdCancel);
    });
    co.expectMsg("There is no BOM Entry.");
    co.user.click(f.CmdSearch);
    EXPECT_EQ(Title(), "Search for BOM Entry");
    EXPECT_EQ(Ctx().lngSelId, 0);

    // Keys rise in the order of saving while the dates run 2006, 2004, 2005, so an order by key
    // and an order by date cannot be mistaken for each other.
    const long jan = Save(NewBom("", 1, Day(2006, 1, 1), wheel, {steel})).key;
    const long may = Save(NewBom("B", 2, Day(2004, 5, 1), wheel, {steel})).key;
    const long apr = Save(NewBom("C", 3, Day(2005, 4, 15), wheel, {steel})).key;
    co.dialogs.onModal("frmSearchBOM", [&](Form& w) {
        auto& p = dynamic_cast<frmSearchBOM&>(w);
        EXPECT_EQ(p.lvwBOM.ListItems(1).Text(), "  1");
        EXPECT_EQ(p.lvwBOM.ListItems(1).SubItems(5), "Wheel");
        // Sorted as real dates the 2004 bill comes first and the 2006 bill last. Ordering by day
        // or month would put the bill of 1 January first.
        co.user.clickColumn(p.lvwBOM, 2);
        std::vector<std::string> keys;
        for (int i = 1; i <= p.lvwBOM.ListItems.Count(); ++i)
            keys.push_back(p.lvwBOM.ListItems(i).SubItems(2));
        EXPECT_EQ(keys,
                  (std::vector<std::string>{std::to_string(may), std::to_string(apr), std::to_string(jan)}));
        co.user.click(p.cmdOk);
    });
    co.user.click(f.CmdSearch);
    // Sorting moves the rows but not the choice: the January bill was selected on opening and is
    // still the one returned, though it now stands last.
    EXPECT_EQ(f.lngTrnId, jan) << "the lowest key, untouched";
    EXPECT_EQ(f.CurrentState(), document::DocState::Viewing);
    // The close box is Cancel: the shown bill stays.
    co.dialogs.onModal("frmSearchBOM", [&](Form& w) {
        auto& p = dynamic_cast<frmSearchBOM&>(w);
        // Another bill is picked on purpose before closing, to show that the pick is dropped when
        // the dialog is not confirmed.
        co.user.pick(p.lvwBOM.ListItems(3));
        co.user.close(p);
    });
    co.user.click(f.CmdSearch);
    EXPECT_EQ(Ctx().lngSelId, 0);
    EXPECT_EQ(f.lngTrnId, jan);
}

TEST_F(BomWindow, SaveAndPrintShowsTheSavedBillAndOneBoxPerFailedPrint) {
    // Set up before anything prints, and still alive when the print window below is run.
    Previewed preview;
    F& f = Start();
    co.expectMsg("Please select the Output Product.");
    co.user.click(f.CmdsavePrint);  // refused: no print window is scripted

    Output(f, "W1", "10");
    Type(f, f.Fg, 1, F::colCode, "S1\r\r10\r\r2.5\r");
    co.user.tab(f.SSTab1, 1);
    Type(f, f.Fg2, 1, F::col2Code, "X1\r\r1.5\r");
    // This runs inside the click on Save & Print further down, so by then the bill has been saved
    // and the print window is open.
    co.dialogs.onModal("RptBom", [&](Form& w) {
        auto& r = dynamic_cast<RptBom&>(w);
        co.user.click(r.cmdOk);
        // Checked with ASSERT because the next lines read the first text.
        ASSERT_EQ(preview.texts.size(), 1u);
        EXPECT_NE(preview.texts[0].find("Scrap"), std::string::npos);
        EXPECT_NE(preview.texts[0].find("7.500"), std::string::npos);
        // Taking the layout file away makes the second print fail while the window stays open. A
        // single box is expected for it, after which the window can still be closed.
        std::filesystem::remove(co.path("Reports") / kBomLayout);
        co.expectMsgContaining("Displaying ");
        co.user.click(r.cmdOk);
        EXPECT_EQ(Title(), "Information Message");
        co.user.click(r.cmdClose);
    });
    co.user.click(f.CmdsavePrint);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM3"), 1);
    // The print window learns which bill to show from this shared key, so it must be that of the
    // bill just saved.
    EXPECT_EQ(Ctx().lngCurSpId, co.value(kMst, "SELECT BOM1Id FROM BOM1").ToLong());
}

}  // namespace

TEST_F(BomWindow, AFailingByProductStepIsReportedAndTheGridGoesOn) {
    F& f = Start();
    Output(f, "W1", "10");
    co.user.tab(f.SSTab1, 1);
    // The table goes only after the output product has been entered, as that step needs it as
    // well.
    co.exec(kMst, "DROP TABLE PrdMst");
    // The check and the write of the code each meet the missing table: two boxes of the grid's own.
    co.dialogs.expectMsgContaining("Validating -2147217865 no such table: PrdMst");
    co.dialogs.expectMsgContaining("Validating -2147217865 no such table: PrdMst");
    Type(f, f.Fg2, 1, F::col2Code, "X1\r");
    const auto box = co.dialogs.lastBox();
    EXPECT_EQ(box.Title, "Information Message");
    // Position 0 means the prompt must begin with this word, and the next check wants the missing
    // table named in it.
    EXPECT_EQ(box.Prompt.rfind("Validating ", 0), 0u) << box.Prompt;
    EXPECT_NE(box.Prompt.find("PrdMst"), std::string::npos) << box.Prompt;
}
