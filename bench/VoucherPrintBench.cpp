// A 500-line journal voucher on the generated company-year written on both
// voucher forms and queued, beside the one query that reads its lines with
// their account names. Each print should stay within three times that query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "printing/textjobs/VoucherPrint.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 500;
constexpr long kJournal = 9'000'001;

struct Company {
    testing_support::TestCompany co;
    print::PrintSystem system;
    std::optional<print::ScopedPrintSystem> scoped;
    long queued = 0;
    db::Connection joined;  // the year's file with the master file beside it, for the one query
    std::optional<bench_data::RawStatements> statements;  // its statements, through plain SQLite

    bench_data::RawStatements& raw() {
        if (!statements) statements.emplace(joined);
        return *statements;
    }

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        system.sendRaw = [this](const std::filesystem::path&, const std::string&) { ++queued; };
        scoped.emplace(system);
        db::Recordset accounts;
        accounts.Open(c.cnMst, "SELECT ActId FROM ActMst ORDER BY ActId");
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt, DocRmk) "
            "VALUES (?, '69', 'JV', 1, '2025-03-31', ?, '2', ?, 'Year end allocation')",
            {kJournal, accounts[0].ToLong(), kLines * 10.0});
        for (int n = 1; n <= kLines; ++n) {
            accounts.MoveNext();
            if (accounts.Eof()) accounts.MoveFirst();
            c.cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, '1', 10)",
                {kJournal * 1000 + n, kJournal, accounts[0].ToLong()});
        }
        t.Commit();
        joined.Open(c.strTrnPath);
        joined.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
        c.cnFrmt.Execute(
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 69, 'JV', 2, 2)");
    }
};

// Each row's values are read as the print reads them: a query that leaves its
// values in the statement is no floor for a print that converts them.
long LinesQuery(bench_data::RawStatements& raw) {
    long rows = 0;
    sqlite3_stmt* st = raw.Bound(
        "SELECT f.File2Id, f.ActEffect, f.Amt, a.ActName FROM File2 f LEFT JOIN m.ActMst a ON a.ActId "
        "= f.ActId WHERE f.File1Id = ? ORDER BY f.File2Id",
        {kJournal});
    while (bench_data::RawStep(raw.Handle(), st)) {
        const long long key = sqlite3_column_int64(st, 0);
        const auto* effect = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const double amount = sqlite3_column_double(st, 2);
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        std::string effectText = effect ? effect : "", nameText = name ? name : "";
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(effectText);
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(nameText);
        ++rows;
    }
    return rows;
}

document::JobPlace JournalPlace() {
    document::JobPlace place = document::CurrentJobPlace({});
    place.docKind = 69;
    place.docKey = kJournal;
    return place;
}

Company& Shared() {
    static Company company;
    // The query and both prints run once before any is timed, so neither side
    // carries its first run's statements and pages: a desk prints voucher
    // after voucher.
    static const bool warm = [] {
        LinesQuery(company.raw());
        for (auto form : {printing::VoucherForm::Form8X6, printing::VoucherForm::Form5X6})
            printing::PrintVoucher(form, JournalPlace(), printing::CurrentVoucherCompany());
        return true;
    }();
    (void)warm;
    return company;
}

// The voucher's lines with their account names in one query.
void BM_JournalLinesQuery(benchmark::State& state) {
    Company& company = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(LinesQuery(company.raw()));
}

void Print(benchmark::State& state, printing::VoucherForm form) {
    Company& company = Shared();
    const document::JobPlace place = JournalPlace();
    const printing::VoucherCompany head = printing::CurrentVoucherCompany();
    for (auto _ : state) printing::PrintVoucher(form, place, head);
    state.counters["queued"] = static_cast<double>(company.queued);
}
void BM_Journal8X6(benchmark::State& state) { Print(state, printing::VoucherForm::Form8X6); }
void BM_Journal5X6(benchmark::State& state) { Print(state, printing::VoucherForm::Form5X6); }

BENCHMARK(BM_JournalLinesQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Journal8X6)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Journal5X6)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
