#include "rules/LinkSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/Error.h"
#include "platform/report/ReportControl.h"
#include "tests/rules/InCompany.h"

namespace {

class LinkSteps : public InCompany {
protected:
    void SetUp() override {
        // A purchase order (class "2", key 1) offers under definitions 5 and 9;
        // receipt note 20 drew on it under 5 and offers under 6; invoice 30
        // drew on the receipt note under 6.
        // Document 40 drew under 7 on document 50, typed without links.
        // Document 60 has a link header but no link; document 70 drew on it under 8.
        cnTrn.Execute(
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId) VALUES "
            "(11, 1, 1, 5, '2', 1), (12, 1, 1, 9, '2', 1), (21, 1, 1, 6, '1', 20), (51, 1, 1, 7, '1', 50), "
            "(61, 1, 1, 8, '1', 60)");
        cnTrn.Execute(
            "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId) VALUES (1, 11, 3, 5), (2, 11, 4, 6), "
            "(3, 21, 1, 5), (4, 12, 7, 5)");
        cnTrn.Execute(
            "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, DocType, TrnId) VALUES (1, 1, 1, '1', 20), "
            "(2, 1, 1, '1', 30), (3, 1, 1, '1', 40), (4, 1, 1, '1', 60), (5, 1, 1, '1', 70)");
        cnTrn.Execute(
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES "
            "(1, 1, 5, '2 ', 1), (2, 2, 6, '1', 20), (3, 3, 7, '1', 50), (5, 5, 8, '1', 60)");
        cnTrn.Execute(
            "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, PrdId) VALUES (1, 1, 1, 5), (2, 2, 2, 5)");
    }
};

TEST_F(LinkSteps, TheWalkKeepsTheLatestOfferFound) {
    struct Case {
        int steps;
        std::int64_t key;
        const char* docClass;
        std::int64_t offer;
    };
    const Case cases[] = {
        {2, 20, "1", 11},  // the receipt note's order, under the receipt note's definition
        {2, 30, "1", 21}, {3, 30, "1", 11}, {4, 30, "1", 11},  // the order was typed: nothing further
        {3, 40, "1", 51},  // the middle document was typed: the first pass stands
        {3, 70, "1", 61},  // a header without a link ends the walk
        {2, 60, "1", 0},  {2, 20, "2", 0},  {2, 99, "1", 0},  {2, 20, " 1 ", 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLinkSrc(c.steps, c.key, c.docClass), c.offer)
            << c.steps << " steps from " << c.docClass << "/" << c.key;

    EXPECT_EQ(GetLinkSrcPrd(2, 5, 20, "1"), 3);
    EXPECT_EQ(GetLinkSrcPrd(3, 5, 30, "1"), 3);
    EXPECT_EQ(GetLinkSrcPrd(2, 5, 30, "1"), 1);
    EXPECT_EQ(GetLinkSrcPrd(2, 6, 20, "1"), 0);  // the receipt note drew no line of product 6
}

TEST_F(LinkSteps, FewerThanTwoStepsReadNothing) {
    const db::Connection year = Ctx().cnTrn;
    Ctx().cnTrn = db::Connection();
    for (int steps : {-1, 0, 1}) {
        EXPECT_EQ(GetLinkSrc(steps, 20, "1"), 0);
        EXPECT_EQ(GetLinkSrcPrd(steps, 5, 20, "1"), 0);
    }
    EXPECT_THROW(GetLinkSrc(2, 20, "1"), db::Error);  // a failure reaches the caller
    Ctx().cnTrn = year;
}

TEST_F(LinkSteps, DocumentSwitchAndDefinitions) {
    cnMst.ExecuteScript(
        "INSERT INTO DocValid (NewId, DocType, DocId, DocValid) VALUES (1, '1', 125, '1'), (1, '1', 128, "
        "'0'), "
        "(1, '1', 130, ''), (2, '1', 131, '1'), (1, '2', 2, '10');");
    EXPECT_TRUE(IsDocValid(1, "1", 125));
    EXPECT_TRUE(IsDocValid(1, "2", 2));
    EXPECT_FALSE(IsDocValid(1, "1", 128));
    EXPECT_FALSE(IsDocValid(1, "1", 130));
    EXPECT_FALSE(IsDocValid(1, "1", 131));
    EXPECT_FALSE(IsDocValid(1, "1", 999));

    cnDatSet.ExecuteScript(
        "DELETE FROM DocIdDef;"
        "INSERT INTO DocIdDef (DocId, ERPDocType, DocName, ERPMdlName, DocType, MdlId) VALUES "
        "(165, '1', 'Sales Invoice', 'Sales', 'SALE', 19), (2, '1', 'Sales Invoice Excise', 'Trading', "
        "'SALE', 2), "
        "(128, '1', 'GDN - Sales', 'Stores', 'DLCH', 19), (2, '2', 'Purchase Order', 'Purchase', '', 19), "
        "(170, '1', 'Purchase Invoice', 'Purchase', ' purc ', 19);");
    EXPECT_EQ(GetDocName(2, " 2 "), "Purchase Order");
    EXPECT_EQ(GetDocName(2, "1"), "Sales Invoice Excise");
    EXPECT_EQ(GetDocMdlName(170, "1"), "Purchase");
    EXPECT_EQ(GetDocName(170, "2"), "");
    EXPECT_EQ(GetDocIdByName(" sales INVOICE ", 19), 165);
    EXPECT_EQ(GetDocIdByName("Sales Invoice Excise", 19), 0);
    EXPECT_EQ(GetDocIdByName("Sales Invoice Excise", 2), 2);
    EXPECT_EQ(GetDocIdByName("No such kind", 19), 0);
    EXPECT_EQ(GetDocIdsOfTypes("'SALE','DLCH'"), "2,128,165");
    EXPECT_EQ(GetDocIdsOfTypes(" 'purc' "), "170");
    EXPECT_EQ(GetDocIdsOfTypes("'JVCH'"), "");
    EXPECT_EQ(GetDocIdsOfTypes(""), "");
    // The list's text never becomes SQL.
    EXPECT_EQ(GetDocIdsOfTypes("'SALE') OR (1=1"), "");
}

TEST_F(LinkSteps, APrintFormatNamesOnlyALayoutOfTheProgramFolder) {
    // Only these formats: the company's default rows would answer some kinds first.
    cnSet.ExecuteScript(
        "DELETE FROM PrnFrmt;"
        "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType, FrmtName, RptHdng) VALUES "
        "(1, 1, 1, 170, '1', 'RptPurBill.rpt', 'Purchase Bill'), (2, 1, 1, 165, '1', 'Missing.rpt', 'Tax "
        "Invoice'), "
        "(3, 1, 1, 130, '1', '..\\RptPurBill.rpt', 'Up'), (4, 1, 1, 131, '1', 'Reports/RptPurBill.rpt', "
        "'Down'), "
        "(5, 1, 2, 165, '1', 'Bill 8x6', 'Tax Invoice'), (6, 2, 1, 128, '1', 'RptPurBill.rpt', 'Elsewhere'), "
        "(7, 1, 1, 2, '2', 'RptPurBill.rpt', 'Order');");
    std::filesystem::create_directories(report::ReportFolder());
    std::ofstream(report::ReportFolder() / "RptPurBill.rpt") << "layout\n";

    using Format = std::array<std::string, 2>;
    EXPECT_EQ(GetPrnFrmt(170, 1, "1"), (Format{"RptPurBill.rpt", "Purchase Bill"}));
    EXPECT_EQ(GetPrnFrmt(165, 1, "1"), (Format{"", "Tax Invoice"}));
    EXPECT_EQ(GetPrnFrmt(130, 1, "1"), (Format{"", "Up"}));
    EXPECT_EQ(GetPrnFrmt(131, 1, "1"), (Format{"", "Down"}));
    EXPECT_EQ(GetPrnFrmt(165, 2, "1"), (Format{"Bill 8x6", "Tax Invoice"}));  // a text layout: no file
    EXPECT_EQ(GetPrnFrmt(128, 1, "1"), (Format{}));                           // another company's
    EXPECT_EQ(GetPrnFrmt(2, 1, "2"), (Format{"RptPurBill.rpt", "Order"}));
    EXPECT_EQ(GetPrnFrmt(2, 1, "1"), (Format{}));
}

}  // namespace
