// The hundi window, its invoice picker, its search and its prints, walked as
// a user works them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/FlexGrid.h"
#include "shell/MDIKest.h"
#include "tests/vouchers/HundiCompany.h"
#include "vouchers/RptHundiInv.h"
#include "vouchers/frmHundi.h"
#include "vouchers/frmSearchHundiInv.h"
#include "vouchers/frmSelectInv.h"

using namespace ui;
using F = frmHundi;

namespace {

// Fixture for the hundi tests. The helpers act through co.user as keystrokes, choices and clicks,
// and the window's modal dialogs run inside the click that opens them. So an expected message or a
// dialog handler has to be queued before the action that raises it, as each test here does.
class HundiWindow : public HundiCompany {
protected:
    // The codes are set before a window is opened. The tests later look for GT1 and VF9 in the
    // code boxes beside the party and financer lists.
    HundiWindow() {
        co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'GT1' WHERE ActId = ?", {party});
        co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'VF9' WHERE ActId = ?", {financer});
    }

    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuHundi2"));
        return Get<F>("frmHundi");
    }

    // Prefix, Enter (the next number is proposed), the number, Enter.
    void Number(F& f, const std::string& prefix, const std::string& number = "") {
        // Only the prefix names its control. The number is typed with keys, which go to whatever
        // has the focus, so this relies on the first Enter having moved on to the number box. With
        // an empty number the second Enter accepts the one proposed.
        co.user.type(f.TxtDocPrefix, prefix);
        co.user.press(vbKeyReturn);
        if (!number.empty()) co.user.keys(number);
        co.user.press(vbKeyReturn);
    }
    // A new hundi of the party and the financer.
    void NewHundi(F& f, const std::string& prefix) {
        // Queued before Number, because the question is raised by one of the Enters pressed there.
        co.expectMsg("Do you want to add new Hundi Entry?", vbYes);
        Number(f, prefix);
        co.user.choose(f.CboParty, "Ganesh Traders");
        co.user.choose(f.cboFinancer, "Vijaya Finance");
    }
    // Select Invoice with the picker ticking the bills at those positions and
    // choosing Ok; what the picker listed.
    std::vector<std::string> Pick(F& f, std::vector<int> ticks, bool ok = true) {
        std::vector<std::string> listed;
        // The handler writes into the local listed by reference. That holds because the dialog
        // opens and closes within the click on cmbSelInv below, before Pick returns. The ticks are
        // positions in the list counted from 1, not bill numbers.
        co.dialogs.onModal("frmSelectInv", [&, ticks, ok](Form& form) {
            auto& p = dynamic_cast<frmSelectInv&>(form);
            for (int i = 1; i <= p.LvwPrty.ListItems.Count(); ++i) {
                const ListItem& item = p.LvwPrty.ListItems(i);
                listed.push_back(item.Text() + " " + item.SubItems(frmSelectInv::lvDate) + " " +
                                 item.SubItems(frmSelectInv::lvAmount) + " " +
                                 item.SubItems(frmSelectInv::lvPONo));
            }
            // Ticking comes after the whole list has been read, so the result holds every bill
            // offered, ticked or not.
            for (int i : ticks) co.user.check(p.LvwPrty.ListItems(i));
            if (ok)
                co.user.click(p.cmdOk);
            else
                co.user.close(p);
        });
        co.user.click(f.cmbSelInv);
        return listed;
    }
    // Gives each grid row below row 0 as its cells joined by bars. The blank row at the end is
    // included, so two bills give three strings, and the blank one is seven bars for the eight
    // columns.
    static std::vector<std::string> Lines(const F& f) {
        std::vector<std::string> lines;
        for (int r = 1; r < f.fg.Rows(); ++r) {
            std::string line;
            for (int c = 0; c < F::colCount; ++c) line += (c ? "|" : "") + f.fg.TextMatrix(r, c);
            lines.push_back(line);
        }
        return lines;
    }
    // A file that can't be opened yields an empty string rather than an error, so a print that
    // wrote nothing shows up as a failed find in the caller.
    std::string ReadFile(const std::string& name) {
        std::ifstream in(co.path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(HundiWindow, AWalkFromTheMenuSavesTheTickedBills) {
    const long b1 = Bill("S", 1, 1000.25, party), b2 = Bill("S", 2, 1000.25, party);
    const long b3 = Bill("S", 3, 500, party);
    // A bill of another party, which must not turn up in the picker's list below.
    Bill("S", 4, 700, otherParty);
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Form1");
    EXPECT_EQ(std::vector<int>({f.Left(), f.Top(), f.Width(), f.Height()}),
              std::vector<int>({2500, 0, 10380, 6045}));
    EXPECT_EQ(f.CboParty.List(0), "");

    NewHundi(f, "a");
    // The first number under a prefix with no hundis yet. After the save the same prefix proposes
    // 2. The prefix is typed as a small a, but the row is looked up as 'A'.
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    EXPECT_FALSE(f.TxtDocNo.Enabled());
    EXPECT_FALSE(f.cmdSearch.Enabled());
    EXPECT_EQ(f.TxtParty.Text(), "GT1");

    const auto listed = Pick(f, {1, 2});
    EXPECT_EQ(listed, (std::vector<std::string>{"S1 02-05-2024 1000.25 PO-1", "S2 03-05-2024 1000.25 PO-2",
                                                "S3 04-05-2024 500.00 PO-3"}));
    EXPECT_EQ(Lines(f), (std::vector<std::string>{
                            "1|S1|02-05-2024|1000.25|PO-1|" + std::to_string(b1) + "|S|1",
                            "2|S2|03-05-2024|1000.25|PO-2|" + std::to_string(b2) + "|S|2", "|||||||"}));
    // 1000.25 + 1000.25 = 2000.5. The total's caption drops the trailing zero, while the amounts
    // in the grid keep two decimals.
    EXPECT_EQ(f.lblTotAmount.Caption(), "2000.5");

    co.user.click(f.cmdSave);
    EXPECT_EQ(
        co.count(
            TestCompany::kTrn,
            "SELECT COUNT(*) FROM Hundi1 WHERE DocPref = 'A' AND DocNo = 1 AND ActId1 = ? AND ActId2 = ?",
            {party, financer}),
        1);
    // Folds the saved lines into one string of bill key and amount, so a missing, extra or swapped
    // line fails the same comparison.
    EXPECT_EQ(
        co.value(TestCompany::kTrn, "SELECT group_concat(SPid || ':' || DocAmt, ',') FROM Hundi2").ToString(),
        std::to_string(b1) + ":1000.25," + std::to_string(b2) + ":1000.25");
    EXPECT_TRUE(f.TxtDocPrefix.HasFocus());
    EXPECT_FALSE(f.cmdSave.Enabled());

    NewHundi(f, "a");
    EXPECT_EQ(f.TxtDocNo.Text(), "2");
    // Bills 1 and 2 are on the saved hundi and are no longer offered. Bill 3 was listed before but
    // not ticked, so it is still free.
    EXPECT_EQ(Pick(f, {}), (std::vector<std::string>{"S3 04-05-2024 500.00 PO-3"}));
    (void)b3;
}

// The hundi tells a bill deleted meanwhile as its save's error, under its own
// prefix and advice, not as the notice of a document gone.
TEST_F(HundiWindow, ABillDeletedMeanwhileIsToldAsTheSavesError) {
    const long gone = Bill("S", 1, 100, party);
    F& f = Open();
    NewHundi(f, "a");
    Pick(f, {1});
    // The bill goes after it was picked but before Save, so the grid still holds its line and only
    // the save can find out.
    co.exec(TestCompany::kTrn, "DELETE FROM SP WHERE SPId = ?", {gone});
    co.expectMsgContaining("(Saving): Can't save. Somebody else has deleted this record.");
    co.user.click(f.cmdSave);
    const MsgBoxRequest& box = co.dialogs.boxes().back();
    EXPECT_NE(box.Prompt.find("Please save this bill after some time."), std::string::npos);
    EXPECT_EQ(box.Title, "Informative message");
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM Hundi1"), 0);
    // Save stays enabled after the failure and no Hundi1 row is left behind, so the entry is still
    // open for another try.
    EXPECT_TRUE(f.cmdSave.Enabled());
}

TEST_F(HundiWindow, CancelOrTheCloseBoxOfThePickerLeavesNoLines) {
    Bill("S", 1, 100, party);
    F& f = Open();
    NewHundi(f, "A");
    Pick(f, {1});
    // One bill and the blank row. Without this check the empty grid expected further down could
    // pass merely because the first pick had brought nothing.
    ASSERT_EQ(Lines(f).size(), 2u);
    // The bill is ticked again, but the picker is left by its close box. That drops the new tick
    // and also clears the line brought by the first pick, and the total returns to 0.
    Pick(f, {1}, false);
    EXPECT_EQ(Lines(f), std::vector<std::string>{"|||||||"});
    EXPECT_EQ(f.lblTotAmount.Caption(), "0");
}

TEST_F(HundiWindow, RefusalsNameTheMissingFieldAndTakeTheFocusThere) {
    Bill("S", 1, 100, party);
    F& f = Open();
    co.expectMsg("Do you want to add new Hundi Entry?", vbYes);
    Number(f, "A");
    co.expectMsg("Please select Party Name");
    co.user.click(f.cmbSelInv);
    EXPECT_TRUE(f.CboParty.HasFocus());
    co.user.choose(f.CboParty, "Ganesh Traders");
    co.expectMsg("Please select Financer Name");
    co.user.click(f.cmbSelInv);
    EXPECT_TRUE(f.cboFinancer.HasFocus());

    // The financer is still missing here too, yet Save tells of the invoices: the lines are
    // checked before the financer.
    co.expectMsg("Please select at least one Invoice.");
    co.user.click(f.cmdSave);
    co.user.choose(f.cboFinancer, "Vijaya Finance");
    Pick(f, {1});
    // Takes the financer away again once a bill has been picked, so that Save gets past the check
    // on the lines and reaches the one on the financer.
    co.user.choose(f.cboFinancer, 0);
    co.expectMsg("Please Select the Financer Name.");
    co.user.click(f.cmdSave);
    EXPECT_TRUE(f.cboFinancer.HasFocus());
    EXPECT_EQ(f.txtFinancer.Text(), "VF9") << "shown when the financer was left";
    // The picker's refusals and those of Save carry different titles. The first branch names the
    // picker's two prompts exactly; what else begins with "Please " came from Save. The question
    // about a new hundi matches neither branch and is passed over.
    for (const auto& box : co.dialogs.boxes()) {
        if (box.Prompt == "Please select Party Name" || box.Prompt == "Please select Financer Name") {
            EXPECT_EQ(box.Title, "Information");
        } else if (box.Prompt.rfind("Please ", 0) == 0) {
            EXPECT_EQ(box.Title, "Validation message");
        }
    }
    EXPECT_EQ(Rows("Hundi1"), 0);
}

TEST_F(HundiWindow, ANumberNotFoundAsksAndNoChangesNothing) {
    F& f = Open();
    co.expectMsg("Do you want to add new Hundi Entry?", vbNo);
    Number(f, "A", "5");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Question");
    EXPECT_EQ(f.TxtDocNo.Text(), "5");
    EXPECT_TRUE(f.TxtDocNo.Enabled());
    EXPECT_TRUE(f.cmdSearch.Enabled());
    EXPECT_EQ(f.fg.TextMatrix(1, F::colSrNo), "");
    EXPECT_EQ(f.CurrentHundi(), 0);

    co.user.focus(f.TxtDocNo);
    // Leaves a typed number that was never confirmed with Enter, so closing is tried with
    // unfinished input in the box.
    co.user.keys("6");
    co.user.click(f.cmdClose);  // closes without a question
    EXPECT_FALSE(f.Loaded());
}

TEST_F(HundiWindow, EachStateOffersItsButtons) {
    Stored("A", 3, {Bill("S", 1, 100, party)});
    F& f = Open();
    // The order here fixes the meaning of each digit in the strings below. In "00010011111" the
    // prefix, number and New are off, Save is on, Delete and Search are off, and the remaining
    // five are on.
    const std::vector<ui::Control*> controls{&f.TxtDocPrefix, &f.TxtDocNo,     &f.cmdNew,     &f.cmdSave,
                                             &f.cmdDelete,    &f.cmdSearch,    &f.cmdCancel,  &f.cmdClose,
                                             &f.cmdInvDetail, &f.cmdLeterPrty, &f.cmdLeterFin};
    const auto enabled = [&] {
        std::string on;
        for (const ui::Control* c : controls) on += c->Enabled() ? '1' : '0';
        return on;
    };
    //                                 pre no New Sav Del Sea Can Clo Inv Pty Fin
    NewHundi(f, "A");
    EXPECT_EQ(enabled(), "00010011111") << "new";
    co.user.click(f.cmdCancel);
    EXPECT_EQ(enabled(), "11100111000") << "after Cancel";
    Number(f, "A", "3");
    EXPECT_EQ(enabled(), "11101111111") << "a stored hundi shown";
    co.user.focus(f.TxtDocNo);
    // The number is the single digit 3, so one backspace empties the box. Leaving it empty with
    // Tab drops the hundi on display and clears the prefix as well.
    co.user.keys("\b");
    co.user.press(vbKeyTab);
    EXPECT_EQ(f.CurrentHundi(), 0) << "the number emptied";
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
}

TEST_F(HundiWindow, AStoredHundiIsShownReadyToDeleteButNotToSaveAgain) {
    const long held = Stored("B", 4, {Bill("S", 1, 1000.25, party), Bill("S", 2, 500, party)});
    F& f = Open();
    // A small letter with a trailing space still finds the hundi stored under B.
    Number(f, "b ", "4");
    EXPECT_EQ(f.CurrentHundi(), held);
    EXPECT_EQ(f.DTPDate.Value(), Day(6, 1));
    EXPECT_EQ(f.CboParty.Text(), "Ganesh Traders");
    EXPECT_EQ(f.TxtParty.Text(), "GT1");
    EXPECT_EQ(f.cboFinancer.Text(), "Vijaya Finance");
    // The bill was made for 1000.25, but the line reads 100.00: a stored hundi shows the amount
    // kept with it, not the bill's. Two such lines make the total of 200 checked next.
    EXPECT_EQ(Lines(f)[0], "1|S1|01-05-2024|100.00||" +
                               co.value(TestCompany::kTrn,
                                        "SELECT SPid FROM Hundi2 "
                                        "ORDER BY Hundi2Id")
                                   .ToString() +
                               "|S|1");
    EXPECT_EQ(f.lblTotAmount.Caption(), "200");
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_TRUE(f.cmdDelete.Enabled());
    EXPECT_TRUE(f.cmdLeterFin.Enabled());

    // The cell editor opens on the amount, but its text is not carried into the line.
    co.user.cell(f.fg, 1, F::colAmount);
    EXPECT_EQ(f.fg.CellBackColorAt(1, F::colAmount), 0xFFFFC0)
        << "the current cell, while the grid has the focus";
    co.user.keys("9\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::colAmount), "100.00");

    co.expectMsg("Are you sure to delete this Record?", vbYes);
    co.user.click(f.cmdDelete);
    // Counts can't be negative, so a sum of 0 means that both the header and its lines are gone.
    EXPECT_EQ(Rows("Hundi1") + Rows("Hundi2"), 0);
    EXPECT_EQ(f.CurrentHundi(), 0);
    EXPECT_TRUE(f.TxtDocPrefix.HasFocus());
}

TEST_F(HundiWindow, SearchListsTheHundisAndShowsTheOneChosen) {
    F& f = Open();
    // Starts at -1 so that the 0 expected below proves the dialog was really opened and its list
    // counted.
    int listed = -1;
    co.dialogs.onModal("frmSearchHundiInv", [&](Form& form) {
        auto& s = dynamic_cast<frmSearchHundiInv&>(form);
        listed = s.lvwHundiInv.ListItems.Count();
        co.user.click(s.cmdOk);
    });
    co.user.click(f.cmdSearch);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(f.CurrentHundi(), 0) << "Ok with nothing listed chooses nothing";

    std::vector<long> bills;
    for (long no = 12; no <= 15; ++no) bills.push_back(Bill("A", no, 100, party));
    const long a7 = Stored("A", 7, bills);
    // A hundi without bills is listed as well, which makes the count of 2 in the next dialog.
    Stored("A", 8, {});
    co.dialogs.onModal("frmSearchHundiInv", [&](Form& form) {
        auto& s = dynamic_cast<frmSearchHundiInv&>(form);
        ASSERT_EQ(s.lvwHundiInv.ListItems.Count(), 2);
        const ListItem& item = s.lvwHundiInv.ListItems(1);
        // The third column sums up the hundi's bills by the first and last of them: 12, 13, 14 and
        // 15 read "A12 to A15".
        EXPECT_EQ(item.Text() + " " + item.SubItems(1) + " " + item.SubItems(2), "A7 01-06-2024 A12 to A15");
        co.user.close(s);
    });
    co.user.click(f.cmdSearch);
    EXPECT_EQ(f.CurrentHundi(), 0) << "the close box chooses nothing";

    co.dialogs.onModal("frmSearchHundiInv", [&](Form& form) {
        auto& s = dynamic_cast<frmSearchHundiInv&>(form);
        co.user.pick(s.lvwHundiInv.ListItems(1));
        co.user.click(s.cmdOk);
    });
    co.user.click(f.cmdSearch);
    EXPECT_EQ(f.CurrentHundi(), a7);
    EXPECT_EQ(f.TxtDocNo.Text(), "7");
    // Four bills and the blank row.
    EXPECT_EQ(Lines(f).size(), 5u);
}

TEST_F(HundiWindow, PrintsTheHundiOnDisplayWhenOkIsChosen) {
    // The apostrophe is there to show that the name reaches the printed letter unchanged.
    Ctx().strCompName = "Sai's Engineering Works";
    Stored("A", 12, {Bill("S", 1, 1000.25, party), Bill("S", 2, 500, party)});
    Stored("A", 13, {Bill("S", 3, 250, party)});
    F& f = Open();
    Number(f, "a ", "12");
    co.user.click(f.cmdLeterFin);
    auto& r = Get<RptHundiInv>("RptHundiInv");
    EXPECT_EQ(r.Caption(), "Hundi Invoice Report");
    EXPECT_TRUE(r.output.optScreen.Value());
    // The financer's letter button leaves 1 here.
    EXPECT_EQ(r.intDecideReport, 1);

    co.user.click(r.output.optFile);
    // File output is chosen while the name is still empty. Ok refuses and puts the focus in the
    // name box, and the dialog stays open for the next steps.
    co.expectMsg("Please enter correct file name.");
    co.user.click(r.cmdOk);
    EXPECT_TRUE(r.output.txtFileName.HasFocus());

    co.user.type(r.output.txtFileName, "fin.txt");
    co.user.click(r.cmdOk);
    const std::string letter = ReadFile("fin.txt");
    EXPECT_NE(letter.find("Sai's Engineering Works"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Hundi No.       : A12"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Number of bills : 2"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Total Amount    : 200.00"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Vijaya Finance"), std::string::npos) << letter;

    // The hundi window now shows another hundi: Ok prints that one.
    Number(f, "A", "13");
    co.user.click(r.cmdOk);
    EXPECT_NE(ReadFile("fin.txt").find("Hundi No.       : A13"), std::string::npos);
}

}  // namespace
