// The material requirement over a generated company-year: 334 sales orders of
// three lines offered under a sales-order link, every other one partly drawn,
// and 500 bills of material, 50 of them three levels deep. Show and the
// explosion of every document should each take well under a second, within
// three times one set-based query of the same figures, measured beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "platform/db/Recordset.h"
#include "production/MaterialRequirement.h"
#include "production/ProductionForms.h"
#include "rules/StockKinds.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kAsOn = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn, RegisterProductionForms};
    report::WorkRun run = production::RqmtWorkRun();
    std::vector<long> documents;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::CompanyYearSize size;
        size.bomOutputs = 500;
        size.bomChains = 50;
        size.salesOrders = 334;
        size.salesOrderOffers = true;
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
        c.cnMst.Execute(
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES (?, "
            "1, "
            "'Order to challan', '2', 1, '1', 128)",
            {bench_data::kSalesOrderLink});
        for (const auto& d : Show()) documents.push_back(d.trnId);
        const long exploded = production::ExplodeRqmt(run.Id(), documents, kAsOn);
        std::printf(
            "Requirement: %d orders' lines, %d of them offered; %zu documents pending, %ld inputs exploded\n",
            counts.orderLines, size.salesOrders * size.linesPerOrder, documents.size(), exploded);
    }
    std::vector<production::RqmtDocument> Show() {
        return production::BuildRqmtRun(
            {.agQDefId = bench_data::kSalesOrderLink, .from = Ctx().dtYrFr, .asOn = kAsOn}, run);
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_Show(benchmark::State& state) {
    Company& c = TheCompany();
    for (auto _ : state) benchmark::DoNotOptimize(c.Show().size());
    state.counters["rows"] = static_cast<double>(
        db::QueryValue(Ctx().cnWork, "SELECT COUNT(*) FROM TrnDetTmp WHERE TmpId = ?", {c.run.Id()})
            .ToLong());
    c.documents.clear();
    for (const auto& d : c.Show()) c.documents.push_back(d.trnId);
}

// Each product's closing stock at the as-on date, as a part of a query: the
// opening stock and the year's lines of the products in the table "Wanted"
// (a column PrdId) dated up to the day, receipts in and issues out, each line
// reaching its header in one set of the year's headers read once.
std::string StockOfWanted() {
    const auto list = [](std::span<const std::int16_t> kinds) {
        std::string text;
        for (std::int16_t k : kinds) text += (text.empty() ? "" : ", ") + std::to_string(k);
        return text;
    };
    return "Head AS MATERIALIZED (SELECT SF1Id, CASE WHEN DocId IN (" + list(StockKinds::StockReceipts) +
           ") THEN 1 WHEN DocId IN (" + list(StockKinds::StockIssues) +
           ") THEN -1 ELSE 0 END AS Sign FROM SF1 WHERE +NewId = 1 AND +OldId = 1 AND substr(DocDate, 1, 10) "
           "<= "
           "?), Stock AS (SELECT PrdId, SUM(Qty) AS Qty FROM (SELECT PrdId, Qty FROM OpStk WHERE NewId = 1 "
           "AND "
           "OldId = 1 AND PrdId IN (SELECT PrdId FROM Wanted) UNION ALL SELECT SF2.PrdId, Head.Sign * "
           "SF2.Qty "
           "FROM SF2 CROSS JOIN Head WHERE Head.SF1Id = SF2.SF1Id AND SF2.PrdId IN (SELECT PrdId FROM "
           "Wanted)) "
           "GROUP BY PrdId)";
}

// The same pending figures in one query: offered less drawn up to the date,
// per document and product, with each pending product's stock at the date.
void BM_ShowQuery(benchmark::State& state) {
    TheCompany();
    const std::string sql =
        "WITH Pending AS MATERIALIZED (SELECT o.LnkNew1Id, o.PrdId, o.Qty - COALESCE(d.Qty, 0) AS Qty FROM "
        "(SELECT LnkNew2.LnkNew1Id, LnkNew1.TrnId, LnkNew2.PrdId, SUM(LnkNew2.Qty) AS Qty FROM LnkNew2 INNER "
        "JOIN LnkNew1 ON LnkNew1.LnkNew1Id = LnkNew2.LnkNew1Id WHERE LnkNew1.AgQDefId = ? AND "
        "LnkNew1.DocDate "
        "<= ? GROUP BY LnkNew2.LnkNew1Id, LnkNew2.PrdId) o LEFT JOIN (SELECT LnkTrn2.TrnId, LnkTrn3.PrdId, "
        "SUM(LnkTrn3.Qty) AS Qty FROM LnkTrn2 INNER JOIN LnkTrn1 ON LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id "
        "INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id WHERE LnkTrn2.AgQDefId = ? AND "
        "LnkTrn1.DocDate <= ? GROUP BY LnkTrn2.TrnId, LnkTrn3.PrdId) d ON d.TrnId = o.TrnId AND d.PrdId = "
        "o.PrdId WHERE o.Qty - COALESCE(d.Qty, 0) > 0), Wanted AS (SELECT DISTINCT PrdId FROM Pending), " +
        StockOfWanted() +
        " SELECT Pending.LnkNew1Id, Pending.PrdId, Pending.Qty, COALESCE(Stock.Qty, 0) FROM Pending LEFT "
        "JOIN Stock ON Stock.PrdId = Pending.PrdId";
    for (auto _ : state) {
        db::Recordset rs;
        long rows = 0;
        for (rs.Open(Ctx().cnTrn, sql,
                     {bench_data::kSalesOrderLink, kAsOn.ToIso(), bench_data::kSalesOrderLink, kAsOn.ToIso(),
                      kAsOn.ToIso()});
             !rs.Eof(); rs.MoveNext())
            ++rows;
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = static_cast<double>(rows);
    }
}

void BM_Explode(benchmark::State& state) {
    Company& c = TheCompany();
    long rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = production::ExplodeRqmt(c.run.Id(), c.documents, kAsOn));
    state.counters["rows"] = static_cast<double>(rows);
}

// The same explosion in one recursive query over the bills, from the run's
// pending rows, with each input's stock at the date.
void BM_ExplodeQuery(benchmark::State& state) {
    Company& c = TheCompany();
    WorkingContext& ctx = Ctx();
    db::Connection cn;
    cn.Open(ctx.cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {ctx.cnMst.Path()});
    cn.Execute("CREATE TEMP TABLE Roots (Id INTEGER, PrdId INTEGER, Qty DOUBLE)");
    db::Recordset rs;
    for (rs.Open(ctx.cnWork, "SELECT TrnDetTmpId, PrdId, Qty FROM TrnDetTmp WHERE TmpId = ?", {c.run.Id()});
         !rs.Eof(); rs.MoveNext())
        cn.Execute("INSERT INTO Roots VALUES (?, ?, ?)", {rs[0].value(), rs[1].value(), rs[2].value()});
    const std::string sql =
        "WITH RECURSIVE Bill AS (SELECT BOM1Id, OPPrdId, OpQty FROM mst.BOM1 b WHERE NewID = 1 AND LocId = 0 "
        "AND substr(DocDate, 1, 10) <= ? AND BOM1Id = (SELECT BOM1Id FROM mst.BOM1 x WHERE x.NewID = 1 AND "
        "x.LocId = 0 AND x.OPPrdId = b.OPPrdId AND substr(x.DocDate, 1, 10) <= ? ORDER BY "
        "substr(x.DocDate, 1, 10) DESC, x.BOM1Id DESC LIMIT 1)), Need(Root, PrdId, Qty, Level) AS (SELECT "
        "Id, "
        "PrdId, Qty, 0 FROM Roots UNION ALL SELECT Need.Root, BOM2.IPPrdId, BOM2.IPQty * Need.Qty / "
        "Bill.OpQty, Need.Level + 1 FROM Need INNER JOIN Bill ON Bill.OPPrdId = Need.PrdId INNER JOIN "
        "mst.BOM2 ON BOM2.BOM1Id = Bill.BOM1Id WHERE Need.Level < 49), Inputs AS MATERIALIZED (SELECT Root, "
        "PrdId, Qty FROM Need WHERE Level > 0), Wanted AS (SELECT DISTINCT PrdId FROM Inputs), " +
        StockOfWanted() +
        " SELECT Inputs.Root, Inputs.PrdId, Inputs.Qty, COALESCE(Stock.Qty, 0) FROM Inputs LEFT JOIN Stock "
        "ON "
        "Stock.PrdId = Inputs.PrdId";
    for (auto _ : state) {
        db::Recordset q;
        long rows = 0;
        for (q.Open(cn, sql, {kAsOn.ToIso(), kAsOn.ToIso(), kAsOn.ToIso()}); !q.Eof(); q.MoveNext()) ++rows;
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = static_cast<double>(rows);
    }
}

BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
