// The drill-down browser's levels over a generated company-year of 1,000 book
// accounts and 100,000 account vouchers, each beside one grouped query of the
// same sums: the groups, the busiest account's months and its busiest month's days.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/CompanyYear.h"
#include "books/DrillDown.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kDrillFrom = kv::Date::FromYmd(2024, 4, 1), kDrillTo = kv::Date::FromYmd(2025, 3, 31);

struct DrillCompany {
    testing_support::TestCompany co;
    long long busiest = 0;
    int month = 0, year = 0;

    DrillCompany() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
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
        rs.Open(
            c.cnTrn,
            "SELECT CAST(strftime('%m', File1.DocDate) AS INTEGER), CAST(strftime('%Y', File1.DocDate) AS "
            "INTEGER) FROM File1 JOIN File2 ON File2.File1Id = File1.File1Id WHERE File1.ActId = ? OR "
            "File2.ActId = ? GROUP BY 1, 2 ORDER BY COUNT(*) DESC LIMIT 1",
            {busiest, busiest});
        month = static_cast<int>(rs[0].ToLong());
        year = static_cast<int>(rs[1].ToLong());
        std::printf("Drill-down: busiest account %lld, its busiest month %d/%d\n", busiest, month, year);
    }
    books::DrillScope Scope() const {
        const auto& c = Ctx();
        return {.cnMst = c.cnMst,
                .cnTrn = c.cnTrn,
                .newId = c.intNewId,
                .oldId = c.intOldId,
                .yearFrom = kDrillFrom,
                .yearTo = kDrillTo};
    }
};

DrillCompany& Drill() {
    static DrillCompany company;
    return company;
}

// One grouped query of the figures a level lists, for comparison.
long long DrillGrouped(const char* sql, const db::Params& params = {}) {
    db::Recordset rs;
    long long n = 0;
    for (rs.Open(Ctx().cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) ++n;
    return n;
}

void BM_DrillGroups(benchmark::State& state) {
    DrillCompany& d = Drill();
    for (auto _ : state) benchmark::DoNotOptimize(books::FillGrpList(d.Scope()));
}
BENCHMARK(BM_DrillGroups)->Unit(benchmark::kMillisecond);

void BM_DrillGroupsOneQuery(benchmark::State& state) {
    Drill();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrillGrouped(
            "SELECT GrpId, SUM(CASE WHEN ActEffect = '1' THEN Amt ELSE 0 END), SUM(CASE WHEN ActEffect = '2' "
            "THEN Amt ELSE 0 END) FROM (SELECT File1.GrpId, File1.ActEffect, File2.Amt FROM File1 JOIN File2 "
            "ON "
            "File2.File1Id = File1.File1Id UNION ALL SELECT GrpId, ActEffect, Amt FROM File2) GROUP BY "
            "GrpId"));
}
BENCHMARK(BM_DrillGroupsOneQuery)->Unit(benchmark::kMillisecond);

void BM_DrillMonths(benchmark::State& state) {
    DrillCompany& d = Drill();
    for (auto _ : state)
        benchmark::DoNotOptimize(books::FillYearList(d.Scope(), static_cast<long>(d.busiest)));
}
BENCHMARK(BM_DrillMonths)->Unit(benchmark::kMillisecond);

void BM_DrillMonthsOneQuery(benchmark::State& state) {
    DrillCompany& d = Drill();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrillGrouped(
            "SELECT strftime('%m', DocDate), SUM(CASE WHEN e = '1' THEN Amt ELSE 0 END), SUM(CASE WHEN e = "
            "'2' "
            "THEN Amt ELSE 0 END) FROM (SELECT File1.DocDate, File2.ActEffect AS e, File2.Amt FROM File1 "
            "JOIN "
            "File2 ON File2.File1Id = File1.File1Id WHERE File2.ActId = ? UNION ALL SELECT File1.DocDate, "
            "File1.ActEffect, File2.Amt FROM File1 JOIN File2 ON File2.File1Id = File1.File1Id WHERE "
            "File1.ActId = ?) GROUP BY 1",
            {d.busiest, d.busiest}));
}
BENCHMARK(BM_DrillMonthsOneQuery)->Unit(benchmark::kMillisecond);

void BM_DrillDays(benchmark::State& state) {
    DrillCompany& d = Drill();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            books::FillMonthList(d.Scope(), static_cast<long>(d.busiest), d.month, d.year));
}
BENCHMARK(BM_DrillDays)->Unit(benchmark::kMillisecond);

void BM_DrillDaysOneQuery(benchmark::State& state) {
    DrillCompany& d = Drill();
    const std::string from = kv::Date::FromYmd(d.year, d.month, 1).ToIso();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrillGrouped(
            "SELECT date(DocDate), SUM(CASE WHEN e = '1' THEN Amt ELSE 0 END), SUM(CASE WHEN e = '2' THEN "
            "Amt "
            "ELSE 0 END) FROM (SELECT File1.DocDate, File2.ActEffect AS e, File2.Amt FROM File1 JOIN File2 "
            "ON "
            "File2.File1Id = File1.File1Id WHERE File2.ActId = ? UNION ALL SELECT File1.DocDate, "
            "File1.ActEffect, File2.Amt FROM File1 JOIN File2 ON File2.File1Id = File1.File1Id WHERE "
            "File1.ActId = ?) WHERE date(DocDate) >= date(?) AND date(DocDate) < date(?, '+1 month') GROUP "
            "BY 1",
            {d.busiest, d.busiest, from, from}));
}
BENCHMARK(BM_DrillDaysOneQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
