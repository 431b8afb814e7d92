// The report engine over 50,000 documents: the sample layout rendered to the
// paged model beside its floor (the same lines in one ordered read through
// plain SQLite, each made a line of text with the party totals and the grand
// total, checked once against the pages' text), and the same drawn into a PDF
// beside the floor's lines drawn straight onto a PDF writer. Reports rows per
// second.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <array>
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
    bench_data::FloorChecked(state);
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

// The PDF's floor: the floor's lines of text (SampleFloor) drawn by QPainter
// straight onto a PDF writer of the same paper, a line a drawText in a fixed
// pitch font, as many pages as the program's, with no report engine between;
// checked once to make as many pages holding as many lines as the program's
// document. Drawing has no plain-SQLite form: the reads are the page floor's.
std::size_t PdfFloor(bench_data::RawStatements& raw, const std::filesystem::path& file, double paperWidth,
                     double paperHeight, std::size_t pages) {
    std::string text;
    SampleFloor(raw, text, nullptr);
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageLayout(QPageLayout(
        QPageSize(
            QSizeF(std::min(paperWidth, paperHeight) / 1440.0, std::max(paperWidth, paperHeight) / 1440.0),
            QPageSize::Inch),
        paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    // The glyphs of a fixed pitch font placed by their cells: a line needs no
    // shaping, its characters' glyphs looked up once.
    QFont font("Courier New");
    font.setPointSizeF(8);
    QRawFont face = QRawFont::fromFont(font);
    face.setPixelSize(8.0 * writer.resolution() / 72.0);
    std::array<quint32, 128> glyph{};
    for (int c = 33; c < 127; ++c) {
        const auto g = face.glyphIndexesForString(QString(QChar(c)));
        glyph[static_cast<std::size_t>(c)] = g.isEmpty() ? 0 : g.front();
    }
    if (!face.isValid() || glyph['0'] == 0) return 0;  // no font to draw with: the check fails
    const double advance = face.averageCharWidth(),
                 lineHeight = face.ascent() + face.descent() + face.leading();
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QGlyphRun run;
    run.setRawFont(face);
    // Line i goes on page i * pages / lines, so the lines fill the program's pages evenly.
    std::size_t at = 0, index = 0, page = 0, line = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t on = index++ * pages / std::max<std::size_t>(1, lines);
        if (page == 0) page = 1;
        if (on + 1 > page) {
            writer.newPage();
            ++page;
            line = 0;
        }
        glyphs.clear();
        positions.clear();
        const double y = static_cast<double>(++line) * lineHeight;
        for (std::size_t i = at; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == ' ' || c >= glyph.size()) continue;
            glyphs.push_back(glyph[c]);
            positions.push_back(QPointF(static_cast<double>(i - at) * advance, y));
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        at = end + 1;
    }
    painter.end();
    return page;
}

void BM_RenderToPdf(benchmark::State& state) {
    auto& d = TheData();
    bench_data::RawStatements raw(d.joined);
    std::size_t pages = 0;
    double width = 0, height = 0;
    const auto program = [&] {
        auto doc =
            report::RenderReport(d.folder / std::string(report::kReportFolder), "RptSample.rpt", d.settings);
        auto pdf = desktop::OpenPdfPrinter(d.folder / "Bench.pdf", doc.paperWidth, doc.paperHeight);
        report::Draw(doc, *pdf);
        pages = doc.pages.size();
        width = doc.paperWidth;
        height = doc.paperHeight;
        return pages;
    };
    program();
    if (pages == 0 || PdfFloor(raw, d.folder / "Floor.pdf", width, height, pages) != pages) {
        state.SkipWithError("the floor's pages are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program,
                             [&] { return PdfFloor(raw, d.folder / "Floor.pdf", width, height, pages); });
    state.counters["pages"] = static_cast<double>(pages);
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
