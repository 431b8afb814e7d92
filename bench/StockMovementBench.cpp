// The stock movement run over a generated company-year of 2,000 products in
// 20 main groups of 5 sub groups, two suppliers a product, 200 parties, a
// location field and 500 excess and 500 shortage documents: the run with
// value, sales, excess and shortage beside its floor (the same rows through
// plain SQLite, from the stock sums), then the list's lines and the wide layout's rendering of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "document/core/DocContext.h"
#include "platform/base/Text.h"
#include "platform/db/Transaction.h"
#include "platform/report/Engine.h"
#include "platform/report/ReportControl.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/StockAdjust.h"
#include "stock/StockMovement.h"
#include "tests/support/TestCompany.h"

namespace {

// The member order matters: co is constructed before the constructor body runs, so the test
// company exists by the time the body reads the connections from Ctx().
struct Company {
    testing_support::TestCompany co;
    std::vector<std::int64_t> groups;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.productGroups = 100,
                                                             .mainGroups = 20,
                                                             .parties = 200,
                                                             .documents = bench_data::DocumentsOr(20000),
                                                             .suppliersPerProduct = 2,
                                                             .locationField = true,
                                                             .adjustments = 500});
        // These ids run to the same 100 as productGroups above, and MovementFloor hands 100 to
        // NamedProducts as well. Change the three together, or the program and its floor no longer
        // cover the same products and the row check fails.
        for (int g = 1; g <= 100; ++g) groups.push_back(g);
        std::printf("Company-year: %d products, %d documents, %d stock lines, %d excess and shortage lines\n",
                    counts.products, counts.documents, counts.stockLines, counts.adjustmentLines);
    }
};

Company& TheCompany() {
    // A local static is built on the first call and kept for the rest of the process, so the
    // benchmarks below share one generated year and whichever runs first pays for generating it
    // before its own measuring starts.
    static Company company;
    return company;
}

// Gives the criteria shared by the run and its floor. Calling it also builds the company, because
// groupIds comes from TheCompany(); BM_ListLines and BM_RenderWide rely on that and make no call
// of their own.
stock::StkMntCriteria Everything() {
    stock::StkMntCriteria c{.from = kv::Date::FromYmd(2024, 4, 1),
                            .to = kv::Date::FromYmd(2025, 3, 31),
                            .groupIds = TheCompany().groups,
                            .value = true,
                            .salesQty = true,
                            .excessShortage = true};
    // The classes are filled in here, once, because MovementFloor later reads c.receipts and
    // c.issues to find its kinds. Both sides therefore sum the same classes even if the defaults
    // change.
    stock::DefaultTransClasses(c.receipts, c.issues);
    return c;
}

// The kinds of the classes named, from one read of the kinds' definitions.
std::vector<std::int16_t> KindsOf(bench_data::RawStatements& set, const std::vector<DocIdDefType>& classes) {
    // Builds a quoted list for IN. The code is trimmed and put in capitals here and the column
    // likewise in the query, so a code 'Sale ' still meets a stored 'SALE'. With no classes the
    // list stays empty, which SQLite accepts as matching nothing.
    std::string in;
    for (const auto& c : classes) in += (in.empty() ? "'" : ", '") + kv::ToUpper(kv::Trim(c.code())) + "'";
    sqlite3_stmt* st = set.Bound(
        "SELECT DocId FROM DocIdDef WHERE DocType IS NOT NULL AND upper(trim(DocType)) IN (" + in + ")");
    std::vector<std::int16_t> kinds;
    while (bench_data::RawStep(set.Handle(), st))
        kinds.push_back(static_cast<std::int16_t>(sqlite3_column_int(st, 0)));
    return kinds;
}

// A plain linear search is enough for these short kind lists. The kind arrives as an int from
// SQLite and is compared with the 16-bit entries by value.
bool Among(std::span<const std::int16_t> kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The run's floor: the products with their names, the kinds of the classes,
// every product's quantities by kind from the stock sums, each one's newest
// purchase, receipt note and sale line from one unsorted read of the year's
// lines (a purchase's rate, else a note's, else the first opening rate), and
// a row a product written by one prepared insert as run -1.
long long MovementFloor(bench_data::StockFiles& f, bench_data::RawStatements& set,
                        const stock::StkMntCriteria& c) {
    const auto products = bench_data::NamedProducts(f.mst, 100);
    // The kinds are looked up from the class definitions on each pass, so that lookup is part of
    // the floor's measured work and not a cost it is spared.
    const auto receipts = KindsOf(set, c.receipts), issues = KindsOf(set, c.issues),
               sales = KindsOf(set, {DocIdDefTypes::Sale});
    const auto sums = bench_data::StockSums(f.trn, bench_data::IdsOf(products), c.from, c.to);
    // Day, document and line together form the ordering key that decides which line is newer. The
    // rate is only carried along and takes no part in the comparison.
    struct Newest {
        std::string day;
        long long doc = 0, line = 0;
        double rate = 0;
    };
    // The three positions must match the order of the flags in the read below and the indexes
    // given to rateOf further down: 0 is tried first for the rate, 1 next, and 2 gives the sale
    // rate.
    std::unordered_map<long long, Newest> newest[3];  // purchases, receipt notes, sales
    // The three lists are joined so that one read serves them all. A kind named in two lists
    // appears twice in the text, which does no harm inside IN.
    std::string kinds;
    for (const auto list : {std::span<const std::int16_t>(ValuationKinds::Purchases),
                            std::span<const std::int16_t>(StockKinds::ReceiptNotes),
                            std::span<const std::int16_t>(ValuationKinds::Sales)})
        for (const auto k : list) kinds += (kinds.empty() ? "" : ",") + std::to_string(k);
    // The upper bound is the day after c.to with a strict less-than, so a date stored with a time
    // on the last day still counts: for 2025-03-31 the bound is 2025-04-01. There is no lower
    // bound, since the newest purchase may lie before the period. Joining an empty text makes the
    // date come back as text.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT SPDet.PrdId, SP.DocDate || '', SP.SPId, SPDet.SPDetId, SP.DocId, SPDet.Rate FROM SPDet INNER "
        "JOIN SP "
        "ON SP.SPId = SPDet.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.DocDate < ? AND SP.DocId IN (" +
            kinds + ")",
        {c.to.AddDays(1).ToIso().substr(0, 10)});
    while (bench_data::RawStep(f.trn.Handle(), st)) {
        const int kind = sqlite3_column_int(st, 4);
        const std::string day = bench_data::Text(st, 1);
        const long long doc = sqlite3_column_int64(st, 2), line = sqlite3_column_int64(st, 3);
        // Three separate flags are used instead of one choice because a kind may stand in more
        // than one list, and its line must then compete in each of those maps.
        const bool in[3] = {Among(ValuationKinds::Purchases, kind), Among(StockKinds::ReceiptNotes, kind),
                            Among(ValuationKinds::Sales, kind)};
        for (int i = 0; i < 3; ++i) {
            if (!in[i]) continue;
            // try_emplace leaves an existing entry alone and reports whether it made a new one. A
            // product's first line is thus taken without being compared with the blank entry just
            // created.
            auto [at, added] = newest[i].try_emplace(sqlite3_column_int64(st, 0));
            Newest& n = at->second;
            if (!added && std::tie(day, doc, line) <= std::tie(n.day, n.doc, n.line)) continue;
            n = {day, doc, line, sqlite3_column_double(st, 5)};
        }
    }
    std::unordered_map<long long, double> opening;
    std::string openingKinds;
    for (const auto k : ValuationKinds::Opening)
        openingKinds += (openingKinds.empty() ? "" : ",") + std::to_string(k);
    // The rows come highest OpStkId first and the loop overwrites, so the lowest id has the last
    // word. With ids 9, 4 and 2 for one product, the rate of row 2 remains; dropping DESC would
    // keep the rate of row 9.
    st = f.trn.Bound("SELECT PrdId, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 AND DocId IN (" +
                     openingKinds + ") ORDER BY OpStkId DESC");
    while (bench_data::RawStep(f.trn.Handle(), st))
        opening[sqlite3_column_int64(st, 0)] = sqlite3_column_double(st, 1);
    // One lambda serves both kinds of map: the type test picks the rate out of a Newest entry or
    // takes the plain number. A product that is not in the map gives 0, which the callers treat as
    // having no rate yet.
    const auto rateOf = [](const auto& m, long long id) {
        const auto it = m.find(id);
        if constexpr (std::is_same_v<std::decay_t<decltype(it->second)>, Newest>)
            return it == m.end() ? 0.0 : it->second.rate;
        else
            return it == m.end() ? 0.0 : it->second;
    };
    // One transaction takes the write lock at the start and commits the whole run once. Without it
    // SQLite would commit after every insert and the floor would mostly measure commits.
    f.work.Run("BEGIN IMMEDIATE");
    // Clears the rows the previous pass left under run -1, so repeated passes write the same set
    // instead of adding to it and the row check compares one pass only.
    f.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
    sqlite3_stmt* wr = f.work.Bound(
        "INSERT INTO StkMnt (StkId, PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, OpQty, "
        "PrdnQty, "
        "RctQty, IsuQty, ClStk, Rate, DocId, MdlId, SalQty, SalRate, ExcQty, ShrtQty) VALUES (-1, ?, ?, ?, "
        "?, ?, '', "
        "?, ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)");
    for (const auto& p : products) {
        // The figures start at zero and a row is written even for a product with no sums, so the
        // number of rows equals the number of products.
        double op = 0, closing = 0, in = 0, out = 0, sold = 0, excess = 0, shortage = 0;
        if (const auto it = sums.find(p.id); it != sums.end()) {
            const auto& m = it->second;
            op = m.opening;
            // The closing stock moves by the stock kinds, while in and out below follow the
            // classes chosen in the criteria. The row's closing therefore need not equal opening
            // plus in minus out.
            closing = op + bench_data::Moved(m, StockKinds::StockReceipts, StockKinds::StockIssues);
            in = bench_data::Received(m, receipts);
            out = bench_data::Received(m, issues);
            sold = bench_data::Received(m, sales);
            excess = bench_data::Received(m, StockKinds::Excess);
            shortage = bench_data::Received(m, StockKinds::Shortage);
        }
        // The fall-through tests for a zero rate, not for a missing line. If the newest purchase
        // has rate 0, the newest receipt note is tried and then the opening rate; an older
        // purchase with a rate is not looked for.
        double rate = rateOf(newest[0], p.id);
        if (rate == 0) rate = rateOf(newest[1], p.id);
        if (rate == 0) rate = rateOf(opening, p.id);
        // A statement that has been stepped must be reset before SQLite accepts new bindings. The
        // old bindings survive a reset, but all fifteen are set again below, so no value of the
        // previous product carries over.
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, p.id);
        bench_data::BindText(wr, 2, p.name);
        bench_data::BindText(wr, 3, p.code);
        bench_data::BindText(wr, 4, p.subGroup);
        bench_data::BindText(wr, 5, p.mainGroup);
        bench_data::BindText(wr, 6, p.unit);
        // The order here is the order of the placeholders from the seventh on: opening, receipts,
        // issues, closing, rate, sold quantity, sale rate, excess, shortage. Swapping two entries
        // would put figures in the wrong columns without any error from SQLite.
        const double figures[] = {op,     in,      out, closing, rate, sold, rateOf(newest[2], p.id),
                                  excess, shortage};
        // Six placeholders are bound above and nine here, which makes the fifteen of the insert. A
        // new column needs its placeholder, its figure and this count changed together.
        for (int i = 0; i < 9; ++i) sqlite3_bind_double(wr, 7 + i, figures[i]);
        bench_data::RawStep(f.work.Handle(), wr);
    }
    f.work.Run("COMMIT");
    return static_cast<long long>(products.size());
}

// The run with value, sales, excess and shortage beside its floor, checked once alike.
void BM_BuildStkMnt(benchmark::State& state) {
    TheCompany();
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    bench_data::StockFiles files;
    bench_data::RawStatements set(Ctx().cnDatSet);
    // Both runs are written once before anything is measured, the program's under run.Id() and the
    // floor's under -1, so the two sets of rows stand side by side for the check.
    stock::BuildStkMnt(c, run);
    MovementFloor(files, set, c);
    // Quantities are rounded to 3 places and rates to 4 because the two sides may add the same
    // doubles in a different order and differ in the last bits. PrdnQty is compared as it stands;
    // the floor writes 0 there.
    if (!bench_data::SameRows(
            "StkMnt", "StkId",
            "PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, round(OpQty, 3), PrdnQty, "
            "round(RctQty, 3), round(IsuQty, 3), round(ClStk, 3), round(Rate, 4), round(SalQty, 3), "
            "round(SalRate, 4), round(ExcQty, 3), round(ShrtQty, 3)",
            run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return stock::BuildStkMnt(c, run); }, [&] { return MovementFloor(files, set, c); });
    // The row count is read back once after the measured passes, so fetching the rows does not
    // enter the timings.
    state.counters["rows"] = static_cast<double>(stock::StkMntRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
    // The floor's last pass leaves its rows behind under -1, and run.Delete is for the program's
    // run, so they need a delete of their own.
    files.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
}
BENCHMARK(BM_BuildStkMnt)->Unit(benchmark::kMillisecond)->Iterations(5);

// The run's rows read through plain SQLite, each laid out as a line of text,
// with the group headings, the sub group, main group and grand totals between
// them as the list lays them out: the floor of the list's lines and of the
// wide layout's rendering. Gives the products laid out; firsts holds each
// line's first text.
struct RunLines {
    // The statements live as long as the object, and so do the vectors and the text below. Lay
    // empties them without giving up their storage, so later passes measure reading and layout
    // more than allocation.
    bench_data::RawStatements work{Ctx().cnWork};
    std::vector<std::string> products, firsts;
    std::string text;

    struct Sums {
        double op = 0, prdn = 0, rct = 0, isu = 0, cl = 0, value = 0, salQty = 0, salValue = 0;
    };

    std::size_t Lay(long run) {
        products.clear();
        firsts.clear();
        text.clear();
        // The order by main group, sub group and name is what makes groups consecutive. The totals
        // are taken whenever a name changes, so any other order would close the same group several
        // times.
        sqlite3_stmt* st = work.Bound(
            "SELECT PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Unit, OpQty, PrdnQty, RctQty, IsuQty, ClStk, "
            "Rate, "
            "SalQty, SalRate, ExcQty, ShrtQty, PrdId FROM StkMnt WHERE StkId = ? ORDER BY PrdMnGrp, "
            "PrdSubGrp, "
            "PrdName",
            {run});
        const auto put = [&](const std::string& first) {
            firsts.push_back(first);
            text += first;
            text += '\n';
        };
        // A figure as a cell: whole units, as the list shows them.
        const auto cell = [&](double v) {
            // The digits are written without a terminator, so the end pointer gives the length.
            // Precision 0 rounds to whole units: 1234.6 becomes 1235.
            char digits[32];
            const auto end =
                std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 0).ptr;
            text += '\t';
            text.append(digits, end);
        };
        // Writes the title and then the eight sums in the order of the product rows' figures.
        // Excess and shortage are shown per product but have no total.
        const auto total = [&](const char* title, const Sums& s) {
            firsts.emplace_back(title);
            text += title;
            for (const double v : {s.op, s.prdn, s.rct, s.isu, s.cl, s.value, s.salQty, s.salValue}) cell(v);
            text += '\n';
        };
        const auto upper = [](const std::string& v) { return kv::ToUpper(kv::Trim(v)); };
        Sums sub, main, grand;
        std::string mainName, subName;
        // Both flags start true so that the first row prints its main and sub group headings,
        // while listed is still false and holds back the totals and the blank line that would
        // otherwise come before it.
        bool mainDue = true, subDue = true, listed = false;
        // A group ends where the next row's (or, after the last, an empty) name differs.
        const auto close = [&](const std::string& nextMain, const std::string& nextSub) {
            // A main group that ends also ends its sub group, even when the next main group opens
            // with a sub group of the same name. The sub group's total must come first, as it
            // belongs inside the main group.
            const bool mainEnds = nextMain != upper(mainName);
            if (nextSub != upper(subName) || mainEnds) {
                total("  Sub group Total", sub);
                sub = {};
                subDue = true;
            }
            if (mainEnds) {
                total("Main group Total", main);
                main = {};
                mainDue = true;
            }
        };
        while (bench_data::RawStep(work.Handle(), st)) {
            const std::string subGroup = bench_data::Text(st, 2), mainGroup = bench_data::Text(st, 3);
            // The previous groups are closed before this row is added to any sum; otherwise the
            // first product of a new group would be counted in the old group's totals.
            if (listed) close(upper(mainGroup), upper(subGroup));
            if ((mainDue || subDue) && listed) put(" ");
            if (mainDue) {
                mainName = kv::Trim(mainGroup);
                put(mainName);
            }
            if (subDue || mainDue) {
                subName = kv::Trim(subGroup);
                put("  " + subName);
            }
            mainDue = subDue = false;
            // Stock at or below zero is given no value: 5 units at 10 count 50, while -3 units
            // count 0 and do not reduce the totals. The sale value has no such test and is sale
            // rate times sale quantity.
            const double op = sqlite3_column_double(st, 5), prdn = sqlite3_column_double(st, 6),
                         rct = sqlite3_column_double(st, 7), isu = sqlite3_column_double(st, 8),
                         cl = sqlite3_column_double(st, 9),
                         value = cl > 0 ? cl * sqlite3_column_double(st, 10) : 0,
                         salQty = sqlite3_column_double(st, 11),
                         salValue = sqlite3_column_double(st, 12) * salQty;
            for (Sums* s : {&sub, &main, &grand}) {
                s->op += op;
                s->prdn += prdn;
                s->rct += rct;
                s->isu += isu;
                s->cl += cl;
                s->value += value;
                s->salQty += salQty;
                s->salValue += salValue;
            }
            // The trimmed name without indent is kept for BM_RenderWide, which looks for it in the
            // rendered text. The indented form goes to firsts, where it must equal the list's
            // first cell exactly.
            products.push_back(kv::Trim(bench_data::Text(st, 0)));
            firsts.push_back("    " + products.back());
            text += firsts.back();
            text += '\t';
            text += kv::Trim(bench_data::Text(st, 1));
            text += '\t';
            text += bench_data::Text(st, 4);
            for (const double v : {op, prdn, rct, isu, cl, value, salQty, salValue}) cell(v);
            text += '\t';
            text += std::to_string(sqlite3_column_int64(st, 15));
            cell(sqlite3_column_double(st, 13));
            cell(sqlite3_column_double(st, 14));
            text += '\n';
            listed = true;
        }
        if (listed) close("", "");
        // The grand total is written whatever the run holds, so an empty run still gives one line
        // of text, with zeros, and a product count of 0.
        total("Grand Total", grand);
        return products.size();
    }
};

// The list's lines from the run beside their floor (above), checked once to
// lay out the list's lines: each line's first text, in order.
void BM_ListLines(benchmark::State& state) {
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    stock::BuildStkMnt(c, run);
    RunLines floor;
    const auto lines = stock::StkMntListLines(stock::StkMntRows(Ctx().cnWork, run.Id()), false);
    floor.Lay(run.Id());
    // Requiring at least one product keeps two empty results from passing as equal. The size is
    // compared first so that the loop below can index both sides by i.
    bool same = lines.size() == floor.firsts.size() && !floor.products.empty();
    for (std::size_t i = 0; same && i < lines.size(); ++i) same = lines[i].cells[0] == floor.firsts[i];
    if (!same) {
        std::printf("list: program %zu lines, floor %zu\n", lines.size(), floor.firsts.size());
        state.SkipWithError("the floor's lines are not the list's");
        return;
    }
    bench_data::FloorChecked(state);
    // Both sides read the run's rows from the work table again on every pass, so each measures the
    // read together with the layout. The run itself was built once above and is not part of the
    // figure.
    bench_data::AgainstFloor(
        state,
        [&] { return stock::StkMntListLines(stock::StkMntRows(Ctx().cnWork, run.Id()), false).size(); },
        [&] {
            floor.Lay(run.Id());
            return floor.firsts.size();
        });
    run.Delete(Ctx().cnWork);
}
// The timing goes by the wall clock and not by processor time, so waiting on the database is
// counted too.
BENCHMARK(BM_ListLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderWide(benchmark::State& state) {
    const auto c = Everything();
    report::WorkRun run = stock::StkMntWorkRun();
    stock::BuildStkMnt(c, run);
    const auto settings = stock::StkMntSettings(c, run.Id(), "");
    // Beside the list's floor, checked once to lay out every product the page shows.
    const auto program = [&] {
        // The layout is named afresh on each call, while the settings and the run's rows were
        // prepared once above, so building the run stays out of the measurement.
        return report::RenderReport(report::ReportFolder(), "rptStkMntWide.rpt", settings);
    };
    RunLines floor;
    floor.Lay(run.Id());
    // The text form is needed for the check only; the measured passes stop at the rendered pages.
    // The search below is for a substring anywhere, so it proves a name is present but says
    // nothing of its place or its figures.
    const std::string rendered = report::ToText(program());
    for (const std::string& product : floor.products)
        if (rendered.find(kv::Trim(product)) == std::string::npos) {
            state.SkipWithError("the floor lays out a product the layout does not show");
            return;
        }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().pages.size(); }, [&] { return floor.Lay(run.Id()); });
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_RenderWide)->Unit(benchmark::kMillisecond)->UseRealTime();

// An excess of 50 lines, new each time.
stock::StockAdjust Excess(long no) {
    stock::StockAdjust d;
    d.head = {
        .docId = stock::kExcessKind, .docPref = "B", .docNo = no, .docDate = kv::Date::FromYmd(2024, 9, 1)};
    for (long p = 1; p <= 50; ++p) d.lines.push_back({.prdId = p, .qty = 1.5, .unitId = 1, .rate = 10});
    return d;
}

void BM_SaveAdjustment(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    // The number is raised before use, so the first document is 100001. BM_EditAdjustment counts
    // from 900000, which keeps the two number ranges apart although both save into the same shared
    // company.
    long no = 100000;
    stock::StockAdjust typed;
    bench_data::WritesAgainstFloor(
        state, [&] { typed = Excess(++no); }, [&] { return stock::SaveAdjust(Ctx().cnTrn, scope, typed); });
}
BENCHMARK(BM_SaveAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditAdjustment(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    long no = 900000;
    // Holds what SaveAdjust returned, not what was typed, so that the second callable hands back
    // the stored document and the save is an edit instead of another new one.
    stock::StockAdjust saved;
    // Each run saves again a document saved for it just before.
    bench_data::WritesAgainstFloor(
        state, [&] { saved = stock::SaveAdjust(Ctx().cnTrn, scope, Excess(++no)); },
        [&] { return stock::SaveAdjust(Ctx().cnTrn, scope, saved); }, bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_EditAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search's list over 2,000 documents of the kind.
void BM_AdjustmentSearchList(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    auto& cn = Ctx().cnTrn;
    const long have = static_cast<long>(stock::AdjustList(cn, scope, stock::kShortageKind).size());
    // The list is topped up, not filled from nothing: with 500 shortage documents present, numbers
    // 501 to 2000 are added. The benchmark library may call this function several times while it
    // settles the iteration count, and later calls then find 2,000 and add none.
    if (have < 2000) {
        db::Transaction t(cn);
        for (long n = have + 1; n <= 2000; ++n) {
            stock::StockAdjust d = Excess(n);
            // Excess serves as the template: the kind is changed to shortage and the 50 lines are
            // cut to 3, because the list reads headers and longer documents would only slow the
            // preparation.
            d.head.docId = stock::kShortageKind;
            d.lines.resize(3);
            stock::SaveAdjust(cn, scope, d);
        }
        t.Commit();
    }
    // Beside its floor (bench/StockFloor.h's ListAgainstFloor).
    bench_data::ListAgainstFloor(
        state, [&] { return stock::AdjustList(cn, scope, stock::kShortageKind); },
        [](const stock::AdjustListRow& r) { return r.key; }, cn,
        "SELECT SF1Id, DocPrefix, DocNo, DocDate FROM SF1 WHERE DocId = ? AND NewID = ? AND OldId = ? ORDER "
        "BY "
        "SF1Id",
        {static_cast<int>(stock::kShortageKind), scope.newId, scope.oldId});
}
BENCHMARK(BM_AdjustmentSearchList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Supplies main and runs the benchmarks registered above in one process, which is why the static
// company can be shared between them.
BENCHMARK_MAIN();
