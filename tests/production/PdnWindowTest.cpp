// The production issue and receipt window walked from the menu as a store
// keeper types into it.
#include "document/core/AutoDocs.h"
#include "document/core/DocContext.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Input.h"
#include "production/ProductionForms.h"
#include "production/frmIsuRecPdn.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/production/InProduction.h"
#include "tests/production/PrintStandIn.h"

using namespace ui;
using F = frmIsuRecPdn;
using State = document::DocState;

namespace {

// The tests type through the real window and then read the year file. Issue and receipt share one
// form class and differ by the menu item that opens them; documents that must exist beforehand are
// saved through the production code without a window.
class PdnWindow : public InProductionOf<RegisterProductionForms> {
protected:
    static constexpr const char* kTrn = testing_support::TestCompany::kTrn;

    // Settles the rate and amount choice for both kinds, with keys 9179 and 9180. Without such a
    // row, opening the window raises a notice that most tests do not expect.
    PdnWindow() {
        for (int kind : {179, 180})
            co.exec(
                kSet,
                "INSERT INTO DocSet (DocSetId, NewId, MdlId, DocId, ERPDocType, Set1) VALUES (?, 1, 19, ?, "
                "'1', '1')",
                {9000 + kind, kind});
    }
    // Both kinds of window may be open at once and are of the same class, so the last match in the
    // list of loaded forms is taken. The menu click must have opened one, since the pointer is
    // used unchecked.
    F& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        F* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<F*>(f)) last = w;
        return *last;
    }
    // A new document of the prefix, started as a user does.
    F& Adding(const char* item) {
        F& f = Open(item);
        user.type(f.TxtDocPrefix, "PD");
        user.keys("\r");
        // Announced between the two Enters: the first leaves the prefix, the second accepts the
        // proposed number and brings the question.
        co.expectMsg("Do you want to add new Document?", vbYes);
        user.keys("\r");
        EXPECT_EQ(f.CurrentState(), State::Adding);
        return f;
    }
    // Goes to the cell as a user does and types there; the \r at the end of the keys finishes the
    // entry and sets off the cell's checks.
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }
    // Selects the whole text first, so the typing replaces what is there, and leaves with Tab so
    // that the box's own checks run.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Sets the answer for the password dialog, so it must be called before each click that opens
    // one.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // A saved receipt of the prefix and number, one line per product given (quantity 10, rate 1.5).
    production::PdnDoc Saved(long no, std::vector<long> products, int kind = 180) {
        production::PdnDoc d;
        d.head = {.docId = kind, .docPref = "PD", .docNo = no, .docDate = Ctx().dtYrFr};
        long sr = 0;
        for (long p : products) {
            production::PdnLine l{.srNo = ++sr, .rate = 1.5, .prdId = p, .unitId = kg};
            // Takes 10 as the quantity with nothing rejected, so at the rate of 1.5 a line comes
            // to 15.00.
            production::AcceptQty(l, 10);
            d.lines.push_back(l);
        }
        // The returned document carries the key it was saved under, which tests use to find its
        // rows.
        return production::SavePdnDoc(document::CurrentDocFiles(), document::CurrentDocScope(), d);
    }
};

TEST_F(PdnWindow, WithoutTheRateChoiceTheNoticeNamesTheMenuWhereItIsChosen) {
    // Removes the issue's choice alone, and before the window opens, since that is when it is
    // read.
    co.exec(kSet, "DELETE FROM DocSet WHERE DocId = 179");
    co.expectMsg(
        "You had not defined Rate And Amount Show or Hide.Please go the menu "
        "'Administration\\Settings & Definitions\\Document Setting' and select 'Rate and Amount column "
        "required'");
    F& f = Open("mnuIsuProd1");
    EXPECT_GT(f.Fg.ColWidth(F::colRate), 0) << "rate and amount stay in view";
}

TEST_F(PdnWindow, ReceiptLinesAndTheirSave) {
    // A bill of 4 wheels from 3 steel, in force from the first day of the year, so that the saved
    // receipt has a standard consumption to post.
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (1, 1, 0, ?, 4, ?)",
            {wheel, Ctx().dtYrFr.ToIso()});
    co.exec(kMst,
            "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (1, 1, 1, ?, 3, "
            "?, 5)",
            {steel, kg});
    F& f = Adding("mnuRecProd1");
    EXPECT_EQ(f.Caption(), "Receive From Production");
    EXPECT_GT(f.Fg.ColWidth(F::colRej), 0);

    Keys(f, 1, F::colCode, "W1\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Wheel");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "0.00") << "never ordered";
    // The heading, the wheel's line and a new empty line, which appears once the product is
    // accepted.
    EXPECT_EQ(f.Fg.Rows(), 3);
    co.expectMsg("There is no product with this code!");
    Keys(f, 2, F::colCode, "P09\r");
    // The unknown code leaves the line without a product.
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colPrdId), "");

    struct Case {
        int col;
        std::string keys, box;  // box: the refusal shown, empty for none
        std::string rej, ok, rate, amount;
    };
    // The cases run on the same line and build on each other. 10 with 4 rejected leaves 6; an OK
    // quantity of 12 exceeds the 10 and changes nothing. The amount follows the produced quantity,
    // 10 x 2.5 = 25.00, and a typed amount works back to the rate, 30 / 10 = 3.00.
    const Case cases[] = {
        {F::colQty, "10\r", "", "0.00", "10", "0.00", "0.00"},
        {F::colRej, "4\r", "", "4.00", "6.00", "0.00", "0.00"},
        {F::colOk, "12\r", "The OK quantity is more than quantity produced!", "4.00", "6.00", "0.00", "0.00"},
        {F::colRate, "2.5\r", "", "4.00", "6.00", "2.50", "25.00"},
        {F::colAmount, "30\r", "", "4.00", "6.00", "3.00", "30.00"},
    };
    for (const Case& c : cases) {
        if (!c.box.empty()) co.expectMsg(c.box);
        Keys(f, 1, c.col, c.keys);
        // A refused entry leaves the editor open, and it must be closed before the next cell is
        // typed.
        if (!c.box.empty()) f.Fg.CancelEdit();
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colRej), c.rej) << c.keys;
        // Compared as numbers, because the cell may read 10 or 6.00 depending on how it was
        // filled.
        EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, F::colOk)), kv::Val(c.ok)) << c.keys;
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), c.rate) << c.keys;
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), c.amount) << c.keys;
    }
    EXPECT_EQ(f.LblNet.Caption(), "30.00");

    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(co.value(kTrn, "SELECT Qty || '/' || Qty2 || '/' || Qty3 FROM SPDet").ToString(),
              "10.0/4.0/6.0");
    // Stock takes in the accepted 6, not the 10 produced.
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 6"), 1);
    // The steel used is reckoned on all 10 produced, rejects included: 10 / 4 x 3 = 7.5, where the
    // accepted 6 would give 4.5.
    EXPECT_EQ(Count("SELECT count(*) FROM PSF2 WHERE PrdId = ? AND Qty = 7.5", {steel}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM"), 2);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "PD") << "proposed again";
}

// A product picked by its name, saved with Save & Print: the dialog gets the
// kind and the document just saved.
TEST_F(PdnWindow, AProductByNameSavedAndPrinted) {
    PdnPrintStandIn::Register();
    F& f = Adding("mnuRecProd1");
    EXPECT_TRUE(f.CmdsavePrint.Enabled());
    Keys(f, 1, F::colName, "Rubber\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Rubber");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colCode), "R1");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPrdId), std::to_string(rubber));
    Keys(f, 1, F::colQty, "8\r");
    Keys(f, 1, F::colRate, "2\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "16.00");

    // Closes the modal dialog at once; the click on Save & Print cannot return before that.
    co.dialogs.onModal("RptWIPBill", [](Form& form) { form.Unload(); });
    user.click(f.CmdsavePrint);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(PdnPrintStandIn::shown, 1);
    EXPECT_EQ(PdnPrintStandIn::docId, 180);
    EXPECT_EQ(PdnPrintStandIn::spId, co.value(kTrn, "SELECT SPId FROM SP").ToLong());
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE PrdId = ? AND Qty = 8", {rubber}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate WHERE PrdId = ? AND BalQty = 8", {rubber}), 1);
}

// Another desk holding the write lock: the lock-clash box with the key, nothing
// written, the typing kept; the next Save goes through.
TEST_F(PdnWindow, ALockClashKeepsTheReceiptToSaveAgain) {
    F& f = Adding("mnuRecProd1");
    Keys(f, 1, F::colCode, "W1\r");
    Keys(f, 1, F::colQty, "10\r");
    {
        // The other desk holds the lock while Save is clicked, and the object also looks after the
        // box that follows. It is released before the second Save.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdSave);
        otherDesk.release();
    }
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Wheel");
    // The whole save must have been undone, not just its last step, so the heading, stock, rate
    // and numbering tables are all looked at.
    for (const char* table : {"SP", "SF1", "PSF1", "WTRate", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    // Saved again with nothing retyped, which proves that the window still held the lines.
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE PrdId = ? AND Qty = 10", {wheel}), 1);
}

TEST_F(PdnWindow, AnIssueAboveStockIsRefusedUnderStockControl) {
    // Switches stock control on before the window is opened.
    co.exec(testing_support::TestCompany::kSys,
            "UPDATE NewMst SET NewRes1 = '00000001000000000000' WHERE NewId = 1");
    F& f = Adding("mnuIsuProd1");
    EXPECT_EQ(f.Caption(), "Issue To Production");
    // An issue has no rejected quantity, so its column is hidden.
    EXPECT_EQ(f.Fg.ColWidth(F::colRej), 0);
    // The heading reads as words; the column stays right-aligned.
    EXPECT_EQ(f.Fg.TextMatrix(0, F::colQty), "Qty Issued             ");
    EXPECT_EQ(f.Fg.ColAlignment(F::colQty), flexAlignRightCenter);
    // These characters mark alignment in a grid's format string and must not show in any heading.
    for (int c = 0; c < f.Fg.Cols(); ++c)
        EXPECT_EQ(f.Fg.TextMatrix(0, c).find_first_of("<>^"), std::string::npos) << c;
    Keys(f, 1, F::colCode, "S1\r");
    co.expectMsg("The quantity you are issueing is more than balance Quantity 0.00");
    // No steel was ever received, so even 5 is above the balance of 0.00.
    Keys(f, 1, F::colQty, "5\r");
    EXPECT_NE(f.Fg.OpenEditor(), nullptr) << "the editor stays open";
}

TEST_F(PdnWindow, ATypedNumberAndTheSeriesShowTheSavedDocument) {
    Saved(1, {wheel, steel, rubber});
    Saved(2, {wheel});
    F& f = Open("mnuRecProd1");
    Leave(f.TxtDocPrefix, "PD");
    Leave(f.txtDocNo, "1");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    // The heading, three lines and the empty line numbered 4.
    EXPECT_EQ(f.Fg.Rows(), 5);
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colName), "Rubber");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "15.00");
    EXPECT_EQ(f.Fg.TextMatrix(4, F::colPrdId), "");
    EXPECT_EQ(f.Fg.TextMatrix(4, F::colSr), "4");
    // Three lines of 10 x 1.5.
    EXPECT_EQ(f.LblNet.Caption(), "45.00");
    EXPECT_FALSE(f.CmdNew.Enabled());

    // Up goes from 1 to 2, and a second Up meets the end and stays. Down returns to 1, where
    // another Down stays as well.
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "2");
    co.expectMsg("Last DC of the series");
    user.click(f.cmdUp);
    user.click(f.cmdDown);
    co.expectMsg("First DC of the series");
    user.click(f.cmdDown);
    EXPECT_EQ(f.txtDocNo.Text(), "1");

    // Another kind's window does not find the receipt's number.
    F& issue = Open("mnuIsuProd1");
    Leave(issue.TxtDocPrefix, "PD");
    // The issue window knows no document 1 of this prefix, so it offers a new one; No leaves
    // nothing on view.
    co.expectMsg("Do you want to add new Document?", vbNo);
    Leave(issue.txtDocNo, "1");
    EXPECT_NE(issue.CurrentState(), State::Viewing);
}

TEST_F(PdnWindow, EditAndDeleteAskThePasswordAndSpareAutomaticDocuments) {
    // The password is stored as its hash, so the dialog has to hash what is typed before
    // comparing.
    co.exec(testing_support::TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    const production::PdnDoc r = Saved(1, {wheel});
    document::AutoDocKeys made;
    {
        // The automatic issue is written in a transaction of its own and committed before a window
        // looks for it.
        db::Transaction t(Ctx().cnTrn);
        // An issue of 3 steel made by the receipt, tied to it by the receipt's key.
        document::WriteAutoDoc(Ctx().cnTrn, document::CurrentDocScope(),
                               {.kind = 180, .key = r.head.key, .date = r.head.docDate}, {.kind = 179},
                               {{.srNo = 1, .prdId = steel, .qty = 3}}, {}, made);
        t.Commit();
    }
    // The automatic issue: refused before any password.
    F& auto_ = Open("mnuIsuProd1");
    Leave(auto_.TxtDocPrefix, "Auto");
    Leave(auto_.txtDocNo, "1");
    ASSERT_EQ(auto_.CurrentState(), State::Viewing);
    // No answer is set for the password dialog here, so the refusal has to come without it.
    for (CommandButton* b : {&auto_.CmdEdit, &auto_.CmdDelete}) {
        co.expectMsg("This is automatic generated entry, hence can not be edited or deleted manually.");
        user.click(*b);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Help message");
        EXPECT_EQ(auto_.CurrentState(), State::Viewing);
    }

    // Edited: the date box takes the focus and the save rewrites the receipt in place.
    F& f = Open("mnuRecProd1");
    Leave(f.TxtDocPrefix, "PD");
    Leave(f.txtDocNo, "1");
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    Keys(f, 1, F::colRej, "4\r");
    user.click(f.CmdSave);
    // Still one receipt: the edit kept the document instead of adding a second.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 180"), 1);
    // 10 less the 4 now rejected, read under the key from before the edit.
    EXPECT_EQ(co.value(kTrn, "SELECT Qty3 FROM SPDet WHERE SPId = ?", {r.head.key}).ToDouble(), 6);

    // A later document drew on it under a definition forbidding deletes.
    co.exec(
        kMst,
        "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES (1, 1, "
        "'1', 180, '1', 125, '4')");
    // Records that another document has drawn on the receipt; together with the definition above
    // this blocks the delete.
    co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', ?)",
            {r.head.key});
    // The save emptied the window, so the receipt is called up again.
    Leave(f.txtDocNo, "1");
    Password();
    // This refusal comes after the password, unlike that of an automatic document.
    co.expectMsg("In Link defination it is defined that it can not be Deleted.");
    user.click(f.CmdDelete);
    // The receipt and its automatic issue are both still there.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 2);

    // With this value the definition no longer stands in the way, and the delete goes on to its
    // question.
    co.exec(kMst, "UPDATE AgQDef SET BaseEdit = '3'");
    Password();
    co.expectMsg("Are you sure to delete this Document?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Title, AppTitle());
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // Deleting the receipt takes its automatic issue along, so headings, lines, stock and
    // numbering are all empty.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// Esc presses Close in the production windows, the plain ones and the ones by
// bill of material: the quit question, where No keeps the window.
TEST_F(PdnWindow, EscAsksToQuitAsCloseDoes) {
    for (const char* item : {"mnuRecProd1", "mnuIsuProd1", "mnuRFPBOM1", "mnuIsuProdBOM1"}) {
        SCOPED_TRACE(item);
        user.menu(*MainWindow().Menu(item));
        // Taken as a plain form, so the same steps serve all four windows whatever their class.
        Form* f = ActiveForm();
        ASSERT_NE(f, nullptr);
        // No comes first, to show that the window stays and that Esc asks again.
        co.expectMsg("Are you sure to Quit?", vbNo);
        user.press(vbKeyEscape);
        EXPECT_TRUE(f->Loaded());
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.press(vbKeyEscape);
        EXPECT_FALSE(f->Loaded());
    }
}

}  // namespace

// "Bal Stk" shows the product's closing stock at the document date, chosen by
// code or by name, and keeps it past the quantity.
TEST_F(PdnWindow, AnIssueLineShowsTheBalanceStock) {
    // Two receipts of 10 steel each make the balance of 20.00.
    Saved(1, {steel});
    Saved(2, {steel});
    F& f = Adding("mnuIsuProd1");
    Keys(f, 1, F::colCode, "S1\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colStock), "20.00");
    // The 5 being issued is not taken off: the column shows the stock before this document.
    Keys(f, 1, F::colQty, "5\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colStock), "20.00");
    // The second line, chosen by name, shows the full 20.00 too; the unsaved first line does not
    // lower it.
    Keys(f, 2, F::colName, "Steel\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colStock), "20.00");
}
