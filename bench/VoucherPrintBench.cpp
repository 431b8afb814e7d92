// A 500-line journal voucher on the generated company-year written on both
// voucher forms and queued, each beside its floor: the lines with their account
// names in one joined read through plain SQLite, each row a line of text
// written to a file. Each print should stay within three times it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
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
    std::string printed;  // the queued files' text, while capture is on
    bool capture = false;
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
        system.sendRaw = [this](const std::filesystem::path& file, const std::string&) {
            ++queued;
            if (capture) printed += bench_data::FileText(file);
        };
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

// The floor: the voucher's lines with their account names in one query, each
// row a line of text written to a file.
long LinesFloor(Company& company, std::vector<std::string>* names = nullptr) {
    return bench_data::PrintFloor(
        company.raw(),
        "SELECT a.ActName, f.ActEffect, f.Amt FROM File2 f LEFT JOIN m.ActMst a ON a.ActId = f.ActId WHERE "
        "f.File1Id = ? ORDER BY f.File2Id",
        {kJournal}, company.co.folder / "voucher-floor.txt", names);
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
        LinesFloor(company);
        for (auto form : {printing::VoucherForm::Form8X6, printing::VoucherForm::Form5X6})
            printing::PrintVoucher(form, JournalPlace(), printing::CurrentVoucherCompany());
        return true;
    }();
    (void)warm;
    return company;
}

void Print(benchmark::State& state, printing::VoucherForm form) {
    Company& company = Shared();
    const document::JobPlace place = JournalPlace();
    const printing::VoucherCompany head = printing::CurrentVoucherCompany();
    company.capture = true;
    printing::PrintVoucher(form, place, head);
    company.capture = false;
    std::vector<std::string> names;
    if (LinesFloor(company, &names) != kLines || !bench_data::NamesPrinted(names, company.printed)) {
        state.SkipWithError("the floor's lines are not the voucher's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            printing::PrintVoucher(form, place, head);
            return kLines;
        },
        [&] { return LinesFloor(company); });
    state.counters["queued"] = static_cast<double>(company.queued);
}
void BM_Journal8X6(benchmark::State& state) { Print(state, printing::VoucherForm::Form8X6); }
void BM_Journal5X6(benchmark::State& state) { Print(state, printing::VoucherForm::Form5X6); }

BENCHMARK(BM_Journal8X6)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Journal5X6)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
