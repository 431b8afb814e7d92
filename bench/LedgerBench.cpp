// The account ledger over a generated company-year of 1,000 book accounts and
// 100,000 account vouchers: the year's ledger of the busiest account beside one
// ordered query of the same postings, and its list window's lines; the trial
// balance and the debtors' schedule, each beside one grouped query of the same
// figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/CompanyYear.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "books/TrialBalance.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    long long busiest = 0;
    long long postings = 0;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 10,
                                                             .productGroups = 2,
                                                             .parties = 10,
                                                             .documents = 10,
                                                             .purchaseOrders = 0,
                                                             .bookAccounts = 1000,
                                                             .bookVouchers = 100000});
        db::Recordset rs;
        rs.Open(
            c.cnTrn,
            "SELECT ActId, COUNT(*) FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = "
            "File1.File1Id UNION ALL SELECT File2.ActId FROM File2) GROUP BY ActId ORDER BY 2 DESC LIMIT 1");
        busiest = rs[0].ToLong();
        postings = rs[1].ToLong();
        std::printf("Company-year: %d book voucher lines; busiest account %lld with %lld postings\n",
                    counts.bookVoucherLines, busiest, postings);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

books::LedgerCriteria YearOf(long long actId) {
    return {.from = kFrom, .to = kTo, .actId = actId, .rate = 12.0};
}

void BM_LedgerRun(benchmark::State& state) {
    const auto c = YearOf(TheCompany().busiest);
    auto& ctx = Ctx();
    report::WorkRun run = books::LedgerWorkRun();
    long group = 0;
    for (auto _ : state) books::RunLedger(c, run, group, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    state.counters["rows"] = static_cast<double>(books::ReadLedgerRun(ctx.cnWork, run.Id()).size());
    run.Delete(ctx.cnWork);
}
BENCHMARK(BM_LedgerRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same voucher lines in one ordered query, every column of both tables read.
void BM_OneOrderedQuery(benchmark::State& state) {
    const long long act = TheCompany().busiest;
    for (auto _ : state) {
        db::Recordset rs;
        long long n = 0;
        const std::string part =
            "SELECT File1.*, File2.* FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id WHERE "
            "File1.NewId = 1 AND File1.OldId = 1 AND File1.DocDate >= ? AND File1.DocDate < ? AND ";
        const std::string from = kFrom.ToIso(), after = kTo.AddDays(1).ToIso();
        for (rs.Open(Ctx().cnTrn,
                     part + "File1.ActId = ? UNION ALL " + part +
                         "File2.ActId = ? AND File1.ActId <> ? ORDER BY DocDate, 1, File2Id",
                     {from, after, act, from, after, act, act});
             !rs.Eof(); rs.MoveNext())
            for (int f = 0; f < rs.FieldCount(); ++f) n += !rs[f].value().IsMissing();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OneOrderedQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListLines(benchmark::State& state) {
    const auto c = YearOf(TheCompany().busiest);
    auto& ctx = Ctx();
    report::WorkRun run = books::LedgerWorkRun();
    long group = 0;
    books::RunLedger(c, run, group, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            books::LedgerListLines(books::ReadLedgerRun(ctx.cnWork, run.Id()), kTo, true));
    run.Delete(ctx.cnWork);
}
BENCHMARK(BM_ListLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every account's closing balance at the year end in one grouped query.
std::size_t SetQuery(const char* accounts) {
    const std::string end = kTo.AddDays(1).ToIso();
    db::Recordset rs;
    std::size_t n = 0;
    for (rs.Open(
             Ctx().cnTrn,
             "SELECT Id, SUM(Amt) FROM (SELECT ActId AS Id, OpAmt AS Amt FROM OpBal WHERE NewId = 1 AND "
             "OldId = 1 UNION ALL SELECT ActId, CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' THEN -DocAmt "
             "ELSE 0 END FROM File1 WHERE NewId = 1 AND OldId = 1 AND DocDate < ? UNION ALL SELECT "
             "File2.ActId, CASE File2.ActEffect WHEN '1' THEN File2.Amt WHEN '2' THEN -File2.Amt ELSE 0 END "
             "FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id WHERE File1.NewId = 1 AND "
             "File1.OldId = 1 AND File1.DocDate < ?) " +
                 std::string(accounts) + " GROUP BY Id",
             {end, end});
         !rs.Eof(); rs.MoveNext())
        n += rs[1].ToDouble() != 0;
    return n;
}

void BM_TrialBalance(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    report::WorkRun run = books::BalanceWorkRun();
    for (auto _ : state) books::BuildTrialBalance(kTo, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    state.counters["rows"] =
        static_cast<double>(books::ReadBalanceRun(ctx.cnWork, run.Id(), books::BalanceOrder::Text).size());
    run.Delete(ctx.cnWork);
}
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrialBalanceSetQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) benchmark::DoNotOptimize(SetQuery(""));
}
BENCHMARK(BM_TrialBalanceSetQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DebtorsSchedule(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    report::WorkRun run = books::BalanceWorkRun();
    for (auto _ : state) {
        run.Delete(ctx.cnWork);
        books::BuildScheduleRows(kTo, 4, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    }
    state.counters["rows"] =
        static_cast<double>(books::ReadBalanceRun(ctx.cnWork, run.Id(), books::BalanceOrder::Text).size());
    run.Delete(ctx.cnWork);
}
BENCHMARK(BM_DebtorsSchedule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DebtorsGroupedQuery(benchmark::State& state) {
    TheCompany();
    // The debtors' ids as the schedule reads them, joined into the one query.
    std::string ids;
    db::Recordset rs;
    for (rs.Open(Ctx().cnMst, "SELECT ActId FROM ActMst WHERE ActGrpId = 4"); !rs.Eof(); rs.MoveNext())
        ids += (ids.empty() ? "" : ", ") + std::to_string(rs[0].ToLong());
    const std::string where = "WHERE Id IN (" + (ids.empty() ? std::string("0") : ids) + ")";
    for (auto _ : state) benchmark::DoNotOptimize(SetQuery(where.c_str()));
}
BENCHMARK(BM_DebtorsGroupedQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
