// The job-work figures and the material reconciliation over a generated
// company-year with 500 bills of material of 5 inputs and a busy job-work
// party: the process-out summary of 1,000 materials, the party run and the
// in-house run, each beside its floor through plain SQLite; then the
// slow-moving items of the whole year beside theirs, and the daily stock
// account of the busiest finished product.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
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

long long FirstMainGroup() {
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT MIN(PrdGrpMnId) FROM PrdGrpMn WHERE NewID = 1");
    return rs[0].ToLong();
}

// ---- the process-out summary ----

// The summary beside its floor: opening, sent and consumed of the materials
// in one query over the party's lines and the bills, and their names from one
// read of the masters, checked once figure by figure.
void BM_ProcOutSummary(benchmark::State& state) {
    TheCompany();
    std::vector<std::int64_t> materials;
    for (int m = 1; m <= kMaterials; ++m) materials.push_back(m);
    const std::string from = kFrom.ToIso().substr(0, 10), to = kTo.ToIso().substr(0, 10);
    bench_data::RawStatements trn(Ctx().cnTrn), mst(Ctx().cnMst);
    const auto in = [](std::span<const std::int16_t> kinds, int kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    struct Bill {
        std::string day;
        long long key = 0;
        double opQty = 0;
        std::vector<std::pair<long long, double>> inputs;
    };
    std::vector<stock::ProcOutRow> floorRows;
    const auto floor = [&] {
        floorRows.assign(materials.size(), {});
        sqlite3_stmt* st = mst.Bound("SELECT PrdId, PrdName FROM PrdMst WHERE PrdId BETWEEN 1 AND ?",
                                     {static_cast<long long>(kMaterials)});
        while (bench_data::RawStep(mst.Handle(), st)) {
            stock::ProcOutRow& r = floorRows[static_cast<std::size_t>(sqlite3_column_int64(st, 0) - 1)];
            r.prdId = sqlite3_column_int64(st, 0);
            r.name = bench_data::Text(st, 1);
        }
        // Every output's bills, newest first.
        std::unordered_map<long long, std::vector<Bill>> bills;
        st = mst.Bound(
            "SELECT BOM1.OPPrdId, substr(BOM1.DocDate, 1, 10), BOM1.BOM1Id, BOM1.OpQty, BOM2.IPPrdId, "
            "BOM2.IPQty "
            "FROM BOM1 INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = 1 AND BOM1.DocDate IS "
            "NOT "
            "NULL AND BOM1.OpQty <> 0 ORDER BY BOM1.OPPrdId, substr(BOM1.DocDate, 1, 10) DESC, BOM1.BOM1Id "
            "DESC");
        while (bench_data::RawStep(mst.Handle(), st)) {
            auto& of = bills[sqlite3_column_int64(st, 0)];
            if (of.empty() || of.back().key != sqlite3_column_int64(st, 2))
                of.push_back(
                    {bench_data::Text(st, 1), sqlite3_column_int64(st, 2), sqlite3_column_double(st, 3), {}});
            of.back().inputs.emplace_back(sqlite3_column_int64(st, 4), sqlite3_column_double(st, 5));
        }
        const auto at = [&](long long prd) -> stock::ProcOutRow* {
            return prd >= 1 && prd <= kMaterials ? &floorRows[static_cast<std::size_t>(prd - 1)] : nullptr;
        };
        st = trn.Bound(
            "SELECT SP.DocId, substr(SP.DocDate, 1, 10), SPDet.PrdId, SPDet.Qty FROM SP INNER JOIN SPDet ON "
            "SPDet.SPId = SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.Act1Id = ?",
            {kParty});
        while (bench_data::RawStep(trn.Handle(), st)) {
            const int kind = sqlite3_column_int(st, 0);
            const std::string day = bench_data::Text(st, 1);
            const long long prd = sqlite3_column_int64(st, 2);
            const double qty = sqlite3_column_double(st, 3);
            if (auto* r = at(prd)) {
                if (kind == 219 && day <= from) r->opening += qty;
                if (in(StockKinds::JobWorkIssues, kind) && day >= from && day <= to) r->dispatched += qty;
            }
            if (!in(StockKinds::JobWorkReceipts, kind) || day < from || day > to) continue;
            const auto it = bills.find(prd);
            if (it == bills.end()) continue;
            // Each input by the newest bill in force on the day that has it.
            std::vector<long long> seen;
            for (const Bill& b : it->second) {
                if (b.day > day) continue;
                for (const auto& [input, ipQty] : b.inputs) {
                    if (std::find(seen.begin(), seen.end(), input) != seen.end()) continue;
                    seen.push_back(input);
                    if (auto* r = at(input)) r->consumed += ipQty * qty / b.opQty;
                }
            }
        }
        return floorRows.size();
    };
    const auto program = [&] { return stock::ProcOutSummary(kParty, kFrom, kTo, materials, {}); };
    const auto rows = program();
    floor();
    int differ = rows.size() == floorRows.size() ? 0 : 1;
    for (std::size_t i = 0; differ == 0 && i < rows.size(); ++i) {
        const auto& a = rows[i];
        const auto& b = floorRows[i];
        const auto near = [](double x, double y) {
            return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
        };
        if (a.prdId != b.prdId || !near(a.opening, b.opening) || !near(a.dispatched, b.dispatched) ||
            !near(a.consumed, b.consumed)) {
            std::printf("material %lld: program %g %g %g, floor %g %g %g\n", static_cast<long long>(a.prdId),
                        a.opening, a.dispatched, a.consumed, b.opening, b.dispatched, b.consumed);
            ++differ;
        }
    }
    if (differ != 0) {
        state.SkipWithError("the floor's figures differ from the summary's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, floor);
}
BENCHMARK(BM_ProcOutSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the material reconciliation ----

// The year's stock of every product by kind from the stock sums the program
// reads (the whole months before March and March's days), and each one's
// opening, each in one grouped read.
const char* kYearSums =
    "SELECT PrdId, DocId, SUM(Qty) FROM StkSum WHERE NewID = 1 AND OldId = 1 AND ((Lvl = 1 AND Span >= "
    "'2024-04' AND Span < '2025-03') OR (Lvl = 2 AND Span >= '2025-03' AND Span <= '2025-03-31')) GROUP BY "
    "PrdId, DocId";
const char* kOpenings = "SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1 GROUP BY PrdId";

// The floor of a run (bench/StockFloor.h's RunAgainstFloor): every bill with
// its inputs in one read, the consuming lines of the period in another (the
// bill in force for each is found in memory), the party's stock lines, and
// every material's stock from the stock sums; then the run's rows written.
std::vector<bench_data::FloorRead> MRReads(bool inHouse) {
    const std::string from = kFrom.ToIso().substr(0, 10), to = kTo.ToIso().substr(0, 10);
    std::vector<bench_data::FloorRead> reads{
        {&Ctx().cnMst,
         "SELECT BOM1.BOM1Id, substr(BOM1.DocDate, 1, 10), BOM1.OPPrdId, BOM1.OpQty, BOM2.IPPrdId, "
         "BOM2.IPQty "
         "FROM BOM1 INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = 1 AND BOM1.DocDate IS "
         "NOT "
         "NULL AND BOM1.OpQty <> 0",
         {}},
        {&Ctx().cnTrn,
         "SELECT SP.DocId, SP.DocDate, SP.Act1Id, SPDet.PrdId, SPDet.Qty, SPDet.Qty2, SPDet.Rate FROM SP "
         "INNER "
         "JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND substr(SP.DocDate, 1, "
         "10) "
         "BETWEEN ? AND ? AND " +
             std::string(inHouse ? "SP.DocId IN (180, 182)"
                                 : "SP.DocId IN (199, 165, 161) AND SP.Act1Id = ?"),
         inHouse ? db::Params{from, to} : db::Params{from, to, kParty}},
        {&Ctx().cnTrn, kYearSums, {}},
        {&Ctx().cnTrn, kOpenings, {}}};
    if (inHouse)
        reads.push_back({&Ctx().cnMst,
                         "SELECT PrdMst.PrdId FROM PrdMst INNER JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = "
                         "PrdMst.PrdGrpId WHERE PrdGrpMst.PrdGrpMnId = ?",
                         {FirstMainGroup()}});
    else
        reads.push_back(
            {&Ctx().cnTrn,
             "SELECT SF2.PrdId, SF1.DocId, SF2.Qty FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE "
             "SF1.NewId = 1 AND SF1.OldId = 1 AND SF1.PartyId = ?",
             {kParty}});
    return reads;
}

void MRAgainstFloor(benchmark::State& state, const stock::MRCriteria& c, bool inHouse) {
    TheCompany();
    report::WorkRun run = stock::MRWorkRun();
    bench_data::RunAgainstFloor(
        state,
        [&] {
            if (inHouse)
                stock::BuildMRInHouse(c, run, {});
            else
                stock::BuildMRParty(c, run, {});
            return run.Id();
        },
        MRReads(inHouse), {"MR1", "MR2"}, "RptId");
    state.counters["materials"] = static_cast<double>(stock::MR1Rows(Ctx().cnWork, run.Id()).size());
    state.counters["lines"] = static_cast<double>(stock::MR2Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}

void BM_BuildMRParty(benchmark::State& state) {
    MRAgainstFloor(state, {.from = kFrom, .to = kTo, .partyId = kParty, .partyName = "Party 1"}, false);
}
BENCHMARK(BM_BuildMRParty)->Unit(benchmark::kMillisecond)->UseRealTime();

// One main group of outputs, half the products.
void BM_BuildMRInHouse(benchmark::State& state) {
    MRAgainstFloor(state, {.from = kFrom, .to = kTo, .outMainId = FirstMainGroup()}, true);
}
BENCHMARK(BM_BuildMRInHouse)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the moving items and the daily stock account ----

// Beside its floor: every product's movement and closing stock from the
// stock sums and its opening in one grouped read each, the purchase lines'
// rates in one unsorted read (the newest kept in memory), then the run's rows
// written.
void BM_MakeMovTableSlow(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::TempTbl1WorkRun();
    bench_data::RunAgainstFloor(
        state,
        [&] {
            stock::MakeMovTable({.from = kFrom, .to = kTo, .kind = stock::MovingKind::Slow}, run);
            return run.Id();
        },
        {{&Ctx().cnTrn, kYearSums, {}},
         {&Ctx().cnTrn, kOpenings, {}},
         {&Ctx().cnTrn,
          "SELECT SF2.PrdId, SF1.DocDate, SF1.SF1Id, SF2.Rate FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = "
          "SF1.SF1Id "
          "WHERE SF1.NewId = 1 AND SF1.OldId = 1 AND SF1.DocId IN (" +
              KindList(ValuationKinds::Purchases) + ")",
          {}},
         {&Ctx().cnMst, "SELECT PrdId, PrdGrpId FROM PrdMst WHERE NewId = 1", {}}},
        {"TempTbl1"}, "TempTbl1Id");
    state.counters["rows"] = static_cast<double>(stock::TempTbl1Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_MakeMovTableSlow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildDailyStock(benchmark::State& state) {
    TheCompany();
    db::Recordset rs;
    rs.Open(
        Ctx().cnTrn,
        "SELECT SPDet.PrdId FROM SPDet INNER JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.DocId IN (180, 182, "
        "161, 165) GROUP BY SPDet.PrdId ORDER BY COUNT(*) DESC LIMIT 1");
    const std::int64_t busiest = rs[0].ToLong();
    report::WorkRun run = stock::DailyStockWorkRun();
    // Beside its floor (bench/StockFloor.h's RunAgainstFloor): the product's
    // lines in order in one read, and the run's rows written.
    bench_data::RunAgainstFloor(
        state,
        [&] {
            stock::BuildDailyStock(busiest, run);
            return run.Id();
        },
        {{&Ctx().cnTrn,
          "SELECT SP.DocId, SP.DocDate, SPDet.Qty, SPDet.Rate, SPDet.ExRate, SPDet.ECessRate, "
          "SPDet.ECessVal, "
          "SPDet.HECessRate, SPDet.HECessVal, SP.DocPref, SP.DocNo FROM SP INNER JOIN SPDet ON SPDet.SPId = "
          "SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SPDet.PrdId = ? AND SP.DocId IN (180, 182, 161, "
          "165) "
          "ORDER BY substr(SP.DocDate, 1, 10), SP.SPId, SPDet.SrNo, SPDet.SPDetId",
          {static_cast<long long>(busiest)}}},
        {"TmpDStock"}, "TmpId");
    state.counters["rows"] = static_cast<double>(stock::TmpDStockRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildDailyStock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
