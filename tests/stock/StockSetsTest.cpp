/*
 * Checks the stock figures worked out for many products at once against the rules that work them
 * out for one product. The fixture seeds a year in which the awkward cases meet: two documents on
 * one day, a time of day, a quantity of 0 and rows of another company. Each test asks the set
 * functions for a whole list, then compares the result with the single rule, with a shorter list
 * or with a known number. The results are maps by product, and a product without an entry is read
 * as 0 in the comparisons with the single rules.
 */
#include "rules/StockSets.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "rules/NetRates.h"
#include "rules/Rates.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockValue.h"
#include "shell/UnitBoxes.h"
#include "tests/stock/StockYear.h"

using kv::Date;

namespace {

// Product a carries most of the movements, b has few and no opening stock, c has an opening row
// alone, and d has nothing, so it shows how a product without data is left out.
class StockSets : public StockYear {
protected:
    void SetUp() override {
        StockYear::SetUp();
        const long long g = Group("METALS", "SHEETS");
        for (const char* name : {"A", "B", "C", "D"}) products.push_back(Product(name, g));
        const auto a = products[0], b = products[1], c = products[2];
        Opening(a, 100, 40);
        // A second opening row of a, of another kind and at 41; the opening rate must still be the
        // 40 of the first row.
        Opening(a, 5, 41, 84);
        Doc(170, Day(4, 1), a, 10, 48, 20, 5);
        Doc(170, Day(5, 2), a, 4, 50);
        Doc(170, Day(5, 2), a, 6, 52, 0, 12.5);  // the same day: the higher key is the last
        Doc(165, Day(6, 1), a, 30, 55);
        // At 18:30 on 9 June this sale still belongs to a period that ends on 9 June, so a date
        // compared without care for the time would lose it.
        Doc(165, Date::FromYmd(2024, 6, 9, 18, 30), a, 2, 57);
        // These two postings have no priced document behind them, so they count in the excess and
        // shortage figures and give no rate.
        Stock(83, Day(7, 1), a, 3);
        Stock(82, Day(7, 2), a, 2);
        Doc(125, Day(8, 1), b, 7, 45);
        Doc(11, Day(9, 1), b, 1, 44);   // a sales return
        Doc(12, Day(9, 3), b, 2, 46);   // a purchase return
        Doc(170, Day(3, 20), b, 5, 0);  // a line of quantity 0 is no rate
        // An opening rate of 0 is still an entry: c must appear in the opening rates with 0, while
        // b, without a row, must not appear.
        Opening(c, 9, 0);
        MasterRate(a, Day(4, 1), 30, 60);
        // Two master rates of a fall on the same day, 31 here and 32 below, a tie that the set
        // form and the single rule must settle alike.
        MasterRate(a, Day(6, 1), 31, 61);
        MasterRate(a, Day(6, 1), 32, 62);
        // Of the periods tested, only the whole year reaches 1 December, so in the others b has no
        // master rate.
        MasterRate(b, Day(12, 1), 20, 25);
        // The year's other company is no part of it.
        cnTrn.Execute("INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (99001, 2, 1, 170, ?)",
                      {Day(5, 1)});
        cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (99002, 99001, 1, ?, 500)",
                      {a});
    }
    // Kept in the order a, b, c, d; the tests pick them by index.
    std::vector<long long> products;
};

TEST_F(StockSets, EachFigureEqualsTheSingleRuleProductByProduct) {
    const std::vector<DocIdDefType> rct = {DocIdDefTypes::GoodsReceipt, DocIdDefTypes::Purchase,
                                           DocIdDefTypes::SalesReturn, DocIdDefTypes::ExcessStock};
    const std::vector<DocIdDefType> iss = {DocIdDefTypes::Sale, DocIdDefTypes::PurchaseReturn,
                                           DocIdDefTypes::ShortStock};
    // The set form takes document kinds, so the classes are turned into kinds first; the single
    // rule is given the same classes and the same connection and does this itself.
    const auto rctKinds = stock_sets::KindsOfClasses(cnDatSet, rct);
    const auto issKinds = stock_sets::KindsOfClasses(cnDatSet, iss);
    const auto saleKinds = stock_sets::KindsOfClasses(cnDatSet, {DocIdDefTypes::Sale});
    std::vector<std::int64_t> ids(products.begin(), products.end());
    struct Period {
        Date from, to;
    };
    // The periods are the whole year, one that starts on the day of two purchases and ends on the
    // day of the timed sale, one that holds the excess and shortage postings and ends on the day
    // of the sales return, and a single day. Day(3, 31) is the end of the year, after all the
    // other months.
    for (const Period p : {Period{Day(4, 1), Day(3, 31)}, Period{Day(5, 2), Day(6, 9)},
                           Period{Day(6, 10), Day(9, 1)}, Period{Day(4, 1), Day(4, 1)}}) {
        // The three lists are matched by position: the first fills receipts, the second issues and
        // the third sales. Swapping them would swap the figures.
        const auto sets =
            stock_sets::GetMovements(cnTrn, 1, 1, p.from, p.to, ids, {rctKinds, issKinds, saleKinds});
        const auto purchase = stock_sets::LastLineRates(cnTrn, 1, 1, p.to, ids, ValuationKinds::Purchases);
        const auto notes = stock_sets::LastLineRates(cnTrn, 1, 1, p.to, ids, StockKinds::ReceiptNotes);
        const auto master = stock_sets::MasterRates(cnMst, 1, p.to, ids, kPurchaseRate);
        const auto masterSal = stock_sets::MasterRates(cnMst, 1, p.to, ids, kSalesRate);
        const auto revised = stock_sets::RevisedRates(cnTrn, 1, 1, p.to, ids, ValuationKinds::Purchases);
        const auto revised2 = stock_sets::RevisedLineRates(cnTrn, 1, 1, p.to, ids, ValuationKinds::Purchases);
        const auto net = stock_sets::LastNetRates(cnTrn, 1, 1, p.to, ids, ValuationKinds::Purchases);
        const auto received = GetMoveQtys(p.from, p.to, ids, cnTrn, "REC", 1, 1);
        const auto issued = GetMoveQtys(p.from, p.to, ids, cnTrn, "ISS", 1, 1);
        // Reads a missing product as 0, which is what the single rule gives when it finds nothing.
        const auto of = [](const auto& map, long long id) {
            const auto it = map.find(id);
            return it == map.end() ? 0.0 : it->second;
        };
        for (const long long id : products) {
            // A product without stock or movement has no entry, so an empty Movement stands in for
            // it.
            const auto m = sets.count(id) ? sets.at(id) : stock_sets::Movement{};
            const std::string at = std::to_string(id) + " " + p.from.ToIso() + ".." + p.to.ToIso();
            EXPECT_DOUBLE_EQ(m.opening, GetStock(p.from, p.to, id, cnTrn, "OP", 1, 1, ShowNotice)) << at;
            EXPECT_DOUBLE_EQ(m.closing, GetStock(p.from, p.to, id, cnTrn, "CL", 1, 1, ShowNotice)) << at;
            EXPECT_DOUBLE_EQ(m.receipts,
                             GetDocTypeQty(p.from, p.to, id, cnTrn, "Rec", 1, 1, rct, cnDatSet, ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(m.issues,
                             GetDocTypeQty(p.from, p.to, id, cnTrn, "Iss", 1, 1, iss, cnDatSet, ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(m.sales, GetDocTypeQty(p.from, p.to, id, cnTrn, "ISS", 1, 1,
                                                    {DocIdDefTypes::Sale}, cnDatSet, ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(m.excess,
                             GetDocTypeQty(p.from, p.to, id, cnTrn, "EXC", 1, 1, {}, cnDatSet, ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(m.shortage,
                             GetDocTypeQty(p.from, p.to, id, cnTrn, "SHT", 1, 1, {}, cnDatSet, ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(of(purchase, id),
                             GetValRate(cnTrn, p.to, id, ValuationKinds::Purchases, "Tns", "Pur", ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(of(notes, id),
                             GetValRate(cnTrn, p.to, id, StockKinds::ReceiptNotes, "Tns", "Pur", ShowNotice))
                << at;
            EXPECT_DOUBLE_EQ(of(master, id), GetValRate(cnMst, p.to, id, {}, "Mst", "Pur", ShowNotice)) << at;
            EXPECT_DOUBLE_EQ(of(received, id), GetMoveQty(p.from, p.to, id, cnTrn, "REC", 1, 1)) << at;
            EXPECT_DOUBLE_EQ(of(issued, id), GetMoveQty(p.from, p.to, id, cnTrn, "ISS", 1, 1)) << at;
            // Net and revised rates come out of a calculation that the two forms may do in a
            // different order, so they are compared within 1e-9 and not to the last bits.
            EXPECT_NEAR(of(net, id), GetLastNetRate(cnTrn, p.to, id, ValuationKinds::Purchases, ShowNotice),
                        1e-9)
                << at;
            EXPECT_NEAR(of(revised2, id),
                        GetRevRate2(cnTrn, p.to, id, ValuationKinds::Purchases, 0, ShowNotice), 1e-9)
                << at;
            EXPECT_DOUBLE_EQ(of(masterSal, id), GetValRate(cnMst, p.to, id, {}, "Mst", "Sal", ShowNotice))
                << at;
            // Only the whole year reaches b's line of 20 March. The continue skips whatever
            // follows in the loop for b, so a further check belongs above this block.
            if (id == products[1] && p.to >= Day(3, 20)) {
                // The single rule warns of its division by 0; the set form gives 0 quietly.
                EXPECT_EQ(of(revised, id), 0) << at;
                continue;
            }
            EXPECT_NEAR(of(revised, id),
                        GetRevRate(cnTrn, p.to, id, ValuationKinds::Purchases, 0, ShowNotice), 1e-9)
                << at;
        }
    }
    // Revised: 6 at 52 with 12.5 % tax.
    EXPECT_DOUBLE_EQ(
        stock_sets::RevisedRates(cnTrn, 1, 1, Day(3, 31), ids, ValuationKinds::Purchases)[products[0]], 58.5);
}

TEST_F(StockSets, OpeningRatesTakeTheFirstRowOfTheOpeningKinds) {
    std::vector<std::int64_t> ids(products.begin(), products.end());
    const auto rates = stock_sets::OpeningStockRates(cnTrn, 1, 1, ids);
    // Product a has opening rows at 40 and 41, and the first one counts.
    EXPECT_EQ(rates.at(products[0]), 40);
    EXPECT_EQ(rates.at(products[2]), 0);
    // No entry at all tells a product without opening stock from one such as c, whose opening rate
    // is 0.
    EXPECT_EQ(rates.count(products[1]), 0u);
}

// A list too long to go into the query is checked on the rows read: the same
// figures, nothing of a product left out; several kind lists read at once give
// what each gives alone.
TEST_F(StockSets, ALongProductListAndSeveralKindListsGiveTheSameFigures) {
    const auto a = products[0], b = products[1], c = products[2];
    // Product b is left out although it has movements: if the rows read were not checked against
    // the list, it would turn up in the result.
    const std::vector<std::int64_t> shortList = {a, c};
    std::vector<std::int64_t> longList = shortList;
    // These 300 ids belong to no product, as the fixture's keys count up from 5000. They only make
    // the list long, 302 ids in all.
    for (std::int64_t id = 900001; id <= 900300; ++id) longList.push_back(id);
    // Turns each Movement into a plain row of numbers, so that two whole results can be compared
    // in one step. No kind lists are passed, so only the four figures that need none are kept.
    const auto moves = [&](const std::vector<std::int64_t>& ids) {
        std::map<std::int64_t, std::vector<double>> out;
        for (const auto& [id, m] : stock_sets::GetMovements(cnTrn, 1, 1, Day(5, 2), Day(3, 31), ids, {}))
            out[id] = {m.opening, m.closing, m.excess, m.shortage};
        return out;
    };
    EXPECT_EQ(moves(longList), moves(shortList));
    EXPECT_EQ(moves(longList).count(b), 0u);
    for (const DocKinds kinds : {DocKinds(ValuationKinds::Purchases), DocKinds(StockKinds::ReceiptNotes)})
        EXPECT_EQ(stock_sets::LastLineRates(cnTrn, 1, 1, Day(3, 31), longList, kinds),
                  stock_sets::LastLineRates(cnTrn, 1, 1, Day(3, 31), shortList, kinds));
    EXPECT_EQ(stock_sets::OpeningStockRates(cnTrn, 1, 1, longList),
              stock_sets::OpeningStockRates(cnTrn, 1, 1, shortList));

    // The answers come back in the order of these lists: together[0] belongs to purchases,
    // together[2] to sales.
    const DocKinds lists[] = {ValuationKinds::Purchases, StockKinds::ReceiptNotes, ValuationKinds::Sales};
    const std::vector<std::int64_t> all(products.begin(), products.end());
    // Up to 9 June product a was bought at 48, 50 and 52 and sold at 55 and 57, so the last
    // purchase rate is 52 and the last sales rate 57.
    const auto together = stock_sets::LastLineRatesOf(cnTrn, 1, 1, Day(6, 9), all, lists);
    // An assertion that stops the test, since the lines below index into the result.
    ASSERT_EQ(together.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(together[i], stock_sets::LastLineRates(cnTrn, 1, 1, Day(6, 9), all, lists[i])) << i;
    EXPECT_EQ(together[0].at(a), 52);  // the same day's higher key
    EXPECT_EQ(together[2].at(a), 57);  // a time of day after the date
}

// Many products are read from the newest headers back, a batch of headers at a
// time: each product's newest line of the kinds, the same as product by product.
TEST_F(StockSets, TheLastNetRatesOfManyProductsAreEachOnesNewestLine) {
    const auto c = products[2], d = products[3];
    // The insert below finds this header as the highest SPId, so no other document may come
    // between the two. Its line key 7001 lies above the keys handed out so far, and the 150
    // documents below take four keys each, 600 in all, which stays short of it.
    Doc(170, Day(10, 1), c, 2, 30);
    // A second line of c in the same header: the higher key is the last.
    cnTrn.Execute(
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) SELECT 7001, MAX(SPId), 2, ?, 4, 35 "
        "FROM SP",
        {c});
    Doc(165, Day(10, 2), c, 1, 99);  // a sale is no purchase
    // More headers than a batch after it, all of d.
    for (int i = 0; i < 150; ++i) Doc(170, Day(11, 1 + i % 28), d, 1, 60 + i);
    const std::vector<std::int64_t> few(products.begin(), products.end());
    std::vector<std::int64_t> many = few;
    for (std::int64_t id = 900001; id <= 900150; ++id) many.push_back(id);
    // The days lie before c's purchase, on it, in the middle of d's run of documents and at the
    // end of the year.
    for (const Date& day : {Day(5, 2), Day(10, 1), Day(11, 3), Day(3, 31)}) {
        const auto set = stock_sets::LastNetRates(cnTrn, 1, 1, day, many, ValuationKinds::Purchases);
        EXPECT_EQ(set, stock_sets::LastNetRates(cnTrn, 1, 1, day, few, ValuationKinds::Purchases))
            << day.ToIso();
        for (const long long id : products) {
            const auto it = set.find(id);
            EXPECT_NEAR(it == set.end() ? 0.0 : it->second,
                        GetLastNetRate(cnTrn, day, id, ValuationKinds::Purchases, ShowNotice), 1e-9)
                << id << " " << day.ToIso();
        }
    }
    // Product c's newest purchase lies behind all 150 headers of d, so the search must go on past
    // the first batch. It must find 35, the second line, and neither 30 nor the sale at 99.
    EXPECT_EQ(stock_sets::LastNetRates(cnTrn, 1, 1, Day(3, 31), many, ValuationKinds::Purchases).at(c), 35);
}

// With an empty product list the result covers whatever has an opening row or a line, which here
// is a, b and c.
TEST_F(StockSets, NoProductsMeansEveryProductWithStockOrALine) {
    const auto all = stock_sets::GetMovements(cnTrn, 1, 1, Day(4, 1), Day(3, 31), {}, {});
    EXPECT_EQ(all.size(), 3u);  // D has neither
    // Product c never moves, so its closing stock is the opening quantity of 9.
    EXPECT_DOUBLE_EQ(all.at(products[2]).closing, 9);
}

}  // namespace
