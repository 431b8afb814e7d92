// Bill-wise settlement over the generated company-year: a payment voucher that
// settles 200 open bills of its party, saved with its adjustments in one
// transaction (aim: under 20 ms), and the pending-bills run of a party with
// 5,000 open items (aim: under 200 ms), each beside its floor through plain
// SQLite.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/StockFloor.h"
#include "billwise/BillWise.h"
#include "billwise/BillWiseReports.h"
#include "document/core/DocContext.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "vouchers/PayAdvice.h"

namespace {

// The generator numbers its parties from 31 and puts the odd keys in group 5, the GrpId the bills
// below carry, so a replacement for either key should be odd too.
constexpr long kPayee = 31;      // a creditor of the generated parties
constexpr long kBusyParty = 33;  // another one, with many open bills

// The member co is constructed before the constructor's body runs, so the test company is in place
// when the body writes through Ctx()'s connections.
struct Company {
    testing_support::TestCompany co;
    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        db::Transaction t(c.cnTrn);
        long key = 0;
        // Keys run on from 1 across both calls and double as DocNo, so no two of these bills share
        // a number. Bill i is dated i % 300 days into the year, falls due 30 days later and is for
        // 100 + i % 50: a party's 301st bill (i = 300) is dated the first day again, for 100.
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

// The static builds the year on the first call and both benchmarks then share it, so each has to
// leave the open bills as it found them.
Company& TheCompany() {
    static Company company;
    return company;
}

// Beside the save its floor: the save's own writes replayed through plain SQLite.
void BM_PaymentSettling200Bills(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const kv::Date today = c.dtYrTo;
    const document::DocFiles files = document::CurrentDocFiles();
    document::DocScope scope = document::CurrentDocScope();
    scope.today = today;
    long no = 0;
    vouchers::PayVoucher v, saved;
    billwise::AdjResult l;
    // The program's last save is taken away before the next is listed, so
    // each settles the same 200 bills (the rolled-back run's key finds none).
    const auto takeAway = [&] {
        if (saved.head.key != 0 && vouchers::LoadPayAdvice(files, saved.head.key))
            vouchers::DeletePayAdvice(files, scope, saved);
        saved = {};
    };
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            // The old settlement goes before the listing; the other way round, the list would be
            // drawn up while the bills were still settled.
            takeAway();
            v = {};
            v.head.docPref = "BENCH";
            v.head.docNo = ++no;
            v.head.docDate = c.dtYrTo;
            v.head.partyId = kPayee;
            v.payById = 1;
            // Far above the bills' total of 24,900 (200 x 100, plus four rounds of 0 to 49 at
            // 1,225 each), so the voucher's amount does not run out before the bills do.
            v.amount = 1e9;
            l = billwise::ListAdjustment(c.cnMst, c.cnTrn, vouchers::AdviceDoc(scope, v, kPayee, today), 1);
            if (l.rows.size() != 200) state.SkipWithError("the payee should have 200 open bills");
        },
        [&] {
            saved = v;
            vouchers::SavePayAdvice(files, scope, saved, l);
            return saved.head.key;
        });
    // The last save has no preparation after it, so it is taken away here; the benchmark library
    // may call this function again on the same company.
    takeAway();
}

// The pending run's floor: the party's items with what was adjusted against
// each in one read through plain SQLite, each one's balance, kind and interest
// worked in memory, and the rows written by one prepared insert under run -1.
long PendingFloor(bench_data::RawStatements& trn, bench_data::RawStatements& work,
                  const billwise::PendingCriteria& pc, const std::map<int, std::string>& kinds) {
    const auto& x = Ctx();
    const std::string asOn = pc.asOn.ToIso().substr(0, 10), today = pc.today.ToIso().substr(0, 10);
    // Column 2 is what was adjusted against the bill, column 3 the DocAmt of the lowest-keyed AgA2
    // row that carries the bill's own document, column 9 the days past due on ?5. A missing due
    // date falls back to ?5 and gives 0 days. DocDate is compared with the day after the last, so
    // a bill dated on the last day with a time of day still counts.
    sqlite3_stmt* st = trn.Bound(
        "SELECT DocId, DocAmt, (SELECT SUM(A.AdjAmt) FROM AgA2 A WHERE A.AgA1Id = AgA1.AgA1Id), (SELECT "
        "F.DocAmt FROM AgA2 F WHERE F.AgA2Id = (SELECT MIN(G.AgA2Id) FROM AgA2 G WHERE G.NewId = ?1 AND "
        "G.OldId = ?2 AND G.DocId = AgA1.DocId AND G.DocPref = AgA1.DocPref AND G.DocNo = AgA1.DocNo)), "
        "ActEffect, DocPref, DocNo, DocDate, DueDate, julianday(?5) - julianday(substr(COALESCE(DueDate, "
        "?5), "
        "1, 10)) FROM AgA1 WHERE ActId = ?3 AND NewId = ?1 AND LocId = ?4 AND DocDate < ?6 ORDER BY AgA1Id",
        {x.intNewId, x.intOldId, static_cast<long long>(pc.actId), x.intLocId, asOn,
         pc.asOn.AddDays(1).ToIso()});
    work.Run("BEGIN");
    sqlite3_stmt* in = work.Bound(
        "INSERT INTO TmpBW (TmpBWId, AgId, DocPref, DocNo, DocDate, DocType, DueDate, DocAmt, BalAmt, ext, "
        "CurDate, Interest, Account, DocPrefA, DocNoA, DocDateA, DocTypeA, AdjAmt) VALUES (-1, 0, ?, ?, ?, "
        "?, "
        "?, ?, ?, '', ?, ?, '', '', 0, ?, '', 0)");
    long read = 0;
    for (; bench_data::RawStep(trn.Handle(), st); ++read) {
        const int docId = sqlite3_column_int(st, 0);
        const double amount = sqlite3_column_double(st, 1);
        const double balance = amount - sqlite3_column_double(st, 2);
        // A settled bill writes no row but still counts as read, since continue runs the loop's
        // ++read.
        if (std::fabs(balance) < 0.005) continue;
        const double full = sqlite3_column_double(st, 3);
        const double sign = bench_data::Text(st, 4).find('2') != std::string::npos ? -1 : 1;
        const auto kind = kinds.find(docId);
        // For example, a credit balance of 100 that is 10 days late at 18% gives 10 x -1 x 100 x
        // 18 / 100 / 365 = -0.49; the bind below turns the sign for a purchase kind and writes 0
        // for a kind in neither list.
        const double interest = sqlite3_column_double(st, 9) * sign * balance * pc.rate / 100 / 365;
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(in);
        for (int i : {5, 6, 7}) sqlite3_bind_value(in, i - 4, sqlite3_column_value(st, i));
        bench_data::BindText(in, 4, kind == kinds.end() ? std::string() : kind->second);
        sqlite3_bind_value(in, 5, sqlite3_column_value(st, 8));
        // The larger of the item's amount and its document's full amount; a null column 3 reads as
        // 0 and leaves the item's.
        sqlite3_bind_double(in, 6, sign * (amount < full ? full : amount));
        sqlite3_bind_double(in, 7, sign * balance);
        bench_data::BindText(in, 8, asOn);
        const bool sales =
            std::count(billwise::SalesBillKinds().begin(), billwise::SalesBillKinds().end(), docId);
        const bool purchase =
            std::count(billwise::PurchaseBillKinds().begin(), billwise::PurchaseBillKinds().end(), docId);
        sqlite3_bind_double(in, 9, sales ? interest : purchase ? -interest : 0);
        bench_data::BindText(in, 10, today);
        bench_data::RawStep(work.Handle(), in);
    }
    work.Run("COMMIT");
    return read;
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
    // The kinds' labels as the run prints them, read once.
    std::map<int, std::string> kinds;
    // Where DocIdDef has several rows for a DocId, the last one read stays, which by the
    // descending order is the one with the lowest ERPDocType.
    db::Recordset rs;
    for (rs.Open(c.cnDatSet, "SELECT DocId, DocType FROM DocIdDef ORDER BY ERPDocType DESC"); !rs.Eof();
         rs.MoveNext())
        kinds[rs[0].ToInt()] = billwise::KindLabel(kv::Trim(rs[1].ToString()), true);
    bench_data::RawStatements trn(c.cnTrn), work(c.cnWork);
    const long id = run.Renew(c.cnWork);
    billwise::FillPendingBills(c.cnTrn, c.cnWork, id, pc);
    // PendingFloor leaves its rows under run -1, so those of an earlier call have to go before the
    // comparison.
    c.cnWork.Execute("DELETE FROM TmpBW WHERE TmpBWId = -1");
    PendingFloor(trn, work, pc, kinds);
    // Amounts are compared to two decimals, so that differences in the last bits of a double do
    // not fail the check.
    if (!bench_data::SameRows(
            "TmpBW", "TmpBWId",
            "AgId, DocPref, DocNo, DocDate, DocType, DueDate, round(DocAmt, 2), round(BalAmt, "
            "2), CurDate, round(Interest, 2), DocDateA",
            id)) {
        state.SkipWithError("the floor's rows are not the run's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(
        state, [&] { c.cnWork.Execute("DELETE FROM TmpBW WHERE TmpBWId = -1"); },
        [&] {
            const int read = billwise::FillPendingBills(c.cnTrn, c.cnWork, run.Renew(c.cnWork), pc);
            if (read != 5000) state.SkipWithError("the party should have 5,000 open items");
            return read;
        },
        [&] { return PendingFloor(trn, work, pc, kinds); });
}

}  // namespace

BENCHMARK(BM_PaymentSettling200Bills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PendingRunOf5000Items)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
