// The dispatch variants no menu opens: returnable, resale, chargeable,
// line-rejection and on-loan notes, shown and numbered.
#include "masters/frmActMst.h"
#include "platform/ui/Form.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReturnDispatchWindow.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using VDW = ReturnDispatchWindow;

namespace {

// The stock documents' print dialog, until it is built: Print and Save & Print need one.
class VariantPrint : public Form {
public:
    // The name must be the one the fixture registers and the one the save and print test hooks
    // with onModal.
    VariantPrint() : Form("RptWIPBill") {}
};

// Fixture that works the windows as a user does, through focus, keys and clicks, and reads the
// outcome from the controls or the databases. A box must be announced with expectMsg before the
// action that raises it, because the answer is needed while that action is still running.
class DispatchVariantWindow : public DispatchCompany {
protected:
    DispatchVariantWindow() {
        // The dialog is created by name when a window prints, so it has to be registered before
        // any window reaches Print or Save & Print.
        RegisterForm("RptWIPBill", [] { return std::make_shared<VariantPrint>(); });
        // Leaves the company's stock control off. A refusal over stock in these tests therefore
        // comes from the window's own rule, as with the resale.
        Options('0');
        // Puts the customer in the open year; the returnable's party list leaves out parties of
        // another year.
        co.exec(kMst, "UPDATE ActMst SET OldId = ? WHERE ActId = ?", {Ctx().intOldId, customer});
    }
    // Selects the whole text first, so that the keys replace it instead of adding to it, and then
    // leaves by Tab, since the box acts on its text when it loses the focus. On an empty box the
    // selection is simply empty.
    void LeaveBox(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // A new note of the window's kind for the customer, dated 20 June.
    VDW& Adding(const char* window) {
        // The form comes back by name as a general form. The cast to a reference throws if that
        // name gives another kind of window, so a wrong name ends the test at once.
        auto& f = dynamic_cast<VDW&>(GetForm(window));
        user.show(f);
        co.expectMsg("Do you want to add new delivery challan?", vbYes);
        user.click(f.CmdNew);
        // The date is set after New and before any line is typed. It lies after the stock
        // movements of 1 June that the tests enter.
        user.date(f.dtpDate, Day(6, 20));
        LeaveBox(f.TxtParty, "C1");
        return f;
    }
    // Moves to the cell and sends the keys one by one. The character \x7f is turned into a press
    // of the Delete key, and "\r" within the keys ends an edit like Enter. An empty text just
    // moves the cursor, which is enough to test leaving a row.
    void Keys(VDW& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        for (char c : keys)
            if (c == '\x7f')
                user.press(vbKeyDelete);
            else
                user.keys(std::string(1, c));
    }
    // Closing asks first, so the answer is prepared before the click.
    void Close(VDW& f) {
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.CmdClose);
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // A saved note of the kind dated in June, status and type as given.
    long Note(long key, int docId, const std::string& prefix, long no, int day, const char* status = "1",
              const char* issTime = "00:00") {
        // Writes the note straight into the tables, without the window's save. It adds no stock
        // rows, so such a note does not change the stock, and its line has rate 0, so its net is
        // 0.00.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, DCNo, DCDate, "
                "SttsId, "
                "IssTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DC-4', ?, ?, ?)",
                {key, prefix, no, Ctx().intNewId, Ctx().intOldId, docId, Day(6, day), customer, Day(5, 30),
                 std::string(status), std::string(issTime)});
        // The line's key is ten times the note's, so notes with different keys get different line
        // keys as long as each has this one line.
        co.exec(
            kTrn,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, 1, ?, 5, ?, 0)",
            {key * 10, key, rod, nos});
        return key;
    }
};

TEST_F(DispatchVariantWindow, TheReturnableFromTheMainWindowProposesTheLatestPrefix) {
    // Both notes have number 1 and differ in prefix, date and key. The one of 10 June is the
    // later, so its prefix B is proposed rather than A.
    Note(70, stores::kReturnable, "A", 1, 1);
    Note(71, stores::kReturnable, "B", 1, 10);
    MainWindow().ShowGDNReturn();
    auto& f = dynamic_cast<frmGDNReturn&>(*ActiveForm());
    EXPECT_EQ(f.Caption(), "GDN - Returnable");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "B");
    // One row is the heading alone: no extra field is set up for this kind here.
    EXPECT_EQ(f.fgExtra.Rows(), 1);
    EXPECT_FALSE(f.txtDCNo.Visible());
    EXPECT_TRUE(f.txtInvNo.Visible());
    // Calling the menu's method again must bring back the open window and not make a second one,
    // which is why the addresses are compared.
    MainWindow().ShowGDNReturn();
    EXPECT_EQ(ActiveForm(), &f);
}

TEST_F(DispatchVariantWindow, OnlyTheReturnableListsThePartiesOfTheOpenYearAlone) {
    const long old = co.addAccount("Old Traders", 4);
    // The account's year is moved away from the open one, and it gets a code so that it can also
    // be typed.
    co.exec(kMst, "UPDATE ActMst SET OldId = ?, ActUsrCode1 = 'OT' WHERE ActId = ?",
            {Ctx().intOldId + 7, old});
    // Looks for the exact text in the list, with no trimming or change of case.
    auto listed = [](const ComboBox& c, const std::string& name) {
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == name) return true;
        return false;
    };
    auto& ret = co.open<frmGDNReturn>();
    EXPECT_FALSE(listed(ret.CboParty, "Old Traders"));
    EXPECT_TRUE(listed(ret.CboParty, "Ravi Traders"));
    auto& loan = co.open<frmGDNOnLoan>();
    EXPECT_TRUE(listed(loan.CboParty, "Old Traders"));
    // Typed, either takes it.
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(ret.CmdNew);
    // The typed code is matched without regard to case or outer blanks, so "  ot " finds OT. The
    // box's Tag then holds the account's key, even though this window's list leaves the party out.
    LeaveBox(ret.TxtParty, "  ot ");
    EXPECT_EQ(ret.TxtParty.Tag(), std::to_string(old));
}

TEST_F(DispatchVariantWindow, SavedNotesShowAsTheirKindsHaveThem) {
    // With this product setting the same stored quantity 5 shows as "5.000" in the resale window
    // and as "5" in the other windows that load a note here.
    co.exec(kMst, "UPDATE PrdMst SET PrdExt1 = '103' WHERE PrdId = ?", {rod});
    const struct {
        int docId;
        const char* window;
        const char* status;
        const char* issTime;
        const char* caption;
        const char* qty;
    } cases[] = {
        {stores::kLineRejection, "frmGDNLineRej", "1", "2", "LINE REJECTION GOODS DISPATCH NOTE", "5"},
        {stores::kResale, "frmDCReSale", "1", "00:00", "DC for ReSale", "5.000"},
        {stores::kReturnable, "frmGDNReturn", "2", "00:00", "GDN - Returnable (Linked)", "5"},
        {stores::kOnLoan, "frmGDNOnLoan", "2", "00:00", "ON LOAN GOODS DISPATCH NOTE   (Linked)", "5"},
        {stores::kChargeable, "frmGDNCharge", "1", "00:00", "CHARGEABLE GOODS DISPATCH NOTE", "5"},
    };
    // Raised before each note, so the five notes have keys 81 to 85, and lngTemp can be compared
    // with the key just used.
    long key = 80;
    for (const auto& c : cases) {
        Note(++key, c.docId, "", 1, 3, c.status, c.issTime);
        auto& f = dynamic_cast<VDW&>(GetForm(c.window));
        // A key without lines leaves the window idle; the opener's key is used once.
        f.SetMember("Frm_lngTrnId", c.docId == stores::kChargeable ? 999 : key);
        user.show(f);
        EXPECT_EQ(f.Frm_lngTrnId, 0) << c.window;
        // The chargeable window was given 999, a key no note has, so it stays idle and there is
        // nothing further to compare.
        if (c.docId == stores::kChargeable) {
            EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
            continue;
        }
        ASSERT_EQ(f.CurrentState(), document::DocState::Viewing) << c.window;
        // Edit and Delete stay enabled for the linked notes too, those with status 2, which differ
        // here by the words in their caption.
        EXPECT_TRUE(f.CmdEdit.Enabled() && f.CmdDelete.Enabled()) << c.window;
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colQty), c.qty) << c.window;
        EXPECT_EQ(f.LblNet.Caption(), "0.00") << c.window;
        EXPECT_EQ(f.lngTemp, key);
        if (c.docId == stores::kLineRejection) {
            // For a line rejection the IssTime column carries the type: the stored "2" shows as
            // SC. The other kinds were saved with "00:00" in that column.
            EXPECT_EQ(f.CboType.Text(), "SC");
            EXPECT_EQ(f.txtDCNo.Text(), "DC-4");
            EXPECT_EQ(f.DTPDCDate.Value(), Day(5, 30));
            EXPECT_EQ(f.lblOrdNo.Caption(), "RCIA No");
        }
        // The note gathered back is the note loaded.
        EXPECT_EQ(f.Doc().lines.size(), 1U) << c.window;
        EXPECT_EQ(f.Doc().head.partyId, customer) << c.window;
    }
}

TEST_F(DispatchVariantWindow, NumbersOverTheSharedSeries) {
    // 157 is the chargeable note and 158 the returnable, so these two share one run of numbers.
    Tick({157, 158});
    Note(90, stores::kChargeable, "A", 7, 2);
    Note(91, stores::kOnLoan, "A", 3, 2);
    auto& f = co.open<frmGDNReturn>();
    // The prefix is matched without outer blanks or case, so " a " finds the chargeable's A 7 and
    // proposes 8. The box itself keeps the text as typed.
    LeaveBox(f.TxtDocPrefix, " a ");
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    EXPECT_EQ(f.TxtDocPrefix.Text(), " a ");
    co.expectMsg("This number is found in other document with common series.");
    // Number 7 belongs to the chargeable note. The returnable window reports it and does not open
    // that note, so it stays idle.
    LeaveBox(f.txtDocNo, "7");
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    // The on-loan note is outside the series: its own numbers.
    auto& loan = co.open<frmGDNOnLoan>();
    LeaveBox(loan.TxtDocPrefix, "A");
    // The highest on-loan number under A is 3, which gives 4; the chargeable's 7 does not count.
    EXPECT_EQ(loan.txtDocNo.Text(), "4");
}

TEST_F(DispatchVariantWindow, LinesByKindTheResalesDecimalsAndTheChargeablesAmount) {
    co.exec(kMst, "UPDATE PrdMst SET PrdExt1 = '103' WHERE PrdId = ?", {rod});
    Move(1, rod, 50, Day(6, 1));
    auto& resale = co.open<frmDCReSale>();
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(resale.CmdNew);
    user.cell(resale.Fg, 1, VDW::colCode);
    // The code is typed and ended with Enter, which brings in the product; the quantity can then
    // be entered on that line.
    user.keys("BR\r");
    user.cell(resale.Fg, 1, VDW::colQty);
    user.keys("2.5\r");
    EXPECT_EQ(resale.Fg.TextMatrix(1, VDW::colQty), "2.500");
    // Above stock is refused whatever the option.
    co.expectMsg("The quantity you are issueing is more than balance Quantity 50.00");
    user.cell(resale.Fg, 1, VDW::colQty);
    user.keys("51\r");
    user.click(resale.CmdCancel);

    auto& charge = co.open<frmGDNCharge>();
    // The amount column is open in this window. In the returnable, line rejection, on-loan and
    // resale windows Enter passes over it.
    EXPECT_GT(charge.Fg.ColWidth(VDW::colAmount), 0);
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(charge.CmdNew);
    user.cell(charge.Fg, 1, VDW::colCode);
    user.keys("BR\r");
    user.cell(charge.Fg, 1, VDW::colQty);
    user.keys("4\r");
    // Leaving a line without an amount is refused.
    co.expectMsg("Amount should not be zero.");
    // The line has quantity 4 but no rate yet, so its amount is still zero. Going to row 2 raises
    // the refusal, and the cursor is held in row 1.
    user.cell(charge.Fg, 2, VDW::colCode);
    EXPECT_EQ(charge.Fg.Row(), 1);
    user.cell(charge.Fg, 1, VDW::colRate);
    user.keys("12.5\r");
    // 4 x 12.5 = 50.00, and the net follows because this is the note's one line.
    EXPECT_EQ(charge.Fg.TextMatrix(1, VDW::colAmount), "50.00");
    EXPECT_EQ(charge.LblNet.Caption(), "50.00");
    user.click(charge.CmdCancel);
}

TEST_F(DispatchVariantWindow, TheNumberBoxAndNew) {
    Tick({157, 158});
    // In the shared series under A the chargeable holds 7 and the returnable 3. The proposal is
    // therefore 8, while 3 can be opened in this window and 7 cannot.
    Note(90, stores::kChargeable, "A", 7, 2);
    Note(92, stores::kReturnable, "A", 3, 2);
    auto& f = co.open<frmGDNReturn>();
    LeaveBox(f.TxtDocPrefix, "A");
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    // Only digits reach the number box.
    user.focus(f.txtDocNo);
    // Puts the caret behind the 8. An accepted key would then show as added text instead of
    // replacing the number.
    f.txtDocNo.SetSelStart(1);
    user.keys("x.");
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    // 3 is a number of the window's own kind, so leaving the box opens that note instead of
    // offering a new one.
    LeaveBox(f.txtDocNo, "3");
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.lngTrnId, 92);

    // The series' other kind holds 7: the notice, and no question after it.
    co.expectMsg("This number is found in other document with common series.");
    LeaveBox(f.txtDocNo, "7");
    // The last box is still the notice. Had the question for a new note followed it, the title
    // would be that of the question.
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(f.CurrentState(), document::DocState::Viewing);
    // A free number refused: the shown note's number back, the focus kept.
    co.expectMsg("Do you want to add new delivery challan?", vbNo);
    // 9 is free in the series, so the window offers a new note. After No the box goes back to 3,
    // the number of the note still shown.
    LeaveBox(f.txtDocNo, "9");
    EXPECT_EQ(f.txtDocNo.Text(), "3");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "A");
    EXPECT_TRUE(f.txtDocNo.HasFocus());
    EXPECT_FALSE(f.blnNewDoc);

    // New marks the note new whatever its question was answered.
    co.expectMsg("Do you want to add new delivery challan?", vbNo);
    // The answer No leaves blnNewDoc set without entering Adding, so the flag alone does not tell
    // that a note is being added; CurrentState does.
    user.click(f.CmdNew);
    EXPECT_TRUE(f.blnNewDoc);
    EXPECT_NE(f.CurrentState(), document::DocState::Adding);
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(f.CmdNew);
    ASSERT_EQ(f.CurrentState(), document::DocState::Adding);
    EXPECT_TRUE(f.blnNewDoc);
    // The proposal is again one above the series' highest, 7 + 1, although the note shown before
    // was number 3.
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    // These controls would lead to another note or act on a saved one, so they are locked while
    // the new note is open. Save & Print stays available, unlike Print.
    for (Control* c :
         std::initializer_list<Control*>{&f.TxtDocPrefix, &f.txtDocNo, &f.cmdUp, &f.cmdDown, &f.CmdNew,
                                         &f.CmdEdit, &f.CmdDelete, &f.CmdSearch, &f.CmdPrint})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(f.CmdsavePrint.Enabled());
    EXPECT_TRUE(f.dtpDate.HasFocus());
    // Cancel clears the flag as well, so the next number typed is not taken for a note being
    // added.
    user.click(f.CmdCancel);
    EXPECT_FALSE(f.blnNewDoc);
}

TEST_F(DispatchVariantWindow, AnEmptySeriesClearsAndOnlyTheDownStepResets) {
    Note(70, stores::kReturnable, "B", 1, 1);
    auto& f = co.open<frmGDNReturn>();
    EXPECT_EQ(f.TxtDocPrefix.Text(), "B");
    user.focus(f.TxtDocPrefix);
    f.TxtDocPrefix.SetSelStart(0);
    f.TxtDocPrefix.SetSelLength(static_cast<int>(f.TxtDocPrefix.Text().size()));
    // Z is typed and the box is not left by Tab; the step button is clicked straight from it. No
    // returnable note has the prefix Z, so the step finds nothing.
    user.keys("Z");
    co.expectMsg("No records");
    user.click(f.cmdUp);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search DC");
    // The step up empties the prefix and proposes none. The same attempt with the step down,
    // below, ends with B again.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    // The prefix has to be typed anew, because the step before emptied the box.
    user.focus(f.TxtDocPrefix);
    f.TxtDocPrefix.SetSelStart(0);
    f.TxtDocPrefix.SetSelLength(static_cast<int>(f.TxtDocPrefix.Text().size()));
    user.keys("Z");
    co.expectMsg("No records");
    user.click(f.cmdDown);
    // The reset proposes the latest prefix again.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "B");
    // After the reset no series is held open, so the proposed B is a suggestion and not a chosen
    // series.
    EXPECT_FALSE(f.SeriesOpen());
}

// Keys on the line grid, one case at a time from a note of one line: Brass Rod, 12.
TEST_F(DispatchVariantWindow, TheGridsKeysOneByOne) {
    Move(1, rod, 50, Day(6, 1));
    Move(1, nut, 50, Day(6, 1));
    co.exec(kMst, "UPDATE PrdMst SET PrdExt1 = '103' WHERE PrdId = ?", {rod});
    // One visit to a cell with the keys sent there. A case may have several, played in order, and
    // the last can be a bare move that makes the row's check run.
    struct Step {
        int row, col;
        std::string keys;  // \x7f: the Delete key
    };
    // One window, the steps played in it and what is checked afterwards. A null box or editor
    // means no such check, whereas an editor of "" demands an open and empty one. For example,
    // "-a1" on the quantity drops the letter and leaves "-1" in the editor, while the cell still
    // shows 12 because nothing ended the edit.
    const struct Case {
        const char* window;
        std::vector<Step> steps;
        const char* box;     // the one box the steps show, if any
        const char* editor;  // the cell editor's text left open, if checked
        // Read after any open editor has been given up with Escape, so this is the value the grid
        // holds and not the text being typed.
        int row, col;        // a cell checked
        const char* text;
        int focusRow, focusCol;  // the cursor after the steps; -1: not checked
    } cases[] = {
        {"frmGDNReturn",
         {{2, VDW::colPacks, "5"}},
         "Please select the product first.",
         nullptr,
         2,
         VDW::colPacks,
         "",
         -1,
         -1},
        {"frmGDNReturn",
         {{2, VDW::colCode, "SN\r"}, {2, VDW::colUnit, "x"}},
         "Quantity can not be zero.",
         nullptr,
         2,
         VDW::colUnit,
         "Kg",
         -1,
         -1},
        {"frmGDNReturn",
         {{2, VDW::colCode, "SN\r"}, {1, VDW::colCode, ""}},
         "Quantity should not be zero.",
         nullptr,
         2,
         VDW::colName,
         "Steel Nut",
         2,
         -1},
        {"frmGDNReturn", {{1, VDW::colPacks, "x"}}, nullptr, "", 1, VDW::colPacks, "", -1, -1},
        {"frmGDNReturn", {{1, VDW::colQty, "-a1"}}, nullptr, "-1", 1, VDW::colQty, "12", -1, -1},
        {"frmGDNReturn", {{1, VDW::colQty, "\b"}}, nullptr, "1", 1, VDW::colQty, "12", -1, -1},
        {"frmGDNReturn",
         {{1, VDW::colQty, "2.50\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "2.5",
         1,
         VDW::colUnit},
        {"frmDCReSale",
         {{1, VDW::colQty, "2.5\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "2.500",
         1,
         VDW::colUnit},
        // An emptied editor keeps a figure and does not move; it empties a remark.
        {"frmGDNReturn",
         {{1, VDW::colQty, "\b\b\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "12",
         1,
         VDW::colQty},
        {"frmGDNReturn",
         {{1, VDW::colRemark, "ok\r"}, {1, VDW::colRemark, "\b\b\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colRemark,
         "",
         1,
         VDW::colRemark},
        {"frmGDNReturn",
         {{1, VDW::colPacks, "0\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colPacks,
         "0",
         1,
         VDW::colMethod},
        {"frmGDNCharge",
         {{1, VDW::colRate, "3\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colAmount,
         "36.00",
         1,
         VDW::colAmount},
        {"frmGDNCharge", {{1, VDW::colRate, "0\r"}}, nullptr, "0", 1, VDW::colRate, "", -1, -1},
        // Enter walks the row: past the hidden rate and amount, and from the last back to the code.
        {"frmGDNReturn",
         {{1, VDW::colUnit, "\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "12",
         1,
         VDW::colRemark},
        {"frmGDNLineRej",
         {{1, VDW::colUnit, "\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "12",
         1,
         VDW::colRemark},
        {"frmGDNReturn",
         {{1, VDW::colRemark, "\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "12",
         1,
         VDW::colCode},
        {"frmGDNOnLoan", {{1, VDW::colUnit, "\r"}}, nullptr, nullptr, 1, VDW::colQty, "12", 1, VDW::colCode},
        {"frmDCReSale",
         {{1, VDW::colUnit, "\r"}},
         nullptr,
         nullptr,
         1,
         VDW::colQty,
         "12.000",
         1,
         VDW::colCode},
        // Delete on a line asks, No preselected; on a column past the name it does nothing.
        {"frmGDNReturn", {{1, VDW::colQty, "\x7f"}}, nullptr, nullptr, 1, VDW::colCode, "BR", -1, -1},
    };
    for (const Case& c : cases) {
        // Names the window, the first column and the last keys in a failure's message, since all
        // the cases share the checks below.
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.steps.front().col) + " " +
                     c.steps.back().keys);
        VDW& f = Adding(c.window);
        // Each case starts from this line of quantity 12. In the chargeable window it has no rate
        // yet, so the case that types rate 3 expects the amount 12 x 3 = 36.00.
        Keys(f, 1, VDW::colCode, "BR\r");
        Keys(f, 1, VDW::colQty, "12\r");
        // Adding already showed its own question for the new note. Clearing here, after the line
        // is typed, makes the count below cover the steps alone.
        co.dialogs.clearBoxes();
        if (c.box) co.expectMsg(c.box);
        for (const Step& s : c.steps) Keys(f, s.row, s.col, s.keys);
        if (c.box) {
            // Exactly one box: the refusal must not show again when the cursor is put back.
            EXPECT_EQ(co.dialogs.boxes().size(), 1U);
        }
        if (c.editor) {
            // The steps of such a case do not end the edit, so the editor is still open with its
            // text. Escape drops that text, and the cell must then show its earlier value.
            EXPECT_TRUE(f.txtGrid.Visible());
            EXPECT_EQ(f.txtGrid.Text(), c.editor);
            user.press(vbKeyEscape);
        }
        EXPECT_EQ(f.Fg.TextMatrix(c.row, c.col), c.text);
        // Row and column are checked apart, so a case can fix the row and leave the column open,
        // as the one refused on leaving a line does.
        if (c.focusRow >= 0) {
            EXPECT_EQ(f.Fg.Row(), c.focusRow);
        }
        if (c.focusCol >= 0) {
            EXPECT_EQ(f.Fg.Col(), c.focusCol);
        }
        // The note is cancelled and the window closed, so the next case begins with a window of
        // its own and no lines left over.
        user.click(f.CmdCancel);
        Close(f);
    }
}

TEST_F(DispatchVariantWindow, DeletingALineAsksWithNoPreselected) {
    Move(1, rod, 50, Day(6, 1));
    VDW& f = Adding("frmGDNReturn");
    // All three lines have the same product, so the quantities 1, 2 and 3 are what tells them
    // apart after a deletion.
    for (int row = 1; row <= 3; ++row) {
        Keys(f, row, VDW::colCode, "BR\r");
        Keys(f, row, VDW::colQty, std::to_string(row) + "\r");
    }
    co.expectMsg("Are you sure to delete the product?", vbNo);
    Keys(f, 1, VDW::colCode, "\x7f");
    // Button 2 is No, so Enter pressed by mistake keeps the line. The five rows are the heading,
    // three lines and the empty entry row.
    EXPECT_EQ(co.dialogs.lastBox().DefaultButton, 2);
    EXPECT_EQ(f.Fg.Rows(), 5);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    Keys(f, 1, VDW::colCode, "\x7f");
    EXPECT_EQ(f.Fg.Rows(), 4);
    // The line with quantity 2 has moved up into row 1, and the serial numbers run on without a
    // gap.
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colQty), "2");
    EXPECT_EQ(f.Fg.TextMatrix(2, VDW::colSr), "2");
    EXPECT_EQ(f.Fg.TextMatrix(3, VDW::colSr), "3");
    user.click(f.CmdCancel);
    Close(f);
}

TEST_F(DispatchVariantWindow, AShownNoteTakesNoKeysButItsRowsAreChecked) {
    Note(81, stores::kReturnable, "", 1, 3);
    auto& f = dynamic_cast<VDW&>(GetForm("frmGDNReturn"));
    f.SetMember("Frm_lngTrnId", 81);
    user.show(f);
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    // A note that is just shown opens no editor and does not ask about deletion, so the quantity
    // stays 5 and the rows stay three: heading, line and entry row.
    Keys(f, 1, VDW::colQty, "7\r");
    Keys(f, 1, VDW::colCode, "\x7f");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colQty), "5");
    EXPECT_EQ(f.Fg.Rows(), 3);
}

TEST_F(DispatchVariantWindow, TheProductListTakesANameTwiceAndRefusesOneTheMasterLacks) {
    Move(1, rod, 50, Day(6, 1));
    VDW& f = Adding("frmGDNReturn");
    // The name is found despite its different case and the blank at the end. The cell keeps it as
    // typed, while code, quantity 1 and unit are filled in from the product found.
    Keys(f, 1, VDW::colName, "BRASS rod \r");
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colName), "BRASS rod ");
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colCode), "BR");
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colQty), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colUnit), "Nos");
    // The second pass on leaving appends no second entry row.
    EXPECT_EQ(f.Fg.Rows(), 3);
    EXPECT_FALSE(f.CboPrd.Visible());
    // A name the master lacks: the box, the list kept open; corrected and left by a click.
    co.expectMsg("The following product not found in master.\nbolt");
    Keys(f, 2, VDW::colName, "bolt\r");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_TRUE(f.CboPrd.Visible());
    // The open list is corrected in place and then left by a click on another cell rather than by
    // Enter; leaving takes the product all the same.
    f.CboPrd.SetText("Steel Nut");
    user.cell(f.Fg, 1, VDW::colCode);
    EXPECT_EQ(f.Fg.TextMatrix(2, VDW::colName), "Steel Nut");
    EXPECT_EQ(f.Fg.TextMatrix(2, VDW::colPrdId), std::to_string(nut));
    EXPECT_EQ(f.Fg.TextMatrix(2, VDW::colUnit), "Kg");
    // Heading, two lines and one entry row: taking the corrected name added a single new entry
    // row.
    EXPECT_EQ(f.Fg.Rows(), 4);
    // Emptying the product of a line removes it.
    Keys(f, 1, VDW::colName, " \b\r");
    EXPECT_EQ(f.Fg.Rows(), 3);
    // The second line moves up into the place of the one removed.
    EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colCode), "SN");
    user.click(f.CmdCancel);
    Close(f);
}

TEST_F(DispatchVariantWindow, TheExtraFieldEditorLeftByAClickTakesNothing) {
    // The field is set up before the window opens, so that the grid of extra fields has a first
    // row to edit.
    Extra(1, "Gate", "2", stores::kReturnable);
    VDW& f = Adding("frmGDNReturn");
    user.cell(f.fgExtra, 1, VDW::xValue);
    user.keys("12");
    EXPECT_TRUE(f.TxtExtra.Visible());
    // The 12 was typed without Enter. Clicking into the line grid closes the editor and drops it,
    // and the cell stays empty until the same text is ended with Enter.
    user.cell(f.Fg, 1, VDW::colCode);
    EXPECT_FALSE(f.TxtExtra.Visible());
    EXPECT_EQ(f.fgExtra.TextMatrix(1, VDW::xValue), "");
    user.cell(f.fgExtra, 1, VDW::xValue);
    user.keys("12\r");
    EXPECT_EQ(f.fgExtra.TextMatrix(1, VDW::xValue), "12");
    user.click(f.CmdCancel);
    Close(f);
}

TEST_F(DispatchVariantWindow, ANewPartyAddedFromTheNote) {
    auto& f = Adding("frmGDNReturn");
    // Yes opens the account master with the typed name in capitals, ready to be saved.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    LeaveBox(f.CboParty, "Zinc House");
    auto& master = dynamic_cast<frmActMst&>(GetForm("frmActMst"));
    ASSERT_TRUE(master.Loaded());
    EXPECT_EQ(master.txtActName.Text(), "ZINC HOUSE");
    // The group's name is read from the table by its key, so the check holds whatever group 4 is
    // called.
    EXPECT_EQ(master.cmbGrp.Text(),
              co.value(kMst, "SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = 4").ToString());
    user.click(master.CmdSave);
    const long added = co.value(kMst, "SELECT ActId FROM ActMst WHERE ActName = 'ZINC HOUSE'").ToLong();
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ActMst WHERE ActGrpId = 4 AND ActId = ?", {added}), 1);
    // The note's box still holds the typed name. Leaving it once more finds the account now saved
    // and puts its key in the Tag.
    user.focus(f.CboParty);
    user.press(vbKeyTab);
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(added));
    int listed = 0;
    // Each equal entry adds one, so the sum shows both a name missing from the list and one
    // entered twice.
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed += f.CboParty.List(i) == "ZINC HOUSE";
    EXPECT_EQ(listed, 1);
    // A further pass through the box must not add the name to the list again.
    user.focus(f.CboParty);
    user.press(vbKeyTab);
    listed = 0;
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed += f.CboParty.List(i) == "ZINC HOUSE";
    EXPECT_EQ(listed, 1);
    user.click(f.CmdCancel);
}

// A chargeable note typed, saved, printed, reopened and deleted; its failures in the save's own words.
TEST_F(DispatchVariantWindow, AChargeableNoteSavedPrintedAndDeleted) {
    // The delete at the end goes through the password dialog, which compares with this hash; the
    // plain text is not what the table holds.
    co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    // Gives the note one extra field, which is left empty on purpose; it still has to be saved.
    Extra(1, "Gate", "0", stores::kChargeable);
    Move(1, rod, 50, Day(6, 1));
    VDW& f = Adding("frmGDNCharge");
    Keys(f, 1, VDW::colCode, "BR\r");
    Keys(f, 1, VDW::colPacks, "2\r");
    Keys(f, 1, VDW::colMethod, "Box\r");
    Keys(f, 1, VDW::colQty, "4\r");
    Keys(f, 1, VDW::colRate, "12.5\r");
    EXPECT_EQ(f.LblNet.Caption(), "50.00");
    {
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdSave);
        otherDesk.release();
    }
    // The save that met the other desk ends with the advice to try later, leaves the note in
    // Adding and puts no row in SP. The same note, lines and all, is what the later attempts save.
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(f.CurrentState(), document::DocState::Adding);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    // Any other failure: one box, "(Saving): " and the advice to wait.
    co.exec(kTrn, "ALTER TABLE SpFldDet RENAME TO SpFldDetAway");
    co.expectMsgContaining("(Saving): ");
    user.click(f.CmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbExclamation);
    EXPECT_NE(co.dialogs.lastBox().Prompt.find("Please save this bill after some time."), std::string::npos);
    // The save fails at a missing table, and whatever it wrote before that point must not stay: no
    // head row is left behind.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    // The table must have its name back before the next attempt, which writes the extra field into
    // it.
    co.exec(kTrn, "ALTER TABLE SpFldDetAway RENAME TO SpFldDet");

    // The dialog is modal and holds up the click until it closes, so the handler that closes it is
    // set beforehand.
    co.dialogs.onModal("RptWIPBill", [](Form& form) { form.Unload(); });
    user.click(f.CmdsavePrint);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    const long key = co.value(kTrn, "SELECT SPId FROM SP WHERE DocId = 157").ToLong();
    // The print dialog learns which note to print from these two shared values, so the save has to
    // set them to the new key and kind.
    EXPECT_EQ(Ctx().lngCurSpId, key);
    EXPECT_EQ(Ctx().intCurDocId, stores::kChargeable);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE Act2Id = 2 AND Grp2Id = 6 AND UpStk = '1' AND DCNo = ''"),
              1);
    // The two packs typed go to ArtNo and the method to PackId, beside the quantity and rate of
    // the line.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Rate = 12.5 AND Qty = 4 AND ArtNo = 2 AND PackId = 3"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE UnitId = 0 AND Rate = 12.5 AND Qty = 4"), 1);
    // The extra field left empty gets a row too, with an empty value.
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SpFldVal = '' AND SPId = " + std::to_string(key)),
              1);

    // Print of the note shown.
    Ctx().lngCurSpId = 0;
    LeaveBox(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    co.dialogs.onModal("RptWIPBill", [](Form& form) { form.Unload(); });
    user.click(f.CmdPrint);
    EXPECT_EQ(Ctx().lngCurSpId, key);

    // The password dialog and the question both come up within the one click on Delete, so both
    // are answered in advance.
    co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    // Yes is preselected here, unlike the question for deleting a line, where No is.
    EXPECT_EQ(co.dialogs.lastBox().DefaultButton, 1);
    EXPECT_EQ(co.dialogs.lastBox().Title, "");
    // Each entry is put after FROM as it stands, so it may carry its own condition. SF1 and SF2
    // need one because the 50 rods entered at the start have stock rows that must remain; the
    // other tables have to be empty.
    for (const char* table :
         {"SP", "SPDet", "SF1 WHERE DocId = 157", "SF2 WHERE Qty = 4", "SpFldDet", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    Close(f);
}

}  // namespace
