// A 1,000-line quotation on the generated company-year written on 8 x 6 and
// 6 x 6 stationery and queued, beside the one query that reads its lines with
// their product and unit names. Each print should stay under 50 ms and within
// three times that query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/CompanyYear.h"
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
    db::Connection joined;  // the year's file with the master file beside it, for the one query

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        c.strCompName = "Shree Metals";
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        system.sendRaw = [this](const std::filesystem::path&, const std::string&) { ++queued; };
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

// The quotation's lines with their product and unit names in one query, each
// row's values read as the print reads them.
long LinesQuery(const db::Connection& joined) {
    long rows = 0;
    db::Recordset rs;
    rs.Open(joined,
            "SELECT d.SPDetId, d.Qty, d.Rate, d.Disc1Val, p.PrdName, u.UnitSName FROM SPDet d LEFT JOIN "
            "m.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId WHERE d.SPId = ? "
            "ORDER BY d.SPDetId",
            {kQuotation});
    for (; !rs.Eof(); rs.MoveNext()) {
        const long key = static_cast<long>(rs[0].ToLong());
        const double qty = rs[1].ToDouble(), rate = rs[2].ToDouble(), discount = rs[3].ToDouble();
        std::string product = rs[4].ToString(), unit = rs[5].ToString();
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(qty);
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(discount);
        benchmark::DoNotOptimize(product);
        benchmark::DoNotOptimize(unit);
        ++rows;
    }
    return rows;
}

document::JobPlace QuotationPlace() {
    document::JobPlace place = document::CurrentJobPlace({});
    place.docKind = 77;
    place.docKey = kQuotation;
    return place;
}

Company& Shared() {
    static Company company;
    // The query and both prints run once before any is timed, so neither side
    // carries its first run's statements and pages.
    static const bool warm = [] {
        LinesQuery(company.joined);
        for (auto form : {printing::Stationery::Form8X6, printing::Stationery::Form6X6})
            printing::PrintSmallBill(form, QuotationPlace(), printing::CurrentSmallBillCompany());
        return true;
    }();
    (void)warm;
    return company;
}

void BM_QuotationLinesQuery(benchmark::State& state) {
    Company& company = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(LinesQuery(company.joined));
}

void Print(benchmark::State& state, printing::Stationery form) {
    Company& company = Shared();
    const document::JobPlace place = QuotationPlace();
    const printing::SmallBillCompany head = printing::CurrentSmallBillCompany();
    for (auto _ : state) printing::PrintSmallBill(form, place, head);
    state.counters["queued"] = static_cast<double>(company.queued);
}
void BM_Quotation8X6(benchmark::State& state) { Print(state, printing::Stationery::Form8X6); }
void BM_Quotation6X6(benchmark::State& state) { Print(state, printing::Stationery::Form6X6); }

BENCHMARK(BM_QuotationLinesQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Quotation8X6)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Quotation6X6)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
