// The stock reports over a generated company-year of 2,000 products with
// stock levels and a count on the last day for a tenth: the busiest product's
// year ledger, the busiest party's ledger of every product, the date-wise run
// of every product, the stock position, the bank statement and the movement
// by selection, each beside one set-based query of the same figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "bench/CompanyYear.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/BankStatement.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockPosition.h"
#include "stock/StockSelection.h"
#include "stock/StockValuation.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    long long busiestProduct = 0, busiestParty = 0;
    std::vector<stock::TickedProduct> products;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.productGroups = 20, .parties = 200, .stockLevels = true, .lastDayCounts = true});
        db::Recordset rs;
        rs.Open(c.cnTrn, "SELECT PrdId FROM SF2 GROUP BY PrdId ORDER BY COUNT(*) DESC LIMIT 1");
        busiestProduct = rs[0].ToLong();
        rs.Open(c.cnTrn,
                "SELECT SF1.PartyId FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE SF1.PartyId <> 0 "
                "GROUP BY SF1.PartyId ORDER BY COUNT(*) DESC LIMIT 1");
        busiestParty = rs[0].ToLong();
        for (rs.Open(c.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 ORDER BY PrdName");
             !rs.Eof(); rs.MoveNext())
            products.push_back({rs[0].ToLong(), rs[1].ToString()});
        std::printf("Company-year: %d products, %d documents, %d stock lines\n", counts.products,
                    counts.documents, counts.stockLines);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The lines of a product (or of a party) in order with the balance summed
// over them, by the stock lists: the rows a ledger writes, in one query.
long OneLedgerQuery(long long prdId, long long partyId) {
    const auto& ctx = Ctx();
    std::string in, out;
    for (const auto k : StockKinds::StockReceipts) in += (in.empty() ? "" : ",") + std::to_string(k);
    for (const auto k : StockKinds::StockIssues) out += (out.empty() ? "" : ",") + std::to_string(k);
    const std::string sql =
        "SELECT SF2.PrdId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SUM(CASE WHEN "
        "SF1.DocId "
        "IN (" +
        in + ") THEN SF2.Qty WHEN SF1.DocId IN (" + out +
        ") THEN -SF2.Qty ELSE 0 END) OVER (PARTITION BY SF2.PrdId ORDER BY SF1.DocDate, SF1.SF1Id, "
        "SF2.SF2Id) "
        "FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1 AND " +
        std::string(partyId ? "SF1.PartyId = ?" : "SF2.PrdId = ?") +
        " ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id";
    db::Recordset rs;
    long rows = 0;
    for (rs.Open(ctx.cnTrn, sql, {partyId ? partyId : prdId}); !rs.Eof(); rs.MoveNext()) ++rows;
    return rows;
}

void BM_BuildStkLdgr(benchmark::State& state) {
    const auto& c = TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock::BuildStkLdgr({.from = kFrom, .to = kTo, .prdId = c.busiestProduct}, run));
    state.counters["rows"] = static_cast<double>(stock::StkLdgrRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkLdgr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LedgerOneQuery(benchmark::State& state) {
    const auto& c = TheCompany();
    for (auto _ : state) benchmark::DoNotOptimize(OneLedgerQuery(c.busiestProduct, 0));
}
BENCHMARK(BM_LedgerOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildPrtyStkLdgr(benchmark::State& state) {
    const auto& c = TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::BuildPrtyStkLdgr(
            {.from = kFrom, .to = kTo, .partyId = c.busiestParty, .partyName = "Busiest"}, run));
    state.counters["rows"] = static_cast<double>(stock::StkLdgrRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildPrtyStkLdgr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PartyLedgerOneQuery(benchmark::State& state) {
    const auto& c = TheCompany();
    for (auto _ : state) benchmark::DoNotOptimize(OneLedgerQuery(0, c.busiestParty));
}
BENCHMARK(BM_PartyLedgerOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildStkMntDtPrd(benchmark::State& state) {
    const auto& c = TheCompany();
    for (auto _ : state) stock::BuildStkMntDtPrd(kFrom, kTo, c.products);
    state.counters["rows"] = static_cast<double>(stock::StkMntDtPrdRows(Ctx().cnWork).size());
    stock::DeleteStkMntDtPrd();
}
BENCHMARK(BM_BuildStkMntDtPrd)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every product's day sums with the running stock before each day, in one query.
void BM_DateWiseOneQuery(benchmark::State& state) {
    TheCompany();
    std::string in, out;
    for (const auto k : StockKinds::StockReceipts) in += (in.empty() ? "" : ",") + std::to_string(k);
    for (const auto k : StockKinds::StockIssues) out += (out.empty() ? "" : ",") + std::to_string(k);
    const std::string sql =
        "SELECT PrdId, Day, Change, SUM(Change) OVER (PARTITION BY PrdId ORDER BY Day) FROM (SELECT "
        "SF2.PrdId, "
        "substr(SF1.DocDate, 1, 10) AS Day, SUM(CASE WHEN SF1.DocId IN (" +
        in + ") THEN SF2.Qty WHEN SF1.DocId IN (" + out +
        ") THEN -SF2.Qty ELSE 0 END) AS Change FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE "
        "SF1.NewId "
        "= 1 AND SF1.OldId = 1 GROUP BY SF2.PrdId, Day) AS Days";
    for (auto _ : state) {
        db::Recordset rs;
        long rows = 0;
        for (rs.Open(Ctx().cnTrn, sql); !rs.Eof(); rs.MoveNext()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DateWiseOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::int64_t> AllGroups() {
    std::vector<std::int64_t> groups;
    for (int g = 1; g <= 20; ++g) groups.push_back(g);
    return groups;
}

void BM_BuildStkPos(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkPosWorkRun();
    const stock::StkPosCriteria c{.asOn = kTo, .groupIds = AllGroups()};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildStkPos(c, run));
    state.counters["rows"] = static_cast<double>(stock::StkPosRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkPos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the position: every product's stock at the day in one aggregate.
void BM_PositionOneQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) benchmark::DoNotOptimize(GetStocks(kTo, kTo, {}, Ctx().cnTrn, "CL", 1, 1));
}
BENCHMARK(BM_PositionOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildBnkStkSt(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkMntWorkRun();
    const stock::BnkStkCriteria c{.from = kFrom,
                                  .to = kTo,
                                  .groupIds = AllGroups(),
                                  .withRate = true,
                                  .basis = stock::RateBasis::RevisedPurchase,
                                  .margin = 10};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildBnkStkSt(c, run));
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildBnkStkSt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the bank statement and the selections: every product's movements in one aggregate.
void BM_MovementsOneQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock_sets::GetMovements(Ctx().cnTrn, 1, 1, kFrom, kTo, {},
                                     {StockKinds::MovementReceipts, StockKinds::MovementIssues, {}}));
}
BENCHMARK(BM_MovementsOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildStkMntByGrp(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkMntWorkRun();
    const stock::StkMntCriteria c{.from = kFrom, .to = kTo, .groupIds = AllGroups()};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildStkMntByGrp(c, run));
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkMntByGrp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildStkMntByPrd(benchmark::State& state) {
    const auto& company = TheCompany();
    std::string list;
    for (const auto& p : company.products) list += (list.empty() ? "" : ",") + std::to_string(p.id);
    report::WorkRun run = stock::StkMntWorkRun();
    const stock::StkMntCriteria c{.from = kFrom, .to = kTo};
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildStkMntByPrd(c, list, run));
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkMntByPrd)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the ledgers of many products ----

void BM_BuildStkLdgrGrp(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    for (auto _ : state) benchmark::DoNotOptimize(stock::BuildStkLdgrGrp(kFrom, kTo, AllGroups(), run));
    state.counters["rows"] = static_cast<double>(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkLdgrGrp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the group ledger: every line of every product of the groups
// with its party and running balance, written by one INSERT ... SELECT over
// the attached year and master files.
void BM_LedgerTreeInsertSelect(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    std::string in, out;
    for (const auto k : StockKinds::StockReceipts) in += (in.empty() ? "" : ",") + std::to_string(k);
    for (const auto k : StockKinds::StockIssues) out += (out.empty() ? "" : ",") + std::to_string(k);
    ctx.cnWork.Execute("ATTACH DATABASE ? AS ldgtrn", {ctx.strTrnPath});
    ctx.cnWork.Execute("ATTACH DATABASE ? AS ldgmst", {ctx.strMstPath});
    const std::string sql =
        "INSERT INTO StkLdgr (SLId, TempId, PrdId, PrdName, DocDate, DocNo, DocType, PartyName, ClStk, "
        "RctQty, "
        "IsuQty, Rate) SELECT -1, 100000000 + ROW_NUMBER() OVER (ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id, "
        "SF2.SrNo), SF2.PrdId, p.PrdName, SF1.DocDate, SF1.DocPrefix || ' ' || SF1.DocNo, '', a.ActName, "
        "SUM(CASE WHEN SF1.DocId IN (" +
        in + ") THEN SF2.Qty WHEN SF1.DocId IN (" + out +
        ") THEN -SF2.Qty ELSE 0 END) OVER (PARTITION BY SF2.PrdId ORDER BY SF1.DocDate, SF1.SF1Id, "
        "SF2.SrNo), "
        "CASE WHEN SF1.DocId IN (" +
        in + ") THEN SF2.Qty ELSE 0 END, CASE WHEN SF1.DocId IN (" + out +
        ") THEN SF2.Qty ELSE 0 END, SF2.Rate FROM ldgtrn.SF2 INNER JOIN ldgtrn.SF1 ON SF1.SF1Id = SF2.SF1Id "
        "INNER JOIN ldgmst.PrdMst p ON p.PrdId = SF2.PrdId LEFT JOIN ldgmst.ActMst a ON a.ActId = "
        "SF1.PartyId "
        "WHERE SF1.NewId = 1 AND SF1.OldId = 1 AND SF1.DocId <> 147 AND p.NewId = 1 AND p.PrdGrpId BETWEEN 1 "
        "AND "
        "20";
    for (auto _ : state) {
        {
            db::Transaction t(ctx.cnWork);
            ctx.cnWork.Execute(sql);
            t.Commit();
        }
        state.PauseTiming();
        ctx.cnWork.Execute("DELETE FROM StkLdgr WHERE SLId = -1");
        state.ResumeTiming();
    }
    ctx.cnWork.Execute("DETACH DATABASE ldgtrn");
    ctx.cnWork.Execute("DETACH DATABASE ldgmst");
}
BENCHMARK(BM_LedgerTreeInsertSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list window's lines of a 40,000-row run, read from the work table.
void BM_StkLdgrListFill(benchmark::State& state) {
    const auto& company = TheCompany();
    std::map<long long, long> lines;
    db::Recordset rs;
    for (rs.Open(Ctx().cnTrn, "SELECT PrdId, COUNT(*) FROM SF2 GROUP BY PrdId"); !rs.Eof(); rs.MoveNext())
        lines[rs[0].ToLong()] = static_cast<long>(rs[1].ToLong());
    std::vector<std::int64_t> picked;
    long rows = 0;
    for (const auto& p : company.products) {
        if (rows >= 40000) break;
        picked.push_back(p.id);
        rows += lines[p.id] + 1;
    }
    report::WorkRun run = stock::StkLdgrWorkRun();
    stock::BuildStkLdgrSel(kFrom, kTo, picked, run);
    std::size_t filled = 0;
    for (auto _ : state) {
        const auto listed = stock::StkLdgrListLines(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id()));
        filled = listed.size();
        benchmark::DoNotOptimize(filled);
    }
    state.counters["rows"] = static_cast<double>(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id()).size());
    state.counters["lines"] = static_cast<double>(filled);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_StkLdgrListFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the stock valuation ----

void BM_BuildStkVal(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::TempTbl1WorkRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock::BuildStkVal({.asOn = kTo, .basis = stock::RateBasis::LastPurchase}, run));
    state.counters["rows"] = static_cast<double>(stock::TempTbl1Rows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkVal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the valuation: every product's closing stock and last purchase
// rate in one query over the year's lines.
void BM_ValuationOneQuery(benchmark::State& state) {
    TheCompany();
    std::string in, out, purchases;
    for (const auto k : StockKinds::StockReceipts) in += (in.empty() ? "" : ",") + std::to_string(k);
    for (const auto k : StockKinds::StockIssues) out += (out.empty() ? "" : ",") + std::to_string(k);
    for (const auto k : ValuationKinds::ReportPurchases)
        purchases += (purchases.empty() ? "" : ",") + std::to_string(k);
    const std::string sql = "SELECT PrdId, SUM(CASE WHEN DocId IN (" + in + ") THEN Qty WHEN DocId IN (" +
                            out + ") THEN -Qty ELSE 0 END), MAX(CASE WHEN Newest = 1 AND DocId IN (" +
                            purchases +
                            ") THEN Rate END) FROM (SELECT SF2.PrdId, SF1.DocId, SF2.Qty, SF2.Rate, "
                            "ROW_NUMBER() OVER (PARTITION BY "
                            "SF2.PrdId, SF1.DocId IN (" +
                            purchases +
                            ") ORDER BY SF1.DocDate DESC, SF1.SF1Id DESC) AS Newest FROM SF2 INNER JOIN SF1 "
                            "ON SF1.SF1Id = SF2.SF1Id "
                            "WHERE SF1.NewId = 1 AND SF1.OldId = 1) AS Lines GROUP BY PrdId";
    for (auto _ : state) {
        db::Recordset rs;
        long rows = 0;
        for (rs.Open(Ctx().cnTrn, sql); !rs.Eof(); rs.MoveNext()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ValuationOneQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
