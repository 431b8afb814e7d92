// The excise debit entry window walked as a user works it.
#include <gtest/gtest.h>

#include "excise/frmExDbEn.h"
#include "excise/frmExOptions.h"
#include "excise/frmSrchDbEnt.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/excise/ExciseCompany.h"

using namespace ui;

namespace {

// Fixture that answers the password form by itself whenever it comes up, so the tests can click
// Edit and Delete as if no password stood between.
class DebitEntryWindow : public ExciseCompany {
protected:
    DebitEntryWindow() {
        // The table holds the hash while the handler below types the plain text, so the two must
        // be made from the same password.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // Today lies after the company's year: the window opens on the year's end.
    frmExDbEn& Open() {
        // The box comes up while the window is opening, so it has to be announced before the
        // clicks that lead there.
        co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
        user.menu(*MainWindow().Menu("mnuExRpts1"));
        user.click(Get<frmExOptions>("frmExOptions").cmdExDbEnt);
        return Get<frmExDbEn>("frmExDbEn");
    }
    void Type(TextBox& box, const std::string& text) { user.type(box, text), user.press(vbKeyReturn); }
    // Call after CmdNew, on a fresh entry. The date is moved into the company's year, so the save
    // that follows raises no date box. The six amounts differ enough that a mix-up between heads
    // shows in the stored row.
    void Keyed(frmExDbEn& f) {
        user.date(f.DTPDate, Day(5, 5));
        Type(f.txtFrDocPref, "INV");
        Type(f.txtFrDocNo, "1");
        Type(f.txtToDocPref, "INV");
        Type(f.txtToDocNo, "9");
        Type(f.txtExcise, "100");
        Type(f.txtEcess, "2");
        Type(f.txtHecess, "1");
        Type(f.txtPLAExd, "60");
        Type(f.txtPLAEcess, "1.2");
        Type(f.txtPLAHecess, "0.6");
    }
};

TEST_F(DebitEntryWindow, NewEntryKeyedAndSavedThenShownHeadByHead) {
    frmExDbEn& f = Open();
    EXPECT_EQ(f.Caption(), "Excise Debit Entry");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    user.type(f.TxtDocPrefix, "DE");
    user.click(f.CmdNew);
    // The window supplies the number itself and locks its box, so a new entry cannot be given one
    // by hand.
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    EXPECT_FALSE(f.TxtDocNo.Enabled());
    Keyed(f);
    co.expectMsg("Excise Debit Entry is Saved");
    user.click(f.CmdSave);
    EXPECT_EQ(
        co.value(kTrn, "SELECT ExDocPref || ExDocNo || '/' || ExAmt || '/' || ETAmt || '/' || HEAmt FROM Ex1")
            .ToString(),
        "DE1/100.0/2.0/1.0");
    EXPECT_EQ(co.value(kTrn,
                       "SELECT p.DrAmtEX || '/' || p.DrAmtET || '/' || p.DrAmtHe FROM PLA p JOIN Ex1 e ON "
                       "e.Ex1Id = p.Ex1Id")
                  .ToString(),
              "60.0/1.2/0.6");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "DE");

    // Shown again: each PLA head under its own caption.
    f.TxtDocPrefix.SetText("");
    // Typed in lower case, the prefix still finds the entry saved as DE.
    Type(f.TxtDocPrefix, "de");
    Type(f.TxtDocNo, "1");
    EXPECT_EQ(f.txtPLAExd.Text(), "60");
    EXPECT_EQ(f.txtPLAEcess.Text(), "1.2");
    EXPECT_EQ(f.txtPLAHecess.Text(), "0.6");
    // A saved entry is first shown locked: its fields stay disabled and Edit is what opens them.
    EXPECT_TRUE(f.CmdEdit.Enabled());
    EXPECT_FALSE(f.txtExcise.Enabled());

    // Edit then Save unchanged: the PLA keeps its heads.
    user.click(f.CmdEdit);
    co.expectMsg("Excise Debit Entry is Saved");
    user.click(f.CmdSave);
    EXPECT_EQ(co.value(kTrn, "SELECT DrAmtEX || '/' || DrAmtHe FROM PLA").ToString(), "60.0/0.6");
}

TEST_F(DebitEntryWindow, RefusalsAndALockClashKeepTheEntryOnScreen) {
    frmExDbEn& f = Open();
    user.type(f.TxtDocPrefix, "DE");
    user.click(f.CmdNew);
    // Nothing has been keyed yet, so one click on Save raises both boxes in this order: the date
    // is corrected first, then the first missing field is reported.
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    co.expectMsg("Please enter the From document number.");
    user.click(f.CmdSave);
    Keyed(f);
    {
        // The block limits the other desk's life to this one click. It must be gone before the
        // second save, which is expected to succeed.
        testing_support::AnotherDesk desk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdSave);
    }
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1"), 0);
    // What was keyed has to survive the failed save, because the next click saves it without
    // typing anything again.
    EXPECT_EQ(f.txtExcise.Text(), "100");
    co.expectMsg("Excise Debit Entry is Saved");
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA"), 1);
}

TEST_F(DebitEntryWindow, SearchShowsTheChosenEntryAndDeleteTakesIt) {
    frmExDbEn& f = Open();
    // The handler must be in place before the search is clicked, since it works the form while
    // that click is still running. With no entries the choosing button is disabled and the other
    // one closes the form.
    dialogs.onModal("frmSrchDbEnt", [&](Form& w) {
        auto& s = dynamic_cast<frmSrchDbEnt&>(w);
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        user.click(s.cmdDoc(1));
    });
    co.expectMsg("There is no Debit Entry");
    user.click(f.CmdSearch);

    user.type(f.TxtDocPrefix, "DE");
    user.click(f.CmdNew);
    Keyed(f);
    co.expectMsg("Excise Debit Entry is Saved");
    user.click(f.CmdSave);
    // Answers the second search, where the list now holds the saved entry and choosing it is
    // possible.
    dialogs.onModal("frmSrchDbEnt", [&](Form& w) {
        auto& s = dynamic_cast<frmSrchDbEnt&>(w);
        ASSERT_EQ(s.lvwDoc.ListItems.Count(), 1);
        EXPECT_EQ(s.lvwDoc.ListItems(1).Text(), "DE1");
        EXPECT_EQ(s.lvwDoc.ListItems(1).SubItems(1), "05-May-2024");
        user.click(s.cmdDoc(0));
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.txtExcise.Text(), "100");
    // With an entry on screen a new one cannot be started.
    EXPECT_FALSE(f.CmdNew.Enabled());
    co.expectMsg("Are you sure to delete the Excise Debit Entry?", vbYes);
    user.click(f.CmdDelete);
    // One confirmed delete takes the line and its PLA row together.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1"), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA"), 0);
}

}  // namespace
