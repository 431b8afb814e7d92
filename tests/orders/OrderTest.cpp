// The sales order's numbering, series, settings and loader on a company's files.
#include "orders/SalesOrder.h"
#include "rules/rows/OrderRows.h"
#include "tests/orders/OrdersCompany.h"

using namespace orders;

namespace {

// Adds nothing to OrdersCompany; the name only groups these tests under a suite of their own.
class Orders : public OrdersCompany {};

TEST_F(Orders, NumbersCountOnlyTheKindsOwnSeries) {
    // With no order written yet, the latest prefix is empty and numbering starts at 1.
    EXPECT_EQ(LatestOrderPrefix(files(), scope(), kSalesOrder), "");
    EXPECT_EQ(document::NextDocNo(files().cnTrn, OrderDocs(scope(), kSalesOrder), ""), 1);

    // Two sales orders stand beside a purchase order numbered 7 and a row of SP numbered 9. Had
    // either been counted, the next sales order would be 10 or 8 and not 3.
    Order(1, "AB ", 1);
    Order(2, "AB ", 2);
    Order(3, "AB", 7, kPurchaseOrder);
    co.exec(kTrn, "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (1, 'AB', 9, ?, ?, 161)",
            {Ctx().intNewId, Ctx().intOldId});
    const auto kind = OrderDocs(scope(), kSalesOrder);
    // The prefix is matched without regard to case or outer blanks: "ab" and " ab" both reach the
    // rows stored as "AB ".
    EXPECT_EQ(document::NextDocNo(files().cnTrn, kind, "ab"), 3);
    EXPECT_EQ(document::FindDoc(files().cnTrn, kind, " ab", 2), 2);
    EXPECT_EQ(document::FindDoc(files().cnTrn, kind, "AB", 7), 0);
    // The prefix comes back as stored, with its trailing blank. The purchase order, dated a day
    // after order 2, has "AB" without one, so the result also shows that the other kind is passed
    // over.
    EXPECT_EQ(LatestOrderPrefix(files(), scope(), kSalesOrder), "AB ");

    // A header whose lines are gone is taken but cannot be found to show.
    Order(4, "AB", 3, kSalesOrder, 0, false);
    EXPECT_EQ(document::FindDoc(files().cnTrn, kind, "AB", 3), 0);
    EXPECT_TRUE(document::DocNoTaken(files().cnTrn, kind, "AB", 3));
    EXPECT_FALSE(LoadOrder(files(), scope(), 4));
}

TEST_F(Orders, SeriesRunsByKeyWithinThePrefixOrOverTheYear) {
    // Written out of key order on purpose, so that the result cannot come from the order of
    // insertion. "so " belongs to the SO series, while key 9 is a purchase order and stays out.
    Order(5, "SO", 3);
    Order(2, "SO", 1);
    Order(7, "X", 1);
    Order(3, "so ", 2);
    Order(9, "SO", 4, kPurchaseOrder);
    // Keeps the keys in the order OrderSeries returns them, so the comparisons below check the
    // sequence as well as the members.
    const auto keys = [&](std::string_view prefix) {
        std::vector<long> k;
        for (const auto& r : OrderSeries(files(), scope(), kSalesOrder, prefix)) k.push_back(r.key);
        return k;
    };
    EXPECT_EQ(keys("SO"), (std::vector<long>{2, 3, 5}));
    EXPECT_EQ(keys(""), (std::vector<long>{2, 3, 5, 7}));
    EXPECT_TRUE(keys("Y").empty());
}

TEST_F(Orders, OldOrderNumberIsPrefixAndWholeNumber) {
    SeedSo12();
    // SO/13 is written under the next OldId, outside the current scope, so typing its number must
    // find nothing.
    Order(20, "SO/", 13, kSalesOrder, Ctx().intOldId + 1);
    struct Case {
        const char* typed;
        long key;
    } cases[] = {{"so/12", 12}, {" SO/12 ", 12}, {"SO/12.0", 0},
                 {"SO/1", 0},   {"SO/13", 0},    {"x' OR 1=1 --", 0}};
    // Zero means not found. Case and outer blanks are forgiven, but the number must match whole:
    // "SO/1" does not reach SO/12, nor does "SO/12.0". Text holding a quote is only compared and
    // finds no order.
    for (const auto& c : cases)
        EXPECT_EQ(FindOrderByText(files(), scope(), kSalesOrder, c.typed), c.key) << c.typed;
}

TEST_F(Orders, SettingsComeFromTheFirstSalesInvoiceRow) {
    // With no settings row to read, both flags are off and the method is 0.
    const auto none = ReadOrderSettings(files().cnSet, Ctx().intNewId);
    EXPECT_FALSE(none.zeroDutyAllowed);
    EXPECT_EQ(none.addMethod, 0);
    EXPECT_FALSE(none.noDocumentNumber);

    // Each setting is one character at a fixed position, counted from 0 here. Row 165 is all zeros
    // and row 161 has 9, 21 and 46 filled. Row 165 is written first, so reading by insertion order
    // would give the defaults and fail.
    std::string s165(50, '0'), s161(50, '0');
    s161[9] = '1';
    s161[21] = '2';
    s161[46] = '1';
    Set1(165, s165);
    Set1(161, s161);
    const auto read = ReadOrderSettings(files().cnSet, Ctx().intNewId);
    EXPECT_TRUE(read.zeroDutyAllowed);
    EXPECT_EQ(read.addMethod, 2);
    EXPECT_TRUE(read.noDocumentNumber);
}

TEST_F(Orders, LoadsEveryFieldAndOnlyTheOrdersOwnValues) {
    const auto o = LoadOrder(files(), scope(), SeedSo12());
    ASSERT_TRUE(o);
    // The whole head is compared at once, so a field loaded wrongly shows up even if it has no
    // check of its own.
    EXPECT_EQ(o->head, (document::DocHead{.docId = kSalesOrder,
                                          .key = 12,
                                          .isNew = false,
                                          .docPref = "SO/",
                                          .docNo = 12,
                                          .docDate = Day(6, 3),
                                          .partyId = acme,
                                          .status = "2"}));
    // The customer is read from CNTId, apart from the party in ActId; the seed gives them
    // different accounts so that a mix-up shows.
    EXPECT_EQ(o->customerId, ravi);
    EXPECT_EQ(o->jobWork, "Job A");
    EXPECT_EQ(o->colour, "Red");
    EXPECT_EQ(o->ordType, "2");
    EXPECT_EQ(o->effDate, Day(6, 10));
    EXPECT_EQ(o->exGoodsId, 3);
    EXPECT_EQ(o->chapter, "7408");
    EXPECT_EQ(o->remarks, "urgent");
    EXPECT_FALSE(o->open);
    EXPECT_DOUBLE_EQ(o->etRate, 2);
    EXPECT_DOUBLE_EQ(o->etVal, 3.5);
    // Links 8 and 9 both point to key 12, but link 8 has DocType '1' and only link 9 has the
    // order's '2'.
    EXPECT_EQ(o->lnkTrn1Id, 9);

    ASSERT_EQ(o->lines.size(), 2u);
    const OrderLine& open = o->lines[0];
    EXPECT_EQ(open.prdName, "Brass Rod");
    EXPECT_EQ(open.prdCode, "BR");
    EXPECT_EQ(open.unitName, "Nos");
    // A quantity of -1 marks an open line. It has a rate of 50 and a duty rate of 16, yet its
    // amount, subtotal and total add up to 0.
    EXPECT_DOUBLE_EQ(open.qty, -1);
    EXPECT_EQ(open.taxType, "VAT");
    EXPECT_DOUBLE_EQ(open.amount + open.subTotal + open.total, 0);
    const OrderLine& priced = o->lines[1];
    EXPECT_EQ(priced.unitName, "");
    EXPECT_EQ(priced.taxType, "CST");
    EXPECT_DOUBLE_EQ(priced.amount, 100);
    // Amount 4 x 25 = 100, plus duty 7.2, less discount 10, gives 97.2. The addition of 2 and the
    // sales tax of 1.99 enter only the total, 101.19.
    EXPECT_DOUBLE_EQ(priced.subTotal, 100 + 7.2 - 10);
    EXPECT_DOUBLE_EQ(priced.total, 100 + 2 + 1.99 + 7.2 - 10);

    ASSERT_EQ(o->terms.size(), 2u);
    // Terms follow their row key: row 4 comes before row 5 although it was inserted after it. A
    // term with no name in the master keeps its wording and gets an empty name.
    EXPECT_EQ(o->terms[0], (OrderTerm{9, "", "old wording"}));
    EXPECT_EQ(o->terms[1], (OrderTerm{2, "Payment", "30 days"}));

    ASSERT_EQ(o->extras.size(), 2u);
    // The value 'Bill place' has the same key 12 and field 1 but document type '1', so it must not
    // appear here.
    EXPECT_EQ(o->extras[0], (OrderExtra{1, "Delivery Place", "1", "Pune"}));
    EXPECT_EQ(o->extras[1], (OrderExtra{2, "Tolerance", "3", "5"}));

    // The chapter list offers the headings of the year's orders of any kind, no empty one.
    Order(13, "PO", 1, kPurchaseOrder);
    // Order() leaves Ext1 unset, so the heading is put in directly; order 14 stays without one and
    // adds no entry.
    co.exec(kTrn, "UPDATE SPOrd SET Ext1 = '8501' WHERE SPOrdId = 13");
    Order(14, "SO/", 14);
    EXPECT_EQ(ChapterHeadings(files(), scope()), (std::vector<std::string>{"7408", "8501"}));
}

TEST_F(Orders, RowsRoundTripThroughTheirTables) {
    // The fields left out here must come back as their defaults, since whole rows are compared.
    // "84 " keeps its trailing blank on the way through the table, and the line keeps its quantity
    // of -1.
    rows::SPOrd h{
        .SPOrdId = 30, .DocPref = "R", .DocNo = 4, .DocDate = Day(7, 1), .OrdIsOpen = "1", .ChptNo = "84 "};
    rows::Insert(files().cnTrn, h);
    rows::SPOrdDet d{.SPOrdDetId = 31, .SPOrdId = 30, .SrNo = 1, .Qty = -1, .PrdExt3 = "20"};
    rows::Insert(files().cnTrn, d);
    rows::SPOrdTerm t{.SPOrdTermId = 32, .SPOrdId = 30, .TermId = 1, .TermVal = "ex works"};
    rows::Insert(files().cnTrn, t);
    EXPECT_EQ(rows::Load<rows::SPOrd>(files().cnTrn, 30), h);
    EXPECT_EQ(rows::LoadOf<rows::SPOrdDet>(files().cnTrn, 30), std::vector{d});
    EXPECT_EQ(rows::LoadOf<rows::SPOrdTerm>(files().cnTrn, 30), std::vector{t});
}

}  // namespace
