// The two storage engines side by side: the save of a 50-line debtor's sales
// bill on a generated year of 5,000 documents (KV_BENCH_DOCUMENTS another
// size), and the trial balance on a year of 1,000 book accounts and 10,000
// account vouchers (the first figure of KV_BENCH_VOUCHERS another), each on
// SQLite files and, when KV_PG names a database server, on its schemas; and
// the year runs on a year of 2,000 documents with offers, 200 book accounts,
// 5,000 account vouchers and 200 taxed sales bills (KV_BENCH_RECALC another
// number) with their vouchers: the Sales group's recalculation (every
// sales-side bill of the year, some 950), the new year with every carry and
// the weighted-rate rebuild, each the median of three runs; and eight desks
// saving bills at once, in saves a second. The save and each
// run print the statements they ran on each of the open year's files. The times are wall times: on the server
// most of the work is the server's, not this process's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "admin/Recalc.h"
#include "admin/StockRates.h"
#include "admin/YearCarries.h"
#include "admin/YearGeneration.h"
#include "app/Forms.h"
#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "billwise/Plan.h"
#include "books/TrialBalance.h"
#include "platform/db/Connection.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "sales/BillSave.h"
#include "shell/WorkingContext.h"
#include "tests/support/SecondDesk.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr long kDebtor = 32;  // the generator's second party, in Sundry Debtors
constexpr int kLines = 50;
const kv::Date kTo = kv::Date::FromYmd(2025, 3, 31);

enum class YearKind { Sales, Books, Runs };

int RecalcBills() {
    const char* env = std::getenv("KV_BENCH_RECALC");
    const int n = env && *env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

// The statements run on each of the company's files while it lives.
class Counting {
public:
    Counting() {
        WorkingContext& c = Ctx();
        for (auto [cn, n] :
             {std::pair{&c.cnTrn, &trn_}, {&c.cnMst, &mst_}, {&c.cnSet, &set_}, {&c.cnWork, &work_}}) {
            db::Observe(*cn, n);
            files_.push_back(cn);
        }
    }
    ~Counting() {
        for (db::Connection* cn : files_) db::Observe(*cn, nullptr);
    }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    void Print(const char* what) const {
        std::printf("Statements of %s on %s: year file %ld, masters %ld, settings %ld, work %ld, in all %ld",
                    what, db::UsesServer() ? "the server" : "SQLite", trn_.n, mst_.n, set_.n, work_.n,
                    trn_.n + mst_.n + set_.n + work_.n);
        if (db::UsesServer()) std::printf("; round trips %ld", db::ServerRoundTrips() - trips_);
        std::printf("\n");
    }

private:
    struct Count : db::StatementObserver {
        long n = 0;
        void Ran(std::string_view) override { ++n; }
        void Executed(std::string_view, const db::Params&) override {}
    };
    Count trn_, mst_, set_, work_;
    std::vector<db::Connection*> files_;
    long trips_ = db::ServerRoundTrips();
};

// Runs once, the first time asked, with its statements counted and printed.
void CountedOnce(bool& counted, const char* what, const std::function<void()>& run) {
    if (counted) return;
    counted = true;
    Counting counting;
    run();
    counting.Print(what);
}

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
        } else if (kind == YearKind::Runs) {
            app::BindBillRecalcs();
            counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                     {.documents = 2000,
                                                      .purchaseOrders = 200,
                                                      .offers = true,
                                                      .bookAccounts = 200,
                                                      .bookVouchers = 5000,
                                                      .taxedSales = RecalcBills()});
            // The link definitions the offers stand under, and a voucher header with its
            // cross-reference for every taxed bill, as a save leaves them.
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                "LinkBase) VALUES (1, 1, 'Invoice to challan', '1', 165, '1', 130, 1), (2, 1, "
                "'Invoice to return', '1', 165, '1', 126, 1)");
            db::Transaction t(c.cnTrn);
            c.cnTrn.Execute(
                "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, "
                "ActEffect, DocAmt) SELECT SPId, DocId, NewID, OldId, '1', DocPref, DocNo, DocDate, "
                "Act1Id, '1', 0 FROM SP WHERE SPId >= ?",
                {bench_data::kFirstTaxedDoc});
            c.cnTrn.Execute(
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) SELECT SPId, "
                "19, 1, SPId, SPId FROM SP WHERE SPId >= ?",
                {bench_data::kFirstTaxedDoc});
            t.Commit();
        } else {
            bench_data::CompanyYearSize size = bench_data::kBooksYear;
            size.bookVouchers = BookVouchers();
            counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
        }
        std::printf(
            "%s year on %s: %d documents, %d stock lines, %d book voucher lines, made in %.1f s "
            "(%.1f s of this process)\n",
            kind == YearKind::Sales   ? "Sales"
            : kind == YearKind::Books ? "Books"
                                      : "Runs",
            db::UsesServer() ? "the server" : "SQLite", counts.documents, counts.stockLines,
            counts.bookVoucherLines,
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
    {
        const sales::SalesBill bill = Bill(++no);
        Counting counting;
        const billwise::Plan plan =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Scope(), bill, kDebtor), 1);
        sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), bill, plan);
        counting.Print("one 50-line bill save");
    }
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

// Eight desks, each a process with connections of its own, saving 50-line
// bills into the year at once (a lock clash saved again): the saves a second
// of them all, from the first fork to the last desk's end.
void EightDesks(benchmark::State& state) {
    Company& company = TheCompany(YearKind::Sales);
    constexpr int kDesks = 8, kSaves = 5;
    static long next = 100000;  // bill numbers of their own
    for (auto _ : state) {
        const long base = next;
        next += kDesks * kSaves;
        std::fflush(stdout);
        const auto began = std::chrono::steady_clock::now();
        std::vector<pid_t> desks;
        for (int d = 0; d < kDesks; ++d) {
            const pid_t pid = fork();
            if (pid == 0) {
                int code = 0;
                try {
                    testing_support::SecondDesk desk(company.co);
                    desk.trn.SetBusyTimeout(10000);
                    for (int i = 0; i < kSaves; ++i) {
                        const sales::SalesBill bill = Bill(base + d * kSaves + i);
                        for (int tries = 0;; ++tries) {
                            try {
                                const billwise::Plan plan = billwise::AsListed(
                                    desk.mst, desk.trn, sales::BillDoc(Scope(), bill, kDebtor), 1);
                                sales::SaveBill(desk.Files(), Scope(), bill, plan);
                                break;
                            } catch (const db::Error& e) {
                                if (e.kind() != db::ErrorKind::LockClash || tries > 100) throw;
                            }
                        }
                    }
                } catch (...) {
                    code = 1;
                }
                _exit(code);
            }
            if (pid > 0) desks.push_back(pid);
        }
        int failed = kDesks - static_cast<int>(desks.size());
        for (pid_t pid : desks) {
            int status = 0;
            waitpid(pid, &status, 0);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (failed > 0) state.SkipWithError("a desk failed");
        state.counters["saves_per_s"] = kDesks * kSaves / seconds;
    }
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

document::DocScope RunScope() {
    return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = kTo};
}

// The Sales group's recalculation, rolled back after each run so every run meets the same year.
void Recalculation(benchmark::State& state) {
    TheCompany(YearKind::Runs);
    WorkingContext& c = Ctx();
    const auto recalc = [&] {
        db::Transaction outer(c.cnTrn);
        const long worked = admin::ReCalcDocs({{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, c.cnSys}, RunScope(),
                                              admin::kRecalcSalesKinds)
                                .worked;
        outer.Rollback();
        return worked;
    };
    long worked = 0;
    static bool counted = false;  // before the timed runs
    CountedOnce(counted, "the recalculation", [&] { worked = recalc(); });
    for (auto _ : state) worked = recalc();
    state.counters["bills"] = static_cast<double>(worked);
}

// The next year made with every carry; each run overwrites the last run's year.
void NewYear(benchmark::State& state) {
    TheCompany(YearKind::Runs);
    const admin::GeneratePlan plan{.from = kv::Date::FromYmd(2025, 4, 1),
                                   .to = kv::Date::FromYmd(2026, 3, 31),
                                   .overwrite = true,
                                   .carryBalances = true,
                                   .carryStock = true,
                                   .carryLinks = true};
    const auto generate = [&] {
        const auto g = admin::GenerateYear(admin::ContextCarrySource(), Ctx().cnSys, plan,
                                           {.keepExisting = [] { return false; }});
        if (!g.ok()) state.SkipWithError("generation refused");
    };
    static bool counted = false;  // before the timed runs
    CountedOnce(counted, "the new year (the open year's files)", [&] { generate(); });
    for (auto _ : state) generate();
}

// The weighted rates rebuilt from every stock line of the year.
void WeightedRates(benchmark::State& state) {
    TheCompany(YearKind::Runs);
    WorkingContext& c = Ctx();
    std::size_t lines = 0;
    const auto rebuild = [&] {
        const auto read = admin::RebuildLines(c.cnTrn, c.cnDatSet, c.intNewId, c.intOldId);
        admin::RebuildWeightedRates(c.cnTrn, c.intNewId, read);
        lines = read.size();
    };
    static bool counted = false;  // before the timed runs
    CountedOnce(counted, "the weighted-rate rebuild", [&] { rebuild(); });
    for (auto _ : state) rebuild();
    state.counters["lines"] = static_cast<double>(lines);
}

// The benchmarks on the engine KV_PG chooses, each named with it.
void Run(int argc, char** argv) {
    const std::string engine = db::UsesServer() ? "server" : "sqlite";
    benchmark::RegisterBenchmark(("BM_SaveBill/" + engine).c_str(), SaveBill)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark(("BM_EightDesks/" + engine).c_str(), EightDesks)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark(("BM_TrialBalance/" + engine).c_str(), TrialBalance)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    using Run = void (*)(benchmark::State&);
    const std::pair<std::string, Run> runs[] = {{"BM_Recalculation/", Recalculation},
                                                {"BM_NewYear/", NewYear},
                                                {"BM_WeightedRateRebuild/", WeightedRates}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark((name + engine).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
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
