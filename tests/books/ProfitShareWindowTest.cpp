// The profit share window as the account save shows it, typed into as a user does.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "books/BooksForms.h"
#include "books/FrmProfitShrDist.h"
#include "masters/MastersForms.h"
#include "masters/ProfitShareWindow.h"
#include "masters/frmActMst.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;
using masters::ProfitShare;

namespace {

// Drives the profit share window through a script and checks both what it shows and what it hands
// back. Ask registers the script as the modal handler and then calls AskProfitShares, so the
// script runs inside that call and the window may be touched only there; the returned shares are
// checked afterwards. Type fills one share cell the way a user would, and the total label follows.
// The last test reaches the same window through the save of the account master and checks what
// lands in ActMst and ActExt.
class ProfitShareWindow : public testing_support::InArea<RegisterBooksForms, RegisterMastersForms> {
protected:
    ProfitShareWindow() { co.dialogs.clearBoxes(); }

    // The window as the save of `saving` shows it, driven by script; what it hands back.
    std::optional<std::vector<ProfitShare>> Ask(const ProfitShare& saving,
                                                const std::function<void(FrmProfitShrDist&)>& script) {
        // The handler has to be in place before AskProfitShares opens the window. It holds the
        // script by reference, which is sound because the modal call ends before Ask returns.
        co.dialogs.onModal("FrmProfitShrDist", [&](Form& w) { script(dynamic_cast<FrmProfitShrDist&>(w)); });
        return masters::AskProfitShares(Ctx().cnMst, Ctx().intNewId, saving);
    }
    // The keys open the cell's editor, and Return writes the text to the grid and moves on.
    // Without Return the total would not yet include the share.
    void Type(FrmProfitShrDist& f, int row, const std::string& keys) {
        co.user.cell(f.Fg, row, FrmProfitShrDist::colShare);
        co.user.keys(keys);
        co.user.press(vbKeyReturn);
    }
};

TEST_F(ProfitShareWindow, TheSharesMustMakeAHundredToLeave) {
    co.addAccount("Amit", 1);
    co.addAccount("Bina", 1);
    const long chetan = co.addAccount("Chetan", 1);
    const auto saved = Ask({.ActId = chetan, .ActName = "Chetan"}, [&](FrmProfitShrDist& f) {
        EXPECT_EQ(f.Caption(), "Profit Share Distribution");
        // An ASSERT inside the script leaves only the lambda, so the test body goes on after Ask.
        ASSERT_EQ(f.Fg.Rows(), 5) << "heading, three accounts and the spare row";
        EXPECT_EQ(f.Fg.TextMatrix(0, 0), "Sr.  ");
        EXPECT_EQ(f.Fg.TextMatrix(3, 1), "Chetan");
        EXPECT_EQ(f.Fg.TextMatrix(3, 2), "0.00");
        EXPECT_EQ(f.Fg.ColWidth(3), 0);
        // Each cell keeps 33.33 of the typed 33.333, and the total adds what the cells keep: 3 x
        // 33.33 = 99.99, not 99.999.
        for (int r = 1; r <= 3; ++r) Type(f, r, "33.333");
        EXPECT_EQ(f.Fg.TextMatrix(1, 2), "33.33");
        EXPECT_EQ(f.LblNet.Caption(), "99.99");
        EXPECT_EQ(f.Fg.Row(), 4);
        EXPECT_EQ(f.Fg.Col(), 1) << "Enter goes to the next row's start";
        // Save and Close share the check on the total. The message is expected anew before each
        // click, and the window has to stay loaded for the next step.
        for (CommandButton* b : {&f.CmdSave, &f.CmdClose}) {
            co.expectMsg("Please make total of all profit share as 100");
            co.user.click(*b);
            EXPECT_TRUE(f.Loaded());
        }
        co.expectMsg("Please make total of all profit share as 100");
        co.user.close(f);
        EXPECT_TRUE(f.Loaded()) << "the close box checks too";
        // 33.33 + 33.33 + 33.34 = 100.00, so Save may now unload the window.
        Type(f, 3, "33.34");
        EXPECT_EQ(f.LblNet.Caption(), "100.00");
        co.user.click(f.CmdSave);
        EXPECT_FALSE(f.Loaded());
    });
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 3u);
    // The comparison is exact, so an unrounded 33.333 would fail here.
    EXPECT_EQ((*saved)[0].CapShare, 33.33);
    EXPECT_EQ((*saved)[2].ActId, chetan);
    EXPECT_EQ((*saved)[2].CapShare, 33.34);

    // Closed at 100 without saving: nothing comes back.
    const auto closed = Ask({.ActId = chetan, .ActName = "Chetan"}, [&](FrmProfitShrDist& f) {
        // The first Ask only handed its shares back and wrote none, so the other rows are at 0.00
        // again. Had they been stored, 100 + 33.33 + 33.34 would keep the window open.
        Type(f, 1, "100");
        co.user.click(f.CmdClose);
        EXPECT_FALSE(f.Loaded());
    });
    EXPECT_FALSE(closed.has_value());
}

TEST_F(ProfitShareWindow, OnlyTheShareCellTakesKeysAndTheFirstOneUnfiltered) {
    const long amit = co.addAccount("Amit", 1);
    const long bina = co.addAccount("Bina", 1);
    co.exec(kMst, "INSERT INTO ActExt (ActExtId, ActId, CapShare) VALUES (1, ?, 25)", {amit});
    const auto saved = Ask({.ActId = bina, .ActName = "Bina"}, [&](FrmProfitShrDist& f) {
        EXPECT_EQ(f.Fg.TextMatrix(1, 2), "25.00");
        EXPECT_EQ(f.LblNet.Caption(), "25.00");

        co.user.cell(f.Fg, 1, 2);
        EXPECT_EQ(f.Fg.CellBackColor(), 0xFFFFC0) << "the current cell is light cyan";
        // Backspace opens the editor on the cell's text less its last character, so 25.00 becomes
        // 25.0. Escape then drops the edit.
        co.user.keys("\b");
        ASSERT_TRUE(f.txtGrid.Visible());
        EXPECT_EQ(f.txtGrid.Text(), "25.0");
        co.user.press(vbKeyEscape);

        // Bina's cell would start at 0.00, so it is emptied directly to reach the empty case.
        f.Fg.SetTextMatrix(2, 2, "");
        co.user.cell(f.Fg, 2, 2);
        co.user.keys("\b");
        EXPECT_FALSE(f.txtGrid.Visible()) << "Backspace on an empty cell does nothing";
        co.user.keys("a1x");
        EXPECT_EQ(f.txtGrid.Text(), "a1") << "a letter opens the editor, later ones are dropped";
        co.user.press(vbKeyReturn);
        EXPECT_EQ(f.Fg.TextMatrix(2, 2), "a1");
        EXPECT_EQ(f.LblNet.Caption(), "25.00") << "text that is no number counts 0";

        // An empty editor leaves the cell as it was.
        co.user.cell(f.Fg, 1, 2);
        // The 7 opens the editor and Backspace empties it again before Return.
        co.user.keys("7\b");
        co.user.press(vbKeyReturn);
        EXPECT_EQ(f.Fg.TextMatrix(1, 2), "25.00");

        // The name column and the spare row take nothing.
        co.user.cell(f.Fg, 1, 1);
        co.user.keys("9");
        EXPECT_FALSE(f.txtGrid.Visible());
        co.user.cell(f.Fg, 3, 2);
        co.user.keys("9");
        EXPECT_FALSE(f.txtGrid.Visible());
        EXPECT_EQ(f.Fg.TextMatrix(3, 2), "");

        // 100 for Amit and 0 for the text a1 make 100, so Save goes through.
        Type(f, 1, "100");
        co.user.click(f.CmdSave);
    });
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)[1].CapShare, 0) << "a letter saves 0";
}

TEST_F(ProfitShareWindow, ANewCapitalAccountIsListedAndSavedWithTheAccount) {
    const long amit = co.addAccount("Amit", 1);
    co.exec(kMst, "INSERT INTO ActExt (ActExtId, ActId, CapShare) VALUES (1, ?, 100)", {amit});
    auto& m = co.open<frmActMst>();
    // Saving under Capital Account opens the share window from within the click, so the modal
    // handler has to be registered before this is called.
    const auto enter = [&](const std::string& name) {
        co.user.click(m.CmdNew);
        co.user.type(m.txtActName, name);
        co.user.choose(m.cmbGrp, "Capital Account");
        co.user.click(m.CmdSave);
    };
    int shown = 0;
    co.dialogs.onModal("FrmProfitShrDist", [&](Form& w) {
        auto& f = dynamic_cast<FrmProfitShrDist&>(w);
        ++shown;
        // Heading, Amit, the new account and the spare row.
        ASSERT_EQ(f.Fg.Rows(), 4);
        EXPECT_EQ(f.Fg.TextMatrix(2, 2), "0.00") << "the account being saved, not yet written";
        // Amit starts at 100, so his share has to come down for 60 + 40 to pass; the save
        // therefore changes an existing row as well as adding one.
        Type(f, 1, "60");
        Type(f, 2, "40");
        co.user.click(f.CmdSave);
    });
    enter("Bharat");
    EXPECT_EQ(shown, 1);
    const long bharat =
        static_cast<long>(co.count(kMst, "SELECT ActId FROM ActMst WHERE ActName = 'Bharat'"));
    ASSERT_GT(bharat, 0);
    EXPECT_EQ(co.count(kMst, "SELECT CapShare FROM ActExt WHERE ActId = ?", {bharat}), 40);
    EXPECT_EQ(co.count(kMst, "SELECT CapShare FROM ActExt WHERE ActId = ?", {amit}), 60);

    // A save that fails after the window keeps neither the account nor its share.
    co.exec(kMst,
            "CREATE TRIGGER NoChand BEFORE INSERT ON ActMst WHEN NEW.ActName = 'Chand' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    co.dialogs.onModal("FrmProfitShrDist", [&](Form& w) {
        auto& f = dynamic_cast<FrmProfitShrDist&>(w);
        // 60 + 40 + 0 is still 100, so the window closes normally and the failure comes only when
        // the trigger refuses the insert into ActMst.
        Type(f, 3, "0");
        co.user.click(f.CmdSave);
    });
    co.expectMsgContaining("refused");
    enter("Chand");
    EXPECT_EQ(co.count(kMst, "SELECT COUNT(*) FROM ActExt"), 2) << "one row an account, nothing for Chand";
    EXPECT_EQ(co.count(kMst, "SELECT CapShare FROM ActExt WHERE ActId = ?", {amit}), 60);
}

}  // namespace
