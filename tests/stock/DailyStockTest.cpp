/*
 * Checks the daily stock account and the settings of its reports. BuildDailyStock turns the
 * document lines of one product into work rows with a running balance, and the first test reads
 * these back by run id. The second test builds no rows: it compares the selection formulas,
 * headings and data files that the settings functions compose from dates and a mode flag.
 */
#include "stock/DailyStock.h"

#include <gtest/gtest.h>

#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using namespace stock;

namespace {

class DailyStock : public StockYear {
protected:
    // Enters a document of one line without any stock posting. The header takes its id from key_
    // first, because the line refers to it; the same id serves as the document number.
    void Line(int docId, const kv::Date& day, long long prd, double qty, double rate, double exRate) {
        const long long sp = key_++;
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo) VALUES (?, 1, 1, ?, ?, 'B', "
            "?)",
            {sp, docId, day, sp});
        cnTrn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, ExRate) VALUES (?, ?, 1, ?, ?, ?, ?)",
            {key_++, sp, prd, qty, rate, exRate});
    }
    long long key_ = 9700;
    report::WorkRun run = DailyStockWorkRun();
};

TEST_F(DailyStock, BalanceFromNothingAndTheSalesDuty) {
    const long long g = Group("Goods", "Wheels");
    const long long x = Product("X", g), other = Product("Other", g);
    Opening(x, 7, 1);  // the account starts from 0 whatever the opening stock
    Line(180, Day(4, 1), x, 20, 0, 12);
    // The row for this sale starts from a balance of 20, the receipt of the day before. Its amount
    // is 10 x 50 = 500, and the duty at 16 percent is 80.
    Line(165, Day(4, 2), x, 10, 50, 16);
    Line(165, Day(4, 3), other, 4, 50, 16);
    Line(170, Day(4, 3), x, 9, 30, 16);  // a purchase is no part of it

    BuildDailyStock(x, run);
    const auto rows = TmpDStockRows(Ctx().cnWork, run.Id());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].balance, 0);
    EXPECT_EQ(rows[0].qty1, 20);
    EXPECT_EQ(rows[0].tQty2, 20);
    EXPECT_EQ(rows[0].exRate, 0);  // a receipt carries no duty
    EXPECT_EQ(rows[0].exAmt, 0);
    EXPECT_EQ(rows[1].balance, 20);
    EXPECT_EQ(rows[1].qty2, 10);
    EXPECT_EQ(rows[1].amt1, 500);
    EXPECT_DOUBLE_EQ(rows[1].exAmt, 80);
    EXPECT_DOUBLE_EQ(rows[1].amt2, 1.6);
    EXPECT_EQ(rows[1].tQty2, 10);

    // The build gives run a new id, so the old one is kept here to show that its rows are gone.
    const long first = run.Id();
    BuildDailyStock(other, run);  // a new run replaces the last
    EXPECT_TRUE(TmpDStockRows(Ctx().cnWork, first).empty());
    EXPECT_EQ(TmpDStockRows(Ctx().cnWork, run.Id()).size(), 1u);
}

TEST_F(DailyStock, SelectionsNameTheDatesWithoutLeadingZeros) {
    // The formula is compared as exact text, spaces included. Day(3, 31) falls in 2025 because
    // January to March belong to the end of the financial year.
    EXPECT_EQ(
        DailyStockSettings(Day(4, 1), Day(3, 31), 1).SelectionFormula,
        "{TmpDStock.TmpId} = 1 and {TmpDStock.DocDate} >= DateTime(2024,4,1) and {TmpDStock.DocDate} <= "
        "DateTime(2025,3,31) and {TMPDSTOCK.PRDID}={PRDMST.PRDID} And {TMPDSTOCK.ExAmt}>0 ");
    const auto sales = ExciseSettings(true, Day(4, 1), Day(4, 30));
    EXPECT_EQ(
        sales.SelectionFormula,
        "({SP.DocId} = 161 or {SP.DocId} = 165)  and {SP.DocDate} >= DateTime(2024,4,1) and {SP.DocDate} <= "
        "DateTime(2024,4,30) ");
    EXPECT_EQ(sales.Formulas.at(6),
              "RptHdng = 'Excise duty and education cess report for Sales from 01-Apr-2024 to "
              "30-Apr-2024'");
    EXPECT_EQ(sales.DataFiles.at(2), Ctx().strTrnPath);
    // The first 19 characters are the document condition with its closing space; the date
    // conditions follow it.
    EXPECT_EQ(ExciseSettings(false, Day(4, 1), Day(4, 30)).SelectionFormula.substr(0, 19),
              "({SP.DocId} = 170) ");
}

}  // namespace
