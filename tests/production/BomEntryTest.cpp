// Bills of material on a company's master file: the checks, numbering, save,
// edit, delete, copy and the reader of the bill in force.
#include <sys/wait.h>
#include <unistd.h>

#include "document/core/DocScope.h"
#include "platform/db/Transaction.h"
#include "rules/Boms.h"
#include "tests/production/InProduction.h"

using namespace production;

// Works on the bill functions directly, with no window. Count reads the master file, where the
// bills are kept.
class BomEntry : public InProduction {
protected:
    long Count(const std::string& sql, const db::Params& p = {}) {
        return static_cast<long>(co.count(kMst, sql, p));
    }
};

// The first four cases break a later rule as well as their own, so getting the expected message
// also proves the order. With number and output product both missing, for example, the number is
// reported.
TEST_F(BomEntry, ChecksComeInOrderWithTheirTitlesAndFields) {
    // This bill is what the duplicate case runs into: same product and date under prefix Q, while
    // the cases use BM.
    Save(NewBom("Q", 1, Day(2024, 5, 1), wheel, {steel}));
    // The line is counted from 1, so a fault in inputs[1] is reported as 2, and 0 stands for a
    // fault outside the lines. Titles are compared letter by letter, including their differing
    // capitals.
    struct Case {
        const char* what;
        std::function<void(Bom&)> change;
        const char *text, *title, *field;
        int line;
    };
    const Case cases[] = {
        {"no number", [](Bom& b) { b.docNo = 0, b.outPrdId = 0; }, "Please enter the document number.",
         "Validation message", kFieldDocNo, 0},
        {"no output", [](Bom& b) { b.outPrdId = 0, b.opQty = 0; }, "Please select the Output Product.",
         "Validation message", kFieldPrdCode, 0},
        {"no quantity", [](Bom& b) { b.opQty = 0, b.inputs.clear(); }, "Output quantity can not be zero.",
         "Validation Message", kFieldQty, 0},
        {"same product and date, another prefix", [&](Bom& b) { b.date = Day(2024, 5, 1), b.inputs.clear(); },
         kDuplicateText, "validation Message", kFieldPrdCode, 0},
        {"no input", [](Bom& b) { b.inputs.clear(); }, "Please select at least one product.",
         "Validation message", kFieldInputs, 0},
        {"second input without gross", [](Bom& b) { b.inputs[1].gross = 0; },
         "Input Quantity can not be zero.", "Validation Message", kFieldInputs, 2},
    };
    for (const Case& c : cases) {
        Bom b = NewBom("BM", 1, Day(2024, 5, 2), wheel, {steel, rubber});
        c.change(b);
        // A filled result is a refusal and an empty one a pass. Save must refuse the same bill,
        // which is why one row is left after the loop.
        const document::Check r = ValidateBOM(Ctx().cnMst, b);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->title, c.title) << c.what;
        EXPECT_EQ(r->field, c.field) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
        EXPECT_THROW(Save(b), document::Refused) << c.what;
    }
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1"), 1);
    // Another date, and an edit keeping its own date, pass.
    EXPECT_FALSE(ValidateBOM(Ctx().cnMst, NewBom("BM", 1, Day(2024, 5, 2), wheel, {steel})));
    // Loaded from the file, the bill carries its key, so the duplicate check does not count it
    // against itself.
    Bom own = *LoadBOM(Ctx().cnMst, FindBom(Ctx().cnMst, 1, "Q", 1));
    EXPECT_FALSE(ValidateBOM(Ctx().cnMst, own));
}

TEST_F(BomEntry, SeriesNumberPerPrefixComparedTrimmedInCapitals) {
    // Every bill gets its own day, because one product may have only one bill per date.
    for (int i = 1; i <= 7; ++i) Save(NewBom("BM", i, Day(2024, 4, i), wheel, {steel}));
    EXPECT_EQ(NextBomNo(Ctx().cnMst, 1, "BM"), 8);
    EXPECT_EQ(NextBomNo(Ctx().cnMst, 1, "ZZ"), 1);

    // The newest deleted: its number comes back, its key does not.
    const long seventh = FindBom(Ctx().cnMst, 1, "BM", 7);
    DeleteBOM(Ctx().cnMst, seventh);
    // The next number is one above the highest present, so with 7 gone it falls back from 8 to 7.
    // Keys are not reused, and no input line of the old bill can end up under the new one.
    EXPECT_EQ(NextBomNo(Ctx().cnMst, 1, "BM"), 7);
    const Bom again = Save(NewBom("BM", 7, Day(2024, 4, 7), wheel, {steel}));
    EXPECT_EQ(again.docNo, 7);
    EXPECT_GT(again.key, seventh);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM2 WHERE BOM1Id = ?", {seventh}), 0);

    Save(NewBom("a", 1, Day(2024, 6, 1), wheel, {steel}));
    // "a", " A" and "A " are one series for numbering and finding, yet the prefix is stored as
    // typed, with its blank.
    EXPECT_EQ(NextBomNo(Ctx().cnMst, 1, " A"), 2);
    const Bom second = Save(NewBom(" A", 2, Day(2024, 6, 2), wheel, {steel}));
    EXPECT_EQ(co.value(kMst, "SELECT DocPref FROM BOM1 WHERE BOM1Id = ?", {second.key}).ToString(), " A");
    EXPECT_EQ(FindBom(Ctx().cnMst, 1, "A ", 2), second.key);
}

TEST_F(BomEntry, NumberTakenMeanwhileMovesOnSilently) {
    // The second bill asks for number 1 again but has another date, so only the number collides.
    // Callers must use the number in the bill that Save returns.
    Save(NewBom("BM", 1, Day(2024, 4, 1), wheel, {steel}));
    const Bom b = Save(NewBom("BM", 1, Day(2024, 4, 2), wheel, {steel}));
    EXPECT_EQ(b.docNo, 2);
}

TEST_F(BomEntry, SaveWritesTheRowsTheReadersTake) {
    Bom b = NewBom("BM", 1, Day(2024, 5, 1), wheel, {steel, rubber});
    // Waste is an amount and not a percentage: 10 gross less 12 waste is a net of -2, which the
    // save accepts as it is.
    b.inputs[0] = {
        .prdId = steel, .unitId = 7, .gross = 10, .waste = 12, .net = NetQty(10, 12, 3), .rate = 40};
    b.byProducts.push_back({.prdId = scrap, .unitId = 3, .qty = 1.5, .rate = 2});
    b.opQty1 = 25, b.opUnit2Id = static_cast<int>(pcs), b.secondUnit = true;
    const Bom saved = Save(b);

    EXPECT_EQ(co.value(kMst, "SELECT LocId || '/' || BOM1Ext2 || '/' || NewID FROM BOM1").ToString(),
              "0/2/1");
    // Net goes to IPQty, waste to IPQty1 and gross to IPQty2. Joining with a null gives null in
    // SQLite, so the match also shows that none of these columns was left null.
    EXPECT_EQ(co.value(kMst,
                       "SELECT SrNo || ' ' || IPQty || ' ' || IPQty1 || ' ' || IPQty2 || ' ' || "
                       "IPQty3 || ' ' || BOM2Ext1 || ' [' || BOM2Ext2 || ']' FROM BOM2 WHERE IPPrdId = ?",
                       {steel})
                  .ToString(),
              "1 -2.0 12.0 10.0 0.0 0.0 [ ]");
    EXPECT_EQ(co.value(kMst, "SELECT BPQty || ' ' || BPQty2 || ' [' || BOM3Ext2 || ']' FROM BOM3").ToString(),
              "0 1.5 [ ]");

    // In force from its day; a later bill is not yet, an earlier one is replaced.
    const auto& cn = Ctx().cnMst;
    // The April bill is saved last and so has the highest key; picking the May bill for 20 May
    // shows that the date decides and not the key.
    Save(NewBom("BM", 2, Day(2024, 6, 1), wheel, {scrap}));
    Save(NewBom("BM", 3, Day(2024, 4, 1), wheel, {scrap}));
    const auto inForce = boms::BomInForce(cn, 1, 0, wheel, Day(2024, 5, 20));
    ASSERT_TRUE(inForce);
    EXPECT_EQ(inForce->head.BOM1Id, saved.key);
    ASSERT_EQ(inForce->inputs.size(), 2u);
    EXPECT_EQ(inForce->inputs[1].IPPrdId, rubber);
    EXPECT_FALSE(boms::BomInForce(cn, 1, 0, wheel, Day(2024, 3, 31)));
    // Moved to another location, the May bill no longer counts for location 0, and the earlier
    // April bill takes its place.
    co.exec(kMst, "UPDATE BOM1 SET LocId = 2 WHERE BOM1Id = ?", {saved.key});
    EXPECT_NE(boms::BomInForce(cn, 1, 0, wheel, Day(2024, 5, 20))->head.BOM1Id, saved.key);
}

TEST_F(BomEntry, ReloadedAndSavedAgainChangesOnlyTheLineKeys) {
    Bom b = NewBom("BM", 1, Day(2024, 5, 1), wheel, {steel, rubber});
    b.inputs[0].waste = 2.5, b.inputs[0].gross = 10, b.inputs[0].net = 7.5, b.inputs[0].rate = 12;
    b.opQty1 = 25, b.opUnit2Id = static_cast<int>(pcs), b.remark = "first";
    b.byProducts = {{.prdId = scrap, .unitId = 3, .qty = 1.5, .rate = 2}, {.prdId = 99, .qty = 4}};
    const Bom saved = Save(b);
    // Written straight to the table after the save, these values must come through an edit
    // untouched, so the heading row has to be updated and not rebuilt.
    co.exec(kMst, "UPDATE BOM1 SET OPQty3 = 9, BOM1Ext3 = 'kept' WHERE BOM1Id = ?", {saved.key});
    const auto& cn = Ctx().cnMst;
    const auto head = rows::Load<rows::BOM1>(cn, saved.key);
    auto inputs = rows::LoadOf<rows::BOM2>(cn, saved.key);
    auto bys = rows::LoadOf<rows::BOM3>(cn, saved.key);

    Save(*LoadBOM(cn, saved.key));
    EXPECT_EQ(rows::Load<rows::BOM1>(cn, saved.key), head);
    auto inputs2 = rows::LoadOf<rows::BOM2>(cn, saved.key);
    auto bys2 = rows::LoadOf<rows::BOM3>(cn, saved.key);
    ASSERT_EQ(inputs2.size(), inputs.size());
    ASSERT_EQ(bys2.size(), bys.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Line rows are deleted and inserted anew on each save. Once the old key is copied over
        // the new one, comparing whole rows checks every other column.
        EXPECT_GT(inputs2[i].BOM2Id, inputs.back().BOM2Id) << "new keys";
        inputs2[i].BOM2Id = inputs[i].BOM2Id;
        EXPECT_EQ(inputs2[i], inputs[i]);
    }
    for (std::size_t i = 0; i < bys.size(); ++i) {
        bys2[i].BOM3Id = bys[i].BOM3Id;
        EXPECT_EQ(bys2[i], bys[i]);
    }

    // An edit dropping every by-product leaves none.
    Bom edit = *LoadBOM(cn, saved.key);
    edit.byProducts.clear();
    Save(edit);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM3"), 0);
}

TEST_F(BomEntry, EditOfABillDeletedMeanwhileIsRefusedAndRolledBack) {
    const Bom saved = Save(NewBom("BM", 1, Day(2024, 5, 1), wheel, {steel}));
    // The edit is loaded before the delete and still holds the key of a row that is gone. Save
    // must neither bring the bill back nor leave input lines without a heading.
    Bom edit = *LoadBOM(Ctx().cnMst, saved.key);
    DeleteBOM(Ctx().cnMst, saved.key);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1") + Count("SELECT count(*) FROM BOM2"), 0);
    EXPECT_THROW(Save(edit), document::DocumentGone);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1") + Count("SELECT count(*) FROM BOM2"), 0);
}

TEST_F(BomEntry, CopyTakesTheContentsOfABillOfTheSamePrefix) {
    const auto& cn = Ctx().cnMst;
    const Bom a = Save(NewBom("BM", 1, Day(2024, 5, 1), wheel, {steel}));
    Bom bSource = NewBom("BM", 2, Day(2024, 6, 1), scrap, {rubber, steel});
    bSource.remark = "B";
    const Bom b = Save(bSource);
    Save(NewBom("OT", 3, Day(2024, 7, 1), wheel, {steel}));

    Bom into = *LoadBOM(cn, a.key);
    // The number is looked up under the prefix of the bill being filled. Number 3 exists only as
    // OT, so nothing comes back.
    EXPECT_FALSE(CopyBom(cn, 1, into, 3)) << "only under another prefix";
    const auto copied = CopyBom(cn, 1, into, 2);
    // The target keeps its identity (key, number and date) and takes the contents, here output
    // product, remark and inputs. Saving it therefore overwrites bill 1 and adds no third BM bill.
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->key, a.key);
    EXPECT_EQ(copied->docNo, 1);
    EXPECT_EQ(copied->date, Day(2024, 5, 1));
    EXPECT_EQ(copied->outPrdId, scrap);
    Save(*copied);
    EXPECT_EQ(LoadBOM(cn, a.key)->remark, "B");
    EXPECT_EQ(LoadBOM(cn, a.key)->inputs.size(), 2u);
    const Bom bNow = *LoadBOM(cn, b.key);
    EXPECT_EQ(bNow.docNo, 2);
    EXPECT_EQ(bNow.inputs.size(), 2u);
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1 WHERE DocNo = 1"), 1);
}

// Two desks saving new bills of one series at once, then the same product and
// date: every number once, and one bill with one refusal.
TEST_F(BomEntry, TwoDesksNumberApartAndOneProductAndDateOnce) {
    constexpr int kEach = 25;
    // Each desk saves 26 bills. The first 25 fall on days of its own, desk 1 from day 100 and desk
    // 2 from day 200 after 1 April, so that only the numbers compete.
    const auto desk = [&](db::Connection& mst, int deskNo) {
        int refused = 0;
        for (int i = 0; i <= kEach; ++i) {
            // The last save of each desk: the same product and date as the other's.
            Bom b = i < kEach ? NewBom("BM", NextBomNo(mst, 1, "BM"),
                                       Day(2024, 4, 1).AddDays(deskNo * 100 + i), wheel, {steel})
                              : NewBom("BM", NextBomNo(mst, 1, "BM"), Day(2025, 1, 1), steel, {rubber});
            // A lock clash tries the same bill again, while a success or a refusal ends the loop.
            // Other database errors go up to the caller and fail the test.
            for (;;) {
                try {
                    production::SaveBOM(mst, 1, b);
                    break;
                } catch (const document::Refused&) {
                    ++refused;
                    break;
                } catch (const db::Error& e) {
                    if (e.kind() != db::ErrorKind::LockClash) throw;
                }
            }
        }
        return refused;
    };
    // The second desk is a separate process with its own connection, because an SQLite connection
    // must not be carried across a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection mst;
            mst.Open(co.path(kMst).string());
            // The short wait makes clashes come back quickly as errors, so the retry loop above is
            // put to work. The parent sets its own wait back to 5000 afterwards.
            mst.SetBusyTimeout(50);
            // The refusals travel in the exit code with 10 added, which keeps a count of 0 or 1
            // apart from the plain 1 that reports an exception.
            code = 10 + desk(mst, 1);
        } catch (...) {
            code = 1;
        }
        // Leaves without running the destructors and test reporting inherited from the parent.
        _exit(code);
    }
    auto& cn = Ctx().cnMst;
    cn.SetBusyTimeout(50);
    int refused = 0;
    // An exception is caught here so that the child is still waited for.
    EXPECT_NO_THROW(refused = desk(cn, 2));
    int status = 0;
    waitpid(pid, &status, 0);
    cn.SetBusyTimeout(5000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) >= 10);
    // Whichever desk comes second with the shared product and date is refused, so the two counts
    // add up to 1 in either order.
    EXPECT_EQ(refused + WEXITSTATUS(status) - 10, 1);
    // Twice 25 bills and the shared one make 51; as many distinct numbers between 1 and 51 means
    // no duplicate and no gap.
    EXPECT_EQ(co.value(kMst,
                       "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
                       "max(DocNo) FROM BOM1")
                  .ToString(),
              "51/51/1/51");
    EXPECT_EQ(Count("SELECT count(*) FROM BOM1 WHERE OPPrdId = ?", {steel}), 1);
}
