// The trading sales invoice's arithmetic: a line's stages from the typed
// column, the duty passed on beside the total, and the rounded footer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "trading/BatchPick.h"
#include "trading/SalInvoice.h"

using namespace trading;

namespace {

// Checks the sales invoice's figures in memory, from the cells of one line through the footer to
// taking a batch. SetText stores a cell and calculates nothing, while ValidateSalCell acts like
// typing: it checks the text and runs the stages that the column starts. The tests combine the two
// to put a line into a chosen state and then see which cells one edit changes. CalculatingNet
// totals the lines into the footer, so it has to run again after a line edit.
void ExpectSalCells(const TrdSalLine& l, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [column, text] : cells)
        EXPECT_EQ(TrdSalLineColumns().Text(l, column), text) << "column " << column;
}

// A line taken from a batch whose duty per unit is 12.50, then typed.
TrdSalLine SoldLine() {
    TrdSalLine l;
    TrdSalLineColumns().SetText(l, scol::kPrdId, "7");
    // Stored before the cells below are typed, because typing is what turns the duty per unit into
    // the line's duty.
    TrdSalLineColumns().SetText(l, scol::kExPerUnit, "12.50");
    for (const auto& [column, text] : {std::pair{scol::kQty, "10"},
                                       {scol::kRate, "100"},
                                       {scol::kDisc1Rate, "5"},
                                       {scol::kDisc2Rate, "2"},
                                       {scol::kTaxRate, "4"},
                                       {scol::kECessRate, "2"},
                                       {scol::kHECessRate, "2"}})
        EXPECT_TRUE(ValidateSalCell(l, column, text).accepted) << column;
    return l;
}

TEST(TrdSalLineCalc, StagesFromTheTypedColumnKeepDutyOutOfTheTotal) {
    TrdSalLine l = SoldLine();
    // Each stage works on what the last one left: 5 % of 1000 is 50, 2 % of 950 is 19, 4 % of 931
    // is 37.24, and 931 + 37.24 is 968.24. Beside it, 10 x 12.50 gives a duty of 125 and a cess of
    // 2.50; the second cess is 2 % of that 2.50, not of the duty.
    ExpectSalCells(l, {{scol::kValue, "1000.00"},
                       {scol::kDisc1Val, "50.00"},
                       {scol::kDisc2Val, "19.00"},
                       {scol::kTaxVal, "37.24"},
                       {scol::kNet, "968.24"},
                       {scol::kExDuty, "125.00"},
                       {scol::kECessVal, "2.50"},
                       {scol::kHECessVal, "0.05"}});

    ASSERT_TRUE(ValidateSalCell(l, scol::kQty, "20").accepted);
    ExpectSalCells(l, {{scol::kValue, "2000.00"},
                       {scol::kDisc1Val, "100.00"},
                       {scol::kDisc2Val, "38.00"},
                       {scol::kTaxVal, "74.48"},
                       {scol::kNet, "1936.48"},
                       {scol::kExDuty, "250.00"},
                       {scol::kECessVal, "5.00"},
                       {scol::kHECessVal, "0.10"}});

    TrdSalLine taxed = SoldLine();
    ASSERT_TRUE(ValidateSalCell(taxed, scol::kTaxVal, "40").accepted);
    // The typed 40 becomes a rate, 40 / 931 or 4.2965 %, rounded to 4.30. The amount is then taken
    // again from the rounded rate, so 40.03 replaces what was typed.
    ExpectSalCells(taxed, {{scol::kTaxRate, "4.30"}, {scol::kTaxVal, "40.03"}, {scol::kNet, "971.03"}});

    // A typed cess value does not stay: the stage sets it from the duty again.
    ASSERT_TRUE(ValidateSalCell(taxed, scol::kECessVal, "9").accepted);
    EXPECT_EQ(TrdSalLineColumns().Text(taxed, scol::kECessVal), "2.50");

    // Column 12 runs the total only.
    TrdSalLineColumns().SetText(taxed, scol::kDisc1Rate, "50.00");
    ASSERT_TRUE(ValidateSalCell(taxed, scol::kDisc2Val, "19").accepted);
    EXPECT_EQ(TrdSalLineColumns().Text(taxed, scol::kDisc1Val), "50.00");
}

TEST(TrdSalLineCalc, RefusalsAndDivisionsByZero) {
    const struct {
        int column;
        const char* typed;
        bool accepted;
    } cases[] = {
        {scol::kQty, "0", true},      {scol::kQty, "-2", true},        {scol::kRate, "0", false},
        {scol::kValue, "-1", false},  {scol::kDisc1Rate, "-1", false}, {scol::kHECessVal, "-0.1", false},
        {scol::kTaxRate, "-4", true}, {scol::kTaxVal, "-4", true},     {scol::kNet, "3", true}};
    for (const auto& c : cases) {
        TrdSalLine l = SoldLine();
        const TrdSalLine before = l;
        EXPECT_EQ(ValidateSalCell(l, c.column, c.typed).accepted, c.accepted) << c.column << " " << c.typed;
        // A refusal must leave the whole line as it was, so every cell is compared and not just
        // the typed one.
        if (!c.accepted) {
            EXPECT_EQ(TrdSalLineColumns().Texts(l), TrdSalLineColumns().Texts(before));
        }
    }

    // A line without duty: a cess typed on its rate is reported, 0 of 0 is not.
    TrdSalLine noDuty;
    TrdSalLineColumns().SetText(noDuty, scol::kQty, "1");
    TrdSalLineColumns().SetText(noDuty, scol::kECessRate, "2.00");
    EXPECT_EQ(ValidateSalCell(noDuty, scol::kRate, "5").failedIn, "");
    TrdSalLineColumns().SetText(noDuty, scol::kECessVal, "1.00");
    // A cess of 1.00 on a duty of 0 gives no rate, so the outcome names the step that failed and
    // the old rate of 2.00 stays.
    const SalCellOutcome rate = ValidateSalCell(noDuty, scol::kRate, "5");
    EXPECT_EQ(rate.failedIn, "Calculate rate ");
    EXPECT_EQ(rate.title, "Informative message");
    EXPECT_EQ(TrdSalLineColumns().Text(noDuty, scol::kECessRate), "2.00");

    // A tax amount on nothing taxable is passed over; a discount on nothing is reported.
    TrdSalLine empty;
    EXPECT_EQ(ValidateSalCell(empty, scol::kTaxVal, "5").failedIn, "");
    EXPECT_EQ(ValidateSalCell(empty, scol::kDisc1Val, "5").failedIn, "(DiscVal1) ");
}

TEST(TrdSalFooterCalc, DiscountThenChargesOnWhatIsLeftAndTheNetRounded) {
    std::vector<TrdSalLine> lines{SoldLine(), TrdSalLine{}};
    TrdSalFooter f;
    f.box[sbox::kDiscRate] = "10";
    f.box[sbox::kSTaxRate] = "4";
    // 10 % of 968.24 is 96.82, leaving 871.42; 4 % of that is 34.86, and together they make
    // 906.28. The blank second line adds nothing, and with an empty rounding function the net
    // stays as calculated.
    CalculatingNet(f, lines, {});
    EXPECT_EQ(f.gross, "968.24");
    EXPECT_EQ(f.exAmt, "125.00");
    EXPECT_EQ(f.eduCess, "2.50");
    EXPECT_EQ(f.box[sbox::kDiscVal], "96.82");
    EXPECT_EQ(f.box[sbox::kSTaxVal], "34.86");
    EXPECT_EQ(f.net, "906.28");  // the duty is never in the net
    EXPECT_EQ(f.round, "0.00");

    // A typed discount value drives its rate; a line edit then takes the rate again.
    f.editFld = sbox::kDiscVal;
    f.box[sbox::kDiscVal] = "193.648";
    EXPECT_TRUE(FooterBoxChanged(f, sbox::kDiscVal, lines, {}, true));
    EXPECT_EQ(f.box[sbox::kDiscRate], "20.00");
    EXPECT_EQ(f.box[sbox::kDiscVal], "193.65");
    ASSERT_TRUE(ValidateSalCell(lines[0], scol::kQty, "20").accepted);
    // With the lines as the source, the 20 % applies to the new total: 1936.48 x 20 % is 387.30.
    f.editFld = sbox::kLines;
    CalculatingNet(f, lines, {});
    EXPECT_EQ(f.box[sbox::kDiscVal], "387.30");

    // Rounded to the rupee: the difference shows in the round-up box.
    TrdSalLine l;
    TrdSalLineColumns().SetText(l, scol::kPrdId, "7");
    TrdSalLineColumns().SetText(l, scol::kValue, "1000.37");
    TrdSalFooter r;
    // 1000.37 rounds down to 1000. dblNet keeps the unrounded figure, and the round box holds
    // rounded less unrounded, so it is negative here.
    CalculatingNet(r, {l}, [](double net) { return std::floor(net + 0.5); });
    EXPECT_EQ(r.dblNet, 1000.37);
    EXPECT_EQ(r.net, "1000.00");
    EXPECT_EQ(r.round, "-0.37");
}

}  // namespace

namespace {

TEST(TrdSalBatchTaking, TheProposalIsTheSmallerOfStockAndPurchaseAndOneEntryPerInvoice) {
    const BatchChoice five{.prdEntId = 3,
                           .entryNo = "5",
                           .pageNo = "P9",
                           .purSPId = 40,
                           .purSPDetId = 400,
                           .purchaseQty = 10,
                           .eCessRate = 2,
                           .exRate = 12,
                           .exPerUnit = 12.5};
    // Stock 4 is below the 10 purchased and gives 4; stock 12 is held at 10. TakeBatch returns a
    // message only when it refuses, so a false result means the batch was taken.
    const struct {
        double stock;
        double qty;
    } proposals[] = {{4, 4}, {12, 10}, {10, 10}};
    for (const auto& p : proposals) {
        std::vector<TrdSalLine> lines(1);
        ASSERT_FALSE(TakeBatch(lines, 0, five, p.stock)) << p.stock;
        EXPECT_EQ(lines[0].qty, p.qty) << p.stock;
    }
    std::vector<TrdSalLine> lines(1);
    ASSERT_FALSE(TakeBatch(lines, 0, five, 4));
    const TrdSalLine& l = lines[0];
    EXPECT_EQ(l.entryNo, "5");
    EXPECT_EQ(l.pageNo, "P9");
    EXPECT_EQ(l.batchQty, 10);
    EXPECT_EQ(l.exRate, 12);
    EXPECT_EQ(l.exPerUnit, 12.5);
    // Taking the batch also calculates the line: 4 x 12.50 is a duty of 50, and 2 % of that is a
    // cess of 1.
    EXPECT_EQ(l.exDuty, 50);
    EXPECT_EQ(l.purSPId, 40);
    EXPECT_EQ(l.eCessRate, 2);
    EXPECT_EQ(l.eCessVal, 1);

    // This refusal leaves entry 5 on the line, and the entry check further down relies on that.
    const auto refused = TakeBatch(lines, 0, five, 0);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "There is no stock of this product.");

    // A second line: entry 6 is refused beside entry 5, entry 5 taken; the line itself is not compared.
    lines.emplace_back();
    BatchChoice six = five;
    six.entryNo = "6";
    const auto other = TakeBatch(lines, 1, six, 4);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->text, "Please select products from one entry number only!");
    EXPECT_FALSE(TakeBatch(lines, 1, five, 4));
    EXPECT_FALSE(TakeBatch(lines, 0, five, 4));
}

}  // namespace
