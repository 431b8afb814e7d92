// The dispatch on the generated company-year of 20,000 documents: a 50-line
// dispatch for sale under "Do not allow negative stock"; the check of one
// typed quantity, the check of every line before the save, and its save and
// delete offered under two link definitions. Then the variants: a 50-line
// dispatch for processing drawn from five sources with its rate updates, saved
// and saved again as an edit; 200 picked pending lines made dispatch lines;
// and a 50-line dispatch under automatic production, five inputs a bill; and
// the rejection's check of one typed quantity and a 50-line returnable note
// read back; a 50-line chargeable note from five sources under two
// definitions with three extra fields, saved, edited and deleted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "shell/WorkingContext.h"
#include "stores/Dispatch.h"
#include "stores/DispatchLinks.h"
#include "stores/DispatchProcess.h"
#include "stores/DispatchSave.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;

struct Company {
    testing_support::TestCompany co;
    stores::Dispatch dispatch;
    const stores::DispatchSwitches refuse{"0", "1", 0};

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents, %d stock lines\n", counts.products,
                    counts.documents, counts.stockLines);
        dispatch.head.docId = stores::kDispatchSale;
        dispatch.head.docDate = kv::Date::FromYmd(2025, 3, 31);
        // Products in stock, each line taking a little of it, so every line is checked.
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (; !rs.Eof() && static_cast<int>(dispatch.lines.size()) < kLines; rs.MoveNext()) {
            const long prd = static_cast<long>(rs[0].ToLong());
            const double stock =
                GetStock(dispatch.head.docDate, dispatch.head.docDate, prd, c.cnTrn, "CL", 1, 1, {});
            if (stock < 1) continue;
            stores::DispatchLine l;
            l.srNo = static_cast<long>(dispatch.lines.size()) + 1;
            l.prdId = prd;
            l.prdName = rs[1].ToString();
            l.qty = 0.5;
            l.rate = 10;
            l.amount = 5;
            dispatch.lines.push_back(l);
        }
        dispatch.head.partyId = 1;
        dispatch.head.docPref = "BENCH";
        db::Transaction t(c.cnMst);
        for (int id : {9001, 9002})
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(?, 1, ?, '1', 128, '1', ?)",
                {id, "Dispatch onwards " + std::to_string(id), id == 9001 ? 165 : 125});
        t.Commit();
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The stock checks' floor: the lines' products' stock at the date from the
// stock sums the program reads (bench/StockFloor.h's StockSums), through plain
// SQLite, less what the earlier lines of each take; the lines it would refuse.
struct StockCheckFloor {
    bench_data::RawStatements trn{Ctx().cnTrn};
    std::map<long long, double> stock;

    int Refused(const stores::Dispatch& d, std::size_t first = 0) {
        std::vector<long long> ids;
        for (std::size_t i = first; i < d.lines.size(); ++i) ids.push_back(d.lines[i].prdId);
        stock.clear();
        const auto sums = ids.size() == 1
                              ? bench_data::StockSums(trn, ids, Ctx().dtYrFr, d.head.docDate, true)
                              : bench_data::StockSumsIn(trn, ids, Ctx().dtYrFr, d.head.docDate);
        for (const auto& [id, s] : sums)
            stock[id] = s.opening + bench_data::Moved(s, StockKinds::StockReceipts, StockKinds::StockIssues);
        firstRefused = 0;
        // One line asked about: its product's lines against its stock, no
        // running figure of the others.
        if (first + 1 == d.lines.size()) {
            const long long prd = d.lines.back().prdId;
            double taken = 0;
            for (const stores::DispatchLine& l : d.lines)
                if (l.prdId == prd) taken += l.qty;
            if (taken <= stock[prd] + 1e-9) return 0;
            firstRefused = static_cast<int>(first) + 1;
            return 1;
        }
        int refused = 0;
        std::map<long long, double> taken;
        for (std::size_t i = 0; i < d.lines.size(); ++i)
            if ((taken[d.lines[i].prdId] += d.lines[i].qty) > stock[d.lines[i].prdId] + 1e-9 && i >= first &&
                ++refused == 1)
                firstRefused = static_cast<int>(i) + 1;
        return refused;
    }
    int firstRefused = 0;  // from 1, the first line refused by the last run
};

// The check of every line before the save against its floor, once before
// they are timed: neither refuses the dispatch, each product's stock is the
// program's own figure, and with the last line asking for one more than is
// left of its product both refuse that line and no other.
bool SameStockChecks(StockCheckFloor& floor, const stores::Dispatch& d,
                     const std::function<document::Check(const stores::Dispatch&)>& check) {
    if (check(d) || floor.Refused(d) != 0) return false;
    std::vector<std::int64_t> ids;
    for (const stores::DispatchLine& l : d.lines) ids.push_back(l.prdId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const auto scope = document::CurrentDocScope();
    const StockOfProducts program =
        StocksForIssue(Ctx().cnTrn, static_cast<std::int16_t>(scope.newId),
                       static_cast<std::int16_t>(scope.oldId), d.head.docDate, ids, d.sf1Id);
    for (const std::int64_t id : ids)
        if (!program.count(id) || std::fabs(program.at(id) - floor.stock[id]) > 1e-6) {
            std::printf("stock of %lld: program %g, floor %g\n", static_cast<long long>(id),
                        program.count(id) ? program.at(id) : -1.0, floor.stock[id]);
            return false;
        }
    stores::Dispatch over = d;
    stores::DispatchLine& last = over.lines.back();
    double earlier = 0;
    for (std::size_t i = 0; i + 1 < over.lines.size(); ++i)
        if (over.lines[i].prdId == last.prdId) earlier += over.lines[i].qty;
    last.qty = std::round((program.at(last.prdId) - earlier) * 100) / 100 + 1;
    const document::Check refused = check(over);
    const int lastRow = static_cast<int>(over.lines.size());
    return refused && refused->line == lastRow && floor.Refused(over) == 1 && floor.firstRefused == lastRow;
}

// A quantity typed on the last line: its stock figure, less the other lines,
// and the check; beside its floor, checked once to give the same figure.
void BM_DispatchLineEntryCheck(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    const stores::DispatchLine& last = c.dispatch.lines.back();
    auto never = [](const document::Refusal&) { return false; };
    double stock = 0;
    const auto program = [&] {
        double others = 0;
        for (std::size_t i = 0; i + 1 < c.dispatch.lines.size(); ++i)
            if (c.dispatch.lines[i].prdId == last.prdId) others += c.dispatch.lines[i].qty;
        stock = stores::DispatchStock(files, scope, c.dispatch, last.prdId, others);
        return stores::CheckIssueQty(c.refuse, last.prdName, stock, last.qty, never) ? 1 : 0;
    };
    StockCheckFloor floor;
    const auto floorRun = [&] { return floor.Refused(c.dispatch, c.dispatch.lines.size() - 1); };
    if (program() || floorRun() != 0 || std::fabs(floor.stock[last.prdId] - stock) > 1e-6) {
        std::printf("entry check: program %g, floor %g\n", stock, floor.stock[last.prdId]);
        state.SkipWithError("the line was refused, or the floor's stock differs");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floorRun);
}
BENCHMARK(BM_DispatchLineEntryCheck)->Unit(benchmark::kMillisecond)->Iterations(50);

// A quantity typed on the last line of a rejection, which always reads the
// stock: the figure less the earlier lines of the product, and the check.
void BM_ReturnLineQtyCheck(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    stores::Dispatch d = c.dispatch;
    d.head.docId = stores::kRejection;
    const stores::DispatchLine& last = d.lines.back();
    auto never = [](const document::Refusal&) { return false; };
    double stock = 0;
    const auto program = [&] {
        double earlier = 0;
        for (std::size_t i = 0; i + 1 < d.lines.size(); ++i)
            if (d.lines[i].prdId == last.prdId) earlier += d.lines[i].qty;
        stores::DispatchLine l = last;
        stock = stores::DispatchStock(files, scope, d, l.prdId, earlier);
        return stores::PutReturnQty(l, stores::kRejection, c.refuse, stock, last.qty, false, never) ? 1 : 0;
    };
    StockCheckFloor floor;
    const auto floorRun = [&] { return floor.Refused(d, d.lines.size() - 1); };
    if (program() || floorRun() != 0 || std::fabs(floor.stock[last.prdId] - stock) > 1e-6) {
        std::printf("return check: program %g, floor %g\n", stock, floor.stock[last.prdId]);
        state.SkipWithError("the line was refused, or the floor's stock differs");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floorRun);
}
BENCHMARK(BM_ReturnLineQtyCheck)->Unit(benchmark::kMillisecond)->Iterations(50);

// A saved 50-line returnable note read back as the window shows it, beside
// its floor (bench/StockFloor.h's LoadAgainstFloor).
void BM_LoadReturnableNote(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    static long key = 0;
    if (key == 0) {
        stores::Dispatch d = c.dispatch;
        d.head.docId = stores::kReturnable;
        d.head.isNew = true;
        d.head.docPref = "RETN";
        key = stores::SaveDispatch(files, scope, d, c.refuse).head.key;
    }
    bench_data::LoadAgainstFloor(
        state,
        [&] {
            bench_data::LoadedLines got;
            if (const auto d = stores::LoadDispatch(files, scope, key))
                for (const stores::DispatchLine& l : d->lines) {
                    ++got.lines;
                    got.qty += l.qty;
                    got.products.push_back(l.prdId);
                }
            return got;
        },
        {"SP", "SPId", "SPDet", "SPId", {{"SpFldDet", "SPId"}, {"SP1", "SPId"}}}, key);
}
BENCHMARK(BM_LoadReturnableNote)->Unit(benchmark::kMillisecond)->Iterations(50);

// The stock check of every line before the save, beside its floor.
void BM_CheckStockBeforeSave(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    auto never = [](const document::Refusal&) { return false; };
    const auto program = [&] {
        return stores::CheckStockBeforeSave(files, scope, c.dispatch, c.refuse, never) ? 1 : 0;
    };
    StockCheckFloor floor;
    if (!SameStockChecks(floor, c.dispatch, [&](const stores::Dispatch& d) {
            return stores::CheckStockBeforeSave(files, scope, d, c.refuse, never);
        })) {
        state.SkipWithError("the floor's stock or refusal is not the check's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return floor.Refused(c.dispatch); });
    state.counters["lines"] = static_cast<double>(c.dispatch.lines.size());
}
BENCHMARK(BM_CheckStockBeforeSave)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveDispatch(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    stores::Dispatch d = c.dispatch;
    long no = 100000;
    bench_data::WritesAgainstFloor(
        state, [&] { d.head.docNo = ++no; }, [&] { return stores::SaveDispatch(files, scope, d, c.refuse); });
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_SaveDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

// A note saved afresh before each run, then deleted by `remove` against the replay of its deletes.
template <typename Remove>
void DeleteAgainstFloor(benchmark::State& state, stores::Dispatch d, long no, Remove remove) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    long key = 0;
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            d.head.docNo = ++no;
            key = stores::SaveDispatch(files, scope, d, c.refuse).head.key;
        },
        [&] {
            remove(files, scope, key);
            return key;
        },
        bench_data::UndoFloor::MakeAgain);
}

void BM_DeleteDispatch(benchmark::State& state) {
    DeleteAgainstFloor(
        state, TheCompany().dispatch, 200000,
        [](const auto& files, const auto& scope, long key) { stores::DeleteDispatch(files, scope, key); });
}
BENCHMARK(BM_DeleteDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

// A chargeable note drawn from five sources, offered under two definitions, with three extra fields.
stores::Dispatch Chargeable(const Company& c) {
    static bool seeded = false;
    WorkingContext& ctx = Ctx();
    if (!seeded) {
        seeded = true;
        db::Transaction t(ctx.cnTrn);
        for (long src = 1; src <= 5; ++src)
            ctx.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo) "
                "VALUES (?, 1, ?, 9100, '2', ?, 1, 'SO', ?)",
                {900000 + src, ctx.intOldId, 900000 + src, src});
        t.Commit();
        db::Transaction m(ctx.cnMst);
        for (int id : {9101, 9102})
            ctx.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(?, 1, ?, '1', 157, '1', 168)",
                {id, "Chargeable onwards " + std::to_string(id)});
        for (int id = 1; id <= 3; ++id)
            ctx.cnMst.Execute(
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (?, 1, '1', 157, ?, '0')",
                {15700 + id, "Field " + std::to_string(id)});
        m.Commit();
    }
    stores::Dispatch d = c.dispatch;
    d.head.docId = stores::kChargeable;
    d.head.docPref = "CHRG";
    d.head.status = "2";
    d.agQDefId = 9100;
    for (std::size_t i = 0; i < d.lines.size(); ++i) d.lines[i].lnkNew1Id = 900001 + static_cast<long>(i % 5);
    for (int id = 1; id <= 3; ++id) d.extras.push_back({.fieldId = 15700 + id, .valid = "0", .value = "V"});
    return d;
}

// 0: the save of a new note, 1: its edit, 2: its delete.
void BM_ChargeableNote(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    stores::Dispatch d = Chargeable(c);
    long no = 300000 + 10000 * state.range(0);
    stores::Dispatch saved;
    long key = 0;
    switch (state.range(0)) {
        case 0:
            bench_data::WritesAgainstFloor(
                state, [&] { d.head.docNo = ++no; },
                [&] { return stores::SaveDispatch(files, scope, d, c.refuse); });
            break;
        case 1:
            // Each run saves again a note saved for it just before.
            bench_data::WritesAgainstFloor(
                state,
                [&] {
                    d.head.docNo = ++no;
                    saved = stores::SaveDispatch(files, scope, d, c.refuse);
                },
                [&] { return stores::SaveDispatch(files, scope, saved, c.refuse); },
                bench_data::UndoFloor::MakeAgain);
            break;
        default:
            bench_data::WritesAgainstFloor(
                state,
                [&] {
                    d.head.docNo = ++no;
                    key = stores::SaveDispatch(files, scope, d, c.refuse).head.key;
                },
                [&] {
                    stores::DeleteDispatch(files, scope, key);
                    return key;
                },
                bench_data::UndoFloor::MakeAgain);
    }
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_ChargeableNote)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same lines sent for processing (130): the check before the save and the
// delete, which gives each line's issue back to the weighted averages.
stores::Dispatch ForProcessing(const Company& c) {
    stores::Dispatch d = c.dispatch;
    d.head.docId = stores::kDispatchProcess;
    d.head.docPref = "PROC";
    return d;
}

void BM_CheckProcessStock(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    const stores::Dispatch d = ForProcessing(c);
    auto never = [](const document::Refusal&) { return false; };
    const auto program = [&] { return stores::CheckProcessStock(files, scope, d, c.refuse, never) ? 1 : 0; };
    StockCheckFloor floor;
    if (!SameStockChecks(floor, d, [&](const stores::Dispatch& x) {
            return stores::CheckProcessStock(files, scope, x, c.refuse, never);
        })) {
        state.SkipWithError("the floor's stock or refusal is not the check's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return floor.Refused(d); });
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_CheckProcessStock)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeleteProcessDispatch(benchmark::State& state) {
    DeleteAgainstFloor(state, ForProcessing(TheCompany()), 500000,
                       [](const auto& files, const auto& scope, long key) {
                           stores::DeleteProcessDispatch(files, scope, key);
                       });
}
BENCHMARK(BM_DeleteProcessDispatch)->Unit(benchmark::kMillisecond)->Iterations(50);

// The dispatch's lines sent for processing, drawn from five offers, under two definitions of base 130.
stores::Dispatch ProcessingDispatch(Company& c) {
    static bool made = false;
    WorkingContext& ctx = Ctx();
    if (!made) {
        made = true;
        db::Transaction m(ctx.cnMst);
        for (int id : {9011, 9012})
            ctx.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(?, 1, ?, '1', 130, '1', 126)",
                {id, "Processing back " + std::to_string(id)});
        m.Commit();
        db::Transaction t(ctx.cnTrn);
        for (int id = 9101; id <= 9105; ++id)
            ctx.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewID, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo) "
                "VALUES (?, 1, 1, 9001, '1', ?, 125, 'SRC', ?)",
                {id, id, id});
        t.Commit();
    }
    stores::Dispatch d = c.dispatch;
    d.head.docId = stores::kDispatchProcess;
    d.head.docPref = "PROC";
    d.head.status = "2";
    d.agQDefId = 9001;
    for (std::size_t i = 0; i < d.lines.size(); ++i) d.lines[i].lnkNew1Id = 9101 + static_cast<long>(i % 5);
    return d;
}

void BM_SaveProcessing(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    stores::Dispatch d = ProcessingDispatch(c);
    long no = 300000;
    bench_data::WritesAgainstFloor(
        state, [&] { d.head.docNo = ++no; }, [&] { return stores::SaveDispatch(files, scope, d, c.refuse); });
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_SaveProcessing)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReSaveProcessing(benchmark::State& state) {
    Company& c = TheCompany();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    stores::Dispatch d = ProcessingDispatch(c);
    long no = 400000;
    stores::Dispatch opened;
    // Each run saves again, as opened, a dispatch saved for it just before.
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            d.head.docNo = ++no;
            const stores::Dispatch saved = stores::SaveDispatch(files, scope, d, c.refuse);
            opened = *stores::LoadDispatch(files, scope, saved.head.key);
        },
        [&] { return stores::SaveDispatch(files, scope, opened, c.refuse); },
        bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_ReSaveProcessing)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_LinesFromPicked200(benchmark::State& state) {
    TheCompany();
    WorkingContext& ctx = Ctx();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    std::vector<stores::PickedLine> picked;
    db::Recordset rs;
    rs.Open(ctx.cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = 1 ORDER BY PrdId LIMIT 200");
    for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i)
        picked.push_back({.prdId = static_cast<long>(rs[0].ToLong()),
                          .pending = 3,
                          .rate = 12,
                          .lnkNew1Id = 9101 + i % 5,
                          .ticked = true,
                          .baseLineId = 0});
    const auto program = [&] {
        return stores::LinesFromPicked(files, ctx.cnDatSet, scope, stores::kDispatchSale,
                                       kv::Date::FromYmd(2025, 3, 31), 1, 0, picked);
    };
    // The floor: the picked products with their units in one read of the
    // masters through plain SQLite, each made a line with its rate and
    // amount; checked once to give the same lines in order.
    bench_data::RawStatements mst(ctx.cnMst);
    std::string ids = "[";
    for (const stores::PickedLine& p : picked) ids += (ids.size() > 1 ? "," : "") + std::to_string(p.prdId);
    ids += "]";
    std::vector<stores::DispatchLine> lines;
    const auto floor = [&] {
        std::map<long long, std::pair<std::string, std::string>> named;
        sqlite3_stmt* st = mst.Bound(
            "SELECT p.PrdId, p.PrdCode, p.PrdName, p.PrdUnit1Id, u.UnitsName FROM json_each(?) j JOIN PrdMst "
            "p ON "
            "p.PrdId = j.value LEFT JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id",
            {ids});
        while (bench_data::RawStep(mst.Handle(), st))
            named[sqlite3_column_int64(st, 0)] = {bench_data::Text(st, 1), bench_data::Text(st, 2)};
        lines.clear();
        for (const stores::PickedLine& p : picked) {
            stores::DispatchLine l;
            l.srNo = static_cast<long>(lines.size()) + 1;
            l.prdId = p.prdId;
            l.prdCode = named[p.prdId].first;
            l.prdName = named[p.prdId].second;
            l.qty = p.pending;
            l.rate = p.rate;
            l.amount = std::round(l.qty * l.rate * 100) / 100;
            lines.push_back(std::move(l));
        }
        return lines.size();
    };
    const auto drawn = program();
    floor();
    bool same = drawn.lines.size() == lines.size();
    for (std::size_t i = 0; same && i < lines.size(); ++i) {
        const stores::DispatchLine &a = drawn.lines[i], &b = lines[i];
        same = a.srNo == b.srNo && a.prdId == b.prdId && a.prdCode == b.prdCode && a.prdName == b.prdName &&
               a.qty == b.qty && a.rate == b.rate && std::fabs(a.amount - b.amount) < 0.005;
    }
    if (!same) {
        state.SkipWithError("the floor's lines differ from the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().lines.size(); }, floor);
    state.counters["lines"] = static_cast<double>(picked.size());
}
BENCHMARK(BM_LinesFromPicked200)->Unit(benchmark::kMillisecond)->Iterations(50);

// Automatic production ("3"): every line's product made of five inputs.
void BM_SaveWithAutomaticDocuments(benchmark::State& state) {
    Company& c = TheCompany();
    WorkingContext& ctx = Ctx();
    const auto files = document::CurrentDocFiles();
    const auto scope = document::CurrentDocScope();
    {
        db::Transaction m(ctx.cnMst);
        long bom = 90000, line = 90000;
        for (const stores::DispatchLine& l : c.dispatch.lines) {
            ctx.cnMst.Execute(
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (?, 1, 0, "
                "'2024-04-01', "
                "?, 1)",
                {++bom, l.prdId});
            for (int k = 1; k <= 5; ++k)
                ctx.cnMst.Execute(
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (?, ?, ?, ?, 0.2)",
                    {++line, bom, k, c.dispatch.lines[(k * 7) % c.dispatch.lines.size()].prdId});
        }
        m.Commit();
    }
    const stores::DispatchSwitches automatic{"3", "0", 0};
    stores::Dispatch d = c.dispatch;
    d.head.docPref = "AUTOB";
    long no = 500000;
    bench_data::WritesAgainstFloor(
        state, [&] { d.head.docNo = ++no; },
        [&] { return stores::SaveDispatch(files, scope, d, automatic); });
    state.counters["lines"] = static_cast<double>(d.lines.size());
}
BENCHMARK(BM_SaveWithAutomaticDocuments)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
