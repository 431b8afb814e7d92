// The classification captions and the extra-field master with its entry window.
#include "masters/CodeListWindows.h"
#include "masters/FrmProductMaster.h"
#include "masters/frmPrdCap.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Drives the caption window and the extra-field list with simulated typing, clicks and keys, then
// reads the master database to see what was stored. In both fixtures co runs the SQL and queues
// expected message boxes, while dialogs holds scripts for modal windows. A click returns after the
// modal windows it opened have closed, so scripts, passwords and messages are set up before the
// action that needs them.
class Captions : public InMasters {};
class ExtraFields : public InMasters {
protected:
    frmFldMaster& Open() { return co.open<frmFldMaster>(); }
    // Rows count from 1 and the text must match exactly. The pointer refers to a row inside the
    // list, so the tests look a row up again after a save or delete; null is how a deleted row is
    // recognised.
    ListItem* Item(frmFldMaster& f, const std::string& name) {
        for (int i = 1; i <= f.lvwList.ListItems.Count(); ++i)
            if (f.lvwList.ListItems(i).Text() == name) return &f.lvwList.ListItems(i);
        return nullptr;
    }
};

}  // namespace

TEST_F(Captions, EveryActivationReloadsAndKeepsOneRow) {
    co.exec(kMst, "Insert into PrdCaption (PrdCapId, NewID, Cap1) values (9, 1, 'Second')");
    co.exec(kMst, "Insert into PrdCaption (PrdCapId, NewID, Cap1) values (10, 2, 'Other company')");
    auto& f = co.open<frmPrdCap>();
    EXPECT_EQ(f.txtCap1.Text(), "Classification 1");
    // The count takes in both NewID values. The caption shown is neither of the inserted ones, so
    // company 1 already had a row: three rows before opening, two after.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdCaption"), 2);
    user.type(f.txtCap2, "typed");
    co.exec(kMst, "Update PrdCaption set Cap2 = 'Grade' where NewID = 1");
    // Showing another window takes activation away from f, so showing f again reloads it. The
    // unsaved "typed" then gives way to the Grade written straight to the table.
    user.show(co.open<FrmProductMaster>());
    user.show(f);
    EXPECT_EQ(f.txtCap2.Text(), "Grade");
}

TEST_F(Captions, WithProductsTheSaveAsksAndNoSavesNothing) {
    co.exec(kMst, "Delete from PrdCaption");
    co.addProduct("Rod");
    auto& f = co.open<frmPrdCap>();
    EXPECT_EQ(f.txtCap1.Text(), "");
    co.expectMsg("Enter Caption Name.");
    user.click(f.cmdSave);
    EXPECT_TRUE(f.cmdSave.Enabled());
    user.type(f.txtCap1, "Shape's");
    co.expectMsg("Data Integrity Error. There are Products in the Product Master.\nDo you want to continue?",
                 vbNo);
    user.click(f.cmdSave);
    // Answering No still disables Save although nothing was written, which is why the Yes case
    // opens the window afresh.
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdCaption"), 0);
    user.click(f.cmdClose);

    auto& again = co.open<frmPrdCap>();
    user.type(again.txtCap1, "Shape");
    co.expectMsg("Data Integrity Error. There are Products in the Product Master.\nDo you want to continue?",
                 vbYes);
    user.click(again.cmdSave);
    EXPECT_FALSE(again.cmdSave.Enabled());
    // Cap2 = '' does not match a NULL, so this also checks that a caption left blank is stored as
    // empty text.
    EXPECT_EQ(co.count(kMst,
                       "select count(*) from PrdCaption where NewID = 1 and Cap1 = 'Shape' and Cap2 = '' "
                       "and OldId = 1"),
              1);
}

TEST_F(ExtraFields, TheMenuItemsOpenBothWindows) {
    for (auto [menu, caption, window] :
         {std::tuple{"mnuPrdPrtCap2", "Products Parts Captions", "frmPrdCap"},
          std::tuple{"mnuPrdExt2", "Products Extra Fields Master", "frmFldMaster"}}) {
        MenuItem* m = MainWindow().Menu(menu);
        ASSERT_NE(m, nullptr) << menu;
        EXPECT_EQ(m->Caption(), caption);
        user.menu(*m);
        EXPECT_TRUE(GetForm(window).Visible()) << window;
    }
}

TEST_F(ExtraFields, AreListedWithTheMastersTextsAndSavedWithTheEntrysKind) {
    co.exec(kMst, "Update PrdFld set PrdFldValId = 1 where PrdFldId = 1");
    co.exec(kMst, "Update PrdFld set PrdFldValId = 7 where PrdFldId = 3");
    auto& f = Open();
    ASSERT_NE(Item(f, "Location"), nullptr);
    EXPECT_EQ(Item(f, "Location")->SubItems(1), "No Blank & Aplphanumeric");
    EXPECT_TRUE(f.cmdPrint.Visible());
    dialogs.clearBoxes();
    user.click(f.cmdPrint);
    EXPECT_TRUE(dialogs.boxes().empty());

    // A kind outside the list opens as "No Validation" and is saved as 0.
    user.pick(*Item(f, "Length"));
    // Edit asks for the password and then opens the entry window within the same click, so both
    // are queued before it.
    AnswerPassword();
    dialogs.onModal("frmFldEntry", [&](Form& w) {
        auto& e = dynamic_cast<frmFldEntry&>(w);
        EXPECT_EQ(e.Choice()->Text(), "No Validation");
        // Another field's name, apart from case and blanks, is refused; its own is not.
        co.expectMsg("Name already exist.");
        // One backspace for each letter of Length empties the box; " WIDTH " then clashes with the
        // field Width. Moving focus to Save runs the name check, which refuses the move and blanks
        // the box.
        user.type(e.Box(0), std::string(6, '\b') + " WIDTH ");
        EXPECT_FALSE(e.cmdSave.SetFocus());
        EXPECT_EQ(e.Box(0).Text(), "");
        user.type(e.Box(0), "length");
        user.choose(*e.Choice(), "No Blank & AplphaNumeric");
        co.expectMsg("Field Entry Saved.");
        user.click(e.cmdSave);
    });
    user.click(f.cmdEdit);
    // Joins name and kind to check both at once: "length" followed by 1 for the chosen kind,
    // replacing the 7 set above.
    EXPECT_EQ(co.value(kMst, "select PrdFldName || PrdFldValId from PrdFld where PrdFldId = 3").ToString(),
              "length1");

    dialogs.onModal("frmFldEntry", [&](Form& w) {
        auto& e = dynamic_cast<frmFldEntry&>(w);
        user.type(e.Box(0), "Grade");
        user.choose(*e.Choice(), "Any numeric value");
        co.expectMsg("Field Entry Saved.");
        user.click(e.cmdSave);
    });
    user.click(f.cmdNew);
    EXPECT_EQ(co.count(kMst,
                       "select count(*) from PrdFld where PrdFldName = 'Grade' and NewID = 1 and "
                       "PrdFldValId = 4 and PrdFldId = 11"),
              1);
    ASSERT_NE(Item(f, "Grade"), nullptr);
    EXPECT_EQ(Item(f, "Grade")->SubItems(1), "Any numeric value");
}

TEST_F(ExtraFields, AFieldWithValuesIsNotDeletedByButtonOrKey) {
    const long p = co.addProduct("Rod");
    // The stored value is empty, yet the row itself is enough to block the deletion of field 1.
    co.exec(kMst, "Insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (1, ?, 1, '')",
            {p});
    auto& f = Open();
    user.pick(*Item(f, "Location"));
    AnswerPassword();
    co.expectMsg("Can't Delete. Some Tranactions are using this entry.");
    user.click(f.cmdDelete);
    // The key asks the password the button asks.
    AnswerPassword("wrong");
    // A wrong password stops the key before the in-use check, so that message is not queued here.
    // Location stays selected for the next try.
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.focus(f.lvwList);
    user.press(vbKeyDelete);
    AnswerPassword();
    co.expectMsg("Can't Delete. Some Tranactions are using this entry.");
    user.press(vbKeyDelete);

    user.pick(*Item(f, "Width"));
    AnswerPassword();
    co.expectMsg("Are you sure to delete the entry?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(Item(f, "Width"), nullptr);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdFld where PrdFldId = 4"), 0);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdFld where PrdFldId = 1"), 1);
}

TEST_F(ExtraFields, ACompanyWithoutFieldsIsToldSo) {
    co.exec(kMst, "Delete from PrdFld");
    co.expectMsg("There is no record in the Field Master");
    auto& f = Open();
    EXPECT_FALSE(f.cmdEdit.Enabled());
    EXPECT_FALSE(f.cmdDelete.Enabled());
}
