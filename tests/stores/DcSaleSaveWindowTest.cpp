// The dispatch window saving, reopening, editing, deleting and drawing on links as a store keeper works it.
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "stores/frmDCSale.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using F = frmDCSale;
using State = document::DocState;

namespace {

// Each test drives the window through typed keys and clicks and then counts rows to see what was
// really stored. A message or modal dialog is answered inside the click that raises it, so its
// answer is set up before that click and never after.
class DcSaleSave : public DispatchCompany {
protected:
    DcSaleSave() {
        // The password is stored hashed while Password() types the plain text, so the literal here
        // and the one there must stay the same.
        Options('0');
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    }

    // Earlier windows of the same class may still be loaded, so the search runs through all loaded
    // forms and keeps the last match, which is the one the menu has just opened.
    F& Open(const char* item = "mnuGDNSal2") {
        user.menu(*MainWindow().Menu(item));
        F* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<F*>(f)) last = w;
        return *last;
    }
    // Selecting the whole text first makes the typed keys replace the old value instead of adding
    // to it. Tab then moves the focus away, and it is on leaving the box that the window looks up
    // a number or a code.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // The keys go to the cell as typed, so a caller ends them with "\r" to commit the entry.
    // Without it the cell's editor is left open, which some checks need.
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    // Sets up the answer to the password dialog and opens nothing itself. Call it before the click
    // or key that asks for the password.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // A new dispatch of the customer numbered 1, New answered Yes.
    F& Adding(const char* item = "mnuGDNSal2") {
        F& f = Open(item);
        co.expectMsg("Do you want to add new delivery challan?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, Day(6, 20));
        // The department issue hides the party box, so there the document starts with no party at
        // all. The test of the missing department relies on this.
        if (f.TxtParty.Visible()) Leave(f.TxtParty, "C1");
        return f;
    }
    // The order matters: the grid refuses a quantity before a product is chosen, and a rate before
    // there is a quantity. Each entry ends with Enter so that it is committed before the next cell
    // is entered.
    void Line(F& f, int row, const std::string& code, const std::string& qty, const std::string& rate) {
        Keys(f, row, F::colCode, code + "\r");
        Keys(f, row, F::colQty, qty + "\r");
        Keys(f, row, F::colRate, rate + "\r");
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // A goods receipt of the customer offered to dispatches under definition 9, ten of each product at 7.
    void Offered(std::vector<long> products, const char* baseEdit = "0") {
        // Document 1 of the definition is the base that gives the lines (125, the receipt) and
        // document 2 is the one that draws on it (128, the dispatch).
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Receipt to dispatch', '1', 125, '1', 128, 1, '0', ?)",
            {Ctx().intNewId, std::string(baseEdit)});
        // The receipt row and the LinkDoc below describe one document, so key 50, number 5, the
        // date and the customer must agree in both.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (50, 'R', 5, "
            "?, ?, 125, ?, ?)",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 1), customer});
        links::LinkDoc doc{.docType = "1",
                           .trnId = 50,
                           .docId = 125,
                           .docPref = "R",
                           .docNo = 5,
                           .docDate = Day(6, 1),
                           .actId = customer};
        // The serial number is taken from the list's size before the line is added, so the lines
        // count from 1: the first gets 0 + 1, the second 1 + 1.
        for (long prd : products)
            doc.lines.push_back(
                {.srNo = static_cast<int>(doc.lines.size()) + 1, .prdId = prd, .qty = 10, .rate = 7});
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    // One click on the link button opens two dialogs, one after the other: the first chooses the
    // document definition, the second the product lines. Both handlers are therefore set up before
    // the click. With tick false the second dialog is closed by Done with nothing chosen.
    void LoadFromLink(F& f, bool tick = true) {
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this, tick](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            // List items count from 1, so the loop runs up to and including Count().
            if (tick)
                for (int i = 1; i <= p.LvwLnkNew2.ListItems.Count(); ++i)
                    user.check(p.LvwLnkNew2.ListItems(i));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }
};

// One dispatch goes through its whole life under the same key: saved, shown by number, edited,
// kept through a failed delete and then deleted. Each stage needs the rows the one before it left.
TEST_F(DcSaleSave, SavedReopenedEditedAndDeleted) {
    // Gives the dispatch kind an extra field, so that row 1 of the extra grid exists and its value
    // has to be saved and deleted with the document.
    Extra(1, "Seal", "1", stores::kDispatchSale);
    F& f = Adding();
    Line(f, 1, "BR", "3", "10");
    Line(f, 2, "SN", "2", "5");
    user.cell(f.fgExtra, 1, F::xValue);
    user.keys("S-9\r");
    user.focus(f.txtRmk);
    user.keys("by road");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    // There is only one row in SP at this point, so the query needs no condition. The key is kept
    // to prove later that an edit does not make a new document.
    const long key = co.value(kTrn, "SELECT SPId FROM SP").ToLong();
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id)"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlId = 19 AND EngnId = 2"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SpFldVal = 'S-9'"), 1);

    // Its number shows it, twice the same.
    for (int time = 0; time < 2; ++time) {
        Leave(f.txtDocNo, "1");
        ASSERT_EQ(f.CurrentState(), State::Viewing);
        EXPECT_EQ(f.lngTrnId, key);
        EXPECT_EQ(f.CboParty.Text(), "Ravi Traders");
        EXPECT_EQ(f.txtRmk.Text(), "by road");
        EXPECT_EQ(f.Fg.TextMatrix(2, F::colName), "Steel Nut");
        // The two lines come to 3 x 10 + 2 x 5 = 40.
        EXPECT_EQ(f.LblNet.Caption(), "40.00");
        EXPECT_EQ(f.fgExtra.TextMatrix(1, F::xValue), "S-9");
    }

    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    Keys(f, 1, F::colQty, "4\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    // An edit rewrites the same document: the key is unchanged, and the changed line holds 4 in
    // place of 3.
    EXPECT_EQ(co.value(kTrn, "SELECT SPId FROM SP").ToLong(), key);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty = 4"), 1);

    // A save leaves the window idle with nothing shown, so the number has to be typed again before
    // Delete has a document to work on.
    Leave(f.txtDocNo, "1");
    Password();
    // A delete that fails rolls back, tells it as a failed save would, and keeps the dispatch shown.
    co.exec(kTrn, "ALTER TABLE LnkNew1 RENAME TO LnkNew1Away");
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    co.expectMsgContaining("Saving: ");
    co.expectMsgContaining("Please save this bill once again");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    // Both lines are still there although the delete had already been confirmed, so whatever ran
    // before the failing statement was undone.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 2);
    co.exec(kTrn, "ALTER TABLE LnkNew1Away RENAME TO LnkNew1");

    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // These are the tables the save was seen to fill, so an empty count in each shows that no
    // line, stock row or extra value outlives its dispatch.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM", "SpFldDet"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// The missing department is caught at two places with different words: Save names the department,
// while the link button asks for the party and puts the focus in the department box.
TEST_F(DcSaleSave, AnIssueWithoutADepartmentIsRefusedThenSaved) {
    F& f = Adding("mnuIsuDept1");
    Line(f, 1, "SN", "2", "5");
    co.expectMsg("Please select the department.");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Adding);
    co.expectMsg("Select name of Party.");
    user.click(f.CmdLink);
    EXPECT_EQ(ActiveControl(), &f.txtDept);
    Leave(f.txtDept, "D1");
    user.click(f.CmdSave);
    // The department is stored in the column that holds the customer on a sale: Act1Id = 1 is the
    // key of D1, and Grp1Id stays 0.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 209 AND Act1Id = 1 AND Grp1Id = 0"), 1);
}

TEST_F(DcSaleSave, AnotherDeskHoldingTheLockLeavesTheDispatchToSaveAgain) {
    F& f = Adding();
    Line(f, 1, "BR", "3", "10");
    {
        // The other desk is there for the first save only. It is released inside the block, before
        // the checks that follow, so the second save meets no lock.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdSave);
        otherDesk.release();
    }
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(f.CurrentState(), State::Adding);
    // The refused save must leave no row behind. Otherwise the second attempt, made from the same
    // window without retyping anything, would store the dispatch twice.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1"), 1);
}

TEST_F(DcSaleSave, UnderAutomaticProductionTheSaveBooksItsIssueAndReceiptAndDeleteTakesThem) {
    Options('0', '5', "32");
    // The bill makes 4 of the rod from 1 of the nut. The line dispatched below is the rod, so the
    // save has something to book production for.
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 4)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 1)", {nut});
    F& f = Adding();
    Line(f, 1, "BR", "3", "10");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    for (int kind : {179, 180}) {
        // The automatic document's key is found by a subquery on its kind, prefix and number. If
        // no such document was booked, the comparison with an empty subquery matches nothing and
        // the counts of 2 and 1 below fail.
        const std::string auto_ = "(SELECT SPId FROM SP WHERE DocId = " + std::to_string(kind) +
                                  " AND DocPref = 'Auto' AND DocNo = 1)";
        EXPECT_EQ(Count("SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id) WHERE SF1.DocId = " +
                        std::to_string(kind)),
                  1)
            << kind;
        EXPECT_EQ(Count("SELECT count(*) FROM PSF1 JOIN PSF2 USING (PSF1Id) WHERE PSF1.DocId = " +
                        std::to_string(kind)),
                  1)
            << kind;
        EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = " + auto_), 2) << kind;
        EXPECT_EQ(Count("SELECT count(*) FROM System WHERE DstId = " + auto_), 1) << kind;
    }

    // Typed by number it holds their keys, and Delete takes them all.
    Leave(f.txtDocNo, "1");
    // The keys of the two automatic documents have to be read back with the dispatch, because
    // Delete starts from what the window holds.
    EXPECT_GT(f.Doc().autoIssue.systemId, 0);
    EXPECT_GT(f.Doc().autoReceipt.psf1Id, 0);
    Password();
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // All three documents, the dispatch and the two booked with it, share these tables, so zero in
    // each shows that none of them was left behind.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(DcSaleSave, LinesLoadedFromLinksKeepTheirRules) {
    Options('0', '8');  // rates from the links
    Offered({rod, nut});
    F& f = Adding();
    // Done with nothing ticked leaves the document unlinked: the status stays "1" and the grid
    // keeps its heading and one entry row.
    LoadFromLink(f, false);
    EXPECT_EQ(f.strDocStts, "1");
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(ActiveControl(), &f.TxtOrderNo);

    // The receipt's papers come with its lines.
    co.exec(kTrn, "UPDATE SP SET BillNo = 'B-77', PONo = 'PO-9', VehNo = 'MH-1' WHERE SPId = 50");
    LoadFromLink(f);
    // Four rows are the heading, the two lines and the entry row after them.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.txtInvNo.Text(), "B-77");
    EXPECT_EQ(f.TxtOrderNo.Text(), "PO-9");
    EXPECT_EQ(f.txtVehNo.Text(), "MH-1");
    EXPECT_EQ(f.Caption(), "GDN For Sales  (Linked)");
    EXPECT_EQ(f.strDocStts, "2");
    // The lines were offered for this party and date, so neither may change once they are loaded.
    EXPECT_FALSE(f.dtpDate.Enabled() || f.TxtParty.Enabled() || f.CboParty.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "7.00");
    // Ten pieces at the receipt's rate of 7 make 70.00.
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colAmount), "70.00");

    // The amount is locked, a quantity stays within what is pending, a new rate wants a remark.
    Keys(f, 1, F::colAmount, "5");
    EXPECT_FALSE(f.txtGrid.Visible());
    co.expectMsg("Quantity can not be more than balance quantity of its base document.");
    // The receipt offers 10, so 11 is refused. Escape then gives up the entry before 6 is typed.
    Keys(f, 1, F::colQty, "11\r");
    user.press(vbKeyEscape);
    Keys(f, 1, F::colQty, "6\r");
    // Changing a rate that came from the link, here from 7 to 8, asks for the password before it
    // is accepted.
    Password();
    Keys(f, 1, F::colRate, "8\r");
    co.expectMsg("Please enter the remark.");
    // The remark is asked for only when the row is left, so moving to row 2 raises the message.
    user.cell(f.Fg, 2, F::colCode);
    Keys(f, 1, F::colRemark, "short\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SttsId = '2'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = 9"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2 WHERE TrnId = 50"), 1);
    // The link rows keep what was really dispatched: 6 at the new rate 8 for the first line, and
    // the full 10 for the second.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE (SrNo = 1 AND Qty = 6 AND Rate = 8) OR (SrNo = 2 AND "
                    "Qty = 10)"),
              2);

    // Shown again it is linked and cannot be edited: refused before the password.
    Leave(f.txtDocNo, "1");
    // A linked dispatch that is reopened has three spaces before the word, while one just loaded
    // from links has two. The check is exact in both places.
    EXPECT_EQ(f.Caption(), "GDN For Sales   (Linked)");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    // A second dispatch is offered what is left: 4 of the rod, none of the nut.
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, Day(6, 20));
    Leave(f.TxtParty, "C1");
    LoadFromLink(f);
    // The first dispatch took 6 of 10 rods and all 10 nuts, which leaves 4 and 0. The nut is not
    // offered, so the grid holds the heading, the rod and the entry row.
    ASSERT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, F::colQty)), 4);
}

TEST_F(DcSaleSave, ALaterDocumentsDefinitionDecidesEditAndDelete) {
    // One row for each BaseEdit value tried: "4" forbids both actions, "1" allows only Edit and
    // "2" allows only Delete.
    struct Case {
        const char* baseEdit;
        bool edit, remove;
    };
    for (const Case& c : {Case{"4", false, false}, Case{"1", true, false}, Case{"2", false, true}}) {
        // Each pass inserts the same keys again, so the definition and link rows of the pass
        // before must go first.
        co.exec(kMst, "DELETE FROM AgQDef");
        co.exec(kTrn, "DELETE FROM LnkTrn2");
        // Here the dispatch (128) is the base and 125 the later document, the reverse of the pair
        // in Offered().
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, "
                "'1', 128, '1', 125, ?)",
                {Ctx().intNewId, std::string(c.baseEdit)});
        Dispatched(1, stores::kDispatchSale, "", 1, {rod});
        // This row marks dispatch 1 as drawn on. The later document itself is not needed for the
        // check.
        co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', 1)");
        F& f = Open();
        Leave(f.txtDocNo, "1");
        ASSERT_EQ(f.CurrentState(), State::Viewing) << c.baseEdit;
        if (c.edit) {
            // The password is set up only where Edit is allowed, since a forbidden Edit is refused
            // before it is asked for.
            Password();
        } else {
            co.expectMsg("In Link defination it is defined that it can not be Edited.");
        }
        user.click(f.CmdEdit);
        EXPECT_EQ(f.CurrentState(), c.edit ? State::Editing : State::Viewing) << c.baseEdit;
        // Drawn on: the date and the party stay.
        if (c.edit) {
            EXPECT_FALSE(f.dtpDate.Enabled() || f.TxtParty.Enabled());
        }
        user.click(f.CmdCancel);
        Leave(f.txtDocNo, "1");
        // Delete differs from Edit here: the password is set up for both outcomes, the forbidden
        // one included.
        Password();
        if (c.remove) {
            co.expectMsg("Are you sure to delete this DC?", vbYes);
        } else {
            co.expectMsg("In Link defination it is defined that it can not be Deleted.");
        }
        user.click(f.CmdDelete);
        if (!c.remove) {
            EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
        }
        EXPECT_EQ(Count("SELECT count(*) FROM SP"), c.remove ? 0 : 1) << c.baseEdit;
        // Where Delete was refused the dispatch is still stored, and the next pass inserts it
        // again under the same key.
        co.exec(kTrn, "DELETE FROM SP");
        co.exec(kTrn, "DELETE FROM SPDet");
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.CmdClose);
    }
}

}  // namespace
