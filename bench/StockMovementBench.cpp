// The stock movement run over a generated company-year of 2,000 products in
// 20 main groups of 5 sub groups, two suppliers a product, 200 parties, a
// location field and 500 excess and 500 shortage documents: the run with
// value, sales, excess and shortage beside one set-based query of the same
// quantities, then the list's lines and the wide layout's rendering of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/CompanyYear.h"
#include "document/DocContext.h"
#include "platform/db/Transaction.h"
#include "platform/report/Engine.h"
#include "platform/report/ReportControl.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "shell/WorkingContext.h"
#include "stock/StockAdjust.h"
#include "stock/StockMovement.h"
#include "tests/support/TestCompany.h"

namespace {

struct Company {
    testing_support::TestCompany co;
    std::vector<std::int64_t> groups;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.productGroups = 100,
                                                             .mainGroups = 20,
                                                             .parties = 200,
                                                             .suppliersPerProduct = 2,
                                                             .locationField = true,
                                                             .adjustments = 500});
        for (int g = 1; g <= 100; ++g) groups.push_back(g);
        std::printf("Company-year: %d products, %d documents, %d stock lines, %d excess and shortage lines\n",
                    counts.products, counts.documents, counts.stockLines, counts.adjustmentLines);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

stock::StkMntCriteria Everything() {
    stock::StkMntCriteria c{.from = kv::Date::FromYmd(2024, 4, 1),
                            .to = kv::Date::FromYmd(2025, 3, 31),
                            .groupIds = TheCompany().groups,
                            .value = true,
                            .salesQty = true,
                            .excessShortage = true};
    stock::DefaultTransClasses(c.receipts, c.issues);
    return c;
}

void BM_BuildStkMnt(benchmark::State& state) {
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildStkMnt(c, run));
    state.counters["rows"] = static_cast<double>(stock::StkMntRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkMnt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every product's opening, closing, classes, sales, excess and
// shortage in the one aggregate the run reads.
void BM_OneSetQuery(benchmark::State& state) {
    TheCompany();
    const auto c = Everything();
    const auto& ctx = Ctx();
    const auto rct = stock_sets::KindsOfClasses(ctx.cnDatSet, c.receipts);
    const auto iss = stock_sets::KindsOfClasses(ctx.cnDatSet, c.issues);
    const auto sal = stock_sets::KindsOfClasses(ctx.cnDatSet, {DocIdDefTypes::Sale});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock_sets::GetMovements(ctx.cnTrn, 1, 1, c.from, c.to, {}, {rct, iss, sal}));
}
BENCHMARK(BM_OneSetQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListLines(benchmark::State& state) {
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    stock::BuildStkMnt(c, run);
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::StkMntListLines(stock::StkMntRows(Ctx().cnWork, run.Id()), false));
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ListLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderWide(benchmark::State& state) {
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    stock::BuildStkMnt(c, run);
    const auto settings = stock::StkMntSettings(c, run.Id(), "");
    for (auto _ : state)
        benchmark::DoNotOptimize(report::RenderReport(report::ReportFolder(), "rptStkMntWide.rpt", settings));
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_RenderWide)->Unit(benchmark::kMillisecond)->UseRealTime();

// An excess of 50 lines, new each time.
stock::StockAdjust Excess(long no) {
    stock::StockAdjust d;
    d.head = {
        .docId = stock::kExcessKind, .docPref = "B", .docNo = no, .docDate = kv::Date::FromYmd(2024, 9, 1)};
    for (long p = 1; p <= 50; ++p) d.lines.push_back({.prdId = p, .qty = 1.5, .unitId = 1, .rate = 10});
    return d;
}

void BM_SaveAdjustment(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    long no = 100000;
    for (auto _ : state) benchmark::DoNotOptimize(stock::SaveAdjust(Ctx().cnTrn, scope, Excess(++no)));
}
BENCHMARK(BM_SaveAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditAdjustment(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    stock::StockAdjust saved = stock::SaveAdjust(Ctx().cnTrn, scope, Excess(900000));
    for (auto _ : state) benchmark::DoNotOptimize(stock::SaveAdjust(Ctx().cnTrn, scope, saved));
}
BENCHMARK(BM_EditAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search's list over 2,000 documents of the kind.
void BM_AdjustmentSearchList(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    auto& cn = Ctx().cnTrn;
    const long have = static_cast<long>(stock::AdjustList(cn, scope, stock::kShortageKind).size());
    if (have < 2000) {
        db::Transaction t(cn);
        for (long n = have + 1; n <= 2000; ++n) {
            stock::StockAdjust d = Excess(n);
            d.head.docId = stock::kShortageKind;
            d.lines.resize(3);
            stock::SaveAdjust(cn, scope, d);
        }
        t.Commit();
    }
    for (auto _ : state) benchmark::DoNotOptimize(stock::AdjustList(cn, scope, stock::kShortageKind));
}
BENCHMARK(BM_AdjustmentSearchList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
