// The daily stock account window, which nothing opens, walked as its opener
// would show it.
#include <gtest/gtest.h>

#include <string>

#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"
#include "stock/DailyStockWindow.h"
#include "stock/StockForms.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// Supplies one product with a receipt of 20 and a sale of 10, enough to tell a line that prints
// from one that doesn't. The preview handler keeps the text of the last document in previewed,
// where the tests search it.
class DailyStockWindow : public testing_support::InArea<RegisterStockForms> {
protected:
    DailyStockWindow() {
        Ctx().cnMst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES (8601, 1, 'Wheel X', 'WX1')");
        auto& trn = Ctx().cnTrn;
        trn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo) VALUES (8611, 1, 1, 180, "
            "'2024-04-01', 'PR', 1), (8612, 1, 1, 165, '2024-04-02', 'SB', 4)");
        trn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, ExRate) VALUES (8621, 8611, 1, 8601, "
            "20, "
            "0, 0), (8622, 8612, 1, 8601, 10, 50, 16)");
        report::SetPreviewWindow([this](const report::Document& doc, const report::WindowOptions&) {
            previewed = report::ToText(doc);
        });
    }
    // The handler captured this, so it has to be removed before the fixture is gone; otherwise a
    // later preview would write into a destroyed object.
    ~DailyStockWindow() override { report::SetPreviewWindow({}); }
    RptDailyStock& Show(bool sales) {
        auto& f = Get<RptDailyStock>("RptDailyStock");
        // The mode is set before the window is shown, since the caption and the visible controls
        // that the tests read straight afterwards depend on it.
        f.bSales = sales;
        co.user.show(f);
        return f;
    }
    std::string previewed;
};

TEST_F(DailyStockWindow, ChecksInOrderThenTheProductsSales) {
    // One click reports one problem, and each step below repairs just the last one, which fixes
    // the order of the checks: the financial year, then the order of the two dates, then the
    // product.
    auto& f = Show(false);
    EXPECT_EQ(f.Caption(), "Daily Stock Account");
    EXPECT_FALSE(f.frmSP.Visible());
    EXPECT_TRUE(f.DTPToDt.HasFocus());

    f.DTPFrDt.SetValue(Date::FromYmd(2024, 3, 1));
    co.expectMsg("Out of financial year.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.DTPFrDt.HasFocus());
    // Both dates now lie within the year, so only their order is left to object to.
    f.DTPFrDt.SetValue(Date::FromYmd(2024, 6, 1));
    f.DTPToDt.SetValue(Date::FromYmd(2024, 5, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    co.user.click(f.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Vlidation Messgae");
    f.DTPFrDt.SetValue(Date::FromYmd(2024, 4, 1));
    co.expectMsg("Select Product Name.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.txtPrdCode.HasFocus());

    co.user.type(f.txtPrdCode, "NONE");
    co.expectMsg("There is no product with this code.");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.txtPrdCode.HasFocus());
    f.txtPrdCode.SetText("");
    // The code is found despite the spaces around it and the lower case. The name goes to the
    // product box and the product's id to the Tag of the code box.
    co.user.type(f.txtPrdCode, " wx1 ");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cboProduct.Text(), "Wheel X");
    EXPECT_EQ(f.txtPrdCode.Tag(), "8601");

    co.user.click(f.cmdOk);
    // Only the start of the formula is compared, up to the dates. The run id comes from the window
    // because each build has its own.
    const std::string runs = "{TmpDStock.TmpId} = " + std::to_string(f.RunId()) +
                             " and {TmpDStock.DocDate} >= DateTime(2024,4,1) and {TmpDStock.DocDate} <= "
                             "DateTime(2024,5,1)";
    EXPECT_EQ(f.Cr.SelectionFormula.substr(0, runs.size()), runs);
    EXPECT_NE(previewed.find("SB4"), std::string::npos);  // the sale prints
    // The report selects rows with a duty above 0. The sale carries 16 percent of 500, while the
    // receipt has none and is filtered out although it has a work row.
    EXPECT_EQ(previewed.find("PR1"), std::string::npos);  // the receipt does not
    EXPECT_TRUE(f.cmdOk.Enabled());
}

TEST_F(DailyStockWindow, TheExciseDutyModeNeedsNoProduct) {
    auto& f = Show(true);
    EXPECT_EQ(f.Caption(), "Excise Duty and Education Cess");
    EXPECT_FALSE(f.txtPrdCode.Visible());
    EXPECT_TRUE(f.optSales.Value());
    // Sales is preselected, so purchases have to be chosen to reach the other document condition.
    // The fixture enters no purchase, and the heading alone shows that the report ran.
    co.user.click(f.optPurchase);
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.Cr.SelectionFormula.substr(0, 19), "({SP.DocId} = 170) ");
    EXPECT_NE(previewed.find("Excise duty and education cess report for Purchase"), std::string::npos);
    EXPECT_EQ(f.RunId(), 0);  // no work rows
}

}  // namespace
