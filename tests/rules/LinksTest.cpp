#include "rules/Links.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(LinkPendingQty(cnTrn, 1, "2", 7, 5), 10);

    // A dispatch drew 4 of product 5 under definition 1; the class is stored with a blank.
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId) VALUES (1, 1, 1, 1, "
        "'1', 20, 128)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2 ', 7)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 1, 5, 4)");

    EXPECT_EQ(LinkPendingQty(cnTrn, 1, "2", 7, 5), 6);
    EXPECT_EQ(LinkPendingQty(cnTrn, 2, "2", 7, 5), 10);
    EXPECT_EQ(LinkPendingQty(cnTrn, 1, "2", 7, 6), 8);
    EXPECT_EQ(LinkPendingQty(cnTrn, 1, "1", 7, 5), 3);
    EXPECT_EQ(LinkPendingQty(cnTrn, 1, "2", 8, 5), 0);
}
