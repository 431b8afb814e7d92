// The save of a 50-line purchase invoice on a generated company-year: duty,
// cesses and VAT on every line, a footer discount and round-off, TDS, a
// posting definition with a ledger for every component, a bill-wise result
// settling the supplier's open payments, and two link definitions based on
// the invoice, under which every save offers its lines. Only the save's one
// transaction is timed; the listing before it (the adjustment window) is not.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/SaveFloor.h"
#include "billwise/BillWise.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "purchase/PurSave.h"
#include "shell/WorkingContext.h"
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
        std::vector<long> ledgers;
        {
            // Each file is seeded in its own transaction, and the block ends it before the next
            // file's begins.
            db::Transaction t(c.cnMst);
            // Both definitions start from document type 170, the invoice's, and differ in the type
            // they lead to: 9001 to 165 and 9002 to 171.
            for (int id : {9001, 9002})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
                    "VALUES "
                    "(?, ?, ?, '1', 170, '1', ?)",
                    {id, scope.newId, "Invoice onwards " + std::to_string(id), id == 9001 ? 165 : 171});
            // One ledger for each entry of slots below, paired by index. The two counts must stay
            // equal, or the later loop reads past the end of ledgers.
            for (int i = 0; i < 9; ++i) {
                // The key is asked for again after each insert, inside the same transaction, so
                // that it takes account of the ledger just added.
                const long id = db::NextKey(c.cnMst, "ActMst", "ActId", 31);
                c.cnMst.Execute(
                    "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, ?, 10, 1, 0)",
                    {id, "Ledger " + std::to_string(i)});
                ledgers.push_back(id);
            }
            t.Commit();
        }
        {
            db::Transaction t(c.cnSet);
            // Dated 1 April 2024, before the invoices of 1 September.
            c.cnSet.Execute(
                "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (9001, ?, ?, ?, 170)",
                {scope.newId, scope.oldId, kv::Date::FromYmd(2024, 4, 1).ToIso()});
            // Each pair is a ValType and an STaxType. Entry i gets key 9001 + i and ledger i, so
            // the nine rows run from 9001 to 9009, each posting to its own ledger.
            const std::pair<int, const char*> slots[] = {{2, "1"},  {2, "2"}, {2, "12"}, {2, "13"}, {2, "14"},
                                                         {2, "15"}, {5, ""},  {1, ""},   {6, ""}};
            for (std::size_t i = 0; i < std::size(slots); ++i)
                c.cnSet.Execute(
                    "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, "
                    "9001, ?, ?, ?)",
                    {static_cast<long>(9001 + i), slots[i].first, std::string(slots[i].second), ledgers[i]});
            t.Commit();
        }
        // Open payments on the supplier for the invoices to settle.
        db::Transaction t(c.cnTrn);
        // 200 payments of 500 make 100,000 open, against a net of 57,340 for one invoice.
        for (int p = 1; p <= 200; ++p) {
            billwise::BwDoc pay;
            pay.newId = static_cast<std::int16_t>(scope.newId);
            pay.oldId = static_cast<std::int16_t>(scope.oldId);
            pay.actId = kSupplier;
            // The payment stands on side 1 and looks for items on side 2.
            pay.ownSide = "1";
            pay.itemSide = "2";
            pay.docId = 68;
            pay.docPref = "P";
            pay.docNo = p;
            // Spreads the payments over sixty days: p = 60 falls on 1 May, p = 1 on 2 May and p =
            // 59 on 29 June, all before the invoice date.
            pay.docDate = pay.dueDate = kv::Date::FromYmd(2024, 5, 1).AddDays(p % 60);
            pay.amount = 500;
            // Each payment is listed just before its own save, with the payments saved so far
            // already in the transaction.
            billwise::SaveAdjustment(c.cnMst, c.cnTrn, pay,
                                     billwise::ListAdjustment(c.cnMst, c.cnTrn, pay, 1));
        }
        t.Commit();
    }

    // Builds the invoice in memory with fixed figures. Nothing here works out one from another, so
    // a changed quantity or rate also needs a new duty, tax and amount.
    static purchase::PurDoc Invoice(long no) {
        using namespace purchase;
        PurDoc d;
        d.head.docPref = "BENCH";
        d.head.docNo = no;
        d.head.docDate = d.dueDate = d.billDate = kv::Date::FromYmd(2024, 9, 1);
        d.head.partyId = kSupplier;
        d.purActId = 3;
        d.billNo = "S/" + std::to_string(no);
        double net = 0;
        for (int i = 0; i < kLines; ++i) {
            PurLine l;
            // Goes through the text setter of the line's columns, so numbers arrive as
            // std::to_string writes them, with six decimals: 1147 as 1147.000000.
            const auto put = [&](int c, double v) { PurLineColumns().SetText(l, c, std::to_string(v)); };
            put(col::kSr, i + 1);
            put(col::kPrdId, 1 + (i * 7) % 500);
            put(col::kQty, 10);
            put(col::kRate, 100);
            put(col::kDuty, 100);
            put(col::kECessVal, 2);
            put(col::kHECessVal, 1);
            put(col::kTaxTypeId, 1);
            put(col::kTaxVal, 44);
            // The value of 10 at 100 plus what lies on it: 1000 + 100 + 2 + 1 + 44. The same
            // figure is added to net below and the two must change together.
            put(col::kAmount, 1147);
            PurLineColumns().SetText(l, col::kStExc, "Excise");
            net += 1147;
            d.lines.push_back(l);
        }
        d.discVal = 10;
        d.roundOff = 0;
        // Fifty lines of 1147 make 57,350, less the footer discount of 10 gives 57,340. The
        // round-off is 0 and does not enter.
        d.net = net - 10;
        // Filled by position, so the order must follow the struct's fields. 0.40 is 2 per cent of
        // 20.00 and 0.20 is 1 per cent of it.
        d.tds = {"2", "20.00", "", "", "2", "0.40", "1", "0.20"};
        return d;
    }
};

Company& Seeded() {
    static Company company;
    return company;
}

// Gives the settlement of the invoice against the supplier's open items as they stand at the call.
// The plan belongs to this state of d and of the file, so it is made again for every save. Callers
// pass status 1 for a new invoice and 2 for one already saved.
billwise::Plan Listed(const purchase::PurDoc& d, int status) {
    auto& c = Ctx();
    const billwise::Plan bw =
        billwise::AsListed(c.cnMst, c.cnTrn, purchase::PurBillDoc(Seeded().scope, d, d.head.partyId), status);
    return bw;
}

void BM_SavePurchaseInvoice(benchmark::State& state) {
    Company& company = Seeded();
    auto& c = Ctx();
    long no = 0;
    purchase::PurDoc d;
    billwise::Plan bw;
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            d = Company::Invoice(++no);
            // Listed after the new invoice is in d, since the plan is worked out from its party
            // and figures.
            bw = Listed(d, 1);
        },
        [&] {
            return purchase::SavePurInv({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, company.scope, d, bw);
        });
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SavePurchaseInvoice)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ResavePurchaseInvoice(benchmark::State& state) {
    Company& company = Seeded();
    auto& c = Ctx();
    const document::DocFiles files{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
    // Each run saves again an invoice saved for it just before.
    long no = 100000;
    purchase::PurDoc d;
    billwise::Plan bw;
    bench_data::WritesAgainstFloor(
        state,
        [&] {
            // Numbers start at 100001, clear of those the first benchmark uses from 1 up with the
            // same prefix in the same company.
            d = Company::Invoice(++no);
            // The saved document replaces the one built in memory, so the second save works on
            // what the first returned and not on a new invoice.
            d = purchase::SavePurInv(files, company.scope, d, Listed(d, 1));
            // Must follow the first save, so that the listing sees the invoice and its settlement
            // in the file.
            bw = Listed(d, 2);
        },
        [&] { return purchase::SavePurInv(files, company.scope, d, bw); }, bench_data::UndoFloor::MakeAgain);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_ResavePurchaseInvoice)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
