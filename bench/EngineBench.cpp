// The two storage engines side by side: the save of a 50-line debtor's sales
// bill on a generated year of 5,000 documents (KV_BENCH_DOCUMENTS another
// size), and the trial balance and the busiest account's ledger with its list
// lines on a year of 1,000 book accounts and 10,000 account vouchers (the
// first figure of KV_BENCH_VOUCHERS another) with, on that year, every group's
// schedule, the drill-down walk and the day books (each the median of five
// runs), each on SQLite files and, when KV_PG names a database server, on its
// schemas; and the year runs on a year of 2,000 documents with offers, 200
// book accounts, 5,000 account vouchers and 200 taxed sales bills
// (KV_BENCH_RECALC another number) with their vouchers: the Sales group's
// recalculation (every sales-side bill of the year, some 950), the new year
// with every carry, the weighted-rate rebuild and the merge of every class of
// such a year's folder, each the median of three runs; and eight desks saving
// bills at once, in saves a second. On the server the save runs again beside
// its libpq floor (bench/PgSaveFloor.h) and the SQLite save's median. The save and each run
// print the statements they ran on each of the open year's files. The times
// are wall times: on the server most of the work is the server's, not this
// process's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "admin/merge/MergeRun.h"
#include "admin/merge/TransMerge.h"
#include "app/Forms.h"
#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PgSaveFloor.h"
#include "billwise/Plan.h"
#include "books/DrillDown.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "books/TrialBalance.h"
#include "books/VoucherRegisters.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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
            // cross-reference for every taxed bill, as a save leaves them (the book
            // vouchers' bills come with theirs).
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                "LinkBase) VALUES (1, 1, 'Invoice to challan', '1', 165, '1', 130, 1), (2, 1, "
                "'Invoice to return', '1', 165, '1', 126, 1)");
            db::Transaction t(c.cnTrn);
            c.cnTrn.Execute(
                "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, "
                "ActEffect, DocAmt) SELECT SPId, DocId, NewID, OldId, '1', DocPref, DocNo, DocDate, "
                "Act1Id, '1', 0 FROM SP WHERE SPId >= ? AND SPId < ?",
                {bench_data::kFirstTaxedDoc, bench_data::kFirstBookBill});
            c.cnTrn.Execute(
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) SELECT SPId, "
                "19, 1, SPId, SPId FROM SP WHERE SPId >= ? AND SPId < ?",
                {bench_data::kFirstTaxedDoc, bench_data::kFirstBookBill});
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Where the SQLite run leaves its save's median for the server run beside it.
std::filesystem::path SqliteSaveFile();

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
    std::vector<double> wall;
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = Bill(++no);
        const double before = bench_data::CpuMs();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const billwise::Plan plan =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Scope(), bill, kDebtor), 1);
        sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), bill, plan);
        cpu += bench_data::CpuMs() - before;
        wall.push_back(MsSince(start));
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["median_ms"] = Median(wall);
    if (!db::UsesServer() && !SqliteSaveFile().empty()) std::ofstream(SqliteSaveFile()) << Median(wall);
}

// The save on the server beside its libpq floor, run alternately (wall
// times, medians): the floor writes again the rows of a save made first.
// x_sqlite: the save against the SQLite save's median of the run before.
void SaveBillAgainstFloor(benchmark::State& state) {
    TheCompany(YearKind::Sales);
    WorkingContext& c = Ctx();
    long no = 1000;  // past the numbers BM_SaveBill gives
    const auto save = [&] {
        const sales::SalesBill bill = Bill(++no);
        const billwise::Plan plan =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Scope(), bill, kDebtor), 1);
        return sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), bill, plan);
    };
    const sales::SalesBill saved = save();
    bench_data::PgSaveFloor floor(std::getenv("KV_PG"), db::ServerSchemaOf(c.cnTrn.Path()),
                                  {saved.head.key, saved.keys.sf1Id, saved.keys.file1Id});
    std::vector<double> program, least;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        floor.Write();
        least.push_back(MsSince(start));
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        save();
        program.push_back(MsSince(start));
    }
    double sqlite = 0;
    std::ifstream(SqliteSaveFile()) >> sqlite;
    const double saveMs = Median(program), floorMs = Median(least);
    state.counters["rows"] = static_cast<double>(floor.Rows());
    state.counters["save_ms"] = saveMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = saveMs / floorMs;
    state.counters["sqlite_ms"] = sqlite;
    if (sqlite > 0) state.counters["x_sqlite"] = saveMs / sqlite;
    std::printf(
        "50-line bill save on the server: program %.2f ms, libpq floor %.2f ms (%ld rows), %.2fx its floor",
        saveMs, floorMs, floor.Rows(), saveMs / floorMs);
    if (sqlite > 0) std::printf("; SQLite save %.2f ms, %.2fx it", sqlite, saveMs / sqlite);
    std::printf("\n");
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

// Every group's schedule, one after another, as the schedule menu makes them.
void Schedules(benchmark::State& state) {
    TheCompany(YearKind::Books);
    WorkingContext& c = Ctx();
    std::vector<std::int64_t> groups;
    db::Recordset rs;
    for (rs.Open(c.cnMst, "SELECT DISTINCT ActGrpId FROM ActMst WHERE ActGrpId <> 0 ORDER BY ActGrpId");
         !rs.Eof(); rs.MoveNext())
        groups.push_back(rs[0].ToLong());
    std::size_t rows = 0;
    const auto all = [&] {
        rows = 0;
        for (const std::int64_t g : groups) {
            report::WorkRun run = books::BalanceWorkRun();
            books::BuildScheduleRows(kTo, g, run, c.cnTrn, c.cnMst, c.cnWork, 1, 1);
            rows += books::ReadBalanceRun(c.cnWork, run.Id(), books::BalanceOrder::Text).size();
            run.Delete(c.cnWork);
        }
    };
    static bool counted = false;
    CountedOnce(counted, "the group schedules", all);
    for (auto _ : state) all();
    state.counters["groups"] = static_cast<double>(groups.size());
    state.counters["rows"] = static_cast<double>(rows);
}

// The account with the most lines, and its busiest day.
struct Busiest {
    long actId = 0;
    kv::Date day;
};
Busiest BusiestAccount() {
    const WorkingContext& c = Ctx();
    Busiest b;
    db::Recordset rs;
    rs.Open(
        c.cnTrn,
        "SELECT ActId FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id "
        "UNION ALL SELECT File2.ActId FROM File2) AS Lines GROUP BY ActId ORDER BY COUNT(*) DESC, ActId "
        "LIMIT 1");
    b.actId = static_cast<long>(rs[0].ToLong());
    rs.Open(
        c.cnTrn,
        "SELECT substr(File1.DocDate, 1, 10) FROM File1 JOIN File2 ON File2.File1Id = File1.File1Id WHERE "
        "File1.ActId = ? OR File2.ActId = ? GROUP BY 1 ORDER BY COUNT(*) DESC, 1 LIMIT 1",
        {static_cast<long long>(b.actId), static_cast<long long>(b.actId)});
    b.day =
        kv::Date::FromYmd(std::stoi(rs[0].ToString().substr(0, 4)), std::stoi(rs[0].ToString().substr(5, 2)),
                          std::stoi(rs[0].ToString().substr(8, 2)));
    return b;
}

// The drill-down's walk to a voucher: groups, the busiest account's group, its
// months, its busiest month's days and its busiest day's lines.
void DrillDown(benchmark::State& state) {
    TheCompany(YearKind::Books);
    const WorkingContext& c = Ctx();
    const Busiest b = BusiestAccount();
    const long grpId = std::stol(db::QueryText(c.cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?",
                                               {static_cast<long long>(b.actId)}));
    const books::DrillScope scope{.cnMst = c.cnMst,
                                  .cnTrn = c.cnTrn,
                                  .newId = 1,
                                  .oldId = 1,
                                  .yearFrom = kv::Date::FromYmd(2024, 4, 1),
                                  .yearTo = kTo};
    std::size_t rows = 0;
    const auto walk = [&] {
        rows = books::FillGrpList(scope).rows.size() + books::FillActList(scope, grpId).rows.size() +
               books::FillYearList(scope, b.actId).rows.size() +
               books::FillMonthList(scope, b.actId, b.day.Month(), b.day.Year()).rows.size() +
               books::FillDayList(scope, b.actId, b.day).size();
    };
    static bool counted = false;
    CountedOnce(counted, "the drill-down walk", walk);
    for (auto _ : state) walk();
    state.counters["rows"] = static_cast<double>(rows);
}

// The day book of the year, and the traditional day book of the busiest day.
void DayBook(benchmark::State& state) {
    TheCompany(YearKind::Books);
    const Busiest b = BusiestAccount();
    long vouchers = 0;
    const auto build = [&] {
        report::WorkRun run = books::RegisterWorkRun();
        vouchers = books::BuildDayBook({.from = kv::Date::FromYmd(2024, 4, 1), .to = kTo}, run,
                                       books::ContextScope())
                       .vouchers;
        run.Delete(Ctx().cnWork);
        report::WorkRun day = books::TraditionalWorkRun();
        books::BuildTraditionalDayBook(b.day, day, books::ContextScope());
        day.Delete(Ctx().cnWork);
    };
    static bool counted = false;
    CountedOnce(counted, "the day books", build);
    for (auto _ : state) build();
    state.counters["vouchers"] = static_cast<double>(vouchers);
}

// The busiest account's year ledger built into the work file, and its list
// window's lines made from the run read back, every cell's text.
void Ledger(benchmark::State& state) {
    TheCompany(YearKind::Books);
    WorkingContext& c = Ctx();
    // The account with the most postings, on the headers and on the lines.
    const long long act =
        db::QueryValue(
            c.cnTrn,
            "SELECT ActId FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = "
            "File1.File1Id UNION ALL SELECT File2.ActId FROM File2) AS Posted GROUP BY ActId ORDER BY "
            "COUNT(*) DESC, ActId LIMIT 1")
            .ToLong();
    const books::LedgerCriteria criteria{
        .from = kv::Date::FromYmd(2024, 4, 1), .to = kTo, .actId = act, .rate = 12.0};
    report::WorkRun run = books::LedgerWorkRun();
    std::size_t lines = 0, chars = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = bench_data::CpuMs();
        long group = 0;
        books::RunLedger(criteria, run, group, c.cnTrn, c.cnMst, c.cnWork, 1, 1);
        // The list's lines as its window takes them: every cell's text.
        lines = books::ListLedgerRun(c.cnWork, run.Id(), kTo, true, [&](const books::LedgerListLine& line) {
            for (int k = 0; k < books::kLedgerColumns; ++k) chars += line.cells[k].size();
        });
        cpu += bench_data::CpuMs() - before;
    }
    benchmark::DoNotOptimize(chars);
    state.counters["lines"] = static_cast<double>(lines);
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

// Another desk's folder for the merge: the SQLite run writes it (a folder is
// SQLite files on either engine) where the server's run then finds it.
std::filesystem::path SqliteSaveFile() {
    const char* env = std::getenv("KV_BENCH_MERGE_FOLDER");
    return env && *env ? std::filesystem::path(env) / "sqlite-save-ms" : std::filesystem::path();
}

std::string MergeFolder() {
    const char* env = std::getenv("KV_BENCH_MERGE_FOLDER");
    return env ? env : "";
}

void WriteMergeSource() {
    if (std::filesystem::exists(std::filesystem::path(MergeFolder()) / testing_support::TestCompany::kTrn))
        return;
    current.reset();
    testing_support::TestCompany co;
    WorkingContext& c = Ctx();
    const auto counts = bench_data::GenerateCompanyYear(
        c.cnMst, c.cnTrn, c.cnSet, {.documents = 2000, .bookAccounts = 200, .bookVouchers = 5000});
    bench_data::WriteSourceFolder(c.cnSys, c.cnMst, c.cnTrn, MergeFolder());
    std::printf("Merge source: %d documents, %d stock lines, %d book voucher lines\n", counts.documents,
                counts.stockLines, counts.bookVoucherLines);
}

void MergeFrom(const merge::MergeTicks& ticks, const std::filesystem::path& log) {
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    merge::ChooseSource(r, MergeFolder(), 1, 1);
    const auto out = merge::RunMerge(r, ticks, log, "source", "bench");
    merge::CloseSource(r);
    if (out.kind != merge::MergeOutcome::Merged) std::printf("merge failed: %s\n", out.Message().c_str());
}

// Every document class of the folder merged into a fresh company that holds
// its masters (merged first, untimed).
void MergeYear(benchmark::State& state) {
    if (MergeFolder().empty()) {
        state.SkipWithError("no folder for the source");
        return;
    }
    if (!db::UsesServer()) WriteMergeSource();
    if (!std::filesystem::exists(std::filesystem::path(MergeFolder()) / testing_support::TestCompany::kTrn)) {
        state.SkipWithError("the SQLite run wrote no source");
        return;
    }
    current.reset();
    merge::MergeTicks classes;
    for (const auto& c : merge::MergeClasses()) classes.classes.insert(c.number);
    static bool counted = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto co = std::make_unique<testing_support::TestCompany>();
        MergeFrom({true, {}}, co->path("KMerge.log"));
        state.ResumeTiming();
        if (!counted) {
            counted = true;
            Counting counting;
            MergeFrom(classes, co->path("KMerge.log"));
            counting.Print("the merge of every class");
        } else {
            MergeFrom(classes, co->path("KMerge.log"));
        }
        state.PauseTiming();
        state.counters["vouchers"] =
            static_cast<double>(co->count(testing_support::TestCompany::kTrn, "SELECT count(*) FROM File1"));
        co.reset();
        state.ResumeTiming();
    }
}

// The benchmarks on the engine KV_PG chooses, each named with it.
void Run(int argc, char** argv) {
    const std::string engine = db::UsesServer() ? "server" : "sqlite";
    benchmark::RegisterBenchmark(("BM_SaveBill/" + engine).c_str(), SaveBill)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
    if (db::UsesServer())
        benchmark::RegisterBenchmark("BM_SaveBillAgainstFloor/server", SaveBillAgainstFloor)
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
    benchmark::RegisterBenchmark(("BM_Ledger/" + engine).c_str(), Ledger)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    using Run = void (*)(benchmark::State&);
    const std::pair<std::string, Run> reports[] = {
        {"BM_Schedules/", Schedules}, {"BM_DrillDown/", DrillDown}, {"BM_DayBook/", DayBook}};
    for (const auto& [name, run] : reports)
        benchmark::RegisterBenchmark((name + engine).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    const std::pair<std::string, Run> runs[] = {{"BM_Recalculation/", Recalculation},
                                                {"BM_NewYear/", NewYear},
                                                {"BM_WeightedRateRebuild/", WeightedRates},
                                                {"BM_MergeEveryClass/", MergeYear}};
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
    // The merge's source folder, written by the SQLite run and read by both.
    std::string folder = (std::filesystem::temp_directory_path() / "kv-bench-merge-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    setenv("KV_BENCH_MERGE_FOLDER", folder.c_str(), 1);
    struct Removed {
        std::string folder;
        ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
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
