// Lines typed into the sample document window's grid, key by key, as a user
// types them: the editor laid over the cell, Enter, Escape, refusals.
#include <gtest/gtest.h>

#include "SampleForms.h"
#include "frmSampleDoc.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"

using namespace ui;
using testing_support::FormDriver;
using testing_support::ScriptedDialogs;

namespace {

class GridEntry : public ::testing::Test {
protected:
    GridEntry() { user.show(f); }
    static frmSampleDoc& Registered() {
        RegisterForm("frmSampleDoc", [] { return std::make_shared<frmSampleDoc>(); });
        return Get<frmSampleDoc>("frmSampleDoc");
    }
    // A document of one line, 12 bolts at 12.50, shown in the window.
    void ShowBolts() {
        SampleDoc doc;
        doc.date = f.dtpDate.Value();
        doc.lines = {{.product = "Bolt", .qty = 12, .rate = 12.5, .amount = 150}};
        doc.total = 150;
        input::Run([&] { f.ShowDoc(doc); });
    }
    std::string Cell(int row, int col) const { return f.Fg.TextMatrix(row, col); }

    ScriptedDialogs dialogs;
    FormDriver user;
    frmSampleDoc& f = Registered();
};

using F = frmSampleDoc;

}  // namespace

TEST_F(GridEntry, AProductThenEnterThroughQuantityAndRateWorksOutTheLineAndTheTotal) {
    f.cmdSave.SetDefault(true);  // Enter in the grid is the grid's all the same
    user.cell(f.Fg, 1, F::colPrd);
    user.keys("b");  // the first key opens the product list over the cell, holding that key
    EXPECT_EQ(f.Fg.OpenEditor(), &f.cboPrd);
    EXPECT_EQ(ActiveControl(), &f.cboPrd);
    EXPECT_TRUE(f.cboPrd.Visible());
    EXPECT_TRUE(f.cboPrd.DroppedDown());
    EXPECT_EQ(f.cboPrd.Text(), "b");
    user.keys("olt\r");
    EXPECT_EQ(Cell(1, F::colPrd), "Bolt");  // as the list spells it
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    EXPECT_FALSE(f.cboPrd.Visible());
    EXPECT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.Fg.Rows(), 3);  // a new entry row, numbered
    EXPECT_EQ(Cell(2, F::colSr), "2");
    EXPECT_EQ(f.Fg.Col(), F::colQty);

    user.keys("4\r");
    EXPECT_EQ(f.Fg.Col(), F::colRate);
    user.keys("12.5\r");
    EXPECT_EQ(Cell(1, F::colQty), "4");
    EXPECT_EQ(Cell(1, F::colRate), "12.50");
    EXPECT_EQ(Cell(1, F::colAmt), "50.00");
    EXPECT_EQ(f.lblTotal.Caption(), "50.00");
    EXPECT_EQ(f.Fg.Col(), F::colDel);  // past the worked-out amount

    user.press(vbKeyReturn);  // Enter without typing moves by the table too
    EXPECT_EQ(f.Fg.Row(), 2);
    EXPECT_EQ(f.Fg.Col(), F::colPrd);
    user.keys("nut\r3\r2\r");
    EXPECT_EQ(Cell(2, F::colAmt), "6.00");
    EXPECT_EQ(f.lblTotal.Caption(), "56.00");
    EXPECT_EQ(f.saved, SampleDoc{});

    user.click(f.cmdSave);
    SampleDoc expected;
    expected.date = f.dtpDate.Value();
    expected.lines = {{.product = "Bolt", .qty = 4, .rate = 12.5, .amount = 50},
                      {.product = "Nut", .qty = 3, .rate = 2, .amount = 6}};
    expected.total = 56;
    EXPECT_EQ(f.saved, expected);
}

TEST_F(GridEntry, EscapeRestoresTheCellAndLeavingTheEditorDropsWhatWasTyped) {
    ShowBolts();
    user.cell(f.Fg, 1, F::colQty);
    user.keys("9");
    EXPECT_EQ(f.Fg.OpenEditor(), &f.txtGrid);
    EXPECT_EQ(f.txtGrid.Text(), "9");
    EXPECT_EQ(f.txtGrid.Alignment(), vbRightJustify);
    user.press(vbKeyEscape);
    EXPECT_EQ(Cell(1, F::colQty), "12");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.intCancels, 0);  // the editor's, not the cancel button's
    EXPECT_EQ(f.Fg.Col(), F::colQty);

    user.keys("7");
    user.cell(f.Fg, 1, F::colRate);  // another cell
    EXPECT_EQ(Cell(1, F::colQty), "12");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    EXPECT_EQ(f.Fg.Col(), F::colRate);

    user.keys("8");
    user.click(f.txtParty);  // away from the grid: the grid takes the focus back
    EXPECT_EQ(Cell(1, F::colRate), "12.50");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.lblTotal.Caption(), "150.00");

    user.press(vbKeyEscape);  // with no editor open Escape is the cancel button's
    EXPECT_EQ(f.intCancels, 1);
}

TEST_F(GridEntry, AVetoedCellKeepsItsEditorAndItsText) {
    ShowBolts();
    user.cell(f.Fg, 1, F::colQty);
    dialogs.expectMsg("Quantity can not be zero.");
    user.keys("0\r");
    EXPECT_EQ(f.Fg.OpenEditor(), &f.txtGrid);
    EXPECT_EQ(ActiveControl(), &f.txtGrid);
    EXPECT_EQ(f.txtGrid.Text(), "0");
    EXPECT_EQ(Cell(1, F::colQty), "12");
    user.keys("\b6\r");
    EXPECT_EQ(Cell(1, F::colQty), "6");
    EXPECT_EQ(f.lblTotal.Caption(), "75.00");

    user.keys("0\r");  // refused without a word
    EXPECT_EQ(f.Fg.OpenEditor(), &f.txtGrid);
    EXPECT_EQ(Cell(1, F::colRate), "12.50");
    user.press(vbKeyEscape);

    user.cell(f.Fg, 2, F::colPrd);
    dialogs.expectMsg("Product not found.");
    user.keys("Screw\r");
    EXPECT_EQ(f.Fg.OpenEditor(), &f.cboPrd);
    EXPECT_EQ(f.cboPrd.Text(), "Screw");
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");
}

TEST_F(GridEntry, TheFirstKeyOpensTheEditorAsTheColumnTakesIt) {
    ShowBolts();
    struct Case {
        char key;
        std::string text;
        int selLength;
    } cases[] = {
        {' ', "12", 2},                               // the cell's text to change, all of it selected
        {'\b', "1", 0},                               // the cell's text less its last character
        {'5', "5", 0},  {'-', "-", 0}, {'a', "", 0},  // a number column opens empty on a letter
        {'\'', "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        user.cell(f.Fg, 1, F::colQty);
        user.keys(std::string(1, c.key));
        EXPECT_EQ(f.Fg.OpenEditor(), &f.txtGrid);
        EXPECT_EQ(f.txtGrid.Text(), c.text);
        EXPECT_EQ(f.txtGrid.SelLength(), c.selLength);
        user.press(vbKeyEscape);
    }

    user.cell(f.Fg, 1, F::colQty);
    user.keys("1a-2.5");  // inside a number editor letters and signs are dropped
    EXPECT_EQ(f.txtGrid.Text(), "12.5");
    user.press(vbKeyEscape);
    user.cell(f.Fg, 1, F::colPrd);
    user.keys("O'Ring");  // never an apostrophe
    EXPECT_EQ(f.cboPrd.Text(), "ORing");
    user.press(vbKeyEscape);
    EXPECT_EQ(Cell(1, F::colPrd), "Bolt");

    user.cell(f.Fg, 1, F::colDel);
    user.keys("\b");  // Backspace on an empty cell opens nothing
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    user.cell(f.Fg, 1, F::colAmt);
    user.keys("5");  // the amount has no editor
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    EXPECT_EQ(Cell(1, F::colAmt), "150.00");
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.Col(), F::colDel);

    user.cell(f.Fg, 2, F::colQty);
    dialogs.expectMsg("Please select the product first.");
    user.keys("5");  // the window's own rule keeps the editor closed
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    EXPECT_EQ(ActiveControl(), &f.Fg);
}

TEST_F(GridEntry, ACheckThatShowsAPickerStillWritesTheCell) {
    ShowBolts();
    RegisterForm("frmSamplePick", [] { return std::make_shared<frmSamplePick>(); });
    f.Fg.Column(F::colQty).Validate = [](int, std::string& text, bool&) {
        auto& pick = Get<frmSamplePick>("frmSamplePick");
        pick.Show(vbModal);
        text = std::to_string(pick.lngSelId);
    };
    dialogs.onModal("frmSamplePick", [&](Form& form) {
        auto& pick = dynamic_cast<frmSamplePick&>(form);
        user.pick(pick.lvwItems.ListItems(3));
        user.click(pick.cmdOk);
    });
    user.cell(f.Fg, 1, F::colQty);
    user.keys("5\r");
    EXPECT_EQ(Cell(1, F::colQty), "13");
    EXPECT_EQ(f.lblTotal.Caption(), "162.50");
    EXPECT_EQ(f.Fg.Col(), F::colRate);
    EXPECT_EQ(ActiveControl(), &f.Fg);

    f.Fg.Column(F::colRate).locked = true;  // as a window locks a column while it must not change
    user.keys("7");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
}

TEST_F(GridEntry, ADateCellOpensThePickerOnItsDateAndWritesTheDateChosen) {
    ShowBolts();
    user.cell(f.Fg, 1, F::colDel);
    user.keys("x");
    EXPECT_EQ(f.Fg.OpenEditor(), &f.dtpGrid);
    EXPECT_EQ(f.dtpGrid.Value(), kv::Date::Today());  // an empty cell starts from today
    const kv::Date due = kv::Date::FromYmd(2004, 4, 5);
    user.date(f.dtpGrid, due);
    user.press(vbKeyReturn);
    EXPECT_EQ(Cell(1, F::colDel), "05-04-2004");
    EXPECT_EQ(f.Fg.Row(), 2);  // on to the next line's product
    EXPECT_EQ(f.Fg.Col(), F::colPrd);
    EXPECT_EQ(f.Doc().lines.at(0).delivery, due);

    user.cell(f.Fg, 1, F::colDel);
    user.keys(" ");
    EXPECT_EQ(f.dtpGrid.Value(), due);
    user.press(vbKeyEscape);
}

TEST_F(GridEntry, AnEmptiedProductRemovesItsLine) {
    SampleDoc doc;
    doc.date = f.dtpDate.Value();
    doc.lines = {{.product = "Bolt", .qty = 4, .rate = 12.5, .amount = 50},
                 {.product = "Nut", .qty = 3, .rate = 2, .amount = 6}};
    doc.total = 56;
    input::Run([&] { f.ShowDoc(doc); });
    EXPECT_EQ(f.Doc(), doc);

    user.cell(f.Fg, 1, F::colPrd);
    user.keys(" \b\r");  // the whole name selected, erased, Enter
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(Cell(1, F::colSr), "1");
    EXPECT_EQ(Cell(1, F::colPrd), "Nut");
    EXPECT_EQ(Cell(2, F::colSr), "2");
    EXPECT_EQ(f.lblTotal.Caption(), "6.00");
    EXPECT_EQ(f.Fg.Col(), F::colPrd);  // an empty text moves nowhere
}

TEST(CellDate, ReadsTheDatesADateEditorWrites) {
    const kv::Date d = kv::Date::FromYmd(2004, 4, 5);
    EXPECT_EQ(CellDate("05-04-2004"), d);
    EXPECT_EQ(CellDate("5/4/2004"), d);
    EXPECT_EQ(CellDate("2004-04-05"), d);
    EXPECT_EQ(CellDate("05/Apr/2004"), d);
    for (const char* none : {"", "31-04-2004", "05-Ap-2004", "05-Xyz-2004", "5-4"})
        EXPECT_EQ(CellDate(none), std::nullopt) << none;
}

TEST_F(GridEntry, KeysNeverPutTheCursorOnAHiddenColumnAndTheCurrentCellStaysInView) {
    f.Fg.SetColWidth(F::colAmt, 0);
    f.Fg.SetColWidth(F::colDel, 0);
    f.Fg.Move(f.Fg.Left(), f.Fg.Top(), 3000, 2000);  // the numbers' room: 2500 after "Sr."
    user.cell(f.Fg, 1, F::colRate);
    for (int key : {vbKeyRight, vbKeyEnd}) {
        user.press(key);
        EXPECT_EQ(f.Fg.Col(), F::colRate) << key;
    }
    // The rate shows with the quantity beside it; the product does not fit as well.
    EXPECT_EQ(f.Fg.LeftCol(), F::colQty);
    user.press(vbKeyHome);
    EXPECT_EQ(f.Fg.Col(), F::colPrd);
    EXPECT_EQ(f.Fg.LeftCol(), F::colPrd);
    f.Fg.SetColWidth(F::colQty, 0);
    user.press(vbKeyRight);
    EXPECT_EQ(f.Fg.Col(), F::colRate);
    user.press(vbKeyLeft);
    EXPECT_EQ(f.Fg.Col(), F::colPrd);
}

TEST_F(GridEntry, ACellTakesTheDigitsItsColumnHoldsAndNoMore) {
    user.cell(f.Fg, 1, F::colPrd);
    user.keys("bolt\r");
    user.cell(f.Fg, 1, F::colQty);
    user.keys(std::string(10000, '9'));
    EXPECT_EQ(f.txtGrid.Text(), std::string(kNumberCellLength, '9'));
    user.press(vbKeyEscape);
    f.Fg.Column(F::colQty).maxLength = 4;  // a column that names its own length
    user.cell(f.Fg, 1, F::colQty);
    user.keys("123456");
    EXPECT_EQ(f.txtGrid.Text(), "1234");
}

TEST_F(GridEntry, RowsAreAtLeastAsTallAsTheListLaidOverTheirCells) {
    EXPECT_GE(f.cboPrd.Height(), 315);
    EXPECT_EQ(f.Fg.RowHeightMin(), f.cboPrd.Height());
    EXPECT_GE(f.Fg.RowHeight(1), f.cboPrd.Height());
    // A window's own larger minimum stays.
    f.Fg.SetRowHeightMin(600);
    f.Fg.SetColumns(f.Fg.Columns(), &f.txtGrid);
    EXPECT_EQ(f.Fg.RowHeightMin(), 600);
}
