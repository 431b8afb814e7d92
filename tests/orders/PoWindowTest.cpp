// The purchase order window walked as a buyer works it: the entry-form
// choice, the number series, the date kept in the year, the vendor, and the
// line grid with packing, duty, cesses and the sales tax.
#include "masters/MastersForms.h"
#include "masters/frmActMst.h"
#include "orders/OrdersForms.h"
#include "orders/frmPO.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "shell/LibFun01.h"
#include "shell/MDIKest.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using State = document::DocState;

namespace {

// Setup for tests that work the purchase order window by keys and clicks. Adding brings it to a
// new order dated inside the year, and the tests go on from there to the vendor, the grid and
// saving. Expected boxes are queued before the key that raises them.
class PoWindow : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    PoWindow() {
        co.exec(kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, ?, ?, "
                "'mnuPurOrd1', 'frmPO')",
                {Ctx().intNewId, Ctx().intOldId});
        // The rod: ACME's purchase rate 1000, duty 10, VAT 4, CST 2, cess 2;
        // a VAT of 12.5 from next month on.
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, PurRate) VALUES "
            "(1, ?, ?, '2', ?, '2020-01-01', 1000)",
            {Ctx().intNewId, rod, acme});
        // Counted from today, so the table holds two VAT rates for the rod with different start
        // dates. The totals below expect 4, the rate in force at the order date.
        const std::string later = kv::Date::Today().AddDays(30).ToIso();
        // Tax 1 is the duty, 2 the VAT, 3 the CST and 7 the cess; rows 2 and 5 differ only in key,
        // date and rate.
        co.exec(
            kMst,
            "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
            "(1, ?, ?, '2020-01-01', 1, 10), (2, ?, ?, '2020-01-01', 2, 4), (3, ?, ?, '2020-01-01', 3, 2), "
            "(4, ?, ?, '2020-01-01', 7, 2), (5, ?, ?, ?, 2, 12.5)",
            {Ctx().intNewId, rod, Ctx().intNewId, rod, Ctx().intNewId, rod, Ctx().intNewId, rod,
             Ctx().intNewId, rod, later});
    }
    frmPO& Open() {
        user.menu(*MainWindow().Menu("mnuPO2"));
        return dynamic_cast<frmPO&>(GetForm("frmPO"));
    }
    // Selects everything first so that typing replaces it; an empty text needs the Delete key,
    // since typing nothing would leave the old value.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        if (text.empty())
            user.press(vbKeyDelete);
        else
            user.keys(text);
        user.press(vbKeyTab);
    }
    // The question about a new order comes from leaving the number box, so the answer is queued
    // just before it. Pass false to leave the vendor empty for tests that enter it themselves.
    frmPO& Adding(bool vendor = true) {
        frmPO& f = Open();
        Leave(f.TxtDocPrefix, "PO");
        co.expectMsg("Do you want to add new Purchase Order?", vbYes);
        Leave(f.TxtDocNo, "1");
        EXPECT_EQ(f.CurrentState(), State::Adding);
        f.DTPOrder.SetValue(Ctx().dtYrFr.AddDays(10));
        if (vendor) Leave(f.TxtParty, "AC1");
        return f;
    }
    // Walks the columns from quantity to total, so the expected lists depend on the column order:
    // a column added between them shifts each later value.
    static std::vector<std::string> PoCells(const frmPO& f, int row) {
        std::vector<std::string> out;
        for (int c = OrderFrame::cQty; c <= frmPO::pTotal; ++c) out.push_back(f.fg.TextMatrix(row, c));
        return out;
    }
};

TEST_F(PoWindow, OpensFromTheEntryFormChoiceOnce) {
    frmPO& f = Open();
    EXPECT_EQ(f.Caption(), "Purchase Order");
    EXPECT_EQ(f.Width(), 11900);
    EXPECT_EQ(f.Height(), 7275);
    EXPECT_EQ(f.lblParty.Caption(), "Vendor");
    EXPECT_EQ(f.lblET.Caption(), "Education Tax");
    EXPECT_EQ(f.fg.Cols(), 31);
    // The headings carry padding, so they are trimmed before comparing.
    EXPECT_EQ(kv::Trim(f.fg.TextMatrix(0, frmPO::pPackVal)), "Pack Chrg Val");
    EXPECT_EQ(kv::Trim(f.fg.TextMatrix(0, frmPO::pRemark)), "Remark");
    // These columns are hidden by a width of 0 but still hold values that the code reads, such as
    // the product key and the duty flag.
    for (int c = frmPO::pUnitId; c <= frmPO::pDutyFlag; ++c) EXPECT_EQ(f.fg.ColWidth(c), 0) << c;
    EXPECT_NE(f.fg.ColWidth(frmPO::pRemark), 0);
    EXPECT_TRUE(f.ExciseManual());  // no settings row
    user.menu(*MainWindow().Menu("mnuPO2"));
    int copies = 0;
    // Adds one for each loaded window of this type, so a second menu click that opened another
    // copy would give 2.
    for (Form* w : LoadedForms()) copies += dynamic_cast<frmPO*>(w) != nullptr;
    EXPECT_EQ(copies, 1);
}

TEST_F(PoWindow, SeriesDateVendorAndNumberLimits) {
    Order(1, "AB", 1, orders::kPurchaseOrder);
    Order(2, "AB", 5, orders::kSalesOrder);
    frmPO& f = Open();
    // The purchase orders' prefix and series; a sales order's number is free here.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "AB");
    Leave(f.TxtDocPrefix, "ab");
    // The highest purchase order number under the prefix is 1, so 2 is offered; counting the sales
    // order's 5 would give 6. The prefix was typed in small letters and still finds the series.
    EXPECT_EQ(f.TxtDocNo.Text(), "2");
    co.expectMsg("Order No is too large.");
    // Beyond 2147483647, the largest signed 32-bit number. The focus must stay in the box so that
    // the number can be corrected.
    Leave(f.TxtDocNo, "3000000000");
    EXPECT_EQ(f.ActiveControl(), &f.TxtDocNo);
    // No with no order in hand empties both boxes.
    co.expectMsg("Do you want to add new Purchase Order?", vbNo);
    Leave(f.TxtDocNo, "5");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Question");
    EXPECT_EQ(f.TxtDocNo.Text(), "");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");

    // Opening again after the unload starts from a fresh window; the old reference is not used
    // from here on.
    f.Unload();
    frmPO& g = Adding(false);
    EXPECT_EQ(g.CboType.Text(), "");
    // A date after the year moves to its last day.
    user.focus(g.DTPOrder);
    g.DTPOrder.SetValue(Ctx().dtYrTo.AddDays(1));
    // The check runs when the date box is left, so the box takes the focus first and Tab raises
    // the message.
    co.expectMsg("Date is after the selected financial year. " + Ctx().dtYrTo.Format("dd-mm-yyyy") +
                 " will be assigned.");
    user.press(vbKeyTab);
    EXPECT_EQ(g.DTPOrder.Value(), Ctx().dtYrTo);

    co.expectMsg("There is no vendor with this code.");
    Leave(g.TxtParty, "ZZ");
    EXPECT_EQ(co.dialogs.lastBox().Title, "");
    Leave(g.TxtParty, "AC1");
    EXPECT_EQ(g.CboParty.Text(), "ACME TRADERS");
}

TEST_F(PoWindow, LineByCodeWorkedOutAsTheUnit) {
    Set1(2, "000000000");
    // The settings are stored before the window opens. With them the duty is not manual, whereas
    // the opening test, which has no settings row, finds it manual.
    co.exec(kSet, "UPDATE DocSet SET ERPDocType = '2', LocId = ? WHERE DocId = 2", {Ctx().intLocId});
    frmPO& f = Adding();
    EXPECT_FALSE(f.ExciseManual());
    user.cell(f.fg, 1, OrderFrame::cCode);
    user.keys("br\r");
    EXPECT_EQ(f.fg.TextMatrix(1, OrderFrame::cName), "Brass Rod");
    EXPECT_EQ(f.fg.TextMatrix(2, OrderFrame::cSr), "2");
    user.cell(f.fg, 1, OrderFrame::cQty);
    // Enter carries the cursor from the quantity to the rate, so both are entered in one run.
    user.keys("10\r100\r");
    user.cell(f.fg, 1, frmPO::pDiscRate);
    // 5 goes into the discount rate, the next Enter passes over its value, 2 goes into the packing
    // rate, and the last Enter passes over the packing value. That ends on the duty kind, as
    // checked below.
    user.keys("5\r\r2\r\r");
    // "ST" in the duty kind: its flag, no amount moves.
    ASSERT_EQ(f.fg.Col(), frmPO::pDutyKind);
    // A space opens the list over the cell, and Enter writes the chosen entry back.
    user.keys(" ");
    f.CmbEDST.SetListIndex(1);
    user.keys("\r");
    EXPECT_EQ(f.fg.TextMatrix(1, frmPO::pDutyKind), "ST");
    EXPECT_EQ(f.fg.TextMatrix(1, frmPO::pDutyFlag), "1");
    user.cell(f.fg, 1, frmPO::pTaxType);
    user.keys(" ");
    f.CboTax.SetListIndex(0);
    user.keys("\r");

    // The expected line is worked out by the order rules themselves, from the same entries in the
    // same order, starting with quantity 1 at the vendor's rate of 1000. The window must not
    // calculate differently from them.
    orders::OrderLine l{.qty = 1, .rate = 1000, .prdId = 1};
    const orders::PoRules rules{};
    for (auto [cell, v] : std::vector<std::pair<orders::PoCell, double>>{{orders::PoCell::Qty, 10},
                                                                         {orders::PoCell::Rate, 100},
                                                                         {orders::PoCell::DiscRate, 5},
                                                                         {orders::PoCell::PackRate, 2}})
        orders::EnterPoCell(l, cell, v, rules);
    orders::SetPoTaxType(l, "VAT", [](int kind, double) { return kind == orders::kVatTax ? 4.0 : 0.0; });
    // Amount 10 x 100 = 1000.00; the discount of 5 percent takes 50.00; packing is 2 percent of
    // the remaining 950, 19.00. Tax and total are taken from the rules' result.
    EXPECT_EQ(PoCells(f, 1),
              (std::vector<std::string>{"10", "100.00", "1000.00", "5.00", "50.00", "2.00", "19.00", "ST",
                                        "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "VAT", "4.00",
                                        FormatDec(l.sTaxVal, 2), FormatDec(l.total, 2)}));
    EXPECT_EQ(f.LblNetAmt.Caption(), FormatDec(l.total, 2));
    EXPECT_EQ(f.LblNetAmt1.Caption(), f.LblNetAmt.Caption());
    EXPECT_EQ(f.lblPack.Caption(), "19");

    // Enter on the remark goes to the code of the next row.
    user.cell(f.fg, 1, frmPO::pRemark);
    user.keys("\r");
    EXPECT_EQ(f.fg.Row(), 2);
    EXPECT_EQ(f.fg.Col(), OrderFrame::cCode);

    user.cell(f.fg, 1, OrderFrame::cName);
    co.expectMsg("Are you sure to delete the product?", vbNo);
    user.press(vbKeyDelete);
    // The second button is the default, and after No the heading, the line and the blank row are
    // all still there.
    EXPECT_EQ(co.dialogs.lastBox().DefaultButton, 2);
    EXPECT_EQ(f.fg.Rows(), 3);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.fg.Rows(), 2);
    // With the line removed, row 1 is the blank entry row, so its product key must be empty and
    // the net back at zero.
    EXPECT_EQ(f.fg.TextMatrix(1, frmPO::pPrdId), "");
    EXPECT_EQ(f.LblNetAmt.Caption(), "0.00");
}

TEST_F(PoWindow, ProductByNameAndTheKeysRefusals) {
    frmPO& f = Adding();
    // The unit cell takes no typing until the row has a product.
    user.cell(f.fg, 1, OrderFrame::cUnit);
    co.expectMsg("Please select the product first.");
    user.keys("N");
    user.cell(f.fg, 1, OrderFrame::cName);
    // Worked from 1 x 1000: duty 10 percent = 100.00, cess 2 percent of the duty = 2.00, VAT 4
    // percent of 1102.00 = 44.08, total 1146.08.
    user.keys("brass rod\r");
    // Placed by name: duty and cess at the order date, the tax on a base that holds the cess.
    EXPECT_EQ(PoCells(f, 1), (std::vector<std::string>{"1", "1000.00", "1000.00", "0.00", "0.00", "0.00",
                                                       "0.00", "", "10.00", "100.00", "2.00", "2.00", "0.00",
                                                       "0.00", "VAT", "4.00", "44.08", "1146.08"}));
    EXPECT_EQ(f.TxtETRate.Text(), "2.00");
    EXPECT_EQ(f.TxtETVal.Text(), "2.00");
    EXPECT_EQ(f.LblNetAmt1.Caption(), "1146.08");
    EXPECT_EQ(f.lblECess.Caption(), "2");

    // The cell is emptied directly, past the window's own entry rules, to reach a line whose tax
    // rate has no type to belong to. The quantity is emptied in the same way below.
    f.fg.SetTextMatrix(1, frmPO::pTaxType, "");
    user.cell(f.fg, 1, frmPO::pTaxRate);
    co.expectMsg("Please select Tax Type");
    user.keys("5");
    f.fg.SetTextMatrix(1, OrderFrame::cQty, "");
    user.cell(f.fg, 1, frmPO::pRate);
    co.expectMsg("Please enter quantity of product.");
    user.keys("5");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
}

TEST_F(PoWindow, OpenQuantityKeepsAmountCellsClosed) {
    frmPO& f = Adding();
    user.cell(f.fg, 1, OrderFrame::cName);
    user.keys("brass rod\r");
    user.click(f.ChOpen);
    EXPECT_EQ(f.fg.TextMatrix(1, OrderFrame::cQty), "Open");
    // With the quantity open there is nothing to multiply, so the total drops to zero while the
    // product stays.
    EXPECT_EQ(f.fg.TextMatrix(1, frmPO::pTotal), "0.00");
    // Not every value column is closed: the packing value and the last one listed still accept
    // typing, as do the rates.
    const struct {
        int col;
        bool opens;
    } cases[] = {{OrderFrame::cQty, false}, {frmPO::pAmount, false},  {frmPO::pDiscVal, false},
                 {frmPO::pEDVal, false},    {frmPO::pECVal, false},   {frmPO::pTaxVal, false},
                 {frmPO::pRate, true},      {frmPO::pDiscRate, true}, {frmPO::pPackRate, true},
                 {frmPO::pPackVal, true},   {frmPO::pHECVal, true}};
    for (const auto& c : cases) {
        user.cell(f.fg, 1, c.col);
        user.keys("1");
        EXPECT_EQ(f.txtGrid.Visible(), c.opens) << c.col;
        // Escape closes the editor without keeping the 1, so the next case starts with no editor
        // showing.
        if (f.txtGrid.Visible()) user.press(vbKeyEscape);
    }
}

TEST_F(PoWindow, SavedAndShownAgain) {
    frmPO& f = Adding();
    user.cell(f.fg, 1, OrderFrame::cName);
    user.keys("brass rod\r");
    user.cell(f.fg, 1, frmPO::pRemark);
    user.keys("urgent\r");
    Leave(f.TxtJW, "O'Neil's job");  // job work takes an apostrophe
    user.click(f.cmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // The header is stored with an amount of 0 although the window shows 1146.08, so the net seen
    // after loading has to come from the lines.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SPOrd WHERE DocId = 2 AND DocAmt = 0 AND OrdIsOpen = '2'"),
              1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SPOrdDet WHERE PrdExt3 = '2' AND DRemark = 'urgent'"), 1);
    // The doubled apostrophes are SQL quoting; the stored text has single ones, exactly as typed.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SPOrd WHERE IdMark1 = 'O''Neil''s job' AND OrdType = ''"),
              1);
    Leave(f.TxtDocPrefix, "PO");
    Leave(f.TxtDocNo, "1");
    // Entering a number that exists loads the order without the question, and the cells must equal
    // those shown before the save.
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(PoCells(f, 1), (std::vector<std::string>{"1", "1000.00", "1000.00", "0.00", "0.00", "0.00",
                                                       "0.00", "", "10.00", "100.00", "2.00", "2.00", "0.00",
                                                       "0.00", "VAT", "4.00", "44.08", "1146.08"}));
    EXPECT_EQ(f.fg.TextMatrix(1, frmPO::pRemark), "urgent");
    EXPECT_EQ(f.LblNetAmt1.Caption(), "1146.08");

    // A missing vendor is the second check.
    co.expectMsg("Do you want to add new Purchase Order?", vbYes);
    user.click(f.cmdNew);
    // The date is set inside the year so that the first check passes and the save stops at the
    // missing vendor.
    f.DTPOrder.SetValue(Ctx().dtYrFr);
    co.expectMsg("Select Vendor name.");
    user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
}

TEST_F(PoWindow, AnUnknownVendorIsAddedInTheAccountMaster) {
    frmPO& f = Adding(false);
    co.expectMsg("There is no vendor with this name.\n Do you want to add new one?", vbYes);
    Leave(f.CboParty, "New Supplier");
    EXPECT_EQ(co.dialogs.lastBox().Title, "");
    auto& master = dynamic_cast<frmActMst&>(GetForm("frmActMst"));
    // Stops the test here if the master was not opened, before its boxes are read. The typed name
    // is expected there in capitals.
    ASSERT_TRUE(master.Loaded());
    EXPECT_EQ(master.txtActName.Text(), "NEW SUPPLIER");
    EXPECT_EQ(master.cmbGrp.Text(), "Sundry Debtors");
    // The account is stored directly instead of through the master window. Leaving the name again
    // must then find it despite the different case, without a second question.
    const long supplier = co.addAccount("NEW SUPPLIER", 4);
    Leave(f.CboParty, "New Supplier");
    // The tag of the code box holds the chosen vendor's key as text.
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(supplier));
}

}  // namespace
