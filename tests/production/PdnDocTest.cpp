// Production issues and receipts: the quantity control of a line, the checks
// before a save and the save with its stock, work in progress and averages.
#include "production/PdnDoc.h"

#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

#include "platform/db/Transaction.h"
#include "tests/production/InProduction.h"

using namespace production;

namespace {

constexpr auto kTrn = testing_support::TestCompany::kTrn;

// Documents are built in memory by Doc and Line, saved through SavePdnDoc and checked by reading
// the tables back with Rows and Count. What Save returns carries the keys of the stored rows, so
// passing it to Save again is an edit, while a fresh Doc makes a new document.
class PdnDocs : public InProduction {
protected:
    // Today is three days after the date Doc gives its documents, 6 May, so a bill dated 1 May is
    // in force for them and one dated 20 May is not.
    document::DocScope scope{
        .newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 5, 9)};
    document::DocFiles Files() {
        auto& c = Ctx();
        return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1};
    }
    // Numbers the lines from 1 and runs AcceptQty on each, so 10 with 2 rejected at rate 2 gets an
    // accepted 8 and an amount of 20. A unit of 0 becomes kg; a test that wants a line without a
    // unit has to clear it afterwards.
    PdnDoc Doc(int kind, std::vector<PdnLine> lines, const std::string& prefix = "PD", long no = 1) {
        PdnDoc d;
        d.head = {.docId = kind, .docPref = prefix, .docNo = no, .docDate = Day(2024, 5, 6)};
        d.remark = "shop floor";
        long sr = 0;
        for (PdnLine& l : lines) {
            l.srNo = ++sr;
            if (l.unitId == 0) l.unitId = kg;
            AcceptQty(l, l.qty);
        }
        d.lines = std::move(lines);
        return d;
    }
    // Sets no serial, unit, accepted quantity or amount: Doc does that. A line pushed straight
    // onto a document goes without them.
    PdnLine Line(long prd, double qty, double rej = 0, double rate = 2) {
        return {.qty = qty, .rejQty = rej, .rate = rate, .remark = "r", .prdId = prd};
    }
    void Opening(long prd, double qty) {
        // The product id doubles as the row's key, so a test that wants another opening for the
        // same product deletes the first.
        co.exec(kTrn,
                "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, ActId, PrdId, Qty) VALUES (?, 1, ?, 85, 0, "
                "?, ?)",
                {prd, scope.oldId, prd, qty});
    }
    void Bom(long id, long out, double opQty, const std::string& date,
             std::vector<std::pair<long, double>> ins) {
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (?, 1, 0, ?, ?, ?)",
                {id, out, opQty, date});
        // Counts from 0 here: the first input gets serial 1 and rate 3, the second serial 2 and
        // rate 4. The comma keeps the increment inside the loop's single statement, after the
        // insert has used the old value.
        int sr = 0;
        for (const auto& [p, q] : ins)
            co.exec(kMst,
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, "
                    "?, ?, ?, ?, "
                    "?)",
                    {id * 10 + sr, id, sr + 1, p, q, kg, 3 + sr}),
                ++sr;
    }
    PdnDoc Save(const PdnDoc& d) { return SavePdnDoc(Files(), scope, d); }
    // Reads the first column only, which is why the queries join their columns into one text.
    std::vector<std::string> Rows(const std::string& sql, const db::Params& p = {}) {
        std::vector<std::string> out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnTrn, sql, p); !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].ToString());
        return out;
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }
};

TEST(PdnQuantity, StockThenQuotaWithTheirTextsAndTheAcceptance) {
    struct Case {
        const char* what;
        // Balance in stock, quota, and what the month has already issued, in that order.
        IssueFigures f;
        int kind;
        double qty;
        // As the cases show, stock '1' refuses and '2' asks, while quota '1' asks, '2' lets the
        // quantity pass and '3' refuses.
        char stock, quota;
        bool answer;          // to a question
        std::string asked;    // the question's text, empty for none
        // The "-" is needed to tell a pass, where no refusal comes back, from a refusal whose text
        // is empty.
        std::string refused;  // the refusal's text; "-" passes; "" a silent refusal
    };
    const std::string above = "The quantity you are issueing is more than balance Quantity 12.50";
    const std::string quota = "The quantity you are issueing is more than the minimum qty.";
    // Reaching a limit is allowed, passing it is not: 12.5 of a balance of 12.5 goes through, 13
    // does not. The month's issues are added before the quota is compared, so 8 issued and 3 more
    // make 11 against 10. A receipt, kind 180, skips the stock check but not the quota: 13 passes
    // with a balance of 0, yet 4 against a quota of 3 is refused.
    const Case cases[] = {
        {"above the balance", {12.5, 100, 0}, 179, 13, '1', '0', true, "", above},
        {"the whole balance", {12.5, 100, 0}, 179, 12.5, '1', '0', true, "", "-"},
        {"asked, no", {12.5, 100, 0}, 179, 13, '2', '0', false, above + "\rDo you want to issue?", ""},
        {"asked, yes", {12.5, 100, 0}, 179, 13, '2', '0', true, above + "\rDo you want to issue?", "-"},
        {"a receipt has no stock check", {0, 100, 0}, 180, 13, '1', '0', true, "", "-"},
        {"nothing typed", {12.5, 100, 0}, 179, 0, '1', '3', true, "", ""},
        {"a receipt over the quota", {0, 3, 0}, 180, 4, '1', '3', true, "", quota},
        {"quota 0 refuses any quantity", {50, 0, 0}, 179, 0.5, '1', '3', true, "", quota},
        {"the month's issues count", {50, 10, 8}, 179, 3, '0', '3', true, "", quota},
        {"quota asked, no", {50, 3, 0}, 179, 4, '0', '1', false, quota + " Do you want to proceed?", ""},
        {"quota allowed", {50, 3, 0}, 179, 4, '0', '2', true, "", "-"},
    };
    for (const Case& c : cases) {
        // Stays empty unless the callback runs, so the comparison below also proves that no
        // question was put where none is expected.
        std::string asked;
        const document::Check r =
            CheckIssueQty(c.f, c.kind, c.qty, {.stockCheck = c.stock, .quotaCheck = c.quota},
                          [&](const document::Refusal& q) {
                              asked = q.text;
                              return c.answer;
                          });
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(r ? r->text : "-", c.refused) << c.what;
    }
    // The amount follows the whole quantity, not the accepted part: 10 at rate 3 is 30, where the
    // accepted 8 would give 24.
    PdnLine l{.rejQty = 2, .rate = 3};
    AcceptQty(l, 10);
    EXPECT_EQ(l.accQty, 8);
    EXPECT_EQ(l.amount, 30);
    // A negative rejection is set to 0 instead of raising the accepted quantity.
    l.rejQty = -1;
    AcceptQty(l, 2.5);
    EXPECT_EQ(l.rejQty, 0);
    EXPECT_EQ(l.amount, 7.5);
}

TEST_F(PdnDocs, FiguresCountTheEarlierLinesAndGiveBackTheIssuesOwnSavedQuantity) {
    Opening(steel, 12.5);
    // Each line alone fits the 12.5, but together they need 14. The second line must therefore see
    // 12.5 - 7 = 5.5.
    PdnDoc d = Doc(kIssueToPdn, {Line(steel, 7), Line(steel, 7)});
    EXPECT_EQ(LineFigures(Files(), scope, d, 0).balance, 12.5);
    EXPECT_EQ(LineFigures(Files(), scope, d, 1).balance, 5.5) << "the first line taken off";

    // An issue that took the last 8, gathered unchanged: its own 8 are back.
    co.exec(kTrn, "DELETE FROM OpStk");
    Opening(steel, 8);
    // PrdMinLevel is where the quota comes from. With 10, the saved 8 passes once, but would fail
    // as 8 + 8 = 16 if the issue's own quantity still counted in the month.
    co.exec(kMst, "UPDATE PrdMst SET PrdMinLevel = 10 WHERE PrdId = ?", {steel});
    const PdnDoc saved = Save(Doc(kIssueToPdn, {Line(steel, 8)}));
    const IssueFigures own = LineFigures(Files(), scope, saved, 0);
    EXPECT_EQ(own.balance, 8);
    EXPECT_EQ(own.issued, 0) << "its own saved quantity left out of the month";
    // False means no refusal. The callback may be empty because neither '1' for stock nor '3' for
    // the quota asks a question.
    EXPECT_FALSE(CheckIssueQty(own, kIssueToPdn, 8, {.stockCheck = '1', .quotaCheck = '3'}, {}));

    // Quota 10: 6 retyped on the edited issue passes, 5 more on a second line do not.
    PdnDoc edited = saved;
    AcceptQty(edited.lines[0], 6);
    edited.lines.push_back(Line(steel, 5));
    const PdnSettings s{.stockCheck = '0', .quotaCheck = '3'};
    EXPECT_FALSE(CheckIssueQty(LineFigures(Files(), scope, edited, 0), kIssueToPdn, 6, s, {}));
    const IssueFigures second = LineFigures(Files(), scope, edited, 1);
    // The first line counts with the 6 now typed, not the 8 still stored; 6 + 5 = 11 is over the
    // quota of 10.
    EXPECT_EQ(second.issued, 6);
    EXPECT_TRUE(CheckIssueQty(second, kIssueToPdn, 5, s, {}));
}

TEST_F(PdnDocs, ChecksBeforeTheSaveInOrder) {
    struct Case {
        const char* what;
        // Applied after Doc has completed the lines, so what it clears is not filled in again.
        std::function<void(PdnDoc&)> change;
        bool unitRequired;
        std::string text, field;
        // Counted from 1, in the lines or in the extras as the field says; 0 where the refusal
        // concerns no single row.
        int line;
    };
    // The first case breaks two rules, number 0 and no lines, and expects the number's text: that
    // is what pins the order. The later refusals break one rule each in a document that otherwise
    // passes.
    const Case cases[] = {
        {"no number", [](PdnDoc& d) { d.head.docNo = 0, d.lines.clear(); }, false,
         "Please enter the document number.", "TxtDocNo", 0},
        {"no line", [](PdnDoc& d) { d.lines.clear(); }, false, "Please select at least one product.", "Fg",
         0},
        {"no unit", [](PdnDoc& d) { d.lines[1].unitId = 0; }, true, "Select Unit of product.", "Fg", 2},
        {"all rejected", [](PdnDoc& d) { d.lines[1].accQty = 0; }, false, "Quantity Ok can not be zero.",
         "Fg", 2},
        {"blank value", [](PdnDoc& d) { d.extras[0].valid = "1"; }, false, "Blank Value is not allowded.",
         "fgExtra", 1},
        {"below zero", [](PdnDoc& d) { d.extras[1].value = "-1"; }, false, "Value can not be zero.",
         "fgExtra", 2},
        {"zero under 3", [](PdnDoc& d) { d.extras[1] = {.valid = "3", .value = "0"}; }, false,
         "Value can not be Less than or equal to zero or blank.", "fgExtra", 2},
        {"zero under 2 passes", [](PdnDoc& d) { d.extras[1].value = "0"; }, false, "", "", 0},
    };
    for (const Case& c : cases) {
        PdnDoc d = Doc(kReceiptFromPdn, {Line(wheel, 10, 2), Line(wheel, 4)});
        // Rule "0" lets the first extra stay blank, where rule "1" refuses it. Rule "2" on the
        // second takes 0 but not -1, and rule "3" refuses 0 as well.
        d.extras = {{.fieldId = 1, .valid = "0"}, {.fieldId = 2, .valid = "2", .value = "5"}};
        c.change(d);
        const document::Check r = CheckPdnDoc(d, {.unitRequired = c.unitRequired});
        EXPECT_EQ(r ? r->text : "", c.text) << c.what;
        EXPECT_EQ(r ? r->field : "", c.field) << c.what;
        EXPECT_EQ(r ? r->line : 0, c.line) << c.what;
    }
}

TEST_F(PdnDocs, AReceiptConsumesTheBillInForceForAllItProduced) {
    // Four wheels take 3 steel and 2 rubber. The receipt produced 10, rejects included, so it uses
    // 10 / 4 * 3 = 7.5 steel and 10 / 4 * 2 = 5 rubber; going by the accepted 8 would give 6 and
    // 4.
    Bom(1, wheel, 4, "2024-05-01", {{steel, 3}, {rubber, 2}});
    Bom(2, wheel, 1, "2024-05-20", {{scrap, 1}});  // newer, but after the receipt
    PdnDoc typed = Doc(kReceiptFromPdn, {Line(wheel, 10, 2)});
    typed.extras = {{.fieldId = 4, .value = "lot 7"}};
    const PdnDoc r = Save(typed);
    // Produced, rejected and accepted, with the line's remark after them.
    EXPECT_EQ(Rows("SELECT Qty || '/' || Qty2 || '/' || Qty3 || ' ' || PrdExt3 FROM SPDet WHERE SPId = ?",
                   {r.head.key}),
              std::vector<std::string>{"10.0/2.0/8.0 r"});
    // Only the accepted quantity enters stock, though the inputs are used up for the rejected
    // pieces too.
    EXPECT_EQ(Rows("SELECT Qty FROM SF2 WHERE SF1Id = ?", {r.sf1Id}), std::vector<std::string>{"8"});
    // Both inputs carry serial 1: it is the receipt line they were used for, not their place in
    // the bill.
    EXPECT_EQ(Rows("SELECT SrNo || ' ' || PrdId || ' ' || Qty FROM PSF2 WHERE PSF1Id = ? ORDER BY PSF2Id",
                   {r.psf1Id}),
              (std::vector<std::string>{"1 " + std::to_string(steel) + " 7.5",
                                        "1 " + std::to_string(rubber) + " 5.0"}));
    EXPECT_EQ(
        Rows("SELECT '[' || SttsId || '] ' || UpStk || ' ' || Grp2Id || '/' || Act2Id FROM SP WHERE SPId = ?",
             {r.head.key}),
        std::vector<std::string>{"[] 1 6/2"});
    // One row for the stock posting and one for work in progress; the receipt without a bill below
    // has just the first.
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {r.head.key}), 2);
    EXPECT_EQ(Rows("SELECT SpFldVal FROM SpFldDet WHERE SPId = ?", {r.head.key}),
              std::vector<std::string>{"lot 7"});

    // Without a bill nothing leaves work in progress: no PSF1, no engine-3 row.
    const PdnDoc bare = Save(Doc(kReceiptFromPdn, {Line(rubber, 3)}, "PD", 2));
    EXPECT_EQ(bare.psf1Id, 0);
    EXPECT_EQ(bare.mdlWipId, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {bare.head.key}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM PSF1 WHERE DocNo = 2"), 0);

    // Edited to lose its only line with a bill: its PSF1 and engine-3 row go.
    PdnDoc edited = r;
    edited.lines[0].prdId = rubber;
    const PdnDoc after = Save(edited);
    EXPECT_EQ(after.psf1Id, 0);
    // The old keys are taken from r, since the document returned by the edit holds 0 for them.
    EXPECT_EQ(Count("SELECT count(*) FROM PSF1 WHERE PSF1Id = ?", {r.psf1Id}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlDefMId = ?", {r.mdlWipId}), 0);
}

TEST_F(PdnDocs, ABillWithoutOutputQuantityEndsTheSave) {
    // Consumption is the produced quantity divided by the bill's output quantity, so an output of
    // 0 gives no answer. The count afterwards shows that the document's head did not stay behind
    // either.
    Bom(1, wheel, 0, "2024-05-01", {{steel, 3}});
    EXPECT_THROW(Save(Doc(kReceiptFromPdn, {Line(wheel, 10)})), document::ZeroDefinitionQty);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
}

TEST_F(PdnDocs, AnIssueMovesStockIntoWorkInProgressAndATakenNumberMovesOn) {
    const PdnDoc first = Save(Doc(kIssueToPdn, {Line(steel, 5)}, "PD", 15));
    // Case and the trailing space make no difference to the prefix: "pd " shares its numbers with
    // "PD", where 15 is taken, and so gets 16.
    const PdnDoc second = Save(Doc(kIssueToPdn, {Line(steel, 1)}, "pd ", 15));
    EXPECT_EQ(second.head.docNo, 16);
    // An issue stores 0 as its rejected and accepted quantities, although AcceptQty has set accQty
    // to 5 in memory.
    EXPECT_EQ(Rows("SELECT Qty || '/' || Qty2 || '/' || Qty3 FROM SPDet WHERE SPId = ?", {first.head.key}),
              std::vector<std::string>{"5.0/0.0/0.0"});
    // The first row comes from stock, the second from work in progress: the same 5 at the same
    // rate on both sides, neither with a sign.
    EXPECT_EQ(Rows("SELECT Qty || ' ' || Rate FROM SF2 WHERE SF1Id = ? UNION ALL SELECT Qty || ' ' || Rate "
                   "FROM PSF2 "
                   "WHERE PSF1Id = ?",
                   {first.sf1Id, first.psf1Id}),
              (std::vector<std::string>{"5.0 2.0", "5.0 2.0"}));

    // Another desk deleted it meanwhile.
    co.exec(kTrn, "DELETE FROM SP WHERE SPId = ?", {first.head.key});
    // The document still holds its key, so this is an edit of a row that is gone. It has to throw
    // rather than store the document anew.
    EXPECT_THROW(Save(first), document::DocumentGone);
}

// Saved again unchanged as an edit: every row equal but the line keys, the average kept.
TEST_F(PdnDocs, SavedAgainUnchangedLeavesTheRowsAsTheyWere) {
    Bom(1, wheel, 4, "2024-05-01", {{steel, 3}, {rubber, 2}});
    for (int kind : {kReceiptFromPdn, kIssueToPdn}) {
        // Both kinds use field id 4, so the definition of the previous round is cleared before the
        // one for this kind goes in.
        co.exec(kMst, "DELETE FROM SpFldMst");
        co.exec(kMst,
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (4, 1, '1', ?, 'Lot', '0')",
                {kind});
        PdnDoc typed = Doc(kind, {Line(wheel, 10, kind == kReceiptFromPdn ? 2 : 0), Line(steel, 4)});
        // Name and rule repeat the SpFldMst row above, because the loaded extras are later
        // compared whole with these.
        typed.extras = {{.fieldId = 4, .name = "Lot", .valid = "0", .value = "lot 7"}};
        const PdnDoc saved = Save(typed);
        // Collects the rows as text, a letter marking the table, and leaves the line keys out
        // since a save may renew them. WTRate is read without a filter, so a quantity counted
        // twice by a repeated save shows up for whichever product it hits.
        const auto snapshot = [&] {
            return Rows(
                "SELECT 'SP ' || SPId || DocPref || DocNo || DocDate || Act1Id || DocRmk FROM SP WHERE SPId "
                "= ?1 "
                "UNION ALL SELECT 'D ' || SrNo || PrdId || Qty || Qty2 || Qty3 || UnitId || Rate || PrdExt3 "
                "FROM "
                "SPDet WHERE SPId = ?1 UNION ALL SELECT 'S ' || SrNo || PrdId || Qty FROM SF2 WHERE SF1Id = "
                "?2 "
                "UNION ALL SELECT 'W ' || SrNo || PrdId || Qty FROM PSF2 WHERE PSF1Id = ?3 UNION ALL SELECT "
                "'M ' || "
                "MdlDefMId || EngnId || EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ?1 UNION ALL SELECT 'F "
                "' || "
                "SpFldVal FROM SpFldDet WHERE SPId = ?1 UNION ALL SELECT 'R ' || PrdId || BalQty FROM WTRate",
                {saved.head.key, saved.sf1Id, saved.psf1Id});
        };
        const auto before = snapshot();
        const PdnDoc again = Save(saved);
        EXPECT_EQ(snapshot(), before) << kind;
        EXPECT_EQ(again, saved) << kind;

        // Opened again and saved unchanged: the same rows, the held keys those the save made.
        const auto loaded = LoadPdnDoc(Files(), scope, saved.head.key);
        ASSERT_TRUE(loaded) << kind;
        // The loaded document must hold the same posting keys, or saving it could not find the
        // rows it has to replace.
        EXPECT_EQ(std::tie(loaded->sf1Id, loaded->psf1Id, loaded->mdlStockId, loaded->mdlWipId),
                  std::tie(saved.sf1Id, saved.psf1Id, saved.mdlStockId, saved.mdlWipId))
            << kind;
        EXPECT_EQ(loaded->lines.size(), 2u);
        EXPECT_EQ(loaded->lines[0].prdName, "Wheel");
        EXPECT_EQ(loaded->lines[0].accQty, kind == kReceiptFromPdn ? 8 : 10) << kind;
        EXPECT_EQ(loaded->extras, saved.extras) << kind;
        Save(*loaded);
        EXPECT_EQ(snapshot(), before) << kind;
    }
    // An unknown key gives an empty result, not an exception.
    EXPECT_FALSE(LoadPdnDoc(Files(), scope, 999));
}

// The averages follow an issue opened and edited, and a deleted document
// takes back what it had moved.
TEST_F(PdnDocs, AnEditedOrDeletedDocumentMovesTheAverageByItsChange) {
    // A sum over no rows is null, so COALESCE turns a product without averages into 0.
    const auto balance = [&](long prd) {
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    };
    const PdnDoc receipt = Save(Doc(kReceiptFromPdn, {Line(wheel, 10, 2)}));
    const PdnDoc issue = Save(Doc(kIssueToPdn, {Line(steel, 5)}, "PI"));
    // The issue takes its quantity off even with nothing received, so the balance goes below zero.
    EXPECT_DOUBLE_EQ(balance(steel), -5);
    PdnDoc edited = *LoadPdnDoc(Files(), scope, issue.head.key);
    // Going from 5 to 8 must move the balance by 3 more, to -8; taking the full 8 again would
    // leave -13.
    edited.lines[0].qty = edited.lines[0].accQty = 8;
    Save(edited);
    EXPECT_DOUBLE_EQ(balance(steel), -8);

    // Giving back the edited 8 brings steel to 0, while the 8 wheels of the other document stay.
    DeletePdnDoc(Files(), scope, issue.head.key);
    EXPECT_DOUBLE_EQ(balance(steel), 0);
    EXPECT_DOUBLE_EQ(balance(wheel), 8);
    DeletePdnDoc(Files(), scope, receipt.head.key);
    EXPECT_DOUBLE_EQ(balance(wheel), 0);
    DeletePdnDoc(Files(), scope, receipt.head.key);  // gone already: nothing
}

TEST_F(PdnDocs, AnEditToAnotherDayMovesTheWholeQuantityThere) {
    // The stored value is cut to its date before comparing, so a time of day in it would not
    // matter.
    const auto onDay = [&](long prd, const kv::Date& day) {
        return co
            .value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ? AND date(WTDate) = ?",
                   {prd, day.ToIso()})
            .ToDouble();
    };
    struct Case {
        int kind;
        long prd;
        double sign;  // a receipt adds, an issue takes
    };
    for (const Case& c : {Case{kReceiptFromPdn, wheel, 1}, Case{kIssueToPdn, steel, -1}}) {
        const PdnDoc saved = Save(Doc(c.kind, {Line(c.prd, 10)}, "M" + std::to_string(c.kind)));
        PdnDoc moved = *LoadPdnDoc(Files(), scope, saved.head.key);
        // Day and quantity change together. Posting only the difference of the two quantities, -4,
        // on the new day would leave a receipt with 10 on the 6th and -4 on the 8th instead of 0
        // and 6.
        moved.head.docDate = Day(2024, 5, 8);
        AcceptQty(moved.lines[0], 6);
        Save(moved);
        EXPECT_DOUBLE_EQ(onDay(c.prd, Day(2024, 5, 6)), 0) << c.kind;
        EXPECT_DOUBLE_EQ(onDay(c.prd, Day(2024, 5, 8)), 6 * c.sign) << c.kind;
    }
}

TEST_F(PdnDocs, TheAveragesGoWithTheSavesOwnTransaction) {
    // A save on a connection of its own, inside a transaction that is then
    // rolled back: nothing of it stays, the averages included.
    db::Connection own;
    own.Open(Ctx().cnTrn.Path());
    const document::DocFiles files{own, Ctx().cnMst, Ctx().cnSet, Ctx().cnWork, 1};
    {
        // Ends with its block and without a Commit, which rolls back what the save did inside it.
        db::Transaction outer(own);
        SavePdnDoc(files, scope, Doc(kReceiptFromPdn, {Line(wheel, 10)}));
        EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM WTRate"), 0) << "nothing shows before the commit";
    }
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);
    // The same save without the outer transaction does stay, so the zeros above come from the
    // rollback and not from a save that writes no averages.
    SavePdnDoc(files, scope, Doc(kReceiptFromPdn, {Line(wheel, 10)}));
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 1);
}

// A receipt's automatic issue is found by the load and goes with its delete;
// the issue itself is marked as made by another document.
TEST_F(PdnDocs, DeletingAReceiptTakesItsAutomaticIssueAndNothingElse) {
    Bom(1, wheel, 4, "2024-05-01", {{steel, 3}, {rubber, 2}});
    PdnDoc typed = Doc(kReceiptFromPdn, {Line(wheel, 10, 2)});
    typed.extras = {{.fieldId = 4, .value = "lot 7"}};
    const PdnDoc r = Save(typed);
    const PdnDoc other = Save(Doc(kIssueToPdn, {Line(steel, 1)}));
    // Filled by WriteAutoDoc and compared below with what the load finds by itself; the receipt in
    // r knows nothing of it.
    document::AutoDocKeys made;
    {
        // The issue is written directly, for the 7.5 steel that 10 wheels need, so the test does
        // not depend on Save making one.
        db::Transaction t(Ctx().cnTrn);
        document::WriteAutoDoc(
            Ctx().cnTrn, scope,
            {.kind = kReceiptFromPdn, .key = r.head.key, .isNew = true, .date = r.head.docDate},
            {.kind = kIssueToPdn, .grp2Id = 6, .act2Id = 2}, {{.srNo = 1, .prdId = steel, .qty = 7.5}}, {},
            made);
        t.Commit();
    }
    const auto loaded = LoadPdnDoc(Files(), scope, r.head.key);
    EXPECT_EQ(loaded->autoIssue, made);
    EXPECT_FALSE(loaded->autoDoc);
    EXPECT_TRUE(LoadPdnDoc(Files(), scope, made.spId)->autoDoc);
    EXPECT_FALSE(LoadPdnDoc(Files(), scope, other.head.key)->autoDoc);

    // Counts whole tables instead of one document's rows, so both a leftover row and one deleted
    // too many change the text.
    const auto everything = [&] {
        std::string all;
        for (const char* table :
             {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System", "SpFldDet"})
            all += std::string(table) + " " +
                   std::to_string(Count(std::string("SELECT count(*) FROM ") + table)) + "; ";
        return all;
    };
    DeletePdnDoc(Files(), scope, r.head.key);
    // What remains is the other issue: one head and line, one stock and one work in progress
    // posting, and the two MdlsDefM rows that tie them to it.
    EXPECT_EQ(everything(),
              "SP 1; SPDet 1; SF1 1; SF2 1; PSF1 1; PSF2 1; MdlsDefM 2; System 0; SpFldDet 0; ");
    EXPECT_TRUE(LoadPdnDoc(Files(), scope, other.head.key));
}

// A line removed on an edit takes its accepted quantity back out of the average.
TEST_F(PdnDocs, ARemovedLineLeavesTheAverage) {
    const auto balance = [&](long prd) {
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    };
    const PdnDoc saved = Save(Doc(kReceiptFromPdn, {Line(wheel, 10, 2), Line(steel, 5)}));
    EXPECT_DOUBLE_EQ(balance(wheel), 8);
    EXPECT_DOUBLE_EQ(balance(steel), 5);
    PdnDoc edited = saved;
    // The edited document no longer names steel, so the 5 to take back can only come from the
    // stored rows. The wheel balance staying at 8 shows that the line kept is not counted twice.
    edited.lines.pop_back();
    Save(edited);
    EXPECT_DOUBLE_EQ(balance(wheel), 8);
    EXPECT_DOUBLE_EQ(balance(steel), 0);
}

TEST_F(PdnDocs, AFailureOfTheAveragesLeavesNothing) {
    // Without its table the averages step has to fail. The zero counts then show that the rows
    // written in the same save went with it.
    co.exec(kTrn, "DROP TABLE WTRate");
    const PdnDoc typed = Doc(kReceiptFromPdn, {Line(wheel, 10)});
    EXPECT_ANY_THROW(Save(typed));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// Two desks saving receipts of one prefix, both typing number 1: every number
// once, every receipt whole, the average's balance the sum of both.
TEST_F(PdnDocs, TwoDesksNumberTheirReceiptsWithoutLoss) {
    Bom(1, wheel, 4, "2024-05-01", {{steel, 3}});
    constexpr int kEach = 100;
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        // Real processes, both started before the first wait, so that their saves compete for the
        // same file.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The exit code is the child's only report, since a failed expectation there would not
            // reach the parent's results.
            int code = 0;
            try {
                // A desk of its own: the weighted averages write on the context's connection.
                WorkingContext& c = Ctx();
                for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    // An SQLite connection must not be carried across a fork, so the inherited
                    // ones are replaced before the first save.
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // Lets a desk wait for the other's write lock; without a wait, a busy file could
                // end its save with an error.
                c.cnTrn.SetBusyTimeout(20000);
                // Doc's default number is 1 each time, so after the first receipt each save has to
                // move on to a free number.
                for (int i = 0; i < kEach; ++i) Save(Doc(kReceiptFromPdn, {Line(wheel, 2)}));
            } catch (...) {
                code = 1;
            }
            // Leaves at once, without running the fixture's destructors or returning into the test
            // loop, which belong to the parent.
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 200 receipts with 200 different numbers from 1 to 200 leave neither a gap nor a duplicate.
    EXPECT_EQ(Rows("SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
                   "max(DocNo) FROM SP"),
              std::vector<std::string>{"200/200/1/200"});
    // The bill has a single input, so a whole receipt gives exactly one joined row, from its line
    // through the engine-3 row to PSF2. A receipt lacking any of them would lower the count.
    EXPECT_EQ(Count("SELECT count(*) FROM SP JOIN SPDet USING (SPId) JOIN MdlsDefM ON MdlFrTrnId = SPId AND "
                    "EngnId = 3 "
                    "JOIN PSF2 ON PSF1Id = EngnFrTrnId"),
              2 * kEach);
    // Two desks, 100 receipts each, 2 wheels a receipt: 400. An update overwritten by the other
    // desk would leave less.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT SUM(BalQty) FROM WTRate WHERE PrdId = ?", {wheel}).ToDouble(),
                     4 * kEach);
}

}  // namespace
