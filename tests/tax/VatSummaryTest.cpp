// The older VAT computation's rate blocks, sections and set-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/print/RecordingPrinter.h"
#include "shell/UnitBoxes.h"
#include "tax/VatSummary.h"

namespace {

using tax::TaxLine;
using tax::VatTotals;

TaxLine VatLine(int docId, const char* code, double rate, double value, double tax) {
    TaxLine l;
    l.docId = docId;
    l.prdExt5 = code;
    l.qty = 1;
    l.rate = value;
    l.sTax1Rate = rate;
    l.sTax1Val = tax;
    return l;
}

TEST(VatSummary, BasicIsGoodsLessFirstDiscountWithDutyAndCesses) {
    TaxLine l = VatLine(165, "1", 4, 0, 0);
    l.qty = 10;
    l.rate = 100;
    l.disc1Val = 50;
    l.edVal = 95;
    l.eCessVal = 1.9;
    l.heCessVal = 0.95;
    l.disc2Val = 30;
    l.totVal = 7;
    l.addOthVal = 8;
    VatTotals t{};
    tax::ClassifyVatLine(t, l);
    EXPECT_NEAR(t[tax::kVatSales].vat4.basic, 1047.85, 1e-9);
    EXPECT_EQ(tax::FillVatSummary(t)[28][1].text, "1047.85");
}

TEST(VatSummary, RatesTypesAndKindsFindTheirBuckets) {
    VatTotals t{};
    for (const TaxLine& l :
         {VatLine(165, "1", 5, 100, 5), VatLine(165, "1", 13.5, 200, 27), VatLine(165, "1", 12.5, 80, 10),
          VatLine(165, "2", 0, 50, 0), VatLine(165, "2", 2, 60, 1.2), VatLine(125, "1", 4, 999, 40),
          VatLine(165, "3", 4, 999, 40), VatLine(170, "10", 4, 300, 12), VatLine(170, "110", 4, 999, 40)})
        tax::ClassifyVatLine(t, l);
    const auto& s = t[tax::kVatSales];
    EXPECT_EQ(s.vatOth.basic, 300);
    EXPECT_EQ(s.vatOth.tax, 32);
    EXPECT_EQ(s.vat125.tax, 10);
    EXPECT_EQ(s.vat4.tax, 0);  // the receipt note's line and the LST line count nowhere
    EXPECT_EQ(s.cst0.basic, 50);
    EXPECT_EQ(s.cstAll.basic, 110);
    EXPECT_DOUBLE_EQ(s.cstAll.tax, 1.2);
    // A purchase invoice's "10" is VAT; its "110" is URD.
    EXPECT_EQ(t[tax::kVatPurchase].vat4.basic, 300);
    EXPECT_EQ(t[tax::kVatPurchase].vat4.tax, 12);
}

TEST(VatSummary, ReturnsCountInTheirSectionsAndTheSetOff) {
    VatTotals t{};
    tax::ClassifyVatLine(t, VatLine(165, "1", 4, 2500, 100));
    tax::ClassifyVatLine(t, VatLine(170, "11", 4, 3750, 150));
    auto rows = tax::FillVatSummary(t);
    EXPECT_EQ(rows[54][0].text, "4 %");
    EXPECT_EQ(rows[54][1].text, "-50.00");
    tax::ClassifyVatLine(t, VatLine(12, "1", 4, 500, 20));
    EXPECT_EQ(tax::FillVatSummary(t)[54][1].text, "-30.00");
    // A sales return of kind 142 is never a sale.
    tax::ClassifyVatLine(t, VatLine(142, "1", 4, 250, 10));
    rows = tax::FillVatSummary(t);
    EXPECT_EQ(rows[54][1].text, "-40.00");
    EXPECT_EQ(t[tax::kVatSales].vat4.tax, 100);
    EXPECT_EQ(t[tax::kVatSalesReturn].vat4.tax, 10);
    EXPECT_EQ(rows[12 + 4][2].text, "20.00");  // purchase return, 4 %
}

TEST(VatSummary, EmptyPeriodShowsEveryRowAtZero) {
    const auto rows = tax::FillVatSummary(VatTotals{});
    ASSERT_EQ(rows.size(), 57u);
    const char* firsts[] = {"Purchase", "Purchase Return", "Sales", "Sales Return"};
    const int starts[] = {0, 12, 24, 37};
    for (int i = 0; i < 4; ++i) {
        const auto& title = rows[static_cast<std::size_t>(starts[i])][0];
        EXPECT_EQ(title.text, firsts[i]);
        EXPECT_TRUE(title.bold && title.blue);
        EXPECT_EQ(rows[static_cast<std::size_t>(starts[i] + 3)][2].text, "0.00");
        EXPECT_EQ(rows[static_cast<std::size_t>(starts[i] + 10)][0].text, "");
    }
    EXPECT_EQ(rows[50][0].text, "VAT Payable (Sales - Purchase)");
    EXPECT_TRUE(rows[50][1].bold);
    EXPECT_EQ(rows[56][0].text, "Other");
    EXPECT_EQ(rows[56][1].text, "0.00");
    VatTotals big{};
    big[tax::kVatPurchase].vat0.basic = 1234567.5;
    EXPECT_EQ(tax::FillVatSummary(big)[3][1].text, "1234567.50");
}

TEST(VatSummary, ThePrinterRenderingNamesItsSectionsAndSetOff) {
    VatTotals t{};
    tax::ClassifyVatLine(t, VatLine(165, "1", 4, 2500, 100));
    print::RecordingPrinter prn;
    tax::PrintVatSummary(prn, t, kv::Date::FromYmd(2024, 4, 1), kv::Date::FromYmd(2025, 3, 31), ShowNotice);
    const auto texts = prn.TextsOfPage(1);
    for (const char* text : {"Tax Computation Report.", "Purchase", "Sales", "VAT Payable (Sales - Purchase)",
                             "2500.00", "From:01-04-2024  To:31-03-2025"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(prn.DocumentsEnded(), 1);
}

}  // namespace
