// The goods receipt window saving, editing, deleting and drawing on links as a store keeper works it.
#include "links/LinkReportWindows.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "stores/FrmUpdateRateGRN.h"
#include "stores/ReceiptSave.h"
#include "stores/frmGRNNonRet.h"
#include "tests/stores/StoresCompany.h"

using namespace ui;
using F = frmGRNNonRet;
using State = document::DocState;

namespace {

// Each test works the real window through simulated input and then reads the tables back, so it
// checks the window and the saved rows together. Expected messages and modal handlers are queued
// before the action that raises them.
class GrnSave : public StoresCompany {
protected:
    // The table holds a hash of the password, and Password() types the plain text, so the two
    // literals must change together.
    GrnSave() { co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")}); }

    F& Open(const char* item = "mnuGRN1NonRet2") {
        user.menu(*MainWindow().Menu(item));
        // A menu click hands back no form, so the window is looked up among the loaded ones. When
        // several match, the last in the list wins. The menu item must have opened one, because
        // the result is dereferenced.
        F* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<F*>(f)) last = w;
        return *last;
    }
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        // Selecting the whole text first makes the keys replace it instead of adding to it. The
        // closing Tab matters too, since leaving the box is what makes the window act on the
        // value.
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    void Password() {
        // The handler has to be in place before the click, because the dialog is modal and the
        // click does not return until it is closed.
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // A new receipt A1 of the supplier, its date in June.
    F& Adding() {
        F& f = Open();
        Leave(f.TxtDocPrefix, "A");
        // Leaving the number box with an unused number is what asks this question, so the answer
        // is queued between the prefix and the number.
        co.expectMsg("Do you want to add new GRN?", vbYes);
        Leave(f.txtDocNo, "1");
        user.date(f.dtpDate, Day(6, 3));
        Leave(f.TxtParty, "S1");
        return f;
    }
    void Line(F& f, int row, const std::string& code, const std::string& qty, const std::string& acc) {
        Keys(f, row, F::colCode, code + "\r");
        // Challan and received get the same quantity, so any difference from the accepted one
        // shows up as rejected: 10 received with 5 accepted leaves 5.
        Keys(f, row, F::colMethod, "Box\r");
        Keys(f, row, F::colChlQty, qty + "\r");
        Keys(f, row, F::colRecQty, qty + "\r");
        Keys(f, row, F::colAccQty, acc + "\r");
    }
    // A receipt saved through the unit, as another session left it.
    long Saved(std::vector<long> products, const std::string& status = "1", long agQDefId = 0,
               long lnkNew1Id = 0) {
        // The window is bypassed here, so a test can start from a stored receipt without depending
        // on typing. The number is fixed at A1, which is what the tests then type to show it.
        stores::Receipt r;
        r.head = {.docId = stores::kGrnNonReturnable,
                  .docPref = "A",
                  .docNo = 1,
                  .docDate = Day(6, 3),
                  .partyId = supplier,
                  .status = status};
        r.agQDefId = agQDefId;
        for (long prd : products) {
            // The serial is taken before the line is added, so the first product gets 1 and the
            // second 2.
            stores::ReceiptLine l{.srNo = static_cast<long>(r.lines.size()) + 1, .chlQty = 10};
            l.recQty = l.accQty = 10;
            l.rate = 10;
            l.prdId = prd;
            l.unitId = nos;
            l.packId = 3;
            // Every line points at the same offer row, which lets two lines of one receipt draw on
            // a single offer.
            l.lnkNew1Id = lnkNew1Id;
            r.lines.push_back(l);
        }
        return stores::SaveReceipt(files(), scope(), r).head.key;
    }
    // The base kind is the document drawn on and the next kind the one that draws. As the tests
    // below show, a baseEdit of 2 refuses editing the base document, while 1 allows the edit but
    // refuses the delete.
    void Definition(long id, int baseKind, int nextKind, const char* baseEdit = "0") {
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (?, ?, ?, '1', ?, '1', ?, 1, '1', ?)",
            {id, Ctx().intNewId, "Link " + std::to_string(id), baseKind, nextKind, baseEdit});
    }
    // Dispatch D5 of the supplier offering the products, ten of each, under the definition.
    long Dispatch(long def, std::vector<long> products) {
        // The order number and transport name that the window later copies into its boxes live in
        // this header row. The offer written below carries only the identity, date, party and
        // lines, and its trnId must match this SPId.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, PONo, PODate, LRNo, "
            "VehNo, TPTName) VALUES (50, 'D', 5, ?, ?, 128, ?, ?, 'PO-9', ?, 'LR-4', 'MH 14', 'Road Ways')",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 1), supplier, Day(5, 20)});
        links::LinkDoc doc{.docType = "1",
                           .trnId = 50,
                           .docId = 128,
                           .docPref = "D",
                           .docNo = 5,
                           .docDate = Day(6, 1),
                           .actId = supplier};
        for (long prd : products)
            doc.lines.push_back(
                {.srNo = static_cast<int>(doc.lines.size()) + 1, .prdId = prd, .qty = 10, .rate = 7});
        // The offer is committed before the window is used, so the link pickers find it as
        // finished data.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
        (void)def;
        return co.value(kTrn, "SELECT max(LnkNew1Id) FROM LnkNew1 WHERE TrnId = 50").ToLong();
    }
    // The first definition taken, the lines ticked (all when none given), Done.
    void LoadFromLink(F& f, bool tick = true) {
        // Both handlers are queued before the link button is pressed, because the definition
        // picker and then the line picker open inside that one click.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this, tick](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            if (tick)
                for (int i = 1; i <= p.LvwLnkNew2.ListItems.Count(); ++i)
                    user.check(p.LvwLnkNew2.ListItems(i));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    double BalQty(long prd) {
        // The sum is taken as 0 when the product has no rows, so a balance can be checked before
        // the first save and after a delete.
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    }
};

TEST_F(GrnSave, TypedSavedEditedAndDeleted) {
    Extra(1, "Gate Pass", "1");
    F& f = Adding();
    Line(f, 1, "BR", "10", "10");
    // The extra field was left blank, and that must stop the save before anything is written: the
    // window stays in Adding and SP stays empty. Filling it in is enough for the second click to
    // succeed.
    co.expectMsg("Blank Value is not allowded.");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    user.cell(f.fgExtra, 1, F::xValue);
    user.keys("G1\r");
    user.click(f.CmdSave);
    // One line and one extra value must give exactly one row in each of these tables. A second row
    // would mean that part of the receipt was written twice.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM", "SpFldDet", "WTRate"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 1) << table;
    EXPECT_DOUBLE_EQ(BalQty(rod), 10);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // Saving moves the shared work date to the receipt's date, and the focus goes back to the
    // prefix, ready for the next receipt.
    EXPECT_EQ(Ctx().dtWorkDate, Day(6, 3));
    EXPECT_EQ(ActiveControl(), &f.TxtDocPrefix);

    // Its number shows it; Edit opens it under the password.
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    // The key is kept to prove below that the edit saves under the same SPId instead of making a
    // new receipt.
    const long key = f.lngTrnId;
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    EXPECT_TRUE(f.dtpDate.Enabled() && f.TxtParty.Enabled());
    EXPECT_FALSE(f.CmdLink.Enabled());
    Keys(f, 1, F::colAccQty, "5\r");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SPId = " + std::to_string(key)), 1);
    // Of 10 received, 5 are now accepted, so the other 5 become rejected. The balance must then be
    // 5, not 15: the edit replaces what the first save added.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty3 = 5 AND Qty2 = 5"), 1);
    EXPECT_DOUBLE_EQ(BalQty(rod), 5);

    // Delete asks the password and then the question, No keeping it.
    Leave(f.txtDocNo, "1");
    Password();
    co.expectMsg("Are you sure to delete the GRN?", vbNo);
    user.click(f.CmdDelete);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    // The password is asked again for each attempt, even though the first one got past it and was
    // only stopped by No.
    Password();
    co.expectMsg("Are you sure to delete the GRN?", vbYes);
    user.click(f.CmdDelete);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM", "SpFldDet"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_DOUBLE_EQ(BalQty(rod), 0);
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

TEST_F(GrnSave, AnotherDeskHoldingTheLockLeavesTheReceiptToSaveAgain) {
    F& f = Adding();
    Line(f, 1, "BR", "10", "10");
    {
        // The other connection holds its lock throughout the first click and is released before
        // the second, so only the first save can fail.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdSave);
        otherDesk.release();
    }
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    // Nothing is retyped before this click, so it passes only if the refused save left the header
    // and lines in the window.
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

TEST_F(GrnSave, ALinkedReceiptChangesItsRatesOnly) {
    Definition(9, 128, 125);
    const long offer = Dispatch(9, {rod});
    // Both lines are the same product, so a rate update that matched rows by product rather than
    // by line would give them the same rate. Status 2 marks the receipt as built from links.
    Saved({rod, rod}, "2", 9, offer);
    F& f = Open();
    Leave(f.txtDocNo, "1");
    Password();
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document. Instead you can only change the rates");
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Locked);
    EXPECT_FALSE(f.CmdNew.Enabled() || f.CmdDelete.Enabled() || f.cmdUp.Enabled());
    // No Enter is sent here. The check is that a key on a quantity does not even open the editor,
    // while the rate column still takes input.
    Keys(f, 1, F::colAccQty, "4");
    EXPECT_FALSE(f.txtGrid.Visible());
    Keys(f, 1, F::colRate, "11\r");
    Keys(f, 2, F::colRate, "12\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "11.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colRate), "12.00");
    user.click(f.CmdSave);
    // The inner query fixes the line order before the values are joined. The stored numbers read
    // back with one decimal, unlike the two shown in the grid.
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(Rate) FROM (SELECT Rate FROM SPDet ORDER BY SrNo)").ToString(),
        "11.0,12.0");
    // SF2 keeps its own copy of each rate, so a rate change has to reach both tables.
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(Rate) FROM (SELECT Rate FROM SF2 ORDER BY SrNo)").ToString(),
        "11.0,12.0");
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty3 = 10"), 2);
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

TEST_F(GrnSave, AReceiptDrawnOnFollowsItsDefinitions) {
    Definition(1, 125, 170, "2");
    const long key = Saved({rod});
    // A LnkTrn2 row naming the receipt as its source is what makes it count as drawn on.
    co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, DocType, TrnId) VALUES (1, '1', ?)", {key});
    F& f = Open();
    Leave(f.txtDocNo, "1");
    Password();
    co.expectMsg("In Link defination it is defined that it can not be Edited.");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    // The definition changes while the receipt is still on screen, so the window has to read it at
    // each press and not once when the receipt is shown.
    co.exec(kMst, "UPDATE AgQDef SET BaseEdit = '1'");
    Password();
    co.expectMsg("In Link defination it is defined that it can not be Deleted.");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);

    // Allowed, the edit keeps the date and party the later document drew with.
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    EXPECT_FALSE(f.dtpDate.Enabled() || f.TxtParty.Enabled() || f.CboParty.Enabled());
    EXPECT_TRUE(f.txtBillNo.Enabled());
}

TEST_F(GrnSave, LinesLoadedFromADispatch) {
    Definition(9, 128, 125);
    Dispatch(9, {rod, nut});
    F& f = Open();
    co.expectMsg("Do you want to add new GRN?", vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, Day(6, 3));
    // Loading from a link needs a party first, so the button is refused until one is chosen.
    co.expectMsg("Select name of Party.");
    user.click(f.CmdLink);

    Leave(f.TxtParty, "S1");
    LoadFromLink(f, false);
    // Pressing Done with nothing ticked leaves an ordinary receipt: status 1, and a grid of the
    // heading and one blank line.
    EXPECT_EQ(f.strDocStts, "1");
    EXPECT_EQ(f.Fg.Rows(), 2);

    LoadFromLink(f);
    // Four rows are the heading, the two loaded lines and a blank one after them.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Caption(), "Non Returnable GRN  (Linked)");
    EXPECT_EQ(f.strDocStts, "2");
    EXPECT_FALSE(f.dtpDate.Enabled() || f.TxtParty.Enabled());
    for (int col : {F::colChlQty, F::colRecQty, F::colAccQty}) EXPECT_EQ(f.Fg.TextMatrix(1, col), "10.000");
    // Decimals follow the product, three for the rod in row 1 and two for the nut in row 2.
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colRejQty), "0.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "7.00");
    EXPECT_EQ(f.txtDCNo.Text(), "D5");
    EXPECT_EQ(f.TxtOrderNo.Text(), "PO-9");
    EXPECT_EQ(f.txtTnpt.Text(), "Road Ways");

    co.expectMsg("Quantity can not be more than balance quantity.");
    // The dispatch offers 10, so 11 is refused. Escape then drops the typed value and the line
    // keeps 10.
    Keys(f, 1, F::colChlQty, "11\r");
    user.press(vbKeyEscape);
    // Nothing on the dispatch names a method, so it is typed for each loaded line before saving.
    for (int row : {1, 2}) Keys(f, row, F::colMethod, "Box\r");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SttsId = '2'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = 9"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2 WHERE TrnId = 50"), 1);
    // The link rows go from one per definition, to one per source document, to one per line, here
    // two lines of 10 each.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE Qty = 10"), 2);
}

TEST_F(GrnSave, TheDocumentAdjustmentReportOfARejection) {
    Seed(1, "R", 7, {rod}, "1", stores::kGrnRejection);
    F& f = Open("mnuGRNRej2");
    Leave(f.txtDocNo, "7");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    user.click(f.cmdDocAdjRpt);
    // The assertion must come before the fields are read, since the report pointer is empty until
    // the button has made one.
    ASSERT_TRUE(f.rptDocAdj);
    EXPECT_EQ(f.rptDocAdj->intDecide, 2);
    // One window class serves both kinds of receipt, so the report has to be given the kind of the
    // window that opened it.
    EXPECT_EQ(f.rptDocAdj->intLocDocId, stores::kGrnRejection);
    EXPECT_EQ(f.rptDocAdj->strDocNo, "R7");
    EXPECT_TRUE(f.rptDocAdj->Visible());
}

TEST_F(GrnSave, TheRateUpdateWindow) {
    auto& w = dynamic_cast<FrmUpdateRateGRN&>(GetForm("FrmUpdateRateGRN"));
    w.Show();
    EXPECT_EQ(w.Caption(), "Update Rate in GRN Non");
    EXPECT_EQ(w.lblHead.Caption(),
              "This will update Product Rate in \"GRN Non Returnable \" from \" Purchase Order\".");
    EXPECT_FALSE(w.ProgUpdate.Visible());
    // No kind chosen, or no receipts of it: nothing to say.
    user.click(w.cmdUpdate);
    user.click(w.optGRNNonRet);
    user.click(w.cmdUpdate);
    Order(1, 2, rod, 100, Day(5, 10));
    // The stored receipt has a rate of 10, so the 100 found at the end can only have come from the
    // order.
    Saved({rod});
    user.click(w.optRPRD);
    // A kind with no receipts is passed over silently even though the order now exists; only the
    // next click, on the matching kind, expects the message.
    user.click(w.cmdUpdate);
    user.click(w.optGRNNonRet);
    co.expectMsg("Successfully Updated Product Rate in \" GRN Non Returnable \" from \" Purchase Order. \"");
    user.click(w.cmdUpdate);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet").ToDouble(), 100);
    EXPECT_FALSE(w.ProgUpdate.Visible());
}

}  // namespace
