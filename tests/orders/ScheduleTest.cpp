// A delivery schedule of an open order: its checks, the rows and offers its
// save writes, its number, and a line without periods.
#include <sys/wait.h>
#include <unistd.h>

#include "orders/Schedule.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/ScheduleRows.h"
#include "tests/orders/OrdersCompany.h"
#include "tests/support/RoundTrip.h"

using namespace orders;

namespace {

// Runs the checks, save, load and delete of a schedule against a company's files. Planned stores
// order 40 and builds an unsaved schedule on it; the tests hand that to CheckSchedule or
// SaveSchedule and then count or load rows to see what was written. Offers follow the definitions
// of the order's kind, so tests that count them call ScheduleDefinitions before the first save.
// SaveSchedule returns the stored copy with its key, and whether a test passes on that copy or the
// unsaved one decides between an edit and a new schedule.
class ScheduleSave : public OrdersCompany {
protected:
    // Two definitions on the sales order, one on the purchase order.
    void ScheduleDefinitions() {
        // DocId1 ties a definition to an order kind: two rows for 1 and one for 2, hence two
        // offers for a sales schedule.
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, '1'), (2, ?, '2', 1, '1', 165, '1'), (3, ?, '2', 2, '1', 180, '1')",
                {Ctx().intNewId, Ctx().intNewId, Ctx().intNewId});
    }
    OrderSchedule Planned() {
        Order(40, "SO", 1);  // dated 13 May 2024
        OrderSchedule s{.docId = kSalesOrder,
                        .schNo = NextScheduleNo(files().cnTrn, kSalesOrder),
                        .schDate = Day(5, 20),
                        .orderKey = 40,
                        .orderDate = Day(5, 13),
                        .partyId = acme,
                        .fromDate = Day(6, 1),
                        .toDate = Day(7, 31)};
        // Three cases side by side: a typed line with two periods, a line with neither type nor
        // period, and a typed line with one period.
        s.lines = {{.srNo = 1, .prdId = rod, .type = "weekly", .rate = 50},
                   {.srNo = 2, .prdId = nut, .type = "", .rate = 10},
                   {.srNo = 3, .prdId = nut, .type = "Monthly", .rate = 20}};
        for (auto [line, month, from, to, qty] : std::vector<std::tuple<int, int, int, int, double>>{
                 {1, 6, 1, 15, 5}, {1, 6, 16, 30, 7}, {3, 7, 1, 31, 4}})
            StorePeriod(s.periods, {.month = "m",
                                    .monthNo = month,
                                    .from = Day(month, from),
                                    .to = Day(month, to),
                                    .qty = qty,
                                    .lineNo = line});
        return s;
    }
    long SchCount(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

TEST_F(ScheduleSave, ChecksInTheirOrder) {
    const auto text = [](const document::Check& c) { return c ? c->text : std::string("passes"); };
    OrderSchedule s = Planned();
    EXPECT_EQ(text(CheckSchedule(s)), "Quantity should not be zero.");  // line 2 has no period
    s.lines.erase(s.lines.begin() + 1);
    EXPECT_EQ(text(CheckSchedule(s)), "passes");
    // From here each step adds a fault and leaves the earlier ones in place, so a new message
    // proves that its check runs before those already failing. Here the period ends on 1 August,
    // one day past the schedule's 31 July.
    s.periods.list[0].to = Day(8, 1);
    EXPECT_EQ(text(CheckSchedule(s)), "Schedule date can not go beyond given date range.");
    s.fromDate = Day(5, 1);
    EXPECT_EQ(text(CheckSchedule(s)), "From date should not be smaller than order date.");
    s.schDate = Day(5, 1);
    EXPECT_EQ(text(CheckSchedule(s)), "Schedule date should not be smaller than order date.");
    s.partyId = 0;
    EXPECT_EQ(text(CheckSchedule(s)), "Select Customer name.");
    // The party is still missing; the kind alone changes the wording.
    s.docId = kPurchaseOrder;
    EXPECT_EQ(text(CheckSchedule(s)), "Select Vendor name.");
    s.schNo = 0;
    EXPECT_EQ(text(CheckSchedule(s)), "Enter Order No.");
}

TEST_F(ScheduleSave, WritesLinesPeriodsAndOffers) {
    ScheduleDefinitions();
    const OrderSchedule saved = SaveSchedule(files(), scope(), Planned());
    EXPECT_EQ(saved.schNo, 1);
    EXPECT_EQ(SchCount("SELECT count(*) FROM SPOrdSch WHERE DocId = 1 AND SchNo = 1 AND SPOrdId = 40"), 1);
    const auto lines = rows::LoadOf<rows::SPOrdSchD>(files().cnTrn, saved.key);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].SchType, "3");
    EXPECT_DOUBLE_EQ(lines[0].PrdQty, 12);
    EXPECT_EQ(lines[1].SchType, "");
    EXPECT_DOUBLE_EQ(lines[1].PrdQty, 0);  // never planned: no placeholder total
    EXPECT_EQ(SchCount("SELECT count(*) FROM PrdSch WHERE PrdSchRmk = '1'"), 3);
    // One offer for each of the two sales definitions, both carrying the schedule's own date
    // range.
    EXPECT_EQ(SchCount("SELECT count(*) FROM LnkNew1 WHERE DocType = '3' AND DocId = 1 AND DocNo = 1 AND "
                       "LnkNew1FrDt = '2024-06-01' AND LnkNew1ToDt = '2024-07-31'"),
              2);
    EXPECT_EQ(SchCount("SELECT count(*) FROM LnkNew2"), 4);  // the line without periods offers nothing
    EXPECT_EQ(SchCount("SELECT count(*) FROM LnkNew2 WHERE Qty = 12 AND Amt = 600"), 2);

    // Saved again with a new number: the same offers, renumbered with it.
    const long offer = SchCount("SELECT min(LnkNew1Id) FROM LnkNew1");
    OrderSchedule edit = saved;
    edit.schNo = 7;
    SaveSchedule(files(), scope(), edit);
    EXPECT_EQ(SchCount("SELECT count(*) FROM SPOrdSch WHERE SchNo = 7"), 1);
    EXPECT_EQ(SchCount("SELECT count(*) FROM LnkNew1 WHERE DocNo = 7"), 2);
    EXPECT_EQ(SchCount("SELECT min(LnkNew1Id) FROM LnkNew1"), offer);
    // Still three and not six: the second save replaces the lines and periods of the first.
    EXPECT_EQ(SchCount("SELECT count(*) FROM SPOrdSchD"), 3);
    EXPECT_EQ(SchCount("SELECT count(*) FROM PrdSch"), 3);
}

TEST_F(ScheduleSave, NumbersPerKindAndAGoneOrder) {
    OrderSchedule first = Planned();
    // The returned copy is dropped, so first keeps its unset key and its number 1. Saving it again
    // below therefore makes a new schedule instead of editing this one.
    SaveSchedule(files(), scope(), first);
    EXPECT_EQ(NextScheduleNo(files().cnTrn, kSalesOrder), 2);
    EXPECT_EQ(NextScheduleNo(files().cnTrn, kPurchaseOrder), 1);
    // A number another desk took meanwhile moves on.
    const OrderSchedule second = SaveSchedule(files(), scope(), first);
    EXPECT_EQ(second.schNo, 2);
    // The last argument is the schedule's own key, which is left out of the search: 1 belongs to
    // the first schedule, 2 is its own number, and purchases count separately.
    EXPECT_TRUE(ScheduleNoTaken(files().cnTrn, scope(), kSalesOrder, 1, second.key));
    EXPECT_FALSE(ScheduleNoTaken(files().cnTrn, scope(), kSalesOrder, 2, second.key));
    EXPECT_FALSE(ScheduleNoTaken(files().cnTrn, scope(), kPurchaseOrder, 1, 0));

    co.exec(kTrn, "DELETE FROM SPOrd WHERE SPOrdId = 40");
    EXPECT_THROW(SaveSchedule(files(), scope(), first), document::DocumentGone);
    // The refused save left no header row behind.
    EXPECT_EQ(SchCount("SELECT count(*) FROM SPOrdSch"), 2);
}

// Loaded and saved again, every row as the first save wrote it but the
// lines, periods and offered lines, which each save writes anew; deleted,
// the schedule's rows and its own offers go.
TEST_F(ScheduleSave, LoadedSavedAgainAndDeleted) {
    ScheduleDefinitions();
    const OrderSchedule saved = SaveSchedule(files(), scope(), Planned());
    const auto loaded = LoadSchedule(files(), saved.key);
    ASSERT_TRUE(loaded);
    // Typed as "weekly", stored as a code and read back as the name that belongs to the code.
    EXPECT_EQ(loaded->lines[0].type, "Weekly");
    EXPECT_EQ(loaded->lines[1].type, "");
    EXPECT_EQ(loaded->orderDate, Day(5, 13));
    EXPECT_EQ(loaded->partyId, acme);
    ASSERT_EQ(loaded->periods.list.size(), 3u);
    EXPECT_EQ(loaded->periods.list[2].lineNo, 3);
    // Planned gave the text "m", so the name on loading comes from month number 7.
    EXPECT_EQ(loaded->periods.list[2].month, "July");
    EXPECT_DOUBLE_EQ(LineQuantity(loaded->periods, 1), 12);

    // The periods name their lines' new keys.
    const testing_support::RowRules rules{.audit = {"PrdSch.SpOrdSchDId"},
                                          .rekeyed = {"SPOrdSchD", "PrdSch", "LnkNew2"}};
    // Taken before the second save, as the state to compare with; an empty RowDiff means that no
    // row differs under these rules.
    const auto first = testing_support::ReadRows(co.path(kTrn), rules);
    SaveSchedule(files(), scope(), *loaded);
    EXPECT_EQ(testing_support::RowDiff(first, testing_support::ReadRows(co.path(kTrn), rules)), "");
    EXPECT_FALSE(ScheduleDrawn(files().cnTrn, saved.key));

    DeleteSchedule(files(), scope(), saved.key);
    for (const char* table : {"SPOrdSch", "SPOrdSchD", "PrdSch", "LnkNew1", "LnkNew2"})
        EXPECT_EQ(SchCount(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_FALSE(LoadSchedule(files(), saved.key));
}

// Two desks save 50 schedules each from the same proposed number: 1 to 100
// once each, every one with its lines, periods and offers.
TEST_F(ScheduleSave, TwoDesksNumberAHundredSchedulesOnceEach) {
    ScheduleDefinitions();
    OrderSchedule typed = Planned();
    // All hundred saves start from number 1, so each save after the first has to move on to a free
    // one.
    typed.schNo = 1;
    std::vector<pid_t> desks;
    for (int desk = 0; desk < 2; ++desk) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                WorkingContext& c = Ctx();
                // A database connection opened before fork must not be used by both processes. The
                // child puts its own connections into the context before it saves anything.
                for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // Lets a desk wait for the other's lock; without it a busy file could fail the
                // save and end the child with code 1.
                c.cnTrn.SetBusyTimeout(20000);
                for (int i = 0; i < 50; ++i) SaveSchedule(files(), scope(), typed);
            } catch (...) {
                code = 1;
            }
            // Ends the child without destructors or exit handlers, so it neither goes on with the
            // parent's tests nor tears down the fixture the parent still uses.
            _exit(code);
        }
        desks.push_back(pid);
    }
    // Both desks must have ended before the rows are counted.
    for (pid_t pid : desks) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A hundred distinct numbers within 1 to 100, with a hundred rows in all, leave room for
    // neither a gap nor a duplicate.
    EXPECT_EQ(SchCount("SELECT count(DISTINCT SchNo) FROM SPOrdSch WHERE SchNo BETWEEN 1 AND 100"), 100);
    EXPECT_EQ(SchCount("SELECT count(*) FROM SPOrdSch"), 100);
    // The offers are matched by key and by number, so one left with the proposed number 1 after
    // its schedule moved on would be missed here.
    EXPECT_EQ(
        SchCount("SELECT count(*) FROM SPOrdSch h WHERE (SELECT count(*) FROM SPOrdSchD d WHERE "
                 "d.SPOrdSchId = h.SPOrdSchId) = 3 AND (SELECT count(*) FROM PrdSch p WHERE p.SPOrdSchId "
                 "= h.SPOrdSchId) = 3 AND (SELECT count(*) FROM LnkNew1 n WHERE n.DocType = '3' AND "
                 "n.TrnId = h.SPOrdSchId AND n.DocNo = h.SchNo) = 2"),
        100);
}

}  // namespace
