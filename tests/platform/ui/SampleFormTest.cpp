// The sample window driven only by key presses and clicks, as a user drives it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "SampleForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"

using namespace ui;
using testing_support::FormDriver;
using testing_support::ScriptedDialogs;

namespace {

// Each test gets the window already shown. Members are built in the order they are declared, so
// the dialogs and the driver exist before f is fetched, and the constructor body shows f last.
class SampleForm : public ::testing::Test {
protected:
    SampleForm() { user.show(f); }
    // The windows are registered before Get asks for one by name. The picker is registered too,
    // because cmdPick_Click fetches it in the same way.
    static frmSample& Registered() {
        RegisterForm("frmSample", [] { return std::make_shared<frmSample>(); });
        RegisterForm("frmSamplePick", [] { return std::make_shared<frmSamplePick>(); });
        return Get<frmSample>("frmSample");
    }
    ScriptedDialogs dialogs;
    FormDriver user;
    frmSample& f = Registered();
};

}  // namespace

TEST_F(SampleForm, EnterWalksTheFieldsInTabOrderAndStopsInANoEnterBox) {
    EXPECT_EQ(ActiveControl(), &f.txtParty);  // the first tab stop gets the focus
    user.keys("Acme\r");
    EXPECT_EQ(ActiveControl(), &f.txtQty);
    // The quantity has to be above 0, or txtQty_Validate would keep the focus here.
    user.keys("5\r");
    EXPECT_EQ(ActiveControl(), &f.cboUnit);
    EXPECT_TRUE(f.cboUnit.DroppedDown());  // F4 sent from its GotFocus
    user.press(vbKeyReturn);
    EXPECT_FALSE(f.cboUnit.DroppedDown());
    EXPECT_EQ(ActiveControl(), &f.dtpDate);
    user.press(vbKeyReturn);  // moves on through the key-down side only
    EXPECT_EQ(ActiveControl(), &f.txtNote);
    // Form_Load tags this box NOENTER, so neither Enter moves on or adds to the text; Tab still
    // leaves it.
    user.keys("x\r\r");
    EXPECT_EQ(ActiveControl(), &f.txtNote);
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.chkTax);
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.optScreen);  // one stop for the option group
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.Fg);
    user.press(vbKeyTab, vbShiftMask);
    EXPECT_EQ(ActiveControl(), &f.optScreen);
    EXPECT_EQ(f.txtParty.Text(), "Acme");
    EXPECT_EQ(f.txtQty.Text(), "5");
    EXPECT_EQ(f.txtNote.Text(), "x");
}

TEST_F(SampleForm, ValidateThatCancelsKeepsTheFocusButACancelButtonStillWorks) {
    user.type(f.txtQty, "0");
    dialogs.expectMsg("Quantity can not be zero.");
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.txtQty);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(dialogs.lastBox().Icon, vbExclamation);

    // A box that was not expected fails the test, so each refusal is announced by its own
    // expectMsg.
    dialogs.expectMsg("Quantity can not be zero.");
    user.keys("\r");  // Enter as Tab is refused the same way
    EXPECT_EQ(ActiveControl(), &f.txtQty);

    // Form_Load turns CausesValidation off for this button, so the 0 still standing in txtQty does
    // not hold the focus.
    user.click(f.cmdCancel);  // takes no part in validation
    EXPECT_EQ(f.intCancels, 1);
    EXPECT_EQ(ActiveControl(), &f.cmdCancel);

    user.focus(f.txtQty);
    dialogs.expectMsg("Quantity can not be zero.");
    // The driver reports a click that validation blocked as a test failure. The macro expects just
    // that failure, and the count below shows that the save handler did not run.
    EXPECT_NONFATAL_FAILURE(user.click(f.cmdSave), "could not click cmdSave");
    EXPECT_EQ(f.intSaves, 0);
}

TEST_F(SampleForm, AnApostropheDroppedByKeyPressNeverReachesTheBox) {
    // Eight characters are typed and the two apostrophes are dropped, which leaves six letters and
    // the caret at 6.
    user.type(f.txtParty, "O'Neil's");
    EXPECT_EQ(f.txtParty.Text(), "ONeils");
    EXPECT_EQ(f.txtParty.SelStart(), 6);
    // Home and Delete take away the O, and x goes in its place.
    user.press(vbKeyHome);
    user.press(vbKeyDelete);
    user.keys("x");
    EXPECT_EQ(f.txtParty.Text(), "xNeils");
}

TEST_F(SampleForm, EverySelectionOfAComboFiresClickAsSetComboValueRelies) {
    // Selecting items one after another from the first until the text matches.
    auto setComboValue = [&](const std::string& text) {
        for (int i = 0; i < f.cboUnit.ListCount(); ++i) {
            f.cboUnit.SetListIndex(i);
            if (kv::ToUpper(kv::Trim(f.cboUnit.Text())) == kv::ToUpper(kv::Trim(text))) return;
        }
        f.cboUnit.SetText(text);
    };
    // The match ignores case and outer spaces. Mtr is the third item, so Kg and Nos are selected,
    // and reported, on the way to it.
    setComboValue(" mtr ");
    EXPECT_EQ(f.unitClicks, (std::vector<std::string>{"Kg", "Nos", "Mtr"}));
    EXPECT_EQ(f.cboUnit.ListIndex(), 2);

    f.unitClicks.clear();
    setComboValue("Box");  // no item: the edit text takes it and no item stays selected
    // One Click for each of the three items tried; setting the edit text adds none.
    EXPECT_EQ(f.unitClicks.size(), 3u);
    EXPECT_EQ(f.cboUnit.Text(), "Box");
    EXPECT_EQ(f.cboUnit.ListIndex(), -1);

    f.cboUnit.SetListIndex(-1);
    EXPECT_EQ(f.unitClicks.size(), 3u);  // clearing is no selection
}

TEST_F(SampleForm, AGridCellIsEditedThroughTheOverlaidTextBox) {
    user.cell(f.Fg, 1, 1);
    // Typing on the cell opens txtGrid over it and moves the focus there.
    user.keys("Bolt");
    EXPECT_TRUE(f.txtGrid.Visible());
    EXPECT_EQ(ActiveControl(), &f.txtGrid);
    // The cell begins where column 0 ends, so the box is set in by that column's width.
    EXPECT_EQ(f.txtGrid.Left(), f.Fg.Left() + f.Fg.ColWidth(0));
    EXPECT_EQ(f.txtGrid.Width(), f.Fg.ColWidth(1));
    user.press(vbKeyReturn);  // Enter writes the cell and moves right; the form's Enter as Tab keeps out
    EXPECT_EQ(f.Fg.TextMatrix(1, 1), "Bolt");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.Fg.Col(), 2);

    // Clicking elsewhere while typing drops the typed text.
    user.keys("12");
    user.cell(f.Fg, 1, 1);
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, 2), "");
    EXPECT_EQ(ActiveControl(), &f.Fg);
}

TEST_F(SampleForm, AListViewSortsByAHiddenKeyColumnOnAHeaderClick) {
    // Joins the item texts from top to bottom, so an order can be checked as one short string.
    auto order = [&] {
        std::string s;
        for (int i = 1; i <= f.lvwDocs.ListItems.Count(); ++i) s += f.lvwDocs.ListItems(i).Text();
        return s;
    };
    user.clickColumn(f.lvwDocs, 2);
    // Sorted as shown text, the dates would give 132; the yyyymmdd keys 20031220, 20040105 and
    // 20040210 give 213.
    EXPECT_EQ(order(), "213");  // 20/12/2003, 05/01/2004, 10/02/2004
    f.lvwDocs.SetSortOrder(lvwDescending);
    EXPECT_EQ(order(), "312");
    // The handler sets the key and turns sorting on but leaves the direction alone, so the list
    // stays descending.
    user.clickColumn(f.lvwDocs, 1);
    EXPECT_EQ(order(), "321");
    EXPECT_EQ(f.lvwDocs.ListItems("D2").Index(), 2);
}

TEST_F(SampleForm, AModalPickerReturnsAKeyOrZeroWhenCancelledOrClosed) {
    // The script runs while the picker is open, that is, inside the click on cmdPick, so it has to
    // be set up before that click.
    dialogs.onModal("frmSamplePick", [&](Form& form) {
        auto& pick = dynamic_cast<frmSamplePick&>(form);
        user.pick(pick.lvwItems.ListItems(2));
        user.click(pick.cmdOk);
    });
    user.click(f.cmdPick);
    // The second item is Nut, whose hidden id is 12.
    EXPECT_EQ(f.lngPicked, 12);
    EXPECT_EQ(ActiveForm(), &f);  // back to the caller
    EXPECT_EQ(ActiveControl(), &f.cmdPick);

    dialogs.onModal("frmSamplePick", [&](Form& form) {
        user.pick(dynamic_cast<frmSamplePick&>(form).lvwItems.ListItems(1));
        user.press(vbKeyEscape);  // the cancel button
    });
    user.click(f.cmdPick);
    // An item was chosen, but only cmdOk_Click copies its id. The 0 also shows that the 12 of the
    // earlier pick was not carried over.
    EXPECT_EQ(f.lngPicked, 0);

    dialogs.onModal("frmSamplePick", [&](Form& form) {
        user.pick(dynamic_cast<frmSamplePick&>(form).lvwItems.ListItems(3));
        user.close(form);
    });
    user.click(f.cmdPick);
    EXPECT_EQ(f.lngPicked, 0);
    EXPECT_EQ(LoadedForms().size(), 1u);
}

TEST_F(SampleForm, AnUnexpectedMessageBoxFailsTheTestWithItsText) {
    // Unloading from code makes Form_QueryUnload ask its question. A No sets Cancel there, and the
    // window stays loaded.
    EXPECT_NONFATAL_FAILURE(f.Unload(), "Unexpected message box: \"Are you sure to Quit?\"");
    EXPECT_TRUE(f.Loaded());  // taken as No

    dialogs.expectMsg("Are you sure to Quit?", vbYes);
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(dialogs.lastBox().Buttons, vbYesNo);
    EXPECT_EQ(dialogs.lastBox().Icon, vbQuestion);
}

TEST_F(SampleForm, AModalWindowWithoutAScriptFailsTheTestAndReturns) {
    EXPECT_NONFATAL_FAILURE(user.click(f.cmdPick), "Unexpected modal window frmSamplePick");
    // The picker's lngSelId is still 0, and it replaces the -1 that lngPicked starts with.
    EXPECT_EQ(f.lngPicked, 0);
    EXPECT_EQ(ActiveForm(), &f);
}

TEST_F(SampleForm, TheLayoutPlacesTheControlsAndMakesFramesTheirContainers) {
    // Catches a control that was added to the window but left out of its layout.
    std::vector<Control*> placed = layout::Placed(*f.Layout());
    for (Control* c : f.Controls()) {
        if (c == &f.txtGrid) continue;  // laid over the grid's current cell instead
        EXPECT_NE(std::find(placed.begin(), placed.end(), c), placed.end()) << c->Name();
    }
    EXPECT_EQ(f.optScreen.Container(), &f.fraOut);
    EXPECT_EQ(f.txtGrid.Container(), &f.Fg);
    // txtGrid became the grid's editor by being handed to SetColumns, not through the layout.
    EXPECT_EQ(f.Fg.Editors(), std::vector<Control*>{&f.txtGrid});
    EXPECT_EQ(f.Width(), 9000);

    user.click(f.optScreen);
    user.click(f.optPrinter);  // one group: choosing one clears the other
    EXPECT_FALSE(f.optScreen.Value());
    EXPECT_TRUE(f.optPrinter.Value());
    f.fraOut.SetEnabled(false);  // a disabled frame takes its controls with it
    EXPECT_FALSE(f.optScreen.CanFocus());
}
