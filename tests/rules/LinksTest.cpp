#include "rules/Links.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/rules/InCompany.h"

class Links : public InCompany {};

// A sales order (class "2", key 7) offered to two definitions, and a bill
// (class "1") that happens to have the same key.
TEST_F(Links, LinkPendingIsOfferedLessDrawnUnderTheSameDefinition) {
    cnTrn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId) VALUES "
        "(1, 1, 1, 1, '2', 7, 1), (2, 1, 1, 2, '2', 7, 1), (3, 1, 1, 1, '1', 7, 165)");
    cnTrn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty) VALUES "
        "(1, 1, 1, 5, 10), (2, 2, 1, 5, 10), (3, 1, 2, 6, 8), (4, 3, 1, 5, 3)");
    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "2", 7, 5), 10);

    // A dispatch drew 4 of product 5 under definition 1; the class is stored with a blank.
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId) VALUES (1, 1, 1, 1, "
        "'1', 20, 128)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2 ', 7)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 1, 5, 4)");

    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "2", 7, 5), 6);
    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 2, "2", 7, 5), 10);
    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "2", 7, 6), 8);
    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "1", 7, 5), 3);
    EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "2", 8, 5), 0);
}

// What an offer has left is rounded to the product's quantity decimals, so a
// line drawn in full is never offered again for a float residue.
TEST_F(Links, PendingIsRoundedToTheProductsQuantityDecimals) {
    cnMst.Execute(
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdExt1) VALUES (5, 1, 'Sheet', '0330'), (6, 1, 'Rod', "
        "'0300'), (7, 1, 'Wire', '0390')");
    struct Case {
        long prdId;
        std::vector<double> offered, drawn;
        double pending;
    };
    const Case cases[] = {
        {5, {0.1, 0.2}, {0.3}, 0},   {6, {10}, {4}, 6},           {5, {1}, {0.3333}, 0.667},
        {7, {1}, {0.33333}, 0.6667}, {8, {1}, {0.33333}, 0.6667},  // at most four decimals; gone from the
                                                                   // master
    };
    long key = 0;
    for (const auto& c : cases) {
        const long offer = ++key;
        cnTrn.Execute(
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId) VALUES (?, 1, 1, "
            "1, "
            "'2', ?, 1)",
            {offer, offer});
        cnTrn.Execute(
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (?, 1, 1, '2', ?)",
            {offer, offer});
        long line = offer * 10;
        for (double q : c.offered)
            cnTrn.Execute(
                "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                {++line, offer, c.prdId, q});
        for (double q : c.drawn)
            cnTrn.Execute(
                "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, 1, "
                "?, ?)",
                {++line, offer, c.prdId, q});
        EXPECT_EQ(LinkPendingQty(cnTrn, cnMst, 1, "2", offer, c.prdId), c.pending) << "product " << c.prdId;
    }
}
