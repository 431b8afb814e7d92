// The dispatch on the generated company-year of 20,000 documents: a 50-line
// dispatch for sale under "Do not allow negative stock"; the check of one
// typed quantity, the check of every line before the save, and its save and
// delete offered under two link definitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "docs/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "shell/WorkingContext.h"
#include "stores/Dispatch.h"
#include "stores/DispatchProcess.h"
#include "stores/DispatchSave.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;

struct Company {
    testing_support::TestCompany co;
    stores::Dispatch dispatch;
    const stores::DispatchSwitches refuse{"0", "1", 0};

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents, %d stock lines\n", counts.products,
                    counts.documents, counts.stockLines);
        dispatch.head.docId = stores::kDispatchSale;
        dispatch.head.docDate = kv::Date::FromYmd(2025, 3, 31);
        // Products in stock, each line taking a little of it, so every line is checked.
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (; !rs.Eof() && static_cast<int>(dispatch.lines.size()) < kLines; rs.MoveNext()) {
            const long prd = static_cast<long>(rs[0].ToLong());
            const double stock =
                GetStock(dispatch.head.docDate, dispatch.head.docDate, prd, c.cnTrn, "CL", 1, 1);
            if (stock < 1) continue;
            stores::DispatchLine l;
            l.srNo = static_cast<long>(dispatch.lines.size()) + 1;
            l.prdId = prd;
            l.prdName = rs[1].ToString();
            l.qty = 0.5;
            l.rate = 10;
            l.amount = 5;
            dispatch.lines.push_back(l);
        }
        dispatch.head.partyId = 1;
        dispatch.head.docPref = "BENCH";
        db::Transaction t(c.cnMst);
        for (int id : {9001, 9002})
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(?, 1, ?, '1', 128, '1', ?)",
                {id, "Dispatch onwards " + std::to_string(id), id == 9001 ? 165 : 125});
        t.Commit();
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// A quantity typed on the last line: its stock figure, less the other lines, and the check.
void BM_DispatchLineEntryCheck(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    const stores::DispatchLine& last = c.dispatch.lines.back();
    auto never = [](const docs::Refusal&) { return false; };
    for (auto _ : state) {
        double others = 0;
        for (std::size_t i = 0; i + 1 < c.dispatch.lines.size(); ++i)
            if (c.dispatch.lines[i].prdId == last.prdId) others += c.dispatch.lines[i].qty;
        const double stock = stores::DispatchStock(files, scope, c.dispatch, last.prdId, others);
        if (stores::CheckIssueQty(c.refuse, last.prdName, stock, last.qty, never))
            state.SkipWithError("the line was refused");
    }
}
BENCHMARK(BM_DispatchLineEntryCheck)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_CheckStockBeforeSave(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    auto never = [](const docs::Refusal&) { return false; };
    for (auto _ : state)
        if (stores::CheckStockBeforeSave(files, scope, c.dispatch, c.refuse, never))
            state.SkipWithError("a line was refused");
    state.counters["lines"] = static_cast<double>(c.dispatch.lines.size());
}
BENCHMARK(BM_CheckStockBeforeSave)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveDispatch(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    stores::Dispatch d = c.dispatch;
    long no = 100000;
    for (auto _ : state) {
        d.head.docNo = ++no;
        stores::SaveDispatch(files, scope, d, c.refuse);
    }
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_SaveDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_DeleteDispatch(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    stores::Dispatch d = c.dispatch;
    long no = 200000;
    for (auto _ : state) {
        state.PauseTiming();
        d.head.docNo = ++no;
        const long key = stores::SaveDispatch(files, scope, d, c.refuse).head.key;
        state.ResumeTiming();
        stores::DeleteDispatch(files, scope, key);
    }
}
BENCHMARK(BM_DeleteDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same lines sent for processing (130): the check before the save and the
// delete, which gives each line's issue back to the weighted averages.
stores::Dispatch ForProcessing(const Company& c) {
    stores::Dispatch d = c.dispatch;
    d.head.docId = stores::kDispatchProcess;
    d.head.docPref = "PROC";
    return d;
}

void BM_CheckProcessStock(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    const stores::Dispatch d = ForProcessing(c);
    auto never = [](const docs::Refusal&) { return false; };
    for (auto _ : state)
        if (stores::CheckProcessStock(files, scope, d, c.refuse, never))
            state.SkipWithError("a line was refused");
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_CheckProcessStock)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeleteProcessDispatch(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = docs::CurrentDocFiles();
    const auto scope = docs::CurrentDocScope();
    stores::Dispatch d = ForProcessing(c);
    long no = 300000;
    for (auto _ : state) {
        state.PauseTiming();
        d.head.docNo = ++no;
        const long key = stores::SaveDispatch(files, scope, d, c.refuse).head.key;
        state.ResumeTiming();
        stores::DeleteProcessDispatch(files, scope, key);
    }
}
BENCHMARK(BM_DeleteProcessDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
