// A sales order line worked out cell by cell, and the footer with its cess.
#include <gtest/gtest.h>

#include "orders/OrderLines.h"

using namespace orders;

namespace {

// The quantity goes in through EnterLineCell, so the returned line already has its amount worked
// out. Setting qty in the initializer would leave the amount at 0. A failed EXPECT is reported but
// the line is still returned.
OrderLine Priced(double qty, double rate) {
    OrderLine l{.rate = rate, .prdId = 1};
    EXPECT_EQ(EnterLineCell(l, LineCell::Qty, qty, {}), CellResult::Taken);
    return l;
}

// Amount 100, discount 10 %, duty 16 %, tax 4 %, add value 5: the same line
// whichever of the cells was typed last.
TEST(OrderLine, FullLineWhateverCellCameLast) {
    using Step = std::pair<LineCell, double>;
    // Four of the line's rates and values, each of which feeds the total. The loop below holds one
    // back in turn and types it last, so a cell that failed to recompute what depends on it would
    // show in one of the four rounds.
    const std::vector<Step> base{
        {LineCell::DiscRate, 10}, {LineCell::EDRate, 16}, {LineCell::TaxRate, 4}, {LineCell::AddVal, 5}};
    for (std::size_t last = 0; last < base.size(); ++last) {
        OrderLine l = Priced(10, 10);
        for (std::size_t i = 0; i < base.size(); ++i)
            if (i != last) EnterLineCell(l, base[i].first, base[i].second, {});
        EnterLineCell(l, base[last].first, base[last].second, {});
        // Names the cell typed last, by its index in base, in the failure messages of the
        // expectations that follow.
        SCOPED_TRACE(last);
        EXPECT_DOUBLE_EQ(l.amount, 100);
        // The chain is 100 less 10 % is 90, duty 16 % of 90 is 14.40, and the subtotal is 104.40.
        // Tax at 4 % of that is 4.176, kept as 4.18, and with the added 5 the total is 113.58.
        // Duty is therefore taken after the discount, and tax after the duty but before the added
        // value.
        EXPECT_DOUBLE_EQ(l.disc1Val, 10);
        EXPECT_DOUBLE_EQ(l.edVal, 14.40);
        EXPECT_DOUBLE_EQ(l.subTotal, 104.40);
        EXPECT_DOUBLE_EQ(l.sTaxVal, 4.18);
        EXPECT_DOUBLE_EQ(l.total, 113.58);
    }
}

TEST(OrderLine, RoundsWhereTheCellIsWritten) {
    OrderLine l = Priced(3, 0);
    // The amount comes from the rate as typed: 3 x 10.006 is 30.018, kept as 30.02. Rounding the
    // rate to 10.01 first would give 30.03.
    EnterLineCell(l, LineCell::Rate, 10.006, {});
    EXPECT_DOUBLE_EQ(l.amount, 30.02);
    EXPECT_DOUBLE_EQ(l.rate, 10.01);

    l = Priced(4, 1);
    // A typed amount works backwards to the rate: 250 / 4 is 62.50.
    EnterLineCell(l, LineCell::Amount, 250, {});
    EXPECT_DOUBLE_EQ(l.rate, 62.50);
    // With the open quantity of -1 the amount becomes the rate as it stands. Dividing by the
    // quantity would give -250.
    l.qty = -1;
    EnterLineCell(l, LineCell::Amount, 250, {});
    EXPECT_DOUBLE_EQ(l.rate, 250);

    l = Priced(1, 100);
    EnterLineCell(l, LineCell::DiscRate, 10, {});
    // A discount value of 0 is a real entry and clears the rate that the line before it set, so
    // the two cells stay in step.
    EnterLineCell(l, LineCell::DiscVal, 0, {});
    EXPECT_DOUBLE_EQ(l.disc1Rate, 0);
    EXPECT_DOUBLE_EQ(l.disc1Val, 0);

    // An emptied discount editor: the value from 0, the rate cell as it was.
    l = Priced(1, 100);
    EnterLineCell(l, LineCell::DiscRate, 10, {});
    EnterLineCell(l, LineCell::DiscRate, 0, {}, false);
    EXPECT_DOUBLE_EQ(l.disc1Rate, 10);
    EXPECT_DOUBLE_EQ(l.disc1Val, 0);
}

TEST(OrderLine, AddedValueByMethod) {
    // All three start from quantity 10, rate 50 and add rate 2. Method 1 takes 2 % of the quantity
    // (0.20), method 2 takes 2 % of the amount 500 (10.00), and method 3 takes 2 for each unit
    // (20.00).
    const struct {
        int method;
        double addVal;
    } cases[] = {{1, 0.20}, {2, 10.00}, {3, 20.00}};
    for (const auto& c : cases) {
        OrderLine l = Priced(10, 50);
        EnterLineCell(l, LineCell::AddRate, 2, {.addMethod = c.method});
        EXPECT_DOUBLE_EQ(l.add1Val, c.addVal) << c.method;
        // A typed value gives the rate on quantity x rate, whatever the method.
        EnterLineCell(l, LineCell::AddVal, 20, {.addMethod = c.method});
        // 20 on 10 x 50 is 4 %, even for methods 1 and 3, which do not work forward that way. The
        // total is 500 + 20.
        EXPECT_DOUBLE_EQ(l.add1Rate, 4.00) << c.method;
        EXPECT_DOUBLE_EQ(l.total, 520) << c.method;
    }
    // On an open line there is no divisor: the rate stays.
    OrderLine open{.qty = -1, .rate = 50, .add1Rate = 2};
    EnterLineCell(open, LineCell::AddVal, 20, {.addMethod = 2});
    EXPECT_DOUBLE_EQ(open.add1Rate, 2);
}

TEST(OrderLine, ZeroAndTheChecksRefusals) {
    // What each cell answers to a typed 0 on a line that has a quantity, a rate and an amount.
    const struct {
        LineCell cell;
        CellResult zero;
    } cases[] = {
        {LineCell::Qty, CellResult::Refused},     {LineCell::Rate, CellResult::Refused},
        {LineCell::AddRate, CellResult::Refused}, {LineCell::AddVal, CellResult::Refused},
        {LineCell::Amount, CellResult::Refused},  {LineCell::EDRate, CellResult::Refused},
        {LineCell::DiscRate, CellResult::Taken},  {LineCell::DiscVal, CellResult::Taken},
        {LineCell::EDVal, CellResult::Taken},     {LineCell::TaxRate, CellResult::Taken},
        {LineCell::TaxVal, CellResult::Taken},
    };
    for (const auto& c : cases) {
        OrderLine l = Priced(2, 10);
        const OrderLine before = l;
        EXPECT_EQ(EnterLineCell(l, c.cell, 0, {}), c.zero) << static_cast<int>(c.cell);
        if (c.zero == CellResult::Refused) {
            // The whole line is compared, so a refusal has to be decided before anything on the
            // line is written.
            EXPECT_EQ(l, before);
        }
    }
    // An open line has no amount for a typed discount, duty or tax value to be turned into a rate
    // on, hence an answer of its own instead of a plain refusal.
    OrderLine open{.qty = -1, .rate = 10};
    for (LineCell cell : {LineCell::DiscVal, LineCell::EDVal, LineCell::TaxVal})
        EXPECT_EQ(EnterLineCell(open, cell, 5, {}), CellResult::AmountZero);

    // The balance of 20 can be used up exactly: 20.5 is over it, 20 is taken and gives an amount
    // of 20 x 10.
    OrderLine linked{.rate = 10, .prdId = 1, .pending = 20};
    EXPECT_EQ(EnterLineCell(linked, LineCell::Qty, 20.5, {.linked = true}), CellResult::OverBalance);
    EXPECT_EQ(EnterLineCell(linked, LineCell::Qty, 20, {.linked = true}), CellResult::Taken);
    EXPECT_DOUBLE_EQ(linked.amount, 200);
}

TEST(OrderLine, ProductFillAndTaxType) {
    // Stands in for the tax tables. The duty rate depends on the amount it is asked for, so the
    // test can tell which amount FillProduct passes.
    const TaxRateOf taxes = [](int kind, double amount) {
        if (kind == kDutyTax) return 400 / amount;  // a fixed duty of 4 on the amount
        return kind == kVatTax ? 4.0 : 2.0;
    };
    OrderLine l{.qty = 7, .add1Rate = 3, .add1Val = 5, .disc1Rate = 10, .taxType = "CST"};
    // Quantity 7 gives way to 1 and the price becomes the rate. The discount rate stays and takes
    // 12 off 120, so the duty is asked for on 108. Tax is 4 % of 108 + 4, which is 4.48, and the
    // old added value 5 is kept: 112 + 4.48 + 5 is 121.48.
    FillProduct(l, 120, false, taxes);
    EXPECT_DOUBLE_EQ(l.qty, 1);
    EXPECT_DOUBLE_EQ(l.amount, 120);
    EXPECT_DOUBLE_EQ(l.disc1Val, 12);
    EXPECT_DOUBLE_EQ(l.edRate, 3.70);  // 400 / 108
    EXPECT_DOUBLE_EQ(l.edVal, 4.00);
    EXPECT_DOUBLE_EQ(l.subTotal, 112);
    EXPECT_EQ(l.taxType, "VAT");
    EXPECT_DOUBLE_EQ(l.sTaxVal, 4.48);
    EXPECT_DOUBLE_EQ(l.add1Val, 5);
    EXPECT_DOUBLE_EQ(l.total, 121.48);

    // Changing the type replaces only the tax part: 2 % of the subtotal 112 is 2.24, and 112 +
    // 2.24 + 5 is 119.24.
    SetTaxType(l, "CST", taxes);
    EXPECT_DOUBLE_EQ(l.sTaxRate, 2);
    EXPECT_DOUBLE_EQ(l.sTaxVal, 2.24);
    EXPECT_DOUBLE_EQ(l.total, 119.24);

    OrderLine open;
    // Filled as an open line, the product still brings its duty and tax rates, while the amount
    // and the total stay at 0.
    FillProduct(open, 100, true, [](int kind, double) { return kind == kDutyTax ? 16.0 : 4.0; });
    EXPECT_TRUE(IsOpen(open));
    EXPECT_DOUBLE_EQ(open.edRate, 16);
    EXPECT_DOUBLE_EQ(open.sTaxRate, 4);
    EXPECT_DOUBLE_EQ(open.amount, 0);
    EXPECT_DOUBLE_EQ(open.total, 0);
}

TEST(OrderLine, OpenQuantityBoxAndTheLineCheck) {
    std::vector<OrderLine> lines{Priced(5, 10), Priced(2, 30)};
    // Written straight into the field, so no duty value is worked out yet. It first appears when
    // the quantity comes back below: 16 % of 1 x 10 is 1.60.
    lines[0].edRate = 16;
    SetOpenQuantity(lines, true, 0);
    for (const OrderLine& l : lines) {
        EXPECT_TRUE(IsOpen(l));
        EXPECT_DOUBLE_EQ(l.amount, 0);
        EXPECT_DOUBLE_EQ(l.total, 0);
    }
    // The -1 of an open line marks a state and is left out of the sum; two such lines would
    // otherwise total -2.
    EXPECT_DOUBLE_EQ(CalNet(lines, kCessAny, 0, 0).qty, 0);
    SetOpenQuantity(lines, false, 0);
    EXPECT_DOUBLE_EQ(lines[0].qty, 1);  // not the 5 typed before
    EXPECT_DOUBLE_EQ(lines[0].edVal, 1.60);
    EXPECT_DOUBLE_EQ(lines[1].total, 30);

    // A line without a product passes, although its quantity and duty are zero as well. The second
    // argument set to true lifts the duty check but not the quantity check.
    EXPECT_FALSE(CheckLine(OrderLine{}, false));
    EXPECT_EQ(CheckLine(OrderLine{.prdId = 1}, true)->text, "Quantity should not be zero.");
    const auto duty = CheckLine(OrderLine{.qty = 1, .prdId = 1}, false);
    ASSERT_TRUE(duty);
    EXPECT_EQ(duty->text, "Excise Duty rate can not be zero.");
    EXPECT_EQ(duty->title, "Message");
    EXPECT_FALSE(CheckLine(OrderLine{.qty = 1, .prdId = 1}, true));
    // An open line passes the quantity check, since -1 is not zero.
    EXPECT_FALSE(CheckLine(OrderLine{.qty = -1, .edRate = 16, .prdId = 1}, false));
}

TEST(OrderFooter, TotalsAndTheCess) {
    OrderLine a = Priced(10, 50);
    EnterLineCell(a, LineCell::EDRate, 16, {});  // 80.00
    OrderLine b = Priced(4, 25);
    EnterLineCell(b, LineCell::EDRate, 20, {});  // 20.00
    // The lines give 500 + 100 in amount and 80 + 20 in duty. The cess is taken on the duty alone,
    // 2 % of 100, and is added after the total: 700 + 2.
    OrderFooter f = CalNet({a, b}, kCessAny, 2, 0);
    EXPECT_DOUBLE_EQ(f.qty, 14);
    EXPECT_DOUBLE_EQ(f.amount, 600);
    EXPECT_DOUBLE_EQ(f.ed, 100);
    EXPECT_DOUBLE_EQ(f.etVal, 2);
    EXPECT_DOUBLE_EQ(f.net, f.total + 2);
    EXPECT_DOUBLE_EQ(f.total, 700);

    // Here the value leads: 3 on a duty of 100 makes the rate 3, which replaces the 2 passed in,
    // and etRateSet reports that the rate was worked out.
    f = CalNet({a, b}, kCessFromValue, 2, 3);
    EXPECT_DOUBLE_EQ(f.etRate, 3);
    EXPECT_TRUE(f.etRateSet);
    EXPECT_DOUBLE_EQ(f.net, 703);

    // No duty: the value box keeps what it holds and the rate stays.
    f = CalNet({Priced(1, 10)}, kCessFromValue, 2, 0);
    EXPECT_FALSE(f.etRateSet);
    EXPECT_DOUBLE_EQ(f.etRate, 2);
    EXPECT_DOUBLE_EQ(f.etVal, 0);
}

}  // namespace
