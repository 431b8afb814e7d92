// The sales order's save on a company-year of 20,000 sales orders, and the
// purchase order's on one of 2,000 purchase orders: a 50-line order gathered
// from two offers, offered under two link definitions, with five terms and
// three extra fields, saved new, saved again edited, and loaded for showing;
// and a delivery schedule of an open sales order saved.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "orders/OrderSave.h"
#include "orders/Schedule.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr long kCustomer = 31;  // the generator's first party

// The ids inserted by the constructor and the ids in Typed are one agreement: change 9003, 900001
// or the 9000 ranges in one and the other has to follow. The member co comes first so that it is
// up before the constructor's body reaches through Ctx() to the connections.
struct Company {
    testing_support::TestCompany co;
    document::DocScope scope;

    explicit Company(int docId) {
        WorkingContext& c = Ctx();
        const bool sales = docId == orders::kSalesOrder;
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 500,
                                         .parties = 100,
                                         .documents = 2000,
                                         .purchaseOrders = sales ? 200 : 2000,
                                         .linesPerOrder = 5,
                                         .salesOrders = sales ? 20000 : 0});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kv::Date::FromYmd(2024, 9, 1)};
        {
            // The block ends this transaction on cnMst before the one on cnTrn begins, and one
            // commit covers all the inserts in it.
            db::Transaction t(c.cnMst);
            // Both definitions start from the kind under test and differ in where they lead: 165
            // and 161 for a sales order, 180 and 181 otherwise.
            for (int id : {9001, 9002})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
                    "VALUES "
                    "(?, ?, ?, '2', ?, '1', ?)",
                    {id, scope.newId, "Order onwards " + std::to_string(id), docId,
                     sales ? (id == 9001 ? 165 : 161) : (id == 9001 ? 180 : 181)});
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(9003, ?, 'Quotes to orders', '1', 77, '2', 1)",
                {scope.newId});
            for (int id = 1; id <= 3; ++id)
                c.cnMst.Execute(
                    "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                    "SpFldValid) "
                    "VALUES (?, ?, '2', ?, ?, '1')",
                    {9000 + id, scope.newId, docId, "Field " + std::to_string(id)});
            for (int id = 1; id <= 5; ++id)
                c.cnMst.Execute("INSERT INTO TermMst (TermId, TermName) VALUES (?, ?)",
                                {9000 + id, "Term " + std::to_string(id)});
            t.Commit();
        }
        db::Transaction t(c.cnTrn);
        // The two offers the lines are gathered from, both under definition 9003; each repeats its
        // own id as TrnId and DocNo.
        for (int id : {900001, 900002})
            c.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo) "
                "VALUES (?, ?, ?, 9003, '1', ?, 77, 'Q', ?)",
                {id, scope.newId, scope.oldId, id, id});
        t.Commit();
    }

    // Builds an order in memory and leaves the saving to the caller. Two calls differ in nothing
    // but the number and the kind. The amount agrees with the lines: 50 lines of 10 at 100 make
    // 50,000.
    static orders::SalesOrder Typed(long no, int docId = orders::kSalesOrder) {
        orders::SalesOrder o;
        o.head = {.docId = docId,
                  .docPref = "BENCH",
                  .docNo = no,
                  .docDate = kv::Date::FromYmd(2024, 9, 1),
                  .partyId = kCustomer,
                  .status = "2"};
        o.customerId = kCustomer;
        o.agQDefId = 9003;
        o.docAmt = 50000;
        // Products step by seven: 1 for the first line, 8 for the second, 344 for the fiftieth, so
        // 50 lines name 50 different products, all within the 500 generated. Odd i takes offer
        // 900001 and even i 900002, 25 lines to each.
        for (int i = 0; i < kLines; ++i)
            o.lines.push_back({.srNo = i + 1,
                               .qty = 10,
                               .rate = 100,
                               .edRate = 16,
                               .taxType = "VAT",
                               .unitId = 1,
                               .prdId = 1 + (i * 7) % 500,
                               .lnkNew1Id = i % 2 ? 900001 : 900002});
        for (int id = 1; id <= 5; ++id) o.terms.push_back({.termId = 9000 + id, .value = "as agreed"});
        for (int id = 1; id <= 3; ++id)
            o.extras.push_back({.fieldId = 9000 + id, .valid = "1", .value = "V"});
        return o;
    }
};

// One company at a time: the working context holds one company's files.
// Dropped before main returns, while what the company's start set up still stands.
std::unique_ptr<Company> seededCompany;
int seededFor = 0;

// Builds a company when the kind differs from the last one built; a reference from an earlier call
// is dead after that. Benchmarks run by default in the order they are registered, so a full run
// builds three times: for sales, for purchases, and for sales again ahead of the schedule.
Company& Seeded(int docId = orders::kSalesOrder) {
    if (seededFor != docId) {
        // The old company goes first: assigning straight over it would construct the new one while
        // the old still stood.
        seededCompany.reset();
        seededCompany = std::make_unique<Company>(docId);
        seededFor = docId;
    }
    return *seededCompany;
}

// Reads the context at the call, so a call made after Seeded has changed company gets the
// connections standing then.
document::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveOrder(benchmark::State& state) {
    Company& company = Seeded();
    long no = 0;
    orders::SalesOrder o;
    // The first callback types an order with the next number and the second saves it; they share o
    // by reference, which keeps the typing out of the saving call.
    bench_data::WritesAgainstFloor(
        state, [&] { o = Company::Typed(++no); },
        [&] { return orders::SaveOrder(Files(), company.scope, o); });
    state.counters["lines"] = kLines;
}
// A save adds rows, so the count is fixed: left to the library it would vary with speed, and the
// size of the tables with it.
BENCHMARK(BM_SaveOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

// An edit beside its floor: each run edits an order saved for it just before.
void EditAgainstFloor(benchmark::State& state, Company& company, int docId) {
    long no = 100000;
    orders::SalesOrder o;
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            // The order that comes back replaces o, since it carries the key that makes the second
            // save an edit. Quantities then go from 10 to 8, so all 50 lines have a change to
            // write.
            o = orders::SaveOrder(Files(), company.scope, Company::Typed(++no, docId));
            for (orders::OrderLine& l : o.lines) l.qty = 8;
        },
        [&] { return orders::SaveOrder(Files(), company.scope, o); }, bench_data::UndoFloor::MakeAgain);
}

void BM_EditOrder(benchmark::State& state) {
    Company& company = Seeded();
    EditAgainstFloor(state, company, orders::kSalesOrder);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_EditOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SavePurchaseOrder(benchmark::State& state) {
    Company& company = Seeded(orders::kPurchaseOrder);
    long no = 0;
    orders::SalesOrder o;
    bench_data::WritesAgainstFloor(
        state, [&] { o = Company::Typed(++no, orders::kPurchaseOrder); },
        [&] { return orders::SaveOrder(Files(), company.scope, o); });
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SavePurchaseOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_EditPurchaseOrder(benchmark::State& state) {
    Company& company = Seeded(orders::kPurchaseOrder);
    EditAgainstFloor(state, company, orders::kPurchaseOrder);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_EditPurchaseOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

// What showing an order reads: its header, lines with their names, terms and
// values; beside its floor (bench/StockFloor.h's LoadAgainstFloor).
void BM_LoadPurchaseOrder(benchmark::State& state) {
    Company& company = Seeded(orders::kPurchaseOrder);
    const orders::SalesOrder o =
        orders::SaveOrder(Files(), company.scope, Company::Typed(100001, orders::kPurchaseOrder));
    bench_data::LoadAgainstFloor(
        state,
        [&] {
            bench_data::LoadedLines got;
            // An order that is not found leaves the counts as they started; the full one adds 50
            // lines and a quantity of 500.
            if (const auto loaded = orders::LoadOrder(Files(), company.scope, o.head.key))
                for (const orders::OrderLine& l : loaded->lines) {
                    ++got.lines;
                    got.qty += l.qty;
                    got.products.push_back(l.prdId);
                }
            return got;
        },
        {"SPOrd",
         "SPOrdId",
         "SPOrdDet",
         "SPOrdId",
         {{"SPOrdTerm", "SPOrdId"}, {"SpFldDet", "SPId"}, {"LnkTrn1", "TrnId"}}},
        o.head.key);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_LoadPurchaseOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

// A 30-line schedule of an open sales order, twelve monthly periods a line,
// offered under the order's two definitions, saved new.
void BM_SaveSchedule(benchmark::State& state) {
    constexpr int kSchLines = 30;
    Company& company = Seeded();
    // Turns the typed order into an open one: 30 of its 50 lines stay, and the offers are let go
    // in both places that name them, lnkNew1Id on the lines and agQDefId on the order.
    orders::SalesOrder order = Company::Typed(200000);
    order.open = true;
    order.lines.resize(kSchLines);
    for (orders::OrderLine& l : order.lines) {
        l.qty = -1;
        l.lnkNew1Id = 0;
    }
    order.agQDefId = 0;
    order.head.status = "1";
    // The result is kept because the schedule refers to the order by the key this save gives it.
    order = orders::SaveOrder(Files(), company.scope, order);
    orders::OrderSchedule typed{.docId = orders::kSalesOrder,
                                .schNo = 1,
                                .schDate = kv::Date::FromYmd(2024, 9, 1),
                                .orderKey = order.head.key,
                                .orderDate = order.head.docDate,
                                .partyId = kCustomer,
                                .fromDate = kv::Date::FromYmd(2024, 9, 1),
                                .toDate = kv::Date::FromYmd(2025, 8, 31)};
    for (int i = 0; i < kSchLines; ++i) {
        // The product is read from the saved order by position, so the save has to give back all
        // 30 lines.
        typed.lines.push_back({.srNo = i + 1, .prdId = order.lines[i].prdId, .type = "Monthly", .rate = 100});
        for (int m = 0; m < 12; ++m) {
            // Months count from September: m = 0 gives 8 % 12 + 1 = 9 in 2024, m = 4 wraps to
            // January and takes 2025, and m = 11 ends at August.
            const kv::Date first = kv::Date::FromYmd(m < 4 ? 2024 : 2025, (8 + m) % 12 + 1, 1);
            // A period runs from the 1st to the 28th, a day that February has too, so no period
            // reaches into the next. lineNo repeats the srNo of the line it belongs to.
            orders::StorePeriod(typed.periods, {.month = "m",
                                                .monthNo = first.Month(),
                                                .from = first,
                                                .to = first.AddDays(27),
                                                .qty = 5,
                                                .lineNo = i + 1});
        }
    }
    bench_data::WritesAgainstFloor(
        state, [] {},
        [&] {
            orders::SaveSchedule(Files(), company.scope, typed);
            return typed.schNo;
        });
    state.counters["lines"] = kSchLines;
    state.counters["periods"] = 12 * kSchLines;
}
BENCHMARK(BM_SaveSchedule)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the company can be dropped between the last
// benchmark and Shutdown. An unknown argument returns 1 before a company is built.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    seededCompany.reset();
    benchmark::Shutdown();
    return 0;
}
