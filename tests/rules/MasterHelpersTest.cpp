/*
 * Tests small lookups and one update that the masters and documents share: the coded purchase
 * rate, quantities of bills of material, quantity decimals, the sales value of a period and the
 * renumbering of a document. Apart from the purchase code, each test writes its rows straight into
 * the master or transaction file and then calls the rule on that connection. The rows include near
 * misses, such as another company, another kind or a date just outside, to prove the filters.
 */
#include "rules/MasterHelpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/rules/OpenYear.h"

using testing_support::TestCompany;

namespace {

// Each digit of the rounded rate picks a letter by its position: 152.6 becomes 153, and 1, 5, 3
// give B, F, D. The initials are cut to the width or filled up with zeros, so RKT at width 5
// becomes RKT00.
TEST(PurchaseCode, InitialsToTheWidthThenTheCodedRate) {
    struct Case {
        const char* name;
        double rate;
        int width;
        const char* code;
    };
    const Case cases[] = {
        {"Ram Kumar Traders", 152.6, 5, "RKT00BFD"},
        {"Ram Kumar Traders", 152.6, 2, "RKBFD"},
        {"Ram Kumar Traders", 152.6, 3, "RKTBFD"},
        {"Ram  Kumar", 0, 3, "RK0A"},  // two blanks make an empty word
        {"Ram Kumar", 2.5, 0, "C"},    // halves round to even
        {"Ram Kumar", 3.5, 2, "RKE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPurCode(c.name, c.rate, c.width, "ABCDEFGHIJ"), c.code) << c.name << " " << c.width;
}

class MasterHelpers : public OpenYear {};

TEST_F(MasterHelpers, QuantitiesOfBillsAndProducts) {
    cnMst.Execute("INSERT INTO BOM1 (BOM1Id, NewID, OPPrdId, OpQty) VALUES (1, 1, 9, 10), (2, 2, 9, 20)");
    cnMst.Execute(
        "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, 7, 2.5), (2, 2, 1, 7, 8)");
    EXPECT_EQ(GetBOMQty(cnMst, 1, 0, kBOMOutputQty), 10);
    EXPECT_EQ(GetBOMQty(cnMst, 5, 0, kBOMOutputQty), 0);
    EXPECT_EQ(GetBOMQty(cnMst, 1, 7, kBOMInputQty), 2.5);
    EXPECT_EQ(GetBOMQty(cnMst, 2, 7, kBOMInputQty), 0);  // another company's bill
    EXPECT_EQ(GetBOMQty(cnMst, 1, 8, kBOMInputQty), 0);
    // No value at all is different from the 0 that a bill or product not found gives.
    EXPECT_EQ(GetBOMQty(db::Connection(), 1, 7, 3), std::nullopt);

    cnMst.Execute(
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdExt1) VALUES (7, 1, 'Sheet', '0230'), (8, 1, 'Rod', "
        "'')");
    // The quantity decimals are the third character of PrdExt1, so '0230' gives 3. An empty text,
    // an unknown product and a connection that was never opened all give 0.
    EXPECT_EQ(GetQtyDecimals(7, cnMst), 3);
    EXPECT_EQ(GetQtyDecimals(8, cnMst), 0);
    EXPECT_EQ(GetQtyDecimals(99, cnMst), 0);
    EXPECT_EQ(GetQtyDecimals(7, db::Connection()), 0);
}

TEST_F(MasterHelpers, SalesValueOfThePeriod) {
    cnTrn.Execute(
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id) VALUES (1, 1, 1, 165, '2024-04-01', "
        "40), "
        "(2, 1, 1, 165, '2024-04-30', 41), (3, 1, 1, 170, '2024-04-10', 40), (4, 1, 1, 165, '2024-05-01', "
        "40)");
    cnTrn.Execute(
        "INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, Rate) VALUES (1, 1, 7, 2, 10), (2, 1, 8, 1, 5), "
        "(3, 2, 7, 3, 10), (4, 3, 7, 100, 1), (5, 4, 7, 100, 1)");
    // Party 40 has 2 x 10 + 1 x 5 = 25. Party 0 means every party and adds 3 x 10 from 30 April,
    // so the last day counts.
    EXPECT_EQ(GetSalesValue(40, Day(4, 1), Day(4, 30), cnTrn, 1, 1), 25);
    EXPECT_EQ(GetSalesValue(0, Day(4, 1), Day(4, 30), cnTrn, 1, 1), 55);
    EXPECT_EQ(GetSalesValue(42, Day(4, 1), Day(4, 30), cnTrn, 1, 1), 0);
}

TEST_F(MasterHelpers, RenumberingMovesBothBillWiseTablesOrNeither) {
    // The third row has the same prefix and number but is of kind 170, so it must stay A5 when the
    // document of kind 165 becomes B7.
    for (const char* table : {"AgA1", "AgA2"})
        cnTrn.Execute(std::string("INSERT INTO ") + table + " (" + table +
                      "Id, NewId, OldId, DocId, DocPref, DocNo) VALUES (1, 1, 1, 165, 'A', 5), "
                      "(2, 1, 1, 165, 'A', 6), (3, 1, 1, 170, 'A', 5)");
    RenumberDoc(cnTrn, "A", 5, "B", 7, 165, 1, 1);
    for (const std::string table : {"AgA1", "AgA2"})
        EXPECT_EQ(co.value(TestCompany::kTrn,
                           "SELECT group_concat(DocPref || DocNo) FROM (SELECT DocPref, DocNo FROM " + table +
                               " ORDER BY DocPref, DocNo)")
                      .ToString(),
                  "A5,A6,B7")
            << table;

    // With the second table gone, its update fails after AgA1 may already have been changed. The
    // count of 0 proves that the change was rolled back.
    cnTrn.Execute("DROP TABLE AgA2");
    EXPECT_THROW(RenumberDoc(cnTrn, "A", 6, "C", 1, 165, 1, 1), db::Error);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1 WHERE DocPref = 'C'"), 0);
}

}  // namespace
