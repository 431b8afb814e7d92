// The excess and shortage windows walked as a store keeper works them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stock/RptStock.h"
#include "stock/StockAdjustWindow.h"
#include "stock/StockForms.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;
using W = StockAdjustWindow;
using State = document::DocState;

namespace {

// Fixture for the excess and shortage windows. The constructor puts two products and one rate into
// the test company; the helpers then drive a window through its menu item, its boxes and its grid,
// as a user's keys would. Messages are queued with expectMsg and modal windows with onModal ahead
// of the step that raises them, so the order of those lines and the user calls matters. Results
// are read back from the grid, the window's state and the tables SF1 (documents) and SF2 (their
// lines).
class AdjustWindow : public testing_support::InArea<RegisterStockForms> {
protected:
    AdjustWindow() {
        kg = co.addUnit("Kg");
        bolt = co.addProduct("AB-1 Bolt", kg);
        nut = co.addProduct("Nut", kg);
        // The codes differ from the names, so a test that types a code cannot pass by matching a
        // name.
        co.exec(TestCompany::kMst, "UPDATE PrdMst SET PrdCode = 'AB-1' WHERE PrdId = ?", {bolt});
        co.exec(TestCompany::kMst, "UPDATE PrdMst SET PrdCode = 'N-1' WHERE PrdId = ?", {nut});
        // One rate row serves both windows: the excess proposes the purchase rate 12.5, the
        // shortage the sales rate 15.256 rounded to 15.26. The nut has no rate row, so tests on it
        // check no rate.
        co.exec(
            TestCompany::kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, PurRate, SalRate) VALUES "
            "(9001, 1, ?, '1', '2024-04-01', 12.5, 15.256)",
            {bolt});
    }
    // Only two window types are known here: whatever is not FrmExcsStk is looked up as
    // FrmShortStk, so a third type needs its own name in this choice.
    template <class F>
    F& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        return Get<F>(std::is_same_v<F, FrmExcsStk> ? "FrmExcsStk" : "FrmShortStk");
    }
    // Selects the whole text first so that the typed keys replace it instead of joining it. The
    // Tab then moves the focus away, and it is leaving the box that makes the window look at the
    // prefix or number.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Opens a window and brings it to the adding state. The prefix goes in before the number, and
    // the question is queued between the two because leaving the number box raises it. The state
    // is checked here so that a test which goes wrong at the start says so at once.
    template <class F>
    F& Adding(const char* item, const std::string& prefix, const std::string& no) {
        F& f = Open<F>(item);
        Leave(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new record?", vbYes);
        Leave(f.txtDocNo, no);
        EXPECT_EQ(f.CurrentState(), State::Adding);
        return f;
    }
    // Types into a cell after making it current. A "\r" at the end commits the entry; without it
    // the text is only typed, which is enough where the first key is already refused.
    void Keys(W& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    // Prepares the answer to the password window and must be called before the click that opens
    // it. The text has to match the hash that the test stored in NewMst.
    void Password() {
        dialogs.onModal("frmEdtDelPass", [this](Form& w) {
            auto& d = dynamic_cast<frmEdtDelPass&>(w);
            co.user.type(d.txtPassword, "Edit1");
            co.user.click(d.cmdOK);
        });
    }
    long long Count(const std::string& sql) { return co.count(TestCompany::kTrn, sql); }
    long kg = 0, bolt = 0, nut = 0;
};

TEST_F(AdjustWindow, WalkFromTheMenuToASavedExcess) {
    auto& f = Adding<FrmExcsStk>("mnuExStk1", "EX", "1");
    EXPECT_EQ(f.Caption(), "Excess Of Stock");
    EXPECT_TRUE(f.dtpDate.HasFocus());
    user.date(f.dtpDate, Date::FromYmd(2024, 6, 1));
    // The spaces and the small letters are deliberate: the code is found as AB-1 all the same, and
    // name, unit, a quantity of 1 and the purchase rate follow from it.
    Keys(f, 1, W::colCode, " ab-1 \r");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colName), "AB-1 Bolt");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colUnit), "Kg");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colQty), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colRate), "12.5");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colAmt), "12.50");
    // Three rows are the heading, the filled line and a fresh empty line, which already carries
    // its serial number 2.
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colSr), "2");
    EXPECT_EQ(f.Fg.Col(), W::colName);
    // A new quantity recomputes the amount: 3 x 12.5 = 37.50.
    Keys(f, 1, W::colQty, "3\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colAmt), "37.50");
    // Typing the amount works backwards to the rate: 100 / 3 = 33.33, rounded to two places. The
    // amount itself is not worked out again from the rounded rate before the save is checked.
    Keys(f, 1, W::colAmt, "100\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colRate), "33.33");
    EXPECT_EQ(f.Fg.Col(), W::colCode);
    EXPECT_EQ(f.Fg.Row(), 1);
    co.expectMsg("Record Saved.");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "EX");
    // The excess is stored as DocId 83; the shortage uses 82.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1 WHERE DocId = 83 AND DocPrefix = 'EX' AND DocNo = 1 AND "
                    "DocDate = '2024-06-01'"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2 WHERE Qty = 3 AND Rate = 33.33 AND SrNo = 1"), 1);
    // lngTemp still holds the key of the saved document after the window has gone idle; other
    // tests rely on this to find the document again.
    EXPECT_GT(f.lngTemp, 0);
}

TEST_F(AdjustWindow, GridRefusesAndRemovesAsItShould) {
    auto& f = Adding<FrmShortStk>("mnuShrtStk1", "SH", "1");
    co.expectMsg("Please select the product first.");
    // Row 1 has no product yet, so the first key in its quantity is refused.
    Keys(f, 1, W::colQty, "5");
    co.expectMsg("There is no product with this code!");
    Keys(f, 1, W::colCode, "zz\r");
    user.press(vbKeyEscape);
    Keys(f, 1, W::colCode, "ab-1\r");
    // The shortage proposes its quantity and the sales rate to the paisa.
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colQty), "1.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colRate), "15.26");
    // The lines now read AB-1, N-1, AB-1: the same product may stand on two lines, and the
    // different one in the middle shows later which line was removed.
    Keys(f, 2, W::colCode, "n-1\r");
    Keys(f, 3, W::colCode, "ab-1\r");
    // Backspace opens the editor on the text less its last character.
    user.cell(f.Fg, 1, W::colRate);
    user.press(vbKeyBack);
    EXPECT_EQ(f.txtGrid.Text(), "15.2");
    user.press(vbKeyEscape);
    // An unknown unit keeps the list open; the row keeps its unit.
    co.expectMsg("The following Unit not found in master.\r\nBox");
    Keys(f, 1, W::colUnit, "Box\r");
    user.press(vbKeyEscape);
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colUnit), "Kg");

    // Emptying a middle line's code removes it; the numbers run on.
    user.cell(f.Fg, 2, W::colCode);
    // The space only opens the editor, so that its text can be emptied directly and Return commits
    // an empty code.
    user.keys(" ");
    f.txtGrid.SetText("");
    user.press(vbKeyReturn);
    // Heading, two product lines and the empty last line make 4; there were 5 before the removal.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colName), "AB-1 Bolt");
    EXPECT_EQ(f.Fg.TextMatrix(2, W::colSr), "2");
    EXPECT_EQ(f.Fg.TextMatrix(3, W::colSr), "3");

    // A zero quantity is refused at the save, its row made current.
    f.Fg.SetTextMatrix(1, W::colQty, "0");
    co.expectMsg("Quantity can not be zero.");
    user.click(f.CmdSave);
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1"), 0);
}

TEST_F(AdjustWindow, NoLinesIsRefusedAndANumberTypedIsKeptOrPutBack) {
    auto& f = Adding<FrmExcsStk>("mnuExStk1", "EX", "9");
    co.expectMsg("Please select at least one product.");
    // The refusal leaves the window adding, so the next line can type a product and save under the
    // same number 9.
    user.click(f.CmdSave);
    Keys(f, 1, W::colCode, "ab-1\r");
    co.expectMsg("Record Saved.");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1 WHERE DocNo = 9"), 1);
    // No to a new number puts back what was shown: nothing.
    Leave(f.TxtDocPrefix, "ex");
    // The number proposed is one past the saved 9, although the prefix is typed in small letters
    // this time.
    EXPECT_EQ(f.txtDocNo.Text(), "10");
    co.expectMsg("Do you want to add new record?", vbNo);
    Leave(f.txtDocNo, "4");
    // The proposed 10 does not come back either: no document is on show, so the box ends empty.
    EXPECT_EQ(f.txtDocNo.Text(), "");
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

TEST_F(AdjustWindow, EditDeleteSeriesAndSearch) {
    // The table keeps the hash, while Password() types the plain text into the window.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit1")});
    auto& f = Adding<FrmExcsStk>("mnuExStk1", "EX", "1");
    Keys(f, 1, W::colCode, "ab-1\r");
    co.expectMsg("Record Saved.");
    user.click(f.CmdSave);
    // Kept now, because the next save overwrites lngTemp.
    const long first = f.lngTemp;
    co.expectMsg("Do you want to add new record?", vbYes);
    // CmdNew asks the same question as a typed number and goes on to number 2, which the series
    // check below finds.
    user.click(f.CmdNew);
    Keys(f, 1, W::colCode, "n-1\r");
    co.expectMsg("Record Saved.");
    user.click(f.CmdSave);

    // The series from the number shown: none typed, the first; then past the end.
    f.txtDocNo.SetText("");
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngSF1Id, first);
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    // This step reaches document 2; the following one has nowhere to go, reports it and leaves 2
    // on show.
    user.click(f.cmdUp);
    co.expectMsg("Last record of the series");
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    // A viewed document takes no keys.
    Keys(f, 1, W::colQty, "7");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colQty), "1");

    // Edit keeps prefix and number, writes the lines again.
    Password();
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), State::Editing);
    Keys(f, 1, W::colQty, "4\r");
    co.expectMsg("Record Saved.");
    user.click(f.CmdSave);
    // Still one document with number 2 and one line of quantity 4: the edit replaced the stored
    // document and added no second one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1 WHERE DocNo = 2"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2 WHERE Qty = 4"), 1);

    // The search hands back the lowest key when nothing is clicked.
    dialogs.onModal("frmSearchStk", [this](Form& w) {
        auto& s = dynamic_cast<frmSearchStk&>(w);
        EXPECT_EQ(s.lvwDoc.ListItems.Count(), 2);
        // The list text is the prefix, two spaces and the number.
        EXPECT_EQ(s.lvwDoc.ListItems(1).Text(), "EX  1");
        co.user.click(s.cmdDoc(0));
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.lngSF1Id, first);
    EXPECT_EQ(f.txtDocNo.Text(), "1");

    // Delete asks the password and its question; the other document stays.
    Password();
    co.expectMsg("Are you sure to delete the stock entry?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1"), 1);
    // One line is left, that of document 2: deleting a document takes its lines along, and the
    // empty last row of the grid was never stored.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2"), 1);
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

// Save & Print prints the document just saved, though the window is back at its start.
TEST_F(AdjustWindow, SaveAndPrintHandsTheSavedDocumentToThePrint) {
    auto& f = Adding<FrmShortStk>("mnuShrtStk1", "SH", "1");
    Keys(f, 1, W::colCode, "ab-1\r");
    // Enter on an emptied rate leaves rate and amount as they were.
    user.cell(f.Fg, 1, W::colRate);
    user.keys(" ");
    f.txtGrid.SetText("");
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colRate), "15.26");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::colAmt), "15.26");
    // Neither start value can match what is expected below, so the test fails if the print window
    // does not open.
    long printed = -1;
    int kind = 0;
    dialogs.onModal("RptStock", [&](Form& w) {
        auto& r = dynamic_cast<RptStock&>(w);
        printed = r.lngTemp;
        // Read while the print window is open, since the document kind reaches it through the
        // shared context.
        kind = Ctx().intCurDocId;
        EXPECT_EQ(r.Print().kind, 82);
        co.user.click(r.cmdClose);
    });
    co.expectMsg("Record Saved.");
    user.click(f.CmdsavePrint);
    EXPECT_EQ(kind, 82);
    EXPECT_EQ(printed, co.value(TestCompany::kTrn, "SELECT SF1Id FROM SF1").ToLong());
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

// An unknown name: the excess asks the master's question first, the shortage only its own.
TEST_F(AdjustWindow, AnUnknownNameIsAddedOnlyAfterAYes) {
    const std::string ours =
        "The following product not found in master.\r\nWasher\r\n\r\nDo you want to add in master?";
    auto& e = Adding<FrmExcsStk>("mnuExStk1", "EX", "1");
    co.expectMsg("Product not found in the master.\nDo you want to add new product?", vbNo);
    // The No to the master's question does not end the matter in the excess window; its own
    // question follows, and both must be queued in this order.
    co.expectMsg(ours, vbNo);
    Keys(e, 1, W::colName, "Washer\r");
    // After the second No the product list stays open and the row has no product key, so nothing
    // half entered counts as a line.
    EXPECT_TRUE(e.cmbPrd.Visible());
    EXPECT_EQ(e.Fg.TextMatrix(1, W::colPrdId), "");
    user.press(vbKeyEscape);
    // A known name in any case fills the row.
    Keys(e, 1, W::colName, " nut \r");
    EXPECT_EQ(e.Fg.TextMatrix(1, W::colCode), "N-1");
    EXPECT_EQ(e.Fg.TextMatrix(1, W::colPrdId), std::to_string(nut));
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(e.cmdClose);

    auto& s = Adding<FrmShortStk>("mnuShrtStk1", "SH", "1");
    co.expectMsg(ours, vbNo);
    Keys(s, 1, W::colName, "Washer\r");
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT COUNT(*) FROM PrdMst WHERE PrdName = 'Washer'"), 0);
}

TEST_F(AdjustWindow, SearchOfAnEmptyKindAndADrillDownOfAnotherKind) {
    auto& f = Open<FrmShortStk>("mnuShrtStk1");
    co.expectMsg("There is no Stock Information.");
    dialogs.onModal("frmSearchStk", [this](Form& w) {
        auto& s = dynamic_cast<frmSearchStk&>(w);
        // With nothing to pick, the button that hands back a document is disabled, and the handler
        // has to leave by the other one.
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        co.user.click(s.cmdDoc(1));
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.lngSF1Id, 0);
    co.expectMsg("No records");
    user.click(f.cmdDown);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    user.close(f);

    co.exec(
        TestCompany::kTrn,
        "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocPrefix, DocNo, DocDate) VALUES (77, 1, 1, 82, 'SH', "
        "1, '2024-05-01')");
    // Key 77 is a shortage (DocId 82), but the excess window is the one opened. It shows no
    // document and still sets the key back to 0, so that no later window picks it up.
    Ctx().lngOpenTrnId = 77;
    auto& e = Open<FrmExcsStk>("mnuExStk1");
    EXPECT_EQ(e.lngSF1Id, 0);
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
}

}  // namespace
