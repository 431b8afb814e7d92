// The order's guards against Edit and Delete, its delete, the pickers' lists
// and the lines an order takes from pending lines of earlier documents.
#include "orders/OrderDelete.h"
#include "orders/OrderFromLinks.h"
#include "orders/OrderSave.h"
#include "orders/OrderSearch.h"
#include "tests/orders/OrdersCompany.h"

using namespace orders;

namespace {

// The definitions lie in the master file, while orders and links lie in the year's file. The
// checks get both through files(), so a test has to fill both to bring about a refusal by
// definition.
class OrderGuards : public OrdersCompany {
protected:
    // Definition 1 draws sales orders into bills, 2 into dispatches; 3 draws bills into orders.
    void Definitions(const std::string& first, const std::string& second) {
        // The two arguments become BaseEdit of definitions 1 and 2; definition 3 keeps '3'. In the
        // tests below a '2' refuses Edit and a '1' refuses Delete.
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, ?), (2, ?, '2', 1, '1', 128, ?), (3, ?, '1', 161, '2', 1, '3')",
                {Ctx().intNewId, first, Ctx().intNewId, second, Ctx().intNewId});
    }
    // A bill drew on the order through definition 1.
    void DrawnByABill(long key) {
        // The row names the order itself, as type '2' with the order's key. Adding 100 keeps the
        // row ids apart when two orders are drawn on: order 1 gets 101, order 2 gets 102.
        co.exec(
            kTrn,
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (?, 90, 1, '2', ?)",
            {key + 100, key});
    }
    // The check returns nothing when Edit may go on. The word "passes" stands for that, so a test
    // can compare plain strings in both cases.
    std::string EditText(long key, const std::string& status = "1") {
        const auto c = CheckEditOrder(files(), scope(), kSalesOrder, key, status);
        return c ? c->text : "passes";
    }
    std::string DeleteText(long key, int docId = kSalesOrder) {
        const auto c = CheckDeleteOrder(files(), scope(), docId, key);
        return c ? c->text : "passes";
    }
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

TEST_F(OrderGuards, EditIsRefusedInItsOrder) {
    Definitions("1", "2");
    Order(1, "SO", 1);
    EXPECT_EQ(EditText(1), "passes");
    // Status "2" is enough by itself: the order has no amendment, schedule or link yet.
    EXPECT_EQ(EditText(1, "2"),
              "This document has  adjusted against some other document. Hence can't Edit.\n"
              "Instead Delete & Add New document.");
    co.exec(kTrn, "INSERT INTO SPOA (SPOAId, SPOrdId, DocId) VALUES (1, 1, 1)");
    EXPECT_EQ(EditText(1), "Can't Edit. Amendment found for this order.");
    // The amendment has to go, or its message could stand in for the one from the definition.
    co.exec(kTrn, "DELETE FROM SPOA");
    // Drawn through definition 1, refused by definition 2's "2".
    DrawnByABill(1);
    const auto refused = CheckEditOrder(files(), scope(), kSalesOrder, 1, "1");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "In Link defination it is defined that it can not be Edited.");
    EXPECT_EQ(refused->title, "Validation Message");
    EXPECT_TRUE(OrderDateLocked(Ctx().cnTrn, 1));
    // A schedule locks the date too, but lets Edit go on.
    Order(2, "SO", 2);
    EXPECT_FALSE(OrderDateLocked(Ctx().cnTrn, 2));
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, 2, 1)");
    EXPECT_TRUE(OrderDateLocked(Ctx().cnTrn, 2));
    EXPECT_EQ(EditText(2), "passes");
}

// All three obstacles are present from the start and are taken away one at a time. The messages
// therefore prove the order of the checks: schedule, then amendment, then link definition.
TEST_F(OrderGuards, DeleteIsRefusedInItsOrder) {
    Definitions("3", "1");
    Order(1, "SO", 1);
    DrawnByABill(1);
    co.exec(kTrn, "INSERT INTO SPOA (SPOAId, SPOrdId, DocId) VALUES (1, 1, 1)");
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, 1, 1)");
    const auto schedule = CheckDeleteOrder(files(), scope(), kSalesOrder, 1);
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->text, "Can't Delete. Schedule is defined for this order.");
    EXPECT_EQ(schedule->icon, ui::vbCritical);
    co.exec(kTrn, "DELETE FROM SPOrdSch");
    const auto amended = CheckDeleteOrder(files(), scope(), kSalesOrder, 1);
    EXPECT_EQ(amended->text, "Can't Delete. Amendment found for this order.");
    // An amendment is reported with the information icon, the other two refusals with the critical
    // one.
    EXPECT_EQ(amended->icon, ui::vbInformation);
    co.exec(kTrn, "DELETE FROM SPOA");
    const auto drawn = CheckDeleteOrder(files(), scope(), kSalesOrder, 1);
    EXPECT_EQ(drawn->text, "In Link defination it is defined that it can not be Deleted.");
    EXPECT_EQ(drawn->icon, ui::vbCritical);
    // The purchase order's definitions are its own.
    Order(2, "PO", 1, kPurchaseOrder);
    // The definitions name document 1 on the order's side, so none of them applies to a purchase
    // order, even though this link row carries definition 1.
    DrawnByABill(2);
    EXPECT_EQ(DeleteText(2, kPurchaseOrder), "passes");
}

TEST_F(OrderGuards, DeleteTakesEverythingTheOrderWrote) {
    // With '3' in both, no definition stands in the way of the delete.
    Definitions("3", "3");
    Extra(1, "Place", "0");
    // Bill 700 offered under definition 3; the order draws 4 of its 10.
    co.exec(kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo) "
            "VALUES (50, ?, ?, 3, '1', 700, 161, 'A', 1)",
            {Ctx().intNewId, Ctx().intOldId});
    co.exec(kTrn, "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty) VALUES (60, 50, 1, ?, 10)",
            {rod});
    // The order is saved through SaveOrder and not inserted by hand, so that the delete meets the
    // rows a real save writes: lines, terms, extra values and links.
    SalesOrder o;
    o.head = {.docId = kSalesOrder,
              .docPref = "SO",
              .docNo = 1,
              .docDate = Day(6, 1),
              .partyId = acme,
              .status = "2"};
    o.customerId = ravi;
    o.agQDefId = 3;
    o.lines = {
        {.srNo = 1, .qty = 4, .rate = 5, .unitId = nos, .prdId = rod, .lnkNew2Id = 60, .lnkNew1Id = 50}};
    o.terms = {{.termId = 1, .value = "x"}};
    o.extras = {{.fieldId = 1, .valid = "0", .value = "Pune"}};
    const long key = SaveOrder(files(), scope(), o).head.key;
    // A bill of the same key keeps its values.
    co.exec(
        kTrn,
        "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (99, ?, '', 1, 'b')",
        {key});
    // Two offers of type '2' now exist, as many as the definitions that start from a sales order.
    // These two checks make sure there is something for the delete to remove.
    ASSERT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '2'"), 2);
    ASSERT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 1);

    // Status "2" would refuse an Edit, but the check for Delete is not given the status and
    // passes.
    ASSERT_FALSE(CheckDeleteOrder(files(), scope(), kSalesOrder, key));
    DeleteOrder(files(), scope(), kSalesOrder, key);
    for (const char* table : {"SPOrd", "SPOrdDet", "SPOrdTerm", "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    // The row left is number 99 of the bill. Orders and bills share this table and can have equal
    // keys, so the delete has to go by the document type as well as the key.
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 1);  // the bill's offer, pending whole again
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 1);
}

// The answer of CheckDeleteOrder can be out of date by the time the user confirms. DeleteOrder
// therefore checks again itself and throws Refused with the same message.
TEST_F(OrderGuards, DeleteAsksAgainUnderTheLock) {
    Order(1, "SO", 1);
    ASSERT_FALSE(CheckDeleteOrder(files(), scope(), kSalesOrder, 1));
    // Another desk plans the order after the question.
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, 1, 1)");
    try {
        DeleteOrder(files(), scope(), kSalesOrder, 1);
        // Reached only if DeleteOrder did not throw.
        ADD_FAILURE() << "deleted";
    } catch (const document::Refused& r) {
        EXPECT_EQ(r.refusal().text, "Can't Delete. Schedule is defined for this order.");
    }
    // The order's line is still there, so the refusal came before anything was removed.
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdDet"), 1);
}

// The list is ordered by prefix and then by number: A 5, SO 2, SO 10. Compared as text, 10 would
// come before 2. The keys 2, 3, 1 show that neither the key nor the order of insertion decides.
TEST_F(OrderGuards, PickerListsWithPartiesInOneRead) {
    Order(3, "SO", 2);
    Order(1, "SO", 10);
    Order(2, "A", 5);
    Order(4, "PO", 1, kPurchaseOrder);
    // This order belongs to another year and must not appear in the list.
    Order(5, "SO", 3, kSalesOrder, Ctx().intOldId + 1);
    // No account has this id. The order must stay in the list with an empty party; a join that
    // needs the account would drop it.
    co.exec(kTrn, "UPDATE SPOrd SET ActId = 999 WHERE SPOrdId = 1");
    // Orders 2 and 4 are marked open, one sales and one purchase order, so each kind lists exactly
    // one when only open orders are asked for.
    co.exec(kTrn, "UPDATE SPOrd SET OrdIsOpen = '1' WHERE SPOrdId IN (2, 4)");
    const auto all = OrdersToPick(files(), scope(), kSalesOrder, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, 2);
    EXPECT_EQ(all[0].party, "ACME TRADERS");
    EXPECT_EQ(all[1].key, 3);
    EXPECT_EQ(all[2].key, 1);
    EXPECT_EQ(all[2].party, "");  // the account is gone
    const auto open = OrdersToPick(files(), scope(), kSalesOrder, true);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].key, 2);
    EXPECT_EQ(OrdersToPick(files(), scope(), kPurchaseOrder, true).size(), 1u);

    // Amendments of the kind, whatever company or year.
    co.exec(kTrn,
            "INSERT INTO SPOA (SPOAId, SPOrdId, DocId, AmdPref, AmdNo, AmdDate) VALUES (1, 3, 1, 'B', 1, "
            "'2024-05-02'), (2, 3, 1, 'A', 7, NULL), (3, 4, 2, 'A', 1, NULL)");
    const auto amendments = AmendmentsToPick(Ctx().cnTrn, kSalesOrder);
    ASSERT_EQ(amendments.size(), 2u);
    // Prefix A comes before B although its number 7 is higher. A NULL date arrives as an empty
    // optional, and amendment 3 is left out because it belongs to document 2.
    EXPECT_EQ(amendments[0].key, 2);
    EXPECT_FALSE(amendments[0].date);
    EXPECT_EQ(amendments[1].date, Day(5, 2));
}

TEST_F(OrderGuards, APendingLineBecomesAnOrderLine) {
    co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'NT' WHERE PrdId = ?", {nut});
    // 16 % duty and 4 % VAT for the rod, nothing for the nut.
    const auto tax = [this](long prdId) -> TaxRateOf {
        return [this, prdId](int kind, double) {
            if (prdId != rod) return 0.0;
            return kind == kDutyTax ? 16.0 : kind == kVatTax ? 4.0 : 0.0;
        };
    };
    // The amounts build on one another: 20 x 12.5 is 250, 16 % duty on it is 40, which makes 290,
    // and 4 % VAT on the 290 is 11.6, for a total of 301.6. VAT is thus charged on the duty as
    // well.
    const OrderLine rodLine = LineFromPick(
        Ctx().cnMst, {.prdId = rod, .qty = 20, .rate = 12.5, .lnkNew2Id = 7, .lnkNew1Id = 8}, tax(rod));
    EXPECT_EQ(rodLine.prdCode, "BR");
    EXPECT_EQ(rodLine.unitName, "Nos");
    EXPECT_EQ(rodLine.amount, 250);
    EXPECT_EQ(rodLine.edVal, 40);
    EXPECT_EQ(rodLine.subTotal, 290);
    EXPECT_EQ(rodLine.taxType, "VAT");
    EXPECT_EQ(rodLine.sTaxVal, 11.6);
    EXPECT_EQ(rodLine.total, 301.6);
    // Nothing has been drawn from the new line yet, so its whole quantity is pending.
    EXPECT_EQ(rodLine.pending, 20);
    EXPECT_EQ(rodLine.lnkNew1Id, 8);
    const OrderLine nutLine = LineFromPick(Ctx().cnMst, {.prdId = nut, .qty = 3, .rate = 0}, tax(nut));
    EXPECT_EQ(nutLine.rate, 1);  // a rate of 0 reads 1
    EXPECT_EQ(nutLine.amount, 3);
    EXPECT_EQ(nutLine.edRate, 0);
    EXPECT_EQ(nutLine.total, 3);

    // The customer of a bill's offer; none from an order's.
    co.exec(kTrn, "INSERT INTO SP (SPId, DocId, CustId) VALUES (700, 161, ?)", {ravi});
    co.exec(kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, DocType, TrnId) VALUES (50, '1', 700), (51, '2', 700), (52, "
            "'1', 701)");
    // Offer 50 leads to bill 700 and its customer. Offer 51 has the same number 700 but is of type
    // '2', so it must not be looked up among the bills. Offer 52 points to a bill that does not
    // exist, and there is no offer 53; all three give 0.
    EXPECT_EQ(CustomerOfSource(Ctx().cnTrn, 50), ravi);
    EXPECT_EQ(CustomerOfSource(Ctx().cnTrn, 51), 0);
    EXPECT_EQ(CustomerOfSource(Ctx().cnTrn, 52), 0);
    EXPECT_EQ(CustomerOfSource(Ctx().cnTrn, 53), 0);
}

}  // namespace
