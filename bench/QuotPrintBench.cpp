// A 1,000-line quotation on the generated company-year written on 8 x 6 and
// 6 x 6 stationery and queued, each beside its floor: the lines with their
// product and unit names in one joined read through plain SQLite, each row a
// line of text written to a file. Each print should stay under 50 ms and
// within three times it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "printing/textjobs/SmallBillPrint.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 1000;
constexpr long kQuotation = 9'100'001;

struct Company {
    testing_support::TestCompany co;
    print::PrintSystem system;
    std::optional<print::ScopedPrintSystem> scoped;
    long queued = 0;
    std::string printed;  // the queued files' text, while capture is on
    bool capture = false;
    db::Connection joined;  // the year's file with the master file beside it, for the one query

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        c.strCompName = "Shree Metals";
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        system.sendRaw = [this](const std::filesystem::path& file, const std::string&) {
            ++queued;
            if (capture) printed += bench_data::FileText(file);
        };
        scoped.emplace(system);
        db::Recordset products;
        products.Open(c.cnMst, "SELECT PrdId FROM PrdMst ORDER BY PrdId");
        db::Recordset accounts;
        accounts.Open(c.cnMst, "SELECT ActId FROM ActMst ORDER BY ActId");
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES (?, 1, 1, "
            "77, "
            "'QT', 1, '2025-03-31', ?)",
            {kQuotation, accounts[0].ToLong()});
        for (int n = 1; n <= kLines; ++n) {
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (?, ?, "
                "?, ?, "
                "?, 1, 12.5, 0)",
                {kQuotation * 10000 + n, kQuotation, n, products[0].ToLong(), n % 7 + 1});
            products.MoveNext();
            if (products.Eof()) products.MoveFirst();
        }
        t.Commit();
        joined.Open(c.strTrnPath);
        joined.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
        c.cnFrmt.Execute(
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 77, 'QT', 1, 1)");
    }
};

// The floor: the quotation's lines with their product and unit names in one
// query, each row a line of text written to a file.
long LinesFloor(Company& company, std::vector<std::string>* names = nullptr) {
    static bench_data::RawStatements raw(company.joined);
    return bench_data::PrintFloor(
        raw,
        "SELECT p.PrdName, d.Qty, d.Rate, d.Disc1Val, u.UnitSName, d.Qty * d.Rate - d.Disc1Val FROM SPDet d "
        "LEFT JOIN m.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId WHERE "
        "d.SPId = ? ORDER BY d.SPDetId",
        {kQuotation}, company.co.folder / "quotation-floor.txt", names);
}

document::JobPlace QuotationPlace() {
    document::JobPlace place = document::CurrentJobPlace({});
    place.docKind = 77;
    place.docKey = kQuotation;
    return place;
}

Company& Shared() {
    static Company company;
    // The floor and both prints run once before any is timed, so neither side
    // carries its first run's statements and pages.
    static const bool warm = [] {
        LinesFloor(company);
        for (auto form : {printing::Stationery::Form8X6, printing::Stationery::Form6X6})
            printing::PrintSmallBill(form, QuotationPlace(), printing::CurrentSmallBillCompany());
        return true;
    }();
    (void)warm;
    return company;
}

void Print(benchmark::State& state, printing::Stationery form) {
    Company& company = Shared();
    const document::JobPlace place = QuotationPlace();
    const printing::SmallBillCompany head = printing::CurrentSmallBillCompany();
    company.capture = true;
    printing::PrintSmallBill(form, place, head);
    company.capture = false;
    std::vector<std::string> names;
    if (LinesFloor(company, &names) != kLines || !bench_data::NamesPrinted(names, company.printed)) {
        state.SkipWithError("the floor's lines are not the quotation's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            printing::PrintSmallBill(form, place, head);
            return kLines;
        },
        [&] { return LinesFloor(company); });
    state.counters["queued"] = static_cast<double>(company.queued);
}
void BM_Quotation8X6(benchmark::State& state) { Print(state, printing::Stationery::Form8X6); }
void BM_Quotation6X6(benchmark::State& state) { Print(state, printing::Stationery::Form6X6); }

BENCHMARK(BM_Quotation8X6)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Quotation6X6)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
