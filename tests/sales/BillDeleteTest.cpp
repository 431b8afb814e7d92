// Deleting a saved sales bill: every row it posted goes in one transaction,
// what settled it is open again, and a failure leaves everything in place.
#include <map>

#include "billwise/BillWise.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "sales/BillDelete.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

// Saves sales bills, loads them back, deletes them by key and compares what is left in the tables.
// Save and Loaded work under different window keys, 1 and 2, so the scratch rows of entering and
// of loading stay apart. The usual path is Sold, Save, Loaded, Delete, with Rows taken before and
// after so that whole states can be compared. Rows that a test needs but saving does not create
// are inserted by SQL.
class BillDelete : public InSales {
protected:
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }
    // Saved as the window saves a new bill of the party: its item opens.
    SalesBill Save(SalesBill b) {
        // The plan for the party's open items is worked out from the bill before it is saved, then
        // handed to SaveBill together with the bill.
        auto& c = Ctx();
        const billwise::Plan bw =
            billwise::AsListed(c.cnMst, c.cnTrn, BillDoc(Scope(), b, b.head.partyId), 1);
        return SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), b, bw);
    }
    // A failed load is recorded as a test failure and an empty bill returned, so the test runs on
    // without dereferencing nothing.
    SalesBill Loaded(long spId) {
        auto& c = Ctx();
        const auto l = LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 2}, spId, {}, {});
        EXPECT_TRUE(l);
        return l ? l->bill : SalesBill{};
    }
    // The net is set by hand to agree with the line: 5 at 200 makes 1000.
    SalesBill Sold(long docNo, const std::string& mode = "0") {
        SalesBill b = Bill(kSalesInvoice, "SB", docNo);
        b.productionMode = mode;
        b.lines.push_back(Line(1, product, 5, 200));
        b.net = 1000;
        return b;
    }
    // A receipt of the party that settles amount of its open debits.
    void Receipt(double amount) {
        // The open items are listed first, and the adjustment made from that list is then written
        // in a transaction of its own, committed before the test reads the tables.
        auto& c = Ctx();
        billwise::BwDoc r;
        r.newId = 1, r.oldId = static_cast<std::int16_t>(c.intOldId), r.actId = party;
        r.ownSide = "2", r.itemSide = "1";
        r.docId = 66, r.docPref = "RC", r.docNo = 1, r.docDate = Day(2024, 4, 20), r.dueDate = r.docDate;
        r.file1Id = 800, r.amount = amount;
        const billwise::Listing l = billwise::ListAdjustment(c.cnMst, c.cnTrn, r, 1);
        db::Transaction t(c.cnTrn);
        billwise::SaveAdjustment(c.cnMst, c.cnTrn, r, l);
        t.Commit();
    }
    // Only the key is handed on, so changes made to the loaded bill in memory play no part in the
    // delete.
    void Delete(const SalesBill& b) { DeleteBill(Ctx().cnTrn, Ctx().cnMst, Scope(), b.head.key); }

    // The settlement tables AgA1 and AgA2 are not among these; tests that care about them count
    // them separately.
    static constexpr const char* kPosted[] = {
        "SP",   "SPDet",    "SF1",    "SF2",      "Ex1",      "File1",  "File2",   "PSF1",
        "PSF2", "MdlsDefM", "System", "SpFldDet", "SPPrdDet", "SPBOCI", "LnkNew1", "LnkNew2"};
    // Counts are of whole tables, not of one bill, so equal maps mean that no table gained or lost
    // rows on balance. A changed value inside a row would not show.
    std::map<std::string, long long> Rows() {
        std::map<std::string, long long> n;
        for (const char* t : kPosted) n[t] = Count(kTrn, std::string("SELECT count(*) FROM ") + t);
        return n;
    }
};

TEST_F(BillDelete, EveryRowTheBillPostedGoesAndItsSettlementIsOpenAgain) {
    // The product is made from 2 of itself, which saves adding a second product for the material.
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (1, 1, 0, ?, 1, "
            "'2024-04-01')",
            {product});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 2)",
            {product});
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
            "(1, 1, '1', 165, '1', 166, 3)");
    // Two baselines are kept: deleting the second bill must lead back to withOther, and deleting
    // the first one back to before.
    const std::map<std::string, long long> before = Rows();
    const SalesBill other = Save(Sold(1));
    const std::map<std::string, long long> withOther = Rows();

    // The scratch rows carry window key 1, under which Save works, and SPId 0 as the bill has no
    // key yet. They go in after the first bill is saved, so that bill cannot take them.
    Ctx().cnWork.Execute(
        "INSERT INTO SPPrdDet (SPPrdDetId, SPId, PrdId, SrNo, PrdDet, WinKey) VALUES (1, 0, ?, 1, 'Heat 42', "
        "1)",
        {product});
    Ctx().cnWork.Execute(
        "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) VALUES (1, 0, '1', "
        "3, "
        "'Gate 2', 1)");
    SalesBill b = Sold(2, "3");
    b.bociId = 4, b.bankActId = 9;
    const SalesBill saved = Save(b);
    // Every table must have grown by the second bill; otherwise a delete that forgot a table would
    // go unnoticed in the comparison below.
    for (const char* t : kPosted) ASSERT_GT(Rows()[t], withOther.at(t)) << t;
    // A receipt settles 400 of the party's oldest item: this bill's, made the older.
    co.exec(kTrn, "UPDATE AgA1 SET DocDate = '2024-04-01' WHERE DocNo = 2");
    Receipt(400);
    ASSERT_EQ(Count(kTrn, "SELECT count(*) FROM AgA2 WHERE AdjAmt = 400"), 1);

    Delete(Loaded(saved.head.key));
    EXPECT_EQ(Rows(), withOther);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE DocNo = 2 AND DocId = 165"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA2"), 0);
    // The receipt has its 400 back to settle something else.
    EXPECT_EQ(co.value(kTrn, "SELECT total(DocAmt) FROM AgA1 WHERE DocId = 66").ToDouble(), 400);

    Delete(Loaded(other.head.key));
    EXPECT_EQ(Rows(), before);
    // No key comes back: a new bill is not taken for one that was drawn on.
    EXPECT_GT(Save(Sold(3)).head.key, saved.head.key);
}

// Bills and orders can share a key in SpFldDet and are told apart by SPFldDocType: here '' is the
// bill's row and '2' the order's. Both the load and the delete must go by the type as well as the
// key.
TEST_F(BillDelete, AnOrderOfTheSameKeyKeepsItsExtraValues) {
    const SalesBill saved = Save(Sold(1));
    co.exec(kTrn,
            "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (90, ?, '', 3, "
            "'bill'), (91, ?, '2', 3, 'order')",
            {saved.head.key, saved.head.key});
    const SalesBill loaded = Loaded(saved.head.key);
    const auto scratch = [](const char* value) {
        return db::QueryKey(Ctx().cnWork, "SELECT count(*) FROM SPFldDet WHERE SpFldVal = ?", {value});
    };
    EXPECT_EQ(scratch("order"), 0);
    EXPECT_EQ(scratch("bill"), 1);
    Delete(loaded);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SpFldDet WHERE SPFldDocType = '2'"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SpFldDet WHERE SpFldVal = 'bill'"), 0);
}

// The bill posts no stock, so its stock key loads as 0, and the delete must not take that for a
// reason to touch the foreign rows numbered 900. The final 2 is one SF1 row plus one SF2 row.
TEST_F(BillDelete, ABillThatMovedNoStockLeavesOtherStockAlone) {
    co.exec(kTrn, "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId) VALUES (900, 1, ?, 1)", {Ctx().intOldId});
    co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, PrdId, Qty) VALUES (900, 900, ?, 10)", {product});
    SalesBill b = Sold(1);
    b.dontUpdateStock = true;
    const SalesBill loaded = Loaded(Save(b).head.key);
    EXPECT_EQ(loaded.keys.sf1Id, 0);
    Delete(loaded);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF1") + Count(kTrn, "SELECT count(*) FROM SF2"), 2);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 0);
}

TEST_F(BillDelete, UnderAnotherDesksWriteLockNothingGoes) {
    const SalesBill loaded = Loaded(Save(Sold(1, "3")).head.key);
    const std::map<std::string, long long> saved = Rows();
    // A second connection to the same file holds the write lock while the delete is tried.
    db::Connection other;
    other.Open(co.path(kTrn).string());
    other.BeginTrans();
    // The wait is cut short so that the clash is reported almost at once; it is set back to 5000
    // below.
    Ctx().cnTrn.SetBusyTimeout(1);
    try {
        Delete(loaded);
        ADD_FAILURE() << "deleted under a lock";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::LockClash);
    }
    // The lock is let go before the tables are compared. A level of 0 at the end shows that the
    // failed delete left no transaction open on the shared connection.
    other.RollbackTrans();
    Ctx().cnTrn.SetBusyTimeout(5000);
    EXPECT_EQ(Rows(), saved);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1"), 1);
    EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0);
}

TEST_F(BillDelete, ALinkedBillGivesBackWhatItDrew) {
    // Both bills get the same kind of link rows, but only the first is given status '2', which
    // decides whether its rows go with it.
    const long linked = Save(Sold(1)).head.key, plain = Save(Sold(2)).head.key;
    co.exec(kTrn, "UPDATE SP SET SttsId = '2' WHERE SPId = ?", {linked});
    // What each drew from an order: the plain bill's rows are not its own to delete.
    for (const long bill : {linked, plain}) {
        // The bill's own key serves as the key in all three link tables, so the rows left at the
        // end tell whose they are.
        co.exec(kTrn,
                "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, DocType, TrnId) VALUES (?, 1, ?, '1', ?)",
                {bill, Ctx().intOldId, bill});
        co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (?, ?, '2', 77)",
                {bill, bill});
        co.exec(kTrn,
                "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, PrdId, Qty) VALUES (?, ?, ?, ?, 5)",
                {bill, bill, bill, product});
    }
    const SalesBill loaded = Loaded(linked);
    EXPECT_EQ(loaded.head.status, "2");
    EXPECT_EQ(loaded.keys.lnkTrn1Id, linked);
    Delete(loaded);
    Delete(Loaded(plain));
    // Joining the remaining keys checks both sides at once: the text equals the plain bill's key
    // only if the linked bill's row is gone and the plain one's is still there.
    for (const char* t : {"LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(co.value(kTrn, std::string("SELECT group_concat(") + t + "Id) FROM " + t).ToString(),
                  std::to_string(plain))
            << t;
}
