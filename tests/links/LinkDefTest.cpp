// The link definition window walked as a user types into it.
#include <gtest/gtest.h>

#include <string>

#include "links/frmLinkDef.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/links/LinkCompany.h"

using namespace ui;
using F = frmLinkDef;

namespace {

// Types into the grid of link definitions and checks the cells, the refusals and the AgQDef rows.
// Type goes to a cell and sends keys, Cell reads the grid back and Def reads a stored column.
// Edits and deletions stay in the grid until OK writes them; Cancel drops them. Tests therefore
// query the table or open the window again to see what was kept.
class LinkDefs : public LinkCompany {
protected:
    F& Open() {
        MenuItem* item = MainWindow().Menu("mnuLink2");
        EXPECT_NE(item, nullptr);
        co.user.menu(*item);
        return Get<F>("frmLinkDef");
    }
    std::string Cell(const F& f, int row, int col) const { return f.Fg.TextMatrix(row, col); }
    // Enter moves on to the next column, so one string can fill several cells: "Order to
    // bill\rsales\rsales order\r" sets name, base module and base document. Going to the cell
    // counts as leaving the old row and can set off the row check.
    void Type(F& f, int row, int col, const std::string& keys) {
        co.user.cell(f.Fg, row, col);
        co.user.keys(keys);
    }
    // The column name is joined into the SQL because a placeholder can stand just for a value; the
    // key is bound.
    db::Value Def(const std::string& column, long key) {
        return co.value(TestCompany::kMst, "SELECT " + column + " FROM AgQDef WHERE AgQDefId = ?", {key});
    }
    // Announces the box and remembers its title for CheckTitles. A test that ends with CheckTitles
    // has to announce all its boxes here, as the number of boxes is compared too.
    void Expect(const std::string& text, const char* title) {
        co.expectMsg(text);
        titles.push_back(title);
    }
    void CheckTitles() {
        const auto& boxes = co.dialogs.boxes();
        // Stops before the loop when the counts differ, since the loop reads both lists by the
        // same index. The fixture's constructor has cleared older boxes, so the list holds those
        // of this test.
        ASSERT_EQ(boxes.size(), titles.size());
        for (std::size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(boxes[i].Title, titles[i]) << boxes[i].Prompt;
    }
    std::vector<std::string> titles;
};

}  // namespace

TEST_F(LinkDefs, ANewDefinitionIsTypedIntoTheLastRowAndSavedByOk) {
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Link Defination");
    EXPECT_EQ(f.Fg.Rows(), 2);  // headings and the empty row 1
    EXPECT_EQ(Cell(f, 1, F::colSrNo), "1");

    Type(f, 1, F::colName, "Order to dispatch\r");
    // Finishing the name in the last row adds a new empty row beneath it.
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(Cell(f, 2, F::colSrNo), "2");
    EXPECT_EQ(f.Fg.Col(), F::colBaseModule);
    // Fills the five columns from base module to link basis in one go; the names are matched
    // without regard to case.
    co.user.keys("sales\rsales order\rstores\rgdn - sales\rVALUE\r");
    EXPECT_EQ(Cell(f, 1, F::colBaseModule), "sales");  // as typed
    // The typed names are resolved into class and kind kept in further columns: 2/1 is the sales
    // order and 1/128 the dispatch.
    EXPECT_EQ(Cell(f, 1, F::colDocType1) + "/" + Cell(f, 1, F::colDocId1), "2/1");
    EXPECT_EQ(Cell(f, 1, F::colDocType2) + "/" + Cell(f, 1, F::colDocId2), "1/128");
    EXPECT_EQ(Cell(f, 1, F::colLinkOn), "VALUE");
    EXPECT_EQ(Cell(f, 1, F::colLinkBase), "2");
    EXPECT_EQ(f.Fg.Col(), F::colEditDelete);
    co.user.press(vbKeyReturn);  // no rule chosen
    EXPECT_EQ(f.Fg.Col(), F::colName);
    // This column does not take free text: "x" leaves it empty, while "y" puts in the whole word
    // YES.
    Type(f, 1, F::colCompulsory, "x");
    EXPECT_EQ(Cell(f, 1, F::colCompulsory), "");
    co.user.keys("y");
    EXPECT_EQ(Cell(f, 1, F::colCompulsory), "YES");

    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());
    // The table had no definitions before, so the highest key is the one just saved.
    const long key = co.value(TestCompany::kMst, "SELECT max(AgQDefId) FROM AgQDef").ToLong();
    EXPECT_EQ(Def("LinkName", key).ToString(), "Order to dispatch");
    EXPECT_EQ(Def("LinkBase", key).ToLong(), 2);
    EXPECT_EQ(Def("BaseEdit", key).ToLong(), 0);
    EXPECT_EQ(Def("NextValid", key).ToLong(), 0);
    EXPECT_EQ(Def("AgQDefExt1", key).ToString(), "2");
    EXPECT_EQ(Def("DocId2", key).ToLong(), 128);

    F& again = Open();
    ASSERT_EQ(again.Fg.Rows(), 3);
    // After reopening, the names come in the program's own spelling, "Sales" for the typed
    // "sales", because they are found again from the stored class and kind.
    EXPECT_EQ(Cell(again, 1, F::colBaseModule), "Sales");
    EXPECT_EQ(Cell(again, 1, F::colBaseDoc), "Sales Order");
    EXPECT_EQ(Cell(again, 1, F::colNextDoc), "GDN - Sales");
    EXPECT_EQ(Cell(again, 1, F::colLinkOn), "Value");
    EXPECT_EQ(Cell(again, 1, F::colEditDelete), "");
    EXPECT_EQ(Cell(again, 1, F::colCompulsory), "YES");
    EXPECT_EQ(Cell(again, 1, F::colKey), std::to_string(key));
}

TEST_F(LinkDefs, TypingIsCheckedInItsOrderAndBadTextsKeepTheirEditorOpen) {
    F& f = Open();
    Expect("Enter Link Name first.", "Validation Message");
    Type(f, 1, F::colBaseModule, "s");
    // Without a name the key is refused before an editor opens, so the cell cannot be changed.
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    Type(f, 1, F::colName, "Order'to bill\r");
    EXPECT_EQ(Cell(f, 1, F::colName), "Orderto bill");  // never an apostrophe
    // The small m in this title matters, as CheckTitles compares titles letter for letter.
    Expect("Please select the base module first.", "Validation message");
    Type(f, 1, F::colBaseDoc, "s");

    Expect("Base module is not valid.", "Validation Message");
    Type(f, 1, F::colBaseModule, "Purchasing\r");
    EXPECT_EQ(f.Fg.OpenEditor(), &f.CboType1);
    // The refused text is still in the editor, so ten backspaces remove the ten letters of
    // "Purchasing" before the valid name is typed.
    co.user.keys(std::string(10, '\b') + "purchase\r");
    EXPECT_EQ(f.Fg.Col(), F::colBaseDoc);
    Expect("Base document is not valid.", "Validation Message");
    co.user.keys("sales order\r");  // a kind of another module
    // Escape gives up the refused text and leaves the cell as it was, here empty.
    co.user.press(vbKeyEscape);
    EXPECT_EQ(Cell(f, 1, F::colBaseDoc), "");
    co.user.keys("p");
    EXPECT_EQ(f.CboId1.ListCount(), 3);  // the purchase kinds only: invoice, order, return
    // Carries on from the "p" typed above, which had already opened the list.
    co.user.keys("urchase order\r");
    EXPECT_EQ(f.Fg.Col(), F::colNextModule);
    Expect("Please select the next module first.", "Validation message");
    Type(f, 1, F::colNextDoc, "s");
    Type(f, 1, F::colNextModule, "stores\rgdn - sales\r");
    Expect("Link on value not valid", "Validation Message");
    Type(f, 1, F::colLinkOn, "weight\r");
    co.user.press(vbKeyEscape);
    co.user.keys("qty\r");
    Expect("Edit/Delete value is not valid", "Validation Message");
    Type(f, 1, F::colEditDelete, "no edit\r");
    // Seven backspaces take out "no edit"; the full rule is then accepted and stored in its own
    // column as 4.
    co.user.keys(std::string(7, '\b') + "no edit, no delete\r");
    EXPECT_EQ(Cell(f, 1, F::colBaseEdit), "4");
    EXPECT_EQ(f.Fg.Col(), F::colName);

    Expect("Link Name already defined.", "Validation Message");
    // Differs from row 1's "Orderto bill" in case and a trailing space, yet counts as the same
    // name.
    Type(f, 2, F::colName, "orderto BILL \r");
    co.user.press(vbKeyEscape);
    CheckTitles();
}

TEST_F(LinkDefs, AModuleOfAnotherNameClearsTheKindAndTheRowCheckHoldsTheCursor) {
    F& f = Open();
    Type(f, 1, F::colName, "Order to bill\rsales\rsales order\r");
    Type(f, 1, F::colBaseModule, " ");  // the cell's own text to change
    EXPECT_EQ(f.CboType1.Text(), "sales");
    // The same module in other letters is no change, so the base document stays.
    co.user.keys(std::string(5, '\b') + "SALES\r");
    EXPECT_EQ(Cell(f, 1, F::colBaseDoc), "sales order");
    Type(f, 1, F::colBaseModule, "stores\r");
    // The document's kind goes together with its name; a kind left behind would still point at the
    // sales order under the new module.
    EXPECT_EQ(Cell(f, 1, F::colBaseDoc), "");
    EXPECT_EQ(Cell(f, 1, F::colDocId1), "");

    // Leaving the row or the grid with the row incomplete.
    co.expectMsg("Select the Base document.");
    co.user.cell(f.Fg, 2, F::colName);
    // The row check refuses the move and the cursor stays on the incomplete row.
    EXPECT_EQ(f.Fg.Row(), 1);
    co.expectMsg("Select the Base document.");
    // Calls input::Click directly for its result: the row check keeps the focus in the grid, so
    // the click never gets to OK.
    EXPECT_FALSE(input::Click(f.CmdOk));  // the focus stays in the grid
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation message");
    co.user.click(f.CmdCancel);  // no check, nothing saved
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM AgQDef"), 0);
}

TEST_F(LinkDefs, TheSamePairOfKindsInOtherClassesIsOneLink) {
    // A kind of class "1" with the sales order's DocId among the kinds offered.
    co.exec("ZQDATSet1.mdb", "UPDATE DocIdDef SET MdlId = 19 WHERE DocId = 1 AND ERPDocType = '1'");
    // Written before the window opens, so that it is loaded as row 1 and the typing below starts
    // in row 2.
    AddDef("Order to dispatch", "2", 1, "1", 128);
    F& f = Open();
    Type(f, 2, F::colName,
         "Voucher to dispatch\rtrading\rpurchase voucher excise\rstores\rgdn - sales\rqty\r");
    EXPECT_EQ(Cell(f, 2, F::colDocType1), "1");
    // The new row is 1/1 to 1/128 and the stored one 2/1 to 1/128. The classes of the base
    // documents differ, but the kinds 1 and 128 agree, and that makes it the same link.
    co.expectMsg("This Link is already defined.");
    co.user.cell(f.Fg, 1, F::colName);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(f.Fg.Row(), 2);
}

TEST_F(LinkDefs, ADefinitionInUseInTheOpenYearKeepsItsKindsAndItsRow) {
    const long used = AddDef("Order to dispatch", "2", 1, "1", 128);
    const long other = AddDef("Quotation to bill", "1", 77, "1", 165);
    // This use lies in the open year's file. The other definition's use is put into the second
    // year's file, to show which file the window asks.
    Ctx().cnTrn.Execute("INSERT INTO LnkTrn2 (LnkTrn2Id, AgQDefId) VALUES (1, ?)", {used});
    AddSecondYear();
    db::Connection year2;
    year2.Open(co.path("T12.sdb"));
    year2.Execute("INSERT INTO LnkNew1 (LnkNew1Id, AgQDefId) VALUES (1, ?)", {other});

    F& f = Open();
    const std::string inUse = "Some Transactions are using this Link.\nLink Defination can not be deleted.";
    // All four columns that say what is linked are locked, and each key is refused before an
    // editor opens.
    for (int col : {F::colBaseModule, F::colBaseDoc, F::colNextModule, F::colNextDoc}) {
        Expect(inUse, "Validation Mesasge");
        Type(f, 1, col, "p");
        EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    }
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
    Type(f, 1, F::colLinkOn, "value\r");  // the rest stays open to change
    // A space opens the cell with its own text and a single backspace clears it whole, so the new
    // name replaces the old one instead of being added to it.
    Type(f, 1, F::colName, " " + std::string(1, '\b') + "Order to challan\r");
    EXPECT_EQ(Cell(f, 1, F::colName), "Order to challan");
    Expect(inUse, "Validation Mesasge");
    Type(f, 1, F::colName, " \b\r");  // emptied: deleted, unless in use
    // The refused deletion puts the name back.
    EXPECT_EQ(Cell(f, 1, F::colName), "Order to challan");

    // Used only in another year's file: it goes, and the rows below move up.
    Type(f, 2, F::colName, " \b\r");
    // Headings, the definition in use and the empty row are left, and the empty row is renumbered
    // from 3 to 2.
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(Cell(f, 2, F::colSrNo), "2");
    EXPECT_EQ(Cell(f, 2, F::colName), "");
    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM AgQDef WHERE AgQDefId = ?", {other}), 0);
    EXPECT_EQ(Def("LinkBase", used).ToLong(), 2);
    EXPECT_EQ(Def("LinkName", used).ToString(), "Order to challan");
    // Five boxes in all: one for each locked column and one for the emptied name. Deleting the
    // second definition raised none.
    CheckTitles();
}

TEST_F(LinkDefs, TheDeleteKeyAsksTheEditDeletePasswordForASavedDefinition) {
    AddDef("Order to dispatch", "2", 1, "1", 128);
    AddDef("Quotation to bill", "1", 77, "1", 165);
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Secret1")});
    F& f = Open();
    auto answer = [&](const std::string& typed) {
        // The typed text is captured by value, because the handler runs after answer has returned.
        co.dialogs.onModal("frmEdtDelPass", [this, typed](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            co.user.type(d.txtPassword, typed);
            co.user.click(d.cmdOK);
        });
    };
    answer("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    co.user.cell(f.Fg, 2, F::colName);
    co.user.press(vbKeyDelete);
    // After a refused password nothing goes: headings, two definitions and the empty row.
    EXPECT_EQ(f.Fg.Rows(), 4);

    answer("Secret1");
    // The cursor is still on row 2 after the refusal, so the key can be pressed again without
    // going back to the cell.
    co.user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(Cell(f, 2, F::colName), "");
    co.user.click(f.CmdOk);
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM AgQDef"), 1);
}

TEST_F(LinkDefs, ASaveThatMeetsAnotherDesksLockWritesNothingAndKeepsTheWindow) {
    const long first = AddDef("Order to dispatch", "2", 1, "1", 128);
    F& f = Open();
    Type(f, 1, F::colName, "Order to challan\r");
    Type(f, 2, F::colName, "Quotation to bill\rsales\rquotation\rsales\rsales invoice\rqty\r");
    db::Connection desk;
    desk.Open(co.path(TestCompany::kMst));
    // A second connection to the same master file plays the other desk, and its open transaction
    // holds the lock.
    desk.BeginTrans();
    // No waiting for the lock: the other desk lets go just when the box appears, in this same
    // thread, so a wait could not end in success.
    Ctx().cnMst.SetBusyTimeout(0);
    // The other desk lets go once the box is up.
    co.dialogs.onEveryBox([&](const MsgBoxRequest&) {
        // The handler is called at each box, so it first looks whether the transaction is still
        // open.
        if (desk.TransLevel() > 0) desk.RollbackTrans();
    });
    co.expectMsg(
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ");
    co.user.click(f.CmdOk);
    // The rename and the new row are kept in the grid, and neither has reached the file: the save
    // is all or nothing.
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(Cell(f, 2, F::colName), "Quotation to bill");
    EXPECT_EQ(Def("LinkName", first).ToString(), "Order to dispatch");
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM AgQDef"), 1);

    // A second OK without retyping writes both changes, as the lock is gone and the grid still
    // holds them.
    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(Def("LinkName", first).ToString(), "Order to challan");
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM AgQDef"), 2);
}
