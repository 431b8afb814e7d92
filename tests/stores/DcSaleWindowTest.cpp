// The dispatch window and the series settings walked as a store keeper works them.
#include "platform/ui/Input.h"
#include "shell/MDIKest.h"
#include "stores/frmDCSale.h"
#include "stores/frmGDNSr.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using F = frmDCSale;
using State = document::DocState;

namespace {

// Follows what the window shows and holds while a document is being entered, and what the series
// settings do to numbering. Stock, rates and options are put into the tables before the window is
// used, so each test states the figures its expectations come from.
class DcSaleWindow : public DispatchCompany {
protected:
    // A template because the same steps open both the dispatch window and the settings window. The
    // last loaded match is returned, so a second window of the same class can be opened while the
    // first stays open.
    template <class W = F>
    W& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        W* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<W*>(f)) last = w;
        return *last;
    }
    F& Sale() { return Open("mnuGDNSal2"); }
    F& Issue() { return Open("mnuIsuDept1"); }
    // The old text is selected so that the keys replace it, and Tab leaves the box, which starts
    // the lookup. With an empty text nothing is typed and the box is only entered and left.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Starts a document by its number instead of the New button. The number has to be free, as
    // only then does leaving the box bring the question answered Yes here. No party is entered.
    F& Adding(F& f, const std::string& no = "1") {
        Leave(f.TxtDocPrefix, "");
        co.expectMsg("Do you want to add new delivery challan?", vbYes);
        Leave(f.txtDocNo, no);
        EXPECT_EQ(f.CurrentState(), State::Adding);
        return f;
    }
    // Ends without Enter unless the caller adds "\r", so a test can look at a cell still being
    // edited.
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
};

TEST_F(DcSaleWindow, SeriesSettingsLoadSaveAndClose) {
    // Only kind 130 is in the series at first, which is why the process box alone is expected to
    // be ticked.
    Tick({130});
    auto& w = Open<frmGDNSr>("mnuGDNSet2");
    EXPECT_EQ(w.Caption(), "GDN Series Settings");
    EXPECT_EQ(w.chkProcess.Value(), vbChecked);
    EXPECT_EQ(w.chkSales.Value(), vbUnchecked);
    // Each click turns a box over: sales goes on, process goes off and resale goes on. The saved
    // series is therefore 128 and 131, with 130 gone, as the condition below shows.
    user.click(w.chkSales);
    user.click(w.chkProcess);
    user.click(w.chkResale);
    co.expectMsg("Setting saved successfully.");
    user.click(w.cmdSave);
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Informative message");
    EXPECT_FALSE(w.Loaded());
    EXPECT_EQ(GetGDNSrCond(131, Ctx().cnSet), "DocId = 128 or DocId = 131");

    // A save that fails writes nothing and leaves the window open.
    auto& failing = Open<frmGDNSr>("mnuGDNSet2");
    // Taking the table away makes the save fail in the database, not in a check of the window.
    co.exec(kSet, "ALTER TABLE GDNSr RENAME TO GDNSrAway");
    user.click(failing.chkOnLoan);
    co.expectMsgContaining(testing_support::MissingTableWords("GDNSr"));
    user.click(failing.cmdSave);
    EXPECT_TRUE(failing.Loaded());
    // The table has to be back before InSeries reads it. Kind 159, the one ticked in the failed
    // attempt, must not be found in it.
    co.exec(kSet, "ALTER TABLE GDNSrAway RENAME TO GDNSr");
    EXPECT_FALSE(stores::InSeries(Ctx().cnSet, Ctx().intNewId, 159));
    user.click(failing.cmdClose);

    // Close saves nothing.
    auto& again = Open<frmGDNSr>("mnuGDNSet2");
    // The sales box was ticked by the first save, so this click clears it. Kind 128 still being in
    // the series afterwards proves that the change was dropped.
    user.click(again.chkSales);
    user.click(again.cmdClose);
    EXPECT_TRUE(stores::InSeries(Ctx().cnSet, Ctx().intNewId, 128));
}

TEST_F(DcSaleWindow, NumbersOverTheSeriesAndTheNumberCheck) {
    // Kinds 128 and 130 now share one run of numbers. Its highest is 7, on the document of kind
    // 130, so the next number offered to a sale is 7 + 1 = 8, although the last sale itself is 5.
    Tick({128, 130});
    Dispatched(1, 130, "", 7, {rod});
    Dispatched(2, stores::kDispatchSale, "", 5, {rod});
    F& f = Sale();
    EXPECT_EQ(f.Caption(), "GDN For Sales");
    EXPECT_TRUE(f.TxtParty.Visible());
    EXPECT_FALSE(f.txtDept.Visible());

    Leave(f.TxtDocPrefix, "");
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    // Another kind's number: a notice, no question, no new document.
    co.expectMsg("This number is found in other document with common series.");
    Leave(f.txtDocNo, "7");
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Informative message");
    EXPECT_EQ(f.CurrentState(), State::Idle);

    // A shown dispatch's number comes back after No to a free one.
    Leave(f.txtDocNo, "5");
    // Number 5 belongs to the document stored under key 2, so the key shown proves which of the
    // two was loaded.
    EXPECT_EQ(f.lngTrnId, 2);
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    co.expectMsg("Do you want to add new delivery challan?", vbNo);
    Leave(f.txtDocNo, "9");
    EXPECT_EQ(f.txtDocNo.Text(), "5");
    EXPECT_EQ(f.lngTrnId, 2);

    // Only digits reach the number box.
    user.focus(f.txtDocNo);
    // The box is emptied directly, so what it holds afterwards comes from the keys alone: of
    // "1a./2" the letter, the point and the slash are dropped, and 12 remains.
    f.txtDocNo.SetText("");
    user.keys("1a./2");
    EXPECT_EQ(f.txtDocNo.Text(), "12");

    // Close asks with No preselected.
    co.expectMsg("Are you sure to Quit?", vbNo);
    user.click(f.CmdClose);
    EXPECT_EQ(co.dialogs.boxes().back().DefaultButton, 2);
    EXPECT_TRUE(f.Loaded());
}

TEST_F(DcSaleWindow, TheIssueTakesADepartmentForItsParty) {
    // A sale already has number 1. The issue can still start with 1 below, because the two kinds
    // are not in a common series.
    Dispatched(1, stores::kDispatchSale, "", 1, {rod});
    F& f = Issue();
    EXPECT_EQ(f.intLocDocId, stores::kIssueToDept);
    EXPECT_EQ(f.Caption(), "GDN For Sales");
    EXPECT_EQ(f.lblParty.Caption(), "Department");
    EXPECT_FALSE(f.TxtParty.Visible() || f.CboParty.Visible());
    EXPECT_TRUE(f.txtDept.Visible() && f.cboDept.Visible());
    EXPECT_EQ(f.cboDept.ListCount(), 2);

    // Not in a series: the issue numbers on its own beside the sale's 1.
    Adding(f);
    EXPECT_EQ(f.txtDocNo.Text(), "1");

    // The code is matched without regard to case or to the space after it. The box's Tag holds the
    // key of the chosen department.
    Leave(f.txtDept, "d1 ");
    EXPECT_EQ(f.cboDept.Text(), "Assembly");
    EXPECT_EQ(f.txtDept.Tag(), "1");
    co.expectMsg("There is no Dept with this code.");
    // An unknown code changes nothing: the department chosen before stays, in the Tag and in the
    // name box.
    Leave(f.txtDept, "D9");
    EXPECT_EQ(f.txtDept.Tag(), "1");
    EXPECT_EQ(f.cboDept.Text(), "Assembly");

    Leave(f.cboDept, "paint shop");
    EXPECT_EQ(f.txtDept.Text(), "D2");
    EXPECT_EQ(f.txtDept.Tag(), "2");
    // Yes to a name not in the list adds no department: none stays chosen.
    co.expectMsg("There is no Dept with this name.\n Do you want to add new one?", vbYes);
    // An unknown name acts differently from an unknown code: it clears the choice, so the document
    // is left with party 0 even though the answer was Yes.
    Leave(f.cboDept, "Stores");
    EXPECT_EQ(f.txtDept.Tag(), "");
    EXPECT_EQ(f.Doc().head.partyId, 0);
}

TEST_F(DcSaleWindow, ProductByCodeAndByNameFillTheLineOnce) {
    Move(1, rod, 10, Day(4, 2));
    // The rate is stored with ActId 0, so it is tied to no single customer and is found although
    // no party has been entered.
    co.exec(kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, SalRate) VALUES "
            "(1, ?, ?, '1', 0, ?, 40)",
            {Ctx().intNewId, rod, Day(4, 1)});
    F& f = Adding(Sale());
    co.expectMsg("There is no product with this code!");
    Keys(f, 1, F::colCode, "ZZ\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPrdId), "");

    // The refused code leaves the cell's editor open. It is put away here so that the next entry
    // starts from the cell again.
    f.txtGrid.SetVisible(false);
    Keys(f, 1, F::colCode, "br\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Brass Rod");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colStock), "10");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colUnit), "Nos");
    // Filling the entry row adds a new one below: the heading, the line and the next entry row
    // make three.
    EXPECT_EQ(f.Fg.Rows(), 3);

    // By name: one piece at the party's rate, with the stock.
    Keys(f, 1, F::colName, "Brass Rod\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "40.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "40.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colStock), "10");
    EXPECT_EQ(f.LblNet.Caption(), "40.00");
    // Choosing the product again on a line already filled must not add another entry row, so there
    // are still three.
    EXPECT_EQ(f.Fg.Rows(), 3);

    // Another product keeps the pack and remark, and starts again from one piece.
    f.Fg.SetTextMatrix(1, F::colQty, "4");
    f.Fg.SetTextMatrix(1, F::colRemark, "top shelf");
    f.Fg.SetTextMatrix(1, F::colPacks, "2");
    Keys(f, 1, F::colName, "Steel Nut\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colCode), "SN");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "1");
    // The only rate stored is the rod's, so the nut starts at zero.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "0.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRemark), "top shelf");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colPacks), "2");

    // On the entry row a product adds the next entry row.
    co.exec(kMst, "UPDATE PrtyWRate SET PrdId = ?", {nut});
    Keys(f, 1, F::colAmount, "5\r");
    Keys(f, 2, F::colName, "steel nut\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colRate), "40.00");
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(3, F::colSr), "3");
}

TEST_F(DcSaleWindow, SalesOrderRateUnderOptionSeven) {
    Options('0', '7');
    co.exec(kTrn,
            "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocDate, ActId) VALUES (1, ?, ?, 1, ?, ?)",
            {Ctx().intNewId, Ctx().intOldId, Day(4, 5), customer});
    // No party rate is stored in this test, so the 55 can only come from this order line. With one
    // piece the amount is 55.00 as well.
    co.exec(kTrn, "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Rate) VALUES (1, 1, 1, ?, 55)",
            {rod});
    F& f = Adding(Sale());
    Keys(f, 1, F::colName, "Brass Rod\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "55.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "55.00");
}

TEST_F(DcSaleWindow, QuantityAgainstStockAndTheColumnsThatFollow) {
    Options('2');
    Move(1, rod, 10, Day(4, 2));
    F& f = Adding(Sale());
    Leave(f.TxtParty, "C1");
    // Keys further along need a product and a quantity first.
    co.expectMsg("Please select the product first.");
    // No Enter is typed: the message comes as soon as a key is pressed in the cell, before any
    // value is entered.
    Keys(f, 1, F::colQty, "3");
    Keys(f, 1, F::colCode, "BR\r");
    co.expectMsg("Quantity can not be zero.");
    Keys(f, 1, F::colRate, "3");

    // The question is compared word for word, with its two spaces before the product, the stock to
    // two decimals and the quantity as typed.
    co.expectMsg(
        "The stock of  Brass Rod is 10.00 and you are trying to issue quantity is 12.\rDo you want to issue "
        "more "
        "than stock?",
        vbYes);
    Keys(f, 1, F::colQty, "12\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "12");
    EXPECT_EQ(f.dblStockQty, 10);
    // Typing the amount works the rate back from the quantity: 100 / 12 is 8.33 when rounded.
    // Typing the rate goes the other way, 12 x 10 = 120, and replaces the amount of 100.
    Keys(f, 1, F::colAmount, "100\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "8.33");
    Keys(f, 1, F::colRate, "10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "120.00");
    EXPECT_EQ(f.LblNet.Caption(), "120.00");

    // An emptied remark keeps what the cell held.
    Keys(f, 1, F::colRemark, "dry\r");
    // The key opens the editor over "dry" and leaves it uncommitted. The text is then emptied and
    // Enter pressed, which tests an empty entry and not one given up.
    Keys(f, 1, F::colRemark, "x");
    f.txtGrid.SetText("");
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRemark), "dry");

    // Before the save the question comes again; No stops with the row's quantity current.
    co.expectMsg(
        "In 1 row for product Brass Rod quantity in stock is 10.00 and quantity is 12.\rDo you want to issue "
        "more than stock?",
        vbNo);
    // Called directly and not through Save, so that its result can be seen: No returns false, and
    // a save would have to stop there.
    EXPECT_FALSE(f.CheckStockBeforeSave());
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), F::colQty);
}

TEST_F(DcSaleWindow, ARowWithoutAnAmountCannotBeLeftEvenWithRatesHidden) {
    // This setting for kind 128 takes the rate and amount columns away by giving them no width.
    // Their cells still exist and are still checked.
    co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (1, ?, 128, '2')",
            {Ctx().intNewId});
    F& f = Adding(Sale());
    EXPECT_EQ(f.Fg.ColWidth(F::colRate), 0);
    EXPECT_EQ(f.Fg.ColWidth(F::colAmount), 0);
    EXPECT_EQ(f.Fg.ColWidth(F::colPrdId), 0);
    EXPECT_EQ(f.Fg.ColWidth(F::colRemoval), 3000);
    Keys(f, 1, F::colCode, "BR\r");
    co.expectMsg("Amount should not be zero.");
    // The code alone gives no amount, so the move to row 2 is refused and the grid stays on row 1,
    // though the keeper cannot see the column at fault.
    user.cell(f.Fg, 2, F::colCode);
    EXPECT_EQ(f.Fg.Row(), 1);
}

TEST_F(DcSaleWindow, AStoreKeeperDispatchesAndIssuesFromTheMenu) {
    Options('2');
    Move(1, rod, 10, Day(4, 2));
    // This rate belongs to the one customer, so the party has to be entered before the product for
    // 20.00 to be found.
    co.exec(kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, SalRate) VALUES "
            "(1, ?, ?, '1', ?, ?, 20)",
            {Ctx().intNewId, rod, customer, Day(4, 1)});
    F& f = Sale();
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(f.CmdNew);
    EXPECT_EQ(f.CurrentState(), State::Adding);
    Leave(f.TxtParty, "c1");
    EXPECT_EQ(f.CboParty.Text(), "Ravi Traders");
    Keys(f, 1, F::colName, "Brass Rod\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "20.00");
    co.expectMsgContaining("Do you want to issue more than stock?", vbYes);
    // 15 is more than the 10 in stock, so the question comes. After Yes the amount is 15 x 20 =
    // 300.
    Keys(f, 1, F::colQty, "15\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), "300.00");
    EXPECT_EQ(f.LblNet.Caption(), "300.00");

    // The sale's window stays open with its unsaved line while the issue is entered, which is what
    // the last check depends on.
    F& g = Issue();
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(g.CmdNew);
    Leave(g.txtDept, "D2");
    EXPECT_EQ(g.cboDept.Text(), "Paint Shop");
    Keys(g, 1, F::colCode, "SN\r");
    // The nut has had no movement, so its stock is 0.00 and even 2 pieces bring the question.
    co.expectMsgContaining("The stock of  Steel Nut is 0.00", vbYes);
    Keys(g, 1, F::colQty, "2\r");
    Keys(g, 1, F::colRate, "7\r");
    EXPECT_EQ(g.LblNet.Caption(), "14.00");
    // The document is read from the window without saving it: the department stands as its party
    // with key 2 and code D2.
    const stores::Dispatch d = g.Doc();
    EXPECT_EQ(d.head.docId, stores::kIssueToDept);
    EXPECT_EQ(d.head.partyId, 2);
    EXPECT_EQ(d.partyCode, "D2");
    // The entry row below the line is not part of the document, so there is one line only. The
    // test stops here if there is none, because the next checks read the first.
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].prdId, nut);
    EXPECT_EQ(d.lines[0].amount, 14);
    // Each window keeps its own kind and lines.
    EXPECT_EQ(f.Doc().lines[0].qty, 15);
}

}  // namespace
