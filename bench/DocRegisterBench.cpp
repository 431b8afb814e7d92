// The document registers over a generated year of 10,000 documents of ten
// lines: the receipt notes' date-wise register, the sales summary, the sales
// register and the rejection summary rendered to the paged model, each beside
// one set-based query of the same rows, so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include "bench/CompanyYear.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "printing/registers/Registers.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 2000, .parties = 100, .documents = 10000});
        // A rejected quantity on every third receipt line.
        c.cnTrn.Execute("UPDATE SPDet SET Qty2 = 1 WHERE SPDetId % 3 = 0");
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void Render(benchmark::State& state, registers::Register reg, int kind) {
    TheCompany();
    const registers::Criteria c{.reg = reg, .kind = kind, .from = kFrom, .to = kTo};
    const auto settings = registers::RegisterSettings(c);
    std::size_t pages = 0;
    for (auto _ : state)
        pages = report::RenderReport(report::ReportFolder(), registers::LayoutOf(reg, kind), settings)
                    .pages.size();
    state.counters["pages"] = static_cast<double>(pages);
}

void Query(benchmark::State& state, const char* sql, int kind) {
    TheCompany();
    const auto& c = Ctx();
    db::Connection cn;
    cn.Open(c.strTrnPath);
    cn.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(cn, sql, {kFrom, kTo, kind});
        benchmark::DoNotOptimize(bench_data::Drain(rs));
    }
}

constexpr const char* kLinesSql =
    "SELECT s.DocDate, s.DocPref, s.DocNo, a.ActName, p.PrdName, u.UnitsName, d.Qty, d.Qty2, d.Rate, "
    "d.Qty * d.Rate FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id "
    "LEFT JOIN m.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId "
    "WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? "
    "ORDER BY s.DocDate, s.SPId, d.SrNo, d.SPDetId";

// A row per document with its lines' totals.
constexpr const char* kDocumentsSql =
    "SELECT s.DocDate, s.DocPref, s.DocNo, a.ActName, sum(d.Qty), sum(d.Qty2), sum(d.EDVal), "
    "sum(d.Qty * d.Rate) FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = "
    "s.Act1Id "
    "WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? "
    "GROUP BY s.SPId ORDER BY s.DocDate, s.SPId";

constexpr const char* kRejectedSql =
    "SELECT s.DocDate, s.DocPref, s.DocNo, a.ActName, sum(d.Qty), sum(d.Qty2), sum(d.Qty * d.Rate) FROM SP s "
    "JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id WHERE s.DocDate >= ? AND "
    "s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? AND d.Qty2 > 0 "
    "GROUP BY s.SPId ORDER BY s.DocDate, s.SPId";

void BM_ReceiptDateWise(benchmark::State& state) {
    Render(state, {registers::Member::DateWise}, bench_data::kReceiptNote);
}
BENCHMARK(BM_ReceiptDateWise)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ReceiptDateWiseQuery(benchmark::State& state) { Query(state, kLinesSql, bench_data::kReceiptNote); }
BENCHMARK(BM_ReceiptDateWiseQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary}, bench_data::kSalesInvoice);
}
BENCHMARK(BM_SalesSummary)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_SalesSummaryQuery(benchmark::State& state) { Query(state, kDocumentsSql, bench_data::kSalesInvoice); }
BENCHMARK(BM_SalesSummaryQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesRegister(benchmark::State& state) {
    TheCompany();
    const auto settings = registers::RegistrationSettings({.mode = 1, .from = kFrom, .to = kTo});
    std::size_t pages = 0;
    for (auto _ : state)
        pages = report::RenderReport(report::ReportFolder(), "RptSalReg.rpt", settings).pages.size();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_SalesRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_SalesRegisterQuery(benchmark::State& state) {
    Query(state, kDocumentsSql, bench_data::kSalesInvoice);
}
BENCHMARK(BM_SalesRegisterQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RejectionSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary, true}, bench_data::kReceiptNote);
}
BENCHMARK(BM_RejectionSummary)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_RejectionSummaryQuery(benchmark::State& state) {
    Query(state, kRejectedSql, bench_data::kReceiptNote);
}
BENCHMARK(BM_RejectionSummaryQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
