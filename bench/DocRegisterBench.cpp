// The document registers over a generated year of 10,000 documents of ten
// lines: the receipt notes' date-wise register, the sales summary, the sales
// register and the rejection summary rendered to the paged model, each beside
// its floor: the same rows in one ordered read through plain SQLite (the year's
// file with the masters attached), each row put into a line of text; checked
// once that every row's name is in the report's pages.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "printing/registers/Registers.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    db::Connection joined;  // the year's file with the masters attached, for the floors

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 2000, .parties = 100, .documents = 10000});
        // A rejected quantity on every third receipt line.
        c.cnTrn.Execute("UPDATE SPDet SET Qty2 = 1 WHERE SPDetId % 3 = 0");
        joined.Open(c.strTrnPath);
        joined.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

constexpr const char* kLinesSql =
    "SELECT p.PrdName, s.DocDate, s.DocPref, s.DocNo, a.ActName, u.UnitsName, d.Qty, d.Qty2, d.Rate, "
    "d.Qty * d.Rate FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id "
    "LEFT JOIN m.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId "
    "WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? "
    "ORDER BY s.DocDate, s.SPId, d.SrNo, d.SPDetId";

// A row per document with its lines' totals.
constexpr const char* kDocumentsSql =
    "SELECT a.ActName, s.DocDate, s.DocPref, s.DocNo, sum(d.Qty), sum(d.Qty2), sum(d.EDVal), "
    "sum(d.Qty * d.Rate) FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = "
    "s.Act1Id "
    "WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? "
    "GROUP BY s.SPId ORDER BY s.DocDate, s.SPId";

constexpr const char* kRejectedSql =
    "SELECT a.ActName, s.DocDate, s.DocPref, s.DocNo, sum(d.Qty), sum(d.Qty2), sum(d.Qty * d.Rate) FROM SP s "
    "JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id WHERE s.DocDate >= ? AND "
    "s.DocDate <= ? AND s.NewID = 1 AND s.OldId = 1 AND s.DocId = ? AND d.Qty2 > 0 "
    "GROUP BY s.SPId ORDER BY s.DocDate, s.SPId";

// The report's pages beside its floor (sql's rows as lines of text), checked once.
void AgainstRows(benchmark::State& state, const std::function<report::Document()>& render, const char* sql,
                 int kind) {
    Company& company = TheCompany();
    bench_data::RawStatements raw(company.joined);
    const db::Params params{kFrom, kTo, kind};
    std::vector<std::string> names;
    std::string text;
    const report::Document program = render();
    if (bench_data::TextFloor(raw, sql, params, text, &names) == 0 ||
        !bench_data::NamesPrinted(names, report::ToText(program))) {
        state.SkipWithError("the floor's rows are not the report's");
        return;
    }
    bench_data::AgainstFloor(
        state, [&] { return render().pages.size(); },
        [&] {
            std::string lines;
            return bench_data::TextFloor(raw, sql, params, lines);
        });
    state.counters["pages"] = static_cast<double>(program.pages.size());
}

void Render(benchmark::State& state, registers::Register reg, int kind, const char* sql) {
    TheCompany();
    const registers::Criteria c{.reg = reg, .kind = kind, .from = kFrom, .to = kTo};
    const auto settings = registers::RegisterSettings(c);
    AgainstRows(
        state,
        [&] {
            return report::RenderReport(report::ReportFolder(), registers::LayoutOf(reg, kind), settings);
        },
        sql, kind);
}

void BM_ReceiptDateWise(benchmark::State& state) {
    Render(state, {registers::Member::DateWise}, bench_data::kReceiptNote, kLinesSql);
}
BENCHMARK(BM_ReceiptDateWise)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary}, bench_data::kSalesInvoice, kDocumentsSql);
}
BENCHMARK(BM_SalesSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesRegister(benchmark::State& state) {
    TheCompany();
    const auto settings = registers::RegistrationSettings({.mode = 1, .from = kFrom, .to = kTo});
    AgainstRows(
        state, [&] { return report::RenderReport(report::ReportFolder(), "RptSalReg.rpt", settings); },
        kDocumentsSql, bench_data::kSalesInvoice);
}
BENCHMARK(BM_SalesRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RejectionSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary, true}, bench_data::kReceiptNote, kRejectedSql);
}
BENCHMARK(BM_RejectionSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
