// The rows a saved sales bill leaves in the year file, written by their
// writers on gathered bills in one transaction, as the save runs them.
#include <stdexcept>

#include "document/core/BillLinks.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentSideRows.h"
#include "sales/SalesBillRows.h"
#include "tests/sales/InSales.h"

using namespace sales;

// Fixture that runs the row writers on a bill held in memory and checks the tables by plain
// queries. The same bill can go through Save several times: the first call stores it as new, later
// ones as an edit under the keys it then carries.
class BillRows : public InSales {
protected:
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }

    // The writers in the order of a save; the scratch rows of window 1.
    void Save(SalesBill& b, long winKey = 1) {
        auto& ctx = Ctx();
        // A new bill has no key yet, so its scratch rows are looked up under 0.
        const long workSpId = b.head.isNew ? 0 : b.head.key;
        const ScratchRows scratch = ReadScratch(ctx.cnWork, winKey, workSpId);
        const std::vector<long> offers = document::BillOfferDefinitions(ctx.cnMst, Scope(), b.head.docId);
        // If a writer throws, t goes out of scope without Commit and the rows written so far are
        // undone.
        db::Transaction t(ctx.cnTrn);
        // The header comes first because the other rows carry the bill's key.
        WriteBillHeader(ctx.cnTrn, Scope(), b);
        // The keys of the stored lines go on to the next writer, which ties the line texts to
        // them.
        const auto lineKeys = WriteBillLines(ctx.cnTrn, b);
        WriteBillLineDetails(ctx.cnTrn, scratch, b, lineKeys);
        // Stock comes before the links and the cross references, since rows of both hold the key
        // of the stock header.
        WriteBillStock(ctx.cnTrn, Scope(), b);
        WriteBillExcise(ctx.cnTrn, Scope(), b);
        WriteBillLinks(ctx.cnTrn, Scope(), b, offers);
        WriteBillCrossRefs(ctx.cnTrn, b);
        WriteBillFields(ctx.cnTrn, scratch, b);
        WriteBillBankInfo(ctx.cnTrn, Scope(), b);
        t.Commit();
        // From here on the bill counts as stored, so saving it again edits it.
        b.head.isNew = false;
    }

    // A link definition whose base is the sales invoice.
    void OfferSalesInvoices() {
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase) "
            "VALUES (1, 1, 'Bill to return', '1', 165, '1', 7, 1)");
    }

    // An offered document of another kind, as its own save would leave it.
    long Offer(long trnId, long agQDefId = 9) {
        links::LinkDoc doc{.docType = "2",
                           .trnId = trnId,
                           .docId = 1,
                           .docPref = "SO/",
                           .docNo = trnId,
                           .docDate = Day(2024, 4, 2),
                           .actId = party};
        doc.lines.push_back({.srNo = 1, .prdId = product, .qty = 50, .rate = 120});
        // This definition lives just for the offer and is deleted below. The bill's own save then
        // finds none but those the test set up, and a second call can use id 9 again.
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase) "
            "VALUES (?, 1, 'Order to bill', '2', 1, '1', 165, 1)",
            {agQDefId});
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc, Day(2024, 4, 2));
        t.Commit();
        co.exec(kMst, "DELETE FROM AgQDef WHERE AgQDefId = ?", {agQDefId});
        // This is the key a bill line carries in lnkNew1Id to draw on the offer.
        return static_cast<long>(
            co.value(kTrn, "SELECT LnkNew1Id FROM LnkNew1 WHERE TrnId = ? AND DocType = '2'", {trnId})
                .ToLong());
    }

    // A line text as the detail dialog keeps it, keyed in the work file.
    void AddLineText(long winKey, long spId, long prdId, int srNo, const std::string& text) {
        db::Transaction t(Ctx().cnWork);
        // SPDetId is 0 because the line is not stored yet; its product and line number are kept to
        // match it by.
        Ctx().cnWork.Execute(
            "INSERT INTO SPPrdDet (SPPrdDetId, SPId, SPDetId, PrdId, PrdDet, SrNo, WinKey) VALUES (?, ?, 0, "
            "?, ?, ?, "
            "?)",
            {rows::NewKey<rows::SPPrdDet>(Ctx().cnWork), spId, prdId, text, srNo, winKey});
        t.Commit();
    }
};

TEST_F(BillRows, AUnitFactorDividesOnlyTheStoredLineRate) {
    // Gives the bill an offer of its own, whose line is one of the rates read below.
    OfferSalesInvoices();
    const long source = Offer(500);
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.head.status = "2";
    b.agQDefId = 9;
    // The last argument is the unit factor: 120 / 12 = 10 is the rate expected on the stored line.
    b.lines = {Line(1, product, 24, 120, 12)};
    b.lines[0].lnkNew1Id = source;
    Save(b);

    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SPId = ?", {b.head.key}).ToDouble(), 10);
    // Stock, excise, the bill's own offer and the draw on the source keep the 120 undivided.
    for (const char* sql : {"SELECT Rate FROM SF2 WHERE SF1Id = (SELECT max(SF1Id) FROM SF1)",
                            "SELECT Rate FROM Ex1 WHERE ExTrnId = 1",
                            "SELECT Rate FROM LnkNew2 WHERE LnkNew1Id = (SELECT LnkNew1Id FROM LnkNew1 WHERE "
                            "DocType = '1' AND TrnId = 1)",
                            "SELECT Rate FROM LnkTrn3"})
        EXPECT_DOUBLE_EQ(co.value(kTrn, sql).ToDouble(), 120) << sql;
    // The header's columns as the bill gave them.
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT DocPref || '|' || DocNo || '|' || DocId || '|' || Act1Id || '|' || UpStk || '|' || "
                 "SttsId || '|' || Act2Id FROM SP WHERE SPId = ?",
                 {b.head.key})
            .ToString(),
        "INV|1|165|" + std::to_string(party) + "|1|2|2");
}

TEST_F(BillRows, AProformaLeavesOnlyItsHeaderLinesAndLineTexts) {
    OfferSalesInvoices();
    co.exec(kMst, "UPDATE AgQDef SET DocId1 = 221");
    // Key 0 and window 1 are what Save looks under for a new bill.
    AddLineText(1, 0, product, 1, "polished ends");
    SalesBill b = Bill(kProforma, "PF", 1);
    b.lines = {Line(1, product, 5, 100)};
    // Set on purpose, so the empty SPBOCI below comes from the kind of bill and not from a missing
    // id.
    b.bociId = 3;
    Save(b);

    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 1);
    EXPECT_EQ(co.value(kTrn, "SELECT PrdDet FROM SPPrdDet WHERE SPId = ?", {b.head.key}).ToString(),
              "polished ends");
    // The table's name goes into the failure text, as one check serves nine tables.
    for (const char* table :
         {"SF1", "SF2", "Ex1", "LnkNew1", "LnkNew2", "LnkTrn1", "MdlsDefM", "SpFldDet", "SPBOCI"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(BillRows, DontUpdateStockWritesNoStockButKeepsExcise) {
    OfferSalesInvoices();
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.lines = {Line(1, product, 5, 100)};
    Save(b);
    // Makes sure there is a movement to lose before the re-save takes it away.
    ASSERT_EQ(Count(kTrn, "SELECT count(*) FROM SF1"), 1);

    // Ticked on a re-save: the stock movement it had goes with it.
    b.dontUpdateStock = true;
    Save(b);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF1"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF2"), 0);
    EXPECT_EQ(co.value(kTrn, "SELECT UpStk FROM SP").ToString(), "2");
    // The bill's offer stays, but no longer points to a stock header.
    EXPECT_EQ(co.value(kTrn, "SELECT SF1Id FROM LnkNew1 WHERE DocType = '1'").ToLong(), 0);
    // The cross reference to the stock is kept with key 0 instead of being deleted, which is why
    // there are still two rows.
    EXPECT_EQ(co.value(kTrn, "SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2").ToLong(), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM MdlsDefM"), 2);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM Ex1"), 1);
}

TEST_F(BillRows, TheExciseRowStatesTheValueDutyWasChargedOn) {
    // 10 at 100 less 10 %: duty 16 % on 900, VAT on top; the amount is 1090.25.
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    // 10 x 100 = 1000, less 10 % is 900, and 16 % of that is 144. The gross, the duty value and
    // the amount all differ, so a value taken from the wrong one would show.
    SalesLine l = Line(1, product, 10, 100);
    l.assVal = 900.00;
    l.exRate = 16;
    l.exVal = 144.00;
    l.amount = 1090.25;
    b.lines = {l};
    Save(b);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT AssVal FROM Ex1 WHERE ExTrnId = ?", {b.head.key}).ToDouble(),
                     900);
}

TEST_F(BillRows, ExciseLinesFollowProductAndLineNumber) {
    const long rods = co.addProduct("Brass Rods");
    SalesBill b = Bill(kLabourCharges, "LC", 1);
    // Two lines share a product, so the product alone cannot tell their excise rows apart; the
    // line number has to help.
    b.lines = {Line(1, product, 5, 100), Line(2, product, 3, 90), Line(3, rods, 1, 10)};
    Save(b);
    EXPECT_EQ(
        Count(kTrn, "SELECT count(*) FROM Ex1 WHERE ExTrnId = ? AND ExPrdId = ?", {b.head.key, product}), 2);
    EXPECT_EQ(co.value(kTrn, "SELECT DocType FROM Ex1 WHERE ExSrNo = 1").ToString(), "SALE");

    // As the load gives them back: each line knows its register row.
    for (auto& l : b.lines)
        l.ex1Id = co.value(kTrn, "SELECT Ex1Id FROM Ex1 WHERE ExSrNo = ?", {l.srNo}).ToLong();
    // Kept to show that the first line's row is updated in place when its quantity changes.
    const long keptKey = b.lines[0].ex1Id;
    b.lines[2].prdId = product;  // the rods line now sells tubes
    b.lines[0].qty = 7;
    Save(b);
    // The row of the rods does not stay behind next to a new one: three lines, three rows, none of
    // them for the rods.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM Ex1"), 3);
    EXPECT_EQ(co.value(kTrn, "SELECT ExQty FROM Ex1 WHERE Ex1Id = ?", {keptKey}).ToDouble(), 7);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM Ex1 WHERE ExPrdId = ?", {rods}), 0);
}

TEST_F(BillRows, LinesOfTwoSourcesEachDrawOnTheirOwn) {
    OfferSalesInvoices();
    const long first = Offer(500), second = Offer(501);
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.head.status = "2";
    b.agQDefId = 9;
    // The line numbers have gaps and the sources alternate, so neither the numbering nor the
    // grouping can come out right by chance.
    b.lines = {Line(5, product, 1, 120), Line(7, product, 2, 120), Line(9, product, 3, 120)};
    b.lines[0].lnkNew1Id = first;
    b.lines[1].lnkNew1Id = second;
    b.lines[2].lnkNew1Id = first;
    Save(b);

    // One row for each source, not one for each line.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM LnkTrn2"), 2);
    // The lines of quantity 1 and 3 hang under source 500; the one of quantity 2 belongs to 501.
    EXPECT_EQ(
        Count(
            kTrn,
            "SELECT count(*) FROM LnkTrn3 t3 JOIN LnkTrn2 t2 ON t2.LnkTrn2Id = t3.LnkTrn2Id WHERE t2.TrnId = "
            "500 AND t3.Qty IN (1, 3)"),
        2);
    // The draws are numbered 1 to 3 across both sources instead of starting again at each. The
    // bill's own offer is numbered likewise, while the stored lines keep 5, 7 and 9.
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(SrNo) FROM (SELECT SrNo FROM LnkTrn3 ORDER BY SrNo)").ToString(),
        "1,2,3");
    EXPECT_EQ(
        co.value(
              kTrn,
              "SELECT group_concat(SrNo) FROM (SELECT SrNo FROM LnkNew2 WHERE LnkNew1Id = (SELECT LnkNew1Id "
              "FROM LnkNew1 WHERE DocType = '1') ORDER BY SrNo)")
            .ToString(),
        "1,2,3");
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(SrNo) FROM (SELECT SrNo FROM SPDet ORDER BY SrNo)").ToString(),
        "5,7,9");
}

TEST_F(BillRows, AVanishedSourceStopsTheSaveWithNothingWritten) {
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.head.status = "2";
    b.lines = {Line(1, product, 1, 120)};
    // No offer has been written, so this key leads nowhere.
    b.lines[0].lnkNew1Id = 77;
    EXPECT_THROW(Save(b), links::LinkSourceGone);
    // Header and lines are written ahead of the links, so empty tables show that the exception
    // took them back.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 0);
    co.expectMsg("Can't Save. Some problem occured while saving.");
    links::ShowLinkSaveError();
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Save Error");
}

TEST_F(BillRows, ScratchRowsOfAnotherWindowStayOutOfTheBill) {
    // Both texts have the same product, line number and key 0; the window key is all that parts
    // them.
    AddLineText(1, 0, product, 1, "ours");
    AddLineText(2, 0, product, 1, "theirs");
    Ctx().cnWork.Execute(
        "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) VALUES (1, 0, '1', "
        "4, "
        "'blue', 1), (2, 0, '1', 4, 'red', 2)");
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.lines = {Line(1, product, 5, 100)};
    Save(b);
    // group_concat joins the values of all rows, so a row from window 2 would show as a second
    // item.
    EXPECT_EQ(co.value(kTrn, "SELECT group_concat(PrdDet) FROM SPPrdDet").ToString(), "ours");
    EXPECT_EQ(co.value(kTrn, "SELECT group_concat(SpFldVal) FROM SpFldDet").ToString(), "blue");
    // The text had SPDetId 0 in the work file; the save has put in the key of the stored line.
    EXPECT_EQ(co.value(kTrn, "SELECT SPDetId FROM SPPrdDet").ToLong(),
              co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong());
}

TEST_F(BillRows, BankInformationKeepsItsAccountAndGoesWhenCleared) {
    // The spaces around the prefix are deliberate: the stored row has to read "exp".
    SalesBill b = Bill(kCommercial, " exp ", 4);
    b.bociId = 2;
    b.bankActId = 17;
    Save(b);
    EXPECT_EQ(co.value(kTrn, "SELECT DocPref || '|' || ActId || '|' || BOCIId FROM SPBOCI WHERE SPid = ?",
                       {b.head.key})
                  .ToString(),
              "exp|17|2");
    b.bociId = 5;
    // A second account is offered, but the row keeps 17 from the first save while BOCIId moves on
    // to 5.
    b.bankActId = 18;
    Save(b);
    EXPECT_EQ(co.value(kTrn, "SELECT ActId || '|' || BOCIId FROM SPBOCI").ToString(), "17|5");
    // An id of 0 means no bank information, and the re-save deletes the row.
    b.bociId = 0;
    Save(b);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPBOCI"), 0);
}

TEST_F(BillRows, AnEditedBillKeepsItsKeyNumberAndStockHeader) {
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.lines = {Line(1, product, 5, 100)};
    Save(b);
    // Filled in by the first save, and compared below to show that the edit reuses the stock
    // header.
    const long sf1 = b.keys.sf1Id;
    // Prefix and number changed in memory do not reach the stored header of an edited bill.
    b.head.docPref = "OTHER";
    b.head.docNo = 9;
    b.lines.push_back(Line(2, product, 1, 50));
    Save(b);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(co.value(kTrn, "SELECT DocPref || DocNo FROM SP").ToString(), "INV1");
    EXPECT_EQ(b.keys.sf1Id, sf1);
    // The old stock header now has a row for each of the two lines, the added one included.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF2 WHERE SF1Id = ?", {sf1}), 2);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 2);
    // A re-save that added its cross references afresh would leave four.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM MdlsDefM"), 2);
}
