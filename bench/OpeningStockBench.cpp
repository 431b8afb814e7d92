// The opening stock of a generated company-year of 1,000 products, each with
// its opening line: Show of every line, the save of every line changed, and
// the store's print of every line beside one set-based query of the same rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/report/Engine.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"
#include "stock/OpeningStock.h"
#include "stock/StockPrint.h"
#include "tests/support/TestCompany.h"

namespace {

struct Company {
    testing_support::TestCompany co;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 1000, .openingShare = 1.0});
        std::printf("Company-year: %d products, %d opening lines\n", counts.products, counts.openingLines);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

opening_stock::Shown ShowAll() {
    return opening_stock::ShowOpeningStock(document::CurrentDocFiles(), document::CurrentDocScope(), false, 0,
                                           "NOT");
}

// Show beside its floor: the opening lines in one read, their products' codes
// and names in one read of the masters, the units in another, through plain
// SQLite; checked once to give as many lines of the same summed quantity.
void BM_ShowAll(benchmark::State& state) {
    TheCompany();
    bench_data::StockFiles files;
    const auto floor = [&] {
        bench_data::LoadedLines got;
        std::string ids = "[";
        sqlite3_stmt* st = files.trn.Bound(
            "SELECT OpStkId, PrdId, Qty, UnitId, Qty4, UnitId1, Rate FROM OpStk WHERE DocId = 85 AND NewId = "
            "1 "
            "AND OldId = 1 AND RefId = 1 ORDER BY OpStkId");
        while (bench_data::RawStep(files.trn.Handle(), st)) {
            ids += (got.lines++ ? "," : "") + std::to_string(sqlite3_column_int64(st, 1));
            got.qty += sqlite3_column_double(st, 2);
        }
        ids += "]";
        st = files.mst.Bound(
            "SELECT p.PrdId, p.PrdCode, p.PrdName FROM json_each(?) j JOIN PrdMst p ON p.PrdId = j.value",
            {ids});
        while (bench_data::RawStep(files.mst.Handle(), st)) sqlite3_column_text(st, 2);
        st = files.mst.Bound("SELECT UnitId, UnitsName FROM UnitMst");
        while (bench_data::RawStep(files.mst.Handle(), st)) sqlite3_column_text(st, 1);
        return got;
    };
    const auto shown = ShowAll();
    double qty = 0;
    for (const auto& l : shown.lines) qty += l.qty;
    const bench_data::LoadedLines got = floor();
    if (got.lines != shown.lines.size() || std::fabs(got.qty - qty) > 1e-6 || got.lines == 0) {
        state.SkipWithError("the floor's lines differ from Show's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return ShowAll().lines.size(); }, [&] { return floor().lines; });
    state.counters["lines"] = static_cast<double>(shown.lines.size());
}
BENCHMARK(BM_ShowAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shown line's rate changed, then saved; the next Show is not timed.
void BM_SaveAllChanged(benchmark::State& state) {
    TheCompany();
    double step = 0;
    opening_stock::Shown shown;
    decltype(shown.lines) lines;
    // The floor's replay leaves the rates as the recorded save changed them;
    // the program changes them again.
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            shown = ShowAll();
            lines = shown.lines;
            step += 0.5;
            for (auto& l : lines) l.rate += step;
        },
        [&] {
            opening_stock::SaveOpeningStock(document::CurrentDocFiles(), document::CurrentDocScope(), shown,
                                            false, 0, lines, {});
            return lines.size();
        },
        bench_data::UndoFloor::Nothing);
}
BENCHMARK(BM_SaveAllChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

stock::StockPrint StorePrint() {
    const auto& c = Ctx();
    return {.kind = 85,
            .prdIds = "NOT",
            .newId = 1,
            .oldId = 1,
            .mstPath = c.strMstPath,
            .trnPath = c.strTrnPath};
}

// The print beside its floor: the printed rows with their product, unit and
// group in one query through plain SQLite, each laid out as a line of text;
// checked once to print every product the print shows.
void BM_PrintAll(benchmark::State& state) {
    TheCompany();
    const auto p = StorePrint();
    const auto settings = stock::StockPrintSettings(p);
    const auto& c = Ctx();
    db::Connection cn;
    cn.Open(c.strTrnPath);
    cn.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
    bench_data::RawStatements raw(cn);
    std::vector<std::string> names;
    const auto floor = [&] {
        std::string text;
        names.clear();
        sqlite3_stmt* st = raw.Bound(
            "SELECT g.PrdGrpName, p.PrdCode, p.PrdName, o.Qty, u.UnitsName, o.Rate FROM OpStk o "
            "LEFT JOIN m.PrdMst p ON p.PrdId = o.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = o.UnitId "
            "LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId WHERE o.DocId = 85 AND o.NewId = 1 AND "
            "o.OldId = 1 AND o.RefId = 1 ORDER BY g.PrdGrpName, p.PrdName, o.SrNo, o.OpStkId");
        char line[256];
        while (bench_data::RawStep(raw.Handle(), st)) {
            names.push_back(bench_data::Text(st, 2));
            std::snprintf(line, sizeof line, "%-20.20s %-10.10s %-30.30s %12.3f %-6.6s %12.2f %14.2f\n",
                          bench_data::Text(st, 0).c_str(), bench_data::Text(st, 1).c_str(),
                          names.back().c_str(), sqlite3_column_double(st, 3), bench_data::Text(st, 4).c_str(),
                          sqlite3_column_double(st, 5),
                          sqlite3_column_double(st, 3) * sqlite3_column_double(st, 5));
            text += line;
        }
        return text.size();
    };
    const auto program = [&] {
        return report::RenderReport(report::ReportFolder(), stock::StockPrintLayout(p), settings);
    };
    floor();
    const std::string printed = report::ToText(program());
    for (const std::string& name : names)
        if (printed.find(kv::Trim(name)) == std::string::npos) {
            state.SkipWithError("the floor has a product the print does not show");
            return;
        }
    if (names.empty()) {
        state.SkipWithError("the floor printed nothing");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().pages.size(); }, floor);
}
BENCHMARK(BM_PrintAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
