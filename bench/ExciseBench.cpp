// The excise records on a generated company-year: the save of a five-line
// TR-6 challan (its voucher and PLA row in one transaction), the party-wise
// percentages in force of a group of 1,000 accounts with three definitions
// each, and the registers over the year's excise lines (the busiest month's
// ledger and its flag save, the CENVAT list and openings, the PLA rows, the
// E.R.-1 rows) and a debit entry's save, each beside one set-based query of
// the same figures.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "document/DocContext.h"
#include "excise/DebitEntry.h"
#include "excise/ExciseReports.h"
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
            {.products = 500, .parties = 100, .documents = 5000, .purchaseOrders = 200, .exciseLines = true});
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
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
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

// The parties' percentages in force beside their floor: the same rows from
// one query through plain SQLite, the latest definition a party by a window
// over the group's rows; checked once alike.
void BM_PartyPercentsInForce(benchmark::State& state) {
    TheCompany();
    bench_data::RawStatements mst(Ctx().cnMst);
    std::vector<excise::PartyPercent> floorRows;
    const auto floor = [&] {
        sqlite3_stmt* st = mst.Bound(
            "SELECT a.ActId, a.ActName, p.MRPPer FROM ActMst a LEFT JOIN (SELECT ActId, MRPPer, ROW_NUMBER() "
            "OVER "
            "(PARTITION BY ActId ORDER BY DefDate DESC, PrtyWExId DESC) AS n FROM PrtyWEx WHERE NewId = ?1 "
            "AND LocId "
            "= 0 AND DefDate < ?2) p ON p.ActId = a.ActId AND p.n = 1 WHERE a.NewId = ?1 AND a.ActGrpId = ?3 "
            "ORDER "
            "BY a.ActId",
            {Ctx().intNewId, std::string("2024-07-16"), kGroup});
        floorRows.clear();
        while (bench_data::RawStep(mst.Handle(), st)) {
            excise::PartyPercent p;
            p.actId = static_cast<long>(sqlite3_column_int64(st, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            p.name = name ? name : "";
            p.defined = sqlite3_column_type(st, 2) != SQLITE_NULL;
            p.per = sqlite3_column_double(st, 2);
            floorRows.push_back(std::move(p));
        }
        return floorRows.size();
    };
    const auto program = [] {
        return excise::PartyPercents(Ctx().cnMst, Ctx().intNewId, 0, kGroup, kv::Date::FromYmd(2024, 7, 15));
    };
    const auto rows = program();
    floor();
    bool same = rows.size() == floorRows.size() && rows.size() == static_cast<std::size_t>(kParties);
    for (std::size_t i = 0; same && i < rows.size(); ++i)
        same = rows[i].actId == floorRows[i].actId && rows[i].name == floorRows[i].name &&
               rows[i].defined == floorRows[i].defined && rows[i].per == floorRows[i].per;
    if (!same) state.SkipWithError("the floor's rows are not the program's");
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, floor);
    state.counters["accounts"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PartyPercentsInForce)->Unit(benchmark::kMillisecond)->Iterations(20);

excise::ExciseYear Year() {
    const auto& c = Ctx();
    return {.newId = c.intNewId, .oldId = c.intOldId, .locId = 0, .yearStart = c.dtYrFr};
}

// The first day of the month with the most excise lines.
kv::Date BusiestMonth() {
    static const kv::Date month = [] {
        const std::string m =
            db::QueryValue(Ctx().cnTrn,
                           "SELECT substr(ExDocDate, 1, 7) AS m FROM Ex1 GROUP BY m ORDER BY "
                           "COUNT(*) DESC LIMIT 1")
                .ToString();
        return *kv::Date::ParseIso(m + "-01");
    }();
    return month;
}

void BM_ExLedgerShow(benchmark::State& state) {
    TheCompany();
    std::size_t lines = 0;
    for (auto _ : state) {
        const excise::ExLedger l = excise::LoadExLedger(Ctx().cnTrn, Ctx().cnMst, Year(), BusiestMonth(), {});
        benchmark::DoNotOptimize(excise::RunningBalances(l));
        benchmark::DoNotOptimize(excise::TotalsOf(l));
        lines = l.lines.size();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ExLedgerShow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The month's lines with party names and running balances, and the openings, in one query each.
void BM_ExLedgerShowSetBased(benchmark::State& state) {
    TheCompany();
    const kv::Date m = BusiestMonth();
    db::Connection cn;
    cn.Open(Ctx().cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {Ctx().cnMst.Path()});
    long lines = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db::QueryValue(
            cn,
            "SELECT sum(CASE WHEN ExDocId = 170 THEN ExAmt WHEN IsPay = '1' THEN -ExAmt ELSE 0 END) FROM Ex1 "
            "WHERE ExDocId IN (165, 170) AND ExDocDate < ?",
            {m.ToIso().substr(0, 10)}));
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT e.Ex1Id, e.ExDocPref || e.ExDocNo, a.ActName, e.ExAmt, e.ETAmt, e.HEAmt, sum(CASE WHEN "
            "e.ExDocId = 170 THEN e.ExAmt WHEN e.ExDocId = 165 AND e.IsPay = '1' THEN -e.ExAmt ELSE 0 END) "
            "OVER (ORDER BY e.ExDocDate, e.ExDocNo, e.Ex1Id) FROM Ex1 e LEFT JOIN mst.ActMst a ON a.ActId = "
            "e.ExActId WHERE e.NewId = 1 AND e.OldId = 1 AND e.ExDocDate >= ? AND e.ExDocDate < ? ORDER BY "
            "e.ExDocDate, e.ExDocNo, e.Ex1Id",
            {m.ToIso().substr(0, 10), m.AddMonths(1).ToIso().substr(0, 10)});
        lines = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ExLedgerShowSetBased)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ExLedgerFlagSave(benchmark::State& state) {
    TheCompany();
    excise::ExLedger l = excise::LoadExLedger(Ctx().cnTrn, Ctx().cnMst, Year(), BusiestMonth(), {});
    for (auto _ : state) excise::SaveConsiderFlags(Ctx().cnTrn, l);
    state.counters["lines"] = static_cast<double>(l.lines.size());
}
BENCHMARK(BM_ExLedgerFlagSave)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same flags by one statement over the month.
void BM_ExLedgerFlagSaveSetBased(benchmark::State& state) {
    TheCompany();
    const kv::Date m = BusiestMonth();
    for (auto _ : state) {
        db::Transaction t(Ctx().cnTrn);
        Ctx().cnTrn.Execute(
            "UPDATE Ex1 SET IsPay = CASE WHEN ExDocId = 165 AND IsPay = '1' THEN '1' ELSE '2' END WHERE "
            "NewId = 1 "
            "AND OldId = 1 AND ExDocDate >= ? AND ExDocDate < ?",
            {m.ToIso().substr(0, 10), m.AddMonths(1).ToIso().substr(0, 10)});
        t.Commit();
    }
}
BENCHMARK(BM_ExLedgerFlagSaveSetBased)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CenvatListAndOpenings(benchmark::State& state) {
    TheCompany();
    const excise::ExciseYear y = Year();
    std::size_t size = 0;
    for (auto _ : state) {
        for (const char* head : {"EX", "ET", "HEC"})
            benchmark::DoNotOptimize(excise::GetExOpBal(Ctx().cnTrn, y, y.yearStart, head, {}));
        size = excise::GetConsideredSalNos(Ctx().cnTrn, y, y.yearStart, Ctx().dtYrTo).size();
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_CenvatListAndOpenings)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CenvatListSetBased(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db::QueryValue(
            Ctx().cnTrn,
            "SELECT sum(CASE WHEN ExDocId = 170 THEN ExAmt WHEN IsPay = '1' THEN -ExAmt ELSE 0 END), "
            "sum(CASE WHEN ExDocId = 170 THEN ETAmt WHEN IsPay = '1' THEN -ETAmt ELSE 0 END), "
            "sum(CASE WHEN ExDocId = 170 THEN HEAmt WHEN IsPay = '1' THEN -HEAmt ELSE 0 END) FROM Ex1 WHERE "
            "NewId = 1 "
            "AND OldId = 1 AND ExDocId IN (165, 170) AND ExDocDate < ?",
            {std::string("2024-04-01")}));
        benchmark::DoNotOptimize(db::QueryValue(Ctx().cnTrn,
                                                "SELECT group_concat(ExDocPref || ExDocNo, ', ') FROM Ex1 "
                                                "WHERE NewId = 1 AND OldId = 1 AND ExDocId = "
                                                "165 AND ExDocDate >= ? AND ExDocDate < ? AND IsPay = '1'",
                                                {std::string("2024-04-01"), std::string("2025-04-01")}));
    }
}
BENCHMARK(BM_CenvatListSetBased)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FillTPLA(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = excise::PlaWorkRun();
    for (auto _ : state)
        excise::FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run, Year(), Ctx().dtYrFr, Ctx().dtYrTo, {});
    state.counters["rows"] = static_cast<double>(
        db::QueryValue(Ctx().cnWork2, "SELECT count(*) FROM TPLA WHERE PLAId = ?", {run.Id()}).ToLong());
    run.Delete(Ctx().cnWork2);
}
BENCHMARK(BM_FillTPLA)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlaRowsSetBased(benchmark::State& state) {
    TheCompany();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            db::QueryValue(Ctx().cnTrn,
                           "SELECT sum(CrAmtEX - DrAmtEX), sum(CrAmtET - DrAmtET), "
                           "sum(CrAmtHe - DrAmtHe) FROM PLA WHERE NewId = 1 AND OldId = 1 AND "
                           "PLADate < '2024-04-01'"));
        db::Recordset rs;
        rs.Open(
            Ctx().cnTrn,
            "SELECT p.PLAId, sum(p.CrAmtEX - p.DrAmtEX) OVER w, sum(p.CrAmtET - p.DrAmtET) OVER w, "
            "sum(p.CrAmtHe - p.DrAmtHe) OVER w, f.DocNo FROM PLA p LEFT JOIN File1 f ON f.File1Id = "
            "p.File1Id "
            "AND p.File1Id <> 0 WHERE p.NewId = 1 AND p.OldId = 1 WINDOW w AS (ORDER BY p.PLADate, p.PLAId) "
            "ORDER BY p.PLADate, p.PLAId");
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PlaRowsSetBased)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ER1Rows(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = excise::ER1WorkRun();
    for (auto _ : state)
        excise::BuildER1Rows(Ctx().cnTrn, Ctx().cnMst, run, Year(), Ctx().dtYrFr, Ctx().dtYrTo);
    run.Delete(Ctx().cnTrn);
}
BENCHMARK(BM_ER1Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

// The year's sums per heading alone: the lines summed per product, then per heading.
void BM_ER1SumsSetBased(benchmark::State& state) {
    TheCompany();
    db::Connection cn;
    cn.Open(Ctx().cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {Ctx().cnMst.Path()});
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(cn,
                "SELECT upper(trim(COALESCE(p.PrdChaptHead, ''))) AS hd, sum(s.q), sum(s.a), sum(s.ex), "
                "sum(s.et) "
                "FROM mst.PrdMst p LEFT JOIN (SELECT ExPrdId, sum(ExQty) AS q, sum(AssVal) AS a, sum(ExAmt) "
                "AS ex, "
                "sum(ETAmt) AS et FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocId = 165 AND ExDocDate >= "
                "'2024-04-01' AND ExDocDate < '2025-04-01' GROUP BY ExPrdId) s ON s.ExPrdId = p.PrdId WHERE "
                "p.NewId = 1 GROUP BY hd");
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ER1SumsSetBased)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveDebitEntry(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    for (auto _ : state) {
        excise::DebitEntry e;
        e.head.docId = excise::kDebitEntry;
        e.head.docPref = "DE";
        e.head.docNo = excise::NextDebitEntryNo(Ctx().cnTrn, 1, 1, "DE");
        e.head.docDate = kv::Date::FromYmd(2024, 9, 30);
        e.frDocPref = e.toDocPref = "S";
        e.frDocNo = 1;
        e.toDocNo = 9;
        e.frDate = kv::Date::FromYmd(2024, 9, 1);
        e.toDate = kv::Date::FromYmd(2024, 9, 30);
        e.excise = {100, 2, 1};
        e.pla = {60, 1.2, 0.6};
        excise::SaveDebitEntry(Ctx().cnTrn, scope, e);
    }
}
BENCHMARK(BM_SaveDebitEntry)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
