// The sales order's line grid typed as a clerk types it: products by code and
// name, the cell checks, the keys' refusals, lines removed, the open quantity
// and the education cess.
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "orders/frmSO.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using F = frmSO;
using State = document::DocState;

namespace {

class SoGrid : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    SoGrid() {
        // The rod: general rate 100, ACME's 120, duty 16, VAT 4, CST 2, cess 2; a
        // VAT of 12.5 from next month on. The nut has neither rate nor tax.
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, SalRate) VALUES "
            "(1, ?, ?, '1', 0, '2020-01-01', 100), (2, ?, ?, '2', ?, '2020-01-01', 120)",
            {Ctx().intNewId, rod, Ctx().intNewId, rod, acme});
        const std::string later = kv::Date::Today().AddDays(30).ToIso();
        co.exec(
            kMst,
            "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
            "(1, ?, ?, '2020-01-01', 1, 16), (2, ?, ?, '2020-01-01', 2, 4), (3, ?, ?, '2020-01-01', 3, 2), "
            "(4, ?, ?, '2020-01-01', 7, 2), (5, ?, ?, ?, 2, 12.5)",
            {Ctx().intNewId, rod, Ctx().intNewId, rod, Ctx().intNewId, rod, Ctx().intNewId, rod,
             Ctx().intNewId, rod, later});
    }
    F& Adding(bool party = true) {
        user.menu(*MainWindow().Menu("mnuSO2"));
        F& f = dynamic_cast<F&>(GetForm("frmSO"));
        user.focus(f.TxtDocPrefix);
        user.keys("SO");
        user.press(vbKeyTab);
        co.expectMsg("Do you want to add new Sales Order?", vbYes);
        user.keys("\r");
        EXPECT_EQ(f.CurrentState(), State::Adding);
        f.DTPOrder.SetValue(Day(6, 1));  // a day of the open year
        if (party) {
            user.focus(f.TxtParty);
            user.keys("AC1");
            user.press(vbKeyTab);
        }
        return f;
    }
    // The row's cells from the quantity to the total.
    static std::vector<std::string> Cells(const F& f, int row) {
        std::vector<std::string> out;
        for (int c = F::cQty; c <= F::cTotal; ++c) out.push_back(f.fg.TextMatrix(row, c));
        return out;
    }
    std::string LastTitle() const { return co.dialogs.lastBox().Title; }
};

TEST_F(SoGrid, CodeQuantityAndRateWorkTheLineAndFooterOut) {
    F& f = Adding();
    user.cell(f.fg, 1, F::cCode);
    user.keys("br\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cCode), "br");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cName), "Brass Rod");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cUnit), "Nos");
    // ACME's own rate, the duty and the VAT in force today (not next month's).
    EXPECT_EQ(Cells(f, 1),
              (std::vector<std::string>{"1", "120.00", "0.00", "0.00", "120.00", "0.00", "0.00", "16.00",
                                        "19.20", "139.20", "VAT", "4.00", "5.57", "144.77"}));
    EXPECT_EQ(f.TxtETRate.Text(), "2.00");
    EXPECT_EQ(f.TxtETVal.Text(), "0.38");
    EXPECT_EQ(f.fg.TextMatrix(2, F::cSr), "2");
    EXPECT_EQ(f.fg.Col(), F::cName);
    user.keys("\r\r");
    ASSERT_EQ(f.fg.Col(), F::cQty);
    user.keys("10\r100\r");
    EXPECT_EQ(f.fg.Col(), F::cAddRate);
    EXPECT_EQ(Cells(f, 1),
              (std::vector<std::string>{"10", "100.00", "0.00", "0.00", "1000.00", "0.00", "0.00", "16.00",
                                        "160.00", "1160.00", "VAT", "4.00", "46.40", "1206.40"}));
    EXPECT_EQ(f.lblTotQty.Caption(), "10");
    EXPECT_EQ(f.lblTotAmt.Caption(), "1000.00");
    EXPECT_EQ(f.lblTotED.Caption(), "160.00");
    EXPECT_EQ(f.LblNetAmt.Caption(), "1206.40");
    EXPECT_EQ(f.TxtETVal.Text(), "3.20");
    EXPECT_EQ(f.LblNetAmt1.Caption(), "1209.60");

    // Enter on the total goes to the code of the next row.
    user.cell(f.fg, 1, F::cTotal);
    user.keys("\r");
    EXPECT_EQ(f.fg.Row(), 2);
    EXPECT_EQ(f.fg.Col(), F::cCode);

    // Delete on the name, No: nothing goes.
    user.cell(f.fg, 1, F::cName);
    co.expectMsg("Are you sure to delete the product?", vbNo);
    user.press(vbKeyDelete);
    EXPECT_EQ(co.dialogs.lastBox().DefaultButton, 2);
    EXPECT_EQ(f.fg.TextMatrix(1, F::cName), "Brass Rod");
    EXPECT_EQ(f.fg.Rows(), 3);
}

TEST_F(SoGrid, RightAndEndStopAtTheLastShownColumnOfEachGrid) {
    F& f = Adding();
    for (FlexGrid* g : {&f.fg, &f.fgTerm}) {
        user.cell(*g, 1, 1);
        user.press(vbKeyEnd);
        const int last = g->Col();
        EXPECT_NE(g->ColWidth(last), 0) << g->Name();
        user.press(vbKeyRight);
        EXPECT_EQ(g->Col(), last) << g->Name();
        for (int c = last + 1; c < g->Cols(); ++c) EXPECT_EQ(g->ColWidth(c), 0) << g->Name() << " " << c;
    }
    EXPECT_EQ(f.fgTerm.Col(), F::tValue);
}

TEST_F(SoGrid, ProductsByNameAndTheirLookUps) {
    Set1(161, "0000000001");  // zero duty allowed
    F& f = Adding(false);
    user.cell(f.fg, 1, F::cName);
    user.keys("  brass rod \r");  // the first blank brings the (empty) cell's text
    EXPECT_EQ(f.fg.TextMatrix(1, F::cName), " brass rod ");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cRate), "100.00");  // no party: the general rate
    EXPECT_EQ(f.fg.Col(), F::cUnit);

    // The nut has no rate and no tax; a new product resets quantity and tax type.
    user.cell(f.fg, 1, F::cTaxType);
    user.keys(" ");
    f.CboTax.SetListIndex(1);
    user.keys("\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cTaxType), "CST");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cTaxRate), "2.00");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cTaxVal), "2.32");
    user.cell(f.fg, 1, F::cDiscRate);
    user.keys("10\r");
    user.cell(f.fg, 1, F::cName);
    user.keys("steel nut\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cRate), "0.00");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cTaxType), "VAT");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cDiscRate), "10.00");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cQty), "1");
    EXPECT_EQ(f.TxtETRate.Text(), "0.00");  // line 1's product has no cess
    EXPECT_EQ(f.fg.Rows(), 3);              // the line had a product: no second entry row
    // Zero duty lets the line be left, yet the duty value and on still take no key.
    user.cell(f.fg, 1, F::cEDVal);
    co.expectMsg("Excise Duty rate can not be zero.");
    user.keys("1");

    user.cell(f.fg, 2, F::cName);
    co.expectMsg("The following product not found in master.\nBolt");
    user.keys("Bolt\r");
    EXPECT_EQ(LastTitle(), "Informative message");
    EXPECT_EQ(f.fg.OpenEditor(), &f.CboPrd);
    user.press(vbKeyEscape);

    user.cell(f.fg, 2, F::cCode);
    co.expectMsg("There is no product with this code!");
    user.keys("ZZ\r");
    EXPECT_EQ(LastTitle(), "Validation message");
    EXPECT_EQ(f.fg.OpenEditor(), &f.txtGrid);
    user.press(vbKeyEscape);

    // A unit changes the unit only.
    const long kgs = co.addUnit("Kgs");
    user.cell(f.fg, 1, F::cUnit);
    co.expectMsg("The following Unit not found in master.\nGross");
    user.keys("Gross\r");
    f.CboUnit.SetText("kgs");
    user.keys("\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cUnit), "kgs");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cUnitId), std::to_string(kgs));
    EXPECT_EQ(f.fg.TextMatrix(1, F::cRate), "0.00");
}

TEST_F(SoGrid, ProductsFromTheCodeList) {
    Ctx().intPrdByCode = 1;
    F& f = Adding();
    user.cell(f.fg, 1, F::cCode);
    user.keys("z");
    EXPECT_EQ(f.fg.OpenEditor(), &f.cmbPrdCode);
    co.expectMsg("The following product not found in master.\nzz");
    user.keys("z\r");
    EXPECT_EQ(LastTitle(), "Informative message");
    f.cmbPrdCode.SetText("br");
    user.keys("\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cCode), "br");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cName), "Brass Rod");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cRate), "120.00");
    EXPECT_EQ(f.fg.Col(), F::cCode);
    EXPECT_EQ(f.fg.Rows(), 3);
}

TEST_F(SoGrid, KeysTheGridRefuses) {
    F& f = Adding();
    user.cell(f.fg, 1, F::cUnit);
    co.expectMsg("Please select the product first.");
    user.keys("a");
    EXPECT_EQ(LastTitle(), "Validation message");
    EXPECT_EQ(f.fg.OpenEditor(), nullptr);

    user.cell(f.fg, 1, F::cName);
    user.keys("steel nut\r");
    // The nut has no duty: nothing from the duty value on, and the line may not be left.
    user.cell(f.fg, 1, F::cTaxRate);
    co.expectMsg("Excise Duty rate can not be zero.");
    user.keys("4");
    EXPECT_EQ(LastTitle(), "Message");
    co.expectMsg("Excise Duty rate can not be zero.");
    user.cell(f.fg, 2, F::cCode);
    EXPECT_EQ(f.fg.Row(), 1);

    // A letter opens a numeric editor empty and is dropped later; "/" is kept.
    user.cell(f.fg, 1, F::cRate);
    user.keys("a1x/");
    EXPECT_EQ(f.txtGrid.Text(), "1/");
    user.press(vbKeyEscape);
    // Zero is refused silently where it must be greater.
    user.cell(f.fg, 1, F::cEDRate);
    user.keys("0\r");
    EXPECT_EQ(f.fg.OpenEditor(), &f.txtGrid);
    user.keys("\b5\r");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cEDRate), "5.00");
    // A discount value on a line without amount.
    user.cell(f.fg, 1, F::cDiscVal);
    co.expectMsg("Amount is zero.");
    user.keys("3\r");
    EXPECT_EQ(LastTitle(), "validation Message");
    user.press(vbKeyEscape);

    f.fg.SetTextMatrix(1, F::cQty, "");
    user.cell(f.fg, 1, F::cRate);
    co.expectMsg("Please enter quantity of product.");
    user.keys("5");
    EXPECT_EQ(LastTitle(), "Validation Message");
    f.fg.SetTextMatrix(1, F::cQty, "2");
    f.fg.SetTextMatrix(1, F::cTaxType, "");
    user.cell(f.fg, 1, F::cTaxRate);
    co.expectMsg("Please select Tax Type");
    user.keys("5");

    f.fg.SetTextMatrix(1, F::cQty, "0");
    co.expectMsg("Quantity should not be zero.");
    user.cell(f.fg, 2, F::cCode);
    EXPECT_EQ(f.fg.Row(), 1);
}

TEST_F(SoGrid, RemovingLinesKeepsTheNumbering) {
    F& f = Adding();
    for (int row = 1; row <= 3; ++row) {
        user.cell(f.fg, row, F::cCode);
        user.keys("BR\r");
        user.cell(f.fg, row, F::cQty);
        user.keys(std::to_string(row) + "\r");
    }
    EXPECT_EQ(f.lblTotQty.Caption(), "6");
    user.cell(f.fg, 2, F::cCode);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.fg.Rows(), 4);
    EXPECT_EQ(f.fg.TextMatrix(2, F::cQty), "3");
    EXPECT_EQ(f.fg.TextMatrix(3, F::cSr), "3");
    EXPECT_EQ(f.fg.TextMatrix(3, F::cPrdId), "");
    EXPECT_EQ(f.lblTotQty.Caption(), "4");
    EXPECT_EQ(f.lblTotAmt.Caption(), "480.00");

    // An emptied name removes a middle line without a question.
    user.cell(f.fg, 1, F::cName);
    user.keys(" ");
    f.CboPrd.SetText("");
    user.cell(f.fg, 1, F::cQty);
    EXPECT_EQ(f.fg.Rows(), 3);
    EXPECT_EQ(f.fg.TextMatrix(1, F::cQty), "3");
    EXPECT_EQ(f.fg.TextMatrix(2, F::cSr), "2");
}

TEST_F(SoGrid, OpenQuantityAndTheCessBoxes) {
    F& f = Adding();
    user.cell(f.fg, 1, F::cCode);
    user.keys("BR\r");
    user.cell(f.fg, 1, F::cQty);
    user.keys("5\r");
    user.click(f.ChOpen);
    EXPECT_EQ(Cells(f, 1),
              (std::vector<std::string>{"Open", "120.00", "0.00", "0.00", "0.00", "0.00", "0.00", "16.00",
                                        "0.00", "0.00", "VAT", "4.00", "0.00", "0.00"}));
    EXPECT_EQ(f.lblTotQty.Caption(), "0");
    user.cell(f.fg, 2, F::cCode);
    user.keys("BR\r");
    EXPECT_EQ(f.fg.TextMatrix(2, F::cQty), "Open");
    EXPECT_EQ(f.fg.TextMatrix(2, F::cEDRate), "16.00");
    EXPECT_EQ(f.fg.TextMatrix(2, F::cAmount), "0.00");
    // The quantity cell takes no key while the box is ticked.
    user.cell(f.fg, 2, F::cQty);
    user.keys("7");
    EXPECT_EQ(f.fg.OpenEditor(), nullptr);
    // The value box takes no key without duty.
    user.focus(f.TxtETVal);
    user.keys("9");
    EXPECT_EQ(f.TxtETVal.Text(), "0.00");

    user.click(f.ChOpen);
    EXPECT_EQ(f.fg.TextMatrix(1, F::cQty), "1");
    EXPECT_EQ(f.fg.TextMatrix(1, F::cTotal), "144.77");
    EXPECT_EQ(f.lblTotED.Caption(), "38.40");
    EXPECT_EQ(f.TxtETVal.Text(), "0.77");
    // A value typed gives the rate.
    user.focus(f.TxtETVal);
    user.keys("3.84");
    user.press(vbKeyTab);
    EXPECT_EQ(f.TxtETRate.Text(), "10.00");
    EXPECT_EQ(f.LblNetAmt1.Caption(), "293.38");
}

TEST_F(SoGrid, ViewModeTakesNoKeys) {
    Order(1, "SO", 1);
    user.menu(*MainWindow().Menu("mnuSO2"));
    F& f = dynamic_cast<F&>(GetForm("frmSO"));
    user.focus(f.TxtDocPrefix);
    user.keys("SO");
    user.press(vbKeyTab);
    user.keys("1");
    user.press(vbKeyTab);
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    f.fg.SetEnabled(true);
    user.cell(f.fg, 1, F::cQty);
    user.keys("4");
    user.press(vbKeyDelete);
    EXPECT_EQ(f.fg.OpenEditor(), nullptr);
    EXPECT_EQ(f.fg.TextMatrix(1, F::cQty), "10");
    EXPECT_EQ(f.lblTotAmt.Caption(), "50.00");
}

}  // namespace
