// The production reports' builds for the whole year on a generated company
// with 500 bills of material (50 of them three levels deep) and 3,000
// production documents of 30,000 lines, each beside one set-based query that
// reads the same figures, so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/PdnReports.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 2000,
                                         .parties = 100,
                                         .documents = 5000,
                                         .purchaseOrders = 200,
                                         .bomOutputs = 500,
                                         .deepBills = 50,
                                         .productionDocuments = 3000});
        // A year of average rates: one row a month of every tenth product.
        db::Transaction t(c.cnTrn);
        long key = 0;
        for (int m = 0; m < 12; ++m)
            for (int p = 10; p <= 2000; p += 10)
                c.cnTrn.Execute(
                    "INSERT INTO WTRate (WTRId, NewID, WTDate, PrdId, WTRate, BalQty) VALUES (?, 1, ?, ?, ?, "
                    "100)",
                    {++key, kFrom.AddMonths(m), p, 10.0 + m});
        t.Commit();
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_ProductionBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::PrdnWorkRun();
    for (auto _ : state) production::BuildPrdnRun({.from = kFrom, .to = kTo}, run);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ProductionBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The production figures in one query each side: the year's receipt and
// issue lines, and every bill's inputs.
void BM_ProductionQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        db::Recordset lines, bills;
        lines.Open(
            Ctx().cnTrn,
            "SELECT SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.File1Id, SPDet.PrdId, SPDet.Qty, "
            "SPDet.Qty3, SPDet.Rate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId IN "
            "(179, 180, 181, 182) ORDER BY SP.DocDate, SP.SPId, SPDet.SrNo");
        bills.Open(
            Ctx().cnMst,
            "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.DocDate, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 "
            "INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id ORDER BY BOM1.BOM1Id, BOM2.SrNo");
        benchmark::DoNotOptimize(bench_data::Drain(lines) + bench_data::Drain(bills));
    }
}
BENCHMARK(BM_ProductionQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VarianceBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::PrdVarWorkRun();
    for (auto _ : state) production::CalcPrdVariance({.from = kFrom, .to = kTo}, run);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_VarianceBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VarianceQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        db::Recordset lines, bills;
        lines.Open(
            Ctx().cnTrn,
            "SELECT SP.DocId, SP.DocDate, SP.File1Id, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, SPDet.Qty2, "
            "SPDet.SPDetExt FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId IN (181, 182) "
            "ORDER BY SPDet.SPDetExt, SP.DocDate, SPDet.SPDetId");
        bills.Open(
            Ctx().cnMst,
            "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 INNER JOIN "
            "BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id ORDER BY BOM1.BOM1Id, BOM2.SrNo");
        benchmark::DoNotOptimize(bench_data::Drain(lines) + bench_data::Drain(bills));
    }
}
BENCHMARK(BM_VarianceQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConsumptionBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::ConsWorkRun();
    for (auto _ : state) production::BuildConsRun({.from = kFrom, .to = kTo}, run);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ConsumptionBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each consumed line with the average rate of its day, in one query.
void BM_ConsumptionQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(
            Ctx().cnTrn,
            "SELECT SP.DocDate, SPDet.PrdId, SPDet.Qty, (SELECT W.WTRate FROM WTRate W WHERE W.PrdId = "
            "SPDet.PrdId AND W.NewID = 1 AND substr(W.WTDate, 1, 10) <= substr(SP.DocDate, 1, 10) ORDER BY "
            "W.WTDate DESC LIMIT 1) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId IN (179, "
            "130) ORDER BY SP.DocDate");
        benchmark::DoNotOptimize(bench_data::Drain(rs));
    }
}
BENCHMARK(BM_ConsumptionQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
