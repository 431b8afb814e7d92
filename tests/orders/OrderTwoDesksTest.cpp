// Two desks edit one order or schedule: each loads it, one saves, and the
// other's save from its now stale copy is refused; the first save stands.
#include <functional>

#include "orders/OrderSave.h"
#include "orders/Schedule.h"
#include "rules/StoredStamp.h"
#include "tests/orders/OrdersCompany.h"
#include "tests/support/SecondDesk.h"

using namespace orders;

namespace {

// Each kind of document is described by a Case, so one test body can drive orders and schedules
// alike. An Edit works in two steps: calling it loads the copy, and calling the function it
// returns saves that copy. The gap between the two is where the other desk's save fits in.
class OrderTwoDesks : public OrdersCompany {
protected:
    // Loads the document on a desk; the function saves that copy with a new remark.
    using Edit = std::function<std::function<void(const std::string&)>(document::DocFiles, long key)>;
    struct Case {
        const char* name;
        std::function<long()> create;  // saved on this desk, gives the key
        Edit edit;
        const char* storedRemark;  // SQL of the remark, by key
    };

    // A new order without a key; SaveOrder gives it one, which the create functions pass on. Sales
    // and purchase orders share this content and differ only in docId.
    SalesOrder Typed(int docId) {
        SalesOrder o;
        o.head = {.docId = docId, .docPref = "OR", .docNo = 1, .docDate = Day(6, 1), .partyId = acme};
        o.customerId = ravi;
        o.lines = {OrderLine{.srNo = 1, .qty = 250, .rate = 10, .edRate = 16, .unitId = nos, .prdId = rod}};
        return o;
    }
    Edit OrderEdit() {
        // The load happens here and not in the returned function. Loading there would fetch the
        // latest state just before saving, and no copy could be stale.
        return [this](document::DocFiles f, long key) {
            auto o = LoadOrder(f, scope(), key);
            EXPECT_TRUE(o);
            return [this, f, o](const std::string& remark) {
                // The remark goes on a copy, so the loaded order is held as it was read.
                SalesOrder edited = *o;
                edited.remarks = remark;
                SaveOrder(f, scope(), edited);
            };
        };
    }
    long NewSchedule() {
        // The order must exist first, because the schedule refers to it by key. Order() dates it
        // from the key: 40 % 28 + 1 = 13, hence the order date of 13 May below.
        Order(40, "SO", 1);
        OrderSchedule s{.docId = kSalesOrder,
                        .schNo = 1,
                        .schDate = Day(5, 20),
                        .orderKey = 40,
                        .orderDate = Day(5, 13),
                        .partyId = acme,
                        .fromDate = Day(6, 1),
                        .toDate = Day(6, 30),
                        .lines = {{.srNo = 1, .prdId = rod, .type = "Monthly", .rate = 50}}};
        // The June period belongs to the schedule's single line through lineNo 1, matching its
        // srNo.
        StorePeriod(
            s.periods,
            {.month = "m", .monthNo = 6, .from = Day(6, 1), .to = Day(6, 30), .qty = 250, .lineNo = 1});
        return SaveSchedule(files(), scope(), s).key;
    }
};

TEST_F(OrderTwoDesks, TheLaterSaveFromAStaleCopyIsRefusedAndTheFirstStands) {
    // The same two steps for a schedule; only the save needs the scope.
    const Edit scheduleEdit = [this](document::DocFiles f, long key) {
        auto s = LoadSchedule(f, key);
        EXPECT_TRUE(s);
        return [this, f, s](const std::string& remark) {
            OrderSchedule edited = *s;
            edited.remarks = remark;
            SaveSchedule(f, scope(), edited);
        };
    };
    // Sales and purchase orders share the table SPOrd, while a schedule's remark is in SPOrdSch.
    const Case cases[] = {
        {"sales order", [&] { return SaveOrder(files(), scope(), Typed(kSalesOrder)).head.key; }, OrderEdit(),
         "SELECT DocRmk FROM SPOrd WHERE SPOrdId = ?"},
        {"purchase order", [&] { return SaveOrder(files(), scope(), Typed(kPurchaseOrder)).head.key; },
         OrderEdit(), "SELECT DocRmk FROM SPOrd WHERE SPOrdId = ?"},
        {"schedule", [&] { return NewSchedule(); }, scheduleEdit,
         "SELECT SchRmk FROM SPOrdSch WHERE SpOrdSchId = ?"},
    };
    testing_support::SecondDesk b(co);
    for (const Case& c : cases) {
        const long key = c.create();
        // Both desks load before either saves. Desk B's save then makes desk A's copy stale, which
        // is the state under test.
        const auto deskA = c.edit(files(), key);
        const auto deskB = c.edit(b.Files(), key);
        deskB("B saved 250");
        try {
            // The save has to throw; reaching the next line means it was accepted. An exception of
            // another type is not caught here and fails the test.
            deskA("A saved 210");
            ADD_FAILURE() << c.name << ": the stale edit was saved";
        } catch (const DocumentChanged& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::LockClash) << c.name;
        }
        // Two things must hold after the refusal: the stored remark is still desk B's, and the
        // refused save has left no transaction open on desk A's connection.
        EXPECT_EQ(co.value(kTrn, c.storedRemark, {key}).ToString(), "B saved 250") << c.name;
        EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0) << c.name;

        // Loaded again, desk A's edit goes through, and a saved copy saves again.
        c.edit(files(), key)("A saved 210");
        // Each of these calls loads and saves at once, so the second starts from what the first
        // one stored.
        c.edit(files(), key)("A saved 210 twice");
        EXPECT_EQ(co.value(kTrn, c.storedRemark, {key}).ToString(), "A saved 210 twice") << c.name;
    }
}

}  // namespace
