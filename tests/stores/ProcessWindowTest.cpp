// The receipts for processing and back from processing, worked from the menu.
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "rules/Boms.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "stores/FrmGRNProcess.h"
#include "stores/frmGRNReturn.h"
#include "tests/stores/StoresCompany.h"

using namespace ui;
using State = document::DocState;
using P = FrmGRNProcess;
using R = frmGRNReturn;

namespace {

// The bill picker as a user leaves it: the bill chosen, or Cancel.
class BomPicker : public Form {
public:
    BomPicker() : Form("frmSearchBOM") {}
};

// Drives the two receipt windows as a user would: a menu item opens them, keys and clicks fill
// them, and what reached the transaction file is counted. Boxes that would stop the run are
// answered in advance, so expectMsg, onModal, Password and PickBom must be called before the key
// or click that brings the box up.
class ProcessWindows : public StoresCompany {
protected:
    ProcessWindows() {
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        // An empty form is registered under the bill picker's name, so the handler set by PickBom
        // is all that happens in it.
        RegisterForm("frmSearchBOM", [] { return std::make_shared<BomPicker>(); });
    }
    // Returns the first loaded window of type W, so a test that opens the same kind twice should
    // close the earlier window first, or it may get that one back.
    template <class W>
    W& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<W*>(f)) return *w;
        throw std::logic_error("no window");
    }
    // Selects the old text so that the keys replace it, then tabs out, since the windows act on a
    // box when it is left.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    void Keys(StockDocWindow& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // Leaves the chosen bill in Ctx().lngSelId and closes the form, which is how the window learns
    // the choice.
    void PickBom(long bomId) {
        co.dialogs.onModal("frmSearchBOM", [bomId](Form& w) {
            Ctx().lngSelId = static_cast<std::int32_t>(bomId);
            w.Unload();
        });
    }
    void Settings(int docId, const std::string& set1) {
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (?, ?, ?, ?)",
                {docId, Ctx().intNewId, docId, set1});
    }
    // Brings a window to a new document. The unused number makes it ask whether to add one, so the
    // answer is set up before the number box is left; date and supplier follow.
    template <class W>
    W& Adding(const char* item, const std::string& no = "1") {
        W& f = Open<W>(item);
        Leave(f.TxtDocPrefix, "P");
        co.expectMsg("Do you want to add new GRN?", vbYes);
        Leave(f.txtDocNo, no);
        user.date(f.dtpDate, Day(6, 3));
        Leave(f.TxtParty, "S1");
        return f;
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // Dispatch D5 of the supplier offering ten of rod and nut to the kind; all its lines loaded.
    template <class W>
    void LoadFromDispatch(W& f, int nextKind) {
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Dispatch onwards', '1', 128, '1', ?, 1, '0', '0')",
            {Ctx().intNewId, nextKind});
        // The dispatch itself is needed besides its offer, as the window shows its PONo as the
        // order number.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, PONo) VALUES (50, "
            "'D', 5, ?, ?, 128, ?, ?, 'PO-9')",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 1), supplier});
        links::LinkDoc doc{.docType = "1",
                           .trnId = 50,
                           .docId = 128,
                           .docPref = "D",
                           .docNo = 5,
                           .docDate = Day(6, 1),
                           .actId = supplier};
        doc.lines = {{.srNo = 1, .prdId = rod, .qty = 10, .rate = 7},
                     {.srNo = 2, .prdId = nut, .qty = 10, .rate = 7}};
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
        // The window asks twice, first for the document to draw from and then for its lines. Both
        // handlers are waiting before CmdLink is clicked, and the second ticks the list from item
        // 1, as ListItems does not count from 0.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& w) { user.click(dynamic_cast<frmSearchLink&>(w).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this](Form& w) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(w);
            for (int i = 1; i <= p.LvwLnkNew2.ListItems.Count(); ++i) user.check(p.LvwLnkNew2.ListItems(i));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }

    // Declared before `bill`, whose initializer stores frame as the output product. Members are
    // set in the order declared, so swapping the two would write an unset value.
    long frame = co.addProduct("Cycle Frame", nos);
    long bill = [this] {
        rows::Insert(Ctx().cnMst, rows::BOM1{.BOM1Id = 1,
                                             .NewID = Ctx().intNewId,
                                             .DocPref = "B",
                                             .DocNo = 7,
                                             .DocDate = Day(4, 1),
                                             .OPPrdId = frame,
                                             .OpQty = 10});
        rows::Insert(Ctx().cnMst, rows::BOM2{.BOM2Id = 1,
                                             .BOM1Id = 1,
                                             .SrNo = 1,
                                             .IPPrdId = nut,
                                             .IPQty = 4,
                                             .IPUnitId = static_cast<int>(kg)});
        return 1L;
    }();
};

TEST_F(ProcessWindows, ABillPickedScalesSavesAndReopensWithItsBlock) {
    Settings(172, "1000001");
    P& f = Adding<P>("mnuGRNProc2");
    EXPECT_EQ(f.Caption(), "GRN For Process");
    EXPECT_TRUE(f.TxtBomNo.Visible() && f.CmdBOM.Enabled());
    // Under this setting the bill block shows and the column of the product to return has width 0.
    // The setting of the next test hides the bill number and fills that column instead.
    EXPECT_EQ(f.Fg.ColWidth(P::colRetName), 0);
    PickBom(bill);
    user.click(f.CmdBOM);
    EXPECT_EQ(std::make_tuple(f.TxtBomNo.Text(), f.TxtProduct.Text(), f.TxtQty.Text()),
              std::make_tuple("B7", "Cycle Frame", "10.00"));
    // Once a bill is picked the lines are its inputs, so drawing lines from a link is shut off.
    EXPECT_FALSE(f.CmdLink.Enabled());
    for (auto [col, text] : {std::pair{P::colName, "Steel Nut"},
                             {P::colChlQty, "4.00"},
                             {P::colRecQty, "4.00"},
                             {P::colRejQty, "0.00"},
                             {P::colAccQty, "4.00"}})
        EXPECT_EQ(f.Fg.TextMatrix(1, col), text) << col;

    // After the refused 0 the box takes 25, and the challan becomes 4 * 25 / 10 = 10.00. Accepted
    // stays 4.00, as a higher output quantity does not raise it.
    co.expectMsg("Quantity can not be zero.");
    Leave(f.TxtQty, "0");
    Leave(f.TxtQty, "25");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, P::colChlQty), f.Fg.TextMatrix(1, P::colAccQty)),
              std::make_tuple("10.00", "4.00"));
    // The bill's lines stay its inputs: no code typed, no line removed.
    Keys(f, 1, P::colCode, "BR");
    EXPECT_EQ(f.Fg.TextMatrix(1, P::colCode), "SN");
    user.cell(f.Fg, 1, P::colName);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.TextMatrix(1, P::colName), "Steel Nut");

    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE DocId = 172 AND File1Id = 1 AND AmtRct = 25 AND Act2Id = " +
              std::to_string(frame)),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty = 10 AND Qty3 = 4"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2"), 1);

    // Typed by number it shows with its bill; Edit and a new quantity rescale as a fresh pick.
    Leave(f.TxtDocPrefix, "P");
    Leave(f.txtDocNo, "1");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(std::make_tuple(f.TxtBomNo.Text(), f.TxtProduct.Text(), f.TxtQty.Text()),
              std::make_tuple("B7", "Cycle Frame", "25.00"));
    EXPECT_TRUE(f.cmdDocAdj.Enabled());
    Password();
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), State::Editing);
    // The receipt was saved at 25 with challan 10, so 5 gives 10 * 5 / 25 = 2.00. Received and
    // accepted were 4 and are cut to the same 2.00, which SPDet then holds in Qty, Qty1 and Qty3.
    Leave(f.TxtQty, "5");
    for (int col : {P::colChlQty, P::colRecQty, P::colAccQty})
        EXPECT_EQ(f.Fg.TextMatrix(1, col), "2.00") << col;
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty = 2 AND Qty1 = 2 AND Qty3 = 2"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE AmtRct = 5"), 1);

    // Deleted without the password.
    Leave(f.TxtDocPrefix, "P");
    Leave(f.txtDocNo, "1");
    co.expectMsg("Are you sure to delete the GRN?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    co.expectMsg("Are you sure to Quit?", vbNo);
    user.click(f.CmdClose);
}

TEST_F(ProcessWindows, AProductByNameTakesItsProductToReturn) {
    Settings(172, "1000002");
    rows::Insert(Ctx().cnMst, rows::BOM1{.BOM1Id = 2,
                                         .NewID = Ctx().intNewId,
                                         .DocPref = "B",
                                         .DocNo = 8,
                                         .DocDate = Day(4, 1),
                                         .OPPrdId = frame,
                                         .OpQty = 2});
    // Two frames from five rods make 0.4 to return for each rod accepted: 0.4000 on picking the
    // product, 30 * 0.4 = 12 after the acceptance and, once rejected is set to 10, 40 * 0.4 = 16.
    rows::Insert(Ctx().cnMst, rows::BOM2{.BOM2Id = 2, .BOM1Id = 2, .SrNo = 1, .IPPrdId = rod, .IPQty = 5});
    P& f = Adding<P>("mnuGRNProc2");
    EXPECT_FALSE(f.TxtBomNo.Visible());
    Keys(f, 1, P::colName, "Brass Rod\r");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, P::colRetName), f.Fg.TextMatrix(1, P::colRetQty)),
              std::make_tuple("Cycle Frame", "0.4000"));
    Keys(f, 1, P::colChlQty, "50\r");
    Keys(f, 1, P::colRecQty, "50\r");
    Keys(f, 1, P::colAccQty, "30\r");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, P::colRejQty), f.Fg.TextMatrix(1, P::colRetQty)),
              std::make_tuple("20.000", "12"));
    Keys(f, 1, P::colRejQty, "10\r");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, P::colAccQty), f.Fg.TextMatrix(1, P::colRetQty)),
              std::make_tuple("40.000", "16"));
    // A product of no bill keeps its column, and says nothing.
    Keys(f, 2, P::colName, "Cycle Frame\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, P::colRetName), "");
    Keys(f, 2, P::colChlQty, "5\r");
    Keys(f, 2, P::colRecQty, "5\r");
    Keys(f, 2, P::colAccQty, "5\r");
    co.expectMsg(
        "As per your settings the product to return must be entered.\rPlease enter product to return "
        "for Cycle Frame");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
}

TEST_F(ProcessWindows, ALinkedReceiptIsNeverEdited) {
    // Written straight to the file with status '2', which the window shows as linked, so the test
    // needs no source document or link rows.
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, SttsId) VALUES (4, "
            "'P', 3, "
            "?, ?, 172, ?, ?, '2')",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 3), supplier});
    co.exec(kTrn,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty3) VALUES (1, 4, 1, ?, 2, 2, 2)",
            {rod});
    P& f = Open<P>("mnuGRNProc2");
    Leave(f.TxtDocPrefix, "P");
    Leave(f.txtDocNo, "3");
    // Captions are compared to the letter: three spaces stand before (Linked) on a document opened
    // by number, two when lines have just been drawn from a link.
    EXPECT_EQ(f.Caption(), "GRN For Process   (Linked)");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);  // no password asked
    EXPECT_EQ(f.CurrentState(), State::Viewing);
}

TEST_F(ProcessWindows, AReturnConvertsBackByTheFactorWhenAsked) {
    // Set before the product is picked, as that is when the line takes its second unit.
    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 10, Unit2Id = ? WHERE PrdId = ?", {kg, rod});
    R& f = Adding<R>("mnuGRNRet2");
    EXPECT_EQ(f.Caption(), "Returnable GRN");
    Keys(f, 1, R::colName, "Brass Rod\r");
    // Nothing is accepted yet, so the conversion is 0.000; accepting 4 makes it 4 * 10 = 40.000.
    // On this line a computed conversion shows three decimals and a typed one two.
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, R::colUnit2), f.Fg.TextMatrix(1, R::colConvQty)),
              std::make_tuple("Kg", "0.000"));
    Keys(f, 1, R::colChlQty, "5\r");
    Keys(f, 1, R::colRecQty, "5\r");
    Keys(f, 1, R::colAccQty, "4\r");
    EXPECT_EQ(f.Fg.Col(), R::colCode);  // after the acceptance, back to the code
    EXPECT_EQ(f.Fg.TextMatrix(1, R::colConvQty), "40.000");

    // Yes divides back: 25 / 10 = 2.500 goes to challan, received and accepted, and the 1 rejected
    // before is cleared. The No further down stores 30 and leaves 2.500 accepted.
    co.expectMsg("Do you want to convert first quantity as per conversion factor 10 ?", vbYes);
    Keys(f, 1, R::colConvQty, "25\r");
    for (int col : {R::colChlQty, R::colRecQty, R::colAccQty})
        EXPECT_EQ(f.Fg.TextMatrix(1, col), "2.500") << col;
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, R::colRejQty), f.Fg.TextMatrix(1, R::colConvQty)),
              std::make_tuple("0.000", "25.00"));
    EXPECT_EQ(f.Fg.Col(), R::colConvQty);
    co.expectMsg("Do you want to convert first quantity as per conversion factor 10 ?", vbNo);
    Keys(f, 1, R::colConvQty, "30\r");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, R::colAccQty), f.Fg.TextMatrix(1, R::colConvQty)),
              std::make_tuple("2.500", "30.00"));
    // A product without a second unit asks nothing.
    Keys(f, 2, R::colCode, "SN\r");
    Keys(f, 2, R::colChlQty, "3\r");
    Keys(f, 2, R::colRecQty, "3\r");
    Keys(f, 2, R::colAccQty, "3\r");
    Keys(f, 2, R::colConvQty, "7\r");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(2, R::colAccQty), f.Fg.TextMatrix(2, R::colConvQty)),
              std::make_tuple("3.00", "7.00"));

    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty5 = 30 AND Qty3 = 2.5 AND Unit2Id = " +
                    std::to_string(kg)),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 0"), 2);

    // The line was saved under factor 10 and is shown with 12, as the factor column follows the
    // product as it stands when the document is opened.
    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 12 WHERE PrdId = ?", {rod});
    Leave(f.TxtDocPrefix, "P");
    Leave(f.txtDocNo, "1");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, R::colFactor), f.Fg.TextMatrix(1, R::colConvQty)),
              std::make_tuple("12", "30.000"));
}

TEST_F(ProcessWindows, LinesLoadedFromADispatchKeepTheirProductsAndBalance) {
    P& f = Adding<P>("mnuGRNProc2");
    // Enter on the name of the empty line leaves the grid.
    user.cell(f.Fg, 1, P::colName);
    user.keys("\r");
    EXPECT_NE(ActiveControl(), &f.Fg);

    LoadFromDispatch(f, stores::kGrnForProcess);
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Caption(), "GRN For Process  (Linked)");
    EXPECT_EQ(f.strDocStts, "2");
    EXPECT_EQ(f.TxtOrderNo.Text(), "PO-9");
    for (int col : {P::colChlQty, P::colRecQty, P::colAccQty})
        EXPECT_EQ(f.Fg.TextMatrix(1, col), "10.000") << col;
    Keys(f, 1, P::colCode, "SN");
    EXPECT_EQ(f.Fg.TextMatrix(1, P::colCode), "BR");
    co.expectMsg("Quantity can not be more than balance quantity.");
    Keys(f, 1, P::colChlQty, "11\r");
    // Gives up the refused 11, so the cell goes back to 10, the quantity both LnkTrn3 rows are
    // counted with below.
    user.press(vbKeyEscape);
    Keys(f, 2, P::colRate, "4\r");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SttsId = '2' AND DocId = 172"), 1);
    // One row for the source, since both lines come from dispatch 50; LnkTrn3 has one for each
    // line.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2 WHERE TrnId = 50"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE Qty = 10"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocAmt = 40"), 1);
}

TEST_F(ProcessWindows, AReturnFromLinksAndALineRemovedRecomputeTheConversion) {
    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 10, Unit2Id = ? WHERE PrdId = ?", {kg, rod});
    R& f = Adding<R>("mnuGRNRet2");
    LoadFromDispatch(f, stores::kGrnProcessReturn);
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Caption(), "Returnable GRN  (Linked)");
    EXPECT_EQ(std::make_tuple(f.Fg.TextMatrix(1, R::colConvQty), f.Fg.TextMatrix(1, R::colUnit2)),
              std::make_tuple("100.000", "Kg"));

    co.expectMsg("Do you want to convert first quantity as per conversion factor 10 ?", vbNo);
    Keys(f, 1, R::colConvQty, "33\r");
    // Left unsaved, so number 1 is still free for the second window, and the first one is closed
    // before Open looks for a window of the same type.
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.CmdClose);

    // Typed lines: the second's typed conversion gives way when it moves up.
    R& g = Adding<R>("mnuGRNRet2");
    for (int row : {1, 2}) {
        Keys(g, row, R::colCode, "BR\r");
        Keys(g, row, R::colChlQty, "5\r");
        Keys(g, row, R::colRecQty, "5\r");
        Keys(g, row, R::colAccQty, "5\r");
    }
    // 7 is not what factor 10 gives for 5, so the value after the deletion tells whether it was
    // kept or worked out again.
    co.expectMsg("Do you want to convert first quantity as per conversion factor 10 ?", vbNo);
    Keys(g, 2, R::colConvQty, "7\r");
    EXPECT_EQ(g.Fg.TextMatrix(2, R::colConvQty), "7.00");
    user.cell(g.Fg, 1, R::colName);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    // Heading, one line and the empty one are left. The second line has moved up to row 1 and its
    // conversion is computed again, 5 * 10 = 50.000.
    ASSERT_EQ(g.Fg.Rows(), 3);
    EXPECT_EQ(g.Fg.TextMatrix(1, R::colConvQty), "50.000");
    // Emptied rejected: nothing rejected, all received accepted.
    Keys(g, 1, R::colRejQty, "2\r");
    EXPECT_EQ(g.Fg.TextMatrix(1, R::colAccQty), "3.000");
    user.cell(g.Fg, 1, R::colRejQty);
    // The Keys helper cannot enter an empty text, so a letter opens the cell's editor and its text
    // is cleared before Enter. The cleared cell counts as 0 rejected, and accepted goes from 3
    // back to the 5 received.
    user.keys("x");
    g.txtGrid.SetText("");
    user.keys("\r");
    EXPECT_EQ(std::make_tuple(g.Fg.TextMatrix(1, R::colRejQty), g.Fg.TextMatrix(1, R::colAccQty)),
              std::make_tuple("0.000", "5.000"));
}

}  // namespace
