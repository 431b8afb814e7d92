// The final accounts over the ledger's generated company-years (1,000 book
// accounts over groups of every type, 10,000 and 100,000 vouchers;
// KV_BENCH_VOUCHERS lists others): the trading and profit and loss account
// and the balance sheet with detail and typed stock values, each beside one
// grouped query of the same accounts' figures, and the profit and loss list's
// lines from its run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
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

    explicit Company(int vouchers) {
        WorkingContext& c = Ctx();
        auto size = bench_data::kBooksYear;
        size.bookVouchers = vouchers;
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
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

// One company at a time: the benchmarks of a year run together.
std::unique_ptr<Company> current;
int currentVouchers = 0;
int wanted = 100000;  // the year the running benchmark asks for

Company& TheCompany() {
    if (!current || currentVouchers != wanted) {
        current.reset();
        current = std::make_unique<Company>(wanted);
        currentVouchers = wanted;
    }
    return *current;
}

books::StatementScope Scope() {
    const auto& c = Ctx();
    return {.cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = 1, .oldId = 1};
}

// Each statement beside its floor: the balances of its accounts from the year
// start in one grouped query through plain SQLite.
void BM_ProfitLossWithDetail(benchmark::State& state) {
    const std::string ids = TheCompany().profitLoss;
    report::WorkRun run = books::StatementWorkRun();
    bench_data::RawStatements raw(Ctx().cnTrn);
    bench_data::AgainstFloor(
        state,
        [&] {
            const auto made = books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock);
            books::WriteStatement(Ctx().cnWork, run, made);
            return made.size();
        },
        [&] { return bench_data::AccountBalances(raw, ids, kTo).size(); });
    run.Delete(Ctx().cnWork);
}

// The whole work: the profit from the year start, the rows, the run and the
// partners' capitals; its floor reads the profit's accounts too.
void BM_BalanceSheetWithDetail(benchmark::State& state) {
    const std::string ids = TheCompany().profitLoss + ", " + TheCompany().balanceSheet;
    auto& c = Ctx();
    report::WorkRun run = books::StatementWorkRun();
    bench_data::RawStatements raw(c.cnTrn);
    bench_data::AgainstFloor(
        state,
        [&] {
            books::StockValues v{kOpeningStock, kClosingStock};
            v.profit = books::BalanceSheetProfit(Scope(), kFrom, kTo, v.opening, v.closing);
            const books::BalanceSheet bs = books::BalanceSheetRows(Scope(), kTo, true, v.profit, v.closing);
            books::WriteStatement(c.cnWork, run, bs.rows);
            books::SaveCapShares(c.cnSet, 1, 1, v, bs.partners);
            return bs.rows.size();
        },
        [&] { return bench_data::AccountBalances(raw, ids, kTo).size(); });
    run.Delete(c.cnWork);
}

// FrmPNL's fill less the list control: the run read back and made into lines.
void BM_ProfitLossListLines(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = books::StatementWorkRun();
    books::WriteStatement(Ctx().cnWork, run,
                          books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock));
    std::size_t lines = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = bench_data::CpuMs();
        lines = books::StatementListLines(books::ReadStatement(Ctx().cnWork, run.Id()),
                                          books::StatementKind::ProfitLoss)
                    .size();
        cpu += bench_data::CpuMs() - start;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    run.Delete(Ctx().cnWork);
}

}  // namespace

int main(int argc, char** argv) {
    bench_data::RunAtVoucherCounts(argc, argv,
                                   {{"BM_ProfitLossWithDetail", BM_ProfitLossWithDetail},
                                    {"BM_BalanceSheetWithDetail", BM_BalanceSheetWithDetail},
                                    {"BM_ProfitLossListLines", BM_ProfitLossListLines}},
                                   wanted);
    current.reset();
    return 0;
}
