// Batch production on a generated company-year: a batch receipt whose bill
// explodes to 200 lines over three levels, saved with its automatic issue,
// opened and deleted, each beside its floor through plain SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "platform/db/Transaction.h"
#include "production/BatchDoc.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// Times four operations on a batch receipt, which are saving it, exploding its bill, loading it
// and deleting it, against hand-written SQLite work. The benchmarks share one seeded company,
// built the first time BatchSeeded is called, so receipts written by one are still in the year
// file when the next runs. Exploding and loading have their floors written out here, and both are
// compared with the program's own result before timing starts. Saving and deleting hand a
// preparation step and the operation to WritesAgainstFloor instead. Receipt numbers start from 1,
// 9000 and 10001 in the different benchmarks, which keeps their documents apart.
const kv::Date kBatchDay = kv::Date::FromYmd(2024, 9, 1);
// 8 inputs of the drawn bill, 4 each of their own, 5 each of those: 200 lines.
constexpr int kTop = 8, kMiddle = 4, kLeaves = 5;

// The seeded company together with the scope its documents are written under. Because co is the
// first member, it is built before the constructor body fetches the working context.
struct BatchCompany {
    testing_support::TestCompany co;
    document::DocScope scope;
    // Number of the last bill written. It starts at 95000 so that the first call to Bill creates
    // 95001, the id that Receipt and the explosion benchmark hard-code.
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
        // The three levels take products 101 to 108, 201 to 232 and 301 to 460, so no product
        // appears twice in the tree, and the highest id stays within the 500 products asked for
        // above.
        for (int i = 0; i < kTop; ++i) top.push_back(101 + i);
        for (int i = 0; i < kTop * kMiddle; ++i) middle.push_back(201 + i);
        for (int i = 0; i < kTop * kMiddle * kLeaves; ++i) leaves.push_back(301 + i);
        // Must stay the first Bill call: it gives product 1 the bill 95001. The calls after it
        // number the remaining 40 bills up to 95041.
        Bill(1, top);
        // Every top input gets its own slice of four middle products; for i = 1 that is 205 to
        // 208.
        for (int i = 0; i < kTop; ++i)
            Bill(top[i], std::vector<long>(middle.begin() + i * kMiddle, middle.begin() + (i + 1) * kMiddle));
        for (int i = 0; i < kTop * kMiddle; ++i)
            Bill(middle[i],
                 std::vector<long>(leaves.begin() + i * kLeaves, leaves.begin() + (i + 1) * kLeaves));
        t.Commit();
    }
    // Writes one bill head and its input rows under the company and location of scope, so scope
    // has to be filled first. The 2024-04-01 date lies before kBatchDay, which puts the bill in
    // force on the day of the receipt.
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
    // Builds an unsaved receipt for three batches of bill 95001. The quantity 12 is the bill's
    // output of 4 times the batch size of 3, and the batch number follows the document number, so
    // number 7 gives B-7.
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
    // The preparation step raises this before building the receipt, so no two saves reuse a
    // document or batch number.
    long no = 0;
    production::BatchDoc d;
    bench_data::WritesAgainstFloor(
        state, [&] { d = company.Receipt(++no); },
        [&] { return production::SaveReceiptBOM(BatchFiles(), company.scope, d, "2"); });
    // Worked out from the constants, not counted from a saved receipt: 8 * (1 + 4 * (1 + 5)) =
    // 200.
    state.counters["lines"] = kTop * (1 + kMiddle * (1 + kLeaves));
}
BENCHMARK(BM_SaveBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

// The explosion's floor: the bills in force from one ordered read (each
// output's newest head with inputs, its inputs in order, the output's name for
// the remark), then the same walk in memory.
struct FloorLine {
    long prdId = 0;
    double qty = 0;
    std::string remark;
};

// Returns the lines level by level, the order the benchmark compares them in. The starting bill is
// found by its id, while the bills below it are found by the product they make. A bomId without
// inputs, or dated after kBatchDay, is missing from the read and makes byKey.at throw.
std::vector<FloorLine> ExplodeFloor(bench_data::RawStatements& mst, const document::DocScope& scope,
                                    long bomId, double batchSize) {
    struct Input {
        long prdId;
        double qty;
    };
    struct Bill {
        long key = 0;
        std::string remark;
        std::vector<Input> inputs;
    };
    // The sort does the choosing: newest date first, then highest bill id, then line order. The
    // inner join to BOM2 drops heads without inputs, so an older bill that has inputs can take
    // their place.
    sqlite3_stmt* st = mst.Bound(
        "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.DocPref, BOM1.DocNo, BOM1.OpQty, PrdMst.PrdName, "
        "BOM2.IPPrdId, BOM2.IPQty FROM BOM1 JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id LEFT JOIN PrdMst ON "
        "PrdMst.PrdId = BOM1.OPPrdId WHERE BOM1.NewID = ? AND BOM1.LocId = ? AND substr(BOM1.DocDate, 1, 10) "
        "<= ? ORDER BY substr(BOM1.DocDate, 1, 10) DESC, BOM1.BOM1Id DESC, BOM2.SrNo",
        {scope.newId, scope.locId, kBatchDay.ToIso().substr(0, 10)});
    std::map<long, Bill> inForce, byKey;
    while (bench_data::RawStep(mst.Handle(), st)) {
        const long key = static_cast<long>(sqlite3_column_int64(st, 0));
        const long out = static_cast<long>(sqlite3_column_int64(st, 1));
        Bill& b = byKey[key];
        // A key of 0 marks an entry that operator[] has just created, so the head's fields are
        // filled from the bill's first row only.
        if (b.key == 0) {
            b.key = key;
            char qty[32];
            // %g prints a whole quantity without decimals, so 4.0 gives "(4)" at the end of a
            // remark that begins "BOM: BM95001,". The finished text is cut to 50 bytes.
            std::snprintf(qty, sizeof qty, "%g", sqlite3_column_double(st, 4));
            b.remark = ("BOM: " + bench_data::Text(st, 2) + std::to_string(sqlite3_column_int64(st, 3)) +
                        "," + bench_data::Text(st, 5) + "(" + qty + ")")
                           .substr(0, 50);
        }
        b.inputs.push_back({static_cast<long>(sqlite3_column_int64(st, 6)), sqlite3_column_double(st, 7)});
        // The first bill met for an output wins, being the newest. It is copied again on each of
        // its own rows so that the copy gains the inputs read since; rows of older bills for that
        // output leave it alone.
        if (!inForce.contains(out) || inForce[out].key == key) inForce[out] = b;
    }
    std::vector<FloorLine> out;
    std::vector<std::pair<long, double>> list;
    // The line keeps the exact quantity, but the next level is multiplied by the rounded one.
    // Three batches at 1.5 give 4.5, which rounds to the even 4 in the default rounding mode; the
    // middle lines are then 4 * 1.5 = 6 and the leaves 6 * 1.5 = 9.
    const auto add = [&](const Bill& b, double times) {
        for (const Input& in : b.inputs) {
            out.push_back({in.prdId, times * in.qty, b.remark});
            list.push_back({in.prdId, std::nearbyint(times * in.qty)});
        }
    };
    add(byKey.at(bomId), batchSize);
    // The list serves as a queue that add extends during the walk, so it is indexed and its size
    // read again each time; an iterator could be invalidated by the growth. Products without a
    // bill end their branch.
    for (std::size_t k = 0; k < list.size(); ++k) {
        const auto it = inForce.find(list[k].first);
        if (it != inForce.end()) add(it->second, list[k].second);
    }
    return out;
}

void BM_ExplodeBatch(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    bench_data::RawStatements mst(Ctx().cnMst);
    const auto program = [&] {
        return production::ExplodeBatch(Ctx().cnMst, company.scope, kBatchDay, 95001, 3, "B-1");
    };
    const auto lines = program();
    const auto floor = ExplodeFloor(mst, company.scope, 95001, 3);
    // Lines are matched position by position and quantities exactly. That works here because 4.5,
    // 6 and 9 have exact binary forms.
    bool same = lines.size() == floor.size();
    for (std::size_t i = 0; same && i < lines.size(); ++i)
        same = lines[i].prdId == floor[i].prdId && lines[i].qty == floor[i].qty &&
               lines[i].dRemark == floor[i].remark;
    if (!same) {
        state.SkipWithError("the floor's lines differ from the explosion's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().size(); },
        [&] { return ExplodeFloor(mst, company.scope, 95001, 3).size(); });
}
BENCHMARK(BM_ExplodeBatch)->Unit(benchmark::kMillisecond)->Iterations(30);

// The load's floor: the header and its lines from one joined read of the year
// file, the bill's prefix and the output's name, decimals and unit from one of
// the masters.
struct LoadedFloor {
    double qty = 0;
    std::string batchNo, productName, bomText;
};

LoadedFloor LoadFloor(bench_data::StockFiles& f, long key) {
    LoadedFloor d;
    // The left join still returns the header when it has no lines, and the limit keeps just the
    // line with the lowest SrNo, which supplies the batch number, product and unit.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT SP.File1Id, SP.AmtRct, SPDet.SPDetExt, SPDet.PrdId, SPDet.UnitId FROM SP LEFT JOIN SPDet ON "
        "SPDet.SPId = SP.SPId WHERE SP.SPId = ? ORDER BY SPDet.SrNo LIMIT 1",
        {key});
    // An unknown key returns the empty result.
    if (!bench_data::RawStep(f.trn.Handle(), st)) return d;
    const long bom = static_cast<long>(sqlite3_column_int64(st, 0)),
               product = static_cast<long>(sqlite3_column_int64(st, 3)),
               unit = static_cast<long>(sqlite3_column_int64(st, 4));
    d.qty = sqlite3_column_double(st, 1);
    d.batchNo = bench_data::Text(st, 2);
    // Removes a single trailing blank, so that the batch number compares equal to the loaded one.
    if (!d.batchNo.empty() && d.batchNo.back() == ' ') d.batchNo.pop_back();
    // The numbered parameters follow the order of the bound list, not their order in the text:
    // bill, product, unit. Starting from PrdMst keeps the product's name available even if the
    // bill or unit is not found.
    st = f.mst.Bound(
        "SELECT BOM1.DocPref || BOM1.DocNo, BOM1.OpQty, PrdMst.PrdName, PrdMst.PrdExt1, UnitMst.UnitsName "
        "FROM "
        "PrdMst LEFT JOIN BOM1 ON BOM1.BOM1Id = ?1 LEFT JOIN UnitMst ON UnitMst.UnitId = ?3 WHERE "
        "PrdMst.PrdId = ?2",
        {bom, product, unit});
    if (bench_data::RawStep(f.mst.Handle(), st)) {
        d.bomText = bench_data::Text(st, 0);
        d.productName = bench_data::Text(st, 2);
    }
    return d;
}

void BM_LoadBatchReceipt(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    // One receipt is saved before timing and the same key is loaded throughout.
    const production::BatchDoc saved =
        production::SaveReceiptBOM(BatchFiles(), company.scope, company.Receipt(9000), "2");
    bench_data::StockFiles files;
    const auto loaded = production::LoadPrdDocBOM(BatchFiles(), company.scope, saved.head.key);
    const LoadedFloor floor = LoadFloor(files, saved.head.key);
    if (!loaded || loaded->qty != floor.qty || loaded->batchNo != floor.batchNo ||
        loaded->bomText != floor.bomText || loaded->productName != floor.productName) {
        state.SkipWithError("the floor's receipt differs from the load's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] { return production::LoadPrdDocBOM(BatchFiles(), company.scope, saved.head.key)->lines.size(); },
        [&] { return LoadFloor(files, saved.head.key).qty; });
}
BENCHMARK(BM_LoadBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

// The floor deletes the receipt saved for it; the program deletes another.
void BM_DeleteBatchReceipt(benchmark::State& state) {
    BatchCompany& company = BatchSeeded();
    long no = 10000;
    production::BatchDoc saved;
    // A delete uses up its receipt, so the preparation step saves a new one under the next number.
    // The local copy in saved still holds the key to return once the document is gone.
    bench_data::WritesAgainstFloor(
        state,
        [&] { saved = production::SaveReceiptBOM(BatchFiles(), company.scope, company.Receipt(++no), "2"); },
        [&] {
            production::DeletePrdDocBOM(BatchFiles(), saved.head.key);
            return saved.head.key;
        },
        bench_data::UndoFloor::MakeAgain);
}
BENCHMARK(BM_DeleteBatchReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
