// Production documents on a generated company-year, five inputs a bill of
// material: a 50-line receipt saved with its consumption and rates, the
// quantity control of one issue line, and the automatic issue and receipt a
// 50-line dispatch books in its save.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "document/core/AutoDocs.h"
#include "platform/db/Transaction.h"
#include "production/PdnDoc.h"
#include "rules/StockKinds.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr int kInputs = 5;
// Falls after the bills' date of 2024-04-01. It is the date of the documents, the scope's today
// and the month whose issues are summed.
const kv::Date kDay = kv::Date::FromYmd(2024, 9, 1);

struct Company {
    testing_support::TestCompany co;
    document::DocScope scope;

    Company() {
        WorkingContext& c = Ctx();
        // The 500 products are split by the formulas below: 1 to 400 can be made, 401 to 500 are
        // inputs. A smaller number here would leave bills naming products that do not exist.
        bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kDay};
        // A bill for each product made: five inputs from the last 100 products.
        db::Transaction t(c.cnMst);
        // One bill for each document line, through the same Made(i) that the documents use, so
        // every line finds its bill.
        for (int i = 0; i < kLines; ++i) {
            const long bom = 90000 + i;
            c.cnMst.Execute(
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (?, ?, ?, ?, 4, "
                "'2024-04-01')",
                {bom, scope.newId, scope.locId, Made(i)});
            // Input keys are the bill's key times ten plus k: bill 90001 has 900010 to 900014, so
            // more than ten inputs would run into the next bill. Products go round the last
            // hundred: bill 0 takes 401 to 405, bill 19 takes 496 to 500, and bill 20 begins again
            // at 401.
            for (int k = 0; k < kInputs; ++k)
                c.cnMst.Execute(
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, "
                    "?, ?, 3, "
                    "1, 7)",
                    {bom * 10 + k, bom, k + 1, 401 + (i * kInputs + k) % 100});
        }
        t.Commit();
    }
    // Steps through the products by seven: 1, 8, 15 and so on to 344 for the last of 50 lines.
    // Seven and 400 share no factor, so no product repeats within 400 lines.
    static long Made(int i) { return 1 + i * 7 % 400; }

    // Builds the receipt in memory only. The quantity check also uses it, with the document type
    // changed to an issue.
    static production::PdnDoc Receipt(long no) {
        production::PdnDoc d;
        d.head = {.docId = production::kReceiptFromPdn, .docPref = "BENCH", .docNo = no, .docDate = kDay};
        for (int i = 0; i < kLines; ++i) {
            production::PdnLine l{.srNo = i + 1, .rejQty = 1, .rate = 100, .prdId = Made(i), .unitId = 1};
            production::AcceptQty(l, 10);
            d.lines.push_back(l);
        }
        return d;
    }
};

// Built on the first call and shared by the benchmarks here, so documents saved by one are still
// there for the next.
Company& Seeded() {
    static Company company;
    return company;
}

// Takes the connections from the context, so Seeded() has to run first for them to hold the
// generated year.
document::DocFiles Files() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveProductionReceipt(benchmark::State& state) {
    Company& company = Seeded();
    long no = 0;
    production::PdnDoc d;
    // The first callback makes a receipt with a fresh number and the second saves it, so each run
    // writes a new document instead of replacing the last one.
    bench_data::WritesAgainstFloor(
        state, [&] { d = Company::Receipt(++no); },
        [&] { return production::SavePdnDoc(Files(), company.scope, d); });
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveProductionReceipt)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_CheckIssueQty(benchmark::State& state) {
    Company& company = Seeded();
    production::PdnDoc d = Company::Receipt(1);
    d.head.docId = production::kIssueToPdn;
    production::IssueFigures f;
    const auto program = [&] {
        // The last line is checked because it has the most lines before it, 49, whose quantities
        // may count against the same product.
        f = production::LineFigures(Files(), company.scope, d, kLines - 1);
        return production::CheckIssueQty(f, d.head.docId, 1, {.stockCheck = '0', .quotaCheck = '2'}, {}) ? 1
                                                                                                         : 0;
    };
    // The floor: the line's product's stock from the stock sums the program
    // reads (bench/StockFloor.h's StockSums), less the earlier lines, its
    // level from the masters, and the month's issues of it in one indexed
    // read, through plain SQLite; checked once figure by figure.
    const production::PdnLine& line = d.lines[kLines - 1];
    double earlier = 0;
    for (int i = 0; i + 1 < kLines; ++i)
        if (d.lines[static_cast<std::size_t>(i)].prdId == line.prdId)
            earlier += d.lines[static_cast<std::size_t>(i)].qty;
    bench_data::StockFiles files;
    production::IssueFigures g;
    // The first day of the month and of the next one: 2024-09-01 and 2024-10-01. The query takes
    // the first and leaves out the second, and ISO dates compare as text in date order.
    const std::string from = kDay.ToIso().substr(0, 8) + "01",
                      to = kDay.AddMonths(1).ToIso().substr(0, 8) + "01";
    const auto floor = [&] {
        const auto sums = bench_data::StockSums(files.trn, {line.prdId}, Ctx().dtYrFr, kDay, true);
        const auto it = sums.find(line.prdId);
        // A product without any sums counts as 0. The earlier lines are taken off before rounding
        // to two decimals, so 7.2499999 becomes 725 and then 7.25.
        g.balance =
            std::round(((it == sums.end()
                             ? 0
                             : it->second.opening + bench_data::Moved(it->second, StockKinds::StockReceipts,
                                                                      StockKinds::StockIssues)) -
                        earlier) *
                       100) /
            100;
        sqlite3_stmt* st = files.mst.Bound("SELECT PrdMinLevel FROM PrdMst WHERE PrdId = ?", {line.prdId});
        g.allowed = bench_data::RawStep(files.mst.Handle(), st) ? sqlite3_column_double(st, 0) : 0;
        st = files.trn.Bound(
            "SELECT COALESCE(SUM(SPDet.Qty), 0) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE "
            "SP.NewID = ? "
            "AND SP.OldId = ? AND SP.DocId = ? AND SP.DocDate >= ? AND SP.DocDate < ? AND SPDet.PrdId = ?",
            {company.scope.newId, company.scope.oldId, production::kIssueToPdn, from, to, line.prdId});
        // The lines of the unsaved document are not in the file yet, so their quantity is added to
        // the month's stored issues.
        g.issued = (bench_data::RawStep(files.trn.Handle(), st) ? sqlite3_column_double(st, 0) : 0) + earlier;
        return g.balance;
    };
    // Both run once before the comparison, as they leave their figures in f and g.
    program();
    floor();
    // Balance and issued come from sums of doubles and may differ in the last digits; allowed is
    // one stored value and must match exactly.
    if (std::fabs(f.balance - g.balance) > 1e-6 || f.allowed != g.allowed ||
        std::fabs(f.issued - g.issued) > 1e-6) {
        std::printf("issue check: program %g %g %g, floor %g %g %g\n", f.balance, f.allowed, f.issued,
                    g.balance, g.allowed, g.issued);
        state.SkipWithError("the floor's figures differ from the check's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floor);
}
BENCHMARK(BM_CheckIssueQty)->Unit(benchmark::kMillisecond)->Iterations(200);

// What a mode-"3" dispatch's automatic documents add to its save: the issue by
// the bills in force and the receipt of its lines, in their own transaction,
// committed as the dispatch's save commits them.
void BM_DispatchAutoDocs(benchmark::State& state) {
    Company& company = Seeded();
    // Each run books under a new source key, the first being 800001, so it does not meet the
    // documents of an earlier run.
    long key = 800000;
    bench_data::WritesAgainstFloor(
        state, [&] { ++key; },
        [&] {
            db::Transaction t(Ctx().cnTrn);
            const document::AutoSource src{
                .kind = 128, .key = key, .date = kDay, .partyId = 31, .partyGroupId = 4};
            std::vector<document::AutoLine> made, issue;
            for (int i = 0; i < kLines; ++i)
                made.push_back(
                    {.srNo = i + 1, .prdId = Company::Made(i), .qty = 3, .unitId = 1, .rate = 100});
            // Inputs of all the made lines are gathered in one list, which becomes a single issue.
            for (const document::AutoLine& m : made)
                document::AppendBomInputs(Ctx().cnMst, company.scope, kDay, m, issue);
            document::AutoDocKeys issueKeys, receiptKeys;
            // The issue and the receipt share the source and the transaction, so neither is kept
            // without the other.
            document::WriteAutoDoc(
                Ctx().cnTrn, company.scope, src, {.kind = 179, .grp2Id = 6, .act2Id = 2}, issue,
                {.gone = document::WhenGone::Refuse, .empty = document::WhenEmpty::RemoveAll}, issueKeys);
            document::WriteAutoDoc(
                Ctx().cnTrn, company.scope, src, {.kind = 180}, made,
                {.gone = document::WhenGone::Refuse, .empty = document::WhenEmpty::RemoveAll}, receiptKeys);
            t.Commit();
            return receiptKeys;
        });
    // Counts 300 lines: 50 received and five inputs for each of them.
    state.counters["lines"] = kLines * (kInputs + 1);
}
BENCHMARK(BM_DispatchAutoDocs)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
