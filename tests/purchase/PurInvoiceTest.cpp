#include <gtest/gtest.h>

#include "purchase/PurInvoice.h"

using namespace purchase;
using namespace purchase::col;

namespace {

struct Step {
    int column;
    const char* text;
};

PurLine Line(std::initializer_list<Step> steps, const LineRules& rules = {}) {
    PurLine l;
    PurLineColumns().SetText(l, kPrdId, "7");
    for (const Step& s : steps) EXPECT_EQ(CommitCell(l, s.column, s.text, rules), Commit::Taken) << s.column;
    return l;
}

// The worked line: 10 at 100, discount 10 %, excise 16 %, cesses 2 % and 1 %, tax 4 %.
PurLine Worked(const LineRules& rules = {}) {
    return Line({{kQty, "10"},
                 {kRate, "100"},
                 {kDiscRate, "10"},
                 {kExRate, "16"},
                 {kECessRate, "2"},
                 {kHECessRate, "1"},
                 {kTaxRate, "4"}},
                rules);
}

void ExpectCells(const PurLine& l, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [c, text] : cells) EXPECT_EQ(PurLineColumns().Text(l, c), text) << "column " << c;
}

}  // namespace

TEST(PurLineArithmetic, WorkedLineAndItsChains) {
    PurLine l = Worked();
    ExpectCells(l, {{kQty, "10.00"},
                    {kRate, "100.00"},
                    {kDiscVal, "100.00"},
                    {kAssVal, "900.00"},
                    {kDuty, "144.00"},
                    {kECessVal, "2.88"},
                    {kHECessVal, "1.44"},
                    {kTaxVal, "41.93"},
                    {kAmount, "1090.25"}});
}

// A quantity or rate change carries through every cell of the chain, so the
// footer is right before any other cell is touched.
TEST(PurLineArithmetic, QuantityAndRateRecomputeTheWholeLine) {
    // The worked line with packing 5 % and an added 10 besides.
    const auto line = [] {
        PurLine l = Worked();
        EXPECT_EQ(CommitCell(l, kPackRate, "5", {}), Commit::Taken);
        EXPECT_EQ(CommitCell(l, kAdd, "10", {}), Commit::Taken);
        return l;
    };
    struct Case {
        const char* name;
        int column;
        const char* text;
        bool supplier;
        std::vector<std::pair<int, const char*>> cells;
    } const cases[] = {
        // 20 x 100: discount 200, packing 90, assessable 1890, duty 302.40,
        // cesses 6.05 and 3.02, tax on 2211.47 is 88.46.
        {"quantity",
         kQty,
         "20",
         false,
         {{kQty, "20.00"},
          {kDiscRate, "10.00"},
          {kDiscVal, "200.00"},
          {kPackVal, "90.00"},
          {kAssVal, "1890.00"},
          {kDuty, "302.40"},
          {kECessVal, "6.05"},
          {kHECessVal, "3.02"},
          {kAdd, "10.00"},
          {kTaxVal, "88.46"},
          {kAmount, "2299.93"}}},
        // 10 x 50: discount 50, packing 22.50, assessable 472.50, duty 75.60.
        {"rate",
         kRate,
         "50",
         false,
         {{kRate, "50.00"},
          {kDiscVal, "50.00"},
          {kPackVal, "22.50"},
          {kAssVal, "472.50"},
          {kDuty, "75.60"},
          {kECessVal, "1.51"},
          {kHECessVal, "0.76"},
          {kTaxVal, "22.41"},
          {kAmount, "582.78"}}},
        // A supplier's duty is an amount of its own; the cesses and tax follow it.
        {"supplier quantity",
         kQty,
         "20",
         true,
         {{kAssVal, "1890.00"},
          {kDuty, "151.20"},
          {kECessVal, "3.02"},
          {kHECessVal, "1.51"},
          {kTaxVal, "82.23"},
          {kAmount, "2137.96"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineRules rules{.supplier = c.supplier};
        PurLine l = line();
        ASSERT_EQ(CommitCell(l, c.column, c.text, rules), Commit::Taken);
        for (const auto& [cell, text] : c.cells)
            EXPECT_EQ(PurLineColumns().Text(l, cell), text) << "column " << cell;
    }
}

TEST(PurLineArithmetic, SupplierKeepsDutyAndRateApart) {
    const LineRules supplier{.supplier = true};
    PurLine l = Worked();
    ASSERT_EQ(CommitCell(l, kExRate, "20", supplier), Commit::Taken);
    ExpectCells(l, {{kExRate, "20.00"}, {kDuty, "144.00"}});
    ASSERT_EQ(CommitCell(l, kDuty, "150", supplier), Commit::Taken);
    ExpectCells(l, {{kExRate, "20.00"}, {kDuty, "150.00"}, {kECessVal, "3.00"}, {kHECessVal, "1.50"}});
    // Any other party derives the rate back from the duty.
    ASSERT_EQ(CommitCell(l, kDuty, "180", {}), Commit::Taken);
    EXPECT_EQ(PurLineColumns().Text(l, kExRate), "20.00");
}

TEST(PurLineArithmetic, RefusalsAndZeroDivisors) {
    struct Case {
        int column;
        const char* text;
        Commit result;
    } const cases[] = {
        {kQty, "0", Commit::Refused},       {kQty, "", Commit::Refused},
        {kRate, "-1", Commit::Refused},     {kDiscRate, "-1", Commit::Refused},
        {kPackVal, "-2", Commit::Refused},  {kDuty, "-5", Commit::Refused},
        {kECessVal, "-1", Commit::Refused}, {kAdd, "-10", Commit::Taken},
        {kTaxRate, "-1", Commit::Taken},
    };
    for (const auto& c : cases) {
        PurLine l = Worked();
        const PurLine before = l;
        EXPECT_EQ(CommitCell(l, c.column, c.text, {}), c.result) << c.column << " " << c.text;
        if (c.result == Commit::Refused) {
            EXPECT_EQ(PurLineColumns().Texts(l), PurLineColumns().Texts(before)) << c.column;
        }
    }
    // A linked line's quantity stops at the pending quantity.
    PurLine linked = Worked();
    PurLineColumns().SetText(linked, kPending, "12");
    EXPECT_EQ(CommitCell(linked, kQty, "13", {.linked = true}), Commit::OverPending);
    EXPECT_EQ(CommitCell(linked, kQty, "12", {.linked = true}), Commit::Taken);

    // A tax value on a line with no base keeps the old tax %; the amount is the tax.
    PurLine bare = Line({{kTaxRate, "5"}});
    ASSERT_EQ(CommitCell(bare, kTaxVal, "12", {}), Commit::Taken);
    ExpectCells(bare, {{kTaxRate, "5.00"}, {kAmount, "12.00"}});
    // Cess values on a line without duty keep their rates.
    PurLine noDuty = Line({{kQty, "1"}, {kRate, "10"}, {kECessRate, "2"}});
    ASSERT_EQ(CommitCell(noDuty, kECessVal, "1", {}), Commit::Taken);
    ExpectCells(noDuty, {{kECessRate, "2.00"}, {kECessVal, "1.00"}, {kAmount, "11.00"}});
}

TEST(PurLineArithmetic, CellFormats) {
    // Quantity and rate take the product's decimals, two for none; a quantity
    // with more digits, as a link brings it, shows as it is.
    PurLine l;
    PurLineColumns().SetText(l, kQtyDec, "3");
    ASSERT_EQ(CommitCell(l, kQty, "2", {}), Commit::Taken);
    ASSERT_EQ(CommitCell(l, kRate, "2.345", {}), Commit::Taken);
    EXPECT_EQ(PurLineColumns().Text(l, kQty), "2.000");
    EXPECT_EQ(PurLineColumns().Text(l, kRate), "2.35");
    ASSERT_EQ(CommitCell(l, kPrdCode, "b 1", {}), Commit::Taken);
    EXPECT_EQ(PurLineColumns().Text(l, kPrdCode), "b 1");
    PurLine linked;
    linked.qty = 10.555;
    EXPECT_EQ(PurLineColumns().Text(linked, kQty), "10.555");
    // Empty packages and remark commit empty; excise per unit shows and changes nothing.
    PurLine w = Worked();
    ASSERT_EQ(CommitCell(w, kNos, "", {}), Commit::Taken);
    EXPECT_EQ(PurLineColumns().Text(w, kNos), "");
    const PurLine before = w;
    ASSERT_EQ(CommitCell(w, kExPerUnit, "5", {}), Commit::Taken);
    EXPECT_EQ(PurLineColumns().Text(w, kExPerUnit), "5.00");
    PurLineColumns().SetText(w, kExPerUnit, PurLineColumns().Text(before, kExPerUnit));
    EXPECT_EQ(PurLineColumns().Texts(w), PurLineColumns().Texts(before));
    EXPECT_EQ(PurLineColumns().Text(before, kExPerUnit), "14.40") << "the duty per unit follows the duty";
}

// ---- footer ----

namespace {

std::vector<PurLine> Lines(std::initializer_list<double> amounts) {
    std::vector<PurLine> lines;
    for (double a : amounts) {
        PurLine l;
        l.amount = a;
        lines.push_back(l);
    }
    lines.emplace_back();  // the entry row
    return lines;
}

PurFooter NewFooter() {
    PurFooter f;
    for (auto& b : f.box) b = "0.00";
    f.ResetLast();
    return f;
}

}  // namespace

TEST(PurFooterTotals, RoundsTheNetToTheRupee) {
    struct Case {
        double net;
        const char* shown;
        const char* roundOff;
    } const cases[] = {
        {1234.49, "1234.00", "-0.49"}, {1234.50, "1235.00", "0.50"}, {-10.30, "-10.00", "0.30"},
        {1234.00, "1234.00", "0.00"},  {0, "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        PurFooter f = NewFooter();
        CalcFooter(f, Lines({c.net}));
        EXPECT_EQ(f.net, c.shown) << c.net;
        EXPECT_EQ(f.round, c.roundOff) << c.net;
    }
}

TEST(PurFooterTotals, VatValueGivesItsRateAndCstClearsVat) {
    PurFooter f = NewFooter();
    f.box[box::kSurRate] = "10";
    CalcFooter(f, Lines({120}));
    EXPECT_EQ(f.subTot2, "120.00");
    f.box[box::kVatVal] = "18";
    f.lastEdit = box::kVatVal;
    CalcFooter(f, Lines({120}));
    EXPECT_EQ(f.box[box::kVatRate], "15.00");
    EXPECT_EQ(f.box[box::kVatVal], "18");  // the box typed in is never rewritten
    EXPECT_EQ(f.box[box::kSurVal], "1.80");

    // The CST option: rates cleared by the option, values follow.
    f.cst = true;
    f.lastEdit = -1;
    f.box[box::kVatRate] = f.box[box::kSurRate] = f.box[box::kTotRate] = "0.00";
    f.box[box::kCstRate] = "2.00";
    CalcFooter(f, Lines({120}));
    EXPECT_EQ(f.box[box::kVatVal], "0.00");
    EXPECT_EQ(f.box[box::kSurVal], "0.00");
    EXPECT_EQ(f.box[box::kCstVal], "2.40");
    EXPECT_EQ(f.net, "120.00");  // footer taxes stay out of the net
}

// The lines' amounts hold their duty: SubTotal II and the footer VAT count it
// once. A line drawn from a link, whose amount is its assessable value, has
// its duty added.
TEST(PurFooterTotals, SubTotalTwoCountsTheDutyOnce) {
    PurLine worked;
    worked.assVal = 20000;
    worked.exRate = 10;
    worked.duty = 2000;
    worked.amount = 22000;
    PurLine linked = worked;
    linked.amount = 20000;
    const struct {
        PurLine line;
        const char* gross;
    } cases[] = {{worked, "22000.00"}, {linked, "20000.00"}};
    for (const auto& c : cases) {
        PurFooter f = NewFooter();
        f.box[box::kVatRate] = "5";
        CalcFooter(f, {c.line, PurLine{}});
        EXPECT_EQ(f.gross, c.gross);
        EXPECT_EQ(f.excise, "2000.00");
        EXPECT_EQ(f.subTot2, "22000.00") << c.gross;
        EXPECT_EQ(f.box[box::kVatVal], "1100.00") << c.gross;
        // A discount rate typed works the VAT on the same base.
        f.box[box::kDiscRate] = "10";
        f.lastEdit = box::kDiscRate;
        CalcFooter(f, {c.line, PurLine{}});
        EXPECT_EQ(f.box[box::kVatVal], kv::Val(c.gross) == 22000 ? "990.00" : "1000.00") << c.gross;
    }
}

TEST(PurFooterTotals, EachBoxRecomputesOnlyItsOwnSide) {
    PurFooter f = NewFooter();
    f.box[box::kVatRate] = "5";
    f.box[box::kSurRate] = "10";
    f.box[box::kAddOthRate] = "10";
    f.lastEdit = box::kAddOthRate;
    CalcFooter(f, Lines({1000}));
    EXPECT_EQ(f.box[box::kAddOthVal], "100.00");
    EXPECT_EQ(f.net, "1100.00");
    // A line change leaves the add-other value although the gross changed.
    f.lastEdit = -1;
    CalcFooter(f, Lines({2000}));
    EXPECT_EQ(f.box[box::kAddOthVal], "100.00");
    EXPECT_EQ(f.box[box::kVatVal], "100.00");
    EXPECT_EQ(f.box[box::kSurVal], "10.00");
    // A discount rate recomputes discount and VAT, not the surcharge.
    f.box[box::kDiscRate] = "10";
    f.lastEdit = box::kDiscRate;
    CalcFooter(f, Lines({2000}));
    EXPECT_EQ(f.box[box::kDiscVal], "200.00");
    EXPECT_EQ(f.box[box::kVatVal], "90.00");
    EXPECT_EQ(f.box[box::kSurVal], "10.00");
    EXPECT_EQ(f.subTot1, "1800.00");
    // A typed packing rate derives the packing value on gross less discount.
    f.box[box::kPackRate] = "5";
    f.lastEdit = box::kPackRate;
    CalcFooter(f, Lines({2000}));
    EXPECT_EQ(f.box[box::kPackVal], "90.00");
    EXPECT_EQ(f.subTot2, "1890.00");
    EXPECT_EQ(f.box[box::kVatVal], "94.50");
    EXPECT_EQ(f.box[box::kSurVal], "9.45");
    // An invoice without lines shows zeros after a line change.
    f.lastEdit = -1;
    CalcFooter(f, Lines({}));
    EXPECT_EQ(f.gross, "0.00");
    EXPECT_EQ(f.box[box::kPackVal], "0.00");
}

TEST(PurFooterTotals, TaxInProductsIsTheSumOfPositiveLineTaxes) {
    PurFooter f = NewFooter();
    f.taxInProducts = true;
    std::vector<PurLine> lines = Lines({100, 200});
    lines[0].taxVal = 4.5;
    lines[1].taxVal = -2;
    for (int e : {-1, box::kDiscRate, box::kSurRate}) {
        f.lastEdit = e;
        CalcFooter(f, lines);
        EXPECT_EQ(f.box[box::kVatVal], "4.5") << e;
    }
}

TEST(PurFooterTotals, TdsOfServiceBills) {
    Tds t{.rate = "2", .surRate = "10", .eCessRate = "2"};
    CalcTds(t, 2, 10000);
    EXPECT_EQ(t.val, "200.00");
    EXPECT_EQ(t.surVal, "20.00");
    EXPECT_EQ(t.eCessVal, "4.40");
    EXPECT_EQ(t.heCessVal, "0.00");
    CalcTds(t, 1, 10000);
    EXPECT_EQ(t.rate, "");
    EXPECT_EQ(t.eCessVal, "");
}

TEST(PurFooterTotals, DueDateAndDaysFollowEachOther) {
    const kv::Date april1 = kv::Date::FromYmd(2024, 4, 1);
    EXPECT_EQ(DueDate(april1, "30"), kv::Date::FromYmd(2024, 5, 1));
    // Days past what a date box holds stop at its last or first date.
    EXPECT_EQ(DueDate(april1, "16122026"), kv::Date::FromYmd(9999, 12, 31));
    EXPECT_EQ(DueDate(april1, "-1000000"), kv::Date::FromYmd(1601, 1, 1));
    EXPECT_EQ(DueDays(april1, kv::Date::FromYmd(2024, 4, 15)), 14);
}
