// The tax registers and the older VAT outputs over a generated year: 12,000
// taxed sales invoices and 6,000 purchase invoices of 1 to 12 lines, 2,000
// products with tax definitions at all three levels. The tax worked back for
// the year should take under 300 ms, the sales register's rows under a second,
// the older computation's pass and the text summary of Sales All under a
// second each; each stands beside one set-based query of the same rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"
#include "tax/ReverseTax.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/TaxRegister.h"
#include "tax/TaxSummaryPrint.h"
#include "tax/VatSummary.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TestCompany;

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    TestCompany co{TestCompany::LoggedIn, RegisterTaxForms};
    db::Connection both;  // the masters with the year attached, for the set-based queries

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 2000,
                                                             .parties = 1000,
                                                             .documents = 0,
                                                             .purchaseOrders = 0,
                                                             .taxedSales = 12000,
                                                             .taxedPurchases = 6000,
                                                             .taxDefinitions = true});
        std::printf("Tax registers: 18000 bills, %d taxed lines\n", counts.taxedLines);
        both.Open(co.path(TestCompany::kMst));
        both.Execute("ATTACH DATABASE ? AS trn", {co.path(TestCompany::kTrn).string()});
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_PopTempTax(benchmark::State& state) {
    TheCompany();
    auto& x = Ctx();
    for (auto _ : state) {
        tax::ClearReverseTax(x.cnWork, tax::kReverseTaxRun);
        const auto rows = tax::ReverseTaxRows(
            x.cnMst, x.intNewId, kFrom, tax::PeriodProducts(x.cnTrn, x.intNewId, x.intOldId, kFrom, kTo));
        tax::WriteReverseTax(x.cnWork, tax::kReverseTaxRun, rows);
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_PopTempTax)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same definitions in one query, read and not written: the floor.
void BM_PopTempTaxSetBased(benchmark::State& state) {
    auto& company = TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(company.both,
                "WITH P AS (SELECT DISTINCT D.PrdId FROM trn.SP AS S JOIN trn.SPDet AS D ON S.SPId = D.SPId "
                "WHERE S.NewId = ? AND S.OldId = ? AND S.DocDate >= ? AND S.DocDate < ?), "
                "Defs AS (SELECT DefType, PrdId, TaxType, TaxRate, ROW_NUMBER() OVER (PARTITION BY DefType, "
                "PrdId ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC) AS n FROM PrtyWRate WHERE "
                "NewId = ? AND TaxRate > 0 AND DefType IN ('1', '2', '3') AND RateDate < ?) "
                "SELECT P.PrdId, COALESCE(d1.TaxType, d2.TaxType, d3.TaxType), COALESCE(d1.TaxRate, "
                "d2.TaxRate, d3.TaxRate), M.PrdGrpId FROM P LEFT JOIN PrdMst AS M ON M.PrdId = P.PrdId "
                "LEFT JOIN PrdGrpMst AS G ON G.PrdGrpId = M.PrdGrpId "
                "LEFT JOIN Defs AS d1 ON d1.DefType = '1' AND d1.PrdId = P.PrdId AND d1.n = 1 "
                "LEFT JOIN Defs AS d2 ON d2.DefType = '2' AND d2.PrdId = M.PrdGrpId AND d2.n = 1 "
                "LEFT JOIN Defs AS d3 ON d3.DefType = '3' AND d3.PrdId = G.PrdGrpMnId AND d3.n = 1 "
                "WHERE COALESCE(d1.TaxRate, d2.TaxRate, d3.TaxRate) IS NOT NULL",
                {x.intNewId, x.intOldId, kFrom.ToIso(), kTo.AddDays(1).ToIso(), x.intNewId,
                 kFrom.AddDays(1).ToIso()});
        long rows = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++rows;
        state.counters["rows"] = static_cast<double>(rows);
    }
}
BENCHMARK(BM_PopTempTaxSetBased)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

tax::TaxRegisterCriteria SalesRegister() {
    const auto& x = Ctx();
    return {.kind = tax::TaxRegisterKind::SalesBillWise,
            .from = kFrom,
            .to = kTo,
            .newId = x.intNewId,
            .oldId = x.intOldId,
            .accountText = "All Account",
            .taxText = "All taxes"};
}

void BM_SalesRegisterRows(benchmark::State& state) {
    TheCompany();
    const auto c = SalesRegister();
    for (auto _ : state) {
        const report::Document doc = report::RenderReport(report::ReportFolder(), tax::TaxRegisterLayout(c),
                                                          tax::TaxRegisterSettings(c));
        state.counters["pages"] = static_cast<double>(doc.pages.size());
    }
}
BENCHMARK(BM_SalesRegisterRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SalesRegisterSetBased(benchmark::State& state) {
    auto& company = TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(company.both,
                "SELECT S.DocDate, S.DocPref, S.DocNo, A.ActName, T.BSTNo, T.CSTNo, S.STaxType, S.STaxRate, "
                "S.STaxVal, P.PrdName, U.UnitName, D.Qty, D.Rate, D.Qty * D.Rate - D.Disc1Val + D.EDVal + "
                "D.ECessVal + D.HECessVal + D.PackChrgVal + D.Add1Val, taxtype(S.DocId, D.PrdExt5), "
                "D.STax1Rate, D.STax1Val FROM trn.SP AS S LEFT JOIN trn.SPDet AS D ON D.SPId = S.SPId "
                "LEFT JOIN ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN ActDet AS T ON T.ActId = S.Act1Id "
                "LEFT JOIN PrdMst AS P ON P.PrdId = D.PrdId LEFT JOIN UnitMst AS U ON U.UnitId = D.UnitId "
                "WHERE S.DocDate >= ? AND S.DocDate < ? AND S.DocId IN (165) AND S.NewId = ? AND S.OldId = ? "
                "ORDER BY S.DocDate, S.DocNo, S.SPId, D.SrNo, D.SPDetId",
                {kFrom.ToIso(), kTo.AddDays(1).ToIso(), x.intNewId, x.intOldId});
        // Each row's values are read, as the register reads them: a query that
        // leaves its values in the statement is no floor for a report that
        // holds and formats them.
        static constexpr int kTexts[] = {1, 2, 3, 4, 5, 6, 9, 10, 14};
        static constexpr int kNumbers[] = {7, 8, 11, 12, 13, 15, 16};
        long rows = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const kv::Date date = rs[0].ToDate();
            benchmark::DoNotOptimize(date);
            for (int i : kTexts) {
                std::string text = rs[i].ToString();
                benchmark::DoNotOptimize(text);
            }
            for (int i : kNumbers) {
                const double number = rs[i].ToDouble();
                benchmark::DoNotOptimize(number);
            }
            ++rows;
        }
        state.counters["rows"] = static_cast<double>(rows);
    }
}
BENCHMARK(BM_SalesRegisterSetBased)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

tax::VatTotals ProgramVat() {
    const auto& x = Ctx();
    tax::VatTotals totals{};
    tax::ForEachVatLine(x.cnTrn2, x.intNewId, x.intOldId, kFrom, kTo,
                        [&](const tax::TaxLine& l) { tax::ClassifyVatLine(totals, l); });
    return totals;
}

// The floor of the classification: the year's lines read once through plain
// SQLite, summed by kind, tax type and rate in memory (a few dozen sums), and
// those sums put into the 48 values.
tax::VatTotals FloorVat() {
    const auto& x = Ctx();
    bench_data::RawStatements raw(x.cnTrn2);
    sqlite3_stmt* st = raw.Bound(
        "SELECT S.DocId, D.PrdExt5, D.STax1Rate, D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + "
        "D.HECessVal, D.STax1Val FROM SP AS S, SPDet AS D WHERE S.SPId = D.SPId AND S.DocDate >= ? AND "
        "S.DocDate < ? AND S.NewId = ? AND S.OldId = ? AND D.PrdExt5 IS NOT NULL",
        {kFrom.ToIso(), kTo.AddDays(1).ToIso(), x.intNewId, x.intOldId});
    std::map<std::tuple<int, std::string, double>, std::pair<double, double>> sums;
    while (bench_data::RawStep(raw.Handle(), st)) {
        const auto* ext = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        auto& sum = sums[{sqlite3_column_int(st, 0), ext ? ext : "", sqlite3_column_double(st, 2)}];
        sum.first += sqlite3_column_double(st, 3);
        sum.second += sqlite3_column_double(st, 4);
    }
    tax::VatTotals totals{};
    for (const auto& [key, sum] : sums) {
        tax::TaxLine l;
        l.docId = std::get<0>(key);
        l.prdExt5 = std::get<1>(key);
        l.sTax1Rate = std::get<2>(key);
        l.qty = 1;
        l.rate = sum.first;
        l.sTax1Val = sum.second;
        tax::ClassifyVatLine(totals, l);
    }
    return totals;
}

bool SameVat(const tax::VatTotals& a, const tax::VatTotals& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (auto bucket : {&tax::VatBlock::vat0, &tax::VatBlock::vat4, &tax::VatBlock::vat125,
                            &tax::VatBlock::vatOth, &tax::VatBlock::cst0, &tax::VatBlock::cstAll})
            if (std::fabs((a[i].*bucket).basic - (b[i].*bucket).basic) > 0.01 ||
                std::fabs((a[i].*bucket).tax - (b[i].*bucket).tax) > 0.01)
                return false;
    return true;
}

void BM_VatClassifyYear(benchmark::State& state) {
    TheCompany();
    if (!SameVat(ProgramVat(), FloorVat())) state.SkipWithError("the floor's values are not the program's");
    bench_data::AgainstFloor(
        state,
        [] {
            benchmark::DoNotOptimize(ProgramVat());
            return 48;
        },
        [] { return FloorVat()[0].vat0.basic; });
}
BENCHMARK(BM_VatClassifyYear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TaxSummaryTextSalesAll(benchmark::State& state) {
    auto& company = TheCompany();
    std::array<bool, tax::kTaxColumnCount> shown{};
    shown.fill(true);
    tax::SaveTaxDetails(Ctx().cnTrn, shown);
    for (auto _ : state) {
        print::TextPageWriter w(company.co.folder / "summary.txt");
        tax::PrnTaxSummary({.from = kFrom, .to = kTo, .option = 1}, &w);
        w.Finish(std::nullopt);
    }
}
BENCHMARK(BM_TaxSummaryTextSalesAll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
