// The receipt notes no menu opens, shown, typed, edited and saved as an opener shows them.
#include <algorithm>

#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Form.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/GrnVariantWindow.h"
#include "tests/stores/StoresCompany.h"

using namespace ui;
using GVW = GrnVariantWindow;

namespace {

// The stock documents' print dialog, until it is built: Print and Save & Print need one.
class GrnVariantPrint : public Form {
public:
    // The name must equal the one used in RegisterForm and in the modal handler, since that string
    // is all that ties them together.
    GrnVariantPrint() : Form("RptWIPBill") {}
};

// The tests open these windows by form name, optionally with a receipt's key, and then work them
// by keys and clicks. One window class stands behind every form name used here, so the cases
// differ mostly in the rules of the kind.
class GrnVariantWindowTest : public StoresCompany {
protected:
    GrnVariantWindowTest() {
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        // Registered for every test, so that a window can create the dialog by name. The factory
        // makes a new form each time instead of sharing one.
        RegisterForm("RptWIPBill", [] { return std::make_shared<GrnVariantPrint>(); });
    }
    GVW& Show(const char* window, long key = 0) {
        auto& f = dynamic_cast<GVW&>(GetForm(window));
        // The key has to be set before the window is shown, because showing is what reads it. With
        // 0 the member is left alone and the window opens without a given receipt.
        if (key > 0) f.SetMember("Frm_lngTrnId", key);
        user.show(f);
        return f;
    }
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Typed over the box's text, the focus kept there.
    void Type(EditBase& box, const std::string& text) {
        // Unlike Leave, no Tab follows, so a test can press a step button straight after typing a
        // prefix.
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
    }
    void Keys(GVW& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    GVW& Adding(const char* window) {
        GVW& f = Show(window);
        co.expectMsg("Do you want to add new GRN?", vbYes);
        user.click(f.CmdNew);
        // The party code is typed in small letters on purpose; codes are matched without regard to
        // case.
        Leave(f.TxtParty, "s1");
        return f;
    }
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // The link picker takes the first definition, the line picker ticks the first pending line.
    void Pickers() {
        // Must be called before the link button is pressed, since both dialogs open one after the
        // other during that click.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            user.check(p.LvwLnkNew2.ListItems(1));
            user.click(p.CmdDone);
        });
    }
};

TEST_F(GrnVariantWindowTest, AnOpenersKeyShowsTheReceiptOnce) {
    Seed(40, "SR", 3, {rod}, "1", stores::kGrnSalesReturn);
    Seed(41, "SR", 4, {}, "1", stores::kGrnSalesReturn);
    GVW& f = Show("frmGRNSalRet", 40);
    // The window clears the key once it has used it, so showing the window again does not bring
    // the same receipt back.
    EXPECT_EQ(f.Frm_lngTrnId, 0);
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.Caption(), "Sales Return GRN");
    EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colAccQty), "90.000");
    // Row 2 is the blank line kept after the last product. It has a serial number but no product,
    // which is why Doc() below returns one line and not two.
    EXPECT_EQ(f.Fg.TextMatrix(2, GVW::colSr), "2");
    const stores::Receipt shown = f.Doc();
    ASSERT_EQ(shown.lines.size(), 1U);
    EXPECT_EQ(shown.head.key, 40);
    EXPECT_DOUBLE_EQ(shown.lines[0].rejQty, 10);
    EXPECT_EQ(shown.lines[0].unitId, nos);
    EXPECT_TRUE(f.CmdEdit.Enabled() && f.CmdDelete.Enabled() && f.CmdPrint.Enabled());

    // Receipt 41 has no lines and belongs to another kind than this window. The window stays Idle,
    // with its grid columns still set up.
    GVW& empty = Show("frmGRNVendor", 41);
    EXPECT_EQ(empty.CurrentState(), document::DocState::Idle);
    EXPECT_EQ(empty.Caption(), "Vendor Return GRN");
    EXPECT_EQ(empty.Fg.Cols(), GVW::colCount);
}

TEST_F(GrnVariantWindowTest, NumbersAndTheEmptySeries) {
    Seed(44, "V", 41, {rod}, "1", stores::kGrnVendorReturn);
    GVW& f = Show("frmGRNVendor");
    // With no key given, the window starts with the prefix of the series that already exists.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "V");
    // A free number with a fraction starts a receipt under the whole number, halves to even.
    for (auto [typed, kept] : {std::pair{"12.5", "12"}, std::pair{"13.5", "14"}}) {
        Leave(f.TxtDocPrefix, "Q");
        // An unused prefix suggests 1. The typed number then replaces the suggestion, so 12.5
        // becomes 12 and 13.5 becomes 14.
        EXPECT_EQ(f.txtDocNo.Text(), "1");
        co.expectMsg("Do you want to add new GRN?", vbYes);
        Leave(f.txtDocNo, typed);
        ASSERT_EQ(f.CurrentState(), document::DocState::Adding);
        EXPECT_EQ(f.txtDocNo.Text(), kept);
        // Cancelling gives up the unsaved receipt, so the next pass starts clean and Q is still an
        // empty series.
        user.click(f.CmdCancel);
    }
    Leave(f.TxtDocPrefix, "v");
    // The small v finds the series V, whose highest number is 41, so the suggestion is 42.
    EXPECT_EQ(f.txtDocNo.Text(), "42");
    co.expectMsg("Do you want to add new GRN?", vbNo);
    Leave(f.txtDocNo, "42");
    EXPECT_TRUE(f.txtDocNo.HasFocus());
    EXPECT_EQ(f.txtDocNo.Text(), "");  // No puts back what was shown: nothing
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    // An empty series: the forward step clears, the backward one also resets.
    Type(f.TxtDocPrefix, "Q");
    co.expectMsg("No records");
    user.click(f.cmdUp);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search GRN");
    // The two buttons differ here: after the forward step the prefix is left empty, while the
    // backward step below puts V back.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    Type(f.TxtDocPrefix, "Q");
    co.expectMsg("No records");
    user.click(f.cmdDown);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "V");
}

// A receipt without lines, and one another desk deleted after the series was
// read, are passed over in the walk's direction.
TEST_F(GrnVariantWindowTest, TheWalkPassesOverReceiptsItCannotShow) {
    Seed(50, "W", 1, {rod}, "1", stores::kGrnVendorReturn);
    // W2 has no lines, so the walk should go from W1 straight to W3 and, on the way back, from W3
    // straight to W1.
    Seed(51, "W", 2, {}, "1", stores::kGrnVendorReturn);
    Seed(52, "W", 3, {rod}, "1", stores::kGrnVendorReturn);
    Seed(53, "W", 4, {nut}, "1", stores::kGrnVendorReturn);
    GVW& f = Show("frmGRNVendor");
    Type(f.TxtDocPrefix, "W");
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngTrnId, 50);
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngTrnId, 52);
    EXPECT_EQ(f.txtDocNo.Text(), "3");
    EXPECT_EQ(f.CurrentState(), document::DocState::Viewing);
    // The rows are removed directly in the tables, so the window still has W4 in the series it
    // read earlier and finds out only when it tries to show it.
    co.exec(kTrn, "DELETE FROM SPDet WHERE SPId = 53");
    co.exec(kTrn, "DELETE FROM SP WHERE SPId = 53");
    co.expectMsg("Last GRN of the series");
    // Nothing after W3 can be shown any more, so the end of the series is reported and W3 stays on
    // screen instead of a blank receipt.
    user.click(f.cmdUp);
    EXPECT_EQ(f.lngTrnId, 52);
    EXPECT_EQ(f.txtDocNo.Text(), "3");
    user.click(f.cmdDown);
    EXPECT_EQ(f.lngTrnId, 50);
    EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colCode), "BR");
}

// An employee's account is a party: listed, and accepted by its code in small letters.
TEST_F(GrnVariantWindowTest, AnEmployeeIsAParty) {
    const long staff = co.addAccount("Ravi Kumar", 22);  // the delivered "Employees" group
    // The code is stored as a capital E7, so the small letters typed below also test that case is
    // ignored.
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'E7' WHERE ActId = ?", {staff});
    GVW& f = Show("frmGRNSalRet");
    bool listed = false;
    // The list is searched by name because its order depends on the other accounts of the company.
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed = listed || f.CboParty.List(i) == "Ravi Kumar";
    EXPECT_TRUE(listed);
    co.expectMsg("Do you want to add new GRN?", vbYes);
    user.click(f.CmdNew);
    Leave(f.TxtParty, "e7");
    // The Tag holds the account's id while the box shows its code, so this proves that the right
    // account was found and not just that the text was accepted.
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(staff));
    EXPECT_EQ(f.CboParty.Text(), "Ravi Kumar");
}

// Keys on the quantities, one case at a time from a line of Brass Rod (three decimals).
TEST_F(GrnVariantWindowTest, TheQuantitiesSplitTheChallan) {
    struct Step {
        int col;
        std::string keys;
    };
    // Received 10 counts as fully rejected until something is accepted. Accepting 8 leaves 2
    // rejected, and rejecting 3 brings accepted to 7. Cutting the challan to 6 starts the split
    // again with 6 received, 6 accepted and none rejected.
    const struct Case {
        std::vector<Step> steps;
        // A null box means that no message is expected. The four texts after it are the cells as
        // shown, in the order challan, received, rejected, accepted, which is not the order of
        // typing.
        const char* box;
        const char* chl;
        const char* rec;
        const char* rej;
        const char* acc;
    } cases[] = {
        {{{GVW::colChlQty, "10\r"}, {GVW::colRecQty, "10\r"}},
         nullptr,
         "10.000",
         "10.000",
         "10.000",
         "0.000"},
        {{{GVW::colChlQty, "10\r"}, {GVW::colRecQty, "10\r"}, {GVW::colAccQty, "8\r"}},
         nullptr,
         "10.000",
         "10.000",
         "2.000",
         "8.000"},
        {{{GVW::colChlQty, "10\r"},
          {GVW::colRecQty, "10\r"},
          {GVW::colAccQty, "8\r"},
          {GVW::colRejQty, "3\r"}},
         nullptr,
         "10.000",
         "10.000",
         "3.000",
         "7.000"},
        {{{GVW::colChlQty, "10\r"},
          {GVW::colRecQty, "10\r"},
          {GVW::colAccQty, "8\r"},
          {GVW::colChlQty, "6\r"}},
         nullptr,
         "6.000",
         "6.000",
         "0.000",
         "6.000"},
        {{{GVW::colChlQty, "10\r"}, {GVW::colRecQty, "12\r"}},
         "Received Quantity can not be greater than challan quantity.",
         "10.000",
         "0.000",
         "0.000",
         "0.000"},
        {{{GVW::colChlQty, "10\r"}, {GVW::colRecQty, "10\r"}, {GVW::colAccQty, "11\r"}},
         "Accpeted Quantity can not be greater than received quantity.",
         "10.000",
         "10.000",
         "10.000",
         "0.000"},
        {{{GVW::colChlQty, "10\r"},
          {GVW::colRecQty, "10\r"},
          {GVW::colAccQty, "8\r"},
          {GVW::colRejQty, " \b\r"}},
         nullptr,
         "10.000",
         "10.000",
         "0.000",
         "10.000"},
        {{{GVW::colRecQty, "5"}}, "Quantity can not be zero.", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Names the failing case by its last keys. The case with a space and a backspace empties
        // the editor, and that blank counts as 0 rejected, so all 10 become accepted.
        SCOPED_TRACE(c.steps.back().keys);
        GVW& f = Adding("frmGRNVendor");
        Keys(f, 1, GVW::colCode, "br\r");
        EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colName), "Brass Rod");
        // Queued before all the steps, although only the last step of a case raises it.
        if (c.box) co.expectMsg(c.box);
        for (const Step& s : c.steps) Keys(f, 1, s.col, s.keys);
        // A refused value leaves the editor open over the cell. Hiding it drops that value, so the
        // grid shows what was really accepted before the case is cancelled.
        f.txtGrid.SetVisible(false);
        EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colChlQty), c.chl);
        EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colRecQty), c.rec);
        EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colRejQty), c.rej);
        EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colAccQty), c.acc);
        user.click(f.CmdCancel);
    }
    // 0 on the accepted leaves the editor open without a box; Enter on the last goes back to the code.
    GVW& f = Adding("frmGRNVendor");
    Keys(f, 1, GVW::colCode, "br\r");
    Keys(f, 1, GVW::colChlQty, "10\r");
    Keys(f, 1, GVW::colRecQty, "10\r");
    Keys(f, 1, GVW::colAccQty, "0\r");
    EXPECT_TRUE(f.txtGrid.Visible());
    // The backspace removes the refused 0 before the 9 is typed; otherwise the editor would hold
    // 09.
    user.keys("\b9\r");
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), GVW::colCode);
    // A row whose accepted is short of the received cannot be left.
    co.expectMsg("Total Quantity is not matching.");
    // Writing the cell directly avoids the editor, which would have adjusted the accepted
    // quantity. Accepted 9 and rejected 0 no longer add up to the 10 received, so the move to row
    // 2 is refused.
    f.Fg.SetTextMatrix(1, GVW::colRejQty, "0.000");
    user.cell(f.Fg, 2, GVW::colCode);
    EXPECT_EQ(f.Fg.Row(), 1);
    user.click(f.CmdCancel);
}

TEST_F(GrnVariantWindowTest, AVendorReturnTypedAndSaved) {
    Extra(1, "Gate", "2", stores::kGrnVendorReturn);
    // A work date in May tells two things apart: a new receipt takes today's date, held within the
    // financial year, and not the work date, and saving it leaves the work date as it was.
    Ctx().dtWorkDate = Day(5, 5);
    GVW& f = Adding("frmGRNVendor");
    EXPECT_EQ(f.dtpDate.Value(), std::clamp(kv::Date::Today(), Ctx().dtYrFr, Ctx().dtYrTo));
    user.date(f.dtpDate, Day(6, 20));
    Keys(f, 1, GVW::colCode, "BR\r");
    Keys(f, 1, GVW::colChlQty, "10\r");
    Keys(f, 1, GVW::colRecQty, "10\r");
    Keys(f, 1, GVW::colAccQty, "8\r");
    // The name is typed in mixed case with a trailing space. The product is still found, as its
    // unit shows, and the cell keeps the text as typed.
    Keys(f, 2, GVW::colName, "STEEL nut \r");
    EXPECT_EQ(f.Fg.TextMatrix(2, GVW::colName), "STEEL nut ");
    EXPECT_EQ(f.Fg.TextMatrix(2, GVW::colUnit), "Kg");
    Keys(f, 2, GVW::colChlQty, "4\r");
    Keys(f, 2, GVW::colRecQty, "4\r");
    Keys(f, 2, GVW::colAccQty, "4\r");
    // An accepted quantity of 0 on a line is refused before anything is written.
    user.cell(f.fgExtra, 1, GVW::xValue);
    user.keys("5\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    EXPECT_EQ(Ctx().dtWorkDate, Day(5, 5));
    const long key = co.value(kTrn, "SELECT SPId FROM SP WHERE DocId = 166").ToLong();
    // The first line reads challan 10, received 10, rejected 2 and accepted 8, where the 2 was
    // worked out by the window and never typed.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty = 10 AND Qty1 = 10 AND Qty2 = 2 AND Qty3 = 8 AND "
                    "SPId = " +
                    std::to_string(key)),
              1);
    // No rate is typed for these lines, so both are stored with 0.
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 0"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SpFldVal = '5'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = " + std::to_string(key)), 1);
    // This kind adds nothing to WTRate, unlike the non-returnable receipt, whose save does.
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);
    Leave(f.txtDocNo, "1");
    // Typing the number back has to find the receipt just saved, by the same key that was read
    // from the table.
    EXPECT_EQ(f.lngTrnId, key);
}

// Save & Print prints only a receipt that was saved: not after a refused check
// or a failed save.
TEST_F(GrnVariantWindowTest, SaveAndPrintPrintsOnlyWhatWasSaved) {
    // This kind of extra field takes only a value above zero, which gives the test a refusal it
    // can lift by typing 5.
    Extra(1, "Weight", "3", stores::kGrnVendorReturn);
    int prints = 0;
    // The counter is the proof of printing. Unloading the form ends the modal dialog, so that the
    // click on Save & Print can return.
    co.dialogs.onModal("RptWIPBill", [&prints](Form& form) {
        ++prints;
        form.Unload();
    });
    GVW& f = Adding("frmGRNVendor");
    Keys(f, 1, GVW::colCode, "BR\r");
    Keys(f, 1, GVW::colChlQty, "10\r");
    Keys(f, 1, GVW::colRecQty, "10\r");
    Keys(f, 1, GVW::colAccQty, "8\r");
    co.expectMsg("Value can not be Less than or equal to zero or blank.");
    user.click(f.CmdsavePrint);
    // The check fails before the save, so the receipt stays open for correction and no dialog is
    // shown.
    EXPECT_EQ(f.CurrentState(), document::DocState::Adding);
    EXPECT_EQ(prints, 0);
    user.cell(f.fgExtra, 1, GVW::xValue);
    user.keys("5\r");
    user.click(f.CmdsavePrint);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    const long key = co.value(kTrn, "SELECT SPId FROM SP WHERE DocId = 166").ToLong();
    EXPECT_EQ(prints, 1);
    // The key and kind of the saved receipt are left in the shared context. They are checked after
    // the window is Idle again, so clearing the window must not clear them.
    EXPECT_EQ(Ctx().lngCurSpId, key);
    EXPECT_EQ(Ctx().intCurDocId, stores::kGrnVendorReturn);

    // Edited while another desk deletes it: the save fails and prints nothing.
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.lngTrnId, key);
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), document::DocState::Editing);
    // The header goes while the window is in Editing, so only the save itself can notice that it
    // is missing.
    co.exec(kTrn, "DELETE FROM SP WHERE SPId = ?", {key});
    co.expectMsg("Can't save. Somebody else has deleted this record.");
    user.click(f.CmdsavePrint);
    // A failed save keeps the window in Editing, and the count stays at the 1 of the earlier
    // print.
    EXPECT_EQ(f.CurrentState(), document::DocState::Editing);
    EXPECT_EQ(prints, 1);
    // The save must not bring the deleted receipt back by inserting it again.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
}

TEST_F(GrnVariantWindowTest, EditAndDeleteByKind) {
    Seed(40, "SR", 3, {rod}, "1", stores::kGrnSalesReturn);
    // The seeded quantities are replaced by 10 received and 10 accepted, so that rejecting 2 later
    // gives a plain 8.
    co.exec(kTrn, "UPDATE SPDet SET Qty = 10, Qty1 = 10, Qty2 = 0, Qty3 = 10 WHERE SPId = 40");
    Seed(42, "NM", 1, {rod}, "1", stores::kGrnNonMaster);
    Seed(43, "SR", 5, {rod}, "2", stores::kGrnSalesReturn);

    // A receipt built from links is refused before anything is asked.
    GVW& linked = Show("frmGRNSalRet", 43);
    // A stored linked receipt has three spaces before the bracket, while lines just loaded from a
    // link give two. The captions are compared exactly.
    EXPECT_EQ(linked.Caption(), "Sales Return GRN   (Linked)");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    // No password handler is queued, so the refusal has to come before the password is asked.
    user.click(linked.CmdEdit);
    EXPECT_EQ(linked.CurrentState(), document::DocState::Viewing);
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(linked.CmdClose);

    // The non-master receipt opens without the password.
    GVW& nonMaster = Show("frmGRNNonMst", 42);
    // This kind goes straight into Editing; again no password handler is queued for the click.
    user.click(nonMaster.CmdEdit);
    EXPECT_EQ(nonMaster.CurrentState(), document::DocState::Editing);
    user.click(nonMaster.CmdCancel);

    // The sales return asks it; rejected 2 saves under the same keys.
    GVW& f = Show("frmGRNSalRet", 40);
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), document::DocState::Editing);
    EXPECT_TRUE(f.dtpDate.HasFocus());
    Keys(f, 1, GVW::colRejQty, "2\r");
    // Typing the rejected quantity works the accepted one out again: 10 received less 2 is 8.
    EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colAccQty), "8.000");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    // The same SPId with a single header and a single line shows that the edit replaced the
    // receipt and did not add another.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SPId = 40"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SPId = 40 AND Qty2 = 2 AND Qty3 = 8"), 1);
    // SF2 holds the accepted quantity, so it has to follow the edit to 8 and lose that row on the
    // delete below.
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 8"), 1);

    // Delete asks no password.
    Leave(f.TxtDocPrefix, "SR");
    Leave(f.txtDocNo, "3");
    // Only the question is queued. In the non-returnable window the same button asks for the
    // password first.
    co.expectMsg("Are you sure to delete the GRN?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SPId = 40"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 8"), 0);
}

// Lines from two dispatches: the header boxes come from the first line's source only.
TEST_F(GrnVariantWindowTest, TwoSourcesFillTheHeaderFromTheFirstLine) {
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Back from the customer', '1', 158, '1', 168, 1, '0', '0')",
            {Ctx().intNewId});
    // The two dispatches differ in every value that reaches the header: key 50 is R5 with order
    // PO-R, and key 51 is Q6 with order PO-Q, the number being the key less 45.
    for (long key : {50, 51}) {
        const std::string pref = key == 50 ? "R" : "Q";
        Seed(key, pref, key - 45, {key == 50 ? rod : nut}, "1", 158);
        co.exec(kTrn, "UPDATE SP SET PONo = ? WHERE SPId = ?", {"PO-" + pref, key});
        links::LinkDoc doc{.docType = "1",
                           .trnId = key,
                           .docId = 158,
                           .docPref = pref,
                           .docNo = key - 45,
                           .docDate = Day(6, 1),
                           .actId = supplier};
        doc.lines.push_back({.srNo = 1, .prdId = key == 50 ? rod : nut, .qty = 4});
        // Each offer is committed on its own before the window opens, so the picker can list both.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    GVW& f = Adding("frmGRNSalRet");
    user.date(f.dtpDate, Day(6, 20));
    co.dialogs.onModal("frmSearchLink",
                       [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
    co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
        auto& p = dynamic_cast<frmPrdOrdSel&>(s);
        // Checked before ticking, because both dispatches must be offered in one list for the test
        // to mean anything.
        ASSERT_EQ(p.LvwLnkNew2.ListItems.Count(), 2);
        user.check(p.LvwLnkNew2.ListItems(1));
        user.check(p.LvwLnkNew2.ListItems(2));
        user.click(p.CmdDone);
    });
    user.click(f.CmdLink);
    // A serial of 3 on the blank row shows that both lines were loaded above it.
    ASSERT_EQ(f.Fg.TextMatrix(3, GVW::colSr), "3");
    // The order in which the picker lists the dispatches is not assumed. The link key in grid row
    // 1 leads back to its source document, and the header is compared with that one.
    const auto source = co.value(kTrn, "SELECT TrnId FROM LnkNew1 WHERE LnkNew1Id = ?",
                                 {std::stol(f.Fg.TextMatrix(1, GVW::colLnkNew1Id))})
                            .ToLong();
    const std::string pref = source == 50 ? "R" : "Q";
    // For source 51 the boxes must read Q6 and PO-Q; a mix of the two dispatches fails.
    EXPECT_EQ(f.txtDCNo.Text(), pref + std::to_string(source - 45));
    EXPECT_EQ(f.TxtOrderNo.Text(), "PO-" + pref);
    user.click(f.CmdCancel);
}

// A returnable dispatch offering 12.5 comes back as a sales return built from it.
TEST_F(GrnVariantWindowTest, ASalesReturnLoadedFromAReturnableDispatch) {
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Back from the customer', '1', 158, '1', 168, 1, '0', '0')",
            {Ctx().intNewId});
    co.exec(
        kTrn,
        "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (50, 'R', 5, ?, "
        "?, 158, ?, ?)",
        {Ctx().intNewId, Ctx().intOldId, Day(6, 1), supplier});
    co.exec(kTrn,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId) VALUES (501, 50, 1, ?, 12.5, ?)",
            {rod, nos});
    links::LinkDoc doc{.docType = "1",
                       .trnId = 50,
                       .docId = 158,
                       .docPref = "R",
                       .docNo = 5,
                       .docDate = Day(6, 1),
                       .actId = supplier};
    // A quantity with a fraction shows up any rounding on the way from the offer through the grid
    // to the link rows.
    doc.lines.push_back({.srNo = 1, .prdId = rod, .qty = 12.5});
    {
        // The block ends the transaction before the window starts reading through the same
        // connection.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    GVW& f = Adding("frmGRNSalRet");
    user.date(f.dtpDate, Day(6, 20));
    Pickers();
    user.click(f.CmdLink);
    EXPECT_EQ(f.Caption(), "Sales Return GRN  (Linked)");
    EXPECT_EQ(f.strDocStts, "2");
    EXPECT_FALSE(f.TxtParty.Enabled());
    // The whole 12.5 offered is taken as challan, received and accepted, so nothing is rejected
    // until the user says so.
    for (int col : {GVW::colChlQty, GVW::colRecQty, GVW::colAccQty})
        EXPECT_EQ(f.Fg.TextMatrix(1, col), "12.500") << col;
    EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colRejQty), "0.000");
    EXPECT_EQ(f.Fg.TextMatrix(2, GVW::colSr), "2");
    // Keys on the product are inert; the challan is held to the balance.
    Keys(f, 1, GVW::colCode, "SN\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, GVW::colCode), "BR");
    co.expectMsg("Quantity can not be more than balance quantity.");
    // 13 is above the 12.5 on offer and is refused. Hiding the editor afterwards leaves 12.5 in
    // the line, and that is the quantity the save records against the link.
    Keys(f, 1, GVW::colChlQty, "13\r");
    f.txtGrid.SetVisible(false);
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    for (const char* table : {"LnkTrn1", "LnkTrn2", "LnkTrn3 WHERE Qty = 12.5"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 1) << table;
    // Status 2 is stored with the receipt, so it is still known as linked when it is shown again.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 168 AND SttsId = '2'"), 1);

    // The on-loan receipt shows what the picker handed over as it came.
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (10, ?, 'Back from loan', '1', 158, '1', 167, 1, '0', '0')",
            {Ctx().intNewId});
    {
        db::Transaction t(Ctx().cnTrn);
        // The same dispatch is offered again now that a definition leading to the on-loan receipt
        // exists; the first offer was written before there was one.
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    GVW& loan = Adding("frmGRNOnLoan");
    Pickers();
    user.click(loan.CmdLink);
    // This window does not format loaded quantities to the product's decimals, so the cell reads
    // 12.5 where the sales return showed 12.500.
    EXPECT_EQ(loan.Fg.TextMatrix(1, GVW::colChlQty), "12.5");
    EXPECT_EQ(loan.Fg.TextMatrix(1, GVW::colRejQty), "0");
    user.click(loan.CmdCancel);
}

}  // namespace
