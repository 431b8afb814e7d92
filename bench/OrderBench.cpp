// The sales order's save on a company-year of 20,000 sales orders: a 50-line
// order gathered from two offers, offered under two link definitions, with
// five terms and three extra fields, saved new and saved again edited.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CompanyYear.h"
#include "orders/OrderSave.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr long kCustomer = 31;  // the generator's first party

struct Company {
    testing_support::TestCompany co;
    docs::DocScope scope;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 500,
                                         .parties = 100,
                                         .documents = 2000,
                                         .purchaseOrders = 200,
                                         .linesPerOrder = 5,
                                         .salesOrders = 20000});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kv::Date::FromYmd(2024, 9, 1)};
        {
            db::Transaction t(c.cnMst);
            for (int id : {9001, 9002})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
                    "VALUES "
                    "(?, ?, ?, '2', 1, '1', ?)",
                    {id, scope.newId, "Order onwards " + std::to_string(id), id == 9001 ? 165 : 161});
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(9003, ?, 'Quotes to orders', '1', 77, '2', 1)",
                {scope.newId});
            for (int id = 1; id <= 3; ++id)
                c.cnMst.Execute(
                    "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                    "SpFldValid) "
                    "VALUES (?, ?, '2', 1, ?, '1')",
                    {9000 + id, scope.newId, "Field " + std::to_string(id)});
            for (int id = 1; id <= 5; ++id)
                c.cnMst.Execute("INSERT INTO TermMst (TermId, TermName) VALUES (?, ?)",
                                {9000 + id, "Term " + std::to_string(id)});
            t.Commit();
        }
        db::Transaction t(c.cnTrn);
        for (int id : {900001, 900002})
            c.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo) "
                "VALUES (?, ?, ?, 9003, '1', ?, 77, 'Q', ?)",
                {id, scope.newId, scope.oldId, id, id});
        t.Commit();
    }

    static orders::SalesOrder Typed(long no) {
        orders::SalesOrder o;
        o.head = {.docId = orders::kSalesOrder,
                  .docPref = "BENCH",
                  .docNo = no,
                  .docDate = kv::Date::FromYmd(2024, 9, 1),
                  .partyId = kCustomer,
                  .status = "2"};
        o.customerId = kCustomer;
        o.agQDefId = 9003;
        o.docAmt = 50000;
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

Company& Seeded() {
    static Company company;
    return company;
}

docs::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveOrder(benchmark::State& state) {
    Company& company = Seeded();
    long no = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const orders::SalesOrder o = Company::Typed(++no);
        state.ResumeTiming();
        orders::SaveOrder(Files(), company.scope, o);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_EditOrder(benchmark::State& state) {
    Company& company = Seeded();
    orders::SalesOrder o = orders::SaveOrder(Files(), company.scope, Company::Typed(100000));
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (orders::OrderLine& l : o.lines) l.qty = ++turn % 2 ? 8 : 9;
        state.ResumeTiming();
        o = orders::SaveOrder(Files(), company.scope, o);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_EditOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
