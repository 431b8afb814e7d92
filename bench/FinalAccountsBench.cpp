// The final accounts over the ledger's generated company-year (1,000 book
// accounts over groups of every type, 100,000 vouchers): the trading and
// profit and loss account and the balance sheet with detail and typed stock
// values, each beside one grouped query of the same accounts' figures, and
// the profit and loss list's lines from its run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/CompanyYear.h"
#include "books/FinalAccounts.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);
constexpr double kOpeningStock = 125000, kClosingStock = 98000;

struct Company {
    testing_support::TestCompany co;
    std::string profitLoss, balanceSheet;  // the accounts of each statement's groups, as an id list

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, bench_data::kBooksYear);
        db::Recordset rs;
        for (rs.Open(c.cnMst,
                     "SELECT ActId, ActGrpType IN ('PURC', 'SALE', 'EXPN', 'INCO') FROM ActMst INNER JOIN "
                     "ActGrpMst ON ActGrpMst.ActGrpId = ActMst.ActGrpId");
             !rs.Eof(); rs.MoveNext()) {
            std::string& ids = rs[1].ToLong() ? profitLoss : balanceSheet;
            ids += (ids.empty() ? "" : ", ") + std::to_string(rs[0].ToLong());
        }
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

books::StatementScope Scope() {
    const auto& c = Ctx();
    return {.cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = 1, .oldId = 1};
}

void BM_ProfitLossWithDetail(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = books::StatementWorkRun();
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto made = books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock);
        books::WriteStatement(Ctx().cnWork, run, made);
        rows = made.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ProfitLossWithDetail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the statement's accounts' balances from the year start in one grouped query.
void BM_ProfitLossFigures(benchmark::State& state) {
    const std::string ids = TheCompany().profitLoss;
    for (auto _ : state) benchmark::DoNotOptimize(bench_data::AccountBalances(Ctx().cnTrn, ids, kTo).size());
}
BENCHMARK(BM_ProfitLossFigures)->Unit(benchmark::kMillisecond)->UseRealTime();

// OK's whole work: the profit from the year start, the rows, the run and the partners' capitals.
void BM_BalanceSheetWithDetail(benchmark::State& state) {
    TheCompany();
    auto& c = Ctx();
    report::WorkRun run = books::StatementWorkRun();
    std::size_t rows = 0;
    for (auto _ : state) {
        books::StockValues v{kOpeningStock, kClosingStock};
        v.profit = books::BalanceSheetProfit(Scope(), kFrom, kTo, v.opening, v.closing);
        const books::BalanceSheet bs = books::BalanceSheetRows(Scope(), kTo, true, v.profit, v.closing);
        books::WriteStatement(c.cnWork, run, bs.rows);
        books::SaveCapShares(c.cnSet, 1, 1, v, bs.partners);
        rows = bs.rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    run.Delete(c.cnWork);
}
BENCHMARK(BM_BalanceSheetWithDetail)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both statements' accounts: the balance sheet reads the profit's accounts too.
void BM_BalanceSheetFigures(benchmark::State& state) {
    const std::string ids = TheCompany().profitLoss + ", " + TheCompany().balanceSheet;
    for (auto _ : state) benchmark::DoNotOptimize(bench_data::AccountBalances(Ctx().cnTrn, ids, kTo).size());
}
BENCHMARK(BM_BalanceSheetFigures)->Unit(benchmark::kMillisecond)->UseRealTime();

// FrmPNL's fill less the list control: the run read back and made into lines.
void BM_ProfitLossListLines(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = books::StatementWorkRun();
    books::WriteStatement(Ctx().cnWork, run,
                          books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock));
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = books::StatementListLines(books::ReadStatement(Ctx().cnWork, run.Id()),
                                          books::StatementKind::ProfitLoss)
                    .size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_ProfitLossListLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
