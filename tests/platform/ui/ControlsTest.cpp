// Controls: what each does on its own, from code and from the keyboard.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/Ui.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"

using namespace ui;
using testing_support::FormDriver;
using testing_support::ScriptedDialogs;

namespace {

// One window with the kinds of control the tests need. The order of declaration matters: the walk
// over Controls() follows it, and a test expects txtAct(0) at position 14, so a control added or
// moved above txtAct shifts that number.
class frmAll : public Form {
public:
    frmAll() : Form("frmAll") {}
    KV_CONTROL(ui::Label, lblVal, "12.00");
    KV_CONTROL(ui::Label, lblFix, "Party");
    KV_CONTROL(ui::TextBox, txtName);
    KV_CONTROL(ui::ComboBox, cboList);
    KV_CONTROL(ui::ComboBox, cboEdit);
    KV_CONTROL(ui::ListBox, lstA);
    KV_CONTROL(ui::DatePicker, dtpFr);
    KV_CONTROL(ui::CheckBox, chkA, "&A");
    KV_CONTROL(ui::OptionButton, optA, "A");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TreeView, tvw);
    KV_CONTROL(ui::ListView, lvw);
    KV_CONTROL(ui::TabStrip, tabs);
    KV_CONTROL(ui::TextBox, txtOnPage2);
    KV_CONTROL(ui::ControlArray<ui::TextBox>, txtAct, 2);
    KV_CONTROL(ui::Line, linA);
    KV_CONTROL(ui::Shape, shpA);
    KV_CONTROL(ui::StatusBar, sbr);
    KV_CONTROL(ui::CommonDialog, cdlg);

protected:
    // Sets up what the tests rely on: cboList takes only its own items while cboEdit stays open to
    // typing, the tag marks lblVal as a label to clear, and txtOnPage2 sits on page 1, the second
    // tab, which is hidden at first.
    void Form_Load() override {
        cboList.SetStyle(vbComboDropdownList);
        lblVal.SetTag("val");
        tabs.AddTab("Main");
        tabs.AddTab("More");
        txtOnPage2.SetContainer(&tabs, 1);
    }
};

// Shows the form in the constructor body, when all members are ready, so each test starts with a
// loaded window. f is bound to *form and must stay declared after it.
struct Controls : ::testing::Test {
    Controls() { user.show(f); }
    ScriptedDialogs dialogs;
    FormDriver user;
    std::shared_ptr<frmAll> form = New<frmAll>();
    frmAll& f = *form;
};

}  // namespace

TEST_F(Controls, AWalkOverTheControlsByKindCanClearAndLockAWindow) {
    f.txtName.SetText("x");
    f.cboEdit.AddItem("a");
    f.cboEdit.SetListIndex(0);
    f.chkA.SetValue(vbChecked);
    f.Fg.SetRows(20);
    // The clearing walk as the form helpers do it, in control order.
    std::vector<std::string> walked;
    for (Control* c : f.Controls()) {
        // Only an element of a control array has an index of 0 or more, so the first box of txtAct
        // is noted as "txtAct(0)" and a single control by its bare name.
        walked.push_back(c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : ""));
        // The casts below are unchecked, so each case must name the very class that its kind
        // stands for.
        switch (c->Kind()) {
            case ControlKind::TextBox:
                static_cast<TextBox*>(c)->SetText("");
                break;
            case ControlKind::ComboBox:
                static_cast<ComboBox*>(c)->SetListIndex(-1);
                break;
            case ControlKind::CheckBox:
                static_cast<CheckBox*>(c)->SetValue(vbUnchecked);
                break;
            case ControlKind::FlexGrid:
                // Cutting the grid to its heading row first throws the data rows away; going
                // straight to 2 would keep whatever stood in row 1.
                static_cast<FlexGrid*>(c)->SetRows(1);
                static_cast<FlexGrid*>(c)->SetRows(2);
                break;
            case ControlKind::Label:
                // Only labels tagged as values are emptied; fixed captions such as "Party" must
                // survive the walk.
                if (c->Tag() == "val") static_cast<Label*>(c)->SetCaption("");
                break;
            default:
                break;
        }
        if (c->HasEnabled()) c->SetEnabled(false);  // lines, shapes and the common dialog have none
    }
    EXPECT_EQ(walked.front(), "lblVal");
    EXPECT_EQ(walked[14], "txtAct(0)");
    EXPECT_EQ(f.txtName.Text(), "");
    EXPECT_EQ(f.cboEdit.Text(), "");
    EXPECT_EQ(f.lblVal.Caption(), "");
    EXPECT_EQ(f.lblFix.Caption(), "Party");
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, 1), "");
    EXPECT_FALSE(f.txtAct(1).Enabled());
    EXPECT_EQ(ActiveControl(), nullptr);  // the focused box gave up the focus when disabled
    try {
        // Shows why the walk asks HasEnabled first: on a shape this call raises error 438, which
        // would end the walk halfway.
        f.shpA.SetEnabled(true);
        FAIL() << "a shape has no enabled state";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), 438);
    }
    // The name is found whatever its letter case, and the result is the array element itself, as
    // the compared addresses show.
    EXPECT_EQ(f.FindControl("TXTACT", 1), &f.txtAct(1));
}

TEST_F(Controls, TheGridFormatStringSetsHeadingsAlignmentAndWidths) {
    f.Fg.SetCols(38);
    // Bars part the columns. A leading >, ^ or < sets the alignment and is dropped from the
    // heading, while trailing spaces are kept and count towards the width: "Prod.Code   " makes a
    // wider column than "Sr.".
    f.Fg.SetFormatString("Sr.|Prod.Code   |>Qty  |^Unit|<Remark");
    EXPECT_EQ(f.Fg.Cols(), 38);  // the count stays when the format names fewer
    EXPECT_EQ(f.Fg.TextMatrix(0, 1), "Prod.Code   ");
    EXPECT_EQ(f.Fg.TextMatrix(0, 2), "Qty  ");
    EXPECT_EQ(f.Fg.ColAlignment(2), flexAlignRightCenter);
    EXPECT_EQ(f.Fg.ColAlignment(3), flexAlignCenterCenter);
    EXPECT_EQ(f.Fg.ColAlignment(4), flexAlignLeftCenter);
    EXPECT_EQ(f.Fg.ColAlignment(0), flexAlignGeneral);
    EXPECT_GT(f.Fg.ColWidth(1), f.Fg.ColWidth(0));
    EXPECT_EQ(f.Fg.ColWidth(37), FlexGrid::DefaultColWidth);

    f.Fg.SetCols(2);
    // The part after the semicolon names the rows. Nothing stands before its first bar, so row 0
    // has no name and r1 to r3 fall on rows 1 to 3, giving 4 rows. Three column names raise the
    // count from 2 to 3.
    f.Fg.SetFormatString("A|B|C;|r1|r2|r3");
    EXPECT_EQ(f.Fg.Cols(), 3);
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(3, 0), "r3");

    f.Fg.SetColWidth(1, 0);  // hidden, yet reachable with the arrows
    EXPECT_EQ(f.Fg.ColWidth(1), 0);
    try {
        // With 4 rows the valid numbers are 0 to 3, so 4 is the first one refused.
        f.Fg.SetRow(4);
        FAIL();
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), errInvalidRowValue);
    }
}

TEST_F(Controls, TheGridMovesItsCurrentCellWithCellEventsFromCodeAndKeys) {
    f.Fg.SetCols(4);
    f.Fg.SetRows(4);
    std::vector<std::string> log;
    f.Fg.LeaveCell = [&] {
        log.push_back("leave " + std::to_string(f.Fg.Row()) + "," + std::to_string(f.Fg.Col()));
    };
    f.Fg.EnterCell = [&] {
        log.push_back("enter " + std::to_string(f.Fg.Row()) + "," + std::to_string(f.Fg.Col()));
    };
    // LeaveCell runs while Row and Col still give the old cell, and EnterCell after they have
    // changed. The grid starts at 1,1, so this move logs "leave 1,1" and then "enter 1,2".
    f.Fg.SetCol(2);
    user.cell(f.Fg, 2, 2);
    user.press(vbKeyRight);
    user.press(vbKeyRight);  // stays in the last column
    // Home stops at column 1, not at heading column 0, and Ctrl+End goes to the last cell, 3,3.
    // Five real moves make ten log entries, because the second Right changes nothing and raises
    // nothing.
    user.press(vbKeyHome);
    user.press(vbKeyEnd, vbCtrlMask);
    EXPECT_EQ(log,
              (std::vector<std::string>{"leave 1,1", "enter 1,2", "leave 1,2", "enter 2,2", "leave 2,2",
                                        "enter 2,3", "leave 2,3", "enter 2,1", "leave 2,1", "enter 3,3"}));

    f.Fg.SetTextMatrix(1, 1, "a");
    f.Fg.SetTextMatrix(2, 1, "b");
    f.Fg.SetTextMatrix(3, 1, "c");
    // The rows below move up: "c" goes from row 3 to row 2.
    f.Fg.RemoveItem(2);
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(2, 1), "c");
    // Tabs part the cells, starting at column 0, so "y" lands in column 2. Inserting at row 1
    // pushes "a" down to row 2.
    f.Fg.AddItem("4\tx\ty", 1);
    EXPECT_EQ(f.Fg.TextMatrix(1, 2), "y");
    EXPECT_EQ(f.Fg.TextMatrix(2, 1), "a");

    // The cell setters act on the current cell, so Row and Col have to be set first. The neighbour
    // at 1,2 must keep the default colour.
    f.Fg.SetRow(1);
    f.Fg.SetCol(1);
    f.Fg.SetCellBackColor(0xFFFFC0);
    f.Fg.SetCellFontBold(true);
    EXPECT_EQ(f.Fg.CellBackColorAt(1, 1), 0xFFFFC0);
    EXPECT_TRUE(f.Fg.CellFontBoldAt(1, 1));
    EXPECT_EQ(f.Fg.CellBackColorAt(1, 2), vbDefaultColor);
    // Only the heading row lies above row 1, so the top of the cell equals that row's height.
    EXPECT_EQ(f.Fg.CellTop(), f.Fg.RowHeight(0));
}

TEST_F(Controls, ComboBoxesKeepListTextAndSelectionTogether) {
    for (const char* s : {"Nos", "Kg", "Box"}) {
        f.cboList.AddItem(s);
        // NewIndex points at the item just added, and ListCount already includes it, so the items
        // get 10, 20 and 30.
        f.cboList.SetItemData(f.cboList.NewIndex(), static_cast<long>(f.cboList.ListCount()) * 10);
    }
    f.cboList.SetText("KG");  // a list-style combo takes an item's text
    EXPECT_EQ(f.cboList.ListIndex(), 1);
    EXPECT_EQ(f.cboList.ItemData(1), 20);
    try {
        f.cboList.SetText("Mtr");
        FAIL();
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), errTextReadOnly);
    }
    // The removed item was the chosen one. The choice is cleared, not passed on to "Box", which
    // takes over its index.
    f.cboList.RemoveItem(1);
    EXPECT_EQ(f.cboList.ListIndex(), -1);
    EXPECT_EQ(f.cboList.Text(), "");

    // Sorting ignores case: the order is Box, kg, Nos, whereas plain character codes would put
    // "Nos" before "kg". "Box" is added last but lands first, so NewIndex is 0.
    f.cboEdit.SetSorted(true);
    for (const char* s : {"Nos", "kg", "Box"}) f.cboEdit.AddItem(s);
    EXPECT_EQ(f.cboEdit.List(0), "Box");
    EXPECT_EQ(f.cboEdit.List(1), "kg");
    EXPECT_EQ(f.cboEdit.NewIndex(), 0);
    int clicks = 0;
    f.cboEdit.Click = [&] { ++clicks; };
    // "no" is only the beginning of an item, so nothing is selected until the "s" completes the
    // name.
    user.type(f.cboEdit, "no");
    EXPECT_EQ(f.cboEdit.ListIndex(), -1);
    user.keys("s");
    EXPECT_EQ(f.cboEdit.ListIndex(), 2);  // typed text naming an item selects it
    user.press(vbKeyUp);
    EXPECT_EQ(f.cboEdit.Text(), "kg");
    user.choose(f.cboEdit, "Box");
    // The typed match, the Up key and the choice from the list each change the selection, yet
    // Click is raised only twice.
    EXPECT_EQ(clicks, 2);
    // Reading past the end of the list gives empty text and raises no error.
    EXPECT_EQ(f.cboEdit.List(7), "");
}

TEST_F(Controls, TreeNodesAreKeyedPlacedAndWalked) {
    Nodes& n = f.tvw.Nodes;
    n.Add("G", "Group");
    n.Add("G", tvwChild, "'G2'", "Steel");
    n.Add("G", tvwChild, "'G1'", "Brass");
    n.Add("'G2'", tvwChild, "'S1'", "Sheets");
    // Puts 'G0' directly before 'G2' under the same parent. The children of G are now 'G0', 'G2',
    // 'G1', while the indexes still run G 1, 'G2' 2, 'G1' 3, 'S1' 4, 'G0' 5.
    n.Add("'G2'", tvwPrevious, "'G0'", "Alloy");
    EXPECT_EQ(n.Count(), 5);
    EXPECT_EQ(n(3).Key(), "'G1'");  // index follows the order of adding
    Node& root = n("G");
    EXPECT_EQ(root.Children(), 3);
    EXPECT_EQ(root.Child()->Text(), "Alloy");
    EXPECT_EQ(n("'G2'").Next()->Text(), "Brass");
    EXPECT_EQ(n("'S1'").Parent()->Parent(), &root);
    // The path is built from the texts, not from the keys.
    EXPECT_EQ(n("'S1'").FullPath(), "Group\\Steel\\Sheets");
    EXPECT_THROW(n.Add("G", tvwChild, "'G1'", "again"), ui::Error);
    EXPECT_THROW(n("'X'"), ui::Error);

    std::vector<std::string> log;
    f.tvw.NodeClick = [&](Node& node) { log.push_back("click " + node.Key()); };
    f.tvw.Expand = [&](Node& node) { log.push_back("expand " + node.Key()); };
    f.tvw.Collapse = [&](Node& node) { log.push_back("collapse " + node.Key()); };
    // Right opens G without a click, and each Down selects the next visible node, which does
    // click. 'G2' is still closed when Left is pressed, so the selection goes to its parent: a
    // click on G and no collapse.
    user.pick(root);
    user.press(vbKeyRight);
    user.press(vbKeyDown);
    user.press(vbKeyDown);
    user.press(vbKeyLeft);
    EXPECT_EQ(log, (std::vector<std::string>{"click G", "expand G", "click 'G0'", "click 'G2'", "click G"}));
    n("'S1'").SetSelected(true);  // from code: no click, its branch opens
    EXPECT_TRUE(n("'G2'").Expanded());
    // The Expand handler would have logged the opening of 'G2', so the unchanged 5 shows that code
    // raises neither event here.
    EXPECT_EQ(log.size(), 5u);

    // A node takes its branch with it: 'S1' goes too, leaving 3 of 5. 'S1' was the selected node,
    // so nothing is selected now, and 'G1' closes up from index 3 to 2.
    n.Remove("'G2'");
    EXPECT_EQ(n.Count(), 3);
    EXPECT_EQ(f.tvw.SelectedItem(), nullptr);
    EXPECT_EQ(n("'G1'").Index(), 2);
}

TEST_F(Controls, ListViewItemsAreCheckedAndChosenFromTheKeyboard) {
    f.lvw.SetCheckboxes(true);
    f.lvw.ColumnHeaders.Add("SrNo", 700);
    f.lvw.ColumnHeaders.Add("Name", 2000, lvwColumnRight);
    for (const char* s : {"1", "2", "3"}) f.lvw.ListItems.Add(s, std::string("K") + s).SetSubItems(1, "n");
    EXPECT_THROW(f.lvw.ListItems.Add("4", "K1"), ui::Error);
    // Two columns allow one sub-item besides the item's own text, so sub-item 2 has no column and
    // is refused.
    EXPECT_THROW(f.lvw.ListItems(1).SetSubItems(2, "x"), ui::Error);
    std::vector<std::string> log;
    f.lvw.ItemClick = [&](ListItem& i) { log.push_back("click " + i.Text()); };
    f.lvw.ItemCheck = [&](ListItem& i) {
        log.push_back("check " + i.Text() + (i.Checked() ? " on" : " off"));
    };
    user.pick(f.lvw.ListItems(1));
    user.press(vbKeyDown);
    user.press(vbKeySpace);
    // Ticking an item's box does not select it: item 2, reached with the Down key, stays the
    // selected one.
    user.check(f.lvw.ListItems(3));
    f.lvw.ListItems(1).SetChecked(true);  // from code: no event
    EXPECT_EQ(log, (std::vector<std::string>{"click 1", "click 2", "check 2 on", "check 3 on"}));
    EXPECT_EQ(f.lvw.SelectedItem(), &f.lvw.ListItems("K2"));
    f.lvw.ListItems.Remove(2);
    EXPECT_EQ(f.lvw.ListItems("K3").Index(), 2);
}

// A letter moves the highlight to the next item beginning with it, without
// ItemClick; a click in a multi-select list selects that item alone.
TEST_F(Controls, ListViewLettersJumpAndClicksSelectOneItem) {
    f.lvw.SetMultiSelect(true);
    f.lvw.ColumnHeaders.Add("Name", 2000);
    for (const char* s : {"Angle", "beam", "Bolt", "Channel"}) f.lvw.ListItems.Add(s);
    int clicks = 0;
    f.lvw.ItemClick = [&](ListItem&) { ++clicks; };
    user.pick(f.lvw.ListItems(1));
    // Each row starts from the item the row before it reached. Case is ignored, so 'B' steps from
    // "beam" to "Bolt"; the next 'b' finds none further down and wraps round to "beam"; 'x'
    // matches nothing and the highlight stays.
    const struct {
        char key;
        const char* selected;
    } jumps[] = {{'b', "beam"}, {'B', "Bolt"}, {'b', "beam"}, {'x', "beam"}, {'a', "Angle"}};
    for (const auto& j : jumps) {
        user.keys(std::string(1, j.key));
        EXPECT_EQ(f.lvw.SelectedItem()->Text(), j.selected) << j.key;
    }
    EXPECT_EQ(clicks, 1);
    user.pick(f.lvw.ListItems(3));
    EXPECT_FALSE(f.lvw.ListItems(1).Selected());
    EXPECT_EQ(f.lvw.SelectedItem(), &f.lvw.ListItems(3));
    // Code may still add to the selection.
    f.lvw.ListItems(4).SetSelected(true);
    EXPECT_TRUE(f.lvw.ListItems(3).Selected());
}

TEST_F(Controls, ListsOptionsAndBoxesAnswerTheKeyboard) {
    // Letters typed together search as one prefix; one letter again steps on.
    // Drop-down lists and plain list boxes alike.
    const auto typeAhead = [this](auto& list) {
        for (const char* s : {"Bank", "Bar", "Box", "Cash", "Bar Stock"}) list.AddItem(s);
        user.focus(list);
        // "Bar" comes before "Bar Stock" and wins for "bar". The space that follows lengthens the
        // prefix to "bar ", which only "Bar Stock" begins with.
        user.keys("bar");
        EXPECT_EQ(list.Text(), "Bar");
        user.keys(" ");
        EXPECT_EQ(list.Text(), "Bar Stock");
        user.keys("x");
        EXPECT_EQ(list.Text(), "Bar Stock") << "no item begins so: the choice stays";
        list.SetListIndex(0);
        // Lets the earlier letters lapse, so that "bb" starts a new search. From "Bank" the first
        // b steps to "Bar" and the second to "Box".
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        user.keys("bb");
        EXPECT_EQ(list.Text(), "Box");
    };
    typeAhead(f.cboList);
    typeAhead(f.lstA);

    // A dropped list closes when the keys leave it.
    user.focus(f.cboList);
    user.press(vbKeyF4);
    // An assertion that ends the test, since the closing below would prove nothing if the list had
    // never dropped.
    ASSERT_TRUE(f.cboList.DroppedDown());
    user.press(vbKeyTab);
    EXPECT_FALSE(f.cboList.DroppedDown());
    EXPECT_NE(ActiveControl(), &f.cboList);

    // Space chooses the option that has the keys.
    user.focus(f.optA);
    // Focus alone must not choose the option; only the key press does.
    EXPECT_FALSE(f.optA.Value());
    user.press(vbKeySpace);
    EXPECT_TRUE(f.optA.Value());

    // Ctrl+A selects the whole text, so what is typed next replaces it.
    user.type(f.txtName, "Old name");
    user.press(vbKeyA, vbCtrlMask);
    EXPECT_EQ(f.txtName.SelLength(), 8);
    user.keys("New");
    EXPECT_EQ(f.txtName.Text(), "New");
}

TEST_F(Controls, ControlsOnAHiddenPageOrDisabledTakeNoFocus) {
    // The first tab is in front, so this box on the second page is hidden. SetFocus then answers
    // false and raises no error, and works once the page is shown.
    EXPECT_FALSE(f.txtOnPage2.CanFocus());
    EXPECT_FALSE(f.txtOnPage2.SetFocus());
    user.tab(f.tabs, 1);
    EXPECT_TRUE(f.txtOnPage2.SetFocus());
    f.txtAct(0).SetVisible(false);
    EXPECT_FALSE(ui::input::Click(f.txtAct(0)));
    f.chkA.SetEnabled(false);
    EXPECT_FALSE(ui::input::Click(f.chkA));
    // The refused click must also leave the value as it was.
    EXPECT_EQ(f.chkA.Value(), vbUnchecked);
}

TEST_F(Controls, TextBoxesHonourMaxLengthLockedAndPasswordChar) {
    f.txtName.SetMaxLength(3);
    user.type(f.txtName, "abcd");
    EXPECT_EQ(f.txtName.Text(), "abc");
    f.txtName.SetPasswordChar("*");
    // The mask changes only what is drawn; Text still gives "abc", as the check after the locked
    // Backspace shows.
    EXPECT_EQ(FormDriver::shown(f.txtName), "***");
    f.txtName.SetLocked(true);
    user.press(vbKeyBack);
    EXPECT_EQ(f.txtName.Text(), "abc");
    f.txtName.SetLocked(false);
    // Selects "bc", the two characters after the first, so that "Z" replaces them and leaves "aZ".
    f.txtName.SetSelStart(1);
    f.txtName.SetSelLength(2);
    user.keys("Z");
    EXPECT_EQ(f.txtName.Text(), "aZ");
    // Shift extends the selection from where the caret was; a typed key replaces it.
    user.press(vbKeyLeft, vbShiftMask);
    user.press(vbKeyLeft, vbShiftMask);
    EXPECT_EQ(f.txtName.SelText(), "aZ");
    user.press(vbKeyRight, vbShiftMask);
    EXPECT_EQ(f.txtName.SelText(), "Z");
    user.keys("q");
    EXPECT_EQ(f.txtName.Text(), "aq");

    f.dtpFr.SetFormat(dtpCustom);
    f.dtpFr.SetCustomFormat("dd-MM-yyyy");
    f.dtpFr.SetValue(kv::Date::FromYmd(2004, 3, 31));
    EXPECT_EQ(FormDriver::shown(f.dtpFr), "31-03-2004");
    f.dtpFr.SetMinDate(kv::Date::FromYmd(2003, 4, 1));
    // The day before the earliest date allowed, so the value is refused with an error and not
    // moved to the limit.
    EXPECT_THROW(f.dtpFr.SetValue(kv::Date::FromYmd(2003, 3, 31)), ui::Error);
}

TEST_F(Controls, AFrontEndIsToldOfEveryChangeMadeByCode) {
    // Keeps the reports in order with the control's name, so one comparison checks that five
    // changes give exactly five reports, each with the right property and none doubled.
    struct Watch : ControlObserver {
        std::vector<std::pair<std::string, Prop>> seen;
        void Changed(Control& c, Prop p) override { seen.emplace_back(c.Name(), p); }
    } watch;
    f.lblFix.SetObserver(&watch);
    f.Fg.SetObserver(&watch);
    f.sbr.SetObserver(&watch);
    f.lblFix.SetCaption("Customer");
    f.lblFix.SetVisible(false);
    f.Fg.SetTextMatrix(1, 1, "x");
    f.sbr.AddPanel();
    f.sbr.SetPanelText(1, "User: Not log in");
    EXPECT_EQ(watch.seen, (std::vector<std::pair<std::string, Prop>>{{"lblFix", Prop::Text},
                                                                     {"lblFix", Prop::Visible},
                                                                     {"Fg", Prop::Cells},
                                                                     {"sbr", Prop::Items},
                                                                     {"sbr", Prop::Text}}));
    EXPECT_EQ(f.sbr.Panels(1).Text, "User: Not log in");
}

TEST_F(Controls, DialogsTakeAndGiveWhatTheWindowCodeExpects) {
    SetAppTitle("Kestravon");
    // The answers are scripted before the calls and used in the order in which the boxes appear.
    dialogs.expectMsg("Nobody is logged in");
    dialogs.expectMsg("Are you sure to delete the product?", vbNo);
    MsgBox("Nobody is logged in", vbExclamation);
    // The empty title is passed on purpose: it stays empty, while the box above, which names no
    // title, gets the application's. The icon and the default button are split off from the sum,
    // so they do not show up in Buttons.
    EXPECT_EQ(MsgBox("Are you sure to delete the product?", vbYesNo + vbQuestion + vbDefaultButton2, ""),
              vbNo);
    EXPECT_EQ(dialogs.boxes()[0].Title, "Kestravon");
    EXPECT_EQ(dialogs.boxes()[0].Buttons, vbOKOnly);
    EXPECT_EQ(dialogs.boxes()[1].Title, "");
    EXPECT_EQ(dialogs.boxes()[1].DefaultButton, 2);

    dialogs.expectInput("42");
    dialogs.expectInputCancelled();
    EXPECT_EQ(InputBox("Amount"), "42");
    // A cancelled input gives empty text, not the default "7".
    EXPECT_EQ(InputBox("Amount", "", "7"), "");

    // The chosen name comes back unchanged, although its .xlsx ending does not match the .xls
    // filter.
    dialogs.expectFile(CommonDialogKind::Save, "/tmp/TaxInformation.xlsx");
    f.cdlg.Filter = "Excel (*.xls)|*.xls";
    EXPECT_TRUE(f.cdlg.ShowSave());
    EXPECT_EQ(f.cdlg.FileName, "/tmp/TaxInformation.xlsx");
    // Answering false stands for Cancel. With CancelError set, that reaches the caller as an error
    // and not as a return value.
    dialogs.expectDialog(CommonDialogKind::Color, [](CommonDialogRequest&) { return false; });
    f.cdlg.CancelError = true;
    try {
        f.cdlg.ShowColor();
        FAIL();
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), errCommonDialogCancel);
    }
}
