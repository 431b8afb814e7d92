// The trading documents on a generated company-year with the register of
// duty-paid batches: the batch picker's list over a product of 500 batches
// and 5,000 movements, and a 50-line trading sales invoice saved (commit
// included), saved again as an edit and shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/CompanyYear.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "trading/BatchPick.h"
#include "trading/PurSave.h"
#include "trading/SalSave.h"

namespace {

using namespace trading;

constexpr int kBatches = 500;
constexpr int kMovesPerBatch = 10;
constexpr int kLines = 50;
constexpr long kSupplier = 32;  // a party of the generator
constexpr long kFirstVoucher = 900001;

struct TradingYear {
    testing_support::TestCompany co;
    long pickedProduct = 1;

    TradingYear() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, {.documents = 20000});
        std::printf("Year: %d documents, %d stock lines\n", counts.documents, counts.stockLines);
        db::Transaction t(c.cnTrn);
        // Product 1's batches, each received once and topped up nine times.
        long move = 1;
        for (long b = 1; b <= kBatches; ++b) {
            const long sp = kFirstVoucher + b;
            c.cnTrn.Execute(
                "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act2Id, UpStk) VALUES "
                "(?, 1, ?, 1, 'RG', ?, '2024-04-02', ?, '1')",
                {sp, c.intOldId, b, kSupplier});
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, ExPUnit, ECessRate) VALUES (?, ?, 1, ?, "
                "10, "
                "2.5, 2)",
                {sp, sp, pickedProduct});
            c.cnTrn.Execute("INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, '1')",
                            {b, pickedProduct, std::to_string(b)});
            for (int m = 0; m < kMovesPerBatch; ++m, ++move)
                c.cnTrn.Execute(
                    "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, SPDetId, DocDate, PrdQty) "
                    "VALUES "
                    "(?, ?, 1, ?, ?, '2024-04-02', 10)",
                    {move, b, sp, sp});
        }
        // One batch of each product the invoice sells.
        for (long p = 2; p < 2 + kLines; ++p, ++move) {
            c.cnTrn.Execute("INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, '1')",
                            {kBatches + p, p, "T" + std::to_string(p)});
            c.cnTrn.Execute(
                "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, DocDate, PrdQty) VALUES (?, ?, "
                "1, ?, "
                "'2024-04-02', 1000)",
                {move, kBatches + p, kFirstVoucher});
        }
        t.Commit();
        c.cnTrn.Execute("ANALYZE");
    }
    static docs::DocScope Scope() {
        return {.newId = 1,
                .oldId = Ctx().intOldId,
                .locId = 0,
                .userId = -1,
                .today = kv::Date::FromYmd(2024, 5, 20)};
    }
    // A 50-line invoice, a line on one batch of each of products 2 to 51.
    TrdSalDoc Invoice(long no) const {
        TrdSalDoc d;
        d.head.docPref = "TS";
        d.head.docNo = no;
        d.head.docDate = d.dueDate = kv::Date::FromYmd(2024, 5, 10);
        d.head.partyId = kSupplier;
        for (int i = 0; i < kLines; ++i) {
            TrdSalLine l;
            l.Set(scol::kSr, std::to_string(i + 1));
            l.Set(scol::kPrdId, std::to_string(i + 2));
            l.Set(scol::kUnitId, "1");
            l.Set(scol::kEntryNo, "T" + std::to_string(i + 2));
            l.Set(scol::kPageNo, "1");
            l.Set(scol::kTaxTypeId, "1");
            ValidateSalCell(l, scol::kQty, "1");
            ValidateSalCell(l, scol::kRate, "10");
            d.lines.push_back(l);
        }
        CalculatingNet(d.footer, d.lines, {});
        return d;
    }
};

std::unique_ptr<TradingYear> current;
TradingYear& Year() {
    if (!current) current = std::make_unique<TradingYear>();
    return *current;
}

docs::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_PickerBatches(benchmark::State& state) {
    TradingYear& y = Year();
    for (auto _ : state) {
        const auto batches = BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, y.pickedProduct);
        if (batches.size() != kBatches) state.SkipWithError("not every batch listed");
        benchmark::DoNotOptimize(batches);
    }
}
BENCHMARK(BM_PickerBatches)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SaveTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    long no = 1;
    for (auto _ : state) {
        const TrdSalDoc saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(no++));
        benchmark::DoNotOptimize(saved.head.key);
    }
}
BENCHMARK(BM_SaveTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ResaveTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    TrdSalDoc saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(1000));
    for (auto _ : state) saved = SaveTrdSales(Files(), TradingYear::Scope(), saved);
}
BENCHMARK(BM_ResaveTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShowTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    const TrdSalDoc saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(2000));
    for (auto _ : state) {
        const auto shown = LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, saved.head.key, {});
        if (!shown || shown->doc.lines.size() != kLines) state.SkipWithError("the invoice did not load");
    }
}
BENCHMARK(BM_ShowTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    return 0;
}
