// The dispatch for processing and the opening stock with vendors walked as a store keeper works them.
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "stores/frmDCProcess.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using DCP = frmDCProcess;

namespace {

// The bill search as the user leaves it; production's own window is not in this program.
class ProcessDcBomSearch : public Form {
public:
    // The name must match the one the form is registered under below and the one PickBom waits
    // for.
    ProcessDcBomSearch() : Form("frmSearchBOM") {}
};

// Each test drives the real window through its controls and then looks at the screen and at the
// tables behind it. The fixture adds second units, a password for edit and delete, and a bill of
// two inputs. Dialogs are answered by handlers queued before the click that opens them.
class DcProcessWindow : public DispatchCompany {
protected:
    DcProcessWindow() {
        // With this setting a dispatch is saved although no stock is there; the tests that want
        // the stock check switch it on themselves.
        Options('0');
        // The table holds the hash of the password, and Password below types the word itself; the
        // two must agree.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        RegisterForm("frmSearchBOM", [] { return std::make_shared<ProcessDcBomSearch>(); });
        co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ? WHERE PrdId = ?", {kg, rod});
        // One nut in its first unit makes 4 in the second: 12.5 become 50.
        co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 4 WHERE PrdId = ?", {nos, nut});
        // Bill 3: one rod out of 0.5 nut at 0 and 1.5 rod at 20.
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, DocDate, OPPrdId, OpQty) VALUES (3, "
                "?, 0, "
                "'B', 3, ?, ?, 1)",
                {Ctx().intNewId, Day(6, 1), rod});
        co.exec(kMst,
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (31, 3, 1, "
                "?, 0.5, "
                "?, 0), (32, 3, 2, ?, 1.5, ?, 20)",
                {nut, kg, rod, nos});
    }
    // The same window class serves two menu items. Of the loaded windows the last one of this
    // class is taken, so the item given must be one that opens it.
    DCP& Open(const char* item = "mnuGDNProc2") {
        user.menu(*MainWindow().Menu(item));
        DCP* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<DCP*>(f)) last = w;
        return *last;
    }
    // Selects the whole text first, so that the keys replace it instead of adding to it. The Tab
    // then leaves the box, which is when the window checks the entry.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // The keys usually end in a return, which closes the entry in the cell.
    void Keys(DCP& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    // Brings the window to a new dispatch of 20 June for the party C1, the state from which most
    // tests start. The date lies after the stock and the bill of 1 June.
    DCP& Adding(const char* item = "mnuGDNProc2") {
        DCP& f = Open(item);
        co.expectMsg("Do you want to add new delivery challan?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, Day(6, 20));
        Leave(f.TxtParty, "C1");
        return f;
    }
    // The search hands back its choice through the shared context; 0 stands for a search that was
    // cancelled.
    void PickBom(long bomId) {
        co.dialogs.onModal("frmSearchBOM", [bomId](Form& w) {
            Ctx().lngSelId = static_cast<std::int32_t>(bomId);
            w.Unload();
        });
    }
    // Has to be called before the click on Edit or Delete that asks for the password.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // Deletes the old row first, so a test can set the same kind several times.
    void Set1(int docId, const std::string& set1) {
        co.exec(kSet, "DELETE FROM DocSet WHERE NewId = ? AND DocId = ?", {Ctx().intNewId, docId});
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (?, ?, ?, ?)",
                {docId, Ctx().intNewId, docId, set1});
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
};

TEST_F(DcProcessWindow, ABillsInputsSentOutAndOpenedAgain) {
    // This definition offers dispatches of kind 130 to documents of kind 126, which is why the
    // save below also writes to LnkNew2.
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES (9, "
            "?, '1', "
            "130, '1', 126, '0')",
            {Ctx().intNewId});
    DCP& f = Adding();
    EXPECT_EQ(f.Caption(), "DC for Processing");
    // Cancel in the search changes nothing.
    PickBom(0);
    user.click(f.CmdBOM);
    EXPECT_TRUE(f.CmdLink.Enabled());
    EXPECT_FALSE(f.TxtQty.Enabled());
    EXPECT_EQ(f.Fg.Rows(), 2);

    // The grid has 4 rows: the heading, the two inputs of the bill and an empty line, already
    // numbered 3.
    PickBom(3);
    user.click(f.CmdBOM);
    EXPECT_FALSE(f.CmdLink.Enabled());
    EXPECT_TRUE(f.TxtQty.Enabled());
    EXPECT_EQ(f.TxtBomNo.Text(), "B3");
    EXPECT_EQ(f.TxtProduct.Text(), "Brass Rod");
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colRate), "1.00");  // a rate of 0 laid in as 1
    EXPECT_EQ(f.Fg.TextMatrix(3, DCP::colSr), "3");
    // The bill's lines keep their products.
    Keys(f, 1, DCP::colCode, "BR\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colName), "Steel Nut");

    // A quantity of 0 for the bill's product is refused before 25 is taken.
    co.expectMsg("Quantity can not be zero.");
    Leave(f.TxtQty, "0");
    // The quantity is multiplied by each input: 25 x 0.5 = 12.5 nuts, or 50 in the second unit,
    // and 25 x 1.5 = 37.5 rods, which at 20 come to 750. The nut is shown with two decimals and
    // the rod with three.
    Leave(f.TxtQty, "25");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "12.50");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty2), "50.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, DCP::colQty), "37.500");
    EXPECT_EQ(f.Fg.TextMatrix(2, DCP::colAmount), "750.00");
    EXPECT_EQ(f.txtQty2.Text(), "50.000");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    // The header keeps the bill in File1Id, its product in Act2Id and the quantity in AmtRct;
    // opening the document again shows them.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 130 AND File1Id = 3 AND Act2Id = " +
                    std::to_string(rod) + " AND AmtRct = 25"),
              1);
    // Each line keeps the bill's quantity for one piece in Qty4 and the second quantity in Qty5.
    EXPECT_EQ(
        Count("SELECT count(*) FROM SPDet WHERE (Qty4 = 0.5 AND Qty5 = 50) OR (Qty4 = 1.5 AND Qty5 = 75)"),
        2);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2"), 2);
    // What later documents can draw is the product, 25 of it under line number 0, and not the two
    // inputs: there is just one row.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 0 AND Qty = 25"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 1);

    // Opened by number: the same block and lines; Edit keeps the bill.
    Leave(f.TxtDocPrefix, "");
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.TxtBomNo.Text(), "B3");
    EXPECT_EQ(f.TxtQty.Text(), "25");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "12.50");
    EXPECT_EQ(f.Fg.TextMatrix(2, DCP::colQty2), "75.000");
    EXPECT_TRUE(f.cmdDocAdj.Enabled());
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), document::DocState::Editing);
    // While editing, another bill can no longer be chosen, but the quantity stays open.
    EXPECT_FALSE(f.CmdBOM.Enabled());
    EXPECT_TRUE(f.TxtQty.Enabled());
}

TEST_F(DcProcessWindow, OpeningStockWithVendorsKeepsItsLayout) {
    Options('1');  // no stock at all, and the opening stock is never checked
    DCP& f = Adding("mnuOpStkVend2");
    // Run after each change of state, since a new, a saved and a cancelled document all set the
    // controls up again and could bring the hidden ones back.
    const auto hidden = [&](const char* when) {
        for (const Control* c : std::initializer_list<const Control*>{
                 &f.TxtOrderNo, &f.DTPOrderDate, &f.CmdLink, &f.txtLRNo, &f.txtVehNo, &f.TxtTnpt, &f.fgExtra})
            EXPECT_FALSE(c->Visible()) << c->Name() << " " << when;
        EXPECT_EQ(f.Fg.Top(), 1400) << when;
        EXPECT_EQ(f.Fg.Height(), 3025) << when;
        EXPECT_EQ(f.Fg.ColWidth(DCP::colPacks), 0) << when;
        EXPECT_EQ(f.Caption(), "DC for Processing") << when;
    };
    hidden("new");
    Keys(f, 1, DCP::colCode, "SN\r");
    Keys(f, 1, DCP::colQty, "11\r");
    Keys(f, 1, DCP::colRate, "4\r");
    // The save goes through although no nuts are in stock, and it writes the document under kind
    // 219 without any stock posting.
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    hidden("saved");
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 219"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2"), 0);
    user.click(f.CmdCancel);
    hidden("cancelled");
}

TEST_F(DcProcessWindow, TheBillBlockFollowsTheKindsSetting) {
    // The seventh character of the setting decides: 0 hides the block of the bill, 1 and 2 show
    // it.
    const struct {
        const char* set1;
        bool shown;
    } cases[] = {{"1111110", false}, {"1111111", true}, {"1111112", true}, {"", true}};
    for (const auto& c : cases) {
        // The setting is written before the window opens, and each case opens a window of its own.
        Set1(130, c.set1);
        DCP& f = Open();
        for (const Control* b : std::initializer_list<const Control*>{&f.TxtBomNo, &f.CmdBOM, &f.TxtProduct,
                                                                      &f.TxtQty, &f.txtQty2, &f.txtRate})
            EXPECT_EQ(b->Visible(), c.shown) << c.set1 << " " << b->Name();
        // Closing asks first, so the answer is queued; without the close the windows of the cases
        // would pile up.
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.CmdClose);
    }
}

TEST_F(DcProcessWindow, StockControlAndTheSecondUnitInTheGrid) {
    Options('1');
    // Ten nuts are in stock from 1 June, before the date of the dispatch.
    Move(1, nut, 10, Day(6, 1));
    DCP& f = Adding();
    Keys(f, 1, DCP::colName, "Steel Nut\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colUnit2), "Nos");
    // 11 is more than the 10 in stock: after the message the cell holds 1.00 and not the refused
    // number. Exactly 10 is accepted.
    co.expectMsg("The quantity you are issueing is more than balance Quantity 10.00");
    Keys(f, 1, DCP::colQty, "11\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "1.00");
    Keys(f, 1, DCP::colQty, "10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty2), "40.00");
    Keys(f, 1, DCP::colRate, "3\r");

    // The second unit: Yes works the first out by the factor, No leaves it.
    co.expectMsg("Do you want to convert first quantity as per conversion factor 4 ?", vbYes);
    // Worked back by the factor, 10 / 4 = 2.5, and the amount follows: 2.5 x 3 = 7.50.
    Keys(f, 1, DCP::colQty2, "10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "2.50");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colAmount), "7.50");
    co.expectMsg("Do you want to convert first quantity as per conversion factor 4 ?", vbNo);
    // After No the two quantities need not agree: 12 stays beside 2.50.
    Keys(f, 1, DCP::colQty2, "12\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "2.50");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty2), "12.00");

    // Before the save each line is tested against what the earlier ones left.
    Keys(f, 2, DCP::colCode, "SN\r");
    // Accepted at this point, as 2.5 on the first line and 7 here stay within 10.
    Keys(f, 2, DCP::colQty, "7\r");
    Keys(f, 2, DCP::colRate, "3\r");
    Keys(f, 1, DCP::colQty, "4\r");
    co.expectMsg(
        "Sorry, In 2 row for product Steel Nut  quantity in stock is 6.00 and quantity entered is 7.00, "
        "hence can "
        "not be issued!");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), document::DocState::Adding);
    // The refused save puts the cursor on the quantity that has to be changed.
    EXPECT_EQ(f.Fg.Row(), 2);
    EXPECT_EQ(f.Fg.Col(), DCP::colQty);
}

TEST_F(DcProcessWindow, EditAndDeleteOfADispatchDrawnOn) {
    // BaseEdit says what may still happen to a dispatch that others have drawn on: 4 forbids both
    // edit and delete, 1 only the delete, 2 only the edit.
    const struct {
        const char* baseEdit;
        bool editRefused, deleteRefused;
    } cases[] = {{"4", true, true}, {"1", false, true}, {"2", true, false}};
    for (const auto& c : cases) {
        // The definition, links and documents of the case before are removed, so that number 1 can
        // be used again and the count of SP means this dispatch alone.
        co.exec(kMst, "DELETE FROM AgQDef");
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(9, ?, "
                "'1', 130, '1', 126, ?)",
                {Ctx().intNewId, std::string(c.baseEdit)});
        co.exec(kTrn, "DELETE FROM LnkTrn2");
        co.exec(kTrn, "DELETE FROM SPDet");
        co.exec(kTrn, "DELETE FROM SP");
        const long key = Dispatched(70, 130, "P", 1, {nut});
        // This row is what marks the dispatch as drawn on.
        co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', ?)",
                {key});
        DCP& f = Open();
        Leave(f.TxtDocPrefix, "P");
        Leave(f.txtDocNo, "1");
        ASSERT_EQ(f.CurrentState(), document::DocState::Viewing) << c.baseEdit;
        // A refused edit never gets as far as the password, so the password is queued only where
        // the edit goes on.
        if (c.editRefused)
            co.expectMsg("In Link defination it is defined that it can not be Edited.");
        else
            Password();
        user.click(f.CmdEdit);
        EXPECT_EQ(f.CurrentState(), c.editRefused ? document::DocState::Viewing : document::DocState::Editing)
            << c.baseEdit;
        // Cancel leaves the document in either state, and the number is entered again to show it
        // for the delete.
        user.click(f.CmdCancel);
        Leave(f.txtDocNo, "1");
        // Unlike the edit, the delete asks for the password first and refuses afterwards, so it is
        // queued in each case.
        Password();
        if (c.deleteRefused)
            co.expectMsg("In Link defination it is defined that it can not be Deleted.");
        else
            co.expectMsg("Are you sure to delete this DC?", vbYes);
        user.click(f.CmdDelete);
        EXPECT_EQ(Count("SELECT count(*) FROM SP"), c.deleteRefused ? 1 : 0) << c.baseEdit;
        if (c.deleteRefused) {
            EXPECT_EQ(co.dialogs.boxes().back().Icon, vbCritical);
        }
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.CmdClose);
    }
}

TEST_F(DcProcessWindow, NumbersOverTheSharedSeries) {
    // Makes the two kinds share one series of numbers.
    Tick({128, 130});
    Dispatched(60, 128, "", 7);
    Dispatched(61, 130, "", 5, {nut});
    DCP& f = Open();
    Leave(f.TxtDocPrefix, "");
    // The next number follows the highest of both kinds: 7 belongs to kind 128, so 8 is offered
    // and not the 6 that would follow this kind's own 5.
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    co.expectMsg("This number is found in other document with common series.");
    // Number 7 exists in the series but under the other kind, so it is reported and not opened.
    Leave(f.txtDocNo, "7");
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    // On the series' last dispatch the first press shows it again; the next one says so.
    Leave(f.txtDocNo, "5");
    user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo.Text(), "5");
    co.expectMsg("Last DC of the series");
    user.click(f.cmdUp);
}

TEST_F(DcProcessWindow, LinesDrawnFromAReceiptAndTheirDelete) {
    // A receipt of the customer offered to dispatches for processing: ten nuts at 7.
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Receipt onwards', '1', 125, '1', 130, 1, '0', '0')",
            {Ctx().intNewId});
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (50, 'R', 5, "
            "?, ?, "
            "125, ?, ?)",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 1), customer});
    // The same receipt as the SP row above, in the form the link rules take; key, number, date and
    // party have to agree with it.
    links::LinkDoc doc{.docType = "1",
                       .trnId = 50,
                       .docId = 125,
                       .docPref = "R",
                       .docNo = 5,
                       .docDate = Day(6, 1),
                       .actId = customer};
    doc.lines.push_back({.srNo = 1, .prdId = nut, .qty = 10, .rate = 7});
    {
        // The offer is written and committed in a block of its own, so it is finished before the
        // window looks for it.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    // Taken before the dispatch and compared at the end: saving and then deleting must bring the
    // average rate table back to the same balance.
    const double averaged = co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate").ToDouble();

    DCP& f = Adding();
    // One click on the link button leads through two dialogs, the choice of the link and then the
    // list of lines, so both handlers are queued first.
    co.dialogs.onModal("frmSearchLink",
                       [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
    co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
        auto& p = dynamic_cast<frmPrdOrdSel&>(s);
        // List items count from 1, so this is the only line offered.
        user.check(p.LvwLnkNew2.ListItems(1));
        user.click(p.CmdDone);
    });
    user.click(f.CmdLink);
    // The mark stands after two blanks here and after three when the document is opened by number;
    // both captions are compared exactly.
    EXPECT_EQ(f.Caption(), "DC for Processing  (Linked)");
    // The party is locked, as the lines come from this customer's receipt.
    EXPECT_FALSE(f.TxtParty.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, DCP::colQty2), "40.00");
    // The receipt offers 10, so 11 is refused; 6 of them are then drawn, and LnkTrn3 records that
    // 6.
    co.expectMsg("Quantity can not be more than balance quantity.");
    Keys(f, 1, DCP::colQty, "11\r");
    Keys(f, 1, DCP::colQty, "6\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE Qty = 6"), 1);

    Leave(f.TxtDocPrefix, "");
    Leave(f.txtDocNo, "1");
    EXPECT_EQ(f.Caption(), "DC for Processing   (Linked)");
    // Refused before any password is asked.
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);
    // Queued only now, because the refused edit above must not use it up.
    Password();
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    // Each text completes the query. The first one names kind 130, since the receipt the lines
    // were drawn from is also in SP and must stay.
    for (const char* table : {"SP WHERE DocId = 130", "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate").ToDouble(), averaged);
}

}  // namespace
