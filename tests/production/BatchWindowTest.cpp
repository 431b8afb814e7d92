// The batch production window walked from the menu: a bill drawn, the batch
// fields driving the quantities, the save with the automatic batch issue,
// the document opened by number and deleted.
#include <map>

#include "document/core/DocContext.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Input.h"
#include "production/ProductionForms.h"
#include "production/frmIsuPdnBOM.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/production/InProduction.h"
#include "tests/production/PrintStandIn.h"

using namespace ui;
using BW = frmIsuPdnBOM;
using BatchState = document::DocState;

namespace {

// Each test starts from two bills in the master file and a stored password, then works the one
// window class through either of its menu items: mnuRFPBOM1 for a receipt (DocId 182) or
// mnuIsuProdBOM1 for an issue (DocId 181).
class BatchWindow : public InProductionOf<RegisterProductionForms> {
protected:
    static constexpr const char* kTrn = testing_support::TestCompany::kTrn;

    BatchWindow() {
        co.exec(kSet, "INSERT INTO SysSet (SysSetId, NewId, Set1) VALUES (1, 1, '2')");
        // Password() types this same text into the dialog, so the two strings must change
        // together.
        co.exec(testing_support::TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?",
                {HashPassword("Edit#1")});
        // Bill 1: 4 wheels from 3 of steel; bill 2: 10 wheels from 2.5 steel and 1 rubber.
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, OPPrdId, OpQty, OPUnitId, DocDate) "
                "VALUES "
                "(1, 1, 0, 'BM', 1, ?, 4, ?, ?), (2, 1, 0, 'BM', 2, ?, 10, ?, ?)",
                {wheel, pcs, Ctx().dtYrFr.ToIso(), wheel, pcs, Ctx().dtYrFr.ToIso()});
        // The figures are chosen to be traced: bill 1 takes 3 of steel at rate 5, while bill 2's
        // rubber has rate 0, which the issue test expects to be drawn as 1.
        co.exec(kMst,
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (1, 1, 1, ?, "
                "3, ?, "
                "5), (2, 2, 1, ?, 2.5, ?, 2), (3, 2, 2, ?, 1, ?, 0)",
                {steel, kg, steel, kg, rubber, kg});
    }
    // Both menu items lead to this one form class, so the window is found by type among the loaded
    // forms, the last match winning. The item must open such a window, since the pointer is
    // dereferenced on return.
    BW& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        BW* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<BW*>(f)) last = w;
        return *last;
    }
    // The first Enter only leaves the prefix. The question is queued after it, so it is the second
    // Enter that raises it and starts the document.
    BW& Adding(const char* item) {
        BW& f = Open(item);
        user.type(f.TxtDocPrefix, "BP");
        user.keys("\r");
        co.expectMsg("Do you want to add new Document?", vbYes);
        user.keys("\r");
        EXPECT_EQ(f.CurrentState(), BatchState::Adding);
        return f;
    }
    // The pick is handed over in Ctx().lngSelId, as the real picker would do, and the dialog then
    // unloads itself. The handler has to be registered before the click, because the click runs
    // the dialog to its end.
    void Draw(BW& f, long bomId) {
        co.dialogs.onModal("frmSearchBOM", [bomId](Form& w) {
            Ctx().lngSelId = static_cast<std::int32_t>(bomId);
            w.Unload();
        });
        user.click(f.CmdBOM);
    }
    // The old text is selected first so that the typing replaces it instead of adding to it. The
    // Tab matters as much as the keys: the dependent quantities are checked after the field has
    // been left.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }
    // Scripts one password dialog, so it is called again ahead of each click that is to ask for
    // the password.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // The rows a batch receipt with its automatic issue writes.
    static constexpr const char* kBatchTables[] = {"SP",   "SPDet", "SF1",      "SF2",
                                                   "PSF1", "PSF2",  "MdlsDefM", "System"};
};

// Bill 1 makes 4 wheels, so a batch size of 2 gives 8 produced; 1 rejected leaves a net quantity
// of 7, and that net is what the receipt stores in AmtRct.
TEST_F(BatchWindow, AReceiptIsSavedWithItsAutomaticIssueShownByNumberAndDeleted) {
    BW& f = Adding("mnuRFPBOM1");
    EXPECT_EQ(f.Caption(), "Receive From Production with BOM ");
    EXPECT_FALSE(f.Fg.Visible());
    EXPECT_FALSE(f.LblNet.Visible());
    Draw(f, 1);
    EXPECT_EQ(f.TxtBomNo.Text(), "BM1");
    EXPECT_EQ(f.TxtProduct.Text(), "Wheel");
    Leave(f.txtBatchNo, "B-1");
    Leave(f.txtBatchSize, "2");
    EXPECT_EQ(f.txtQtyPrd.Text(), "8.00");
    EXPECT_EQ(f.TxtQty.Text(), "8.000");
    Leave(f.txtQtyRej, "1");
    EXPECT_EQ(f.TxtQty.Text(), "7.000");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), BatchState::Idle);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE DocId = 182 AND DocPref = 'BP' AND DocNo = 1 AND AmtRct = 7"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 181 AND DocPref = 'Auto' AND DocNo = 1"), 1);
    // The steel follows the whole batch and not the net quantity: 3 per bill times 2 is 6, where
    // scaling by the 7 good wheels would give 5.25.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE PrdId = ? AND Qty = 6", {steel}), 1);
    // This row ties the receipt to the issue made with it, from 182 to 181.
    EXPECT_EQ(Count("SELECT count(*) FROM System WHERE ScrDocId = 182 AND DstDocId = 181"), 1);

    // After the save the window is Idle, so leaving the prefix and then the number loads the
    // document from the file. The values read below are therefore stored ones, not leftovers of
    // the typing.
    Leave(f.TxtDocPrefix, "BP");
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), BatchState::Viewing);
    EXPECT_EQ(f.txtBatchNo.Text(), "B-1");
    EXPECT_EQ(f.TxtQty.Text(), "7.000");
    EXPECT_EQ(f.TxtBomNo.Text(), "BM1");

    // The click runs the password dialog and the question before it returns, so both answers must
    // be waiting.
    Password();
    co.expectMsg("Are you sure to delete this Document?", vbYes);
    user.click(f.CmdDelete);
    // Deleting the receipt has to take its automatic issue and their link along, hence the count
    // over every table the save touched.
    for (const char* table : kBatchTables)
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(BatchWindow, AnIssuesLinesFollowTheBatchAndADrawnBillsProductsStay) {
    co.exec(kMst,
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (90, 'Suppliers', "
            "'SUPL', 1)");
    // The account is added before the window opens, since the test reads the party list straight
    // after opening.
    co.addAccount("Steel Works", 90);
    BW& f = Adding("mnuIsuProdBOM1");
    EXPECT_EQ(f.Caption(), "Issue To Production with BOM ");
    bool listed = false;
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed = listed || f.CboParty.List(i) == "Steel Works";
    EXPECT_TRUE(listed) << "a supplier's account";

    Draw(f, 2);
    // Row 0 is the heading, rows 1 and 2 are the bill's lines and row 3 is the empty line at the
    // end, whose quantity must stay 0 when the others are scaled.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colQty), "2.5");
    EXPECT_EQ(f.Fg.TextMatrix(2, BW::colRate), "1.00") << "a rate of 0 drawn as 1";
    // Three times the bill: 10 wheels become 30 and 2.5 of steel become 7.5.
    Leave(f.txtBatchSize, "3");
    EXPECT_EQ(f.txtQtyPrd.Text(), "30.00");
    EXPECT_EQ(f.TxtQty.Text(), "30.000");
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colQty), "7.5");
    EXPECT_EQ(f.Fg.TextMatrix(3, BW::colQty), "0");
    Leave(f.txtQtyRej, "2");
    EXPECT_EQ(f.TxtQty.Text(), "28.000");
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colQty), "7.5") << "until the net quantity is left";
    // Leaving the net quantity is what rescales the lines: 2.5 of steel for 10 wheels makes 2.5 *
    // 28 / 10 = 7 for the 28 left after rejection.
    user.focus(f.TxtQty);
    user.press(vbKeyTab);
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colQty), "7.00");

    // The drawn bill's products: neither typed over nor removed.
    user.cell(f.Fg, 1, BW::colName);
    user.keys("x");
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colName), "Steel");
    user.cell(f.Fg, 1, BW::colQty);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 4);

    Leave(f.txtBatchNo, "I-1");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), BatchState::Idle);
    // The stored line keeps both figures, the bill's own 2.5 in Qty4 and the scaled 7 in Qty, with
    // the batch number in SPDetExt.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty4 = 2.5 AND Qty = 7 AND SPDetExt = 'I-1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 181 AND Act2Id = ?", {wheel}), 1);
}

// Another desk holding the write lock: the clash box, nothing written, the
// batch kept as typed; Save & Print then saves it and hands the print dialog
// the kind and the receipt just saved.
TEST_F(BatchWindow, ALockClashKeepsTheBatchToSaveAndPrintAfter) {
    PdnPrintStandIn::Register();
    BW& f = Adding("mnuRFPBOM1");
    EXPECT_TRUE(f.CmdsavePrint.Enabled());
    Draw(f, 1);
    Leave(f.txtBatchNo, "B-7");
    Leave(f.txtBatchSize, "2");
    {
        // The text names the key of the document being saved. It ends in 0 here because the new
        // receipt has no key yet; the delete test passes the saved key instead.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n0");
        user.click(f.CmdsavePrint);
        otherDesk.release();
    }
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(PdnPrintStandIn::shown, 0) << "no print after a failed save";
    EXPECT_EQ(f.CurrentState(), BatchState::Adding);
    EXPECT_EQ(f.txtBatchNo.Text(), "B-7");
    EXPECT_EQ(f.TxtQty.Text(), "8.000");
    for (const char* table : kBatchTables)
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;

    // The print dialog is scripted only now, as the failed attempt must not get that far. The
    // batch is not typed again: the second click saves what the window kept.
    co.dialogs.onModal("RptWIPBill", [](Form& form) { form.Unload(); });
    user.click(f.CmdsavePrint);
    EXPECT_EQ(f.CurrentState(), BatchState::Idle);
    EXPECT_EQ(PdnPrintStandIn::shown, 1);
    EXPECT_EQ(PdnPrintStandIn::docId, 182);
    EXPECT_EQ(PdnPrintStandIn::spId, co.value(kTrn, "SELECT SPId FROM SP WHERE DocId = 182").ToLong());
    // The issue still gets number 1, so the failed attempt used up no number.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 181 AND DocPref = 'Auto' AND DocNo = 1"), 1);
}

// A delete meeting another desk's lock: the clash box naming the receipt,
// every row kept, the receipt still shown; once the lock goes it deletes.
TEST_F(BatchWindow, ADeleteUnderAHeldLockKeepsEverythingUntilTried) {
    // The receipt is written through the production calls and not through the window, which gives
    // the test the key that the clash message will name.
    production::BatchDoc d;
    d.head = {.docId = production::kReceiptBom, .docPref = "BP", .docNo = 3, .docDate = Ctx().dtYrFr};
    d = *production::DrawBom(document::CurrentDocFiles(), d, 1);
    production::ApplyBatchSize(d, 1);
    d.batchNo = "B-3";
    const long key =
        production::SaveReceiptBOM(document::CurrentDocFiles(), document::CurrentDocScope(), d, "2").head.key;
    BW& f = Open("mnuRFPBOM1");
    Leave(f.TxtDocPrefix, "BP");
    Leave(f.txtDocNo, "3");
    ASSERT_EQ(f.CurrentState(), BatchState::Viewing);
    // Counts from before the attempt are kept per table, so a delete that got only part of the way
    // would show.
    std::map<std::string, long long> before;
    for (const char* table : kBatchTables)
        before[table] = Count(std::string("SELECT count(*) FROM ") + table);
    {
        // Password and question are both answered before the clash, and both are asked afresh on
        // the second attempt below.
        Password();
        co.expectMsg("Are you sure to delete this Document?", vbYes);
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn, "Id:\r\n" + std::to_string(key));
        user.click(f.CmdDelete);
        otherDesk.release();
    }
    EXPECT_EQ(f.CurrentState(), BatchState::Viewing);
    EXPECT_EQ(f.txtBatchNo.Text(), "B-3");
    for (const char* table : kBatchTables)
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), before[table]) << table;

    Password();
    co.expectMsg("Are you sure to delete this Document?", vbYes);
    user.click(f.CmdDelete);
    for (const char* table : kBatchTables)
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// The issue a batch receipt made is shown but neither edited nor deleted.
TEST_F(BatchWindow, TheAutomaticBatchIssueIsOnlyShown) {
    production::BatchDoc d;
    d.head = {.docId = production::kReceiptBom, .docPref = "BP", .docNo = 1, .docDate = Ctx().dtYrFr};
    d = *production::DrawBom(document::CurrentDocFiles(), d, 1);
    production::ApplyBatchSize(d, 1);
    d.batchNo = "B-9";
    production::SaveReceiptBOM(document::CurrentDocFiles(), document::CurrentDocScope(), d, "2");
    BW& f = Open("mnuIsuProdBOM1");
    Leave(f.TxtDocPrefix, "Auto");
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), BatchState::Viewing);
    // Batch size 1 leaves bill 1's steel at its own 3.
    EXPECT_EQ(f.Fg.TextMatrix(1, BW::colQty), "3");
    // No password dialog is scripted: the refusal is the one box expected from either button, and
    // the document stays in view.
    for (CommandButton* b : {&f.CmdEdit, &f.CmdDelete}) {
        co.expectMsg("This is automatic generated entry, hence can not be edited or deleted manually.");
        user.click(*b);
        EXPECT_EQ(f.CurrentState(), BatchState::Viewing);
    }
    // The receipt and its issue, both still there.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 2);
}

}  // namespace
