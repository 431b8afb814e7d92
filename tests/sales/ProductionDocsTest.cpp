// The production documents a sales bill books in its save: the issue by the
// bill of material in force, the receipt of what was sold, the automatic
// issue, each in its own "Auto" series, kept and rewritten by an edit.
#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include "billwise/BillWise.h"
#include "platform/db/Statistics.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/ProductionDocs.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

// Saves sales bills through SaveBill on a company's files and reads back, by SQL, the documents
// booked beside them. A test first writes definitions to the master file, then builds a bill with
// Sold, passes it to Save, and checks the result with Doc, Lines and Count. The copy Save returns
// carries the keys of the booked documents, so saving it again is an edit of them. Later tests
// cover failures that must leave nothing behind, and two processes saving to the same files at
// once.
class ProductionDocs : public InSales {
protected:
    // The scope's day, 12 April, is later than the bill's day of 10 April. A definition dated 11
    // April therefore tells whether the bill's own date decides what is in force.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }
    // The result matters as much as the rows written: it holds the bill's key and those of its
    // booked documents, which a second Save needs to rewrite them.
    SalesBill Save(const SalesBill& b) {
        auto& c = Ctx();
        return SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), b, {});
    }
    // A bill of the product in the mode, as the window gathers it.
    SalesBill Sold(double qty, const std::string& mode, long docNo = 1) {
        // One line of the product at rate 100 in unit 3, so a quantity of 5 gives a net of 500. A
        // test that adds lines does so on the returned copy.
        SalesBill b = Bill(kSalesInvoice, "SB", docNo);
        b.productionMode = mode;
        b.remark = "sold";
        SalesLine l = Line(1, product, qty, 100);
        l.unitId = 3;
        b.lines.push_back(l);
        b.net = qty * 100;
        return b;
    }
    // A bill of material of the product: perQty of the input per outQty.
    void Bom(long id, const kv::Date& from, double outQty, double perQty) {
        // The same id keys both the header and its single input line, so each call needs an id not
        // used before. OpQty is the divisor when the input is scaled to the quantity sold.
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (?, 1, 0, ?, ?, ?)",
                {id, product, outQty, from.ToIso()});
        // Unit 7 and rate 40 are fixed here and differ from the sold line's 3 and 100, so an issue
        // line that took them from the bill would show.
        co.exec(
            kMst,
            "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, 1, ?, ?, "
            "7, 40)",
            {id, id, input, perQty});
    }
    // Gives "prefix number group/account remark" of a document. With key 0 the second condition
    // holds for every row, so any document of the kind matches; pass the key once a test has
    // booked more than one of them.
    std::string Doc(int kind, long key = 0) {
        return co
            .value(kTrn,
                   "SELECT trim(DocPref) || ' ' || DocNo || ' ' || Grp2Id || '/' || Act2Id || ' ' || DocRmk "
                   "FROM "
                   "SP WHERE DocId = ? AND (? = 0 OR SPId = ?)",
                   {kind, key, key})
            .ToString();
    }
    // The lines of the document's SPDet, SF2 and PSF2 as "product qty unit rate".
    std::vector<std::string> Lines(int kind) {
        // One list for three tables, in the order SPDet, SF2, PSF2, so a document of one line
        // comes back as three equal strings. The rows of every document of the kind are gathered,
        // not those of one bill.
        std::vector<std::string> out;
        for (const char* sql :
             {"SELECT d.PrdId || ' ' || d.Qty || ' ' || d.UnitId || ' ' || d.Rate FROM SPDet d JOIN SP s ON "
              "s.SPId = d.SPId WHERE s.DocId = ?",
              "SELECT d.PrdId || ' ' || d.Qty || ' ' || d.UnitId || ' ' || d.Rate FROM SF2 d JOIN SF1 s ON "
              "s.SF1Id = d.SF1Id WHERE s.DocId = ?",
              "SELECT d.PrdId || ' ' || d.Qty || ' ' || d.UnitId || ' ' || d.Rate FROM PSF2 d JOIN PSF1 s ON "
              "s.PSF1Id = d.PSF1Id WHERE s.DocId = ?"}) {
            db::Recordset rs;
            // The kind is the one parameter of each of the three statements, and column 0 is the
            // whole line already joined into text.
            for (rs.Open(Ctx().cnTrn, sql, {kind}); !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].ToString());
        }
        return out;
    }
    // Made after the base class is ready, since it needs the company's files. It is a product
    // apart from the one sold, so input and output lines can be told from each other.
    long input = co.addProduct("Steel Strip");
};

TEST_F(ProductionDocs, IssueScalesTheBillOfMaterialInForceInItsOwnAutoSeries) {
    Bom(1, Day(2024, 3, 1), 1, 1);   // earlier
    Bom(2, Day(2024, 4, 1), 1, 2);   // the later of the two earlier ones: 2 kg a piece
    Bom(3, Day(2024, 4, 11), 1, 9);  // after the bill date
    // A document of kind 500 already stands at number 4 with the prefix in capitals. The issue of
    // kind 179 must still begin at 1, because each kind counts for itself.
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (900, 'AUTO', 4, 1, ?, 500)",
            {Ctx().intOldId});
    const SalesBill first = Save(Sold(5, "2"));
    const std::string in = std::to_string(input);
    // 5 sold × 2 per piece / 1 made = 10 of the input, at the unit and rate of the bill of
    // material. It appears three times because Lines reads three tables.
    EXPECT_EQ(Lines(kProdIssue),
              (std::vector<std::string>{in + " 10.0 7 40.0", in + " 10.0 7 40.0", in + " 10.0 7 40.0"}));
    const AutoDocKeys& k = first.keys.issue;
    EXPECT_EQ(Doc(kProdIssue, k.spId), "Auto 1 6/2 sold");
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF1 WHERE SF1Id = ? AND DocPrefix = 'Auto' AND DocNo = 1",
                    {k.sf1Id}),
              1);
    // Two ties lead from the issue's SP row: engine 2 to its SF1 row and engine 3 to its PSF1 row.
    // Both must carry the keys that the save handed back.
    EXPECT_EQ(
        Count(kTrn,
              "SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND ((EngnId = 2 AND EngnFrTrnId = ?) OR "
              "(EngnId = 3 AND EngnFrTrnId = ?))",
              {k.spId, k.sf1Id, k.psf1Id}),
        2);
    // The System row joins the bill (165) to its issue (179) and has the key kept in systemId.
    EXPECT_EQ(
        Count(kTrn,
              "SELECT count(*) FROM System WHERE SystemId = ? AND ScrId = ? AND ScrDocId = 165 AND DstId = ? "
              "AND DstDocId = 179",
              {k.systemId, first.head.key, k.spId}),
        1);
    // Mode "2" books the issue alone; the receipt needs mode "3".
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 180"), 0);

    // A second bill takes the next number of the issue's series and a key of its own, rather than
    // rewriting the first bill's issue.
    const SalesBill second = Save(Sold(1, "2", 2));
    EXPECT_EQ(Doc(kProdIssue, second.keys.issue.spId), "Auto 2 6/2 sold");
    EXPECT_NE(second.keys.issue.spId, k.spId);
}

TEST_F(ProductionDocs, WhatMakesNoDocument) {
    struct Case {
        const char* what;
        std::string mode;
        int bomDay;  // 0: none
    };
    // Each case lacks one condition for a document: a definition at all, one dated by 10 April, a
    // mode that books, or a bill of the right kind. The last two have a valid bill of material
    // from 1 April, so only the mode or the kind can stop the issue.
    for (const Case& c : {Case{"no bill of material", "2", 0}, Case{"one dated after the bill", "2", 20},
                          Case{"a mode that books nothing", "0", 1}, Case{"a proforma", "2", 1}}) {
        // Every case saves bill number 1 and the counts below take in whole tables, so what the
        // case before left must go first.
        co.exec(kMst, "DELETE FROM BOM1");
        co.exec(kMst, "DELETE FROM BOM2");
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "System", "MdlsDefM"})
            co.exec(kTrn, std::string("DELETE FROM ") + t);
        if (c.bomDay) Bom(1, Day(2024, 4, c.bomDay), 1, 2);
        SalesBill b = Sold(5, c.mode);
        // The text is made a std::string first, as comparing two char pointers would compare
        // addresses and not the words.
        if (std::string(c.what) == "a proforma") b.head.docId = kProforma;
        Save(b);
        // SP holds the bill itself too, so it is counted by kind. PSF1 and System are counted
        // whole, as a bill without production documents leaves both empty.
        EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId IN (179, 180, 500)"), 0) << c.what;
        EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM PSF1") + Count(kTrn, "SELECT count(*) FROM System"), 0)
            << c.what;
    }
}

TEST_F(ProductionDocs, ReceiptCopiesTheBillsLinesWithoutTheIssuesAccounts) {
    // Only the product sold has a bill of material. The second line below, of the input itself,
    // adds nothing to the issue but must appear in the receipt.
    Bom(1, Day(2024, 4, 1), 1, 2);
    SalesBill b = Sold(5, "3");
    SalesLine second = Line(2, input, 3, 55.5);
    second.unitId = 7;
    b.lines.push_back(second);
    const SalesBill saved = Save(b);
    const std::string out = std::to_string(product), in = std::to_string(input);
    // The receipt takes quantity, unit and rate from the sold lines (5 at 100, 3 at 55.5), not
    // from the bill of material. Two lines in three tables make six entries.
    EXPECT_EQ(Lines(kProdReceipt),
              (std::vector<std::string>{out + " 5.0 3 100.0", in + " 3.0 7 55.5", out + " 5.0 3 100.0",
                                        in + " 3.0 7 55.5", out + " 5.0 3 100.0", in + " 3.0 7 55.5"}));
    // Receipt and issue both have number 1, as each kind has its own series. The receipt has 0/0
    // where the issue has group 6 and account 2.
    EXPECT_EQ(Doc(kProdReceipt), "Auto 1 0/0 sold");
    EXPECT_EQ(Doc(kProdIssue), "Auto 1 6/2 sold");
    EXPECT_GT(saved.keys.receipt.systemId, 0);
}

TEST_F(ProductionDocs, EditRewritesTheLinesUnderTheSameKeysAndNumbers) {
    Bom(1, Day(2024, 4, 1), 1, 2);
    const SalesBill saved = Save(Sold(5, "3"));
    auto& c = Ctx();
    const auto loaded = LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 2}, saved.head.key, {}, {});
    ASSERT_TRUE(loaded);
    // Loading must find the keys again from the stored ties; without them the next save could not
    // tell which documents to rewrite.
    EXPECT_EQ(loaded->bill.keys.issue, saved.keys.issue);
    EXPECT_EQ(loaded->bill.keys.receipt, saved.keys.receipt);

    SalesBill edited = loaded->bill;
    // The mode is set on the loaded copy, so the test does not count on LoadBill to bring it back.
    edited.productionMode = "3";
    edited.lines[0].qty = 8;
    const SalesBill again = Save(edited);
    EXPECT_EQ(again.keys.issue, saved.keys.issue);
    EXPECT_EQ(again.keys.receipt, saved.keys.receipt);
    EXPECT_EQ(Doc(kProdIssue), "Auto 1 6/2 sold");
    const std::string in = std::to_string(input);
    // 8 × 2 = 16 replaces the earlier 10. Three entries and not six show that the old lines were
    // removed and not added to.
    EXPECT_EQ(Lines(kProdIssue),
              (std::vector<std::string>{in + " 16.0 7 40.0", in + " 16.0 7 40.0", in + " 16.0 7 40.0"}));
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId IN (179, 180)"), 2);

    // The bill of material withdrawn: the issue goes, its tie stays for the next save.
    co.exec(kMst, "DELETE FROM BOM2");
    // Only the input lines were deleted; the header in BOM1 still stands. A definition with no
    // lines gives nothing to issue, and the issue booked before is taken away.
    Save(again);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 179"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM PSF1 WHERE DocId = 179"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM System WHERE DstDocId = 179"), 1);
}

TEST_F(ProductionDocs, ReceiptOfABillSavedBeforeTheModeIsMadeAndAVanishedOneRefused) {
    // No bill of material exists here, so this save books neither issue nor receipt, and the
    // receipt below cannot be a rewrite of an earlier one.
    const SalesBill saved = Save(Sold(5, "2"));
    SalesBill edited = saved;
    edited.productionMode = "3";
    // The receipt needs no bill of material, since it copies the bill's own lines. An edit that
    // changes the mode to "3" is enough to create it.
    const SalesBill withReceipt = Save(edited);
    EXPECT_GT(withReceipt.keys.receipt.spId, 0);
    EXPECT_EQ(Doc(kProdReceipt), "Auto 1 0/0 sold");

    co.exec(kTrn, "DELETE FROM SP WHERE DocId = 180");
    // The bill still carries the key of a receipt whose SP row is gone. The save must stop there
    // and not quietly write a new one.
    EXPECT_THROW(Save(withReceipt), document::DocumentGone);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 180"), 0);
}

TEST_F(ProductionDocs, AutomaticIssueInEveryModeByTheDefinitionOfTheProduct) {
    co.exec(kMst,
            "INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocDate, IsuQty) VALUES (1, 1, 0, '2024-04-01', 4)");
    // The product sold is itself among the definition's lines, and that is how the definition is
    // found; AutoIsue1 names no product.
    co.exec(kMst,
            "INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES (1, 1, 1, "
            "?, 1, 5, "
            "2), (2, 1, 2, ?, 2, 7, 3)",
            {product, input});
    // Mode "0" books no issue or receipt, yet the automatic issue is still made.
    Save(Sold(8, "0"));
    const std::string out = std::to_string(product), in = std::to_string(input);
    EXPECT_EQ(Doc(kAutoIssue), "Auto 1 6/2 sold");
    const auto lines = Lines(kAutoIssue);
    ASSERT_EQ(lines.size(), 6u);
    // 8 sold against a definition for 4 gives a factor of 2: 1 × 2 = 2 of the product and 2 × 2 =
    // 4 of the input. Units and rates are the definition's.
    EXPECT_EQ(lines[0], out + " 2.0 5 2.0");
    EXPECT_EQ(lines[1], in + " 4.0 7 3.0");
}

// All the lines' definitions come from one read: each product still takes the
// latest definition on or before the bill's day (10 April) that names it.
TEST_F(ProductionDocs, EachProductSoldTakesTheLatestDefinitionThatNamesIt) {
    const long other = co.addProduct("Brass Rod");
    co.exec(kMst,
            "INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocDate, IsuQty) VALUES (1, 1, 0, '2024-04-01', 1), "
            "(2, 1, 0, '2024-04-05', 1), (3, 1, 0, '2024-04-20', 1), (4, 1, 1, '2024-04-08', 1), "
            "(5, 1, 0, '2024-04-05', 1)");
    // Definitions 1, 2, 3 and 5 name the product with quantities 1, 2, 9 and 4; definitions 1 and
    // 4 name the other with 3 and 8. The quantities differ, so a result shows which definition was
    // used.
    co.exec(kMst,
            "INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES "
            "(1, 1, 1, ?, 1, 7, 1), (2, 1, 2, ?, 3, 7, 2), (3, 2, 1, ?, 2, 7, 3), (4, 3, 1, ?, 9, 7, 9), "
            "(5, 4, 1, ?, 8, 7, 8), (6, 5, 1, ?, 4, 7, 5)",
            {product, other, product, product, other, product});
    SalesBill b = Sold(1, "0");
    SalesLine l = Line(2, other, 2, 50);
    l.unitId = 3;
    b.lines.push_back(l);
    b.net += 100;
    Save(b);
    // product: of definitions 2 and 5 of the same day the higher key; other:
    // only 1 is of the location and in force (4 is of another location, 3
    // after the bill), with both its lines.
    const std::string p = std::to_string(product), o = std::to_string(other);
    const auto lines = Lines(kAutoIssue);
    ASSERT_EQ(lines.size(), 9u);
    // One piece of the product by definition 5 gives 4. Two pieces of the other by definition 1
    // give 1 × 2 = 2 of the product and 3 × 2 = 6 of the other. The first three entries are the
    // SPDet lines; the other six repeat them from SF2 and PSF2.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{p + " 4.0 7 5.0", p + " 2.0 7 1.0", o + " 6.0 7 2.0"}));
}

// The masters a save checks are read once for all its lines.
TEST_F(ProductionDocs, ASaveReadsTheMastersAsOftenForFiftyLinesAsForOne) {
    // Counts the statements reported through Ran and ignores Executed. Inside this test the name
    // hides the fixture's Count method.
    struct Count : db::StatementObserver {
        int n = 0;
        void Ran(std::string_view) override { ++n; }
        void Executed(std::string_view, const db::Params&) override {}
    };
    const auto readsOf = [&](int lines, long docNo) {
        SalesBill b = Sold(1, "0", docNo);
        for (int i = 2; i <= lines; ++i) b.lines.push_back(Line(i, input, 1, 100));
        b.net = lines * 100;
        Count count;
        db::Observe(Ctx().cnMst, &count);
        Save(b);
        // The observer is a local of this call, so the connection must let go of it before the
        // call returns and its memory ends.
        db::Observe(Ctx().cnMst, nullptr);
        return count.n;
    };
    // The two calls may run in either order, so each has a bill number of its own.
    EXPECT_EQ(readsOf(50, 2), readsOf(1, 1));
}

TEST_F(ProductionDocs, DefinitionWithoutAQuantityRefusesTheSave) {
    // The quantity made is the divisor in scaling, so 0 leaves no factor to work with. The save
    // throws and does not book an unscaled issue.
    Bom(1, Day(2024, 4, 1), 0, 2);
    EXPECT_THROW(Save(Sold(5, "2")), ZeroDefinitionQty);
    // The bill's own rows are checked as well: the refusal covers the whole save, not only the
    // issue.
    for (const char* table : {"SP", "SPDet", "SF1", "PSF1", "System"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// Loaded and saved again unchanged: the automatic documents keep every key,
// number and quantity; only their line keys are new.
TEST_F(ProductionDocs, SavedAgainUnchangedTheAutomaticDocumentsStayAsTheyWere) {
    Bom(1, Day(2024, 4, 1), 1, 2);
    co.exec(kMst,
            "INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocDate, IsuQty) VALUES (1, 1, 0, '2024-04-01', 4)");
    co.exec(kMst,
            "INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES (1, 1, 1, "
            "?, 1, "
            "5, 2)",
            {product});
    const SalesBill saved = Save(Sold(5, "3"));
    // Takes a picture of the stored rows as text, one letter per table so that equal values from
    // different tables stay apart. SPDet's own line key is left out because a save renews it, and
    // sorting makes the order of reading irrelevant.
    const auto rows = [&] {
        std::vector<std::string> out;
        for (const char* sql :
             {"SELECT 'SP ' || SPId || DocPref || DocNo || DocId || DocDate || Act1Id || Grp2Id || DocRmk "
              "FROM SP "
              "WHERE DocId IN (179, 180, 500)",
              "SELECT 'D ' || s.DocId || d.SrNo || d.PrdId || d.Qty || d.UnitId || d.Rate FROM SPDet d JOIN "
              "SP s ON "
              "s.SPId = d.SPId WHERE s.DocId IN (179, 180, 500)",
              "SELECT 'S ' || SF1Id || DocPrefix || DocNo || DocId FROM SF1 WHERE DocId IN (179, 180, 500)",
              "SELECT 'W ' || PSF1Id || DocPrefix || DocNo || DocId FROM PSF1",
              "SELECT 'L ' || SrNo || PrdId || Qty FROM PSF2",
              "SELECT 'M ' || MdlDefMId || EngnId || EngnFrTrnId || "
              "MdlFrTrnId FROM MdlsDefM",
              "SELECT 'T ' || SystemId || ScrId || DstId || DstDocId FROM System"}) {
            db::Recordset rs;
            for (rs.Open(Ctx().cnTrn, sql); !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].ToString());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = rows();
    // Issue, receipt and automatic issue must all be there first; otherwise two pictures lacking
    // the same document would still compare equal.
    ASSERT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE DocId IN (179, 180, 500)"), 3);
    auto& c = Ctx();
    const auto loaded = LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 2}, saved.head.key, {}, {});
    ASSERT_TRUE(loaded);
    SalesBill again = loaded->bill;
    again.productionMode = "3";
    const SalesBill resaved = Save(again);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(resaved.keys.issue, saved.keys.issue);
    EXPECT_EQ(resaved.keys.receipt, saved.keys.receipt);
    EXPECT_EQ(resaved.keys.autoIssue, saved.keys.autoIssue);
}

// The receipt failing after the issue was written: nothing of the save stays.
TEST_F(ProductionDocs, AFailedReceiptLeavesNothingOfTheSave) {
    Bom(1, Day(2024, 4, 1), 1, 2);
    // The trigger is part of the company's file, so it fires on whichever connection inserts the
    // receipt's header.
    co.exec(kTrn,
            "CREATE TRIGGER NoReceipt BEFORE INSERT ON SP WHEN NEW.DocId = 180 BEGIN SELECT RAISE(ABORT, "
            "'injected'); END");
    const SalesBill typed = Sold(5, "3");
    EXPECT_ANY_THROW(Save(typed));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
    // The caller's bill stays as typed, without keys of documents that were rolled back, so it can
    // be saved afresh.
    EXPECT_EQ(typed.keys.issue, AutoDocKeys{});
}

// Two desks saving mode-"2" bills of one series at once: every bill and every
// issue has a number of its own.
TEST_F(ProductionDocs, TwoDesksNumberTheirBillsAndIssuesApart) {
    Bom(1, Day(2024, 4, 1), 1, 2);
    constexpr int kEach = 40;
    // The connections come in as master, transaction, settings, work, while SaveBill takes the
    // transaction file first; keep the two orders apart.
    const auto desk = [&](db::Connection& mst, db::Connection& trn, db::Connection& set,
                          db::Connection& work) {
        for (int i = 0; i < kEach; ++i) {
            SalesBill b = Sold(1, "2", i + 1);  // both desks propose the same numbers
            // A save that meets the other desk's lock is tried again with the same bill until it
            // goes through. Any other error leaves the loop and fails that desk.
            for (;;) {
                try {
                    SaveBill({trn, mst, set, work, 1}, Scope(), b, {});
                    break;
                } catch (const db::Error& e) {
                    if (e.kind() != db::ErrorKind::LockClash) throw;
                }
            }
        }
    };
    // A SQLite connection must not be carried across a fork, so the child opens its own four and
    // leaves the parent's alone.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection mst, trn, set, work;
            mst.Open(co.path(kMst).string());
            trn.Open(co.path(kTrn).string());
            set.Open(co.path(kSet).string());
            work.Open(Ctx().strWorkPath);
            // A short wait lets lock clashes reach the retry loop instead of being waited out
            // inside the database.
            trn.SetBusyTimeout(50);
            desk(mst, trn, set, work);
        } catch (...) {
            // Nothing may be thrown past this point, or the child would go on running the parent's
            // tests.
            code = 1;
        }
        // Ends the child without destructors or exit handlers, so it does not tear down the
        // fixture that the parent still uses.
        _exit(code);
    }
    auto& c = Ctx();
    c.cnTrn.SetBusyTimeout(50);
    EXPECT_NO_THROW(desk(c.cnMst, c.cnTrn, c.cnSet, c.cnWork));
    int status = 0;
    // The child must have finished before the counts below, or some of its bills could still be
    // missing.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    c.cnTrn.SetBusyTimeout(5000);
    // Gives "80/80/1/80": 80 documents, 80 different numbers, lowest 1, highest 80. Together these
    // prove there is neither a duplicate nor a gap.
    const std::string whole =
        std::to_string(2 * kEach) + "/" + std::to_string(2 * kEach) + "/1/" + std::to_string(2 * kEach);
    for (int kind : {kSalesInvoice, kProdIssue})
        EXPECT_EQ(co.value(kTrn,
                           "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
                           "max(DocNo) FROM SP WHERE DocId = ?",
                           {kind})
                      .ToString(),
                  whole)
            << kind;
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM System WHERE DstDocId = 179"), 2 * kEach);
    // One input line per issue, so 80 issues leave 80 rows here.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM PSF2"), 2 * kEach);
}
