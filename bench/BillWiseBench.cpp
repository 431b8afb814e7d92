// Bill-wise settlement over the generated company-year: a payment voucher that
// settles 200 open bills of its party, saved with its adjustments in one
// transaction (aim: under 20 ms), and the pending-bills run of a party with
// 5,000 open items (aim: under 200 ms).
#include <benchmark/benchmark.h>

#include "bench/CompanyYear.h"
#include "billwise/BillWise.h"
#include "billwise/BillWiseReports.h"
#include "document/DocContext.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "vouchers/PayAdvice.h"

namespace {

constexpr long kPayee = 31;      // a creditor of the generated parties
constexpr long kBusyParty = 33;  // another one, with many open bills

struct Company {
    testing_support::TestCompany co;
    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        db::Transaction t(c.cnTrn);
        long key = 0;
        auto bills = [&](long party, int count) {
            for (int i = 0; i < count; ++i)
                c.cnTrn.Execute(
                    "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                    "GrpId, "
                    "ActId, ActEffect, DocAmt) VALUES (?, ?, ?, ?, 170, 'PB', ?, ?, ?, 5, ?, '2', ?)",
                    {++key, c.intNewId, c.intOldId, c.intLocId, key, c.dtYrFr.AddDays(i % 300),
                     c.dtYrFr.AddDays(i % 300 + 30), party, 100.0 + i % 50});
        };
        bills(kPayee, 200);
        bills(kBusyParty, 5000);
        t.Commit();
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_PaymentSettling200Bills(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const kv::Date today = c.dtYrTo;
    const document::DocFiles files = document::CurrentDocFiles();
    document::DocScope scope = document::CurrentDocScope();
    scope.today = today;
    long no = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vouchers::PayVoucher v;
        v.head.docPref = "BENCH";
        v.head.docNo = ++no;
        v.head.docDate = c.dtYrTo;
        v.head.partyId = kPayee;
        v.payById = 1;
        v.amount = 1e9;
        const billwise::AdjResult l =
            billwise::ListAdjustment(c.cnMst, c.cnTrn, vouchers::AdviceDoc(scope, v, kPayee, today), 1);
        state.ResumeTiming();
        vouchers::SavePayAdvice(files, scope, v, l);
        state.PauseTiming();
        if (l.rows.size() != 200) state.SkipWithError("the payee should have 200 open bills");
        vouchers::DeletePayAdvice(files, scope, v);
        state.ResumeTiming();
    }
}

void BM_PendingRunOf5000Items(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    billwise::PendingCriteria pc;
    pc.actId = kBusyParty;
    pc.asOn = c.dtYrTo;
    pc.rate = 18;
    pc.today = c.dtYrTo;
    report::WorkRun run = billwise::BillWiseWorkRun();
    for (auto _ : state) {
        const int read = billwise::FillPendingBills(c.cnTrn, c.cnWork, run.Renew(c.cnWork), pc);
        if (read != 5000) state.SkipWithError("the party should have 5,000 open items");
    }
}

}  // namespace

BENCHMARK(BM_PaymentSettling200Bills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PendingRunOf5000Items)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
