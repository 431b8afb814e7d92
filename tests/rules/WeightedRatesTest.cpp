#include "rules/WeightedRates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Rates.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/rules/RateData.h"

namespace {

class WeightedRates : public RateData {
protected:
    static constexpr long long kPrd = 1;

    struct DayRow {
        long long rows;
        double balQty, rate;
    };
    DayRow RowOf(const kv::Date& day) {
        db::Recordset rs;
        rs.Open(cnTrn,
                "SELECT COUNT(*), SUM(BalQty), SUM(WTRate) FROM WTRate WHERE NewId = 1 AND PrdId = ? AND "
                "WTDate = ?",
                {kPrd, day});
        return {rs[0].ToLong(), rs[1].ToDouble(), rs[2].ToDouble()};
    }
    long long AllRows() {
        return co.count(testing_support::TestCompany::kTrn, "SELECT COUNT(*) FROM WTRate");
    }

    // Opening 10 at 100, an order of 01-05 whose net rate is 130 and a
    // receipt of 10 on 10-05.
    void OpeningOrderAndReceipt() {
        Opening(kPrd, 10, 100);
        Order(2, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 130}});
        Stock(125, Day(5, 10), kPrd, 10);
    }
};

TEST_F(WeightedRates, AReceiptAveragesTheStockBeforeTheDayWithTheDaysReceipts) {
    OpeningOrderAndReceipt();
    UpWTRate(Day(5, 10), kPrd, WTMove::Receipt, 10);
    auto r = RowOf(Day(5, 10));
    EXPECT_EQ(r.rows, 1);
    EXPECT_NEAR(r.rate, 115, 1e-9);
    EXPECT_EQ(r.balQty, 10);

    // A second receipt that day: the rate comes from all the day's receipts at
    // the newest order, not from the stored rate.
    Order(2, Day(5, 10), kPrd, {{"Qty", 1}, {"Rate", 160}});
    Stock(125, kv::Date::FromYmd(2024, 5, 10, 15, 30), kPrd, 20);
    UpWTRate(kv::Date::FromYmd(2024, 5, 10, 16, 0), kPrd, WTMove::Receipt, 20);
    r = RowOf(Day(5, 10));
    EXPECT_EQ(r.rows, 1);
    EXPECT_NEAR(r.rate, (10 * 100 + 30 * 160) / 40.0, 1e-9);
    EXPECT_EQ(r.balQty, 30);

    // An issue later carries the rate of the newest earlier day in.
    Stock(165, Day(6, 1), kPrd, 5);
    UpWTRate(Day(6, 1), kPrd, WTMove::Issue, 5);
    r = RowOf(Day(6, 1));
    EXPECT_NEAR(r.rate, 145, 1e-9);
    EXPECT_EQ(r.balQty, -5);

    // Taking back: a day without a row is left without one; a day with one
    // only moves its quantity.
    UpWTRate(Day(6, 2), kPrd, WTMove::ReceiptUndone, 3);
    UpWTRate(Day(6, 2), kPrd, WTMove::IssueUndone, 3);
    EXPECT_EQ(RowOf(Day(6, 2)).rows, 0);
    UpWTRate(Day(6, 1), kPrd, WTMove::IssueUndone, 5);
    UpWTRate(Day(5, 10), kPrd, WTMove::ReceiptUndone, 20);
    EXPECT_EQ(RowOf(Day(6, 1)).balQty, 0);
    EXPECT_NEAR(RowOf(Day(6, 1)).rate, 145, 1e-9);
    EXPECT_EQ(RowOf(Day(5, 10)).balQty, 10);
    EXPECT_EQ(AllRows(), 2);
}

TEST_F(WeightedRates, AnIssueWithoutEarlierDaysTakesTheOpeningRateAndNothingMovedGivesZero) {
    Opening(kPrd, 4, 80);
    UpWTRate(Day(4, 5), kPrd, WTMove::Issue, 1);
    EXPECT_EQ(RowOf(Day(4, 5)).rate, 80);
    // No stock before and receipts that come to nothing.
    UpWTRate(Day(4, 1), 2, WTMove::Receipt, 0);
    EXPECT_EQ(
        co.value(testing_support::TestCompany::kTrn, "SELECT WTRate FROM WTRate WHERE PrdId = 2").ToDouble(),
        0);
}

TEST_F(WeightedRates, InsideASaveItSeesTheSavesLinesAndGoesWithIt) {
    Opening(kPrd, 10, 100);
    Order(2, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 130}});
    {
        db::Transaction save(cnTrn);
        Stock(125, Day(5, 10), kPrd, 10);
        UpWTRate(Day(5, 10), kPrd, WTMove::Receipt, 10);
        EXPECT_EQ(cnTrn.TransLevel(), 1);
        EXPECT_NEAR(RowOf(Day(5, 10)).rate, 115, 1e-9);
    }  // the save fails later: its rate goes with it
    EXPECT_EQ(AllRows(), 0);
}

TEST_F(WeightedRates, AFailedStepWritesNothing) {
    OpeningOrderAndReceipt();
    // The order rate cannot be read: a rate from a receipt value of 0 must not be kept.
    cnTrn.Execute("ALTER TABLE SPOrdDet RENAME TO SPOrdDetGone");

    // Inside a save the error reaches the save, which rolls back and shows its own box.
    {
        db::Transaction save(cnTrn);
        Stock(125, Day(5, 11), kPrd, 10);
        EXPECT_THROW(UpWTRate(Day(5, 11), kPrd, WTMove::Receipt, 10), db::Error);
        EXPECT_EQ(cnTrn.TransLevel(), 1);
    }
    EXPECT_EQ(co.count(testing_support::TestCompany::kTrn, "SELECT COUNT(*) FROM SF1"), 1);

    // Alone the error reaches the caller once its own transaction is rolled back.
    EXPECT_THROW(UpWTRate(Day(5, 10), kPrd, WTMove::Receipt, 10), db::Error);
    EXPECT_EQ(AllRows(), 0);
    EXPECT_EQ(cnTrn.TransLevel(), 0);
}

// The rows all lines at once leave are those of one line at a time, keys
// included: a day before the year and the year's first, a row from before,
// receipts and issues on one day in either order, returns, stock coming to
// zero, a receipt of nothing, a time of day, and taking back; a product
// without opening stock whose first order has two lines of it, received
// first, issued, received under a newer order and issued below zero.
TEST_F(WeightedRates, AllLinesAtOnceLeaveTheRowsOfOneLineAtATime) {
    constexpr long long kOther = 2, kThird = 3;
    Opening(kPrd, 10, 100);
    Opening(kOther, 5, 40);
    Order(2, Day(4, 1), kPrd, {{"Qty", 1}, {"Rate", 120}});
    Order(5, Day(5, 10), kPrd, {{"Qty", 1}, {"Rate", 150}, {"EDRate", 10}});
    Order(2, Day(5, 10), kOther, {{"Qty", 1}, {"Rate", 50}});
    const long long twoLines = Order(2, Day(4, 15), kThird, {{"Qty", 1}, {"Rate", 90}}, {{"ETRate", 5}});
    Insert(cnTrn, "SPOrdDet",
           {{"SPOrdDetId", Key()}, {"SPOrdId", twoLines}, {"PrdId", kThird}, {"Rate", 200}});
    Order(5, Day(6, 10), kThird, {{"Qty", 1}, {"Rate", 70}, {"EDRate", 12}});
    Order(2, Day(6, 11), kThird, {{"Qty", 1}, {"Rate", 999}});
    cnTrn.Execute(
        "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate) VALUES (500, 1, ?, ?, 3, 111)",
        {Day(4, 20), kPrd});
    const kv::Date afternoon = kv::Date::FromYmd(2024, 6, 1, 15, 0);
    struct Move {
        int docId;
        kv::Date date;
        long long prdId;
        WTMove kind;
        double qty;
    } moves[] = {
        {125, kv::Date::FromYmd(2024, 3, 31), kPrd, WTMove::Receipt, 4},
        {125, Day(4, 1), kPrd, WTMove::Receipt, 6},
        {165, Day(4, 1), kOther, WTMove::Issue, 5},
        {165, Day(4, 20), kPrd, WTMove::Issue, 26},
        {125, Day(5, 10), kPrd, WTMove::Receipt, 10},
        {165, Day(5, 10), kPrd, WTMove::Issue, 3},
        {11, Day(5, 10), kPrd, WTMove::Receipt, 2.5},
        {125, Day(5, 10), kOther, WTMove::Receipt, 0},
        {125, Day(6, 1), kOther, WTMove::Receipt, 8},
        {12, Day(6, 1), kPrd, WTMove::Issue, 4},
        {0, Day(6, 2), kPrd, WTMove::ReceiptUndone, 1},
        {0, Day(5, 10), kPrd, WTMove::ReceiptUndone, 2.5},
        {0, Day(6, 1), kPrd, WTMove::IssueUndone, 4},
        {125, afternoon, kOther, WTMove::Receipt, 1},
        {165, Day(6, 3), kOther, WTMove::Issue, 14},
        {125, Day(5, 1), kThird, WTMove::Receipt, 6},
        {165, Day(5, 2), kThird, WTMove::Issue, 2},
        {125, Day(6, 10), kThird, WTMove::Receipt, 4},
        {165, Day(6, 20), kThird, WTMove::Issue, 20},
    };
    std::vector<WTLine> lines;
    for (const auto& m : moves) {
        if (m.docId) Stock(m.docId, m.date, m.prdId, m.qty);
        lines.push_back({m.date, m.prdId, m.kind, m.qty});
    }
    struct Row {
        long long key, prdId;
        std::string day;
        double balQty, rate;
    };
    const auto rows = [&] {
        std::vector<Row> out;
        db::Recordset rs;
        for (rs.Open(cnTrn, "SELECT WTRId, PrdId, WTDate, BalQty, WTRate FROM WTRate ORDER BY WTRId");
             !rs.Eof(); rs.MoveNext())
            out.push_back(
                {rs[0].ToLong(), rs[1].ToLong(), rs[2].ToDate().ToIso(), rs[3].ToDouble(), rs[4].ToDouble()});
        return out;
    };
    std::vector<Row> oneByOne;
    {
        db::Transaction t(cnTrn);
        for (const auto& l : lines) UpWTRate(l.date, l.prdId, l.kind, l.qty);
        oneByOne = rows();
    }
    UpWTRates(lines);
    const std::vector<Row> atOnce = rows();
    ASSERT_EQ(oneByOne.size(), 13u);
    ASSERT_EQ(atOnce.size(), oneByOne.size());
    for (std::size_t i = 0; i < atOnce.size(); ++i) {
        const Row &a = atOnce[i], &b = oneByOne[i];
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.prdId, b.prdId) << i;
        EXPECT_EQ(a.day, b.day) << i;
        EXPECT_NEAR(a.balQty, b.balQty, 1e-9) << b.day;
        EXPECT_NEAR(a.rate, b.rate, 1e-9) << b.day;
    }
}

class AverageRate : public WeightedRates {
protected:
    double Average(const kv::Date& date, long long excluded = 0, int mode = 0) {
        return GetAvgRate(1, 1, kPrd, date, cnTrn, Ctx().cnWork, excluded, mode);
    }
    long long ScratchRows(long long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM WTRateTmp WHERE WTRateTmpId = ?", {run});
        return rs[0].ToLong();
    }
};

TEST_F(AverageRate, ReplaysTheOpeningAndTheChosenKinds) {
    EXPECT_EQ(Average(Day(3, 31)), 0) << "nothing to replay";

    Choose({{125, "1"}, {165, "1"}, {2, "3"}, {2, "2"}, {1, "2"}});
    Opening(kPrd, 10, 100);
    Doc(125, Day(5, 10), kPrd, {{"Qty", 10}, {"Rate", 125}, {"EDRate", 4}});  // net 130
    const long long sale = Doc(165, Day(6, 1), kPrd, {{"Qty", 5}, {"Rate", 400}});
    Doc(170, Day(6, 2), kPrd, {{"Qty", 100}, {"Rate", 1}});  // not a chosen kind
    struct Case {
        kv::Date date;
        long long excluded;
        int mode;
        double expected;
    } cases[] = {
        {Day(5, 9), 0, 0, 100},
        {Day(5, 10), 0, 0, 115},
        {Day(6, 1), 0, 0, 115},  // an issue keeps the average
        {Day(6, 1), sale, kLeaveOutDocument, 115},
    };
    for (const auto& c : cases) EXPECT_EQ(Average(c.date, c.excluded, c.mode), c.expected) << c.date.ToIso();

    // Orders by their type: a purchase order ("2" before "3" is looked at
    // first in the settings' order) adds, a sales order takes away.
    const long long order =
        Order(2, Day(6, 5), kPrd, {{"Qty", 20}, {"Rate", 100}}, {{"STaxRate", 15}});  // 115
    Order(1, Day(6, 6), kPrd, {{"Qty", 45}, {"Rate", 999}});
    EXPECT_EQ(Average(Day(6, 5)), 115);
    EXPECT_EQ(Average(Day(6, 5), order, kLeaveOutOrder), 115);
    EXPECT_EQ(Average(Day(6, 6)), 115) << "stock below zero keeps the average";
    // 5 at 300 onto -10 worth -1150: (-1150 + 1500) / -5.
    Doc(125, Day(6, 7), kPrd, {{"Qty", 5}, {"Rate", 300}});
    EXPECT_EQ(Average(Day(6, 7)), 70) << "never negative";
}

TEST_F(AverageRate, OnOneDateDocumentsComeBeforeOrdersAndLinesKeepTheirOrder) {
    Choose({{125, "1"}, {165, "1"}, {2, "2"}});
    // On 01-05 a purchase order of 10 at 200 and, written after it, a sale of 5
    // and a receipt of 10 at 100. Documents first, by key: -5 at 0, then 5 at
    // 200, then 15 at 200. (Receipt, sale, order would give 166.67; the
    // order first 133.33.)
    Order(2, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 200}});
    Doc(165, Day(5, 1), kPrd, {{"Qty", 5}, {"Rate", 1}});
    Doc(125, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 100}});
    EXPECT_EQ(Average(Day(5, 1)), 200);
    db::Recordset rs;
    rs.Open(Ctx().cnWork,
            "SELECT DocId, ERPDocType, InOut, Rate, InQty, OutQty FROM WTRateTmp WHERE PrdId = ?", {kPrd});
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(rs[0].ToString() + " " + rs[1].ToString() + " " + rs[2].ToString() + " " +
                       rs[3].ToString() + " " + rs[4].ToString() + " " + rs[5].ToString());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"125 1 IN 100 10 0", "165 1 Out 1 0 5", "2 2 IN 200 10 0"}));
}

TEST_F(AverageRate, EveryLineOfADocumentTakesTheNetRateOfItsFirstLine) {
    Choose({{125, "1"}});
    const long long doc = Doc(125, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 100}, {"EDRate", 10}});
    Line(doc, kPrd, {{"Qty", 10}, {"Rate", 300}});
    EXPECT_EQ(Average(Day(5, 1)), 110);
}

// The carry's set forms give what the lookups of one product give: the
// weighted average of every product, and the rate of its earliest purchase order.
TEST_F(AverageRate, ManyProductsAtOnceAsEachAlone) {
    Choose({{125, "1"}, {165, "1"}, {2, "2"}});
    constexpr std::int64_t kOther = 2, kIdle = 3;
    Opening(kPrd, 10, 100);
    Opening(kOther, 4, 50);
    const long long receipt = Doc(125, Day(5, 1), kOther, {{"Qty", 6}, {"Rate", 80}, {"EDRate", 10}});
    Line(receipt, kPrd, {{"Qty", 10}, {"Rate", 130}});
    Line(receipt, kOther, {{"Qty", 5}, {"Rate", 999}});  // the document's first line of kOther sets its rate
    Doc(165, Day(5, 2), kPrd, {{"Qty", 15}, {"Rate", 400}});
    Order(2, Day(5, 3), kOther, {{"Qty", 10}, {"Rate", 60}});
    Order(2, Day(5, 4), kPrd, {{"Qty", 2}, {"Rate", 140}});
    Order(2, Day(5, 5), kOther, {{"Qty", 1}, {"Rate", 70}});
    const std::vector<std::int64_t> products = {kPrd, kOther, kIdle};
    const std::vector<std::int16_t> orderKinds = {2};
    for (const kv::Date& day : {Day(4, 30), Day(5, 1), Day(5, 3), Day(6, 30)}) {
        SCOPED_TRACE(day.ToIso());
        const auto averages = GetAvgRates(1, 1, products, day, cnTrn);
        const auto orders = GetOrderRates(cnTrn, 1, 1, day, orderKinds, products);
        for (const std::int64_t p : products) {
            EXPECT_EQ(averages.at(p), GetAvgRate(1, 1, p, day, cnTrn, Ctx().cnWork, 0, 0)) << p;
            const auto order = orders.find(p);
            EXPECT_EQ(order == orders.end() ? 0 : order->second,
                      GetValRate(cnTrn, day, p, orderKinds, "PO", "Pur", ShowNotice))
                << p;
        }
    }
    EXPECT_GT(GetAvgRates(1, 1, products, Day(6, 30), cnTrn).at(kOther), 0);
}

TEST_F(AverageRate, TheRunIdGoesOnPast16Bits) {
    Choose({{125, "1"}});
    Doc(125, Day(5, 1), kPrd, {{"Qty", 10}, {"Rate", 100}});
    Ctx().cnWork.Execute("INSERT INTO WTRateTmp (WTRateTmpId, PrdId) VALUES (40000, 9)");
    const auto lastRun = [] {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT MAX(WTRateTmpId) FROM WTRateTmp");
        return rs[0].ToLong();
    };
    EXPECT_EQ(Average(Day(5, 1)), 100);
    const long long run = lastRun();
    EXPECT_GT(run, 40000);
    EXPECT_EQ(ScratchRows(run), 1);
    EXPECT_EQ(Average(Day(5, 1)), 100);
    EXPECT_EQ(lastRun(), run + 1);
    EXPECT_EQ(ScratchRows(run), 0) << "the previous run's rows go";
    EXPECT_EQ(ScratchRows(run + 1), 1);
    EXPECT_EQ(ScratchRows(40000), 1);
}

}  // namespace
