#include "rules/Links.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "shell/WorkingContext.h"
#include "tests/rules/InCompany.h"

class Links : public InCompany {
protected:
    // Offer `key` of a base document of a class (key trnId, numbered docNo,
    // trnId when 0) dated 1 May 2024, of party 40, under definition agQDefId.
    void Offer(long key, long agQDefId, const char* docType, long trnId, long docNo = 0) {
        cnTrn.Execute(
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
            "DocDate, "
            "ActId) VALUES (?, 1, 1, ?, ?, ?, 1, 'SO/', ?, '2024-05-01', 40)",
            {key, agQDefId, docType, trnId, docNo > 0 ? docNo : trnId});
    }
    // Of a sales order (class "2") keyed by its number unless told otherwise.
    double Pending(long agQDefId, long docNo, long prdId, const char* docType = "2", long trnId = 0) {
        LinkYears years(Ctx().cnSys2, cnTrn);
        return GetLinkQty(agQDefId, 1, 1, docType, trnId > 0 ? trnId : docNo, 1, "SO/", docNo,
                          kv::Date::FromYmd(2024, 5, 1), 40, prdId, years);
    }
    // The set form's figure of the product, which must be the point figure.
    double PendingOfAll(long agQDefId, long docNo, long prdId, const char* docType = "2", long trnId = 0) {
        LinkYears years(Ctx().cnSys2, cnTrn);
        const auto all = GetLinkQtys(agQDefId, 1, 1, docType, trnId > 0 ? trnId : docNo, 1, "SO/", docNo,
                                     kv::Date::FromYmd(2024, 5, 1), 40, years);
        const auto found = all.find(prdId);
        return found == all.end() ? 0 : found->second;
    }
};

// A sales order (key 7) offered to two definitions, and a bill (class "1")
// that happens to have the same key.
TEST_F(Links, PendingIsOfferedLessDrawnUnderTheSameDefinitionAndClass) {
    Offer(1, 1, "2", 7);
    Offer(2, 2, "2", 7);
    cnTrn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty) VALUES "
        "(1, 1, 1, 5, 10), (2, 2, 1, 5, 10), (3, 1, 2, 6, 8)");
    EXPECT_EQ(Pending(1, 7, 5), 10);

    // A dispatch of 2 May drew 4 of product 5 under definition 1 from the order,
    // and 3 from a bill of the same key; the class is stored with a blank.
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES (1, "
        "1, 1, "
        "1, '1', 20, 128, '2024-05-02')");
    cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2 ', 7), "
        "(2, 1, 1, '1', 7)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 1, 5, 4), "
        "(2, 2, 1, 2, 5, 3)");
    // A drawing dated before the offer does not count.
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES (2, "
        "1, 1, 1, '1', 21, 128, '2024-04-30')");
    cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (3, 2, 1, '2', 7)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (3, 3, 2, 1, 5, "
        "100)");

    EXPECT_EQ(Pending(1, 7, 5), 6);
    EXPECT_EQ(Pending(2, 7, 5), 10);
    EXPECT_EQ(Pending(1, 7, 6), 8);
    EXPECT_EQ(Pending(1, 8, 5), 0);  // another document number

    for (const auto& [agQDefId, docNo, prdId] :
         {std::tuple{1, 7, 5}, {2, 7, 5}, {1, 7, 6}, {1, 8, 5}, {1, 7, 9}})
        EXPECT_EQ(PendingOfAll(agQDefId, docNo, prdId), Pending(agQDefId, docNo, prdId))
            << agQDefId << " " << docNo << " " << prdId;
}

// Sales order 1 (key 1) and its delivery schedule 1 (class "3", key 5) share
// kind, prefix, number and party: each keeps its own offer and drawings.
TEST_F(Links, AnOrderAndAScheduleOfTheSameNumberKeepTheirOwnBalances) {
    Offer(1, 1, "2", 1);
    Offer(2, 1, "3", 5, 1);
    cnTrn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 5, 100), (2, 1, 2, 6, "
        "45), (3, 2, 1, 5, 40)");
    // A dispatch drew 30 of product 5 from the order.
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES (1, "
        "1, 1, 1, '1', 20, 128, '2024-05-02')");
    cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2', 1)");
    cnTrn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 1, 5, 30)");

    struct Case {
        const char* docType;
        long trnId, prdId;
        double pending;
    };
    for (const Case& c : {Case{"2", 1, 5, 70}, {"2", 1, 6, 45}, {"3", 5, 5, 40}, {"3", 5, 6, 0}}) {
        EXPECT_EQ(Pending(1, 1, c.prdId, c.docType, c.trnId), c.pending) << c.docType << " " << c.prdId;
        EXPECT_EQ(PendingOfAll(1, 1, c.prdId, c.docType, c.trnId), c.pending) << c.docType << " " << c.prdId;
    }
    // Another base of the class under the same number is another document.
    EXPECT_EQ(Pending(1, 1, 5, "2", 9), 0);
}

// What an offer has left loses only the floating residue of its sums: a line
// drawn in full is never offered again, and a product whose decimals setting
// is 0 (read as two decimals elsewhere) keeps its fractions pending.
TEST_F(Links, PendingDropsOnlyTheFloatingResidue) {
    cnMst.Execute(
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdExt1) VALUES (5, 1, 'Sheet', '0330'), (6, 1, 'Rod', "
        "'0300'), (7, 1, 'Wire', '0390')");
    struct Case {
        long prdId;
        std::vector<double> offered, drawn;
        double pending;
    };
    const Case cases[] = {
        {6, {2.4}, {}, 2.4},         {6, {10.5}, {10}, 0.5},      {6, {10.4}, {10}, 0.4},
        {6, {2.5}, {}, 2.5},         {6, {5}, {2.5}, 2.5},        {6, {1}, {0.4}, 0.6},
        {5, {0.1, 0.2}, {0.3}, 0},   {6, {10}, {4}, 6},           {5, {1}, {0.3333}, 0.6667},
        {7, {1}, {0.33333}, 0.6667}, {8, {1}, {0.33333}, 0.6667},  // product 8 is gone from the master
    };
    cnTrn.Execute(
        "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES (1, "
        "1, 1, "
        "1, '1', 20, 128, '2024-05-02')");
    long key = 0;
    for (const auto& c : cases) {
        const long offer = ++key;
        Offer(offer, 1, "2", offer);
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
        EXPECT_DOUBLE_EQ(Pending(1, offer, c.prdId), c.pending) << "case " << offer;
        EXPECT_DOUBLE_EQ(PendingOfAll(1, offer, c.prdId), c.pending) << "case " << offer;
    }
}
