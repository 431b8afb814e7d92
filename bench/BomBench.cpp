// Bills of material: the save of a bill of 100 inputs and 10 by-products,
// new and then as an edit, and the picker's list over 5,000 bills.
#include <benchmark/benchmark.h>

#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"

#include <string>

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "production/BomEntry.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kInputs = 100;
constexpr int kByProducts = 10;
constexpr int kListedBills = 5000;

// products[0] is the output, 1 to 100 are the inputs and 101 to 110 the by-products, 111 in all;
// Bill relies on that order.
struct Company {
    testing_support::TestCompany co;
    long output = 0;
    std::vector<long> products;

    Company() {
        auto& cn = Ctx().cnMst;
        db::Transaction t(cn);
        for (int i = 0; i <= kInputs + kByProducts; ++i) {
            const long id = db::NextKey(cn, "PrdMst", "PrdId");
            cn.Execute(
                "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id, PrdExt1) VALUES (?, 1, ?, "
                "?, 1, "
                "'0132')",
                {id, "Product " + std::to_string(i), "P" + std::to_string(i)});
            products.push_back(id);
        }
        t.Commit();
        output = products.front();
    }

    // Leaves the key unset, as for a bill not saved yet. The net quantity is gross less waste, 5 -
    // 1 = 4, and has to be changed along with them.
    production::Bom Bill(long docNo, const kv::Date& date) const {
        production::Bom b{.prefix = "BM", .docNo = docNo, .date = date, .outPrdId = output, .opQty = 10};
        for (int i = 1; i <= kInputs; ++i)
            b.inputs.push_back(
                {.srNo = i, .prdId = products[i], .unitId = 1, .gross = 5, .waste = 1, .net = 4, .rate = 3});
        for (int i = 1; i <= kByProducts; ++i)
            b.byProducts.push_back({.srNo = i, .prdId = products[kInputs + i], .unitId = 1, .qty = 0.5});
        return b;
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_SaveNewBom(benchmark::State& state) {
    Company& company = TheCompany();
    long no = 0;
    production::Bom b, saved;
    // Each bill saved is deleted again before the next, so the bills stay as many.
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            // The key is tested because the first preparation has nothing to delete.
            if (saved.key > 0) production::DeleteBOM(Ctx().cnMst, saved.key);
            saved = {};
            ++no;
            // Number and date move on together, so no two of these bills agree in either: the
            // first is number 1 of 2 April 2024.
            b = company.Bill(no, kv::Date::FromYmd(2024, 4, 1).AddDays(static_cast<int>(no)));
        },
        [&] {
            saved = production::SaveBOM(Ctx().cnMst, 1, b);
            return saved.key;
        });
    // The last bill saved has no preparation after it to delete it.
    if (saved.key > 0) production::DeleteBOM(Ctx().cnMst, saved.key);
    state.counters["lines"] = kInputs + kByProducts;
}
BENCHMARK(BM_SaveNewBom)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SaveEditedBom(benchmark::State& state) {
    Company& company = TheCompany();
    // Saved once outside the timing so that saved carries a key: each save after that is an edit
    // of this same bill.
    const production::Bom saved =
        production::SaveBOM(Ctx().cnMst, 1, company.Bill(900, kv::Date::FromYmd(2025, 3, 1)));
    // Saving the same bill again rewrites the same rows: the floor repeats it as often.
    bench_data::WritesAgainstFloor(
        state, [] {}, [&] { return production::SaveBOM(Ctx().cnMst, 1, saved); },
        bench_data::UndoFloor::Nothing);
    production::DeleteBOM(Ctx().cnMst, saved.key);
    state.counters["lines"] = kInputs + kByProducts;
}
BENCHMARK(BM_SaveEditedBom)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_PickerList(benchmark::State& state) {
    Company& company = TheCompany();
    auto& cn = Ctx().cnMst;
    {
        db::Transaction t(cn);
        // One block of 5,000 keys is taken up front, so bill i gets first + i without asking
        // again.
        const long first = db::NextKeys(cn, "BOM1", "BOM1Id", kListedBills);
        // Dates repeat after 365 bills and outputs after 111: bill 366 (i = 365) is dated 1 April
        // 2024 again, while its output is products[365 % 111], that is products[32].
        for (long i = 0; i < kListedBills; ++i)
            cn.Execute(
                "INSERT INTO BOM1 (BOM1Id, NewID, DocPref, DocNo, DocDate, OPPrdId, OpQty) VALUES (?, 1, "
                "'L', ?, ?, "
                "?, 1)",
                {first + i, i + 1, kv::Date::FromYmd(2024, 4, 1).AddDays(static_cast<int>(i % 365)).ToIso(),
                 company.products[i % company.products.size()]});
        t.Commit();
    }
    const std::size_t rows = production::BomList(cn, 1).size();
    // Tested with < because the table may already hold other bills; the 5,000 added here are not
    // deleted at the end.
    if (rows < kListedBills) {
        state.SkipWithError("the list missed bills");
        return;
    }
    // Beside its floor (bench/StockFloor.h's ListAgainstFloor).
    bench_data::ListAgainstFloor(
        state, [&] { return production::BomList(cn, 1); },
        [](const production::BomListRow& r) { return r.key; }, cn,
        "SELECT b.BOM1Id, b.DocPref, b.DocNo, b.DocDate, p.PrdCode, p.PrdName FROM "
        "BOM1 b LEFT JOIN PrdMst p ON "
        "p.PrdId = b.OPPrdId WHERE b.NewID = ? ORDER BY b.BOM1Id",
        {1});
    state.counters["bills"] = static_cast<double>(rows);
}
// With a fixed count the library need not call the function again to find one, which would add
// another 5,000 bills each time.
BENCHMARK(BM_PickerList)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
