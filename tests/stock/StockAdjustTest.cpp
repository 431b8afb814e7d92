// Excess and shortage documents on a company's year file, without a window.
#include "stock/StockAdjust.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "document/core/DocContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "rules/rows/StockRows.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using namespace stock;

namespace {

// Gives each test a company year with two products and the scope taken from the current context.
// Documents are saved and read through the plain functions, so results are checked on the rows SF1
// (header) and SF2 (lines).
class StockAdjustTest : public StockYear {
protected:
    void SetUp() override {
        StockYear::SetUp();
        scope = document::CurrentDocScope();
        g = Group("Metals", "Bars");
        flat = Product("Flat bar", g, "F1");
        round = Product("Round bar", g, "R1");
    }
    // Leaves the key unset, which makes the result a new document. The number given is only a
    // proposal; Save may store a higher one.
    StockAdjust Doc(int kind, const std::string& prefix, long no, std::vector<AdjustLine> lines) {
        StockAdjust d;
        d.head = {.docId = kind, .docPref = prefix, .docNo = no, .docDate = Day(6, 1)};
        d.lines = std::move(lines);
        return d;
    }
    StockAdjust Save(const StockAdjust& d) { return SaveAdjust(cnTrn, scope, d); }
    long long Count(const std::string& sql) {
        db::Recordset rs;
        rs.Open(cnTrn, sql);
        return rs[0].ToLong();
    }
    // The range runs from 1 April to 31 March, the whole stock year, so a document dated 1 June
    // always falls inside it.
    double Closing(long long prd) {
        return GetStock(Day(4, 1), Day(3, 31), prd, cnTrn, "CL", scope.newId, scope.oldId, ShowNotice);
    }
    document::DocScope scope;
    long long g = 0, flat = 0, round = 0;
};

TEST_F(StockAdjustTest, AnExcessIsAStockHeaderWithItsLinesAndMovesTheStock) {
    const StockAdjust saved = Save(
        Doc(kExcessKind, "EX", 1,
            {{.prdId = flat, .qty = 3, .unitId = 0, .rate = 40}, {.prdId = flat, .qty = 2, .rate = 41.5}}));
    const auto head = rows::Load<rows::SF1>(cnTrn, saved.head.key);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->DocId, 83);
    EXPECT_EQ(head->PartyId, 0);
    EXPECT_EQ(head->SF1Ext, " ");
    EXPECT_EQ(head->UserId, scope.userId);
    const auto lines = rows::LoadOf<rows::SF2>(cnTrn, saved.head.key);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].SrNo, 1);
    EXPECT_EQ(lines[1].SrNo, 2);
    EXPECT_EQ(lines[1].Rate, 41.5);
    EXPECT_EQ(lines[0].BatchSize, 0);
    // The three counts are added together, so the sum is zero only if none of these tables
    // received a row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP") + Count("SELECT COUNT(*) FROM SPDet") +
                  Count("SELECT COUNT(*) FROM MdlsDefM"),
              0);
    EXPECT_EQ(Closing(flat), 5);
    Save(Doc(kShortageKind, "SH", 1, {{.prdId = flat, .qty = 2}}));
    // An excess adds to the stock and a shortage takes from it: 5 less 2 leaves 3.
    EXPECT_EQ(Closing(flat), 3);

    // Loaded with the names the window shows; the other kind sees nothing.
    const auto loaded = LoadAdjust(cnTrn, cnMst, saved.head.key, kExcessKind);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[0].name, "Flat bar");
    EXPECT_EQ(loaded->lines[0].code, "F1");
    // Asking with the wrong kind finds nothing even though the key exists, so one kind's window
    // cannot open the other's document.
    EXPECT_FALSE(LoadAdjust(cnTrn, cnMst, saved.head.key, kShortageKind));
}

TEST_F(StockAdjustTest, NumbersRunPerTrimmedPrefixAndATakenNumberMovesOn) {
    for (long n = 1; n <= 3; ++n) Save(Doc(kShortageKind, "SH", n, {{.prdId = flat, .qty = 1}}));
    const document::DocKind kind = AdjustDocs(scope, kShortageKind);
    // The prefix is compared without outer spaces or case, so this continues the SH series after
    // 3. A new prefix, or the same one under the other kind, starts again at 1.
    EXPECT_EQ(document::NextDocNo(cnTrn, kind, " sh "), 4);
    EXPECT_EQ(document::NextDocNo(cnTrn, kind, "NEW"), 1);
    EXPECT_EQ(document::NextDocNo(cnTrn, AdjustDocs(scope, kExcessKind), "SH"), 1);

    const StockAdjust typed = Save(Doc(kShortageKind, " sh ", 4, {{.prdId = flat, .qty = 1}}));
    // The prefix is stored exactly as typed, although it is numbered together with SH.
    EXPECT_EQ(rows::Load<rows::SF1>(cnTrn, typed.head.key)->DocPrefix, " sh ");
    // Proposed 4 on another desk too: saved as the highest plus one, gaps kept.
    Save(Doc(kShortageKind, "SH", 9, {{.prdId = flat, .qty = 1}}));
    const StockAdjust late = Save(Doc(kShortageKind, "SH", 4, {{.prdId = flat, .qty = 1}}));
    // Number 4 is taken, and the highest is 9, so 10 is given. The free numbers 5 to 8 are not
    // filled.
    EXPECT_EQ(late.head.docNo, 10);
    EXPECT_EQ(LatestAdjustPrefix(cnTrn, scope, kShortageKind), "SH");
    EXPECT_EQ(LatestAdjustPrefix(cnTrn, scope, kExcessKind), "");

    // The series of a prefix, and of the whole kind for an empty one.
    EXPECT_EQ(AdjustSeries(cnTrn, scope, kShortageKind, "sh").size(), 6u);
    Save(Doc(kShortageKind, "X", 1, {{.prdId = flat, .qty = 1}}));
    EXPECT_EQ(AdjustSeries(cnTrn, scope, kShortageKind, "").size(), 7u);
    const auto list = AdjustList(cnTrn, scope, kShortageKind);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].number, "SH  1");
}

TEST_F(StockAdjustTest, ChecksRefuseNoLinesAndAZeroQuantity) {
    const auto none = CheckAdjust(Doc(kExcessKind, "", 1, {}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text, "Please select at least one product.");
    EXPECT_EQ(none->title, "Validation message");
    const auto zero =
        CheckAdjust(Doc(kExcessKind, "", 1, {{.prdId = flat, .qty = 2}, {.prdId = round, .qty = 0}}));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->text, "Quantity can not be zero.");
    EXPECT_EQ(zero->title, "Validation Message");
    // Lines are counted from 1, so the second one is reported as 2. The first, with a quantity,
    // passes.
    EXPECT_EQ(zero->line, 2);
    // No refusal comes back for a fraction; it is zero that is turned away.
    EXPECT_FALSE(CheckAdjust(Doc(kExcessKind, "", 1, {{.prdId = flat, .qty = 0.5}})));
}

TEST_F(StockAdjustTest, EditRewritesDateAndLinesAndDeleteLeavesTheOthers) {
    const StockAdjust first = Save(Doc(kExcessKind, "EX", 1, {{.prdId = flat, .qty = 3}}));
    const StockAdjust second = Save(Doc(kExcessKind, "EX", 2, {{.prdId = round, .qty = 1}}));
    // Kept to show below that an edit writes its lines as new rows with higher keys. A line's key
    // therefore does not last through an edit, while the header's does.
    const long oldLine = rows::LoadOf<rows::SF2>(cnTrn, first.head.key)[0].SF2Id;

    StockAdjust edit = *LoadAdjust(cnTrn, cnMst, first.head.key);
    edit.head.docDate = Day(7, 1);
    edit.head.docPref = "ZZ";  // prefix and number stay as saved
    edit.head.docNo = 7;
    edit.lines = {{.prdId = round, .qty = 4}, {.prdId = flat, .qty = 1}};
    Save(edit);
    const auto head = rows::Load<rows::SF1>(cnTrn, first.head.key);
    EXPECT_EQ(head->DocPrefix, "EX");
    EXPECT_EQ(head->DocNo, 1);
    EXPECT_EQ(head->DocDate, Day(7, 1));
    const auto lines = rows::LoadOf<rows::SF2>(cnTrn, first.head.key);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[0].SF2Id, oldLine);
    // The keys rise in the order of the lines as entered.
    EXPECT_LT(lines[0].SF2Id, lines[1].SF2Id);
    EXPECT_EQ(lines[0].PrdId, round);

    DeleteAdjust(cnTrn, first.head.key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2 WHERE SF1Id = " + std::to_string(first.head.key)), 0);
    EXPECT_FALSE(rows::Load<rows::SF1>(cnTrn, first.head.key));
    // Deleting document 1 does not renumber the one after it.
    EXPECT_EQ(rows::Load<rows::SF1>(cnTrn, second.head.key)->DocNo, 2);

    // An edit of a document deleted meanwhile writes nothing.
    EXPECT_THROW(Save(edit), document::DocumentGone);
    // The line left belongs to the second document. The failed edit must not add lines under a
    // header that is gone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2"), 1);
}

// Two desks saving from the same proposed numbers never share one, and no line is lost.
TEST_F(StockAdjustTest, TwoDesksSavingAtOnceTakeEveryNumberOnce) {
    // Each thread opens its own connection to the same year file and proposes 1 to 50, so both
    // desks ask for the same numbers. There is no repeat loop, so every save has to succeed in a
    // single call.
    const auto desk = [this] {
        db::Connection cn;
        cn.Open(Ctx().strTrnPath);
        for (long n = 1; n <= 50; ++n)
            SaveAdjust(cn, scope,
                       Doc(kShortageKind, "SH", n, {{.prdId = flat, .qty = 1}, {.prdId = round, .qty = 2}}));
    };
    std::thread a(desk), b(desk);
    a.join();
    b.join();
    // Two desks with 50 documents each must fill 1 to 100 without a gap or a repeat, because a
    // taken number moves on to the highest plus one.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT DocNo) FROM SF1 WHERE DocNo BETWEEN 1 AND 100"), 100);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF1"), 100);
    // 100 documents with two lines each make 200 rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SF2"), 200);
}

}  // namespace
