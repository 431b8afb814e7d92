// The values every tax output derives from a line and a bill, on plain lines.
#include <gtest/gtest.h>

#include "tax/StdTax.h"
#include "tax/TaxRun.h"

namespace {

using tax::TaxLine;

// Checks the tax arithmetic on lines built in memory, without a database or a form. ValueLine
// turns one line into amounts and a tax type, AddBillLine gathers lines into a bill, and CalStdVal
// carries a bill into the grand totals. BillHeaderAmounts and BillParty pick the charges and the
// account that belong to the bill as a whole, depending on the document kind. The tax amount is
// passed in beside the rate and not worked out from it, so each test supplies both.
TaxLine Line(long spId, const char* code, double rate, double qty, double price, double tax = 0) {
    TaxLine l;
    l.spId = spId;
    l.docId = 2;
    l.prdExt5 = code;
    l.sTax1Rate = rate;
    l.qty = qty;
    l.rate = price;
    l.sTax1Val = tax;
    return l;
}

TEST(LineValue, AmountsAndCodes) {
    TaxLine l = Line(1, "1", 2.13, 10, 5, 2.13);
    l.disc1Val = 2;
    l.edVal = 4;
    l.eCessVal = 0.08;
    l.heCessVal = 0.04;
    l.packChrgVal = 1;
    // 10 x 5 = 50 gross, less 2 gives the excise basis of 48. Adding 4, 0.08, 0.04 and 1 gives the
    // value of 53.12, and the tax of 2.13 brings the amount to 55.25.
    const tax::LineValue v = tax::ValueLine(l);
    EXPECT_DOUBLE_EQ(v.gross, 50);
    EXPECT_DOUBLE_EQ(v.exciseBasis, 48);
    EXPECT_DOUBLE_EQ(v.value, 53.12);
    EXPECT_DOUBLE_EQ(v.amount, 55.25);
    // The second discount has no part in the amount, however large it is.
    l.disc2Val = 1000;
    EXPECT_DOUBLE_EQ(tax::ValueLine(l).amount, 55.25);

    struct Case {
        int docId;
        std::optional<std::string> code;
        int type;
    };
    // For document 170 the last digit of the code is dropped before it is read, so 110 gives 11
    // and 21 gives 2, while document 2 takes the code whole. An empty or null code gives 0.
    const Case cases[] = {
        {2, "1", 1},   {2, "2", 2},    {2, "", 0},       {2, std::nullopt, 0},
        {2, "11", 11}, {170, "11", 1}, {170, "110", 11}, {170, "21", 2},
    };
    for (const Case& c : cases) {
        TaxLine k = l;
        k.docId = c.docId;
        k.prdExt5 = c.code;
        EXPECT_EQ(tax::ValueLine(k).taxType, c.type) << c.docId << " " << c.code.value_or("(null)");
        EXPECT_DOUBLE_EQ(tax::ValueLine(k).amount, 55.25);
    }
}

TEST(StdTax, TheWorkedBill) {
    TaxLine a = Line(7, "1", 4, 10, 100, 41.8);
    a.disc1Val = 50;
    a.edVal = 95;
    a.edRate = 10;
    TaxLine b = Line(7, "1", 0, 2, 50);
    b.edRate = 8;
    // The bill's own charges are repeated on each of its lines, but must enter the bill once:
    // addAmt stays 10, not 20.
    for (TaxLine* l : {&a, &b}) {
        l->addOthVal = 10;
        l->lessOthVal = 5;
        l->roundUp = 0.2;
    }
    tax::BillValues bill;
    tax::AddBillLine(bill, a);
    tax::AddBillLine(bill, b);
    // 1000 - 50 + 95 = 1045, and 4 % of that is the 41.8 passed in.
    EXPECT_DOUBLE_EQ(bill.vat4Bas, 1045);
    EXPECT_DOUBLE_EQ(bill.vat4Val, 41.8);
    EXPECT_DOUBLE_EQ(bill.vat0Bas, 100);
    EXPECT_DOUBLE_EQ(bill.billVal, 1186.8);
    EXPECT_DOUBLE_EQ(bill.exBas, 1050);
    EXPECT_DOUBLE_EQ(bill.addAmt, 10);
    EXPECT_DOUBLE_EQ(bill.lessAmt, 5);
    // 1186.8 + 10 - 5 + 0.2 rounding = 1192.
    EXPECT_DOUBLE_EQ(bill.netAmt, 1192);
    EXPECT_DOUBLE_EQ(bill.exRate, 8);  // the last line's
}

TEST(StdTax, RatesKindsAndTotals) {
    tax::BillValues bill;
    tax::AddBillLine(bill, Line(1, "1", 12.50, 1, 100, 12.5));
    // Only 12.5 belongs to the vat12 figures. The rates 12 and 4.5 fall to the others, with bases
    // 10 + 20 and taxes 1.2 + 0.9.
    tax::AddBillLine(bill, Line(1, "1", 12, 1, 10, 1.2));
    tax::AddBillLine(bill, Line(1, "1", 4.5, 1, 20, 0.9));
    tax::AddBillLine(bill, Line(1, "2", 0, 1, 30));
    tax::AddBillLine(bill, Line(1, "11", 4, 1, 40, 1.6));  // a sales URD line: in the net only
    EXPECT_DOUBLE_EQ(bill.vat12Bas, 100);
    EXPECT_DOUBLE_EQ(bill.vatOthBas, 30);
    EXPECT_DOUBLE_EQ(bill.vatOthVal, 2.1);
    EXPECT_DOUBLE_EQ(bill.cstBas, 30);
    EXPECT_DOUBLE_EQ(bill.vat4Bas, 0);
    EXPECT_DOUBLE_EQ(bill.netAmt, 100 + 12.5 + 10 + 1.2 + 20 + 0.9 + 30 + 40 + 1.6);

    tax::PartyBook none;
    tax::GrandTotals totals;
    TaxLine last = Line(1, "1", 0, 1, 1);
    last.edRate = 12;
    for (int i = 0; i < 2; ++i) {
        // A fresh bill each time, because AddBillLine accumulates. Only totals lives on, so the
        // rate of 12 is added twice.
        tax::BillValues b;
        tax::AddBillLine(b, last);
        tax::CalStdVal(b, totals, last, none);
    }
    EXPECT_DOUBLE_EQ(totals.exRate, 24);
    EXPECT_DOUBLE_EQ(totals.serRate, 0);
}

TEST(HeaderAmounts, PurchaseInvoiceKeepsItsFooterTaxesOutOfTheNet) {
    TaxLine l = Line(1, "1", 4, 1, 100);
    l.totVal = 3;
    l.addOthVal = 40;  // the invoice's CST box
    l.surVal = 5;      // its add-other charge
    l.transIns = 2;
    l.discVal = 10;
    l.lessOthVal = 1;
    l.roundUp = 0.4;
    l.act1Id = 31;
    l.act2Id = 32;
    const tax::HeaderAmounts sale = tax::BillHeaderAmounts(l);
    EXPECT_DOUBLE_EQ(sale.add, 45);
    EXPECT_DOUBLE_EQ(sale.less, 11);
    EXPECT_DOUBLE_EQ(sale.round, 0.4);
    EXPECT_EQ(tax::BillParty(l), 31);
    l.docId = 170;
    // For document 170 the 40 drops out and 5 + 2 = 7 remains. The discount of 10 leaves the less
    // amount, which falls from 11 to 1, and is given as footerDisc.
    EXPECT_DOUBLE_EQ(tax::BillHeaderAmounts(l).add, 7);
    EXPECT_DOUBLE_EQ(tax::BillHeaderAmounts(l).less, 1);
    EXPECT_DOUBLE_EQ(tax::BillHeaderAmounts(l).footerDisc, 10);
    l.docId = 1;
    // Document 1 takes its party from the second account, where the sale above took the first.
    EXPECT_EQ(tax::BillParty(l), 32);
}

}  // namespace
