// Rebuilding the weighted average rates and valuing issue documents at them.
#include <gtest/gtest.h>

#include "admin/FrmRateUpdatWIP.h"
#include "admin/StockRates.h"
#include "admin/frmData.h"
#include "admin/frmRecalWTR.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/admin/YearCompany.h"

using namespace ui;

namespace {

// Stock movements come from YearCompany; the helpers here add stray rate rows, issue documents and
// a product with a known average. The tests then rebuild the rates or value issues at them,
// through the windows and through the admin functions directly.
class StockRates : public YearCompany {
protected:
    // Gives the whole rate table as one string, in key order, so that two states can be compared
    // with a single equality. Row order counts, though the key values themselves are left out.
    std::string WTRows() {
        std::string s;
        db::Recordset rs;
        // Keys aside: a rebuild takes new ones.
        for (rs.Open(Ctx().cnTrn, "SELECT PrdId, WTDate, BalQty, WTRate FROM WTRate ORDER BY WTRId");
             !rs.Eof(); rs.MoveNext())
            s += rs[0].ToString() + "," + rs[1].ToDate().ToIso() + "," + rs[2].ToString() + "," +
                 rs[3].ToString() + ";";
        return s;
    }
    // A rate row that no stock line accounts for. A completed rebuild must remove it, and a
    // refused or failed one must leave it in place. Its fixed key 900 allows one such row per
    // test.
    void Garbage() {
        co.exec(
            kTrn,
            "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate) VALUES (900, 1, ?, 7, 1, 1)",
            {Day(2024, 4, 2)});
    }
    frmData& Menu() {
        user.menu(*MainWindow().Menu("mnuDatMng1"));
        return Get<frmData>("frmData");
    }
    // An issue document of the kind with its lines (product, rate), its stock
    // header and, when asked, its production-stock header.
    long Issue(int kind, const kv::Date& d, const std::vector<std::pair<long, double>>& lines,
               bool production) {
        // All three header keys are drawn up front. Without production the third is simply left
        // unused, and the gap in the numbers does no harm.
        const long sp = ++docKey, sf1 = ++docKey, psf1 = ++docKey;
        co.exec(kTrn, "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocNo) VALUES (?, 1, 1, ?, ?, ?)",
                {sp, kind, d, sp});
        co.exec(kTrn,
                "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, SttsId) VALUES (?, 1, 1, ?, ?, '1')",
                {sf1, kind, d});
        // Links the document to its stock header under EngnId 2; the production-stock header gets
        // a second link under EngnId 3. Each link row borrows the key of the header it points to,
        // so the two cannot collide.
        co.exec(kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, ?, "
                "2, ?)",
                {sf1, sp, sf1});
        if (production) {
            co.exec(kTrn, "INSERT INTO PSF1 (PSF1Id, NewID, OldId, DocId, DocDate) VALUES (?, 1, 1, ?, ?)",
                    {psf1, kind, d});
            co.exec(kTrn,
                    "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, "
                    "?, 3, ?)",
                    {psf1, sp, psf1});
        }
        int sr = 0;
        for (const auto& [prd, rate] : lines) {
            ++sr;
            const long key = ++docKey;
            // The same key and serial number go into SPDet, SF2 and, with production, PSF2, so
            // each document line has its counterpart at the same position in the stock tables.
            co.exec(kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, ?, ?, 1, ?)",
                    {key, sp, sr, prd, rate});
            co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, ?, ?, 1, ?)",
                    {key, sf1, sr, prd, rate});
            if (production)
                co.exec(kTrn,
                        "INSERT INTO PSF2 (PSF2Id, PSF1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, ?, ?, 1, ?)",
                        {key, psf1, sr, prd, rate});
        }
        return sp;
    }
    // Opening 10 at 100 and a purchase of 10 at 130 on 10-05: an average of 115 from then.
    long Averaged() {
        const long prd = co.addProduct("Bolt M8");
        co.exec(kSet, "INSERT INTO WTRateDocSet (WTRateDocSetID, DocId, ERPDocType) VALUES (1, 1, '1')");
        OpStk(prd, 10, 100);
        // The average follows as (10 x 100 + 10 x 130) / 20 = 2300 / 20 = 115. Issues dated after
        // 10-05 are expected at this rate.
        Moved(1, Day(2024, 5, 10), prd, 10, 130);
        return prd;
    }
};

TEST_F(StockRates, WithoutStockLinesStartDoesNothing) {
    Garbage();
    frmData& menu = Menu();
    user.click(menu.cmd4);
    auto& f = Get<frmRecalWTR>("frmRecalWTR");
    EXPECT_EQ(f.Label1.Caption(), "This will recalculate the weighter average rates of all products.");
    EXPECT_EQ(f.Width(), 4800);
    // With no stock line there is nothing to rebuild from: no message comes, the window stays
    // open, and the stray row is not even deleted.
    user.click(f.cmdStart);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM WTRate"), 1);
}

TEST_F(StockRates, TheRebuildIsAReplayOfTheYearInOrder) {
    const long a = co.addProduct("A"), b = co.addProduct("B");
    Moved(1, Day(2024, 5, 1), a, 10, 5);
    Moved(2, Day(2024, 5, 1), a, 3, 9);
    Moved(1, Day(2024, 6, 1), b, 4, 2);
    Moved(998, Day(2024, 6, 2), b, 4);  // a kind without a stock type
    // Lower case and surrounding blanks in the stock type must still be read as a receipt.
    co.exec("ZQDATSet1.mdb", "UPDATE DocIdDef SET DocStkType = ' in ' WHERE DocId = 1 AND ERPDocType = '1'");
    Garbage();
    const auto& c = Ctx();
    const auto lines = admin::RebuildLines(c.cnTrn, c.cnDatSet, 1, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].kind, WTMove::Receipt);
    // The line of kind 998 is kept in the list with an empty kind, so code that walks the lines
    // must test kind before using it.
    EXPECT_FALSE(lines[3].kind.has_value());

    int steps = 0;
    admin::RebuildWeightedRates(Ctx().cnTrn, 1, lines, [&] { ++steps; });
    // The callback runs once per line, including the line without a kind: 4 steps for 4 lines,
    // though only 3 of them move stock.
    EXPECT_EQ(steps, 4);
    const std::string rebuilt = WTRows();
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM WTRate WHERE WTRId = 900"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM WTRate WHERE PrdId = ? AND WTDate = ?", {b, Day(2024, 6, 2)}),
              0);

    // The same rows as the lines through UpWTRate one at a time.
    std::string replayed;
    {
        db::Connection cn = Ctx().cnTrn;
        db::Transaction t(cn);
        cn.Execute("DELETE FROM WTRate");
        for (const auto& l : lines) {
            if (l.kind) {
                UpWTRate(l.date, l.prdId, *l.kind, l.qty);
            }
        }
        // Read while the transaction is still open, as nothing here commits the replayed rows.
        replayed = WTRows();
    }
    EXPECT_EQ(rebuilt, replayed);
    // Guards the comparison above, which two empty tables would also pass.
    EXPECT_FALSE(rebuilt.empty());
    // A second rebuild, now starting from its own result, must give the same rows again.
    admin::RebuildWeightedRates(Ctx().cnTrn, 1, lines);
    EXPECT_EQ(WTRows(), rebuilt);
}

TEST_F(StockRates, AFailurePartWayLeavesTheRatesAsTheyWere) {
    const long a = co.addProduct("A"), x = co.addProduct("X");
    // One receipt a day for 99 days, from 1 May to 7 August. The line of the other product on 1
    // September is thus the hundredth and last, and the failure comes when nearly all the work is
    // done.
    for (int i = 0; i < 99; ++i) Moved(1, Day(2024, 5, 1).AddDays(i), a, 1, 5);
    Moved(1, Day(2024, 9, 1), x, 1, 5);
    Garbage();
    // The product key is written into the text because a trigger body cannot take bound
    // parameters. The WHEN clause lets the rows of the first product through.
    co.exec(kTrn, "CREATE TRIGGER Refuse BEFORE INSERT ON WTRate WHEN NEW.PrdId = " + std::to_string(x) +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string before = WTRows();
    user.click(Menu().cmd4);
    auto& f = Get<frmRecalWTR>("frmRecalWTR");
    co.expectMsgContaining("(Updating rates) ");
    user.click(f.cmdStart);
    // The stray row is part of the earlier state, so the clearing of the table must be undone
    // together with the new rates.
    EXPECT_EQ(WTRows(), before);
    EXPECT_TRUE(f.Visible());

    co.exec(kTrn, "DROP TRIGGER Refuse");
    co.expectMsg("Recalcuation of weighted average rate is completed successfully.");
    user.click(f.cmdStart);
    EXPECT_FALSE(f.Loaded());
    EXPECT_GT(Count(kTrn, "SELECT COUNT(*) FROM WTRate WHERE PrdId = ?", {x}), 0);
}

TEST_F(StockRates, IssueLinesTakeTheAverageOfTheirDate) {
    const long prd = Averaged(), other = co.addProduct("Nut");
    // Three lines: one without a rate, one already rated at 12.5 and one of another product. The
    // last argument of UpIsuRates decides between them: false fills only lines without a rate,
    // true overwrites rated ones too.
    const long doc = Issue(179, Day(2024, 6, 1), {{prd, 0}, {prd, 12.5}, {other, 3}}, true);
    auto& c = Ctx();
    ASSERT_TRUE(admin::UpIsuRates(c.cnTrn, c.cnWork, 1, 1, 179, false));
    // Skip: the rated line keeps its rate.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SPId = ? AND SrNo = 1", {doc}).ToDouble(),
                     115);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SPId = ? AND SrNo = 2", {doc}).ToDouble(),
                     12.5);
    // The result tells whether there was any line to value. After the first pass none is left
    // without a rate, so a second pass in skip mode returns false.
    EXPECT_FALSE(admin::UpIsuRates(c.cnTrn, c.cnWork, 1, 1, 179, false)) << "every line rated";

    ASSERT_TRUE(admin::UpIsuRates(c.cnTrn, c.cnWork, 1, 1, 179, true));
    // Overwriting also takes the line that had 12.5, so both lines of the product now stand at
    // 115, here and in the stock and production-stock lines below.
    EXPECT_EQ(
        Count(kTrn, "SELECT COUNT(*) FROM SPDet WHERE SPId = ? AND PrdId = ? AND Rate = 115", {doc, prd}), 2);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SF2 WHERE PrdId = ? AND Rate = 115", {prd}), 2);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM PSF2 WHERE PrdId = ? AND Rate = 115", {prd}), 2);

    // A dispatch without a production-stock header: its lines and stock lines only.
    const long gdn = Issue(130, Day(2024, 7, 1), {{prd, 0}}, false);
    ASSERT_TRUE(admin::UpIsuRates(c.cnTrn, c.cnWork, 1, 1, 130, true));
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SPId = ?", {gdn}).ToDouble(), 115);
    EXPECT_FALSE(admin::UpIsuRates(c.cnTrn, c.cnWork, 1, 1, 130, false));
}

TEST_F(StockRates, TheRateUpdateWindowAllOrNothing) {
    const long prd = Averaged();
    const long first = Issue(179, Day(2024, 6, 1), {{prd, 0}}, true);
    const long second = Issue(179, Day(2024, 6, 2), {{prd, 0}}, true);
    frmData& menu = Menu();
    user.click(menu.cmd6);
    auto& f = Get<FrmRateUpdatWIP>("FrmRateUpdatWIP");
    EXPECT_TRUE(f.OptOverWrite.Value());
    EXPECT_FALSE(f.ProgUpdate.Visible());
    // No document option: nothing.
    user.click(f.CmdUpdate);
    co.expectMsg("Are sure to Quit", vbNo);
    user.click(f.CmdClose);
    EXPECT_TRUE(f.Visible());

    // Only the second document's line is refused. The first document must still end at rate 0,
    // since the run succeeds or fails as a whole and not document by document.
    co.exec(kTrn, "CREATE TRIGGER Refuse BEFORE UPDATE ON SPDet WHEN OLD.SPId = " + std::to_string(second) +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    user.click(f.optIus);
    co.expectMsgContaining("Dorvane library detected following error.");
    user.click(f.CmdUpdate);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SPId = ?", {first}).ToDouble(), 0);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SF2 WHERE Rate = 115"), 0);
    EXPECT_TRUE(f.Visible());

    co.exec(kTrn, "DROP TRIGGER Refuse");
    co.expectMsg("Rate Updated");
    // The document option is still selected after the failure, so the same click now runs through.
    // Both documents have one production-stock line each, hence the 2 below.
    user.click(f.CmdUpdate);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM PSF2 WHERE Rate = 115"), 2);
}

}  // namespace
