// A purchase order line worked out cell by cell, products placed on it, and its footer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "orders/PurchaseOrderLines.h"

using namespace orders;

namespace {

// The quantity goes in through EnterPoCell so that the amounts are worked out, not merely set. A
// quantity of 0 is refused there, so callers must give another.
OrderLine PoPriced(double qty, double rate, const PoRules& rules = {}) {
    OrderLine l{.rate = rate, .prdId = 1};
    EXPECT_EQ(EnterPoCell(l, PoCell::Qty, qty, rules), CellResult::Taken);
    return l;
}

// Duty 10 %, education cess 2 %, VAT 4 %.
double PoTaxes(int kind, double) {
    // Stands in for the tax table. CST gives 2 % as well, kinds not listed give 0, and the second
    // argument has no effect.
    switch (kind) {
        case kDutyTax:
            return 10;
        case kVatTax:
            return 4;
        case kCstTax:
            return 2;
        case kCessTax:
            return 2;
        default:
            return 0;
    }
}

// The expected values of a line, in the order the calculation builds them up; rates are left out
// and checked separately.
struct PoLineSums {
    double amount, disc, pack, ed, ec, hec, stax, total;
};
void ExpectPoLine(const OrderLine& l, const PoLineSums& s) {
    EXPECT_DOUBLE_EQ(l.amount, s.amount);
    EXPECT_DOUBLE_EQ(l.disc1Val, s.disc);
    EXPECT_DOUBLE_EQ(l.packVal, s.pack);
    EXPECT_DOUBLE_EQ(l.edVal, s.ed);
    EXPECT_DOUBLE_EQ(l.ecVal, s.ec);
    EXPECT_DOUBLE_EQ(l.hecVal, s.hec);
    EXPECT_DOUBLE_EQ(l.sTaxVal, s.stax);
    EXPECT_DOUBLE_EQ(l.total, s.total);
}

}  // namespace

// The same line whichever cell was typed last.
TEST(PoLine, FullLineWhateverCellCameLast) {
    using Step = std::pair<PoCell, double>;
    // Worked out: 1000 less 10 % is 900, packing 2 % of that is 18, and duty 10 % of 918 is 91.80.
    // The cesses on the duty are 1.84 and 0.92. Tax is 4 % of 1012.56 = 40.50, so the total is
    // 1053.06.
    const std::vector<Step> steps{{PoCell::Qty, 1},      {PoCell::Rate, 1000}, {PoCell::DiscRate, 10},
                                  {PoCell::PackRate, 2}, {PoCell::EDRate, 10}, {PoCell::ECRate, 2},
                                  {PoCell::HECRate, 1},  {PoCell::TaxRate, 4}};
    // Each cell gets a turn as the last one typed. With the rate last, for example, all the
    // percentages are first applied at a rate of 1 and must be worked out again when 1000 arrives.
    for (std::size_t last = 0; last < steps.size(); ++last) {
        OrderLine l{.qty = 1, .rate = 1, .prdId = 1};
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (i != last) EnterPoCell(l, steps[i].first, steps[i].second, {});
        EnterPoCell(l, steps[last].first, steps[last].second, {});
        SCOPED_TRACE(last);
        ExpectPoLine(l, {1000, 100, 18, 91.80, 1.84, 0.92, 40.50, 1053.06});
    }
}

TEST(PoLine, TypedExciseStaysWhileTheLineMoves) {
    const PoRules manual{.exManual = true};
    OrderLine l = PoPriced(1, 1000, manual);
    // Under manual excise the typed 50 and 1 are kept. The duty rate of 10 is stored but does not
    // turn the 50 into 100.
    EnterPoCell(l, PoCell::EDVal, 50, manual);
    EnterPoCell(l, PoCell::ECVal, 1, manual);
    EnterPoCell(l, PoCell::EDRate, 10, manual);
    EXPECT_DOUBLE_EQ(l.edRate, 10);
    EXPECT_DOUBLE_EQ(l.edVal, 50);
    EnterPoCell(l, PoCell::TaxRate, 4, manual);
    // Doubling the quantity moves the amount to 2000 but not the excise. Tax is 4 % of 2000 + 50 +
    // 1 = 82.04, and the total is 2133.04.
    EnterPoCell(l, PoCell::Qty, 2, manual);
    ExpectPoLine(l, {2000, 0, 0, 50, 1, 0, 82.04, 2133.04});
}

TEST(PoLine, PackingOnAZeroQuantityLeavesTaxAndTotal) {
    OrderLine l = PoPriced(1, 1000);
    EnterPoCell(l, PoCell::EDRate, 10, {});
    EnterPoCell(l, PoCell::ECRate, 2, {});
    EnterPoCell(l, PoCell::HECRate, 1, {});
    EnterPoCell(l, PoCell::TaxRate, 4, {});
    const OrderLine before = l;
    // Set directly, because EnterPoCell refuses a quantity of 0. The amount stays at 1000.
    l.qty = 0;
    // Packing of 100 lifts the duty base to 1100, so duty and both cesses move to 110, 2.20 and
    // 1.10. The tax of 44.12 and the total of 1147.12 stay as they were before.
    EnterPoCell(l, PoCell::PackRate, 10, {});
    EXPECT_DOUBLE_EQ(l.packVal, 100);
    EXPECT_DOUBLE_EQ(l.edVal, 110);
    EXPECT_DOUBLE_EQ(l.ecVal, 2.20);
    EXPECT_DOUBLE_EQ(l.hecVal, 1.10);
    EXPECT_DOUBLE_EQ(l.sTaxVal, before.sTaxVal);
    EXPECT_DOUBLE_EQ(l.total, before.total);
}

TEST(PoLine, Refusals) {
    // Quantity, rate and amount must not be 0, while the percentages and values tried here may be
    // 0 but not -1. A value of 5 on a line whose amount is 0 gets its own result, AmountZero; a
    // value of 0 there is taken.
    const struct {
        PoCell cell;
        double value;
        double amount;
        CellResult result;
    } cases[] = {
        {PoCell::Qty, 0, 100, CellResult::Refused},     {PoCell::Rate, 0, 100, CellResult::Refused},
        {PoCell::Amount, 0, 100, CellResult::Refused},  {PoCell::DiscRate, -1, 100, CellResult::Refused},
        {PoCell::HECVal, -1, 100, CellResult::Refused}, {PoCell::TaxVal, -1, 100, CellResult::Refused},
        {PoCell::DiscRate, 0, 100, CellResult::Taken},  {PoCell::TaxVal, 0, 100, CellResult::Taken},
        {PoCell::PackVal, 0, 100, CellResult::Taken},   {PoCell::DiscVal, 5, 0, CellResult::AmountZero},
        {PoCell::EDVal, 5, 0, CellResult::AmountZero},  {PoCell::ECVal, 5, 0, CellResult::AmountZero},
        {PoCell::TaxVal, 5, 0, CellResult::AmountZero}, {PoCell::DiscVal, 0, 0, CellResult::Taken},
    };
    for (const auto& c : cases) {
        // Quantity 1 with rate equal to amount keeps the starting line consistent for both 100 and
        // 0.
        OrderLine l{.qty = 1, .rate = c.amount, .amount = c.amount, .total = c.amount, .prdId = 1};
        const OrderLine before = l;
        EXPECT_EQ(EnterPoCell(l, c.cell, c.value, {}), c.result)
            << static_cast<int>(c.cell) << " " << c.value;
        // Anything but Taken must leave the whole line as it was, not only the cell that was
        // typed.
        if (c.result != CellResult::Taken) {
            EXPECT_EQ(l, before);
        }
    }
    // A linked line refuses more than its balance, and every quantity without one.
    OrderLine linked{.rate = 10, .prdId = 1, .pending = 20};
    // The balance itself still fits: 20 of 20 is taken, 20.5 is not.
    EXPECT_EQ(EnterPoCell(linked, PoCell::Qty, 20.5, {.linked = true}), CellResult::OverBalance);
    EXPECT_EQ(EnterPoCell(linked, PoCell::Qty, 20, {.linked = true}), CellResult::Taken);
    linked.pending = 0;
    EXPECT_EQ(EnterPoCell(linked, PoCell::Qty, 1, {.linked = true}), CellResult::OverBalance);
}

TEST(PoLine, ZeroDivisorKeepsThePercentage) {
    OrderLine l = PoPriced(1, 100);
    // A typed cess is normally turned into a percentage of the duty. The duty here is 0, so there
    // is nothing to divide by: the rate stays 3 while the value 2 still reaches the total.
    l.ecRate = 3;
    EnterPoCell(l, PoCell::ECVal, 2, {});
    EXPECT_DOUBLE_EQ(l.ecRate, 3);
    EXPECT_DOUBLE_EQ(l.ecVal, 2);
    EXPECT_DOUBLE_EQ(l.total, 102);
    l.disc1Rate = 7;
    // The discount takes the full 100, and packing is reckoned on what is left. That is 0, so the
    // packing rate of 5 is kept too.
    EnterPoCell(l, PoCell::DiscVal, 100, {});
    l.packRate = 5;
    EnterPoCell(l, PoCell::PackVal, 1, {});
    EXPECT_DOUBLE_EQ(l.packRate, 5);
}

TEST(PoLine, ProductPlacedByNameAndByCode) {
    // By name: the tax on a base that holds the placement's cess.
    OrderLine named{.prdId = 1};
    PlacePoProductByName(named, 1000, false, PoTaxes, {});
    EXPECT_DOUBLE_EQ(named.edRate, 10);
    EXPECT_DOUBLE_EQ(named.ecRate, 2);
    // Duty is 10 % of 1000 = 100 and the cess 2 % of that = 2. Tax is 4 % of 1102 = 44.08, giving
    // 1146.08.
    ExpectPoLine(named, {1000, 0, 0, 100, 2, 0, 44.08, 1146.08});
    // Placed again, as leaving the list does after Enter: the same line.
    OrderLine again = named;
    PlacePoProductByName(again, 1000, false, PoTaxes, {});
    // Placing the product twice must not add its duty, cess or tax a second time.
    EXPECT_EQ(again, named);

    // Typed excise: the placement still writes its duty.
    OrderLine manual{.prdId = 1};
    PlacePoProductByName(manual, 1000, false, PoTaxes, {.exManual = true});
    EXPECT_DOUBLE_EQ(manual.edVal, 100);
    EXPECT_DOUBLE_EQ(manual.ecVal, 2);

    // By code the line keeps its duty and cess rates.
    OrderLine coded{.edRate = 5, .prdId = 1, .ecRate = 1};
    PlacePoProductByCode(coded, 1000, false, PoTaxes, {});
    EXPECT_DOUBLE_EQ(coded.edRate, 5);
    EXPECT_DOUBLE_EQ(coded.ecRate, 1);
    // Duty 5 % of 1000 = 50, cess 1 % of 50 = 0.50, tax 4 % of 1050.50 = 42.02, total 1092.52.
    // Only the sales tax rate came from the product.
    ExpectPoLine(coded, {1000, 0, 0, 50, 0.50, 0, 42.02, 1092.52});

    // An open line takes no rate by code, the vendor's rate by name.
    OrderLine open{.prdId = 1};
    PlacePoProductByCode(open, 1000, true, PoTaxes, {});
    EXPECT_TRUE(IsOpen(open));
    EXPECT_DOUBLE_EQ(open.rate, 0);
    PlacePoProductByName(open, 1000, true, PoTaxes, {});
    // The rate is only recorded: with the quantity open, the total remains 0.
    EXPECT_DOUBLE_EQ(open.rate, 1000);
    EXPECT_DOUBLE_EQ(open.total, 0);
}

TEST(PoLine, TaxTypeAndDutyKind) {
    OrderLine l = PoPriced(1, 1000);
    // CST stands at 2 % in PoTaxes, so the tax on 1000 is 20 and the total 1020.
    SetPoTaxType(l, "CST", PoTaxes);
    EXPECT_DOUBLE_EQ(l.sTaxRate, 2);
    EXPECT_DOUBLE_EQ(l.total, 1020);
    const OrderLine before = l;
    // "ST" gives flag 1, and the other two texts give 0, the unknown one included.
    SetDutyKind(l, "ST");
    EXPECT_EQ(l.dutyFlag, "1");
    SetDutyKind(l, " excise ");
    EXPECT_EQ(l.dutyFlag, "0");
    SetDutyKind(l, "other");
    EXPECT_EQ(l.dutyFlag, "0");
    // With the kind and flag put back, comparing whole lines proves that SetDutyKind touched no
    // rate, value or total.
    l.dutyKind = before.dutyKind;
    l.dutyFlag = before.dutyFlag;
    EXPECT_EQ(l, before);
}

TEST(PoLine, OpenQuantityZeroesAndRestoresTheLine) {
    OrderLine l = PoPriced(1, 1000);
    for (auto [cell, v] : std::vector<std::pair<PoCell, double>>{
             {PoCell::PackRate, 2}, {PoCell::EDRate, 10}, {PoCell::ECRate, 2}, {PoCell::HECRate, 1}})
        EnterPoCell(l, cell, v, {});
    std::vector<OrderLine> lines{l};
    // Opening clears the values but not the rates, which is why the line can be worked out again
    // afterwards.
    SetPoOpenQuantity(lines, true, {});
    ExpectPoLine(lines[0], {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(IsOpen(lines[0]));
    const PoFooter f = PoCalNet(lines, kCessAny, 0, 0);
    EXPECT_DOUBLE_EQ(f.pack + f.ec + f.hec + f.net, 0);
    // Cleared under typed excise: the duty and cesses stay 0.
    SetPoOpenQuantity(lines, false, {.exManual = true});
    // The packing rate of 2 survived, so packing is 20 again on 1000. Duty is not derived from its
    // rate under typed excise, so it keeps the 0 that opening left, and the total is 1020.
    EXPECT_DOUBLE_EQ(lines[0].qty, 1);
    ExpectPoLine(lines[0], {1000, 0, 20, 0, 0, 0, 0, 1020});
}

TEST(PoFooterTotals, CessAndPackingPlainEducationTaxOutside) {
    // The net adds the lines' own totals, 1100 + 11.25 = 1111.25. The first line's packing of 1.25
    // is not in its total and is not added here, nor is the education tax of 2.
    std::vector<OrderLine> lines{{.qty = 1, .amount = 1000, .edVal = 100, .total = 1100, .packVal = 1.25},
                                 {.qty = 2, .amount = 10, .total = 11.25, .packVal = 1.25, .ecVal = 0.5}};
    const PoFooter f = PoCalNet(lines, kCessAny, 2, 0);
    EXPECT_DOUBLE_EQ(f.qty, 3);
    EXPECT_DOUBLE_EQ(f.ed, 100);
    EXPECT_DOUBLE_EQ(f.etVal, 2);
    EXPECT_DOUBLE_EQ(f.net, 1111.25);
    EXPECT_DOUBLE_EQ(f.pack, 2.5);
    EXPECT_DOUBLE_EQ(f.ec, 0.5);
    // In this mode the rate passed in comes back in the footer.
    EXPECT_DOUBLE_EQ(PoCalNet(lines, kCessFromValue, 0, 5).etRate, 5);

    // A product needs a quantity other than 0. The open quantity -1 passes, and a line without a
    // product passes even at 0.
    EXPECT_TRUE(CheckPoLine({.qty = 0, .prdId = 1}).has_value());
    EXPECT_FALSE(CheckPoLine({.qty = -1, .prdId = 1}).has_value());
    EXPECT_FALSE(CheckPoLine({.qty = 0}).has_value());
}
