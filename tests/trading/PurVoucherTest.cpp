// The trading purchase voucher's arithmetic: a line's duty by the supplier's
// kind, every step on the rounded figures, and the footer driven by what was typed last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trading/PurVoucher.h"

using namespace trading;

namespace {

// Types the values into a fresh line in the order a user would.
TrdPurLine Typed(DutyMode mode, std::initializer_list<std::pair<int, const char*>> values) {
    TrdPurLine l;
    // SetText only stores the text. The figures come from the validator in the loop below.
    TrdPurLineColumns(2).SetText(l, pcol::kPrdId, "7");
    for (const auto& [column, text] : values) {
        // Validation computes the dependent cells from the typed text. Afterwards the typed cell
        // itself is put into its stored form, so a rate typed as 4 reads 4.00. The order of the
        // values matters, because each entry works on what is already in the line.
        EXPECT_TRUE(ValidateCell(l, column, text, mode, 2).accepted) << column;
        TrdPurLineColumns(2).SetText(l, column, StoredForm(column, text, 2));
    }
    return l;
}

// Cells are compared as text, so the number of decimals counts: 4 and 4.00 are different.
void ExpectCells(const TrdPurLine& l, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [column, text] : cells)
        EXPECT_EQ(TrdPurLineColumns(2).Text(l, column), text) << "column " << column;
}

// Quantity and rate come first so that the percentages have an amount to work on. The list has
// static storage, and so has the array behind it, which makes it fine to pass around by value.
const std::initializer_list<std::pair<int, const char*>> kDealerLine = {
    {pcol::kQty, "10"},         {pcol::kRate, "25.40"},  {pcol::kDisc1Rate, "10"}, {pcol::kDisc2Rate, "5"},
    {pcol::kExPerUnit, "3.24"}, {pcol::kECessRate, "2"}, {pcol::kHECessRate, "1"}, {pcol::kTaxRate, "4"}};

// With PerUnit the duty is the quantity times the duty per unit; with ByRate it is a percentage of
// the discounted amount, and the duty per unit is derived from it.
TEST(TrdPurLineCalc, DutyFollowsTheSuppliersKind) {
    TrdPurLine dealer = Typed(DutyMode::PerUnit, kDealerLine);
    // 10 x 25.40 = 254.00, less 10% is 228.60, less 5% of that is 217.17. Duty is 10 x 3.24 =
    // 32.40, with cesses of 0.648 and 0.324 rounded to 0.65 and 0.32. Tax is 4% of 250.54, or
    // 10.02, for a total of 260.56.
    ExpectCells(dealer, {{pcol::kAmount, "254.00"},
                         {pcol::kDisc1Val, "25.40"},
                         {pcol::kDisc2Val, "11.43"},
                         {pcol::kExDuty, "32.40"},
                         {pcol::kECessVal, "0.65"},
                         {pcol::kHECessVal, "0.32"},
                         {pcol::kTaxVal, "10.02"},
                         {pcol::kTotal, "260.56"}});

    // A new quantity recomputes everything from it.
    ASSERT_TRUE(ValidateCell(dealer, pcol::kQty, "20", DutyMode::PerUnit, 2).accepted);
    // Twice the quantity is not twice the old figures: the higher cess is 0.648, hence 0.65 and
    // not 2 x 0.32, and the total ends in .13 instead of .12. Doubling stored results would miss
    // this.
    ExpectCells(dealer, {{pcol::kAmount, "508.00"},
                         {pcol::kDisc1Val, "50.80"},
                         {pcol::kDisc2Val, "22.86"},
                         {pcol::kExDuty, "64.80"},
                         {pcol::kECessVal, "1.30"},
                         {pcol::kHECessVal, "0.65"},
                         {pcol::kTaxVal, "20.04"},
                         {pcol::kTotal, "521.13"}});

    TrdPurLine maker = Typed(DutyMode::ByRate, {{pcol::kQty, "10"},
                                                {pcol::kRate, "25.40"},
                                                {pcol::kDisc1Rate, "10"},
                                                {pcol::kDisc2Rate, "5"},
                                                {pcol::kExRate, "12"},
                                                {pcol::kECessRate, "2"},
                                                {pcol::kHECessRate, "1"},
                                                {pcol::kTaxRate, "4"}});
    // 12% of 217.17 gives 26.06, and a tenth of that 2.61 per unit. The cesses are 0.52 and 0.26,
    // the tax 4% of 244.01 = 9.76, and the total 253.77.
    ExpectCells(maker, {{pcol::kExDuty, "26.06"},
                        {pcol::kExPerUnit, "2.61"},
                        {pcol::kECessVal, "0.52"},
                        {pcol::kHECessVal, "0.26"},
                        {pcol::kTaxVal, "9.76"},
                        {pcol::kTotal, "253.77"}});
}

// The reverse direction: an amount typed over a computed one stays as typed, and the rate follows
// from it.
TEST(TrdPurLineCalc, TypedAmountsDeriveTheirRates) {
    TrdPurLine l = Typed(DutyMode::PerUnit, kDealerLine);
    ASSERT_TRUE(ValidateCell(l, pcol::kTaxVal, "10.02", DutyMode::PerUnit, 2).accepted);
    // 10.02 on a base of 250.54 is 3.9994%, which rounds to 4.00.
    ExpectCells(l, {{pcol::kTaxRate, "4.00"}, {pcol::kTaxVal, "10.02"}});

    ASSERT_TRUE(ValidateCell(l, pcol::kExDuty, "21.72", DutyMode::PerUnit, 2).accepted);
    // 21.72 on the discounted 217.17 rounds to 10.00%.
    ExpectCells(l, {{pcol::kExRate, "10.00"},
                    {pcol::kExDuty, "21.72"},
                    {pcol::kExPerUnit, "3.24"}});  // per unit not derived

    // A cess amount on a line without duty: the rate keeps its text and the box names the validator.
    ASSERT_TRUE(ValidateCell(l, pcol::kExPerUnit, "0", DutyMode::PerUnit, 2).accepted);
    // Duty is 0 now, so there is no base to divide the cess by. The amount is accepted all the
    // same, the rate keeps its former 2.00, and failedIn reports the step that could not be done.
    const CellOutcome cess = ValidateCell(l, pcol::kECessVal, "1", DutyMode::PerUnit, 2);
    EXPECT_TRUE(cess.accepted);
    EXPECT_EQ(cess.failedIn, "(ValidCol_15) ");
    EXPECT_EQ(TrdPurLineColumns(2).Text(l, pcol::kECessRate), "2.00");
    EXPECT_EQ(TrdPurLineColumns(2).Text(l, pcol::kECessVal), "1.00");
}

// Quantity and amount must be above zero, and duty and cess refuse a negative value but take a
// zero rate. Negative discounts and taxes pass, and so does anything typed in the total or the
// entry number.
TEST(TrdPurLineCalc, RefusalsAndStoredForms) {
    TrdPurLine l = Typed(DutyMode::PerUnit, kDealerLine);
    const TrdPurLine before = l;
    const struct {
        int column;
        const char* typed;
        bool accepted;
    } cases[] = {
        {pcol::kQty, "0", false},       {pcol::kRate, "-1", false},     {pcol::kAmount, "0", false},
        {pcol::kExRate, "-1", false},   {pcol::kExDuty, "-0.5", false}, {pcol::kHECessVal, "-2", false},
        {pcol::kDisc1Rate, "-3", true}, {pcol::kTaxVal, "-1", true},    {pcol::kExRate, "0", true},
        {pcol::kTotal, "5", true},      {pcol::kEntryNo, "x", true}};
    for (const auto& c : cases) {
        // Each case works on a copy, so an accepted value does not alter the line for the next.
        TrdPurLine tried = before;
        EXPECT_EQ(ValidateCell(tried, c.column, c.typed, DutyMode::PerUnit, 2).accepted, c.accepted)
            << c.column;
        // A refused value must leave every cell as it was, the dependent ones included. Accepted
        // values may recompute cells, so they are not compared.
        if (!c.accepted) {
            EXPECT_EQ(TrdPurLineColumns(2).Texts(tried), TrdPurLineColumns(2).Texts(before)) << c.column;
        }
    }
    // A quantity drops its trailing zeros and turns into 0 when it is no number. A rate takes the
    // decimals passed in, but two when that is 0, while a discount rate stays at two even when 3
    // are asked for.
    EXPECT_EQ(StoredForm(pcol::kQty, "12.50", 3), "12.5");
    EXPECT_EQ(StoredForm(pcol::kRate, "12.50", 3), "12.500");
    EXPECT_EQ(StoredForm(pcol::kDisc1Rate, "12.50", 3), "12.50");
    EXPECT_EQ(StoredForm(pcol::kRate, "12.5", 0), "12.50");
    EXPECT_EQ(StoredForm(pcol::kQty, "a", 2), "0");
}

// The footer keeps a rate and an amount for each part, and editFld decides which of them drives
// the other. The steps go from rates alone, to a typed amount, to a change in the lines.
TEST(TrdPurFooterCalc, RatesDriveAmountsUntilAnAmountIsTyped) {
    TrdPurLine l;
    TrdPurLineColumns(2).SetText(l, pcol::kPrdId, "7");
    TrdPurLineColumns(2).SetText(l, pcol::kAmount, "1000.00");
    // The second line is blank, like the last row of a grid, and adds nothing to the gross.
    std::vector<TrdPurLine> lines{l, TrdPurLine{}};
    TrdPurFooter f;
    for (const auto& [code, text] : {std::pair{pbox::kDiscRate, "2"},
                                     {pbox::kLORate, "1"},
                                     {pbox::kSTaxRate, "12"},
                                     {pbox::kSurRate, "10"},
                                     {pbox::kTOTRate, "1"}})
        f.box[code] = text;
    CalculatingNet(f, lines);
    EXPECT_EQ(f.gross, "1000.00");
    // Captures the footer by reference, so each call reads the boxes as they are at that moment.
    const auto Boxes = [&] {
        return std::vector<std::string>{
            f.box[pbox::kDiscVal], f.box[pbox::kLOVal],  f.subTot, f.box[pbox::kSTaxVal],
            f.box[pbox::kSurVal],  f.box[pbox::kTOTVal], f.net};
    };
    // 2% of 1000 is 20.00 and 1% of the remaining 980 is 9.80, leaving 970.20. VAT at 12% is
    // 116.42, the surcharge 10% of that VAT, 11.64, and TOT 1% of the 970.20, 9.70. Together they
    // make 1107.96.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"20.00", "9.80", "970.20", "116.42", "11.64", "9.70", "1107.96"}));
    // Compared exactly, so the number itself has to be the rounded figure and not just its text.
    EXPECT_EQ(f.dblNet, 1107.96);

    // The driving box must be named before the change is reported, or the typed amount would be
    // overwritten from its rate.
    f.editFld = pbox::kDiscVal;
    f.box[pbox::kDiscVal] = "30";
    EXPECT_TRUE(FooterBoxChanged(f, pbox::kDiscVal, lines, false));
    // 30 of 1000 is 3.00%. The later parts follow from the new base of 960.30, while the typed box
    // still reads 30, so that a user's text is not reformatted while being typed.
    EXPECT_EQ(f.box[pbox::kDiscRate], "3.00");
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"30", "9.70", "960.30", "115.24", "11.52", "9.60", "1096.66"}));
    // The last argument set to true also puts the box's own text into its two-decimal form.
    FooterBoxChanged(f, pbox::kDiscVal, lines, true);
    EXPECT_EQ(f.box[pbox::kDiscVal], "30.00");

    // A line change then applies the derived rate to the new gross.
    TrdPurLineColumns(2).SetText(lines[0], pcol::kAmount, "2000.00");
    // With the lines as the driver the rates apply again: 3% of 2000 is 60.00, not the 30 typed
    // before.
    f.editFld = pbox::kLines;
    CalculatingNet(f, lines);
    EXPECT_EQ(f.box[pbox::kDiscVal], "60.00");
}

// A rate can be typed before there are any lines. It must survive the zero gross and take effect
// once an amount exists.
TEST(TrdPurFooterCalc, ARateTypedOnNoGrossWaitsForTheLines) {
    std::vector<TrdPurLine> lines{TrdPurLine{}};
    TrdPurFooter f;
    f.editFld = pbox::kSTaxRate;
    f.box[pbox::kSTaxRate] = "4";
    // Without a gross there is nothing to recompute while typing, and the call says so; with the
    // last argument true the box is still formatted and its amount set to 0.00.
    EXPECT_FALSE(FooterBoxChanged(f, pbox::kSTaxRate, lines, false));
    EXPECT_TRUE(FooterBoxChanged(f, pbox::kSTaxRate, lines, true));
    EXPECT_EQ(f.box[pbox::kSTaxRate], "4.00");
    EXPECT_EQ(f.box[pbox::kSTaxVal], "0.00");

    // An amount typed on no gross derives nothing.
    f.editFld = pbox::kTOTVal;
    f.box[pbox::kTOTVal] = "5";
    FooterBoxChanged(f, pbox::kTOTVal, lines, true);
    EXPECT_EQ(f.box[pbox::kTOTRate], "");

    TrdPurLine l;
    TrdPurLineColumns(2).SetText(l, pcol::kPrdId, "7");
    TrdPurLineColumns(2).SetText(l, pcol::kAmount, "500.00");
    // The filled line goes in front of the blank one, as it would in the grid.
    lines.insert(lines.begin(), l);
    f.editFld = pbox::kLines;
    CalculatingNet(f, lines);
    // The waiting 4% of 500 gives 20.00. The TOT of 5 typed earlier has no rate behind it, so it
    // is gone from the net: 520.00 and not 525.00.
    EXPECT_EQ(f.box[pbox::kSTaxVal], "20.00");
    EXPECT_EQ(f.net, "520.00");
}

}  // namespace
