// The Sales group's recalculation on a generated year of 12,000 sales bills
// and 6,000 purchase invoices, each with its voucher header and
// cross-reference: every bill loaded, worked out, written back with its
// voucher lines and settlement in the group's one transaction, rolled back
// after each run so every run meets the same year. Beside it stands its floor:
// the recalculation's own writes replayed through plain SQLite, rolled back
// too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "admin/Recalc.h"
#include "app/Forms.h"
#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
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

// The recalculation is rolled back after each run; its floor, its writes
// logged once and replayed through plain SQLite on each file, is rolled back
// too. Its first run logs the statements whose plans are printed at the end.
void BM_RecalcSalesGroup(benchmark::State& state) {
    TheYear();
    WorkingContext& c = Ctx();
    const document::DocScope scope{
        .newId = 1, .oldId = c.intOldId, .locId = 0, .userId = -1, .today = kv::Date::FromYmd(2025, 3, 31)};
    const auto recalc = [&] {
        db::Transaction outer(c.cnTrn);
        const long worked = admin::ReCalcDocs({{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, c.cnSys}, scope,
                                              admin::kRecalcSalesKinds)
                                .worked;
        outer.Rollback();
        return worked;
    };
    long worked = 0;
    bool first = true;
    bench_data::WritesAgainstFloor(
        state, [] {},
        [&] {
            if (first) {
                first = false;
                Logs() = {};
                bench_data::Recording r1(c.cnTrn, Logs().trn), r2(c.cnMst, Logs().mst),
                    r3(c.cnSet, Logs().set);
                return worked = recalc();
            }
            return worked = recalc();
        },
        bench_data::UndoFloor::RollBack);
    if (worked == 0) state.SkipWithError("the recalculation wrote nothing");
    state.counters["bills"] = static_cast<double>(worked);
}

}  // namespace

BENCHMARK(BM_RecalcSalesGroup)->Unit(benchmark::kSecond)->Iterations(1);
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
