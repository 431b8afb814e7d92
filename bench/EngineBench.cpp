// The two storage engines side by side: the save of a 50-line debtor's sales
// bill on a generated year of 5,000 documents (KV_BENCH_DOCUMENTS another
// size), and the trial balance on a year of 1,000 book accounts and 10,000
// account vouchers (the first figure of KV_BENCH_VOUCHERS another), each on
// SQLite files and, when KV_PG names a database server, on its schemas. The
// times are wall times: on the server most of the work is the server's, not
// this process's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "billwise/Plan.h"
#include "books/TrialBalance.h"
#include "platform/db/Connection.h"
#include "sales/BillSave.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr long kDebtor = 32;  // the generator's second party, in Sundry Debtors
constexpr int kLines = 50;
const kv::Date kTo = kv::Date::FromYmd(2025, 3, 31);

enum class YearKind { Sales, Books };

int BookVouchers() {
    const char* env = std::getenv("KV_BENCH_VOUCHERS");
    const int n = env && *env ? std::atoi(env) : 0;
    return n > 0 ? n : 10000;
}

// One company at a time, made on its engine when first asked for.
struct Company {
    testing_support::TestCompany co;

    explicit Company(YearKind kind) {
        WorkingContext& c = Ctx();
        const double start = bench_data::CpuMs();
        const auto began = std::chrono::steady_clock::now();
        bench_data::CompanyYearCounts counts;
        if (kind == YearKind::Sales) {
            counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                     {.documents = bench_data::DocumentsOr(5000)});
        } else {
            bench_data::CompanyYearSize size = bench_data::kBooksYear;
            size.bookVouchers = BookVouchers();
            counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
        }
        std::printf(
            "%s year on %s: %d documents, %d stock lines, %d book voucher lines, made in %.1f s "
            "(%.1f s of this process)\n",
            kind == YearKind::Sales ? "Sales" : "Books", db::UsesServer() ? "the server" : "SQLite",
            counts.documents, counts.stockLines, counts.bookVoucherLines,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
            (bench_data::CpuMs() - start) / 1000);
    }
};

std::unique_ptr<Company> current;
YearKind currentKind = YearKind::Sales;

Company& TheCompany(YearKind kind) {
    if (!current || currentKind != kind) {
        current.reset();
        current = std::make_unique<Company>(kind);
        currentKind = kind;
    }
    return *current;
}

document::DocScope Scope() {
    return {.newId = 1, .oldId = 1, .locId = 0, .userId = -1, .today = kv::Date::FromYmd(2024, 11, 15)};
}

// 50 products, 2 at 100 each.
sales::SalesBill Bill(long no) {
    sales::SalesBill b;
    b.head.docPref = "E";
    b.head.docNo = no;
    b.head.docDate = kv::Date::FromYmd(2024, 11, 15);
    b.head.partyId = kDebtor;
    b.partyGroupId = 4;
    b.dueDays = "30";
    for (int i = 1; i <= kLines; ++i) {
        sales::SalesLine l;
        l.srNo = i;
        l.prdId = i * 37;
        l.unitId = 1;
        l.qty = 2;
        l.rate = 100;
        l.amount = 200;
        b.lines.push_back(l);
        b.gross += l.amount;
    }
    b.net = b.gross;
    return b;
}

// Each iteration saves a new bill of the next number: its one transaction, commit included.
void SaveBill(benchmark::State& state) {
    TheCompany(YearKind::Sales);
    WorkingContext& c = Ctx();
    long no = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = Bill(++no);
        const double before = bench_data::CpuMs();
        state.ResumeTiming();
        const billwise::Plan plan =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Scope(), bill, kDebtor), 1);
        sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), bill, plan);
        cpu += bench_data::CpuMs() - before;
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

// The trial balance at the year end, built into the work file and read back.
void TrialBalance(benchmark::State& state) {
    TheCompany(YearKind::Books);
    WorkingContext& c = Ctx();
    report::WorkRun run = books::BalanceWorkRun();
    std::size_t rows = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = bench_data::CpuMs();
        books::BuildTrialBalance(kTo, run, c.cnTrn, c.cnMst, c.cnWork, 1, 1);
        rows = books::ReadBalanceRun(c.cnWork, run.Id(), books::BalanceOrder::Text).size();
        cpu += bench_data::CpuMs() - before;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    run.Delete(c.cnWork);
}

// The benchmarks on the engine KV_PG chooses, each named with it.
void Run(int argc, char** argv) {
    const std::string engine = db::UsesServer() ? "server" : "sqlite";
    benchmark::RegisterBenchmark(("BM_SaveBill/" + engine).c_str(), SaveBill)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark(("BM_TrialBalance/" + engine).c_str(), TrialBalance)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
}

}  // namespace

// SQLite first, in a process of its own (the test support keeps one engine a
// process), then the server when KV_PG names one.
int main(int argc, char** argv) {
    if (!db::UsesServer()) {
        Run(argc, argv);
        return 0;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        unsetenv("KV_PG");
        Run(argc, argv);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Run(argc, argv);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
