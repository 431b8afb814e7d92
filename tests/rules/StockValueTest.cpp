/*
 * Checks the stock valuation: which rate each method picks, which stock counts, and that the total
 * equals a slower walk product by product. Tests write products and master rates through cnMst,
 * and openings, movements and documents through cnTrn, then call Value, which hands both
 * connections to GetStkVal and shows its progress on a form. Rates are taken as of the valuation
 * date, so a later document must not change an earlier value. The last two tests cover moving a
 * recordset to a product by name and filling lists from one.
 */
#include "rules/StockValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Ui.h"
#include "rules/Rates.h"
#include "rules/Stock.h"
#include "shell/FormValues.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/RateData.h"

namespace {

class frmValue : public ui::Form {
public:
    frmValue() : Form("frmValue") {}
    KV_CONTROL(ui::ProgressBar, pbr);
    KV_CONTROL(ui::ListBox, lstItems);
};

class StockValue : public RateData {
protected:
    long long Product(const std::string& name, long long groupId = 0) {
        const long long id = co.addProduct(name);
        cnMst.Execute("UPDATE PrdMst SET PrdGrpId = ? WHERE PrdId = ?", {groupId, id});
        return id;
    }
    // A groupId of 0 values all groups. The callback leaves the last reported progress in f.pbr,
    // where a test can read it after the call.
    double Value(const kv::Date& date, int method, const char* kind, long long groupId = 0) {
        return GetStkVal(
            cnMst, cnTrn, date, method, groupId, kind,
            [this](long done, long count) {
                f.pbr.SetMax(static_cast<double>(count));
                f.pbr.SetValue(static_cast<double>(done));
            },
            ShowNotice);
    }

    frmValue f;
};

TEST_F(StockValue, OpeningOnTheFirstDayIsTheOpeningStockAtItsOwnRates) {
    const long long bolt = Product("Bolt"), nut = Product("Nut");
    Opening(bolt, 10, 5);
    Opening(bolt, 2, 7, 84);
    Opening(nut, 4, 3);
    Stock(165, Day(4, 1), nut, 9);  // out of stock since the first day: still counted
    // Each opening row counts at its own rate, 50 + 14 + 12 = 76, and the nut's issue of that day
    // is left out. The kind is accepted with a leading space and in lower case. A day later the 12
    // bolts all take the first opening rate, 5, and the nut's 4 - 9 = -5 adds nothing.
    EXPECT_EQ(Value(Day(4, 1), kValueAtLastPurchase, " op"), 10 * 5 + 2 * 7 + 4 * 3);
    // The next day, product by product: the nut's stock is below zero.
    EXPECT_EQ(Value(Day(4, 2), kValueAtLastPurchase, "OP"), 12 * 5);
}

TEST_F(StockValue, EachMethodTriesItsSourcesInTurn) {
    const long long bought = Product("A bought", 5), opened = Product("B opened", 5),
                    sold = Product("C sold", 5), lastResort = Product("D 147", 5),
                    other = Product("E other group", 6);
    for (long long p : {bought, opened, sold, lastResort, other}) Stock(125, Day(4, 10), p, 10);
    // A quantity of 0 keeps the stock at the 10 received and supplies only a rate to fall back on.
    Opening(bought, 0, 11);
    Opening(opened, 0, 12);
    // 20 less 10% is 18: the revised purchase method uses 18, the last purchase method 20.
    Doc(170, Day(5, 1), bought, {{"Rate", 20}, {"Disc1Rate", 10}});
    Doc(165, Day(5, 2), sold, {{"Rate", 30}});
    Doc(147, Day(5, 3), lastResort, {{"Rate", 40}});
    Rate(opened, 0, Day(4, 1), {{"PurRate", 50}, {"SalRate", 60}});
    // Without a purchase rate, an opening or a 147 document, this product is worth 0 under the
    // purchase methods; its 70 counts only at the master sales rate.
    Rate(sold, 0, Day(4, 1), {{"SalRate", 70}});
    struct Case {
        int method;
        kv::Date date;
        double expected;  // of the five products: 10 each
    } cases[] = {
        {kValueAtLastPurchase, Day(5, 31), 10 * (20 + 12 + 40)},
        {kValueAtLastPurchase, Day(4, 30), 10 * (11 + 12)},  // before the purchase: the opening rate
        {kValueAtLastSale, Day(5, 31), 10 * 30},             // never sold: 0
        {kValueAtMasterPurchaseRate, Day(5, 31), 10 * (11 + 50 + 40)},
        {kValueAtMasterSalesRate, Day(5, 31), 10 * (60 + 70)},
        {kValueAtRevisedPurchase, Day(5, 31), 10 * (18 + 12 + 40)},
        {9, Day(5, 31), 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Value(c.date, c.method, "CL", 5), c.expected, 1e-9)
            << "method " << c.method << " " << c.date.ToIso();
    // The progress walked the group's four products.
    EXPECT_EQ(f.pbr.Max(), 4);
    // Value equal to Max means the last report was a finished walk. The fifth product is in group
    // 6 and is not counted.
    EXPECT_EQ(f.pbr.Value(), 4);
    // The product of group 6 has stock but no rate from any source, so the total stays 720.
    EXPECT_NEAR(Value(Day(5, 31), kValueAtLastPurchase, "CL"), 10 * (20 + 12 + 40), 1e-9) << "all groups";

    // Zero or negative stock adds nothing.
    Stock(165, Day(6, 1), bought, 10);
    // Stock is now 10 - 10 = 0 and 10 - 15 = -5, which leaves 10 at 40 for "CL". "OP" on the same
    // day takes the stock before these issues and still gives 720.
    Stock(165, Day(6, 1), opened, 15);
    EXPECT_NEAR(Value(Day(6, 1), kValueAtLastPurchase, "CL", 5), 10 * 40, 1e-9);
    EXPECT_NEAR(Value(Day(6, 1), kValueAtLastPurchase, "OP", 5), 10 * (20 + 12 + 40), 1e-9);
}

// The valuation as it was made before it read the stock sums and the rates
// at once: every stock line walked, each product's rates looked up alone.
double WalkedValue(const db::Connection& cnMst, const db::Connection& cnTrn, const kv::Date& date, int method,
                   const char* kind, long long groupId) {
    const StockOfProducts stock = GetStocks(date, date, {}, cnTrn, kind, 1, 1);
    std::string sql = "SELECT PrdId FROM PrdMst WHERE NewId = 1";
    if (groupId) sql += " AND PrdGrpId = " + std::to_string(groupId);
    double total = 0;
    db::Recordset rs;
    for (rs.Open(cnMst, sql); !rs.Eof(); rs.MoveNext()) {
        const long long prd = rs[0].ToLong();
        const auto found = stock.find(prd);
        const double qty = found == stock.end() ? 0 : found->second;
        if (qty <= 0) continue;
        const auto last = [&](std::span<const std::int16_t> kinds) {
            return GetValRate(cnTrn, date, prd, kinds, "Tns", "", {});
        };
        // A rate of 0 counts as not found. Only the first opening row is tried: p(1) below opens
        // at 0 and then at 9, so the 9 is passed over and the 147 document's 13 is used.
        const auto fallBack = [&](double rate) {
            if (rate == 0) {
                db::Recordset first;
                first.Open(
                    cnTrn,
                    "SELECT Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId = ? AND DocId IN (84, "
                    "85, 98, 99) ORDER BY OpStkId LIMIT 1",
                    {prd});
                rate = first.Eof() ? 0 : first[0].ToDouble();
            }
            return rate == 0 ? last(ValuationKinds::LastResort) : rate;
        };
        // Sales have no fallback. Any method other than the first two is valued at the master
        // purchase rate, so call this only with the three methods compared below.
        const double rate = method == kValueAtLastPurchase ? fallBack(last(ValuationKinds::Purchases))
                            : method == kValueAtLastSale
                                ? last(ValuationKinds::Sales)
                                : fallBack(GetValRate(cnMst, date, prd, {}, "Mst", "Pur", {}));
        total += qty * rate;
    }
    return total;
}

TEST_F(StockValue, ReadFromTheStockSumsItEqualsTheWalkOfEveryLine) {
    // More products than one read of the sums takes, most without stock, in
    // two groups and named out of their keys' order.
    std::vector<long long> products;
    {
        db::Transaction t(cnMst);
        // 7 and 510 share no factor, so the names P1000 to P1509 are all different; product 145
        // becomes P1505 (1015 - 510 = 505). Every third product goes to group 6, the others to
        // group 5.
        for (int i = 0; i < 510; ++i) {
            products.push_back(5001 + i);
            cnMst.Execute(
                "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdExt1) VALUES "
                "(?, 1, "
                "?, '', ?, 0, '')",
                {products.back(), "P" + std::to_string(1000 + (i * 7) % 510), i % 3 ? 5 : 6});
        }
        // Without the commit the products would be rolled back at the end of the block.
        t.Commit();
    }
    const auto p = [&](int i) { return products[static_cast<std::size_t>(i) * 50]; };
    Opening(p(0), 10, 4.5);
    Opening(p(0), 3, 6, 98);
    Opening(p(1), 2.5, 0);  // a first opening rate of 0: the last resort's
    Opening(p(1), 1, 9);
    Opening(p(2), 7, 3, 86);  // not an opening kind of the valuation
    Opening(p(3), 0.1, 11.11);
    Stock(125, Day(4, 10), p(3), 0.2);  // 0.1 + 0.2 carries float noise
    Stock(125, Day(4, 10), p(4), 5);
    Stock(165, Day(6, 1), p(4), 8);  // below zero from June
    Stock(125, Day(5, 2), p(5), 12.345);
    Stock(165, Day(3, 31), p(5), 2);
    Stock(125, Day(4, 20), p(9), 4);
    Stock(125, Day(4, 20), products[145], 6);  // named last but one: the second read
    Doc(1, Day(4, 2), products[145], {{"Rate", 2.5}});
    Doc(170, Day(4, 15), p(0), {{"Rate", 7.77}});
    Doc(1, Day(4, 15), p(0), {{"Rate", 8.88}});  // same day, later document
    Doc(170, Day(9, 1), p(5), {{"Rate", 12.5}});
    Doc(165, Day(5, 2), p(5), {{"Rate", 19}});
    Doc(147, Day(4, 1), p(1), {{"Rate", 13}});
    Doc(147, Day(4, 5), p(2), {{"Rate", 3.33}});
    Doc(113, Day(4, 30), p(9), {{"Rate", 101.01}});
    Rate(p(3), 0, Day(4, 1), {{"PurRate", 21}});
    Rate(p(4), 0, Day(5, 1), {{"PurRate", 31}});
    for (const kv::Date& day : {Day(4, 1), Day(4, 15), Day(5, 2), Day(9, 30), Day(3, 31)})
        for (const char* kind : {"OP", "CL"})
            for (const int method : {kValueAtLastPurchase, kValueAtLastSale, kValueAtMasterPurchaseRate})
                for (const long long group : {0LL, 5LL}) {
                    // Here GetStkVal values each opening row at its own rate, while the walk uses
                    // one rate per product: p(0) gives 10 * 4.5 + 3 * 6 = 63 against 13 * 4.5 =
                    // 58.5.
                    if (kind[0] == 'O' && day == Day(4, 1) && group == 0)
                        continue;  // the opening stock alone
                    EXPECT_NEAR(Value(day, method, kind, group),
                                WalkedValue(cnMst, cnTrn, day, method, kind, group), 0.005)
                        << kind << " " << day.ToIso() << " method " << method << " group " << group;
                }
    // Two totals of 0 would also be equal, so one is checked to be above 0.
    EXPECT_GT(Value(Day(9, 30), kValueAtLastPurchase, "CL"), 0);
}

TEST_F(StockValue, OpeningAProductByItsFirstLetters) {
    for (const char* name : {"BOLT", "NUT", "BOX"}) co.addProduct(name);
    db::Recordset rs;
    // The test moves back to earlier rows, which needs a cursor that is not forward-only.
    rs.Open(cnMst, "SELECT PrdId, PrdName FROM PrdMst ORDER BY PrdId", {}, db::Cursor::Static);
    rs.MoveNext();  // on NUT
    // The search ignores case and runs forward from the current row, so it finds BOX and not the
    // earlier BOLT.
    OpnPrd("bo", rs, ShowNotice);
    EXPECT_EQ(rs["PrdName"].ToString(), "BOX");
    rs.MoveFirst();  // the search goes on from the row found last
    OpnPrd("bo", rs, ShowNotice);
    EXPECT_EQ(rs["PrdName"].ToString(), "BOLT");
    OpnPrd("zz", rs, ShowNotice);
    EXPECT_EQ(rs["PrdName"].ToString(), "BOLT") << "nothing found: the first row";
    rs.MoveLast();
    OpnPrd("", rs, ShowNotice);
    EXPECT_EQ(rs["PrdName"].ToString(), "BOLT");
    OpnPrd("n", rs, ShowNotice);
    EXPECT_EQ(rs["PrdName"].ToString(), "NUT");
}

TEST_F(StockValue, ListsTakeTenRowsFromTheCurrentOne) {
    for (int i = 1; i <= 25; ++i) co.addProduct("Item " + std::to_string(i));
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrdName FROM PrdMst ORDER BY PrdId");
    // Filling moves the recordset on and adds to the list without clearing it, so the second call
    // puts Item 11 at index 10.
    FillPrdCombo(f.lstItems, rs);
    ASSERT_EQ(f.lstItems.ListCount(), 10);
    EXPECT_EQ(f.lstItems.List(9), "Item 10");
    FillPrdCombo(f.lstItems, rs);
    EXPECT_EQ(f.lstItems.List(10), "Item 11");

    f.lstItems.Clear();
    rs.Open(cnMst, "SELECT UnitsName FROM UnitMst WHERE 1 = 0");
    FillUnitCombo(f.lstItems, rs);
    EXPECT_EQ(f.lstItems.ListCount(), 0);
}

}  // namespace
