// The save of a 50-line journal voucher on a generated company-year: a bank
// debited, forty expense lines and ten party lines credited, each party line
// settling the party's open sales bills with the allocation its listing
// proposes. Only the save's one transaction is timed; the listing before it
// (the adjustment windows) and the delete that restores the bills are not.
// Beside it its floor: the save's own writes replayed through plain SQLite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "billwise/BillWise.h"
#include "document/core/DocContext.h"
#include "document/voucher/Voucher.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kExpenseLines = 40;
constexpr int kPartyLines = 10;
constexpr long kFirstParty = 31;  // the generator's parties

struct Company {
    testing_support::TestCompany co;
    long bank = 0;
    std::vector<long> expenses;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200});
        {
            db::Transaction t(c.cnMst);
            const auto account = [&](const std::string& name, int group) {
                const long id = db::NextKey(c.cnMst, "ActMst", "ActId", 31);
                c.cnMst.Execute(
                    "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, ?, ?, 1, 0)",
                    {id, name, group});
                return id;
            };
            bank = account("Bench Bank", 3);
            for (int i = 0; i < kExpenseLines; ++i)
                expenses.push_back(account("Expense " + std::to_string(i), 8));
            t.Commit();
        }
        // Three open sales bills on each party the voucher settles.
        db::Transaction t(c.cnTrn);
        for (int p = 0; p < kPartyLines; ++p)
            for (int b = 1; b <= 3; ++b) {
                billwise::BwDoc bill;
                bill.newId = c.intNewId;
                bill.oldId = c.intOldId;
                bill.actId = kFirstParty + p;
                bill.ownSide = "1";
                bill.itemSide = "2";
                bill.docId = 165;
                bill.docPref = "B";
                bill.docNo = p * 10 + b;
                bill.docDate = bill.dueDate = kv::Date::FromYmd(2024, 5, b);
                bill.amount = 1000;
                billwise::SaveAdjustment(c.cnMst, c.cnTrn, bill,
                                         billwise::ListAdjustment(c.cnMst, c.cnTrn, bill, 1));
            }
        t.Commit();
    }

    vouchers::Voucher Voucher(long no) const {
        vouchers::Voucher v;
        v.head.docId = vouchers::kJournalVoucher;
        v.head.docPref = "J";
        v.head.docNo = no;
        v.head.docDate = kv::Date::FromYmd(2024, 9, 1);
        v.actId = bank;
        v.grpId = 3;
        v.effect = "1";
        for (long e : expenses) v.lines.push_back({e, 0, "EXPN", 125.5});
        for (int p = 0; p < kPartyLines; ++p) v.lines.push_back({kFirstParty + p, 0, "", 2500});
        v.amount = vouchers::VoucherTotal(v);
        return v;
    }
};

long long AdjustmentsOf(long file1Id) {
    db::Recordset rs;
    rs.Open(Ctx().cnTrn, "SELECT COUNT(*) FROM AgA2 WHERE File1Id = ?", {file1Id});
    return rs[0].ToLong();
}

void BM_SaveJournalVoucher(benchmark::State& state) {
    static Company company;
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    long no = 0;
    vouchers::Voucher v;
    billwise::Plan steps;
    vouchers::Voucher saved;
    // The program's last save is deleted before the next is planned, so each
    // settles the same bills (the rolled-back run's key finds none).
    const auto takeAway = [&] {
        if (saved.head.key != 0)
            if (const auto old = vouchers::LoadVoucher(files, saved.head.key)) {
                if (AdjustmentsOf(saved.head.key) < kPartyLines)
                    state.SkipWithError("the party lines settled nothing");
                vouchers::DeleteVoucher(files, scope, *old);
            }
        saved = {};
    };
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            takeAway();
            v = company.Voucher(++no);
            steps = vouchers::PlanBillWise(files, scope, v);
            billwise::Gather(files.cnMst, files.cnTrn, steps,
                             [](const billwise::Listing& l) { return std::optional(l); });
        },
        [&] {
            saved = v;
            vouchers::SaveVoucher(files, scope, saved, steps);
            return saved.head.key;
        });
    takeAway();
    state.counters["lines"] = kExpenseLines + kPartyLines;
    state.counters["party lines"] = kPartyLines;
}
BENCHMARK(BM_SaveJournalVoucher)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
