// The save of a 50-line debtor's sales bill on a generated company-year of
// 20,000 saved bills, with two link definitions based on the sales invoice and
// a posting definition that sends VAT and excise duty to ledgers of their own.
// Only the save's one transaction is timed, commit included; the adjustment
// listing before it (the adjustment window) is not. The stock check of the
// bill's lines that the negative-stock refusal runs is timed apart. A bill of
// a manufacturer (production mode "3", a bill of material and an automatic
// issue for every product) is saved with its three production documents,
// loaded back into the window's struct and deleted with all it posted.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CompanyYear.h"
#include "billwise/BillWise.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "sales/BillDelete.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/LineCalc.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using namespace sales::col;

constexpr long kDebtor = 32;  // the generator's second party, in Sundry Debtors
constexpr int kLines = 50;

struct Company {
    testing_support::TestCompany co;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, {.documents = 20000});
        long vat = 0, excise = 0;
        {
            db::Transaction t(c.cnMst);
            const auto account = [&](const std::string& name) {
                const long id = db::NextKey(c.cnMst, "ActMst", "ActId", 31);
                c.cnMst.Execute(
                    "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, ?, 10, 1, 0)",
                    {id, name});
                return id;
            };
            vat = account("Output VAT");
            excise = account("Excise Duty Payable");
            for (int d : {1, 2})
                c.cnMst.Execute(
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                    "LinkBase) "
                    "VALUES (?, 1, ?, '1', 165, '1', ?, 1)",
                    {d, "Invoice to " + std::to_string(d), d == 1 ? 130 : 259});
            t.Commit();
        }
        {
            // A bill of material and an automatic-issue line for every product sold.
            db::Transaction t(c.cnMst);
            c.cnMst.Execute(
                "INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocDate, IsuQty) VALUES (1, 1, 0, '2024-04-01', "
                "1)");
            for (int i = 1; i <= kLines; ++i) {
                const long out = i * 37, in = i * 37 + 1;
                c.cnMst.Execute(
                    "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (?, 1, 0, ?, 1, "
                    "'2024-04-01')",
                    {i, out});
                c.cnMst.Execute(
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, "
                    "1, ?, 2, "
                    "1, 40)",
                    {i, i, in});
                c.cnMst.Execute(
                    "INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES "
                    "(?, 1, ?, "
                    "?, 0.5, 1, 3)",
                    {i, i, out});
            }
            t.Commit();
        }
        db::Transaction t(c.cnSet);
        c.cnSet.Execute(
            "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (1, 1, ?, ?, 165)",
            {c.intOldId, kv::Date::FromYmd(2024, 4, 1).ToIso()});
        c.cnSet.Execute(
            "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (1, 1, 2, '1', "
            "?), "
            "(2, 1, 2, '12', ?)",
            {vat, excise});
        t.Commit();
    }

    // 50 products, 2 at 100 each, 12 % duty and 5 % VAT on every line.
    static sales::SalesBill Bill(long no) {
        sales::SalesBill b;
        b.docPref = "B";
        b.docNo = no;
        b.docDate = kv::Date::FromYmd(2024, 11, 15);
        b.partyId = kDebtor;
        b.partyGroupId = 4;
        b.dueDays = "30";
        for (int i = 1; i <= kLines; ++i) {
            sales::SalesLine l;
            const auto set = [&](int c, double v) { l.Set(c, std::to_string(v)); };
            set(kSrNo, i);
            set(kPrdId, i * 37);
            set(kUnitId, 1);
            set(kQty, 2);
            set(kRate, 100);
            set(kAssVal, 200);
            set(kExRate, 12);
            set(kExVal, 24);
            l.Set(kTaxCode, "1");
            set(kTaxRate, 5);
            set(kTaxVal, 11.2);
            set(kAmount, 235.2);
            b.lines.push_back(l);
            b.gross += 235.2;
        }
        b.net = b.gross;
        return b;
    }

    static sales::SaveScope Scope() {
        const WorkingContext& c = Ctx();
        return {.newId = c.intNewId,
                .oldId = c.intOldId,
                .locId = 0,
                .userId = -1,
                .today = kv::Date::FromYmd(2024, 11, 15)};
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_SaveSalesBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    long no = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = Company::Bill(++no);
        const billwise::Plan bw =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Company::Scope(), bill, kDebtor), 1);
        state.ResumeTiming();
        const sales::SalesBill saved =
            sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
        state.PauseTiming();
        db::Recordset rs;
        rs.Open(c.cnTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {saved.keys.file1Id});
        if (rs[0].ToLong() < 3) state.SkipWithError("the voucher has no VAT and excise lines");
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveSalesBill)->Unit(benchmark::kMillisecond)->Iterations(50);

// The closing stock of every line's product at the bill date, as the save's
// check with negative stock refused reads it.
void BM_CheckBillStock(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const sales::SalesBill bill = Company::Bill(1);
    for (auto _ : state) {
        int short_ = 0;
        for (std::size_t i = 0; i < bill.lines.size(); ++i) {
            const sales::SalesLine& l = bill.lines[i];
            if (sales::StockFigure(c.cnTrn, c.intNewId, c.intOldId, bill, l.Key(kPrdId), i) < l.Num(kQty))
                ++short_;
        }
        benchmark::DoNotOptimize(short_);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_CheckBillStock)->Unit(benchmark::kMillisecond)->Iterations(20);

sales::SalesBill ProductionBill(long no) {
    sales::SalesBill b = Company::Bill(no);
    b.docPref = "P";
    b.productionMode = "3";
    return b;
}

sales::SalesBill SaveProductionBill(long no) {
    WorkingContext& c = Ctx();
    const sales::SalesBill bill = ProductionBill(no);
    const billwise::Plan bw =
        billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Company::Scope(), bill, kDebtor), 1);
    return sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
}

// The manufacturer's bill with its issue, receipt and automatic issue.
void BM_SaveProductionBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    long no = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = ProductionBill(++no);
        const billwise::Plan bw =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Company::Scope(), bill, kDebtor), 1);
        state.ResumeTiming();
        const sales::SalesBill saved =
            sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
        state.PauseTiming();
        if (saved.keys.issue.spId <= 0 || saved.keys.receipt.spId <= 0 || saved.keys.autoIssue.spId <= 0)
            state.SkipWithError("a production document is missing");
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

// The load of a saved manufacturer's bill, its scratch rows included.
void BM_LoadProductionBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const long spId = SaveProductionBill(900).spId;
    const sales::BillSettings settings;
    for (auto _ : state) {
        const auto loaded = sales::LoadBill({c.cnTrn, c.cnMst, c.cnWork, 2}, spId, settings, {});
        if (!loaded || loaded->bill.lines.size() != kLines) state.SkipWithError("the bill did not load");
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_LoadProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

// The delete of a loaded manufacturer's bill with everything it posted.
void BM_DeleteProductionBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    long no = 1000;
    const sales::BillSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        const long spId = SaveProductionBill(++no).spId;
        const auto loaded = sales::LoadBill({c.cnTrn, c.cnMst, c.cnWork, 2}, spId, settings, {});
        state.ResumeTiming();
        sales::DeleteBill(c.cnTrn, c.cnMst, Company::Scope(), loaded->bill);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_DeleteProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
