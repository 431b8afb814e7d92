// The journal register, the day book, the traditional day book and the
// accounts diagnosis over the ledger's company-year of 1,000 book accounts
// and 100,000 account vouchers, each beside its floor: one set-based
// INSERT ... SELECT of the same rows over the attached files, or one grouped
// query of the same figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/CompanyYear.h"
#include "books/Diagnosis.h"
#include "books/Registers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    kv::Date busiestDay;
    long long journals = 0;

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
        rs.Open(c.cnTrn,
                "SELECT substr(DocDate, 1, 10), COUNT(*) FROM File1 WHERE NewId = 1 AND OldId = 1 GROUP BY 1 "
                "ORDER BY 2 DESC LIMIT 1");
        busiestDay = *kv::Date::ParseIso(rs[0].ToString());
        const long long busiest = rs[1].ToLong();
        rs.Open(c.cnTrn, "SELECT COUNT(*) FROM File1 WHERE DocId IN ('64', '69') AND SttsId = '1'");
        journals = rs[0].ToLong();
        std::printf("Company-year: %d book voucher lines, %lld journal vouchers; busiest day %s with %lld\n",
                    counts.bookVoucherLines, journals, busiestDay.ToIso().c_str(), busiest);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The run built, then its rows deleted outside the timing.
template <class Build>
void TimedRuns(benchmark::State& state, Build build) {
    TheCompany();
    auto& ctx = Ctx();
    long rows = 0;
    for (auto _ : state) {
        report::WorkRun run = books::RegisterWorkRun();
        build(run);
        state.PauseTiming();
        rows = static_cast<long>(books::ReadRegisterRun(ctx.cnWork, run.Id()).size());
        run.Delete(ctx.cnWork);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// One INSERT ... SELECT of the header rows and the line rows of the vouchers
// the condition takes, over the attached year and master files.
void InsertSelect(benchmark::State& state, const std::string& condition, const std::string& order) {
    TheCompany();
    auto& ctx = Ctx();
    ctx.cnWork.Execute("ATTACH DATABASE ? AS regtrn", {ctx.strTrnPath});
    ctx.cnWork.Execute("ATTACH DATABASE ? AS regmst", {ctx.strMstPath});
    const std::string sql =
        "INSERT INTO JVTempReg (TempId, RowNo, SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, "
        "DrAmt, "
        "CrAmt) SELECT -1, ROW_NUMBER() OVER (ORDER BY " +
        order + ", k, l), DENSE_RANK() OVER (ORDER BY " + order +
        ", k), k, DocDate, No, DocId, Name, Rmk, Dr, Cr FROM (SELECT f1.File1Id AS k, 0 AS l, f1.DocDate, "
        "f1.DocPref, f1.DocNo, trim(f1.DocPref) || f1.DocNo AS No, CAST(f1.DocId AS INTEGER) AS DocId, "
        "COALESCE(a.ActName, '') AS Name, f1.DocRmk AS Rmk, CASE WHEN f1.ActEffect = '1' THEN f1.DocAmt END "
        "AS "
        "Dr, CASE WHEN f1.ActEffect = '2' THEN f1.DocAmt END AS Cr FROM regtrn.File1 f1 LEFT JOIN "
        "regmst.ActMst a ON a.ActId = f1.ActId WHERE " +
        condition +
        " UNION ALL SELECT f1.File1Id, f2.File2Id, f1.DocDate, f1.DocPref, f1.DocNo, f1.DocPref || f1.DocNo, "
        "CAST(f1.DocId AS INTEGER), COALESCE(a.ActName, ''), f1.DocRmk, CASE WHEN f1.ActEffect = '2' THEN "
        "f2.Amt "
        "END, CASE WHEN f1.ActEffect = '1' THEN f2.Amt END FROM regtrn.File1 f1 INNER JOIN regtrn.File2 f2 "
        "ON "
        "f2.File1Id = f1.File1Id LEFT JOIN regmst.ActMst a ON a.ActId = f2.ActId WHERE " +
        condition + ")";
    long long rows = 0;
    for (auto _ : state) {
        {
            db::Transaction t(ctx.cnWork);
            rows = ctx.cnWork.Execute(sql);
            t.Commit();
        }
        state.PauseTiming();
        ctx.cnWork.Execute("DELETE FROM JVTempReg WHERE TempId = -1");
        state.ResumeTiming();
    }
    ctx.cnWork.Execute("DETACH DATABASE regtrn");
    ctx.cnWork.Execute("DETACH DATABASE regmst");
    state.counters["rows"] = static_cast<double>(rows);
}

const std::string kYear =
    "f1.NewId = 1 AND f1.OldId = 1 AND f1.DocDate >= '2024-04-01' AND f1.DocDate < '2025-04-01'";

void BM_JournalRegister(benchmark::State& state) {
    TimedRuns(state, [](report::WorkRun& run) {
        books::BuildRegister(books::RegisterKind::Journal, kFrom, kTo, run, books::ContextScope());
    });
}
BENCHMARK(BM_JournalRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JournalRegisterInsertSelect(benchmark::State& state) {
    InsertSelect(state, kYear + " AND f1.SttsId = '1' AND f1.DocId IN ('64', '69')", "DocDate");
}
BENCHMARK(BM_JournalRegisterInsertSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DayBook(benchmark::State& state) {
    TimedRuns(state, [](report::WorkRun& run) {
        books::BuildDayBook({.from = kFrom, .to = kTo}, run, books::ContextScope());
    });
}
BENCHMARK(BM_DayBook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DayBookInsertSelect(benchmark::State& state) {
    InsertSelect(state, kYear, "DocDate, DocPref, DocNo");
}
BENCHMARK(BM_DayBookInsertSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TraditionalDayBookBusiestDay(benchmark::State& state) {
    const kv::Date day = TheCompany().busiestDay;
    auto& ctx = Ctx();
    report::WorkRun run = books::TraditionalWorkRun();
    for (auto _ : state) books::BuildTraditionalDayBook(day, run, books::ContextScope());
    state.counters["rows"] = static_cast<double>(books::ReadTraditionalRun(ctx.cnWork, run.Id()).size());
    run.Delete(ctx.cnWork);
}
BENCHMARK(BM_TraditionalDayBookBusiestDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Diagnosis(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    std::size_t n = 0;
    for (auto _ : state) n = books::TallyVoucherAmts(ctx.cnTrn, ctx.cnMst, 1, 1).vouchers.size();
    state.counters["vouchers"] = static_cast<double>(n);
}
BENCHMARK(BM_Diagnosis)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: each voucher's line net in one grouped query, read whole.
void BM_DiagnosisGroupedQuery(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        db::Recordset rs;
        double total = 0;
        for (rs.Open(
                 Ctx().cnTrn,
                 "SELECT File1.File1Id, File1.DocDate, File1.DocAmt, COALESCE(SUM(CASE WHEN File2.ActEffect "
                 "= File1.ActEffect THEN -File2.Amt ELSE File2.Amt END), 0) FROM File1 LEFT JOIN File2 ON "
                 "File2.File1Id = File1.File1Id WHERE File1.NewId = 1 AND File1.OldId = 1 GROUP BY "
                 "File1.File1Id ORDER BY File1.DocDate, File1.File1Id");
             !rs.Eof(); rs.MoveNext())
            total += rs[3].ToDouble() - rs[2].ToDouble();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DiagnosisGroupedQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
