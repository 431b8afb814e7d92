// The material requirement over a generated company-year: 334 sales orders of
// three lines offered under a sales-order link, every other one partly drawn,
// and 500 bills of material, 50 of them three levels deep. Show and the
// explosion of every document should each take well under a second, within
// three times its floor, measured beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/StockFloor.h"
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

// The stock of products at the as-on date from the stock sums the program
// reads: the whole months before its month and the days of that month, and
// their opening; each read by the products' keys in bound lists of 500, as the
// program reads them.
std::vector<bench_data::FloorRead> StockSumsRead(const std::vector<long long>& products) {
    constexpr std::size_t kChunk = 500;
    std::vector<bench_data::FloorRead> reads;
    for (std::size_t at = 0; at < products.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, products.size() - at);
        std::string in = " AND PrdId IN (";
        db::Params keys;
        for (std::size_t i = 0; i < n; ++i) {
            in += i ? ", ?" : "?";
            keys.emplace_back(products[at + i]);
        }
        in += ")";
        db::Params twice = keys;
        twice.insert(twice.end(), keys.begin(), keys.end());
        reads.push_back(
            {&Ctx().cnTrn,
             "SELECT PrdId, DocId, Qty FROM StkSum WHERE NewID = 1 AND OldId = 1" + in +
                 " AND Lvl = 1 AND Span >= '2024-04' AND Span < '2025-03' UNION ALL SELECT PrdId, "
                 "DocId, Qty FROM StkSum WHERE NewID = 1 AND OldId = 1" +
                 in + " AND Lvl = 2 AND Span >= '2025-03' AND Span <= '2025-03-31'",
             twice});
        reads.push_back(
            {&Ctx().cnTrn,
             "SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1" + in + " GROUP BY PrdId",
             keys});
    }
    return reads;
}

// The keys a query gives, listed once before the runs.
std::vector<long long> Keys(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    std::vector<long long> keys;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) keys.push_back(rs[0].ToLong());
    return keys;
}

// Show beside its floor (bench/StockFloor.h's RunAgainstFloor): offered and
// drawn up to the date per document and product in one grouped read each (the
// pending found in memory), the orders' heads, the parties' names and the
// products' weights in one read each, the offered products' stock from the
// stock sums, and the run's rows written.
void BM_Show(benchmark::State& state) {
    Company& c = TheCompany();
    const std::string asOn = kAsOn.ToIso();
    std::vector<bench_data::FloorRead> reads{
        {&Ctx().cnTrn,
         "SELECT LnkNew2.LnkNew1Id, LnkNew1.TrnId, LnkNew2.PrdId, SUM(LnkNew2.Qty) FROM LnkNew2 INNER JOIN "
         "LnkNew1 ON LnkNew1.LnkNew1Id = LnkNew2.LnkNew1Id WHERE LnkNew1.AgQDefId = ? AND LnkNew1.DocDate <= "
         "? "
         "GROUP BY LnkNew2.LnkNew1Id, LnkNew2.PrdId",
         {bench_data::kSalesOrderLink, asOn}},
        {&Ctx().cnTrn,
         "SELECT LnkTrn2.TrnId, LnkTrn3.PrdId, SUM(LnkTrn3.Qty) FROM LnkTrn2 INNER JOIN LnkTrn1 ON "
         "LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id "
         "WHERE LnkTrn2.AgQDefId = ? AND LnkTrn1.DocDate <= ? GROUP BY LnkTrn2.TrnId, LnkTrn3.PrdId",
         {bench_data::kSalesOrderLink, asOn}},
        {&Ctx().cnTrn, "SELECT SPOrdId, IdMark1, IdMark2, CNTId FROM SPOrd WHERE DocId = 1", {}},
        {&Ctx().cnMst, "SELECT ActId, ActName FROM ActMst WHERE NewId = 1", {}},
        {&Ctx().cnMst, "SELECT PrdId, PrdFldVal FROM PrdDetFld WHERE PrdFldId = 8", {}}};
    // The offered products, which the offered read above gives the floor.
    for (auto& r : StockSumsRead(Keys(Ctx().cnTrn,
                                      "SELECT DISTINCT LnkNew2.PrdId FROM LnkNew2 INNER JOIN LnkNew1 ON "
                                      "LnkNew1.LnkNew1Id = LnkNew2.LnkNew1Id WHERE LnkNew1.AgQDefId = ?",
                                      {bench_data::kSalesOrderLink})))
        reads.push_back(std::move(r));
    bench_data::RunAgainstFloor(
        state,
        [&] {
            c.Show();
            return c.run.Id();
        },
        reads, {"TrnTmp", "TrnDetTmp"}, "TmpId");
    state.counters["rows"] = static_cast<double>(
        db::QueryValue(Ctx().cnWork, "SELECT COUNT(*) FROM TrnDetTmp WHERE TmpId = ?", {c.run.Id()})
            .ToLong());
    c.documents.clear();
    for (const auto& d : c.Show()) c.documents.push_back(d.trnId);
}

// The explosion beside its floor: the run's pending rows, every bill with its
// inputs in one read, the stock from the stock sums, and the exploded rows
// written.
void BM_Explode(benchmark::State& state) {
    Company& c = TheCompany();
    long rows = 0;
    // The inputs the explosion reaches, listed once from its first run: the
    // products whose stock the floor reads.
    production::ExplodeRqmt(c.run.Id(), c.documents, kAsOn);
    const std::vector<long long> inputs =
        Keys(Ctx().cnWork, "SELECT DISTINCT PrdId FROM TrnDet2 WHERE TmpId = ?", {c.run.Id()});
    std::vector<bench_data::FloorRead> reads{
        {&Ctx().cnWork, "SELECT TrnId, TrnDetTmpId, PrdId, Qty FROM TrnDetTmp WHERE TmpId = ?", {c.run.Id()}},
        {&Ctx().cnMst,
         "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.DocDate, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 "
         "INNER "
         "JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = 1 AND BOM1.LocId = 0",
         {}}};
    for (auto& r : StockSumsRead(inputs)) reads.push_back(std::move(r));
    bench_data::RunAgainstFloor(
        state,
        [&] {
            rows = production::ExplodeRqmt(c.run.Id(), c.documents, kAsOn);
            return c.run.Id();
        },
        reads, {"TrnDet2"}, "TmpId");
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
