// The goods receipt note on a generated company-year: the save and the edit of
// a 50-line receipt offered under two link definitions with three extra
// fields, and the rate update over the year's receipts. The save also for the
// receipts for processing and back from processing, which share it, and the
// sales return of the receipts no menu opens: saved, edited and deleted.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "stores/ReceiptRates.h"
#include "stores/ReceiptSave.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr long kSupplier = 31;  // the generator's first party

struct Company {
    testing_support::TestCompany co;
    document::DocScope scope;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kv::Date::FromYmd(2024, 9, 1)};
        db::Transaction t(c.cnMst);
        int def = 9000;
        for (int kind : {stores::kGrnNonReturnable, stores::kGrnForProcess, stores::kGrnProcessReturn,
                         stores::kGrnSalesReturn})
            for (int next : {170, 128})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
                    "VALUES "
                    "(?, ?, ?, '1', ?, '1', ?)",
                    {++def, scope.newId, "Receipt onwards " + std::to_string(def), kind, next});
        for (int kind : {stores::kGrnNonReturnable, stores::kGrnForProcess, stores::kGrnProcessReturn,
                         stores::kGrnSalesReturn})
            for (int id = 1; id <= 3; ++id)
                c.cnMst.Execute(
                    "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                    "SpFldValid) VALUES (?, ?, '1', ?, ?, '1')",
                    {kind * 10 + id, scope.newId, kind, "Field " + std::to_string(id)});
        t.Commit();
    }

    static stores::Receipt Typed(long no, int docId = stores::kGrnNonReturnable) {
        stores::Receipt r;
        r.head = {.docId = docId,
                  .docPref = "BENCH",
                  .docNo = no,
                  .docDate = kv::Date::FromYmd(2024, 9, 1),
                  .partyId = kSupplier};
        for (int i = 0; i < kLines; ++i) {
            stores::ReceiptLine l;
            l.srNo = i + 1;
            l.prdId = 1 + (i * 7) % 500;
            l.chlQty = l.recQty = 10;
            l.accQty = 9;
            l.rejQty = 1;
            l.rate = 100;
            l.unitId = 1;
            l.packId = 1;
            r.lines.push_back(l);
        }
        for (int id = 1; id <= 3; ++id) r.extras.push_back({.fieldId = docId * 10 + id, .value = "V"});
        return r;
    }
};

Company& Seeded() {
    static Company company;
    return company;
}

document::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveReceipt(benchmark::State& state) {
    Company& company = Seeded();
    long no = 0;
    stores::Receipt r;
    bench_data::WritesAgainstFloor(
        state, [&] { r = Company::Typed(++no, static_cast<int>(state.range(0))); },
        [&] { return stores::SaveReceipt(Files(), company.scope, r); });
    state.counters["lines"] = kLines;
}
// By kind: non-returnable, for processing, back from processing, sales return.
BENCHMARK(BM_SaveReceipt)
    ->Arg(stores::kGrnNonReturnable)
    ->Arg(stores::kGrnForProcess)
    ->Arg(stores::kGrnProcessReturn)
    ->Arg(stores::kGrnSalesReturn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_EditReceipt(benchmark::State& state) {
    Company& company = Seeded();
    const int kind = static_cast<int>(state.range(0));
    long no = 100000 + 10000 * kind;
    stores::Receipt r;
    // Each run edits a receipt saved for it just before.
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            r = stores::SaveReceipt(Files(), company.scope, Company::Typed(++no, kind));
            for (stores::ReceiptLine& l : r.lines) l.accQty = 8;
        },
        [&] { return stores::SaveReceipt(Files(), company.scope, r); }, bench_data::UndoFloor::MakeAgain);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_EditReceipt)
    ->Arg(stores::kGrnNonReturnable)
    ->Arg(stores::kGrnSalesReturn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_DeleteReceipt(benchmark::State& state) {
    Company& company = Seeded();
    const int kind = static_cast<int>(state.range(0));
    long no = 200000, key = 0;
    // The floor deletes the receipt saved for it; the program deletes another.
    bench_data::WritesAgainstFloor(
        state,
        [&] { key = stores::SaveReceipt(Files(), company.scope, Company::Typed(++no, kind)).head.key; },
        [&] {
            stores::DeleteReceipt(Files(), company.scope, key);
            return key;
        },
        bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_DeleteReceipt)
    ->Arg(stores::kGrnNonReturnable)
    ->Arg(stores::kGrnSalesReturn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_UpdateReceiptRates(benchmark::State& state) {
    Company& company = Seeded();
    // The rates written again are the same rows: the floor repeats them as
    // often. It holds the writes only, not the reads of the year's receipts
    // that figure the rates, so its ratio is the run's whole figuring.
    bench_data::WritesAgainstFloor(
        state, [] {},
        [&] {
            stores::UpdateReceiptRates(Files(), company.scope, stores::kGrnNonReturnable);
            return 0;
        },
        bench_data::UndoFloor::Nothing);
}
BENCHMARK(BM_UpdateReceiptRates)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
