// The purchase order through the orders' one save: its checks, the rows it
// writes, its offers, and a loaded order saved again unchanged.
#include <sys/wait.h>
#include <unistd.h>

#include "links/LinkRows.h"
#include "orders/OrderSave.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"
#include "tests/orders/OrdersCompany.h"
#include "tests/support/RoundTrip.h"

using namespace orders;

namespace {

class PoSave : public OrdersCompany {
protected:
    // PoTyped fills field 1, so the field is defined for purchase orders before each test.
    PoSave() { Extra(1, "Place", "1", kPurchaseOrder); }
    // Definitions 1 and 2 based on the purchase order, 3 on the sales order.
    void PoDefinitions() {
        // The third definition is a decoy: an offer made from it would raise the counts the tests
        // expect for the first two.
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 2, '1', 180, '1'), (2, ?, '2', 2, '1', 181, '1'), (3, ?, '2', 1, '1', 161, '1')",
                {Ctx().intNewId, Ctx().intNewId, Ctx().intNewId});
    }
    // A new order as typed, holding on purpose a customer and a chapter that the saved row must
    // not keep. docAmt is given by hand and passed to the offers as it is, not summed from the
    // lines. The two lines differ in tax type, duty kind and charges, so that each storage code
    // and column has a value to show.
    SalesOrder PoTyped() {
        SalesOrder o;
        o.head = {
            .docId = kPurchaseOrder, .docPref = "PO", .docNo = 1, .docDate = Day(6, 1), .partyId = acme};
        o.ordType = "";
        o.customerId = ravi;  // not a purchase order's
        o.chapter = "7408";
        o.docAmt = 2258.56;
        o.lines = {OrderLine{.srNo = 1,
                             .qty = 1,
                             .rate = 1000,
                             .edRate = 10,
                             .edVal = 100,
                             .taxType = "VAT",
                             .sTaxRate = 4,
                             .sTaxVal = 44.08,
                             .unitId = nos,
                             .prdId = rod,
                             .ecRate = 2,
                             .ecVal = 2,
                             .dutyKind = "Excise",
                             .dutyFlag = "0",
                             .remark = "urgent"},
                   OrderLine{.srNo = 2,
                             .qty = 2,
                             .rate = 500,
                             .taxType = "CST",
                             .sTaxRate = 2,
                             .sTaxVal = 20.8,
                             .unitId = nos,
                             .prdId = nut,
                             .packRate = 4,
                             .packVal = 40,
                             .hecRate = 1,
                             .hecVal = 0.5,
                             .dutyKind = "ST",
                             .dutyFlag = "1"}};
        o.terms = {{.termId = 1, .value = "ex works"}};
        o.extras = {{.fieldId = 1, .valid = "1", .value = "Pune"}};
        return o;
    }
    long PoCount(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

TEST_F(PoSave, ChecksOfTheVendorsOrder) {
    // Turns a check into text, so that a pass and each refusal are compared the same way.
    const auto text = [](const document::Check& c) { return c ? c->text : std::string("passes"); };
    SalesOrder o = PoTyped();
    // Neither a customer nor a duty rate on the second line is needed for a vendor's order to
    // pass.
    o.customerId = 0;
    o.lines[1].edRate = 0;  // no duty check
    EXPECT_EQ(text(CheckOrder(o, false, false)), "passes");
    o.head.partyId = 0;
    EXPECT_EQ(text(CheckOrder(o, false, false)), "Select Vendor name.");
    o.head.partyId = acme;
    // The second argument switches on the demand for JobWork; the same order passed with it off.
    EXPECT_EQ(text(CheckOrder(o, true, false)), "Enter JobWork");
    // The job details are filled so that the check gets past them and reaches the line without a
    // unit.
    o.jobWork = "J";
    o.colour = "C";
    o.remarks = "R";
    o.lines[1].unitId = 0;
    EXPECT_EQ(text(CheckOrder(o, true, false)), "Select Unit of the product.");
}

TEST_F(PoSave, WritesTheOrderItsLinesAndOffers) {
    PoDefinitions();
    const SalesOrder saved = SaveOrder(files(), scope(), PoTyped());
    const auto h = rows::Load<rows::SPOrd>(files().cnTrn, saved.head.key);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->DocId, 2);
    // The customer, the amount and the chapter typed in are not stored on the header; the amount
    // goes to the offers instead, as the count on LnkNew1 shows.
    EXPECT_EQ(h->CNTId, 0);
    EXPECT_DOUBLE_EQ(h->DocAmt, 0);
    EXPECT_EQ(h->OrdIsOpen, "2");
    EXPECT_EQ(h->OrdType, "");
    EXPECT_EQ(h->Ext1, "");
    EXPECT_EQ(h->ChptNo, "");
    const auto lines = rows::LoadOf<rows::SPOrdDet>(files().cnTrn, saved.head.key);
    ASSERT_EQ(lines.size(), 2u);
    // Tax type and duty flag share one column: VAT with flag 0 is stored as 20, and CST with flag
    // 1 as 31.
    EXPECT_EQ(lines[0].PrdExt3, "20");
    EXPECT_EQ(lines[1].PrdExt3, "31");
    // The line's remark is written to two columns and must be the same in both.
    EXPECT_EQ(lines[0].DRemark, "urgent");
    EXPECT_EQ(lines[0].RgPgNo, "urgent");
    // The education cess goes into columns of other names: ecRate 2 and ecVal 2 are found in
    // ExRate and ExPUnit.
    EXPECT_DOUBLE_EQ(lines[0].ExRate, 2);
    EXPECT_DOUBLE_EQ(lines[0].ExPUnit, 2);
    EXPECT_DOUBLE_EQ(lines[1].PackChrgVal, 40);
    EXPECT_DOUBLE_EQ(lines[1].HECessVal, 0.5);
    // Two offers, one for each definition based on the purchase order. LnkNew2 holds each of the
    // two lines once per offer, so 2 x 2 = 4.
    EXPECT_EQ(PoCount("SELECT count(*) FROM LnkNew1 WHERE DocType = '2' AND DocId = 2 AND DocAmt = 2258.56"),
              2);
    EXPECT_EQ(PoCount("SELECT count(*) FROM LnkNew2"), 4);

    // Loaded: the codes decoded, the line's total as the grid shows it.
    const auto loaded = LoadOrder(files(), scope(), saved.head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[0].taxType, "VAT");
    EXPECT_EQ(loaded->lines[0].dutyKind, "Excise");
    EXPECT_EQ(loaded->lines[1].taxType, "CST");
    EXPECT_EQ(loaded->lines[1].dutyKind, "ST");
    // PoTyped sets no totals, so these are worked out on loading: 1000 + 100 + 2 + 44.08 = 1146.08
    // and 1000 + 40 + 0.5 + 20.8 = 1061.30.
    EXPECT_DOUBLE_EQ(loaded->lines[0].total, 1146.08);
    EXPECT_DOUBLE_EQ(loaded->lines[1].total, 1061.3);

    // Saved again open: the offers go, the quantities are -1.
    SalesOrder open = *loaded;
    open.open = true;
    for (OrderLine& l : open.lines) l.qty = -1;
    // Saving under the same key replaces what the first save offered: an open order has no fixed
    // quantity and leaves no offers behind.
    SaveOrder(files(), scope(), open);
    EXPECT_EQ(PoCount("SELECT count(*) FROM LnkNew1"), 0);
    EXPECT_EQ(PoCount("SELECT count(*) FROM SPOrdDet WHERE Qty = -1"), 2);
}

TEST_F(PoSave, ALoadedOrderSavedAgainWritesTheSameRows) {
    PoDefinitions();
    SalesOrder o = PoTyped();
    // The edge cases for reading back: a line with neither tax type nor duty kind, and an open
    // line in an order that is not itself open.
    o.lines[1].taxType = "";
    o.lines[1].dutyFlag = "";
    o.lines[1].dutyKind = "";
    o.lines[0].qty = -1;
    o.docAmt = 1061.3;  // the net of the one line with a quantity
    const SalesOrder saved = SaveOrder(files(), scope(), o);
    // A blank tax type and duty kind are stored as '0', and loading must turn that into blanks
    // again, or the second save would write another code.
    EXPECT_EQ(PoCount("SELECT count(*) FROM SPOrdDet WHERE PrdExt3 = '0'"), 1);
    const testing_support::RowRules rules{.rekeyed = {"SPOrdDet", "SPOrdTerm", "SpFldDet", "LnkNew2"}};
    // Read before loading, so the comparison starts from exactly what the first save wrote.
    const auto first = testing_support::ReadRows(co.path(kTrn), rules);
    const auto loaded = LoadOrder(files(), scope(), saved.head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[1].taxType, "");
    EXPECT_EQ(loaded->lines[1].dutyKind, "");
    // The open line counts as 0 despite the duty, cess and tax typed on it, which is why docAmt
    // above covers the other line alone.
    EXPECT_DOUBLE_EQ(loaded->lines[0].total, 0);
    SaveOrder(files(), scope(), *loaded);
    // An empty text means that no difference was found between the two states.
    EXPECT_EQ(testing_support::RowDiff(first, testing_support::ReadRows(co.path(kTrn), rules)), "");
}

// Two desks from the same proposed number, beside a sales order of the same
// prefix and number: the purchase orders take 1 to 200 once each, each whole.
TEST_F(PoSave, TwoDesksNumberTwoHundredPurchaseOrdersOnceEach) {
    PoDefinitions();
    // The sales order already holds PO 1. Numbers run within a kind, so the purchase orders must
    // still be able to start at 1.
    Order(900, "PO", 1, kSalesOrder);
    std::vector<pid_t> desks;
    for (int desk = 0; desk < 2; ++desk) {
        // Real processes are used, so each desk has a working context of its own and they meet
        // only in the company's files.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                WorkingContext& c = Ctx();
                // The child replaces the connections inherited from the parent with its own.
                // Without this, parent and children would all be using copies of one open
                // connection.
                for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // A long wait lets a desk sit out the other's lock; otherwise a clash of the two
                // could end its run.
                c.cnTrn.SetBusyTimeout(20000);
                // PoTyped proposes number 1 each time, so after the first order it is SaveOrder
                // that has to find the next free number.
                for (int i = 0; i < 100; ++i) SaveOrder(files(), scope(), PoTyped());
            } catch (...) {
                // No exception may leave the child, or it would go on into the test runner. The
                // exit code is the only news the parent gets.
                code = 1;
            }
            // Ends the child at once, without running the parent's exit handlers or flushing
            // output buffers copied by the fork.
            _exit(code);
        }
        desks.push_back(pid);
    }
    for (pid_t pid : desks) {
        int status = 0;
        // Both desks must be done before counting. A child killed by a signal fails the check just
        // as an exit code of 1 does.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 200 distinct numbers between 1 and 200 leave no gap, and 200 orders in all leave no room for
    // a duplicate.
    EXPECT_EQ(PoCount("SELECT count(DISTINCT DocNo) FROM SPOrd WHERE DocId = 2 AND DocNo BETWEEN 1 AND 200"),
              200);
    EXPECT_EQ(PoCount("SELECT count(*) FROM SPOrd WHERE DocId = 2"), 200);
    // An order is whole when it has its two lines and both offers, and the offers have the number
    // finally given, not the proposed 1.
    EXPECT_EQ(PoCount("SELECT count(*) FROM SPOrd o WHERE DocId = 2 AND (SELECT count(*) FROM SPOrdDet d "
                      "WHERE d.SPOrdId = o.SPOrdId) = 2 AND (SELECT count(*) FROM LnkNew1 n WHERE n.TrnId = "
                      "o.SPOrdId AND n.DocNo = o.DocNo) = 2"),
              200);
}

}  // namespace
