// Working out a sales bill line, its checks and the defaults a product brings.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "sales/BillSettings.h"
#include "sales/LineCalc.h"
#include "sales/LineDefaults.h"
#include "shell/WorkingContext.h"
#include "tests/sales/InSales.h"
#include "tests/sales/LineFields.h"

using namespace sales::col;
using testing_support::PutSalesCell;
using testing_support::SalesNumberField;

namespace {

using Cells = std::map<int, std::string>;

// Each case puts the given cells on a fresh line, passes the column to CalcLine as the one just
// changed, and compares the expected cells. A cell not listed in expected goes unchecked. The
// column matters: a change in kECessVal redoes the amount but leaves kExVal and kDiscVal as given.
struct CalcCase {
    const char* name;
    sales::LineRules rules;
    Cells given;
    int column;
    Cells expected;
};

// Gives the default rules, changed by the setter if there is one. The setter is a plain function
// pointer, so a lambda passed here can't capture anything.
sales::LineRules Rules(void (*set)(sales::LineRules&) = nullptr) {
    sales::LineRules r;
    if (set) set(r);
    return r;
}

// The values are texts, turned into numbers when the cases run. In the first case 50 at 1000 per
// 100 gives 50 x 1000 / 100 = 500, while kRate still reads 1000. In the plain discount case 1000
// less 10 % is 900, and 5 % tax on that is 45, so the amount is 945.
const CalcCase kCalcCases[] = {
    {"factor line works on the unit rate and shows the typed rate again",
     Rules(),
     {{kQty, "50"}, {kRate, "1000"}, {kUnitFactor, "100"}},
     kQty,
     {{kAmount, "500.00"}, {kRate, "1000"}, {kAssVal, "500.00"}}},
    {"factor line shows its discount without deducting it",
     Rules(),
     {{kQty, "50"}, {kRate, "1000"}, {kUnitFactor, "100"}, {kDiscRate, "20"}},
     kDiscRate,
     {{kDiscVal, "10.00"}, {kAmount, "500.00"}}},
    {"discount is deducted on a plain line",
     Rules(),
     {{kQty, "10"}, {kRate, "100"}, {kDiscRate, "10"}, {kTaxRate, "5"}},
     kQty,
     {{kDiscVal, "100.00"}, {kAssVal, "900.00"}, {kTaxVal, "45.00"}, {kAmount, "945.00"}}},
    {"MRP less the party's percentage, whatever rate and discount",
     Rules([](sales::LineRules& r) {
         // MRP 100 less 40 % is 60, times 10 units gives 600. The rate of 77 and the discount of
         // 15 are there to show that neither reaches kAssVal.
         r.exciseOnMrp = 1;
         r.mrpPercent = 40;
     }),
     {{kQty, "10"}, {kRate, "77"}, {kMrp, "100"}, {kDiscRate, "15"}},
     kQty,
     {{kAssVal, "600.00"}}},
    {"whole-rupee duty rounds 197.52 up",
     Rules([](sales::LineRules& r) { r.roundExcise = true; }),
     {{kQty, "1"}, {kRate, "1234.50"}, {kExRate, "16"}},
     kExRate,
     {{kExVal, "198.00"}, {kAmount, "1432.50"}}},
    {"whole-rupee duty takes a half to the even rupee",
     Rules([](sales::LineRules& r) { r.roundExcise = true; }),
     {{kQty, "1"}, {kRate, "125"}, {kExRate, "10"}, {kECessRate, "50"}},
     kExRate,
     {{kExVal, "12.00"}, {kECessVal, "6.00"}}},
    {"a trading bill's duty per unit stays out of the tax base and amount",
     Rules([](sales::LineRules& r) { r.trading = true; }),
     {{kQty, "4"}, {kRate, "10"}, {kExPerUnit, "2.50"}, {kTaxRate, "10"}},
     kExPerUnit,
     {{kExVal, "10.00"}, {kTaxVal, "4.00"}, {kAmount, "44.00"}}},
    {"a trading bill's duty per unit in whole rupees",
     Rules([](sales::LineRules& r) {
         // 4 units at 2.60 make 10.40, which whole-rupee rounding turns into 10. The amount stays
         // at 4 x 10 = 40 because a trading bill's duty is kept out of it.
         r.trading = true;
         r.roundExcise = true;
     }),
     {{kQty, "4"}, {kRate, "10"}, {kExPerUnit, "2.60"}},
     kExRate,
     {{kExVal, "10.00"}, {kAmount, "40.00"}}},
    {"tax with three decimals",
     Rules([](sales::LineRules& r) { r.taxDecimals = 3; }),
     {{kQty, "1"}, {kRate, "123.456"}, {kTaxRate, "10"}},
     kTaxRate,
     {{kTaxVal, "12.346"}}},
    {"tax with no decimals set gets two",
     Rules(),
     {{kQty, "1"}, {kRate, "123.456"}, {kTaxRate, "10"}},
     kTaxRate,
     {{kTaxVal, "12.35"}}},
    {"the education cess value recomputes only the amount",
     Rules(),
     {{kQty, "2"}, {kRate, "100"}, {kExRate, "10"}, {kExVal, "7.00"}, {kECessVal, "3.00"}, {kDiscVal, "9"}},
     kECessVal,
     {{kExVal, "7.00"}, {kDiscVal, "9"}, {kAmount, "201.00"}}},
    {"an added column outside tax is shown, not in the amount",
     Rules([](sales::LineRules& r) {
         // 5 x 2 = 10 goes to kAddVal and lifts kAssVal from 50 to 60, yet the amount stays at 50.
         r.addedMode = 3;
         r.addedInTax = false;
     }),
     {{kQty, "5"}, {kRate, "10"}, {kAddRate, "2"}},
     kAddRate,
     {{kAddVal, "10.00"}, {kAssVal, "60.00"}, {kAmount, "50.00"}}},
    {"a duty value typed into its cell is kept, its cesses and amount follow it",
     Rules(),
     {{kQty, "2"}, {kRate, "100"}, {kExRate, "10"}, {kExVal, "55.00"}, {kECessRate, "2"}},
     kExVal,
     {{kExVal, "55.00"}, {kECessVal, "1.10"}, {kAmount, "256.10"}}},
};

// The tax has to be worked out again along with the duty: 10 % is taken on 224, not on the 200 the
// line had before the new rate came in.
TEST(LineCalcDutyRate, TheBillsDutyRateRecomputesEachLinesAmount) {
    sales::SalesLine l;
    for (const auto& [col, text] : Cells{{kQty, "2"}, {kRate, "100"}, {kTaxRate, "10"}})
        PutSalesCell(l, col, text);
    // The line is worked out once without duty, so SetDutyRate starts from a finished line, as it
    // would on a filled bill.
    sales::CalcLine(l, kQty, Rules());
    // Two copies, so that a change reaching just the first line would fail the test.
    std::vector<sales::SalesLine> lines{l, l};
    sales::SetDutyRate(lines, 12, Rules());
    for (const sales::SalesLine& line : lines) {
        EXPECT_EQ(line.exRate, 12.00);
        EXPECT_EQ(line.exVal, 24.00);
        EXPECT_EQ(line.taxVal, 22.40);
        EXPECT_EQ(line.amount, 246.40);  // 200 + 24 duty + 22.40 tax on both
    }
}

// The fixture holds no state; everything a case needs comes in through its parameter.
class LineCalc : public ::testing::TestWithParam<CalcCase> {};

TEST_P(LineCalc, WritesTheCells) {
    const CalcCase& c = GetParam();
    sales::SalesLine line;
    // Cells is a std::map, so the cells are put in ascending column order, whatever order the case
    // lists them in.
    for (const auto& [col, text] : c.given) PutSalesCell(line, col, text);
    sales::CalcLine(line, c.column, c.rules);
    // SalesNumberField gives a pointer to the line's number member, so expected can name number
    // columns but not text ones. The comparison is exact: CalcLine's rounded result must be the
    // same double that kv::Val reads from the text.
    for (const auto& [col, text] : c.expected)
        EXPECT_EQ(line.*SalesNumberField(col), kv::Val(text)) << "column " << col;
}

// Test names come from the position in the table, Case0 onwards, because a gtest name can't hold
// the spaces and commas of the case sentences. A case inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Cases, LineCalc, ::testing::ValuesIn(kCalcCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The two halves are needed together: rounding half up would give 3 for 2.5, and rounding half
// down would give 3 for 3.5. Both are exact in binary, so they are true halves.
TEST(LineCalcRounding, DutyHalvesGoToEvenRupees) {
    EXPECT_EQ(sales::WholeRupees(2.5), 2);
    EXPECT_EQ(sales::WholeRupees(3.5), 4);
    EXPECT_EQ(sales::WholeRupees(197.52), 198);
}

// Both checks stay quiet until the bill's status is "2". From then on a quantity above the pending
// one is reported, and so is a rate that differs from refRate while the remark is empty.
TEST(LineChecks, LinkedLines) {
    sales::SalesBill bill;
    sales::SalesLine line;
    line.prdId = 5;
    line.pendingQty = 8;
    line.rate = 100.00;
    line.refRate = 90;
    EXPECT_FALSE(sales::OverPending(bill, line, 9));
    EXPECT_FALSE(sales::RateChangedWithoutRemark(bill, line));
    bill.head.status = "2";
    EXPECT_TRUE(sales::OverPending(bill, line, 9));
    // Taking exactly the pending quantity is allowed; the limit is passed at 9, not at 8.
    EXPECT_FALSE(sales::OverPending(bill, line, 8));
    EXPECT_TRUE(sales::RateChangedWithoutRemark(bill, line));
    line.remark = "new price list";
    EXPECT_FALSE(sales::RateChangedWithoutRemark(bill, line));
    // The quantities are written without padding: 10 stays "10" and 10.5 keeps its one decimal.
    EXPECT_EQ(sales::StockText("this product", 10, 10.5),
              "The balance qty of this product is 10 and you are issuing 10.5");
}

// ---- on a company file ----

class LinesInCompany : public InSales {
protected:
    db::Connection& Mst() { return Ctx().cnMst; }
    db::Connection& Trn() { return Ctx().cnTrn; }
    // One counter supplies the keys of the SF1, SF2 and PrdTax rows, so no two rows written by
    // these helpers share a key within a test.
    long next = 9000;

    // Document kind 1 counts as incoming stock: 10 received makes a stock figure of 10.
    void Receive(long prdId, double qty, const kv::Date& date) { Move(1, prdId, qty, date); }
    // Writes a stock movement as one SF1 header with one SF2 line and returns the header's key,
    // which a test can put into bill.keys.sf1Id to stand for the bill's saved issue. The sign
    // isn't stored here; the quantity is positive for receipts and issues alike.
    long Move(int docId, long prdId, double qty, const kv::Date& date) {
        const long sf1 = next++;
        co.exec(kTrn,
                "INSERT INTO SF1 (SF1Id, NewID, OldId, SttsId, DocId, DocDate) VALUES (?, 1, 1, '1', ?, ?)",
                {sf1, docId, date});
        co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                {next++, sf1, prdId, qty});
        return sf1;
    }
    // The rate counts from the given date. Several rows for the same product and tax may exist,
    // and the bill's date decides between them.
    void Tax(long prdId, int taxId, double rate, const kv::Date& date) {
        co.exec(kMst,
                "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES (?, 1, ?, "
                "?, ?, ?)",
                {next++, prdId, date, taxId, rate});
    }
};

TEST_F(LinesInCompany, StockFigureTakesOffOtherLinesAndAddsBackTheSavedIssue) {
    Receive(product, 10, Day(2024, 4, 1));
    sales::SalesBill bill = Bill(sales::kSalesInvoice, "", 1);
    // The last argument is the index of the line being checked, whose own quantity is left out.
    // With npos no line is left out, and this bill has none yet.
    EXPECT_DOUBLE_EQ(sales::StockFigure(Trn(), 1, 1, bill, product, std::string::npos), 10);

    // Two lines of the product: each sees what the other takes.
    bill.lines = {Line(1, product, 6, 100), Line(2, product, 3, 100)};
    // Checking index 1 takes off the 6 of the other line: 10 - 6 = 4. Checking index 0 takes off
    // the 3: 10 - 3 = 7.
    EXPECT_DOUBLE_EQ(sales::StockFigure(Trn(), 1, 1, bill, product, 1), 4);
    EXPECT_DOUBLE_EQ(sales::StockFigure(Trn(), 1, 1, bill, product, 0), 7);

    // An edited bill whose saved issue took 6 already: its unchanged line fits.
    bill.keys.sf1Id = Move(sales::kSalesInvoice, product, 6, bill.head.docDate);
    bill.lines = {Line(1, product, 6, 100)};
    EXPECT_DOUBLE_EQ(sales::StockFigure(Trn(), 1, 1, bill, product, 0), 10);
}

TEST_F(LinesInCompany, LookupsByNameCodeAndPartyPercent) {
    co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
    // Both lookups ignore case and outer blanks but need the whole name or code, and give 0 when
    // nothing matches. A quote in the typed text is just a character of the name looked for.
    EXPECT_EQ(sales::FindPrdByName(Mst(), 1, " bolt "), product);
    EXPECT_EQ(sales::FindPrdByCode(Mst(), 1, "p01 "), product);
    EXPECT_EQ(sales::FindPrdByName(Mst(), 1, "P01 - BOLT"), 0);
    EXPECT_EQ(sales::FindPrdByCode(Mst(), 1, "P09"), 0);
    EXPECT_EQ(sales::FindPrdByName(Mst(), 1, "x' OR '1'='1"), 0);

    const long other = co.addAccount("OTHER PARTY");
    co.exec(
        kMst,
        "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (1, 1, 0, ?, ?, 40)",
        {Day(2024, 4, 1), party});
    co.exec(
        kMst,
        "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (2, 1, 0, ?, ?, 30)",
        {Day(2024, 5, 1), party});
    // On 10 April the row dated 1 April applies and gives 40; the one of 1 May is still to come. A
    // party with no row gets the fallback passed in, here 25.
    EXPECT_DOUBLE_EQ(sales::PartyMrpPercent(Mst(), 1, 0, party, Day(2024, 4, 10), 25), 40);
    EXPECT_DOUBLE_EQ(sales::PartyMrpPercent(Mst(), 1, 0, other, Day(2024, 4, 10), 25), 25);
}

TEST_F(LinesInCompany, DefaultsTakeEachLinesOwnVatAtTheBillDate) {
    const long second = co.addProduct("Copper Wire");
    Tax(product, 2, 4, Day(2024, 4, 1));
    Tax(second, 2, 12.5, Day(2024, 4, 1));
    Tax(second, 2, 20, Day(2024, 6, 1));  // after the bill: not in force
    Tax(product, 1, 10, Day(2024, 4, 1));

    sales::BillSettings s;
    s.taxesFromMaster = 1;
    sales::SalesLine line;
    // The line's product and the bill's first product differ on purpose: tax 2 must come from the
    // line's own product (12.5), duty from the first line's (10).
    sales::ProductChoice c{.way = sales::ProductWay::NameEnter,
                           .prdId = second,
                           .typed = "copper wire",
                           .partyId = party,
                           .date = Day(2024, 4, 10),
                           .firstLinePrd = product,
                           .firstRow = false};
    const auto duty = sales::FillLineDefaults(line, c, s, sales::LineRules{}, Mst(), Trn(), 1, 1);
    EXPECT_EQ(line.taxRate, 12.50);
    EXPECT_EQ(line.taxType, "VAT");
    EXPECT_EQ(line.exRate, 10.00);  // the bill's duty: its first line's
    ASSERT_TRUE(duty);
    EXPECT_DOUBLE_EQ(*duty, 10);
    // The name stays as it was typed, not as the master spells it.
    EXPECT_EQ(line.prdName, "copper wire");
    EXPECT_EQ(line.qty, 1);
}

// Each source has its own price, so the result tells where it came from: 55 from the rate table,
// 70 from this party's invoice, 90 from another party's later invoice and 80 from another party's
// order.
TEST_F(LinesInCompany, RateSources) {
    co.exec(kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, SalRate) VALUES "
            "(1, 1, ?, '1', ?, 0, 55)",
            {product, Day(2024, 4, 1)});
    const long other = co.addAccount("OTHER PARTY");
    // The party's latest invoice at 70, another party's later one at 90.
    co.exec(kTrn, "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id) VALUES (1, 1, 1, 165, ?, ?)",
            {Day(2024, 4, 5), party});
    co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Rate) VALUES (1, 1, 1, ?, 70)", {product});
    co.exec(kTrn, "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id) VALUES (2, 1, 1, 165, ?, ?)",
            {Day(2024, 4, 6), other});
    co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Rate) VALUES (2, 2, 1, ?, 90)", {product});

    // Another party's sales order at 80.
    co.exec(kTrn,
            "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocDate, ActId) VALUES (1, 1, 1, 1, ?, ?)",
            {Day(2024, 4, 2), other});
    co.exec(kTrn, "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Rate) VALUES (1, 1, 1, ?, 80)",
            {product});
    // An order counts from its own date: asked on 2 April it is found, asked a day earlier it
    // isn't. Another party's order doesn't count for this one.
    EXPECT_TRUE(sales::OnPartyOrder(Trn(), 1, 1, product, other, Day(2024, 4, 2)));
    EXPECT_FALSE(sales::OnPartyOrder(Trn(), 1, 1, product, other, Day(2024, 4, 1)));
    EXPECT_FALSE(sales::OnPartyOrder(Trn(), 1, 1, product, party, Day(2024, 4, 10)));

    sales::BillSettings s;
    sales::ProductChoice c{.prdId = product, .partyId = party, .date = Day(2024, 4, 10)};
    struct Row {
        const char* source;
        sales::ProductWay way;
        double rate;
    };
    // Source "B" gives the last invoice's 70 when the product is entered by name or by code, but
    // leaving the name cell falls back to the table's 55. The 90 must not appear, although that
    // invoice is newer.
    for (const Row& r : {Row{"5", sales::ProductWay::NameEnter, 55},
                         Row{"B", sales::ProductWay::NameEnter, 70}, Row{"B", sales::ProductWay::Code, 70},
                         Row{"B", sales::ProductWay::NameLeave, 55}, Row{"8", sales::ProductWay::Code, 55}}) {
        s.rateSource = r.source;
        c.way = r.way;
        EXPECT_DOUBLE_EQ(sales::DefaultRate(Trn(), 1, 1, s, c), r.rate) << r.source;
    }
    // The last invoice's rate is of one unit; a product sold by a factor of 100 shows it per 100.
    s.rateSource = "B";
    c.way = sales::ProductWay::NameEnter;
    c.unitFactor = 100;
    EXPECT_DOUBLE_EQ(sales::DefaultRate(Trn(), 1, 1, s, c), 7000);
    // The factor is cleared again, so that the fallback rates below aren't multiplied by 100.
    c.unitFactor = 0;
    // By code a product without a rate gets 1.
    c.prdId = co.addProduct("No Rate");
    s.rateSource = "5";
    c.way = sales::ProductWay::Code;
    EXPECT_DOUBLE_EQ(sales::DefaultRate(Trn(), 1, 1, s, c), 1);
    c.way = sales::ProductWay::NameEnter;
    EXPECT_DOUBLE_EQ(sales::DefaultRate(Trn(), 1, 1, s, c), 0);
}

TEST_F(LinesInCompany, PackagesMakeTheQuantity) {
    co.exec(kMst, "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, ?, 10, '12')",
            {product});
    sales::SalesLine line;
    line.nos = 5;
    // Field 10 of the product holds 12 to a package, so 5 packages make 60. The call returns true
    // and writes the quantity into the line.
    EXPECT_TRUE(sales::QtyFromPackages(line, sales::PrdFieldNumber(Mst(), product, sales::kPackQtyField)));
    EXPECT_EQ(line.qty, 60.00);
}

}  // namespace
