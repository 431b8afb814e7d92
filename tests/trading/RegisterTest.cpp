// The register of duty-paid batches on a company's year file: batches,
// movements, balances and the guard against deleting what a sale drew on.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Transaction.h"
#include "rules/rows/RegisterRows.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "trading/Register.h"

using namespace trading;

namespace {

// Seeds document headers with SQL, writes receipts and issues through the register, and reads back
// the batches, movements and balances that result. A header goes in before its movement, because
// the balances depend on the header's stock flag. Receive and Issue each commit a transaction of
// their own and return the batch key, which the tests then pass to the balance and stock calls.
kv::Date June(int d) { return kv::Date::FromYmd(2024, 6, d); }

class Register : public testing_support::InArea<> {
protected:
    db::Connection& cn = Ctx().cnTrn;

    // A document header; the register counts only those that update stock.
    long Doc(long spId, int docId, const char* upStk = "1") {
        co.exec(kTrn, "INSERT INTO SP (SPId, DocId, UpStk) VALUES (?, ?, ?)",
                {spId, docId, std::string(upStk)});
        return spId;
    }
    static RegisterLine Line(long spDetId, double qty, const char* entry = "RG12", const char* page = "RG12",
                             long prdId = 7) {
        return {.prdId = prdId,
                .entryNo = entry,
                .pageNo = page,
                .spDetId = spDetId,
                .qty = qty,
                .unitId = 1,
                .rate = 25.4};
    }
    // The default prefix has a blank on each side, while the stored movement is expected to read
    // rg, so the write has to trim it.
    long Receive(long spId, const RegisterLine& l, kv::Date date = June(5), const char* prefix = " rg ") {
        db::Transaction t(cn);
        const long batch = WriteReceipt(cn, {.spId = spId, .date = date, .prefix = prefix, .docNo = 12}, l);
        t.Commit();
        return batch;
    }
    // Returns the batch the goods were taken from, or 0 when none matches the line's product,
    // entry and page.
    long Issue(long spId, const RegisterLine& l, kv::Date date = June(5)) {
        db::Transaction t(cn);
        const long batch = WriteIssue(cn, {.spId = spId, .date = date, .prefix = " S", .docNo = 3}, l);
        t.Commit();
        return batch;
    }
    long long Count(const char* table) {
        return co.count(kTrn, std::string("SELECT COUNT(*) FROM ") + table);
    }
};

TEST_F(Register, OneProductEntryAndPageIsOneBatchWhateverTheCaseAndBlanks) {
    const long first = Receive(Doc(1, 1), Line(11, 10, " rg12 ", "rg12"));
    const long second = Receive(Doc(2, 1), Line(21, 5, "RG12", " RG12"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count("PrdEnt"), 1);
    // Matching ignores case and outer blanks, but the row keeps the texts as typed, so the page
    // still has its leading blank.
    const auto batch = rows::Load<rows::PrdEnt>(cn, first);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->RgEntNo, "RG12");  // the latest line's texts
    EXPECT_EQ(batch->RgPgNo, " RG12");

    const auto moves = rows::LoadOf<rows::PrdEntDet>(cn, 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].PrdEntId, first);
    EXPECT_EQ(moves[0].DocId, kReceiptDoc);
    EXPECT_EQ(moves[0].SPDetId, 11);
    EXPECT_EQ(moves[0].DocPref, "rg");
    EXPECT_EQ(moves[0].DocNo, 12);
    EXPECT_EQ(moves[0].PrdQty, 10);
    EXPECT_EQ(moves[0].DocDate, June(5));

    // Another page, or another product, is another batch.
    EXPECT_NE(Receive(Doc(3, 1), Line(31, 1, "RG12", "RG13")), first);
    EXPECT_NE(Receive(Doc(4, 1), Line(41, 1, "RG12", "RG12", 8)), first);
}

TEST_F(Register, ABatchLeftWithoutMovementsIsReusedByItsKey) {
    const long batch = Receive(Doc(1, 1), Line(11, 10));
    // The PrdEnt row stays behind, so the next receipt has to find the batch by product, entry and
    // page, not through earlier movements.
    co.exec(kTrn, "DELETE FROM PrdEntDet WHERE SPId = 1");
    EXPECT_EQ(Receive(Doc(2, 1), Line(21, 3)), batch);
    EXPECT_EQ(Count("PrdEnt"), 1);
}

TEST_F(Register, BalancesCountByKindAndPeriodUpToTheDay) {
    const long batch = Receive(Doc(1, 1), Line(11, 10));
    Issue(Doc(2, 2), Line(21, 4));
    Receive(Doc(3, 1, "2"), Line(31, 100));  // a document that does not update stock
    // Cl includes the day asked for and Op stops before it: the receipt of June 5 counts in Op
    // only from June 6. A kind that is neither receipts nor issues gives 0, and so does cl,
    // because the period is compared with its case.
    const struct {
        int kind;
        const char* period;
        kv::Date date;
        double qty;
    } cases[] = {
        {kBalanceReceipts, "Cl", June(5), 10},
        {kBalanceReceipts, "Op", June(5), 0},
        {kBalanceReceipts, "Op", June(6), 10},
        {kBalanceReceipts, "Cl", June(4), 0},
        {kBalanceIssues, "Cl", June(5), 4},
        {1, "Cl", June(5), 0},
        {5, "Cl", June(5), 0},
        {kBalanceReceipts, "cl", June(5), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrdEntQty(cn, c.kind, batch, c.date, c.period), c.qty) << c.kind << " " << c.period;
    EXPECT_EQ(GetPrdEntQty(cn, kBalanceIssues, batch + 50, June(5), "Cl"), 0);

    // The invoice's own issue is given back.
    EXPECT_EQ(AvailableQty(cn, batch, June(5), 4), 10);
}

TEST_F(Register, ASaleWithoutABatchIsKeptUnderNoneAndCountsNowhere) {
    const long batch = Receive(Doc(1, 1), Line(11, 10));
    EXPECT_EQ(Issue(Doc(2, 2), Line(21, 4, "RG99")), 0);
    EXPECT_EQ(co.value(kTrn, "SELECT PrdEntId FROM PrdEntDet WHERE SPId = 2").ToLong(), 0);
    EXPECT_EQ(GetPrdEntQty(cn, kBalanceIssues, batch, June(5), "Cl"), 0);
    // The 4 issued above are stored under key 0, so a plain sum by key would give 4 here.
    EXPECT_EQ(GetPrdEntQty(cn, kBalanceIssues, 0, June(5), "Cl"), 0);  // key 0 is no batch
}

TEST_F(Register, APurchaseIsDrawnOnWhenAnyDocumentIssuedFromItsBatches) {
    // Header, detail row and receipt share one entry and page, which ties the purchase to the
    // batch it fills.
    auto Purchase = [&](long spId, long spDetId, const char* page) {
        Doc(spId, 1);
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, 7, 'RG12', ?)",
                {spDetId, spId, std::string(page)});
        Receive(spId, Line(spDetId, 10, "RG12", page));
    };
    Purchase(1, 11, "P1");
    Purchase(2, 21, " p1");  // tops the same batch up
    Purchase(3, 31, "P2");
    EXPECT_FALSE(PurchaseDrawnOn(cn, 1));
    Issue(Doc(4, 2), Line(41, 2, "RG12", "P2"));
    EXPECT_FALSE(PurchaseDrawnOn(cn, 1));  // another batch of the product
    EXPECT_TRUE(PurchaseDrawnOn(cn, 3));
    // Purchases 1 and 2 filled the same batch, so one issue from it marks both; the register does
    // not tell whose goods left.
    Issue(Doc(5, 2), Line(51, 2, "rg12", "P1"));
    EXPECT_TRUE(PurchaseDrawnOn(cn, 1));
    EXPECT_TRUE(PurchaseDrawnOn(cn, 2));
}

TEST_F(Register, AnAgainstRegisterEntryKeepsWhatTheInvoicesLeft) {
    co.exec(kTrn,
            "INSERT INTO RGAgnst (RgAgnstId, NewId, OldId, FinYrId, RgEntNo, PrdId, SPId, Qty) "
            "VALUES (1, 1, 2, 3, 'E1', 7, 9, 50)");
    co.exec(kTrn,
            "INSERT INTO RGAgnstD (RgAgnstDId, RgAgnstId, SPId, Qty) VALUES (1, 1, 20, 10), (2, 1, 21, 5)");
    // 50 on the entry less 10 and 5 on its detail rows leaves 35. The blank and the small letter
    // do not matter; an entry or product without a row gives 0.
    EXPECT_EQ(AgainstRegisterBalance(cn, 1, 2, " e1", 7, 3), 35);
    EXPECT_EQ(AgainstRegisterBalance(cn, 1, 2, "E2", 7, 3), 0);
    EXPECT_EQ(AgainstRegisterBalance(cn, 1, 2, "E1", 8, 3), 0);
}

}  // namespace
