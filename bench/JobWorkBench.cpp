// The job-work figures and the material reconciliation over a generated
// company-year with 500 bills of material of 5 inputs and a busy job-work
// party: the process-out summary of 1,000 materials, the party run and the
// in-house run, each beside set-based SQL of the same figures; then the
// slow-moving items of the whole year beside one query, and the daily stock
// account of the busiest finished product.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "rules/StockKinds.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/DailyStock.h"
#include "stock/JobWork.h"
#include "stock/MaterialRecon.h"
#include "stock/StockValuation.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);
constexpr long long kParty = 31;  // the generator's first party, all the job work's
constexpr int kMaterials = 1000;

struct JobWorkCompany {
    testing_support::TestCompany co;

    JobWorkCompany() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet, {.parties = 100, .bomOutputs = 500, .jobWorkDocuments = 100});
        // The floors read the year and the master file together.
        c.cnWork.Execute("ATTACH DATABASE ? AS jobtrn", {c.strTrnPath});
        c.cnWork.Execute("ATTACH DATABASE ? AS jobmst", {c.strMstPath});
        std::printf("Company-year: %d products, %d documents, %d stock lines, 500 bills\n", counts.products,
                    counts.documents, counts.stockLines);
    }
};

JobWorkCompany& TheCompany() {
    static JobWorkCompany company;
    return company;
}

std::string KindList(std::span<const std::int16_t> kinds) {
    std::string list;
    for (const auto k : kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    return list;
}

// The floors' reads, through plain SQLite on the connection's handle.
long CountRows(const db::Connection& cn, const std::string& sql, const db::Params& params = {}) {
    return static_cast<long>(bench_data::RawRows(cn, sql, params));
}

// The bills of a pair in force on a line's day: the newest dated on or
// before it, the later key on one day.
const char* kBillsInForce =
    "Bills AS (SELECT BOM1.BOM1Id, substr(BOM1.DocDate, 1, 10) AS Day, BOM1.OPPrdId, BOM1.OpQty, "
    "BOM2.IPPrdId, BOM2.IPQty FROM BOM1 INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = 1 "
    "AND BOM1.DocDate IS NOT NULL AND BOM1.OpQty <> 0) ";
std::string Newest(const std::string& day) {
    return " AND NOT EXISTS (SELECT 1 FROM Bills AS Later WHERE Later.OPPrdId = Bills.OPPrdId AND "
           "Later.IPPrdId = Bills.IPPrdId AND Later.Day <= " +
           day + " AND (Later.Day > Bills.Day OR (Later.Day = Bills.Day AND Later.BOM1Id > Bills.BOM1Id)))";
}

long long FirstMainGroup() {
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT MIN(PrdGrpMnId) FROM PrdGrpMn WHERE NewID = 1");
    return rs[0].ToLong();
}

// ---- the process-out summary ----

void BM_ProcOutSummary(benchmark::State& state) {
    TheCompany();
    std::vector<std::int64_t> materials;
    for (int m = 1; m <= kMaterials; ++m) materials.push_back(m);
    for (auto _ : state) benchmark::DoNotOptimize(stock::ProcOutSummary(kParty, kFrom, kTo, materials, {}));
}
BENCHMARK(BM_ProcOutSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening, sent and consumed of the materials in one query over the party's
// lines and the bills.
void BM_ProcOutOneQuery(benchmark::State& state) {
    TheCompany();
    const std::string sql =
        "WITH Lines AS (SELECT SP.DocId, substr(SP.DocDate, 1, 10) AS Day, SPDet.PrdId, SPDet.Qty FROM SP "
        "INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.Act1Id = ?), " +
        std::string(kBillsInForce) +
        "SELECT PrdId, SUM(Op), SUM(Iss), SUM(Cns) FROM (SELECT PrdId, CASE WHEN DocId = 219 AND Day <= ? "
        "THEN "
        "Qty ELSE 0 END AS Op, CASE WHEN DocId IN (" +
        KindList(StockKinds::JobWorkIssues) +
        ") AND Day BETWEEN ? AND ? THEN Qty ELSE 0 END AS Iss, 0 AS Cns FROM Lines UNION ALL SELECT "
        "Bills.IPPrdId, 0, 0, Bills.IPQty * Lines.Qty / Bills.OpQty FROM Lines INNER JOIN Bills ON "
        "Bills.OPPrdId = Lines.PrdId AND Bills.Day <= Lines.Day WHERE Lines.DocId IN (" +
        KindList(StockKinds::JobWorkReceipts) + ") AND Lines.Day BETWEEN ? AND ?" + Newest("Lines.Day") +
        ") AS Figures WHERE PrdId BETWEEN 1 AND ? GROUP BY PrdId";
    const std::string from = kFrom.ToIso(), to = kTo.ToIso();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRows(
            Ctx().cnWork, sql, {kParty, from, from, to, from, to, static_cast<long long>(kMaterials)}));
}
BENCHMARK(BM_ProcOutOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the material reconciliation ----

void BM_BuildMRParty(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::MRWorkRun();
    const stock::MRCriteria c{.from = kFrom, .to = kTo, .partyId = kParty, .partyName = "Party 1"};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildMRParty(c, run, {}));
    state.counters["materials"] = static_cast<double>(stock::MR1Rows(Ctx().cnWork, run.Id()).size());
    state.counters["lines"] = static_cast<double>(stock::MR2Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildMRParty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildMRInHouse(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::MRWorkRun();
    // One main group of outputs, half the products.
    const stock::MRCriteria c{.from = kFrom, .to = kTo, .outMainId = FirstMainGroup()};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildMRInHouse(c, run, {}));
    state.counters["materials"] = static_cast<double>(stock::MR1Rows(Ctx().cnWork, run.Id()).size());
    state.counters["lines"] = static_cast<double>(stock::MR2Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildMRInHouse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a run: the consuming lines with their bill in force at the
// start, and every material's stock figures in one aggregate over the year.
void MRFloor(benchmark::State& state, bool inHouse) {
    TheCompany();
    const std::string lines =
        "WITH " + std::string(kBillsInForce) +
        "SELECT Bills.IPPrdId, SP.DocId, SP.DocDate, SP.Act1Id, SPDet.PrdId, SPDet.Qty, SPDet.Qty2, "
        "SPDet.Rate, "
        "Bills.IPQty * SPDet.Qty / Bills.OpQty FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId INNER JOIN "
        "Bills ON Bills.OPPrdId = SPDet.PrdId AND Bills.Day <= ? WHERE SP.NewId = 1 AND SP.OldId = 1 AND "
        "substr(SP.DocDate, 1, 10) BETWEEN ? AND ? AND " +
        std::string(
            inHouse ? "SP.DocId IN (180, 182) AND SPDet.PrdId IN (SELECT PrdMst.PrdId FROM PrdMst INNER JOIN "
                      "PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId WHERE PrdGrpMst.PrdGrpMnId = ?)"
                    : "SP.DocId IN (199, 165, 161) AND SP.Act1Id = ?") +
        Newest("?") + " ORDER BY Bills.IPPrdId, SP.DocDate";
    const std::string stock =
        "SELECT SF2.PrdId, SUM(CASE WHEN SF1.DocId IN (" + KindList(StockKinds::StockReceipts) +
        ") THEN SF2.Qty WHEN SF1.DocId IN (" + KindList(StockKinds::StockIssues) +
        ") THEN -SF2.Qty ELSE 0 END), SUM(CASE WHEN SF1.PartyId = ? AND SF1.DocId IN (" +
        KindList(StockKinds::PartyMovementReceipts) +
        ") THEN SF2.Qty ELSE 0 END), SUM(CASE WHEN SF1.DocId IN (" + KindList(StockKinds::MovementIssues) +
        ") THEN SF2.Qty ELSE 0 END) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = 1 AND "
        "SF1.OldId = 1 AND SF2.PrdId IN (SELECT IPPrdId FROM BOM2) GROUP BY SF2.PrdId";
    const std::string from = kFrom.ToIso(), to = kTo.ToIso();
    const db::Params lineParams = inHouse ? db::Params{from, from, to, FirstMainGroup(), from}
                                          : db::Params{from, from, to, kParty, from};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountRows(Ctx().cnWork, lines, lineParams));
        benchmark::DoNotOptimize(CountRows(Ctx().cnWork, stock, {kParty}));
    }
}
void BM_MRPartyFloor(benchmark::State& state) { MRFloor(state, false); }
BENCHMARK(BM_MRPartyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_MRInHouseFloor(benchmark::State& state) { MRFloor(state, true); }
BENCHMARK(BM_MRInHouseFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the moving items and the daily stock account ----

void BM_MakeMovTableSlow(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::TempTbl1WorkRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock::MakeMovTable({.from = kFrom, .to = kTo, .kind = stock::MovingKind::Slow}, run));
    state.counters["rows"] = static_cast<double>(stock::TempTbl1Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_MakeMovTableSlow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every product's receipts, issues and closing stock and its last purchase
// rate in one query over the year's lines.
void BM_MovingOneQuery(benchmark::State& state) {
    TheCompany();
    const std::string sql =
        "SELECT PrdId, SUM(CASE WHEN DocId IN (" + KindList(StockKinds::MovementReceipts) +
        ") THEN Qty ELSE 0 END), SUM(CASE WHEN DocId IN (" + KindList(StockKinds::MovementIssues) +
        ") THEN Qty ELSE 0 END), SUM(CASE WHEN DocId IN (" + KindList(StockKinds::StockReceipts) +
        ") THEN Qty WHEN DocId IN (" + KindList(StockKinds::StockIssues) +
        ") THEN -Qty ELSE 0 END), MAX(CASE WHEN Newest = 1 AND DocId IN (" +
        KindList(ValuationKinds::Purchases) +
        ") THEN Rate END) FROM (SELECT SF2.PrdId, SF1.DocId, SF2.Qty, SF2.Rate, ROW_NUMBER() OVER (PARTITION "
        "BY "
        "SF2.PrdId, SF1.DocId IN (" +
        KindList(ValuationKinds::Purchases) +
        ") ORDER BY SF1.DocDate DESC, SF1.SF1Id DESC) AS Newest FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = "
        "SF2.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1) AS Lines GROUP BY PrdId";
    for (auto _ : state) benchmark::DoNotOptimize(CountRows(Ctx().cnTrn, sql));
}
BENCHMARK(BM_MovingOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildDailyStock(benchmark::State& state) {
    TheCompany();
    db::Recordset rs;
    rs.Open(
        Ctx().cnTrn,
        "SELECT SPDet.PrdId FROM SPDet INNER JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.DocId IN (180, 182, "
        "161, 165) GROUP BY SPDet.PrdId ORDER BY COUNT(*) DESC LIMIT 1");
    const std::int64_t busiest = rs[0].ToLong();
    report::WorkRun run = stock::DailyStockWorkRun();
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildDailyStock(busiest, run));
    state.counters["rows"] = static_cast<double>(stock::TmpDStockRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildDailyStock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
