// A 500-line sales bill on the generated company-year through the bills' text
// layouts (the excise invoice, the labour-charges bill and the tax invoice
// sheet by sheet), beside the one query that reads its rows. Each job should
// stay within three times that query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/CompanyYear.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 500;
constexpr long kBill = 9'000'002;
constexpr int kSalesBill = 165;

struct Company {
    testing_support::TestCompany co;
    print::PrintSystem system;
    std::optional<print::ScopedPrintSystem> scoped;
    long queued = 0;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        system.sendRaw = [this](const std::filesystem::path&, const std::string&) { ++queued; };
        scoped.emplace(system);
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, CNTId) VALUES (?, "
            "1, ?, "
            "165, 'EX', 1, '2025-03-31', 31, 31)",
            {kBill, c.intOldId});
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (int sr = 1; sr <= kLines; ++sr) {
            if (rs.Eof()) rs.MoveFirst();
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, EDRate, EDVal, STax1Rate, "
                "STax1Val) VALUES (?, ?, ?, ?, 2.5, ?, 10.25, 12.5, 3.2, 5, 1.44)",
                {kBill * 10 + sr, kBill, sr, rs[0].ToLong(), rs[1].ToLong()});
            rs.MoveNext();
        }
        t.Commit();
        c.cnFrmt.Execute(
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 165, 'B', 3, 3)");
        // A box is the user's wait, not the print's work: the tests' check on
        // every box, which opens each file of the folder for its write lock,
        // would be most of what the tax invoice measures.
        co.dialogs.onEveryBox([](const ui::MsgBoxRequest&) {});
    }
    document::JobPlace Place() const {
        document::JobPlace place = document::CurrentJobPlace({});
        place.docKind = kSalesBill;
        place.docKey = kBill;
        return place;
    }
};

Company& Shared() {
    static Company company;
    return company;
}

// The one query of the bill's rows: its lines through the row unit.
void BM_BillRowsQuery(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(rows::LoadOf<rows::SPDet>(Ctx().cnTrn, kBill));
}

void BM_ExciseInvoiceJob(benchmark::State& state) {
    Company& company = Shared();
    const document::JobPlace place = company.Place();
    const printing::BillCompany head = printing::CurrentBillCompany();
    for (auto _ : state) printing::PrintWIPSales(place, static_cast<int>(state.range(0)), head);
    state.counters["queued"] = static_cast<double>(company.queued);
}

void BM_TaxInvoiceJob(benchmark::State& state) {
    Company& company = Shared();
    const document::JobPlace place = company.Place();
    const printing::BillCompany head = printing::CurrentBillCompany();
    // The next-sheet question between every two sheets.
    const int sheetEnds = (kLines + 28) / 22;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < sheetEnds; ++i)
            company.co.expectMsg("Please load next page.\rPress ok to continue when ready?");
        state.ResumeTiming();
        printing::PrintSalBill(place, head);
    }
    state.counters["queued"] = static_cast<double>(company.queued);
}

BENCHMARK(BM_BillRowsQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExciseInvoiceJob)
    ->Arg(printing::kExciseInvoice)
    ->Arg(printing::kLabourCharges)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TaxInvoiceJob)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
