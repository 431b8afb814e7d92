// The excise records on a generated company-year: the save of a five-line
// TR-6 challan (its voucher and PLA row in one transaction), and the
// party-wise percentages in force of a group of 1,000 accounts with three
// definitions each, beside one set-based query of the same rows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CompanyYear.h"
#include "docs/DocContext.h"
#include "excise/PartyExcise.h"
#include "excise/Tr6Challan.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr long kGroup = 90;
constexpr int kParties = 1000;

struct Company {
    testing_support::TestCompany co;
    long expense = 0;

    Company() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet,
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200});
        db::Transaction t(c.cnMst);
        c.cnMst.Execute(
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID) VALUES (?, "
            "'Excise Dealers', 'ASST', 'EXD', 0, ?)",
            {kGroup, c.intNewId});
        expense = db::NextKey(c.cnMst, "ActMst", "ActId", 31);
        c.cnMst.Execute(
            "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, 'Bank Charges', 8, ?, 0)",
            {expense, c.intNewId});
        for (int i = 0; i < kParties; ++i) {
            const long act = db::NextKey(c.cnMst, "ActMst", "ActId", 31);
            c.cnMst.Execute(
                "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, ?, ?, ?, 0)",
                {act, "Dealer " + std::to_string(i), kGroup, c.intNewId});
            for (int m : {4, 6, 9}) {
                const long id = db::NextKey(c.cnMst, "PrtyWEx", "PrtyWExId");
                c.cnMst.Execute(
                    "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (?, ?, 0, "
                    "?, ?, ?)",
                    {id, c.intNewId, kv::Date::FromYmd(2024, m, 1), act, 10.0 + m + i % 7});
            }
        }
        t.Commit();
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

void BM_SaveTr6Challan(benchmark::State& state) {
    Company& company = TheCompany();
    const docs::DocFiles files = docs::CurrentDocFiles();
    const docs::DocScope scope = docs::CurrentDocScope();
    const long he = excise::HeCessAccount(Ctx().cnMst);
    long no = 0;
    for (auto _ : state) {
        vouchers::Voucher v;
        v.head.docPref = "TR";
        v.head.docNo = ++no;
        v.head.docDate = kv::Date::FromYmd(2024, 9, 1);
        v.actId = 1;
        v.grpId = 2;
        v.lines = {{excise::kPlaExciseAccount, 0, "", 1000},
                   {excise::kPlaEduCessAccount, 0, "", 20},
                   {he, 0, "", 10},
                   {excise::kPlaOtherAccount, 0, "", 5},
                   {company.expense, 0, "", 2}};
        excise::SaveTr6(files, scope, v, he);
    }
    state.counters["lines"] = 5;
}
BENCHMARK(BM_SaveTr6Challan)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PartyPercentsInForce(benchmark::State& state) {
    TheCompany();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = excise::PartyPercents(Ctx().cnMst, Ctx().intNewId, 0, kGroup, kv::Date::FromYmd(2024, 7, 15))
                   .size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != kParties) state.SkipWithError("not every party listed");
    state.counters["accounts"] = static_cast<double>(rows);
}
BENCHMARK(BM_PartyPercentsInForce)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same rows by one set-based query: the latest definition per party by a window over the group's rows.
void BM_PartyPercentsSetBased(benchmark::State& state) {
    TheCompany();
    long rows = 0;
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(
            Ctx().cnMst,
            "SELECT a.ActId, a.ActName, p.MRPPer FROM ActMst a LEFT JOIN (SELECT ActId, MRPPer, ROW_NUMBER() "
            "OVER (PARTITION BY ActId ORDER BY DefDate DESC, PrtyWExId DESC) AS n FROM PrtyWEx WHERE NewId = "
            "? "
            "AND LocId = 0 AND DefDate < ?) p ON p.ActId = a.ActId AND p.n = 1 WHERE a.NewId = ? AND "
            "a.ActGrpId = ? ORDER BY a.ActId",
            {Ctx().intNewId, std::string("2024-07-16"), Ctx().intNewId, kGroup});
        rows = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["accounts"] = static_cast<double>(rows);
}
BENCHMARK(BM_PartyPercentsSetBased)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
