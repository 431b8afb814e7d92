// The report engine over 50,000 documents: the sample layout rendered to the
// paged model beside its floor (the same lines in one ordered read through
// plain SQLite, each made a line of text with the party totals and the grand
// total, checked once against the pages' text), and the same drawn into a PDF,
// which has no plain-SQLite counterpart and stands alone. Reports rows per
// second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"

#include "desktop/report/QtPrinting.h"
#include "platform/report/Document.h"
#include "platform/report/Engine.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportControl.h"
#include "tests/platform/report/ReportFixture.h"

namespace {

constexpr int kRows = 50000;

struct Data {
    testing_support::TempFolder folder;
    report::ReportSettings settings;

    Data() {
        PrepareSampleFolder(folder.path());
        db::Connection m;
        m.Open(folder / "M.sdb");
        m.BeginTrans();
        for (int i = 1; i <= 500; ++i)
            m.Execute("INSERT INTO ActMst VALUES (?, ?)", {i, "Party " + std::to_string(i)});
        m.CommitTrans();
        db::Connection t;
        t.Open(folder / "T.sdb");
        t.BeginTrans();
        for (int i = 1; i <= kRows; ++i) {
            t.Execute("INSERT INTO SP VALUES (?, 165, 'SB', ?, ?, ?, ?)",
                      {i, i, kv::Date::FromYmd(2024, 4, 1).AddDays(i % 365), i % 500 + 1, i * 1.25});
            t.Execute("INSERT INTO SPDet VALUES (?, ?, 1, 1, ?)", {i, i, i * 1.25});
        }
        t.CommitTrans();
        settings.SelectionFormula = "{SP.DocDate} >= date(2024,4,1) and {SP.DocId} in [161, 165]";
        settings.Formulas[1] = "CompName= 'Sai Engineering Works'";
        settings.Formulas[2] = "RptHdng= 'Sales register'";
        settings.DataFiles[0] = (folder / "T.sdb").string();
        settings.DataFiles[1] = (folder / "M.sdb").string();
        joined.Open(folder / "T.sdb");
        joined.Execute("ATTACH DATABASE ? AS m", {(folder / "M.sdb").string()});
    }
    db::Connection joined;  // the year's file with the masters attached, for the floor
};

// The floor: the layout's lines in its order in one read, each a line of text
// (date, document, amount), a party's lines under its name with their count
// and total, and the grand total. Gives the grand total; names gets the parties.
double SampleFloor(bench_data::RawStatements& raw, std::string& text, std::vector<std::string>* names) {
    sqlite3_stmt* st = raw.Bound(
        "SELECT a.ActName, s.DocDate, s.DocPref, s.DocNo, d.Qty * d.Rate FROM SP s JOIN SPDet d ON d.SPId = "
        "s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id WHERE s.DocDate >= '2024-04-01' AND s.DocId IN "
        "(161, "
        "165) ORDER BY a.ActName, s.DocDate, s.DocNo, d.SrNo");
    std::string party;
    bool first = true;
    long lines = 0;
    double total = 0, grand = 0;
    char line[128];
    const auto foot = [&] {
        std::snprintf(line, sizeof line, "            %9ld lines %32s%14.2f\n", lines, "", total);
        text += line;
        if (names) names->push_back(report::FormatNumber(total, "#,##0.00"));
    };
    while (bench_data::RawStep(raw.Handle(), st)) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (first || party != (name ? name : "")) {
            if (!first) foot();
            first = false;
            party = name ? name : "";
            if (names) names->push_back(party);
            text += party + "\n";
            lines = 0;
            total = 0;
        }
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto* pref = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        const double amount = sqlite3_column_double(st, 4);
        std::snprintf(line, sizeof line, "%.2s/%.2s/%.4s  %s/%lld %40s%14.2f\n", date ? date + 8 : "",
                      date ? date + 5 : "", date ? date : "", pref ? pref : "",
                      static_cast<long long>(sqlite3_column_int64(st, 3)), "", amount);
        text += line;
        ++lines;
        total += amount;
        grand += amount;
    }
    if (!first) foot();
    return grand;
}

// Made at the first benchmark's start, removed with its folder before the end.
std::unique_ptr<Data>& Held() {
    static std::unique_ptr<Data> data;
    return data;
}

Data& TheData() {
    if (!Held()) Held() = std::make_unique<Data>();
    return *Held();
}

void BM_RenderToPages(benchmark::State& state) {
    auto& d = TheData();
    const auto render = [&] {
        return report::RenderReport(d.folder / std::string(report::kReportFolder), "RptSample.rpt",
                                    d.settings);
    };
    bench_data::RawStatements raw(d.joined);
    const report::Document program = render();
    std::vector<std::string> names;
    std::string text;
    SampleFloor(raw, text, &names);
    const std::string pages = report::ToText(program);
    // The grand total is wider than its cell: the parties' totals are checked.
    if (!bench_data::NamesPrinted(names, pages)) {
        state.SkipWithError("the floor's lines are not the report's");
        return;
    }
    bench_data::AgainstFloor(
        state, [&] { return render().pages.size(); },
        [&] {
            std::string lines;
            return SampleFloor(raw, lines, nullptr);
        });
    state.counters["pages"] = static_cast<double>(program.pages.size());
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderToPages)->Unit(benchmark::kMillisecond);

void BM_RenderToPdf(benchmark::State& state) {
    auto& d = TheData();
    for (auto _ : state) {
        auto doc =
            report::RenderReport(d.folder / std::string(report::kReportFolder), "RptSample.rpt", d.settings);
        auto pdf = desktop::OpenPdfPrinter(d.folder / "Bench.pdf", doc.paperWidth, doc.paperHeight);
        report::Draw(doc, *pdf);
    }
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Held().reset();
    return 0;
}
