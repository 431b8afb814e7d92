// Batch production on a generated company-year: a batch receipt whose bill
// explodes to 200 lines over three levels, saved with its automatic issue,
// opened and deleted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/CompanyYear.h"
#include "platform/db/Transaction.h"
#include "production/BatchDoc.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

const kv::Date kBatchDay = kv::Date::FromYmd(2024, 9, 1);
// 8 inputs of the drawn bill, 4 each of their own, 5 each of those: 200 lines.
constexpr int kTop = 8, kMiddle = 4, kLeaves = 5;

struct BatchCompany {
    testing_support::TestCompany co;
    document::DocScope scope;
    long nextBill = 95000;

    BatchCompany() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kBatchDay};
        db::Transaction t(c.cnMst);
        std::vector<long> top, middle, leaves;
        for (int i = 0; i < kTop; ++i) top.push_back(101 + i);
        for (int i = 0; i < kTop * kMiddle; ++i) middle.push_back(201 + i);
        for (int i = 0; i < kTop * kMiddle * kLeaves; ++i) leaves.push_back(301 + i);
        Bill(1, top);
        for (int i = 0; i < kTop; ++i)
            Bill(top[i], std::vector<long>(middle.begin() + i * kMiddle, middle.begin() + (i + 1) * kMiddle));
        for (int i = 0; i < kTop * kMiddle; ++i)
            Bill(middle[i],
                 std::vector<long>(leaves.begin() + i * kLeaves, leaves.begin() + (i + 1) * kLeaves));
        t.Commit();
    }
    void Bill(long out, const std::vector<long>& inputs) {
        WorkingContext& c = Ctx();
        const long bom = ++nextBill;
        c.cnMst.Execute(
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, OPPrdId, OpQty, OPUnitId, DocDate) "
            "VALUES "
            "(?, ?, ?, 'BM', ?, ?, 4, 1, '2024-04-01')",
            {bom, scope.newId, scope.locId, bom, out});
        for (std::size_t k = 0; k < inputs.size(); ++k)
            c.cnMst.Execute(
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, ?, ?, "
                "1.5, "
                "1, 7)",
                {bom * 10 + static_cast<long>(k), bom, static_cast<int>(k) + 1, inputs[k]});
    }
    production::BatchDoc Receipt(long no) const {
        production::BatchDoc d;
        d.head = {.docId = production::kReceiptBom, .docPref = "BENCH", .docNo = no, .docDate = kBatchDay};
        d.bomId = 95001;
        d.productId = 1;
        d.unitId = 1;
        d.opQty = 4;
        d.batchNo = "B-" + std::to_string(no);
        d.batchSize = 3;
        d.qtyPrd = d.qty = 12;
        d.rate = 10;
        return d;
    }
};

BatchCompany& BatchSeeded() {
    static BatchCompany company;
    return company;
}

document::DocFiles BatchFiles() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveBatchReceipt(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    long no = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const production::BatchDoc d = company.Receipt(++no);
        state.ResumeTiming();
        benchmark::DoNotOptimize(production::SaveReceiptBOM(BatchFiles(), company.scope, d, "2"));
    }
    state.counters["lines"] = kTop * (1 + kMiddle * (1 + kLeaves));
}
BENCHMARK(BM_SaveBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ExplodeBatch(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            production::ExplodeBatch(Ctx().cnMst, company.scope, kBatchDay, 95001, 3, "B-1"));
}
BENCHMARK(BM_ExplodeBatch)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LoadBatchReceipt(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    const production::BatchDoc saved =
        production::SaveReceiptBOM(BatchFiles(), company.scope, company.Receipt(9000), "2");
    for (auto _ : state)
        benchmark::DoNotOptimize(production::LoadPrdDocBOM(BatchFiles(), company.scope, saved.head.key));
}
BENCHMARK(BM_LoadBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_DeleteBatchReceipt(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    long no = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        const production::BatchDoc saved =
            production::SaveReceiptBOM(BatchFiles(), company.scope, company.Receipt(++no), "2");
        state.ResumeTiming();
        production::DeletePrdDocBOM(BatchFiles(), saved.head.key);
    }
}
BENCHMARK(BM_DeleteBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
