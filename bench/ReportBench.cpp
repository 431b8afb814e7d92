// The report engine over 50,000 documents: the sample layout rendered to the
// paged model, and the same drawn into a PDF. Reports rows per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "desktop/report/QtPrinting.h"
#include "platform/report/Engine.h"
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
    }
};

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
    std::size_t pages = 0;
    for (auto _ : state) {
        auto doc =
            report::RenderReport(d.folder / std::string(report::kReportFolder), "RptSample.rpt", d.settings);
        pages = doc.pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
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
