// The quotation's save and show on a company-year of 2,000 documents: a
// 50-line quotation with ten terms saved new, and loaded for showing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "platform/db/Transaction.h"
#include "sales/Quotation.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kQuotLines = 50;
// The constructor seeds this many terms and Typed gives a quotation the same number, both counting
// ids from 9001 to 9010, so every term typed has its row in the master file.
constexpr int kQuotTerms = 10;

// The company member stands first, so it is built before the constructor body reads the working
// context, fills the files and takes the document scope from it.
struct QuotCompany {
    testing_support::TestCompany co;
    document::DocScope scope;

    QuotCompany() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 500, .parties = 100, .documents = 2000});
        scope = {.newId = c.intNewId,
                 .oldId = c.intOldId,
                 .locId = c.intLocId,
                 .userId = c.intUserId,
                 .today = kv::Date::FromYmd(2024, 9, 1)};
        db::Transaction t(c.cnMst);
        for (int id = 1; id <= kQuotTerms; ++id)
            c.cnMst.Execute("INSERT INTO TermMst (TermId, TermName) VALUES (?, ?)",
                            {9000 + id, "Term " + std::to_string(id)});
        t.Commit();
    }

    static sales::Quotation Typed(long no) {
        sales::Quotation q;
        q.head.docPref = "BENCH";
        q.head.docNo = no;
        q.head.docDate = kv::Date::FromYmd(2024, 9, 1);
        q.head.partyId = 31;  // the generator's first party
        for (int i = 0; i < kQuotLines; ++i) {
            sales::QuotLine l{.srNo = i + 1};
            sales::PlaceQuotProduct(l, 1 + (i * 7) % 500, "", "", 1, "", 100);
            sales::EnterQuotCell(l, sales::QuotCell::Qty, 10);
            sales::EnterQuotCell(l, sales::QuotCell::TaxRate, 4);
            l.taxCode = 1;
            q.lines.push_back(l);
        }
        for (int id = 1; id <= kQuotTerms; ++id)
            q.terms.push_back({.termId = 9000 + id, .value = "as agreed"});
        return q;
    }
};

std::unique_ptr<QuotCompany> quotCompany;

// The company is built at the first call and shared by both benchmarks, so quotations saved by one
// are still on file when the other runs.
QuotCompany& QuotSeeded() {
    if (!quotCompany) quotCompany = std::make_unique<QuotCompany>();
    return *quotCompany;
}

document::DocFiles QuotFiles() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
}

void BM_SaveQuotation(benchmark::State& state) {
    QuotCompany& company = QuotSeeded();
    long no = 0;
    sales::Quotation q;
    // Typing the quotation is handed over apart from saving it. Each gets the next number, so a
    // run saves a new document and not the last one again.
    bench_data::WritesAgainstFloor(
        state, [&] { q = QuotCompany::Typed(++no); },
        [&] { return sales::SaveQuotation(QuotFiles(), company.scope, q); });
    state.counters["lines"] = kQuotLines;
}
BENCHMARK(BM_SaveQuotation)->Unit(benchmark::kMillisecond)->Iterations(50);

// What showing a quotation reads: its header, lines with their names, and
// terms; beside its floor (bench/StockFloor.h's LoadAgainstFloor).
void BM_ShowQuotation(benchmark::State& state) {
    QuotCompany& company = QuotSeeded();
    // The number 100000 lies far from those the save benchmark counts up from 1. The saved copy is
    // kept because its head carries the key that both the load and the floor look up.
    const sales::Quotation q = sales::SaveQuotation(QuotFiles(), company.scope, QuotCompany::Typed(100000));
    bench_data::LoadAgainstFloor(
        state,
        [&] {
            bench_data::LoadedLines got;
            // A load that finds nothing leaves no lines and no quantity in the result, so it
            // cannot pass for the fifty lines on file.
            if (const auto loaded = sales::LoadQuotation(QuotFiles(), q.head.key))
                for (const sales::QuotLine& l : loaded->lines) {
                    ++got.lines;
                    got.qty += l.qty;
                    got.products.push_back(l.prdId);
                }
            return got;
        },
        {"SP", "SPId", "SPDet", "SPId", {{"SPTerm", "SPId"}, {"SpFldDet", "SPId"}}}, q.head.key);
    state.counters["lines"] = kQuotLines;
}
BENCHMARK(BM_ShowQuotation)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The company goes here, inside main, and not among the static objects destroyed after it
    // returns.
    quotCompany.reset();
    benchmark::Shutdown();
    return 0;
}
