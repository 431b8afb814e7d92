// The trading documents on a generated company-year with the register of
// duty-paid batches (20,000 batches, 100,000 movements): the batch picker's
// list over a product of 500 more batches and 5,000 more movements, a 50-line
// trading sales invoice saved (commit included), saved again as an edit and
// shown, and a 50-line purchase voucher posted by a full definition: saved,
// its header edited, deleted with its guard. At the end, every statement they
// ran whose plan still walks a whole table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "trading/BatchPick.h"
#include "trading/Register.h"
#include "trading/SalSave.h"
#include "trading/TrdPurSave.h"

namespace {

using namespace trading;

constexpr int kBatches = 500;
constexpr int kMovesPerBatch = 10;
constexpr int kLines = 50;
constexpr long kSupplier = 32;  // a party of the generator
constexpr long kFirstVoucher = 900001;
// The picker's own batches and movements are keyed above the generator's.
constexpr long kOwnKeys = 1000000;

struct TradingYear {
    testing_support::TestCompany co;
    long pickedProduct = 1;
    std::size_t pickedBatches = 0;  // the generator's and the picker's own

    TradingYear() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.documents = 20000, .registerBatches = 20000, .registerMovements = 100000});
        std::printf("Year: %d documents, %d stock lines; register: %d documents, %d movements\n",
                    counts.documents, counts.stockLines, counts.registerDocuments, counts.registerMovements);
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
                            {kOwnKeys + b, pickedProduct, std::to_string(b)});
            for (int m = 0; m < kMovesPerBatch; ++m, ++move)
                c.cnTrn.Execute(
                    "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, SPDetId, DocDate, PrdQty) "
                    "VALUES "
                    "(?, ?, 1, ?, ?, '2024-04-02', 10)",
                    {kOwnKeys + move, kOwnKeys + b, sp, sp});
        }
        // One batch of each product the invoice sells.
        for (long p = 2; p < 2 + kLines; ++p, ++move) {
            c.cnTrn.Execute("INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, '1')",
                            {kOwnKeys + kBatches + p, p, "T" + std::to_string(p)});
            c.cnTrn.Execute(
                "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, DocDate, PrdQty) VALUES (?, ?, "
                "1, ?, "
                "'2024-04-02', 1000)",
                {kOwnKeys + move, kOwnKeys + kBatches + p, kFirstVoucher});
        }
        t.Commit();
        // A definition giving each part of the purchase voucher a ledger of its own.
        c.cnSet.Execute(
            "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (900, 1, ?, ?, ?)",
            {c.intOldId, kv::Date::FromYmd(2024, 4, 1).ToIso(), kTrdPurchase});
        long part = 901;
        for (const auto& [valType, sTaxType] : {std::pair{1, ""}, {2, "1"}, {3, ""}, {4, ""}}) {
            const long act = co.addAccount("Purchase ledger " + std::to_string(part), 10);
            c.cnSet.Execute(
                "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, 900, ?, "
                "?, ?)",
                {part++, valType, std::string(sTaxType), act});
        }
        c.cnTrn.Execute("ANALYZE");
        pickedBatches = static_cast<std::size_t>(
            db::QueryKey(c.cnTrn, "SELECT COUNT(*) FROM PrdEnt WHERE PrdId = ?", {pickedProduct}));
    }
    static document::DocScope Scope() {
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
            l.srNo = i + 1;
            l.prdId = i + 2;
            l.unitId = 1;
            l.entryNo = "T" + std::to_string(i + 2);
            l.pageNo = "1";
            l.taxTypeId = 1;
            ValidateSalCell(l, scol::kQty, "1");
            ValidateSalCell(l, scol::kRate, "10");
            d.lines.push_back(l);
        }
        CalculatingNet(d.footer, d.lines, {});
        return d;
    }
    // A 50-line purchase voucher into a new batch of each of products 2 to
    // 51, with both discounts, VAT, surcharge and turnover tax in its footer.
    static TrdPurDoc Voucher(const std::string& prefix, long no) {
        TrdPurDoc d;
        d.head.docPref = prefix;
        d.head.docNo = no;
        d.head.docDate = d.dueDate = kv::Date::FromYmd(2024, 5, 10);
        d.head.partyId = kSupplier;
        for (int i = 0; i < kLines; ++i) {
            TrdPurLine l;
            l.srNo = i + 1;
            l.prdId = i + 2;
            l.unitId = 1;
            l.entryNo = prefix + std::to_string(no) + "-" + std::to_string(i);
            l.pageNo = "1";
            l.taxTypeId = 1;
            ValidateCell(l, pcol::kQty, "10", DutyMode::PerUnit, 2);
            ValidateCell(l, pcol::kRate, "25", DutyMode::PerUnit, 2);
            d.lines.push_back(l);
        }
        CalculatingNet(d.footer, d.lines);
        const double parts[] = {100, 50, 600, 60, 12};  // D1, D2, VAT, surcharge, TOT
        const int boxes[] = {pbox::kDiscVal, pbox::kLOVal, pbox::kSTaxVal, pbox::kSurVal, pbox::kTOTVal};
        for (int i = 0; i < 5; ++i) d.footer.box[boxes[i]] = std::to_string(parts[i]);
        d.footer.dblNet = d.footer.dblGross - parts[0] - parts[1] + parts[2] + parts[3] + parts[4];
        d.footer.net = std::to_string(d.footer.dblNet);
        return d;
    }
};

std::unique_ptr<TradingYear> current;

// What the documents' code ran, recorded once per benchmark outside the timing.
bench_data::StatementLog& Everything() {
    static bench_data::StatementLog log;
    return log;
}
template <class Run>
void Recorded(Run&& run) {
    bench_data::Recording r(Ctx().cnTrn, Everything());
    run();
}
TradingYear& Year() {
    if (!current) current = std::make_unique<TradingYear>();
    return *current;
}

document::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_PickerBatches(benchmark::State& state) {
    TradingYear& y = Year();
    Recorded([&] { BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, y.pickedProduct); });
    if (BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, y.pickedProduct).size() != y.pickedBatches) {
        state.SkipWithError("not every batch listed");
        return;
    }
    // Beside its floor (bench/StockFloor.h's ListAgainstFloor): the batches'
    // query through plain SQLite (the suppliers' names, read once each, left out).
    bench_data::ListAgainstFloor(
        state, [&] { return BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, y.pickedProduct); },
        [](const BatchChoice& b) { return b.prdEntId; }, Ctx().cnTrn,
        "SELECT PrdEnt.PrdEntId, PrdEnt.RgEntNo, PrdEnt.RgPgNo, First.SPId, First.SPDetId, First.PrdQty, "
        "SP.Act2Id, SPDet.ECessRate, SPDet.ExRate, SPDet.ExPUnit FROM PrdEnt LEFT JOIN PrdEntDet AS First ON "
        "First.PrdEntDetId = (SELECT m.PrdEntDetId FROM PrdEntDet AS m WHERE m.PrdEntId = PrdEnt.PrdEntId "
        "AND "
        "m.DocId IN (1, 3, 174, 202) ORDER BY m.SPId, m.SPDetId LIMIT 1) LEFT JOIN SP ON SP.SPId = "
        "First.SPId "
        "LEFT JOIN SPDet ON SPDet.SPDetId = First.SPDetId WHERE PrdEnt.PrdId = ? ORDER BY "
        "CAST(trim(PrdEnt.RgEntNo) AS REAL), PrdEnt.PrdEntId",
        {y.pickedProduct});
}
BENCHMARK(BM_PickerBatches)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SaveTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    long no = 1;
    Recorded([&] { SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(no++)); });
    TrdSalDoc typed;
    bench_data::WritesAgainstFloor(
        state, [&] { typed = y.Invoice(no++); },
        [&] { return SaveTrdSales(Files(), TradingYear::Scope(), typed).head.key; });
}
BENCHMARK(BM_SaveTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ResaveTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    TrdSalDoc saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(1000));
    Recorded([&] { saved = SaveTrdSales(Files(), TradingYear::Scope(), saved); });
    long no = 1000;
    // Each run saves again an invoice saved for it just before.
    bench_data::WritesAgainstFloor(
        state, [&] { saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(++no)); },
        [&] { return SaveTrdSales(Files(), TradingYear::Scope(), saved).head.key; },
        bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_ResaveTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShowTradingInvoice(benchmark::State& state) {
    TradingYear& y = Year();
    const TrdSalDoc saved = SaveTrdSales(Files(), TradingYear::Scope(), y.Invoice(2000));
    Recorded([&] { LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, saved.head.key, {}); });
    // Beside its floor (bench/StockFloor.h's LoadAgainstFloor).
    bench_data::LoadAgainstFloor(
        state,
        [&] {
            bench_data::LoadedLines got;
            if (const auto shown = LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, saved.head.key, {}))
                for (const TrdSalLine& l : shown->doc.lines) {
                    ++got.lines;
                    got.qty += l.qty;
                    got.products.push_back(l.prdId);
                }
            return got;
        },
        {"SP", "SPId", "SPDet", "SPId", {{"SP1", "SPId"}, {"SpFldDet", "SPId"}}}, saved.head.key);
}
BENCHMARK(BM_ShowTradingInvoice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveTradingPurchase(benchmark::State& state) {
    Year();
    long no = 1;
    long file1Id = 0;
    Recorded([&] { SaveTrdPurchase(Files(), TradingYear::Scope(), TradingYear::Voucher("PV", no++)); });
    TrdPurDoc typed;
    bench_data::WritesAgainstFloor(
        state, [&] { typed = TradingYear::Voucher("PV", no++); },
        [&] { return file1Id = SaveTrdPurchase(Files(), TradingYear::Scope(), typed).keys.file1Id; });
    // The definition in force: each part on its own ledger beside the purchase line.
    db::Recordset rs;
    rs.Open(Ctx().cnTrn, "SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {file1Id});
    if (rs[0].ToLong() != 5) state.SkipWithError("the parts were not posted apart");
}
BENCHMARK(BM_SaveTradingPurchase)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EditTradingPurchaseHeader(benchmark::State& state) {
    Year();
    TrdPurDoc saved = SaveTrdPurchase(Files(), TradingYear::Scope(), TradingYear::Voucher("PE", 1));
    Recorded([&] { saved = SaveTrdPurchase(Files(), TradingYear::Scope(), saved); });
    long no = 1;
    // Each run edits the header of a voucher saved for it just before.
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            saved = SaveTrdPurchase(Files(), TradingYear::Scope(), TradingYear::Voucher("PE", ++no));
            saved.head.docDate = saved.dueDate = kv::Date::FromYmd(2024, 5, 11);
            saved.remark = "edit 11";
        },
        [&] { return SaveTrdPurchase(Files(), TradingYear::Scope(), saved).head.key; },
        bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_EditTradingPurchaseHeader)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int kDeletes = 20;

void BM_DeleteTradingPurchase(benchmark::State& state) {
    Year();
    long no = 1;
    TrdPurDoc d = SaveTrdPurchase(Files(), TradingYear::Scope(), TradingYear::Voucher("PD", no++));
    Recorded([&] {
        PurchaseDrawnOn(Ctx().cnTrn, d.head.key);
        DeleteTrdPurchase(Ctx().cnTrn, TradingYear::Scope(), d);
    });
    bool drawn = false;
    // The floor deletes the voucher saved for it; the program deletes another.
    bench_data::WritesAgainstFloor(
        state, [&] { d = SaveTrdPurchase(Files(), TradingYear::Scope(), TradingYear::Voucher("PD", no++)); },
        [&] {
            // The window's guard, then the delete with its own check inside.
            drawn = drawn || PurchaseDrawnOn(Ctx().cnTrn, d.head.key);
            DeleteTrdPurchase(Ctx().cnTrn, TradingYear::Scope(), d);
            return d.head.key;
        },
        bench_data::UndoFloor::MakeAgain);
    if (drawn) state.SkipWithError("the voucher was drawn on");
}
BENCHMARK(BM_DeleteTradingPurchase)->Unit(benchmark::kMillisecond)->Iterations(kDeletes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (current) bench_data::PrintScans(Ctx().cnTrn, Everything().ran, "the trading saves, loads and lists");
    current.reset();
    return 0;
}
