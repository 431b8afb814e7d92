// The production reports' builds for the whole year on a generated company
// with 500 bills of material (50 of them three levels deep) and 3,000
// production documents of 30,000 lines, each beside its floor: the reads that
// give its figures and its rows written, through plain SQLite.
#include <benchmark/benchmark.h>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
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

// Each build beside its floor (bench/StockFloor.h's RunAgainstFloor): the
// year's lines and the bills read in one query each side through plain SQLite,
// and the run's rows written by one prepared insert.
const char* kBills =
    "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.DocDate, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 "
    "INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id ORDER BY BOM1.BOM1Id, BOM2.SrNo";

void BM_ProductionBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::PrdnWorkRun();
    bench_data::RunAgainstFloor(
        state,
        [&] {
            production::BuildPrdnRun({.from = kFrom, .to = kTo}, run);
            return run.Id();
        },
        {{&Ctx().cnTrn,
          "SELECT SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.File1Id, SPDet.PrdId, SPDet.Qty, "
          "SPDet.Qty3, SPDet.Rate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId IN "
          "(179, 180, 181, 182) ORDER BY SP.DocDate, SP.SPId, SPDet.SrNo",
          {}},
         {&Ctx().cnMst, kBills, {}}},
        {"Prdn1", "Prdn2"}, "ReportId");
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ProductionBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VarianceBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::PrdVarWorkRun();
    bench_data::RunAgainstFloor(
        state,
        [&] {
            production::CalcPrdVariance({.from = kFrom, .to = kTo}, run);
            return run.Id();
        },
        {{&Ctx().cnTrn,
          "SELECT SP.DocId, SP.DocDate, SP.File1Id, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, SPDet.Qty2, "
          "SPDet.SPDetExt FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId IN (181, 182) "
          "ORDER BY SPDet.SPDetExt, SP.DocDate, SPDet.SPDetId",
          {}},
         {&Ctx().cnMst, kBills, {}}},
        {"TmpPrdVar"}, "TmpId");
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_VarianceBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The consumed lines in date order and the year's average rates in one read,
// each line's rate of its day found in memory.
void BM_ConsumptionBuild(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = production::ConsWorkRun();
    bench_data::RunAgainstFloor(
        state,
        [&] {
            production::BuildConsRun({.from = kFrom, .to = kTo}, run);
            return run.Id();
        },
        {{&Ctx().cnTrn,
          "SELECT SP.DocDate, SPDet.PrdId, SPDet.Qty FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE "
          "SP.DocId IN (179, 130) ORDER BY SP.DocDate",
          {}},
         {&Ctx().cnTrn,
          "SELECT PrdId, WTDate, WTRate FROM WTRate WHERE NewID = 1 ORDER BY PrdId, WTDate",
          {}}},
        {"Cons"}, "ConsId");
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ConsumptionBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
