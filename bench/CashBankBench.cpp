// The cash and bank books over the ledger's generated company-years (1,000
// book accounts, 10,000 and 100,000 vouchers; KV_BENCH_VOUCHERS lists
// others): the busiest cash account's daily book and the busiest bank's book,
// each run, its list lines and its text print beside their floors; and the
// busiest account's ledger text beside its floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/LedgerFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "books/BookPrints.h"
#include "books/CashBank.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    long long cash = 0, bank = 0, busiest = 0;

    explicit Company(int vouchers) {
        WorkingContext& c = Ctx();
        auto size = bench_data::kBooksYear;
        size.bookVouchers = vouchers;
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
        cash = Busiest("CASH");
        bank = Busiest("BANK");
        busiest = Busiest("");
        std::printf("%d vouchers: busiest cash account %lld, bank %lld, account %lld\n", vouchers, cash, bank,
                    busiest);
    }

    // The account of the kind (any kind for "") with the most postings.
    static long long Busiest(const std::string& kind) {
        std::string ids;
        db::Recordset rs;
        for (rs.Open(Ctx().cnMst,
                     "SELECT ActId FROM ActMst INNER JOIN ActGrpMst ON ActGrpMst.ActGrpId = ActMst.ActGrpId "
                     "WHERE ? = '' OR ActGrpType = ?",
                     {kind, kind});
             !rs.Eof(); rs.MoveNext())
            ids += (ids.empty() ? "" : ", ") + std::to_string(rs[0].ToLong());
        rs.Open(Ctx().cnTrn,
                "SELECT ActId FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = "
                "File1.File1Id UNION ALL SELECT File2.ActId FROM File2) WHERE ActId IN (" +
                    ids + ") GROUP BY ActId ORDER BY COUNT(*) DESC LIMIT 1");
        return rs[0].ToLong();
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

long long Of(books::BookKind kind) {
    return kind == books::BookKind::Cash   ? TheCompany().cash
           : kind == books::BookKind::Bank ? TheCompany().bank
                                           : TheCompany().busiest;
}

long Run(books::BookKind kind, report::WorkRun& run) {
    auto& c = Ctx();
    return books::RunBook(kind, kFrom, kTo, static_cast<long>(Of(kind)), run, c.cnTrn, c.cnMst, c.cnWork, 1,
                          1);
}

const books::BookHeading kHeading{"Book account", kFrom, kTo};

// A book's run beside its floor (the ledger run's, in the book's style),
// checked once alike.
template <books::BookKind kind>
void BM_BookRun(benchmark::State& state) {
    const long long act = Of(kind);  // the company-year is made before the clock starts
    report::WorkRun run = books::LedgerWorkRun();
    Run(kind, run);
    const bench_data::LedgerTotals program = bench_data::LedgerRun(run.Id());
    bench_data::LedgerFloorFiles files;
    const auto floor = [&] {
        const long long rows =
            bench_data::LedgerRunFloor(files, act, kFrom, kTo, std::nullopt, books::StyleOf(kind));
        bench_data::DeleteLedgerFloor();
        return rows;
    };
    bench_data::LedgerRunFloor(act, kFrom, kTo, std::nullopt, books::StyleOf(kind));
    const bool same = program == bench_data::LedgerRun(-1) &&
                      bench_data::SameRows("ActLedg", "ActLedgId", bench_data::kLedgerColumns, run.Id());
    bench_data::DeleteLedgerFloor();
    if (!same) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return Run(kind, run); }, floor);
    state.counters["rows"] = static_cast<double>(program.rows);
    run.Delete(Ctx().cnWork);
}

// A book's list lines from its run beside their floor (the run's rows read
// through plain SQLite and every cell's text made as the list makes it),
// checked once to give the same cells.
template <books::BookKind kind>
void BM_BookListLines(benchmark::State& state) {
    Of(kind);
    report::WorkRun run = books::LedgerWorkRun();
    Run(kind, run);
    const auto pass = [&] {
        if (kind == books::BookKind::Cash) {  // each line as the window adds it to its grid
            std::size_t chars = 0;
            books::ForEachCashListLine(books::ReadLedgerRun(Ctx().cnWork, run.Id()), books::Balancing::Daily,
                                       [&](const books::CashListLine& line) {
                                           for (const std::string& cell : line.cells) chars += cell.size();
                                       });
            benchmark::DoNotOptimize(chars);
        } else {  // every cell's text too, as the window's grid takes them
            bench_data::CellChars chars;
            bench_data::ListedCells(Ctx().cnWork, run.Id(), kTo, false, chars);
            benchmark::DoNotOptimize(chars.chars);
        }
    };
    bench_data::RawStatements work(Ctx().cnWork);
    const auto floor = [&](auto& cell) {
        return kind == books::BookKind::Cash ? bench_data::CashListFloor(work, run.Id(), cell)
                                             : bench_data::LedgerListFloor(work, run.Id(), kTo, false, cell);
    };
    {
        bench_data::CellSum program;
        if (kind == books::BookKind::Cash)
            program = bench_data::CellsOf(
                books::CashListLines(books::ReadLedgerRun(Ctx().cnWork, run.Id()), books::Balancing::Daily));
        else
            bench_data::ListedCells(Ctx().cnWork, run.Id(), kTo, false, program);
        bench_data::CellSum floorCells;
        floor(floorCells);
        if (!(program == floorCells)) {
            state.SkipWithError("the floor's cells are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    // One pass first, untimed: the first after the run is written pays for
    // the heap's growth and the run's pages once.
    pass();
    double cpu = 0, floorCpu = 0;
    for (auto _ : state) {
        double start = bench_data::CpuMs();
        bench_data::CellChars chars;
        benchmark::DoNotOptimize(floor(chars));
        benchmark::DoNotOptimize(chars.chars);
        floorCpu += bench_data::CpuMs() - start;
        start = bench_data::CpuMs();
        pass();
        cpu += bench_data::CpuMs() - start;
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorCpu / static_cast<double>(state.iterations());
    state.counters["x_floor"] = cpu / floorCpu;
    run.Delete(Ctx().cnWork);
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A book's text print from its run beside its floor (the run's rows read
// through plain SQLite and the same text written), checked once to write the
// same bytes.
template <books::BookKind kind>
void BM_BookTextPrint(benchmark::State& state) {
    Of(kind);
    report::WorkRun run = books::LedgerWorkRun();
    Run(kind, run);
    const auto file = std::filesystem::path(Ctx().strAppPath) / "BookBench.txt";
    const auto floorFile = std::filesystem::path(Ctx().strAppPath) / "BookBenchFloor.txt";
    const auto program = [&] {
        const auto rows = books::ReadLedgerRun(Ctx().cnWork, run.Id());
        print::TextPageWriter out(file);
        if (kind == books::BookKind::Cash)
            books::WriteCashText(out, rows, kHeading, books::Balancing::Daily);
        else if (kind == books::BookKind::Bank)
            books::PrintBankText(out, rows, kHeading);
        else
            books::WriteLedgerText(out, rows, kHeading, 63);
        out.Finish(std::nullopt);
        return rows.size();
    };
    bench_data::RawStatements work(Ctx().cnWork);
    const auto floor = [&] {
        return bench_data::BookTextFloor(work, run.Id(),
                                         kind == books::BookKind::Cash   ? bench_data::TextBook::Cash
                                         : kind == books::BookKind::Bank ? bench_data::TextBook::Bank
                                                                         : bench_data::TextBook::Ledger,
                                         kHeading, floorFile.string(), 63);
    };
    program();
    floor();
    if (FileText(file) != FileText(floorFile)) {
        state.SkipWithError("the floor's text is not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floor);
    std::filesystem::remove(floorFile);
    run.Delete(Ctx().cnWork);
}

using books::BookKind;

}  // namespace

int main(int argc, char** argv) {
    bench_data::RunAtVoucherCounts(argc, argv,
                                   {{"BM_CashBookRun", BM_BookRun<BookKind::Cash>},
                                    {"BM_BankBookRun", BM_BookRun<BookKind::Bank>},
                                    {"BM_CashListLines", BM_BookListLines<BookKind::Cash>},
                                    {"BM_BankListLines", BM_BookListLines<BookKind::Bank>},
                                    {"BM_CashTextPrint", BM_BookTextPrint<BookKind::Cash>},
                                    {"BM_BankTextPrint", BM_BookTextPrint<BookKind::Bank>},
                                    {"BM_LedgerTextPrint", BM_BookTextPrint<BookKind::Ledger>}},
                                   wanted);
    current.reset();
    return 0;
}
