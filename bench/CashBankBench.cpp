// The cash and bank books over the ledger's generated company-year (1,000
// book accounts, 100,000 vouchers): the busiest cash account's daily book and
// the busiest bank's book, each step (run, list lines, text print) beside one
// ordered query of the same postings; and the busiest account's ledger text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/CompanyYear.h"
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

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, bench_data::kBooksYear);
        cash = Busiest("CASH");
        bank = Busiest("BANK");
        busiest = Busiest("");
        std::printf("Busiest cash account %lld, bank %lld, account %lld\n", cash, bank, busiest);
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

Company& TheCompany() {
    static Company company;
    return company;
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

void BM_BookRun(benchmark::State& state) {
    const auto kind = static_cast<books::BookKind>(state.range(0));
    Of(kind);  // the company-year is made before the clock starts
    report::WorkRun run = books::LedgerWorkRun();
    for (auto _ : state) Run(kind, run);
    state.counters["rows"] = static_cast<double>(books::ReadLedgerRun(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}

// The floor: the same postings in one ordered query, every column of both tables read.
void BM_BookOneOrderedQuery(benchmark::State& state) {
    const long long act = Of(static_cast<books::BookKind>(state.range(0)));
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

void BM_BookListLines(benchmark::State& state) {
    const auto kind = static_cast<books::BookKind>(state.range(0));
    report::WorkRun run = books::LedgerWorkRun();
    Run(kind, run);
    for (auto _ : state) {
        const auto rows = books::ReadLedgerRun(Ctx().cnWork, run.Id());
        if (kind == books::BookKind::Cash)
            benchmark::DoNotOptimize(books::CashListLines(rows, books::Balancing::Daily));
        else
            benchmark::DoNotOptimize(books::LedgerListLines(rows, kTo, false));
    }
    run.Delete(Ctx().cnWork);
}

void BM_BookTextPrint(benchmark::State& state) {
    const auto kind = static_cast<books::BookKind>(state.range(0));
    report::WorkRun run = books::LedgerWorkRun();
    Run(kind, run);
    const auto file = std::filesystem::path(Ctx().strAppPath) / "BookBench.txt";
    for (auto _ : state) {
        const auto rows = books::ReadLedgerRun(Ctx().cnWork, run.Id());
        print::TextPageWriter out(file);
        if (kind == books::BookKind::Cash)
            books::WriteCashText(out, rows, kHeading, books::Balancing::Daily);
        else if (kind == books::BookKind::Bank)
            books::PrintBankText(out, rows, kHeading);
        else
            books::WriteLedgerText(out, rows, kHeading, 63);
        out.Finish(std::nullopt);
    }
    run.Delete(Ctx().cnWork);
}

constexpr int kCash = static_cast<int>(books::BookKind::Cash),
              kBank = static_cast<int>(books::BookKind::Bank),
              kLedger = static_cast<int>(books::BookKind::Ledger);

BENCHMARK(BM_BookRun)->Arg(kCash)->Arg(kBank)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookOneOrderedQuery)->Arg(kCash)->Arg(kBank)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookListLines)->Arg(kCash)->Arg(kBank)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookTextPrint)
    ->Arg(kCash)
    ->Arg(kBank)
    ->Arg(kLedger)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
