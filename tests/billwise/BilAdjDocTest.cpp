// The adjustment window: typing an allocation, its refusals, and the result it
// leaves for the caller's save.
#include <gtest/gtest.h>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "tests/support/TestCompany.h"

using namespace billwise;
using testing_support::TestCompany;

namespace {

// Works the adjustment window as a user would and checks the result handed back to the caller.
// AdjustBillWise opens the window modally on the listing from TwoItems, so the handler that types,
// ticks and clicks is registered before the call and the result is looked at after it. The listing
// is fully allocated at the start: 400 and 200 make up the total of 600, while the second item
// could take up to 500.
Listing TwoItems() {
    Listing l;
    l.accountName = "Ravi Traders";
    l.total = l.preAmt = 600;
    l.rows = {
        {.date = "02-04-2024", .docNo = "P1", .amount = 400, .drCr = "Cr", .adjusted = 400, .aga1Id = 1},
        {.date = "03-04-2024", .docNo = "P2", .amount = 500, .drCr = "Cr", .adjusted = 200, .aga1Id = 2}};
    return l;
}

TEST(BilAdjDoc, TypedAllocationIsCheckedAndLeftAsTheResult) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    using G = BilAdjGrid;
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        auto& f = dynamic_cast<FrmBilAdjDoc&>(form);
        EXPECT_EQ(f.grid.lblAccount.Caption(), "Ravi Traders");
        EXPECT_EQ(f.grid.lblAdjust.Caption(), "600.00");
        EXPECT_EQ(f.grid.lblUnAdjust.Caption(), "0.00");
        co.user.cell(f.grid.Fg, 1, G::colAdjusted);
        // 450 is over the item's 400. The refused text stays in the cell, which is why the next
        // keys begin with backspaces.
        co.expectMsg("Adjusted amount can not be more than Doc Amount.");
        co.user.keys("450\r");
        co.user.keys("\b\b\b\b100\r");
        EXPECT_EQ(f.grid.Fg.TextMatrix(1, G::colAdjusted), "100.00");
        // 600 less the 100 just typed and the 200 of the second row.
        EXPECT_EQ(f.grid.lblUnAdjust.Caption(), "300.00");

        co.user.cell(f.grid.Fg, 2, G::colAdjusted);
        co.expectMsg("Adjusted amount can not be more than Doc Amount.");
        co.user.keys("550\r");
        co.user.press(ui::vbKeyEscape);
        co.user.cell(f.grid.Fg, 1, G::colAdjusted);
        co.user.keys("400\r");
        co.user.cell(f.grid.Fg, 2, G::colAdjusted);
        // 300 is within the item's own 500, but with the 400 above it makes 700 against a total of
        // 600, so the check on the total is the one that answers.
        co.expectMsg("Total Adjusted amount can not be more than Total Amount.");
        co.user.keys("300\r");
        co.user.press(ui::vbKeyEscape);
        EXPECT_EQ(f.grid.Fg.TextMatrix(2, G::colAdjusted), "200.00") << "the refused text is dropped";
        co.user.press(ui::vbKeyF12);
    });
    const auto result = AdjustBillWise(TwoItems());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rows[0].adjusted, 400);
    EXPECT_EQ(result->rows[1].adjusted, 200);
}

TEST(BilAdjDoc, OnAccountAndAutoAdjust) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        auto& f = dynamic_cast<FrmBilAdjDoc&>(form);
        co.user.tick(f.grid.ChZero);
        EXPECT_EQ(f.grid.lblUnAdjust.Caption(), "600.00");
        EXPECT_FALSE(f.grid.CmdAdjust.Enabled());
        co.user.tick(f.grid.ChZero, false);
        // Ticking on account had cleared the allocation. The button fills it again from the top:
        // 400 for the first item, then the 200 left of 600 for the second.
        co.user.click(f.grid.CmdAdjust);
        EXPECT_EQ(f.grid.Fg.TextMatrix(2, BilAdjGrid::colAdjusted), "200.00");
        // The tick comes after a full allocation, so the result shows that on account wins over
        // amounts already in the grid.
        co.user.tick(f.grid.ChZero);
        co.user.click(f.CmdSaveClose);
    });
    const auto result = AdjustBillWise(TwoItems());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->chZero);
    EXPECT_EQ(AdjustedTotal(*result), 0);

    // Closed without saving: no result, and the caller's save goes on.
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) { co.user.close(form); });
    EXPECT_FALSE(AdjustBillWise(TwoItems()));
}

}  // namespace
