// The pending and executed link reports over a generated company-year: its
// 2,000 purchase orders each offer 5 products under one link, and 2,000
// receipt notes draw on them with 10,000 lines. One run should take well under
// a second; each stands beside its floor through plain SQLite (the base rows
// with their orders' marks and parties in one read, the offered quantities of
// every base row and product in one grouped read, the drawn ones in another,
// the pending or executed figure of each worked in memory, and the rows written
// by two prepared inserts), checked once to write the program's rows.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "links/LinkReports.h"
#include "links/LinksForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "rules/Links.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kProductsPerOrder = 5;
// The link's AgQDefId. The definition row, each generated link row and both sides' queries use
// this one value, so the reports find exactly what the constructor writes.
constexpr long kLink = 1;

// Holds the logged-in test company and fills it once. The member co is declared ahead of the
// counters and built before the constructor body runs, so Ctx() already has its connections when
// the body uses them.
struct Company {
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn, RegisterLinksForms};
    int orders = 0, drawings = 0;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        // The type and document pairs here have to agree with the rows written below: '2' and 2 go
        // into LnkNew1 and LnkTrn2 for the order side, '1' and 125 into LnkTrn1 for the receipt
        // side.
        c.cnMst.Execute(
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase) "
            "VALUES "
            "(?, 1, 'Order to receipt', '2', 2, '1', 125, 1)",
            {kLink});
        // The same products serve every order. The loop below indexes this list from 0 to 4, so
        // the generated company must have at least five products with NewId 1.
        std::vector<long long> products;
        db::Recordset rs;
        for (rs.Open(c.cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = 1 ORDER BY PrdId LIMIT ?",
                     {kProductsPerOrder});
             !rs.Eof(); rs.MoveNext())
            products.push_back(rs[0].ToLong());
        // Each order takes 13 inserts, 3 headers and 5 pairs of lines, about 26,000 over the year.
        // One transaction spares a commit for each of them.
        db::Transaction t(c.cnTrn);
        db::Recordset order;
        long long line = 0, drawn = 0;
        for (order.Open(c.cnTrn,
                        "SELECT SPOrdId, DocNo, DocDate, ActId FROM SPOrd WHERE DocId = 2 ORDER BY SPOrdId");
             !order.Eof(); order.MoveNext()) {
            // The running count doubles as the key of this order's LnkNew1, LnkTrn1 and LnkTrn2
            // rows, which ties the three together without reading any id back. It ends as the
            // number of orders.
            const long long key = ++orders;
            c.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo, "
                "DocDate, ActId) VALUES (?, 1, 1, ?, '2', ?, 2, 'PO', ?, ?, ?)",
                {key, kLink, order["SPOrdId"].value(), order["DocNo"].value(), order["DocDate"].value(),
                 order["ActId"].value()});
            // The receipt takes the order's own date, so an order inside the report's period has
            // its drawing inside it too.
            c.cnTrn.Execute(
                "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo, "
                "DocDate) VALUES (?, 1, 1, ?, '1', ?, 125, 'GRN', ?, ?)",
                {key, kLink, key, key, order["DocDate"].value()});
            c.cnTrn.Execute(
                "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, "
                "DocPref, "
                "DocNo, DocDate) VALUES (?, ?, 1, 1, ?, '2', ?, 2, 'PO', ?, ?)",
                {key, key, kLink, order["SPOrdId"].value(), order["DocNo"].value(),
                 order["DocDate"].value()});
            for (int p = 0; p < kProductsPerOrder; ++p) {
                c.cnTrn.Execute(
                    "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, ?, ?, "
                    "100, 10)",
                    {++line, key, p + 1, products[static_cast<std::size_t>(p)]});
                // The drawn quantity grows with the product's place: 0, 10, 20, 30 and 40 against
                // the 100 offered. The zero line gives the executed report something to leave out.
                c.cnTrn.Execute(
                    "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty, Rate) VALUES "
                    "(?, ?, ?, "
                    "?, ?, ?, 10)",
                    {++drawn, key, key, p + 1, products[static_cast<std::size_t>(p)], 10.0 * p});
            }
        }
        t.Commit();
        drawings = static_cast<int>(drawn);
        std::printf("Link: %d base documents of %d products, %d drawn lines\n", orders, kProductsPerOrder,
                    drawings);
    }
};

// The static local is built on the first call, so both benchmarks share one generated year and its
// cost falls outside their timed loops.
Company& TheCompany() {
    static Company company;
    return company;
}

// The run's floor, for base documents that are orders (as this year's are),
// written under run -1.
long LinkFloor(bench_data::RawStatements& trn, bench_data::RawStatements& work, links::LinkReportKind kind) {
    const auto& x = Ctx();
    const bool pending = kind == links::LinkReportKind::Pending;
    // The upper bound is the day after the year's end and is compared with <, so a document
    // carrying a time on the last day still counts. ISO text sorts in date order.
    const std::string first = x.dtYrFr.DateOnly().ToIso(), after = x.dtYrTo.DateOnly().AddDays(1).ToIso();
    // Every base row's product offers, and every base document's drawn lines, each grouped once.
    std::map<std::pair<long long, long long>, std::pair<double, double>> offered;  // qty, first rate
    sqlite3_stmt* st = trn.Bound(
        "SELECT LnkNew2.LnkNew1Id, LnkNew2.PrdId, SUM(LnkNew2.Qty), (SELECT First.Rate FROM LnkNew2 First "
        "WHERE First.LnkNew1Id = LnkNew2.LnkNew1Id AND First.PrdId = LnkNew2.PrdId ORDER BY First.SrNo, "
        "First.LnkNew2Id LIMIT 1) FROM LnkNew1 JOIN LnkNew2 ON LnkNew2.LnkNew1Id = LnkNew1.LnkNew1Id WHERE "
        "LnkNew1.AgQDefId = ?1 AND LnkNew1.NewId = ?2 AND (?3 = 0 OR LnkNew1.OldId = ?3) AND LnkNew1.DocDate "
        ">= ?4 AND LnkNew1.DocDate < ?5 GROUP BY LnkNew2.LnkNew1Id, LnkNew2.PrdId",
        {kLink, x.intNewId, pending ? 0 : x.intOldId, first, after});
    while (bench_data::RawStep(trn.Handle(), st))
        offered[{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)}] = {sqlite3_column_double(st, 2),
                                                                               sqlite3_column_double(st, 3)};
    std::map<std::pair<long long, long long>, double> drawn;  // by order and product
    // The period is tested on the drawing document's date in LnkTrn1, not on the order's date held
    // in LnkTrn2. The result is keyed by the order's TrnId, whereas the offers are keyed by
    // LnkNew1Id.
    st = trn.Bound(
        "SELECT LnkTrn2.TrnId, LnkTrn3.PrdId, SUM(LnkTrn3.Qty) FROM LnkTrn2 INNER JOIN LnkTrn1 ON "
        "LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id "
        "WHERE LnkTrn2.AgQDefId = ? AND LnkTrn2.DocType = '2' AND LnkTrn1.DocDate >= ? AND LnkTrn1.DocDate < "
        "? "
        "GROUP BY LnkTrn2.TrnId, LnkTrn3.PrdId",
        {kLink, first, after});
    while (bench_data::RawStep(trn.Handle(), st))
        drawn[{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)}] = sqlite3_column_double(st, 2);
    // New ids continue from the highest of any run, so the floor's rows can stand beside the
    // program's without sharing a TrnId, which the later comparison joins on.
    sqlite3_stmt* keys = work.Bound(
        "SELECT (SELECT COALESCE(MAX(TrnId), 0) FROM TrnTmp), (SELECT "
        "COALESCE(MAX(TrnDetTmpId), 0) FROM TrnDetTmp)");
    bench_data::RawStep(work.Handle(), keys);
    long long header = sqlite3_column_int64(keys, 0), line = sqlite3_column_int64(keys, 1);
    // The reset ends this read and discards its row, so both maxima are copied out first.
    sqlite3_reset(keys);
    work.Run("BEGIN");
    sqlite3_stmt* head = work.Bound(
        "INSERT INTO TrnTmp (TmpId, TrnId, IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id, CustId) "
        "VALUES "
        "(-1, ?, ?, ?, ?, ?, ?, ?, NULL)");
    sqlite3_stmt* det = work.Bound(
        "INSERT INTO TrnDetTmp (TrnDetTmpId, TrnId, TmpId, PrdId, Qty, Rate) VALUES (?, ?, -1, ?, ?, ?)");
    // The number is cast to an integer before it becomes text, so 17.0 under prefix PO reads PO17,
    // and a null prefix counts as empty instead of making the whole text null. The left join keeps
    // a base row whose order is absent, with null marks and party.
    st = trn.Bound(
        "SELECT b.LnkNew1Id, b.TrnId, o.IdMark1, o.IdMark2, CASE WHEN o.DocId <> 1 THEN o.ActId ELSE o.CNTId "
        "END, COALESCE(b.DocPref, '') || CAST(CAST(b.DocNo AS INTEGER) AS TEXT), b.DocDate FROM LnkNew1 b "
        "LEFT "
        "JOIN SPOrd o ON o.SPOrdId = b.TrnId WHERE b.AgQDefId = ?1 AND b.NewId = ?2 AND (?3 = 0 OR b.OldId = "
        "?3) AND b.DocDate >= ?4 AND b.DocDate < ?5 ORDER BY b.LnkNew1Id",
        {kLink, x.intNewId, pending ? 0 : x.intOldId, first, after});
    long rows = 0;
    while (bench_data::RawStep(trn.Handle(), st)) {
        const long long base = sqlite3_column_int64(st, 0), order = sqlite3_column_int64(st, 1);
        sqlite3_reset(head);
        sqlite3_bind_int64(head, 1, ++header);
        // Columns count from 0 and parameters from 1, yet the select list is laid out so that
        // columns 2 to 6 land on parameters 2 to 6. Reordering either statement breaks this loop.
        // Nulls pass through as nulls.
        for (int i = 2; i <= 6; ++i) sqlite3_bind_value(head, i, sqlite3_column_value(st, i));
        sqlite3_bind_int64(head, 7, base);
        // The header goes in before its products are examined, so a base row with no qualifying
        // product still leaves a header.
        bench_data::RawStep(work.Handle(), head);
        // The map sorts by base row and then product, so one base row's products lie together and
        // the walk stops at the first key of another.
        for (auto it = offered.lower_bound({base, 0}); it != offered.end() && it->first.first == base; ++it) {
            const auto d = drawn.find({order, it->first.second});
            // A product with no drawing has no entry in the map and counts as nothing taken.
            const double taken = d == drawn.end() ? 0 : d->second;
            double qty = 0;
            if (pending) {
                qty = PendingQty(it->second.first, taken);
                if (qty <= 0) continue;
            } else {
                const double given = RoundTo(it->second.first, kMaxQtyDecimals);
                qty = RoundTo(taken, kMaxQtyDecimals);
                // Executed lists a product only when something was drawn and no more than was
                // offered. Of 100 offered, 40 or 100 drawn gives a row, while 0 or 120 gives none.
                if (qty == 0 || qty > given) continue;
            }
            sqlite3_reset(det);
            sqlite3_bind_int64(det, 1, ++line);
            sqlite3_bind_int64(det, 2, header);
            sqlite3_bind_int64(det, 3, it->first.second);
            sqlite3_bind_double(det, 4, qty);
            sqlite3_bind_double(det, 5, it->second.second);
            bench_data::RawStep(work.Handle(), det);
            ++rows;
        }
    }
    work.Run("COMMIT");
    return rows;
}

// Runs the program and the floor once each and compares their rows before timing, so that the two
// times measure equal work.
void RunOnce(benchmark::State& state, links::LinkReportKind kind) {
    Company& c = TheCompany();
    auto& x = Ctx();
    report::WorkRun run = links::LinkWorkRun();
    const auto program = [&] {
        links::LinkRunCriteria criteria{.kind = kind, .agQDefId = kLink, .from = x.dtYrFr, .to = x.dtYrTo};
        // LinkYears is built inside the lambda, so each call pays for it anew and nothing it holds
        // carries over from the call before.
        LinkYears years(x.cnSys2, x.cnTrn);
        return links::BuildLinkRun(criteria, run, years).baseRows;
    };
    // Removes only the floor's rows, those under run -1. Left in place, they would pile up from
    // one floor run to the next.
    const auto clear = [&] {
        x.cnWork.Execute("DELETE FROM TrnDetTmp WHERE TmpId = -1");
        x.cnWork.Execute("DELETE FROM TrnTmp WHERE TmpId = -1");
    };
    bench_data::RawStatements trn(x.cnTrn), work(x.cnWork);
    program();
    clear();
    LinkFloor(trn, work, kind);
    // TrnId is left out of the comparison because the two runs number their headers differently.
    // Detail rows are matched through their header's LnkNew1Id instead, and quantities are rounded
    // to 4 places so that floating-point residue does not count as a difference.
    if (!bench_data::SameRows("TrnTmp", "TmpId", "IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id, CustId",
                              run.Id()) ||
        !bench_data::SameRows("(SELECT d.TmpId AS Run, h.LnkNew1Id, d.PrdId, round(d.Qty, 4) AS Qty, d.Rate "
                              "FROM TrnDetTmp d JOIN TrnTmp h ON h.TrnId = d.TrnId)",
                              "Run", "LnkNew1Id, PrdId, Qty, Rate", run.Id())) {
        state.SkipWithError("the floor's rows are not the run's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, clear, program, [&] { return LinkFloor(trn, work, kind); });
    clear();
    state.counters["base documents"] = c.orders;
}

void BM_PendingRun(benchmark::State& state) { RunOnce(state, links::LinkReportKind::Pending); }
void BM_ExecutedRun(benchmark::State& state) { RunOnce(state, links::LinkReportKind::Executed); }

BENCHMARK(BM_PendingRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecutedRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
