// The merge of another desk's data folder into an empty company: the
// generated year (1,000 accounts with balances, 2,000 products with groups and
// rates, opening stock) as the source; masters, balances and stock merged,
// then merged again, each beside INSERT ... SELECT over ATTACH of the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "admin/merge/MergeRun.h"
#include "admin/merge/TransMerge.h"
#include "bench/CompanyYear.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestCompany;

TempFolder& Source() {
    static TempFolder folder;
    static const bool written = [] {
        TestCompany co;
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 2000,
                                                             .productGroups = 20,
                                                             .parties = 100,
                                                             .documents = 10,
                                                             .purchaseOrders = 0,
                                                             .openingShare = 1.0,
                                                             .bookAccounts = 1000});
        bench_data::WriteSourceFolder(c.cnSys, c.cnMst, c.cnTrn, folder.path().string());
        std::printf("Source: %d products, %d opening lines, 1,000 book accounts\n", counts.products,
                    counts.openingLines);
        return true;
    }();
    (void)written;
    return folder;
}

merge::MergeOutcome MergeOnce(TestCompany& co) {
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    merge::ChooseSource(r, Source().path(), 1, 1);
    auto out = merge::RunMerge(r, {true, {7, 8}}, co.path("KMerge.log"), "source", "bench");
    merge::CloseSource(r);
    if (out.kind != merge::MergeOutcome::Merged) std::printf("merge failed: %s\n", out.Message().c_str());
    return out;
}

void BM_MergeIntoEmptyCompany(benchmark::State& state) {
    Source();
    for (auto _ : state) {
        state.PauseTiming();
        auto co = std::make_unique<TestCompany>();
        state.ResumeTiming();
        MergeOnce(*co);
        state.PauseTiming();
        state.counters["accounts"] =
            static_cast<double>(co->count(TestCompany::kMst, "SELECT count(*) FROM ActMst"));
        state.counters["products"] =
            static_cast<double>(co->count(TestCompany::kMst, "SELECT count(*) FROM PrdMst"));
        state.counters["balances"] =
            static_cast<double>(co->count(TestCompany::kTrn, "SELECT count(*) FROM OpBal"));
        co.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeIntoEmptyCompany)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MergeAgain(benchmark::State& state) {
    Source();
    for (auto _ : state) {
        state.PauseTiming();
        auto co = std::make_unique<TestCompany>();
        MergeOnce(*co);
        state.ResumeTiming();
        MergeOnce(*co);
        state.PauseTiming();
        co.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same rows copied set-wise, keys and references as they are.
void BM_AttachInsertSelect(benchmark::State& state) {
    Source();
    for (auto _ : state) {
        state.PauseTiming();
        auto co = std::make_unique<TestCompany>();
        WorkingContext& c = Ctx();
        state.ResumeTiming();
        c.cnMst.Execute("ATTACH DATABASE ? AS src", {(Source().path() / TestCompany::kMst).string()});
        {
            db::Transaction t(c.cnMst);
            for (const char* table :
                 {"ActGrpMst", "ActMst", "ActDet", "UnitMst", "PrdGrpMn", "PrdGrpMst", "PrdMst", "PrdMst1",
                  "PrdMst2", "PrdMst3", "PrdMst4", "PrdMst5", "PrtyWRate", "PrdSource"}) {
                // The delivered rows both files hold are passed over.
                c.cnMst.Execute(std::string("INSERT OR IGNORE INTO main.") + table + " SELECT * FROM src." +
                                table);
            }
            t.Commit();
        }
        c.cnMst.Execute("DETACH DATABASE src");
        c.cnTrn.Execute("ATTACH DATABASE ? AS src", {(Source().path() / TestCompany::kTrn).string()});
        {
            db::Transaction t(c.cnTrn);
            c.cnTrn.Execute("INSERT INTO main.OpBal SELECT * FROM src.OpBal");
            c.cnTrn.Execute("INSERT INTO main.OpStk SELECT * FROM src.OpStk");
            t.Commit();
        }
        c.cnTrn.Execute("DETACH DATABASE src");
        state.PauseTiming();
        co.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AttachInsertSelect)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
