// The account ledger over a generated company-year of 1,000 book accounts and
// 100,000 account vouchers: the year's ledger of the busiest account beside one
// ordered query of the same postings, and its list window's lines; the trial
// balance and the debtors' schedule, each beside one grouped query of the same
// figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/CompanyYear.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "books/TrialBalance.h"
#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    long long busiest = 0;
    long long postings = 0;
    long long debtors = 0;  // the group of the most accounts, for the schedule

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
        rs.Open(c.cnMst,
                "SELECT ActGrpId FROM ActMst WHERE ActGrpId <> 0 GROUP BY ActGrpId ORDER BY COUNT(*) DESC");
        debtors = rs[0].ToLong();
        std::printf("Company-year: %d book voucher lines; busiest account %lld with %lld postings\n",
                    counts.bookVoucherLines, busiest, postings);
        if (const char* journal = std::getenv("KV_BENCH_JOURNAL")) WriteJournal(journal);
        if (const char* balances = std::getenv("KV_BENCH_BALANCES")) WriteBalances(balances);
    }

    // The same opening balances and vouchers as a plain-text accounting
    // journal, each account as "A" and its id, so other tools can total them.
    static void WriteJournal(const char* path) {
        std::ofstream out(path);
        const auto amount = [](double a) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", a);
            return std::string(text);
        };
        db::Recordset rs;
        double opening = 0;
        out << kFrom.Format("yyyy/MM/dd") << " Opening balances\n";
        for (rs.Open(Ctx().cnTrn,
                     "SELECT ActId, OpAmt FROM OpBal WHERE NewId = 1 AND OldId = 1 ORDER BY OpBalId");
             !rs.Eof(); rs.MoveNext()) {
            out << "    A" << rs[0].ToLong() << "  " << amount(rs[1].ToDouble()) << "\n";
            opening += rs[1].ToDouble();
        }
        out << "    Opening  " << amount(-opening) << "\n\n";
        long long voucher = 0;
        double sum = 0;
        const auto close = [&] {
            // A voucher whose lines do not make up its amount keeps the rest apart.
            if (voucher != 0 && amount(sum) != "0.00" && amount(sum) != "-0.00")
                out << "    Residual  " << amount(-sum) << "\n";
            if (voucher != 0) out << "\n";
        };
        for (rs.Open(Ctx().cnTrn,
                     "SELECT File1.File1Id, File1.DocDate, File1.ActId, File1.ActEffect, File1.DocAmt, "
                     "File2.ActId, "
                     "File2.ActEffect, File2.Amt FROM File1 LEFT JOIN File2 ON File2.File1Id = File1.File1Id "
                     "WHERE "
                     "File1.NewId = 1 AND File1.OldId = 1 ORDER BY File1.File1Id, File2.File2Id");
             !rs.Eof(); rs.MoveNext()) {
            const auto signedAmount = [](const std::string& effect, double a) {
                return effect == "1" ? a : effect == "2" ? -a : 0.0;
            };
            if (rs[0].ToLong() != voucher) {
                close();
                voucher = rs[0].ToLong();
                sum = signedAmount(rs[3].ToString(), rs[4].ToDouble());
                out << rs[1].ToDate().Format("yyyy/MM/dd") << " Voucher " << voucher << "\n";
                out << "    A" << rs[2].ToLong() << "  " << amount(sum) << "\n";
            }
            if (rs[5].value().IsMissing()) continue;
            const double line = signedAmount(rs[6].ToString(), rs[7].ToDouble());
            sum += line;
            out << "    A" << rs[5].ToLong() << "  " << amount(line) << "\n";
        }
        close();
    }

    // Every account's closing balance as the trial balance takes it: "A" and the id, a tab, the amount.
    static void WriteBalances(const char* path) {
        std::ofstream out(path);
        for (const auto& [id, balance] : GetActBals(kTo, "CL", Ctx().cnTrn, 1, 1)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", balance);
            out << "A" << id << "\t" << text << "\n";
        }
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

// Every account's closing balance at the year end in one grouped query, each
// part summed by account first, the lines in account order; ids: a list of
// accounts each part is narrowed to, or "" for all. The headers' year is kept
// out of the index choice (sampled statistics favour the groups' year index);
// all the lines look their headers up in one set of the year's headers, the
// lines of named accounts each theirs by key.
std::size_t SetQuery(const std::string& ids) {
    const std::string end = kTo.AddDays(1).ToIso();
    const auto only = [&](const char* column) {
        return ids.empty() ? std::string() : std::string(" AND ") + column + " IN (" + ids + ")";
    };
    const std::string lines =
        ids.empty()
            ? "FROM File2 WHERE +File2.File1Id IN (SELECT File1Id FROM File1 WHERE +NewId = 1 AND "
              "+OldId = 1 AND DocDate < ?)"
            : "FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND +File1.NewId = 1 AND "
              "+File1.OldId = 1 AND File1.DocDate < ?" +
                  only("File2.ActId");
    db::Recordset rs;
    std::size_t n = 0;
    for (rs.Open(
             Ctx().cnTrn,
             "SELECT Id, SUM(Amt) FROM (SELECT ActId AS Id, SUM(OpAmt) AS Amt FROM OpBal WHERE NewId = 1 AND "
             "OldId = 1" +
                 only("ActId") +
                 " GROUP BY ActId UNION ALL SELECT ActId, SUM(CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' "
                 "THEN -DocAmt ELSE 0 END) FROM File1 WHERE +NewId = 1 AND +OldId = 1 AND DocDate < ?" +
                 only("ActId") +
                 " GROUP BY ActId UNION ALL SELECT File2.ActId, SUM(CASE File2.ActEffect WHEN '1' THEN "
                 "File2.Amt WHEN '2' THEN -File2.Amt ELSE 0 END) " +
                 lines + " GROUP BY File2.ActId) GROUP BY Id",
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
        books::BuildScheduleRows(kTo, TheCompany().debtors, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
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
    for (rs.Open(Ctx().cnMst, "SELECT ActId FROM ActMst WHERE ActGrpId = ?", {TheCompany().debtors});
         !rs.Eof(); rs.MoveNext())
        ids += (ids.empty() ? "" : ", ") + std::to_string(rs[0].ToLong());
    for (auto _ : state) benchmark::DoNotOptimize(SetQuery(ids.empty() ? "0" : ids));
}
BENCHMARK(BM_DebtorsGroupedQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
