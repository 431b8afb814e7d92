// The Sales group's recalculation on a generated year of 12,000 sales bills
// and 6,000 purchase invoices, each with its voucher header and
// cross-reference: every bill loaded, worked out, written back with its
// voucher lines and settlement in the group's one transaction, rolled back
// after each run so every run meets the same year. Beside it stands one
// set-based query of the same bills' figures (lines summed per bill), the
// floor of reading them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "admin/Recalc.h"
#include "app/Forms.h"
#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

struct Year {
    testing_support::TestCompany co;

    Year() {
        app::BindBillRecalcs();
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.documents = 100, .purchaseOrders = 0, .taxedSales = 12000, .taxedPurchases = 6000});
        // A voucher header and its cross-reference for every taxed bill, as a save leaves them.
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, "
            "ActEffect, "
            "DocAmt) SELECT SPId, DocId, NewID, OldId, '1', DocPref, DocNo, DocDate, Act1Id, CASE DocId WHEN "
            "170 "
            "THEN '2' ELSE '1' END, 0 FROM SP WHERE SPId >= ?",
            {bench_data::kFirstTaxedDoc});
        c.cnTrn.Execute(
            "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) SELECT SPId, 19, 1, "
            "SPId, "
            "SPId FROM SP WHERE SPId >= ?",
            {bench_data::kFirstTaxedDoc});
        t.Commit();
        std::printf("Year: %d taxed lines\n", counts.taxedLines);
    }
};

// What the runs prepared on each file, for the plans that walk a whole table.
struct StatementLogs {
    bench_data::StatementLog trn, mst, set;
};
StatementLogs& Logs() {
    static StatementLogs logs;
    return logs;
}

Year& TheYear() {
    static auto year = std::make_unique<Year>();
    return *year;
}

void BM_RecalcSalesGroup(benchmark::State& state) {
    TheYear();
    WorkingContext& c = Ctx();
    const document::DocScope scope{
        .newId = 1, .oldId = c.intOldId, .locId = 0, .userId = -1, .today = kv::Date::FromYmd(2025, 3, 31)};
    long worked = 0;
    for (auto _ : state) {
        bench_data::Recording trn(c.cnTrn, Logs().trn), mst(c.cnMst, Logs().mst), set(c.cnSet, Logs().set);
        db::Transaction outer(c.cnTrn);
        worked = admin::ReCalcDocs({{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, c.cnSys}, scope,
                                   admin::kRecalcSalesKinds)
                     .worked;
        state.PauseTiming();
        outer.Rollback();
        state.ResumeTiming();
    }
    state.counters["bills"] = static_cast<double>(worked);
}

void BM_SalesFiguresOneQuery(benchmark::State& state) {
    TheYear();
    WorkingContext& c = Ctx();
    long rows = 0;
    for (auto _ : state) {
        rows = static_cast<long>(bench_data::RawRows(
            c.cnTrn,
            "SELECT SP.SPId, sum(SPDet.Qty * SPDet.Rate), sum(SPDet.Disc1Val), sum(SPDet.EDVal), "
            "sum(SPDet.STax1Val), SP.DiscVal, SP.RoundUp FROM SP JOIN SPDet ON SPDet.SPId = SP.SPId WHERE "
            "SP.NewID = 1 AND SP.OldId = ? AND SP.DocId = 165 GROUP BY SP.SPId ORDER BY SP.SPId",
            {c.intOldId}));
    }
    state.counters["bills"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_RecalcSalesGroup)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SalesFiguresOneQuery)->Unit(benchmark::kMillisecond)->Iterations(5);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Logs().trn.ran.empty()) {
        WorkingContext& c = Ctx();
        bench_data::PrintScans(c.cnTrn, Logs().trn.ran, "the recalculation on the year file");
        bench_data::PrintScans(c.cnMst, Logs().mst.ran, "the recalculation on the master file");
        bench_data::PrintScans(c.cnSet, Logs().set.ran, "the recalculation on the settings file");
    }
    return 0;
}
