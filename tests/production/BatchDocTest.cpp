// Batch production by bill of material: the batch figures, the checks, the
// save of issues and receipts with their batch values, the receipts'
// automatic issues (line by line and by batch) and the load and delete.
#include "production/BatchDoc.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/Transaction.h"
#include "production/PdnDoc.h"
#include "shell/mdlTextPrint.h"
#include "tests/production/InProduction.h"

using namespace production;

namespace {

// One name for the transaction file, used by Count and by the two desks that open it again in
// their own processes.
constexpr auto kBatchTrn = testing_support::TestCompany::kTrn;

// Fixture for batch documents. Batch builds an unsaved document from a bill that the test has set
// up, the save functions write it, and Rows, Count and Everything read the tables back so that the
// tests judge what was stored rather than what was returned.
class BatchDocs : public InProduction {
protected:
    // Today is set three days after the documents' own date of 6 May, so a save or message that
    // took the wrong one of the two would show.
    document::DocScope scope{
        .newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 5, 9)};
    long party = co.addAccount("Maker", 4);
    // Gathers the connections from the working context at each call. The two desks depend on this:
    // they replace the context's connections after the fork and then get their own ones from here.
    document::DocFiles Files() {
        auto& c = Ctx();
        return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1};
    }
    // Builds a document in the order the steps need. The head comes first because DrawBom acts on
    // the kind, and the size comes before the produced quantity because ApplyBatchSize sets that
    // quantity itself. The lines keep the quantities of the batch size, as ApplyNetQty is not
    // called here.
    BatchDoc Batch(int kind, long bomId, double size, double prd, double rej, const std::string& batchNo,
                   long no = 1) {
        BatchDoc d;
        d.head = {.docId = kind, .docPref = "BP", .docNo = no, .docDate = Day(2024, 5, 6), .partyId = party};
        d.remark = "batch";
        // The result is read without a test, so the test has to create the bill before it calls
        // Batch.
        d = *DrawBom(Files(), d, bomId);
        ApplyBatchSize(d, size);
        SetProduced(d, prd, rej);
        d.batchNo = batchNo;
        d.rate = 4;
        return d;
    }
    // Reads only the first column of each row. Queries with several values therefore join them
    // with || into one text, and a null among the parts makes the whole text null.
    std::vector<std::string> Rows(const std::string& sql, const db::Params& p = {}) {
        std::vector<std::string> out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnTrn, sql, p); !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].ToString());
        return out;
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kBatchTrn, sql, p); }
    // Every row a document and its automatic issue stand on, keys of lines left out.
    std::vector<std::string> Everything() {
        // A snapshot for comparing the tables before and after a save. The letters in front keep
        // the tables apart, the slashes keep 1 and 25 from reading like 12 and 5, and the brackets
        // make a trailing blank visible. UNION ALL keeps equal rows, and sorting by the text makes
        // the order of writing irrelevant.
        return Rows(
            "SELECT 'SP ' || SPId || DocPref || DocNo || DocId || DocDate || Act1Id || Grp1Id || Act2Id || "
            "TOTRate || '/' || TOTVal || '/' || AmtRct || '/' || File1Id || DocRmk FROM SP UNION ALL "
            "SELECT 'D ' || SPId || SrNo || PrdId || Qty || '/' || Qty1 || '/' || Qty2 || '/' || Qty3 || '/' "
            "|| "
            "Qty4 || UnitId || Rate || PrdExt3 || '[' || SPDetExt || ']' || DRemark FROM SPDet UNION ALL "
            "SELECT 'S1 ' || SF1Id || DocPrefix || DocNo || PartyId FROM SF1 UNION ALL "
            "SELECT 'S ' || SF1Id || SrNo || PrdId || Qty || '[' || SF2Ext || ']' || BatchSize FROM SF2 "
            "UNION ALL SELECT 'W1 ' || PSF1Id || DocPrefix || DocNo || PartyId FROM PSF1 UNION ALL "
            "SELECT 'W ' || PSF1Id || SrNo || PrdId || Qty || '[' || PSF2Ext || ']' FROM PSF2 UNION ALL "
            "SELECT 'M ' || MdlDefMId || EngnId || MdlFrTrnId || EngnFrTrnId FROM MdlsDefM UNION ALL "
            "SELECT 'Y ' || SystemId || ScrId || ScrDocId || DstId || DstDocId FROM System UNION ALL "
            "SELECT 'R ' || count(*) FROM WTRate ORDER BY 1");
    }
};

// Follows the figures from the drawn bill through size, produced and rejected quantity to the net
// quantity, without saving anything.
TEST_F(BatchDocs, DrawingABillAndTheBatchFigures) {
    // The last list gives the lines' serial numbers, with a gap between 2 and 5 to show that
    // drawing keeps them and does not count anew.
    Bill(1, wheel, 10, "2024-05-01", {{steel, 2.5}, {rubber, 1}, {scrap, 2}}, {1, 2, 5});
    co.exec(kMst, "UPDATE BOM2 SET Rate = 0 WHERE BOM2Id = 11");
    BatchDoc issue;
    issue.head.docId = kIssueBom;
    // An unknown bill gives an empty result rather than a document without lines.
    EXPECT_FALSE(DrawBom(Files(), issue, 99));
    issue = *DrawBom(Files(), issue, 1);
    EXPECT_EQ(issue.bomText, "BM1");
    EXPECT_EQ(issue.productName, "Wheel");
    EXPECT_EQ(issue.qtyDec, 3);
    ASSERT_EQ(issue.lines.size(), 3u);
    EXPECT_EQ(issue.lines[0].qty, 2.5);
    EXPECT_EQ(issue.lines[2].srNo, 5);
    EXPECT_EQ(issue.lines[1].rate, 1) << "a rate of 0 drawn as 1";
    EXPECT_EQ(issue.lines[1].amount, 1);

    // The size multiplies the bill: 3 times 10 gives 30 produced, and steel becomes 3 times 2.5,
    // which is 7.5. Nothing is rejected yet, so net equals produced.
    ApplyBatchSize(issue, 3);
    EXPECT_EQ(issue.qtyPrd, 30);
    EXPECT_EQ(issue.qty, 30);
    EXPECT_EQ(issue.lines[0].qty, 7.5);
    // Net is produced less rejected, 30 - 2 = 28.
    SetProduced(issue, issue.qtyPrd, 2);
    EXPECT_EQ(issue.qty, 28);
    EXPECT_EQ(issue.lines[0].qty, 7.5) << "the lines wait for the net quantity to be left";
    // Now the lines are worked out from the net quantity: 2.5 x 28 / 10 = 7 of steel, and at its
    // rate of 3 the amount is 21.
    ApplyNetQty(issue);
    EXPECT_EQ(issue.lines[0].qty, 7);
    EXPECT_EQ(issue.lines[0].amount, 21);

    // A receipt's size typed before a bill of 25 was drawn: net at once, produced not.
    Bill(2, wheel, 25, "2024-05-01", {{steel, 1}});
    // The size is set before the draw, so DrawBom itself has to work out net as 4 x 25 = 100. The
    // drawn inputs do not become lines of a receipt.
    BatchDoc receipt;
    receipt.head.docId = kReceiptBom;
    receipt.batchSize = 4;
    receipt = *DrawBom(Files(), receipt, 2);
    EXPECT_EQ(receipt.qty, 100);
    EXPECT_EQ(receipt.qtyPrd, 0);
    EXPECT_TRUE(receipt.lines.empty());
    EXPECT_EQ(receipt.unitId, pcs);
}

// First the refusals in their order, then the question about a batch number that has been used
// before, with its text and the effect of each answer.
TEST_F(BatchDocs, ChecksInOrderAndTheBatchNumberQuestion) {
    Bill(1, wheel, 4, "2024-05-01", {{steel, 3}});
    // Each case spoils a valid document through its change function and names the message, the
    // field and the line expected. Lines count from 1, and 0 stands for a refusal that concerns no
    // line.
    struct Case {
        const char* what;
        int kind;
        std::function<void(BatchDoc&)> change;
        std::string text, field;
        int line;
    };
    // Several cases break two rules at once to fix the order: without number and remark the number
    // is reported, without remark and lines the remark, and without unit and amount the unit. A
    // remark made of blanks counts as missing.
    const Case cases[] = {
        {"no number", kIssueBom, [](BatchDoc& d) { d.head.docNo = 0, d.remark.clear(); },
         "Please enter the document number.", "TxtDocNo", 0},
        {"no remark", kIssueBom, [](BatchDoc& d) { d.remark = "  ", d.lines.clear(); },
         "Enter document remark.", "txtRmk", 0},
        {"no line", kIssueBom, [](BatchDoc& d) { d.lines.clear(); }, "Please select at least one product.",
         "Fg", 0},
        {"no unit", kIssueBom, [](BatchDoc& d) { d.lines[0].unitId = 0, d.lines[0].amount = 0; },
         "Select Unit of product.", "Fg", 1},
        {"no amount", kIssueBom, [](BatchDoc& d) { d.lines[0].amount = 0; }, "Amount can not be zero.", "Fg",
         1},
        {"a receipt has no lines to check", kReceiptBom, [](BatchDoc& d) { d.batchNo.clear(); },
         "Please Enter Batch No!", "txtBatchNo", 0},
        {"extra values last", kReceiptBom, [](BatchDoc& d) { d.extras = {{.fieldId = 1, .valid = "1"}}; },
         "Blank Value is not allowded.", "fgExtra", 1},
    };
    // Each case starts from a fresh document. Nothing has been saved at this point, so no batch
    // number is in use and the question callback can stay empty.
    for (const Case& c : cases) {
        BatchDoc d = Batch(c.kind, 1, 1, 4, 0, "B-1");
        c.change(d);
        const document::Check r = CheckBatchNo(Files(), d, true, {});
        // A check that wrongly passes is compared as an empty text, so it shows up as a failed
        // case instead of a read through an empty result.
        EXPECT_EQ(r ? r->text : "", c.text) << c.what;
        EXPECT_EQ(r ? r->field : "", c.field) << c.what;
        EXPECT_EQ(r ? r->line : 0, c.line) << c.what;
    }

    // A saved receipt of "B-12 "; a 181 and a 180 of the number do not count.
    const BatchDoc saved = SaveReceiptBOM(Files(), scope, Batch(kReceiptBom, 1, 1, 4, 0, "B-12 "), "1");
    // An issue with batch number X-9, so that receipts and issues each have one number in use that
    // the other side does not.
    SaveIssueBOM(Files(), scope, Batch(kIssueBom, 1, 1, 4, 0, "X-9"));
    std::vector<std::string> asked;
    // Makes a callback that records each question and gives a fixed answer. The answer is captured
    // by value because the inner function outlives the call that made it, while the list is shared
    // by reference.
    const auto ask = [&](bool answer) {
        return [&asked, answer](const document::Refusal& q) {
            asked.push_back(q.text + " | " + q.title);
            return answer;
        };
    };
    // The number is found although its case differs and the saved one ends in a blank. Answering
    // no gives a refusal with an empty text: the user has already been asked, so only the field to
    // return to is named.
    const document::Check no =
        CheckBatchNo(Files(), Batch(kReceiptBom, 1, 1, 4, 0, "b-12", 2), false, ask(false));
    // Stops the test here if there is no refusal, since the next lines read from it.
    ASSERT_TRUE(no);
    EXPECT_EQ(no->text, "");
    EXPECT_EQ(no->field, "txtBatchNo");
    // Answering yes lets the same document through.
    EXPECT_FALSE(CheckBatchNo(Files(), Batch(kReceiptBom, 1, 1, 4, 0, "b-12", 2), false, ask(true)));
    // The callback would answer no, so a pass proves that no question was put: an issue does not
    // look at numbers used by receipts.
    EXPECT_FALSE(CheckBatchNo(Files(), Batch(kIssueBom, 1, 1, 4, 0, "b-12", 2), false, ask(false)));
    EXPECT_FALSE(CheckBatchNo(Files(), saved, false, ask(false))) << "an edit never asks";
    // The same the other way round: X-9 is taken by an issue only, so a receipt may use it
    // unasked.
    EXPECT_FALSE(CheckBatchNo(Files(), Batch(kReceiptBom, 1, 1, 4, 0, "x-9", 2), false, ask(false)));
    const document::Check issued =
        CheckBatchNo(Files(), Batch(kIssueBom, 1, 1, 4, 0, "x-9", 2), false, ask(false));
    EXPECT_TRUE(issued);
    // Exactly three questions for six checks, so the silent ones recorded nothing. Each question
    // quotes the number as typed, not as stored, and gives the date of the saved document.
    EXPECT_EQ(asked,
              (std::vector<std::string>{
                  "This batch number 'b-12' is already produced on date 06/05/2024. Do you want to "
                  "continue? | Validation Message",
                  "This batch number 'b-12' is already produced on date 06/05/2024. Do you want to "
                  "continue? | Validation Message",
                  "To this Batch No 'x-9' material is already dispatched on date 06/05/2024. Do you want "
                  "to continue? | Validation Message"}));
}

// 100 produced, 10 rejected, drawn from bill 1 (4 from 3 of steel) while a
// newer bill of the product exists: the drawn bill is consumed.
TEST_F(BatchDocs, AReceiptKeepsItsBatchValuesAndConsumesTheDrawnBill) {
    // Bill 2 is newer and would also be in force on 6 May. It consumes scrap, so choosing it by
    // mistake would change the product in the movement rows below.
    Bill(1, wheel, 4, "2024-05-01", {{steel, 3}});
    Bill(2, wheel, 1, "2024-05-02", {{scrap, 1}});
    const BatchDoc r =
        SaveReceiptBOM(Files(), scope, Batch(kReceiptBom, 1, 25, 100, 10, "L-0019-abcdefghijk"), "1");
    // Net 90, produced 100 and rejected 10 go to Qty, Qty1 and Qty2. The "11" is serial number 1
    // followed directly by PrdExt3, also 1. The batch number is stored with a blank behind it
    // here.
    EXPECT_EQ(
        Rows("SELECT Qty || '/' || Qty1 || '/' || Qty2 || '/' || Qty3 || ' ' || SrNo || PrdExt3 || '[' || "
             "SPDetExt || ']' FROM SPDet WHERE SPId = ?",
             {r.head.key}),
        std::vector<std::string>{"90.0/100.0/10.0/0.0 11[L-0019-abcdefghijk ]"});
    // The stock row holds the net quantity and the batch size, with the batch number as typed and
    // no blank added.
    EXPECT_EQ(
        Rows("SELECT Qty || ' ' || BatchSize || ' [' || SF2Ext || ']' FROM SF2 WHERE SF1Id = ?", {r.sf1Id}),
        std::vector<std::string>{"90.0 25.0 [L-0019-abcdefghijk]"});
    // Consumption follows the net quantity through the drawn bill: 90 x 3 / 4 = 67.5 of steel.
    EXPECT_EQ(
        Rows("SELECT SrNo || ' ' || PrdId || ' ' || Qty || ' [' || PSF2Ext || ']' FROM PSF2 WHERE PSF1Id = ?",
             {r.psf1Id}),
        std::vector<std::string>{"1 " + std::to_string(steel) + " 67.5 [L-0019-abcdefghijk]"});
    // The header reuses its total columns: TOTRate holds the rate 4, TOTVal the batch size 25 and
    // AmtRct the net quantity 90.
    EXPECT_EQ(
        Rows("SELECT Act1Id || ' ' || Act2Id || ' ' || TOTRate || ' ' || TOTVal || ' ' || AmtRct || ' ' || "
             "File1Id FROM SP WHERE SPId = ?",
             {r.head.key}),
        std::vector<std::string>{std::to_string(party) + " 2 4.0 25.0 90.0 1"});
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0) << "no weighted average moves";
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 181"), 0) << "setting 1 makes no issue";

    // Twenty characters get no blank; more are cut.
    for (const char* no : {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTUVWXY"}) {
        // Both documents are typed as number 5, and the rows are read back by key, so it does not
        // matter which number each one ends up with.
        const BatchDoc c = SaveReceiptBOM(Files(), scope, Batch(kReceiptBom, 1, 1, 4, 0, no, 5), "1");
        EXPECT_EQ(Rows("SELECT '[' || SPDetExt || ']' FROM SPDet WHERE SPId = ?", {c.head.key}),
                  std::vector<std::string>{"[ABCDEFGHIJKLMNOPQRST]"});
    }
}

// Net is 19 here, yet the lines must stay at the quantities of the batch size. Working from net
// would give 4.75 of steel instead of 5.
TEST_F(BatchDocs, AnIssueKeepsTheBillsQuantityAndTheBatchOnEveryLine) {
    Bill(1, wheel, 10, "2024-05-01", {{steel, 2.5}, {rubber, 1}});
    const BatchDoc i = SaveIssueBOM(Files(), scope, Batch(kIssueBom, 1, 2, 20, 1, "I-7"));
    // Qty is the bill's quantity times the size, 2.5 x 2 = 5, and Qty4 keeps the bill's own 2.5.
    // Produced 20 and rejected 1 repeat on each line. The batch number has no blank behind it,
    // unlike on a receipt.
    EXPECT_EQ(
        Rows("SELECT SrNo || ' ' || Qty || '/' || Qty1 || '/' || Qty2 || '/' || Qty4 || ' [' || SPDetExt || "
             "']' FROM SPDet WHERE SPId = ? ORDER BY SrNo",
             {i.head.key}),
        (std::vector<std::string>{"1 5.0/20.0/1.0/2.5 [I-7]", "2 2.0/20.0/1.0/1.0 [I-7]"}));
    // Act2Id holds the product of the bill, TOTVal the size and AmtRct the net quantity. The query
    // needs no condition because this is the only document saved.
    EXPECT_EQ(Rows("SELECT Act2Id || ' ' || TOTVal || ' ' || AmtRct || ' ' || File1Id FROM SP"),
              std::vector<std::string>{std::to_string(wheel) + " 2.0 19.0 1"});
    // The movement rows of an issue carry no batch number. group_concat folds each table into one
    // row, and UNION ALL is needed because the two rows are equal and a plain UNION would merge
    // them.
    EXPECT_EQ(Rows("SELECT group_concat(Qty || '[' || SF2Ext || ']', ' ') FROM SF2 UNION ALL SELECT "
                   "group_concat(Qty || '[' || PSF2Ext || ']', ' ') FROM PSF2"),
              (std::vector<std::string>{"5.0[] 2.0[]", "5.0[] 2.0[]"}));
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);
}

// The direct inputs come first and the inputs of those inputs after them, which is why steel
// stands before dust in each expected list.
TEST_F(BatchDocs, TheExplosionGoesLevelByLevelOnKeptWholeQuantities) {
    const long c = Product("Cast", "C1"), dust = Product("Dust", "D1");
    Bill(1, wheel, 10, "2024-05-01", {{c, 2}, {steel, 1}});
    Bill(2, c, 4, "2024-05-01", {{dust, 1.5}});
    Bill(3, c, 1, "2024-06-01", {{scrap, 1}});  // after the receipt's date
    // A batch size with the lines it should give, each written as quantity, product code and the
    // bill it came from.
    struct Case {
        double size;
        std::vector<std::string> lines;
    };
    const std::string remark1 = "BM1,Wheel(10)", remark2 = "BM2,Cast(4)";
    // For the next level the quantity is rounded to a whole number and used as the size of that
    // bill: with size 3, cast is 6 and dust 1.5 x 6 = 9. Halves go to the even neighbour, so 2.5
    // gives 3 of dust and 3.5 gives 6. The cast line itself keeps its fraction.
    const Case cases[] = {
        {3, {"6 C1 " + remark1, "3 S1 " + remark1, "9 D1 " + remark2}},
        {1.25, {"2.5 C1 " + remark1, "1.25 S1 " + remark1, "3 D1 " + remark2}},  // 2.5 kept as 2
        {1.75, {"3.5 C1 " + remark1, "1.75 S1 " + remark1, "6 D1 " + remark2}},  // 3.5 kept as 4
    };
    // The lists are compared with their order, so a change from level by level to branch by branch
    // would fail as well.
    for (const Case& k : cases) {
        std::vector<std::string> got;
        for (const document::AutoLine& l :
             ExplodeBatch(Ctx().cnMst, scope, Day(2024, 5, 6), 1, k.size, "B-1")) {
            // Serial number 1 is expected on each line, whatever its level. The two batch texts
            // differ by the blank that receipt lines have and movement rows do not.
            EXPECT_EQ(l.srNo, 1);
            EXPECT_EQ(l.ext, "B-1 ");
            EXPECT_EQ(l.moveExt, "B-1");
            // The product is shown by its code, and substr(5) cuts the leading "BOM: " off the
            // remark so that the expected lines stay short.
            got.push_back(PlainNumber(l.qty) + " " +
                          co.value(kMst, "SELECT PrdCode FROM PrdMst WHERE PrdId = ?", {l.prdId}).ToString() +
                          " " + l.dRemark.substr(5));
        }
        EXPECT_EQ(got, k.lines) << k.size;
    }

    // Cast made of wheel: a bill leading back to the batch's own product.
    co.exec(kMst, "UPDATE BOM2 SET IPPrdId = ? WHERE BOM1Id = 2", {wheel});
    // Wheel needs cast and cast now needs wheel, so following the bills would never end. The
    // exception has to come instead of a partial list.
    EXPECT_THROW(ExplodeBatch(Ctx().cnMst, scope, Day(2024, 5, 6), 1, 3, "B-1"), BomCycle);
    EXPECT_THROW(SaveReceiptBOM(Files(), scope, Batch(kReceiptBom, 1, 3, 30, 0, "B-1"), "2"), BomCycle);
    // The failed save must leave nothing behind, neither the receipt nor its lines, although the
    // fault lies in the automatic issue.
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 0);
}

// Takes one receipt through its life: the issue it makes, loading, saving unchanged, edits with
// the setting off and on, and deletion.
TEST_F(BatchDocs, ABatchReceiptMakesItsAutomaticIssueAndOpensAndSavesUnchanged) {
    Bill(1, wheel, 4, "2024-05-01", {{steel, 3}, {rubber, 2}});
    // Size 2.5 of a bill of 4, with 10 produced and 2 rejected, so net is 8. Setting "2" is what
    // makes the issue.
    const BatchDoc r = SaveReceiptBOM(Files(), scope, Batch(kReceiptBom, 1, 2.5, 10, 2, "B-5"), "2");
    ASSERT_GT(r.autoIssue.spId, 0);
    // The issue takes rate 4, size 2.5 and net 8 over from the receipt, but has its own "Auto"
    // series and a remark naming the receipt it came from.
    EXPECT_EQ(
        Rows(
            "SELECT DocPref || DocNo || ' ' || Act1Id || ' ' || Act2Id || ' ' || TOTRate || ' ' || TOTVal || "
            "' ' || AmtRct || ' ' || File1Id || ' ' || DocRmk FROM SP WHERE DocId = 181"),
        std::vector<std::string>{"Auto1 " + std::to_string(party) + " " + std::to_string(wheel) +
                                 " 4.0 2.5 8.0 1 This is automatic generated entry by 'Receipt from "
                                 "production-BOM' No. BP1"});
    // The inputs follow the batch size, not the net quantity: 3 x 2.5 = 7.5 and 2 x 2.5 = 5, where
    // a net of 8 would give 6 and 4.
    EXPECT_EQ(
        Rows("SELECT SrNo || ' ' || Qty || ' ' || PrdExt3 || ' [' || SPDetExt || '] ' || DRemark FROM "
             "SPDet WHERE SPId = ? ORDER BY SPDetId",
             {r.autoIssue.spId}),
        (std::vector<std::string>{"1 7.5 1 [B-5 ] BOM: BM1,Wheel(4)", "1 5.0 1 [B-5 ] BOM: BM1,Wheel(4)"}));
    // The party stands on the issue's SP row only; its two movement headers have 0.
    EXPECT_EQ(
        Rows("SELECT PartyId FROM SF1 WHERE SF1Id = ? UNION ALL SELECT PartyId FROM PSF1 WHERE PSF1Id = ?",
             {r.autoIssue.sf1Id, r.autoIssue.psf1Id}),
        (std::vector<std::string>{"0", "0"}));

    // The issue a receipt made is marked so; the receipt holds its keys.
    const auto issue = LoadPrdDocBOM(Files(), scope, r.autoIssue.spId);
    EXPECT_TRUE(issue->autoDoc);
    const auto loaded = LoadPrdDocBOM(Files(), scope, r.head.key);
    ASSERT_TRUE(loaded);
    // Compares the whole document, the keys of the automatic issue included. A field that is saved
    // but not loaded, or returned differently by the save, fails here.
    EXPECT_EQ(*loaded, r);

    // Saving what was just loaded must not change a row, add a second issue or take a new number.
    const auto before = Everything();
    SaveReceiptBOM(Files(), scope, *loaded, "2");
    EXPECT_EQ(Everything(), before);
    // Settings off at the edit: the issue stays as it was.
    BatchDoc edited = *loaded;
    // Size 5 would need 15 and 10 of the inputs, but with setting "1" the issue must still hold
    // 7.5 + 5 = 12.5.
    ApplyBatchSize(edited, 5);
    SaveReceiptBOM(Files(), scope, edited, "1");
    EXPECT_EQ(Rows("SELECT sum(Qty) FROM SPDet WHERE SPId = ?", {r.autoIssue.spId}),
              std::vector<std::string>{"12.5"});
    // On again: rewritten under its key and number.
    SaveReceiptBOM(Files(), scope, edited, "2");
    EXPECT_EQ(Rows("SELECT DocNo || ' ' || sum(Qty) FROM SP JOIN SPDet USING (SPId) "
                   "WHERE SP.SPId = ? GROUP BY DocNo",
                   {r.autoIssue.spId}),
              std::vector<std::string>{"1 25.0"});

    // The issue opened and saved again unchanged too.
    const auto batchIssue = SaveIssueBOM(Files(), scope, Batch(kIssueBom, 1, 2, 8, 0, "I-1"));
    // Taken after the batch issue is saved, so the snapshot covers both documents and the second
    // save has to leave both alone.
    const auto rows = Everything();
    SaveIssueBOM(Files(), scope, *LoadPrdDocBOM(Files(), scope, batchIssue.head.key));
    EXPECT_EQ(Everything(), rows);

    // Only the receipt's key is given, yet its automatic issue has to go with it, or the counts
    // below would not be 0.
    DeletePrdDocBOM(Files(), r.head.key);
    DeletePrdDocBOM(Files(), batchIssue.head.key);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// The line-by-line receipt's automatic issue: inputs of the bills in force
// for all each line produced, its own "Auto" series.
TEST_F(BatchDocs, AReceiptsAutomaticIssueFollowsItsSettingsAndKeepsItsNumber) {
    // Bill 2 starts on 20 May, after the receipts' date of 6 May, so it must not be used although
    // it is the newer one.
    Bill(1, wheel, 4, "2024-05-01", {{steel, 3}, {rubber, 2}});
    Bill(2, wheel, 1, "2024-05-20", {{scrap, 1}});
    // Builds a receipt with one line per product, numbered from 1 and with remarks r1, r2 and so
    // on, so that an issue line can be traced back to the receipt line it came from.
    const auto receipt = [&](long no, std::vector<long> products) {
        PdnDoc d;
        d.head = {.docId = kReceiptFromPdn, .docPref = "PR", .docNo = no, .docDate = Day(2024, 5, 6)};
        d.remark = "shift 2";
        long sr = 0;
        for (long p : products) {
            PdnLine l{.srNo = ++sr,
                      .qty = 10,
                      .rejQty = 2,
                      .rate = 1,
                      .remark = "r" + std::to_string(sr),
                      .prdId = p,
                      .unitId = kg};
            // AcceptQty is called on each line before it is added, and the edit further down uses
            // the same function to change a quantity.
            AcceptQty(l, 10);
            d.lines.push_back(l);
        }
        return d;
    };
    // Steel has no bill, so only the second line yields inputs.
    const PdnDoc first = SavePdnDoc(Files(), scope, receipt(1, {steel, wheel}), "2");
    // Unlike the issue of a batch receipt, this one takes over the receipt's own remark and has no
    // party or group.
    EXPECT_EQ(Rows("SELECT DocPref || DocNo || ' ' || Act1Id || ' ' || Grp1Id || ' ' || DocRmk FROM SP WHERE "
                   "SPId = ?",
                   {first.autoIssue.spId}),
              std::vector<std::string>{"Auto1 0 0 shift 2"});
    // The full 10 counts, rejected pieces included: 3 x 10 / 4 = 7.5 and 2 x 10 / 4 = 5. Both
    // inputs keep serial number 2 and remark r2 of the line they belong to.
    EXPECT_EQ(
        Rows("SELECT SrNo || ' ' || PrdId || ' ' || Qty || ' ' || PrdExt3 FROM SPDet WHERE SPId = ? ORDER BY "
             "SPDetId",
             {first.autoIssue.spId}),
        (std::vector<std::string>{"2 " + std::to_string(steel) + " 7.5 r2",
                                  "2 " + std::to_string(rubber) + " 5.0 r2"}));
    // One row in System ties the receipt, kind 180, to its issue, kind 179.
    EXPECT_EQ(Count("SELECT count(*) FROM System WHERE ScrId = ? AND ScrDocId = 180 AND DstDocId = 179",
                    {first.head.key}),
              1);

    // Both switches: one issue; a hand-made "AUTO" 7 moves the series on.
    const PdnDoc second = SavePdnDoc(Files(), scope, receipt(2, {wheel}), "2    1");
    EXPECT_EQ(Rows("SELECT DocNo FROM SP WHERE SPId = ?", {second.autoIssue.spId}),
              std::vector<std::string>{"2"});
    // Numbered ahead of the series, and with the prefix in capitals, to see whether the automatic
    // numbers take it into account.
    PdnDoc manual;
    manual.head = {.docId = kIssueToPdn, .docPref = "AUTO", .docNo = 7, .docDate = Day(2024, 5, 6)};
    manual.lines = {{.srNo = 1, .qty = 1, .accQty = 1, .prdId = steel, .unitId = kg}};
    SavePdnDoc(Files(), scope, manual);
    // The settings are read by position: here the sixth character alone switches the issue on. Its
    // number is 8, one above the hand-made 7, so upper and lower case prefixes share a series.
    const PdnDoc third = SavePdnDoc(Files(), scope, receipt(3, {wheel}), "     1");
    EXPECT_EQ(Rows("SELECT DocNo FROM SP WHERE SPId = ?", {third.autoIssue.spId}),
              std::vector<std::string>{"8"});

    // No bill in force: the header rows and its ties, no lines.
    const PdnDoc bare = SavePdnDoc(Files(), scope, receipt(4, {steel}), "2");
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SPId = ?", {bare.autoIssue.spId}), 0);
    // A receipt that yields no inputs still gets its issue, with two MdlsDefM rows, so the ties
    // are the same as for an issue with lines.
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {bare.autoIssue.spId}), 2);
    EXPECT_GT(bare.autoIssue.systemId, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 179 AND DocPref = 'Auto'"), 5)
        << "the hand-made one too";

    // An edit keeps key and number; with the settings off it leaves the issue alone.
    PdnDoc edited = *LoadPdnDoc(Files(), scope, first.head.key);
    EXPECT_EQ(edited.autoIssue, first.autoIssue);
    // Doubles the wheel line, which should raise the inputs to 15 + 10 = 25 once the issue is
    // written again.
    AcceptQty(edited.lines[1], 20);
    // With the setting off the receipt is saved with 20, while its issue still holds the inputs
    // for 10.
    const PdnDoc off = SavePdnDoc(Files(), scope, edited, "1");
    EXPECT_EQ(Rows("SELECT sum(Qty) FROM SPDet WHERE SPId = ?", {first.autoIssue.spId}),
              std::vector<std::string>{"12.5"});
    // Saves the document that the previous save returned, which shows that the keys of the issue
    // survive a save with the setting off.
    const PdnDoc on = SavePdnDoc(Files(), scope, off, "2");
    EXPECT_EQ(on.autoIssue, first.autoIssue);
    EXPECT_EQ(Rows("SELECT DocNo || ' ' || sum(Qty) FROM SP JOIN SPDet USING (SPId) "
                   "WHERE SP.SPId = ? GROUP BY DocNo",
                   {first.autoIssue.spId}),
              std::vector<std::string>{"1 25.0"});
    const auto rows = Everything();
    SavePdnDoc(Files(), scope, *LoadPdnDoc(Files(), scope, first.head.key), "2");
    EXPECT_EQ(Everything(), rows) << "opened and saved again unchanged";
}

// Two desks saving batch receipts of one prefix under setting "2", both
// typing number 1: every receipt number and every "Auto" number once.
TEST_F(BatchDocs, TwoDesksNumberTheirBatchReceiptsAndAutomaticIssuesWithoutLoss) {
    // Real processes are used instead of threads, so that the desks meet only in the database
    // files, as two programs would.
    Bill(1, wheel, 4, "2024-05-01", {{steel, 3}});
    constexpr int kEach = 50;
    // Built once before the fork and never saved itself, so both desks start from the same number
    // 1 and clash from the first save on.
    const BatchDoc typed = Batch(kReceiptBom, 1, 1, 4, 0, "B-1");
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        // The child does its saves and leaves inside the block below. Only the parent goes on to
        // the checks.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                WorkingContext& c = Ctx();
                // A connection opened before the fork must not be used by both processes, so each
                // child opens its own and puts it into the context. The first entry spells out
                // std::pair so that the braced ones after it take its type.
                for (auto [cn, file] : {std::pair{&c.cnTrn, kBatchTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // Lets a desk wait while the other one holds the lock. Without the wait a save
                // could fail at once and end the child with code 1.
                c.cnTrn.SetBusyTimeout(20000);
                // Each round saves the same unsaved document, so each one creates a new receipt
                // and has to find a free number.
                for (int i = 0; i < kEach; ++i) SaveReceiptBOM(Files(), scope, typed, "2");
            } catch (...) {
                // An exception must not run on into the test framework inside the child; it
                // becomes an exit code that the parent can read.
                code = 1;
            }
            // _exit ends the child at once. A normal return would run the rest of the test and the
            // fixture's clean-up a second time, on files the parent and the other desk still use.
            _exit(code);
        }
        children.push_back(pid);
    }
    // Both desks have to be finished before the rows are counted. The exit code has a meaning only
    // after a normal exit, so WIFEXITED is tested first and a crash fails as well.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // For each kind the text gives rows, distinct numbers, lowest and highest. With 2 x 50 saves,
    // 100/100/1/100 means that no number was used twice and none was skipped.
    EXPECT_EQ(
        Rows("SELECT DocId || ' ' || count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
             "max(DocNo) FROM SP GROUP BY DocId ORDER BY DocId"),
        (std::vector<std::string>{"181 100/100/1/100", "182 100/100/1/100"}));
    // Joins the ties to the issues they point to: 100 issues and 100 matching rows, so no receipt
    // lost the tie to its issue in the rush.
    EXPECT_EQ(Count("SELECT count(*) FROM System JOIN SP ON SP.SPId = System.DstId WHERE SP.DocId = 181"),
              100);
}

}  // namespace
