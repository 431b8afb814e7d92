// The pending and executed link reports over a generated company-year: its
// 2,000 purchase orders each offer 5 products under one link, and 2,000
// receipt notes draw on them with 10,000 lines. One run should take well under
// a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/CompanyYear.h"
#include "links/LinkReports.h"
#include "links/LinksForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Links.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kProductsPerOrder = 5;
constexpr long kLink = 1;

struct Company {
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn, RegisterLinksForms};
    int orders = 0, drawings = 0;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        c.cnMst.Execute(
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase) "
            "VALUES "
            "(?, 1, 'Order to receipt', '2', 2, '1', 125, 1)",
            {kLink});
        std::vector<long long> products;
        db::Recordset rs;
        for (rs.Open(c.cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = 1 ORDER BY PrdId LIMIT ?",
                     {kProductsPerOrder});
             !rs.Eof(); rs.MoveNext())
            products.push_back(rs[0].ToLong());
        db::Transaction t(c.cnTrn);
        db::Recordset order;
        long long line = 0, drawn = 0;
        for (order.Open(c.cnTrn,
                        "SELECT SPOrdId, DocNo, DocDate, ActId FROM SPOrd WHERE DocId = 2 ORDER BY SPOrdId");
             !order.Eof(); order.MoveNext()) {
            const long long key = ++orders;
            c.cnTrn.Execute(
                "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, "
                "DocNo, "
                "DocDate, ActId) VALUES (?, 1, 1, ?, '2', ?, 2, 'PO', ?, ?, ?)",
                {key, kLink, order["SPOrdId"].value(), order["DocNo"].value(), order["DocDate"].value(),
                 order["ActId"].value()});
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

Company& TheCompany() {
    static Company company;
    return company;
}

void RunOnce(benchmark::State& state, links::LinkReportKind kind) {
    Company& c = TheCompany();
    report::WorkRun run = links::LinkWorkRun();
    for (auto _ : state) {
        links::LinkRunCriteria criteria{
            .kind = kind, .agQDefId = kLink, .from = Ctx().dtYrFr, .to = Ctx().dtYrTo};
        LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
        links::BuildLinkRun(criteria, run, years);
    }
    state.counters["base documents"] = c.orders;
}

void BM_PendingRun(benchmark::State& state) { RunOnce(state, links::LinkReportKind::Pending); }
void BM_ExecutedRun(benchmark::State& state) { RunOnce(state, links::LinkReportKind::Executed); }

BENCHMARK(BM_PendingRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecutedRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
