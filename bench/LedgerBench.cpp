// The account ledger over a generated company-year of 1,000 book accounts and
// 100,000 account vouchers: the year's ledger of the busiest account beside one
// ordered query of the same postings, and its list window's lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/CompanyYear.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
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

}  // namespace

BENCHMARK_MAIN();
