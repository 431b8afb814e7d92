// The VAT computation over a generated year: 12,000 taxed sales invoices and
// 6,000 purchase invoices of 1 to 12 lines, 1,000 parties. Sales All's bill
// rows should take under a second and stay within three times one set-based
// query of the same per-bill figures; the standard workbook of every column
// under two seconds. The line rows of the year (about 80,000 lines) under two
// seconds, the rate-wise rows and the custom workbook each under one, each
// within three times its own set-based query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/office/Workbook.h"
#include "shell/WorkingContext.h"
#include "tax/CustomTax.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/TaxViews.h"
#include "tax/TaxWorkbook.h"
#include "tests/support/TestCompany.h"

namespace {

struct Company {
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn, RegisterTaxForms};

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 2000,
                                                             .parties = 1000,
                                                             .documents = 0,
                                                             .purchaseOrders = 0,
                                                             .taxedSales = 12000,
                                                             .taxedPurchases = 6000});
        std::printf("Tax: 18000 bills, %d taxed lines\n", counts.taxedLines);
        // The set-based query reads the parties beside the bills.
        c.cnTrn2.Execute("ATTACH DATABASE ? AS mst", {co.path(testing_support::TestCompany::kMst).string()});
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The floors' selection: Sales All of the year, with its values.
const std::string kSalesAllYear =
    "WHERE S.NewID = ? AND S.OldId = ? AND S.DocId IN (2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, "
    "120, 122, "
    "124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224) AND S.DocDate >= ? AND S.DocDate < ?";
db::Params SalesAllYear() { return {Ctx().intNewId, Ctx().intOldId, "2024-04-01", "2025-04-01"}; }

tax::TaxCriteria SalesAll() {
    return {.from = kv::Date::FromYmd(2024, 4, 1), .to = kv::Date::FromYmd(2025, 3, 31), .option = 1};
}

tax::TaxSwitches AllShown() {
    tax::TaxSwitches s;
    for (auto& v : s.value) v = 1;
    return s;
}

void BM_SalesAllBillRows(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    for (auto _ : state) {
        tax::PartyBook parties;
        parties.Load(x.cnMst351);
        const tax::TaxList list = tax::BillWiseList(
            tax::QryBills(x.cnTrn2, SalesAll(), x.intNewId, x.intOldId, {.byBillDate = true}), all, {},
            parties);
        benchmark::DoNotOptimize(list.rows.size());
        state.counters["bills"] = static_cast<double>(list.bills);
    }
}
BENCHMARK(BM_SalesAllBillRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One row a line with its bill's footer and net, its pack, unit and party.
void BM_SalesAllLineRows(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    for (auto _ : state) {
        tax::PartyBook parties;
        parties.Load(x.cnMst351);
        tax::LineMasters masters;
        masters.Load(x.cnMst351, true);
        const tax::TaxList list = tax::LineWiseList(
            tax::QryBills(x.cnTrn2, SalesAll(), x.intNewId, x.intOldId), all, {}, parties, masters);
        benchmark::DoNotOptimize(list.rows.size());
        state.counters["lines"] = static_cast<double>(list.rows.size() - 2);
    }
}
BENCHMARK(BM_SalesAllLineRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same line figures in one query, the bill's net by a window sum.
void BM_SalesAllLineSetBased(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        const long lines = static_cast<long>(bench_data::RawRows(
            x.cnTrn2,
            "SELECT S.DocDate, S.DocPref, S.DocNo, A.ActName, T.BSTNo, T.CSTNo, P.PrdCode, P.PrdName, "
            "K.PackType, D.Qty, D.Qty3, U.UnitName, D.Rate, D.Disc1Rate, D.Disc1Val, D.Disc2Rate, "
            "D.Disc2Val, "
            "D.Qty * D.Rate - D.Disc1Val, D.EDRate, D.EDVal, D.ECessRate, D.ECessVal, D.HECessRate, "
            "D.HECessVal, D.Add1Rate, D.Add1Val, D.PackChrgVal, D.PrdExt5, D.STax1Rate, D.STax1Val, "
            "S.DiscRate, S.DiscVal, S.STaxType, S.STaxRate, S.STaxVal, S.AddOthRate, S.AddOthVal, "
            "S.LessOthRate, S.LessOthVal, S.RoundUp, "
            "SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal + D.PackChrgVal + "
            "D.Add1Val "
            "+ D.STax1Val) OVER (PARTITION BY S.SPId) - S.DiscVal + S.STaxVal + S.AddOthVal + S.RoundUp - "
            "S.LessOthVal "
            "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
            "LEFT JOIN mst.ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN mst.ActDet AS T ON T.ActId = S.Act1Id "
            "LEFT JOIN mst.PrdMst AS P ON P.PrdId = D.PrdId LEFT JOIN mst.PackMst AS K ON K.TypeId = "
            "D.PackId "
            "LEFT JOIN mst.UnitMst AS U ON U.UnitId = D.UnitId " +
                kSalesAllYear + " ORDER BY S.DocDate, S.SPId, D.SrNo",
            SalesAllYear()));
        state.counters["lines"] = static_cast<double>(lines);
    }
}
BENCHMARK(BM_SalesAllLineSetBased)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

tax::TaxCriteria AllTax() {
    tax::TaxCriteria c = SalesAll();
    c.custom = true;
    c.taxCode = "All Tax";
    return c;
}

// The rate-wise view of every tax type: one row a bill.
void BM_SalesAllRateRows(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        tax::PartyBook parties;
        parties.Load(x.cnMst351);
        const tax::TaxList list = tax::RateWiseList(
            tax::CustomTaxBills(
                tax::QryBills(x.cnTrn2, AllTax(), x.intNewId, x.intOldId, {.billRateToo = true}), "All Tax"),
            1, parties);
        state.counters["bills"] = static_cast<double>(list.bills);
    }
}
BENCHMARK(BM_SalesAllRateRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SalesAllCustomWorkbook(benchmark::State& state) {
    auto& company = TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        const tax::TaxCriteria c = AllTax();
        office::Workbook book;
        tax::TaxWorkbookHeading(book, c);
        tax::PartyBook parties;
        parties.Load(x.cnMst351);
        tax::FillCustomWorkbook(
            book, tax::CustomTaxBills(tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), c.taxCode),
            c.option, parties);
        if (book.SaveAs(company.co.folder / "custom.xlsx")) state.SkipWithError("the workbook was not saved");
    }
}
BENCHMARK(BM_SalesAllCustomWorkbook)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The rate-wise figures of every bill in one grouped query.
void BM_SalesAllRateSetBased(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        const long bills = static_cast<long>(bench_data::RawRows(
            x.cnTrn2,
            "SELECT S.SPId, MAX(S.DocDate), MAX(S.DocPref), MAX(S.DocNo), MAX(S.BillNo), MAX(S.BillDate), "
            "A.ActName, T.BSTNo, T.CSTNo, SUM(D.STax1Val), SUM(D.Qty * D.Rate - D.Disc1Val), SUM(D.EDVal), "
            "SUM(D.ECessVal), SUM(D.HECessVal), "
            "SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal + D.PackChrgVal + "
            "D.Add1Val + D.STax1Val) + MAX(S.TOTVal + S.AddOthVal + S.TransIns + S.RoundUp - S.DiscVal - "
            "S.LessOthVal) "
            "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
            "LEFT JOIN mst.ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN mst.ActDet AS T ON T.ActId = "
            "S.Act1Id " +
                kSalesAllYear + " GROUP BY S.SPId ORDER BY MAX(S.DocDate), S.SPId",
            SalesAllYear()));
        state.counters["bills"] = static_cast<double>(bills);
    }
}
BENCHMARK(BM_SalesAllRateSetBased)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same per-bill figures in one grouped query, as the floor to compare with.
void BM_SalesAllSetBased(benchmark::State& state) {
    TheCompany();
    const auto& x = Ctx();
    for (auto _ : state) {
        const long bills = static_cast<long>(bench_data::RawRows(
            x.cnTrn2,
            "SELECT S.SPId, MAX(S.DocDate), MAX(S.DocPref), MAX(S.DocNo), MAX(S.Act1Id), "
            "SUM(D.Qty), SUM(D.Qty3), SUM(D.PackChrgVal), SUM(D.Qty * D.Rate), SUM(D.Disc1Val), "
            "SUM(D.Disc2Val), SUM(D.Qty * D.Rate - D.Disc1Val), AVG(D.EDRate), SUM(D.EDVal), "
            "SUM(D.ECessVal), SUM(D.HECessVal), "
            "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 0 THEN D.Qty * D.Rate - D.Disc1Val + D.EDVal + "
            "D.ECessVal + D.HECessVal + D.PackChrgVal + D.Add1Val END), "
            "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 4 THEN D.STax1Val END), "
            "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 12.5 THEN D.STax1Val END), "
            "SUM(CASE WHEN D.PrdExt5 = '2' THEN D.STax1Val END), SUM(D.STax1Val), SUM(D.Add1Val), "
            "SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal + D.PackChrgVal + "
            "D.Add1Val + D.STax1Val) + MAX(S.TOTVal + S.AddOthVal + S.TransIns + S.RoundUp - S.DiscVal - "
            "S.LessOthVal), A.ActName, T.BSTNo, T.CSTNo "
            "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
            "LEFT JOIN mst.ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN mst.ActDet AS T ON T.ActId = "
            "S.Act1Id " +
                kSalesAllYear + " GROUP BY S.SPId ORDER BY MAX(S.DocDate), S.SPId",
            SalesAllYear()));
        state.counters["bills"] = static_cast<double>(bills);
    }
}
BENCHMARK(BM_SalesAllSetBased)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SalesAllWorkbook(benchmark::State& state) {
    auto& company = TheCompany();
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    for (auto _ : state) {
        const tax::TaxCriteria c = SalesAll();
        office::Workbook book;
        tax::TaxWorkbookHeading(book, c);
        tax::PartyBook parties;
        parties.Load(x.cnMst351);
        tax::FillStdWorkbook(book, tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), all, c, parties);
        if (book.SaveAs(company.co.folder / "bench.xlsx")) state.SkipWithError("the workbook was not saved");
    }
}
BENCHMARK(BM_SalesAllWorkbook)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
