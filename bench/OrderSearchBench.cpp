// The sales order's picker, delete and reports on a company-year of 2,000
// sales and 2,000 purchase orders: the picker's list with its party names, the
// delete of a 50-line order gathered from two offers and offered under two
// definitions, and each order report's year, beside one set query of its rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "orders/OrderDelete.h"
#include "orders/OrderPrint.h"
#include "orders/OrderSave.h"
#include "orders/OrderSearch.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr long kCustomer = 31;  // the generator's first party

// One company serves the whole program, so it holds both kinds of order at once: the period report
// asks for kind 1 and kind 2 in turn. The definitions and offers added after the generator are the
// ones Gathered's orders name, so their ids have to change together.
struct SearchCompany {
    testing_support::TestCompany co;
    document::DocScope scope;

    SearchCompany() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 500,
                                         .parties = 100,
                                         .documents = 2000,
                                         .purchaseOrders = 2000,
                                         .linesPerOrder = 3,
                                         .salesOrders = 2000});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kv::Date::FromYmd(2024, 9, 1)};
        {
            db::Transaction t(c.cnMst);
            for (int id : {9001, 9002})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                    "BaseEdit) "
                    "VALUES (?, ?, ?, '2', 1, '1', ?, '3')",
                    {id, scope.newId, "Order onwards " + std::to_string(id), id == 9001 ? 165 : 161});
            c.cnMst.Execute(
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(9003, ?, 'Quotes to orders', '1', 77, '2', 1)",
                {scope.newId});
            t.Commit();
        }
        db::Transaction t(c.cnTrn);
        for (int id : {900001, 900002})
            c.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo) "
                "VALUES (?, ?, ?, 9003, '1', ?, 77, 'Q', ?)",
                {id, scope.newId, scope.oldId, id, id});
        t.Commit();
    }

    // An unsaved order that differs from the next one in its number alone. Its lines alternate
    // between offers 900002 and 900001, so deleting it has links to both to deal with, 25 lines
    // each.
    orders::SalesOrder Gathered(long no) const {
        orders::SalesOrder o;
        o.head = {.docId = orders::kSalesOrder,
                  .docPref = "BENCH",
                  .docNo = no,
                  .docDate = kv::Date::FromYmd(2024, 9, 1),
                  .partyId = kCustomer,
                  .status = "2"};
        o.customerId = kCustomer;
        o.agQDefId = 9003;
        o.docAmt = 50000;
        for (int i = 0; i < kLines; ++i)
            o.lines.push_back({.srNo = i + 1,
                               .qty = 10,
                               .rate = 100,
                               .edRate = 16,
                               .taxType = "VAT",
                               .unitId = 1,
                               .prdId = 1 + (i * 7) % 500,
                               .lnkNew1Id = i % 2 ? 900001 : 900002});
        return o;
    }
};

// The library may call a benchmark function several times while it settles on a count; the static
// is built on the first call and reused. What one benchmark writes therefore stays for those after
// it. By default the picker's list runs first, before the delete has saved any orders.
SearchCompany& Seeded() {
    static SearchCompany company;
    return company;
}

document::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_PickerList(benchmark::State& state) {
    SearchCompany& company = Seeded();
    // Beside its floor (bench/StockFloor.h's ListAgainstFloor), on a
    // connection with the masters attached, opened once.
    db::Connection cn;
    // A connection of its own, because an attached database belongs to the connection that
    // attached it: cnTrn stays as the program opened it.
    cn.Open(Ctx().cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {Ctx().cnMst.Path()});
    // The key taken from a picked order answers to the query's first column, SPOrdId. The left
    // join keeps an order whose party is not in the masters, and the values bound at the end
    // follow the order of the question marks.
    bench_data::ListAgainstFloor(
        state, [&] { return orders::OrdersToPick(Files(), company.scope, orders::kSalesOrder, false); },
        [](const orders::OrderPick& o) { return o.key; }, cn,
        "SELECT o.SPOrdId, o.DocPref, o.DocNo, o.DocDate, a.ActName FROM SPOrd o LEFT JOIN mst.ActMst a ON "
        "a.ActId "
        "= o.ActId WHERE o.NewID = ? AND o.OldId = ? AND o.DocId = ? ORDER BY o.DocPref, o.DocNo, o.SPOrdId",
        {company.scope.newId, company.scope.oldId, static_cast<int>(orders::kSalesOrder)});
}
BENCHMARK(BM_PickerList)->Unit(benchmark::kMillisecond);

void BM_DeleteGatheredOrder(benchmark::State& state) {
    SearchCompany& company = Seeded();
    // The key passes from the first callback to the second. A deleted order cannot be deleted
    // again, so a new one is saved under the next number ahead of each delete.
    long no = 0, key = 0;
    // The floor deletes the order saved for it; the program deletes another.
    bench_data::WritesAgainstFloor(
        state, [&] { key = orders::SaveOrder(Files(), company.scope, company.Gathered(++no)).head.key; },
        [&] {
            orders::DeleteOrder(Files(), company.scope, orders::kSalesOrder, key);
            return key;
        },
        bench_data::UndoFloor::MakeAgain);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_DeleteGatheredOrder)->Unit(benchmark::kMillisecond)->Iterations(50);

// A period layout over the year: the rows read, laid out and exported as
// text, beside its floor: the same rows by one set query through plain SQLite
// (the orders of the kind with their lines, parties, products and units, in
// the layout's order: the product and party layouts by name, which sorts
// without case), each laid out as a line of text; checked once to print every
// order line's product the export shows.
void BM_PeriodReport(benchmark::State& state) {
    // The result is dropped, but the call is needed: the year's dates and the paths used below
    // come from the context this company sets up.
    Seeded();
    const auto by = static_cast<orders::OrderPeriod>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    const orders::PeriodCriteria c{.by = by, .docId = kind, .from = Ctx().dtYrFr, .to = Ctx().dtYrTo};
    const auto program = [&] {
        return report::ToText(report::RenderReport(report::ReportFolder(), orders::PeriodLayout(by, kind),
                                                   orders::OrderPeriodSettings(c)));
    };
    // Column names cannot be bound as values, so the order is joined into the text from these
    // fixed choices. SrNo comes last in all three, which settles the order of lines that agree on
    // the rest.
    const std::string order = by == orders::OrderPeriod::ByProduct ? "p.PrdName, o.DocDate, o.DocNo, d.SrNo"
                              : by == orders::OrderPeriod::ByParty ? "a.ActName, o.DocDate, o.DocNo, d.SrNo"
                                                                   : "o.DocDate, o.DocPref, o.DocNo, d.SrNo";
    db::Connection cn;
    cn.Open(Ctx().cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {Ctx().cnMst.Path()});
    // Made after the attach, since its statements name tables in mst, and declared after cn, so
    // that it is destroyed before the connection it works on.
    bench_data::RawStatements raw(cn);
    // The inner join gives one row for each order line and none for an order without lines; the
    // left joins keep a line whose party, product or unit is missing.
    const std::string sql =
        "SELECT o.DocPref, o.DocNo, o.DocDate, a.ActName, p.PrdName, u.UnitsName, d.Qty, d.Rate "
        "FROM SPOrd o JOIN SPOrdDet d ON d.SPOrdId = o.SPOrdId "
        "LEFT JOIN mst.ActMst a ON a.ActId = o.ActId LEFT JOIN mst.PrdMst p ON p.PrdId = d.PrdId "
        "LEFT JOIN mst.UnitMst u ON u.UnitId = d.UnitId "
        "WHERE o.DocDate >= ? AND o.DocDate <= ? AND o.NewID = ? AND o.OldId = ? AND o.DocId = ? "
        "ORDER BY " +
        order;
    std::vector<std::string> products;
    // The list is cleared at the start, so it holds one run's products however often this is
    // called. The precisions cut the names to their columns; with numbers that fit theirs, a line
    // is 121 bytes, newline included, well inside the buffer.
    const auto floor = [&] {
        products.clear();
        std::string text;
        char line[256];
        sqlite3_stmt* st = raw.Bound(
            sql, {Ctx().dtYrFr.ToIso(), Ctx().dtYrTo.ToIso(), Ctx().intNewId, Ctx().intOldId, kind});
        while (bench_data::RawStep(raw.Handle(), st)) {
            // The whole name is kept for the check below, while the printed line cuts it at 30.
            products.push_back(bench_data::Text(st, 4));
            std::snprintf(
                line, sizeof line, "%-6.6s%8lld %-10.10s %-30.30s %-30.30s %-6.6s %12.3f %12.2f\n",
                bench_data::Text(st, 0).c_str(), static_cast<long long>(sqlite3_column_int64(st, 1)),
                bench_data::Text(st, 2).c_str(), bench_data::Text(st, 3).c_str(), products.back().c_str(),
                bench_data::Text(st, 5).c_str(), sqlite3_column_double(st, 6), sqlite3_column_double(st, 7));
            text += line;
        }
        return text.size();
    };
    floor();
    const std::string exported = program();
    // The check asks that a product's trimmed name stands somewhere in the export, so a product on
    // many lines passes with one appearance.
    for (const std::string& product : products)
        if (exported.find(kv::Trim(product)) == std::string::npos) {
            state.SkipWithError("the floor has a product the export does not show");
            return;
        }
    // With no rows the loop above has nothing to compare and would let an empty year through, so
    // that case stops here.
    if (products.empty()) {
        state.SkipWithError("the floor read no rows");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, floor);
    state.SetLabel(orders::PeriodLayout(by, kind));
    // Each floor run refills the list, so this is the line count of one year and not a sum over
    // the runs.
    state.counters["lines"] = static_cast<double>(products.size());
}
// Three layouts by two kinds make six runs.
BENCHMARK(BM_PeriodReport)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
