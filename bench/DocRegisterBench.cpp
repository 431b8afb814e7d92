// The document registers over a generated year of 10,000 documents of ten
// lines: the receipt notes' date-wise register, the sales summary, the sales
// register and the rejection summary rendered to the paged model, each beside
// its floor: the same rows in one ordered read through plain SQLite (the
// summaries on the year's file with the masters attached; the date-wise lines
// on the program's connection, their names each from one read of the masters),
// each row put into a line of text; checked once that every row's name is in
// the report's pages.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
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

// The date-wise register's floor: the names of the parties, products and
// units each from one read of the masters, and the lines from one ordered read
// of the year's file on the program's own connection, each made a line of
// text with its names. Looking the names up in the read costs more than the
// lines (three index searches a line).
long DateWiseFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst, int kind,
                   std::string& text, std::vector<std::string>* names) {
    const auto read = [&](const char* sql) {
        std::unordered_map<long long, std::string> found;
        sqlite3_stmt* st = mst.Bound(sql);
        while (bench_data::RawStep(mst.Handle(), st))
            found.emplace(sqlite3_column_int64(st, 0), bench_data::Text(st, 1));
        return found;
    };
    static const bool trace = std::getenv("KV_FLOOR_TRACE") != nullptr;
    const double started = trace ? bench_data::CpuMs() : 0;
    const auto parties = read("SELECT ActId, ActName FROM ActMst"),
               products = read("SELECT PrdId, PrdName FROM PrdMst"),
               units = read("SELECT UnitId, UnitsName FROM UnitMst");
    sqlite3_stmt* st = trn.Bound(
        "SELECT s.Act1Id, d.PrdId, d.UnitId, s.DocDate, s.DocPref, s.DocNo, d.Qty, d.Qty2, d.Rate, d.Qty * "
        "d.Rate "
        "FROM SP s JOIN SPDet d ON d.SPId = s.SPId WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewID = 1 "
        "AND "
        "s.OldId = 1 AND s.DocId = ? ORDER BY s.DocDate, s.SPId, d.SrNo",
        {kFrom, kTo, kind});
    if (trace)
        std::fprintf(stderr, "%8.2f ms  the names and the lines' first step\n",
                     bench_data::CpuMs() - started);
    static const std::string none;
    const auto name = [](const auto& map, long long id) -> const std::string& {
        const auto it = map.find(id);
        return it == map.end() ? none : it->second;
    };
    const auto put = [&](std::string_view value) {
        const std::string_view cut = value.substr(0, 40);
        text += cut;
        text.append(41 - cut.size(), ' ');
    };
    char number[32];
    long rows = 0;
    while (bench_data::RawStep(trn.Handle(), st)) {
        const std::string& product = name(products, sqlite3_column_int64(st, 1));
        if (names) names->push_back(product);
        put(product);
        put(name(parties, sqlite3_column_int64(st, 0)));
        put(name(units, sqlite3_column_int64(st, 2)));
        for (int i = 3; i <= 5; ++i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            put(p ? p : "");
        }
        for (int i = 6; i <= 9; ++i) {
            const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(st, i),
                                           std::chars_format::fixed, 2)
                                 .ptr;
            text.append(number, end);
            text += ' ';
        }
        text += "\r\n";
        ++rows;
    }
    if (trace) std::fprintf(stderr, "%8.2f ms  %ld lines\n", bench_data::CpuMs() - started, rows);
    return rows;
}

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

using Floor = std::function<long(std::string& text, std::vector<std::string>* names)>;

// The report's pages beside its floor (its rows as lines of text), checked once
// that every row's name is in the pages.
void AgainstRows(benchmark::State& state, const std::function<report::Document()>& render,
                 const Floor& floor) {
    const report::Document program = render();
    std::vector<std::string> names;
    std::string text;
    if (floor(text, &names) == 0 || !bench_data::NamesPrinted(names, report::ToText(program))) {
        state.SkipWithError("the floor's rows are not the report's");
        return;
    }
    bench_data::FloorChecked(state);
    // The floor's text kept from run to run, as a program keeps its buffers,
    // and grown by one untimed run, as the program's first render above
    // warmed its own.
    std::string lines;
    floor(lines, nullptr);
    bench_data::AgainstFloor(
        state, [&] { return render().pages.size(); },
        [&] {
            lines.clear();
            return floor(lines, nullptr);
        });
    state.counters["pages"] = static_cast<double>(program.pages.size());
}

// A floor of one query's rows as text (the year's file with the masters attached).
Floor RowsFloor(const char* sql, int kind) {
    static bench_data::RawStatements raw(TheCompany().joined);
    return [sql, kind](std::string& text, std::vector<std::string>* names) {
        return bench_data::TextFloor(raw, sql, {kFrom, kTo, kind}, text, names);
    };
}

Floor DateWise(int kind) {
    static bench_data::RawStatements trn(Ctx().cnTrn), mst(Ctx().cnMst);
    return [kind](std::string& text, std::vector<std::string>* names) {
        return DateWiseFloor(trn, mst, kind, text, names);
    };
}

void Render(benchmark::State& state, registers::Register reg, int kind, const Floor& floor) {
    TheCompany();
    const registers::Criteria c{.reg = reg, .kind = kind, .from = kFrom, .to = kTo};
    const auto settings = registers::RegisterSettings(c);
    AgainstRows(
        state,
        [&] {
            return report::RenderReport(report::ReportFolder(), registers::LayoutOf(reg, kind), settings);
        },
        floor);
}

void BM_ReceiptDateWise(benchmark::State& state) {
    TheCompany();
    Render(state, {registers::Member::DateWise}, bench_data::kReceiptNote,
           DateWise(bench_data::kReceiptNote));
}
BENCHMARK(BM_ReceiptDateWise)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary}, bench_data::kSalesInvoice,
           RowsFloor(kDocumentsSql, bench_data::kSalesInvoice));
}
BENCHMARK(BM_SalesSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesRegister(benchmark::State& state) {
    TheCompany();
    const auto settings = registers::RegistrationSettings({.mode = 1, .from = kFrom, .to = kTo});
    AgainstRows(
        state, [&] { return report::RenderReport(report::ReportFolder(), "RptSalReg.rpt", settings); },
        RowsFloor(kDocumentsSql, bench_data::kSalesInvoice));
}
BENCHMARK(BM_SalesRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RejectionSummary(benchmark::State& state) {
    Render(state, {registers::Member::Summary, true}, bench_data::kReceiptNote,
           RowsFloor(kRejectedSql, bench_data::kReceiptNote));
}
BENCHMARK(BM_RejectionSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
