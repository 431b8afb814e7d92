// The account ledger over generated company-years of 1,000 book accounts and
// 10,000 and 100,000 account vouchers (KV_BENCH_VOUCHERS lists others): the
// year's ledger of the busiest account beside one ordered query of the same
// postings, and its list window's lines; the trial balance beside its work
// rows made from balances summed in memory, and the debtors' schedule beside
// its rows from one grouped query of the same figures, through plain SQLite.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/LedgerFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "books/TrialBalance.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "rules/DocType.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using bench_data::DeleteLedgerFloor;
using bench_data::LedgerRun;
using bench_data::LedgerRunFloor;
using bench_data::LedgerTotals;

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    long long busiest = 0;
    long long postings = 0;
    long long debtors = 0;  // the group of the most accounts, for the schedule

    explicit Company(int vouchers) {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 10,
                                                             .productGroups = 2,
                                                             .parties = 10,
                                                             .documents = 10,
                                                             .purchaseOrders = 0,
                                                             .bookAccounts = 1000,
                                                             .bookVouchers = vouchers});
        db::Recordset rs;
        rs.Open(
            c.cnTrn,
            "SELECT ActId, COUNT(*) FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = "
            "File1.File1Id UNION ALL SELECT File2.ActId FROM File2) GROUP BY ActId ORDER BY 2 DESC LIMIT 1");
        busiest = rs[0].ToLong();
        postings = rs[1].ToLong();
        rs.Open(c.cnMst,
                "SELECT ActGrpId FROM ActMst WHERE ActGrpId <> 0 GROUP BY ActGrpId ORDER BY COUNT(*) DESC");
        debtors = rs[0].ToLong();
        std::printf("Company-year: %d book voucher lines; busiest account %lld with %lld postings\n",
                    counts.bookVoucherLines, busiest, postings);
        if (const char* journal = std::getenv("KV_BENCH_JOURNAL")) WriteJournal(journal);
        if (const char* balances = std::getenv("KV_BENCH_BALANCES")) WriteBalances(balances);
    }

    // The same opening balances and vouchers as a plain-text accounting
    // journal, each account as "A" and its id, so other tools can total them.
    static void WriteJournal(const char* path) {
        std::ofstream out(path);
        const auto amount = [](double a) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", a);
            return std::string(text);
        };
        db::Recordset rs;
        double opening = 0;
        out << kFrom.Format("yyyy/MM/dd") << " Opening balances\n";
        for (rs.Open(Ctx().cnTrn,
                     "SELECT ActId, OpAmt FROM OpBal WHERE NewId = 1 AND OldId = 1 ORDER BY OpBalId");
             !rs.Eof(); rs.MoveNext()) {
            out << "    A" << rs[0].ToLong() << "  " << amount(rs[1].ToDouble()) << "\n";
            opening += rs[1].ToDouble();
        }
        out << "    Opening  " << amount(-opening) << "\n\n";
        long long voucher = 0;
        double sum = 0;
        const auto close = [&] {
            // A voucher whose lines do not make up its amount keeps the rest apart.
            if (voucher != 0 && amount(sum) != "0.00" && amount(sum) != "-0.00")
                out << "    Residual  " << amount(-sum) << "\n";
            if (voucher != 0) out << "\n";
        };
        for (rs.Open(Ctx().cnTrn,
                     "SELECT File1.File1Id, File1.DocDate, File1.ActId, File1.ActEffect, File1.DocAmt, "
                     "File2.ActId, "
                     "File2.ActEffect, File2.Amt FROM File1 LEFT JOIN File2 ON File2.File1Id = File1.File1Id "
                     "WHERE "
                     "File1.NewId = 1 AND File1.OldId = 1 ORDER BY File1.File1Id, File2.File2Id");
             !rs.Eof(); rs.MoveNext()) {
            const auto signedAmount = [](const std::string& effect, double a) {
                return effect == "1" ? a : effect == "2" ? -a : 0.0;
            };
            if (rs[0].ToLong() != voucher) {
                close();
                voucher = rs[0].ToLong();
                sum = signedAmount(rs[3].ToString(), rs[4].ToDouble());
                out << rs[1].ToDate().Format("yyyy/MM/dd") << " Voucher " << voucher << "\n";
                out << "    A" << rs[2].ToLong() << "  " << amount(sum) << "\n";
            }
            if (rs[5].value().IsMissing()) continue;
            const double line = signedAmount(rs[6].ToString(), rs[7].ToDouble());
            sum += line;
            out << "    A" << rs[5].ToLong() << "  " << amount(line) << "\n";
        }
        close();
    }

    // Every account's closing balance as the trial balance takes it: "A" and the id, a tab, the amount.
    static void WriteBalances(const char* path) {
        std::ofstream out(path);
        for (const auto& [id, balance] : GetActBals(kTo, "CL", Ctx().cnTrn, 1, 1)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", balance);
            out << "A" << id << "\t" << text << "\n";
        }
    }
};

// One company at a time: the benchmarks of a year run together.
std::unique_ptr<Company> current;
int currentVouchers = 0;
int wanted = 100000;  // the year the running benchmark asks for

Company& TheCompany() {
    if (!current || currentVouchers != wanted) {
        current.reset();
        current = std::make_unique<Company>(wanted);
        currentVouchers = wanted;
    }
    return *current;
}

books::LedgerCriteria YearOf(long long actId) {
    return {.from = kFrom, .to = kTo, .actId = actId, .rate = 12.0};
}

// The busiest account's year ledger beside its floor, checked once alike.
void BM_LedgerRun(benchmark::State& state) {
    const long long act = TheCompany().busiest;
    const auto c = YearOf(act);
    auto& ctx = Ctx();
    report::WorkRun run = books::LedgerWorkRun();
    long group = 0;
    books::RunLedger(c, run, group, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    const LedgerTotals program = LedgerRun(run.Id());
    LedgerRunFloor(act, kFrom, kTo, c.rate, c.style);
    const LedgerTotals floor = LedgerRun(-1);
    const bool sameRows = bench_data::SameRows("ActLedg", "ActLedgId", bench_data::kLedgerColumns, run.Id());
    DeleteLedgerFloor();
    if (!(program == floor) || !sameRows) {
        std::printf("program %lld rows %.2f %.2f %.2f %.2f %.2f; floor %lld rows %.2f %.2f %.2f %.2f %.2f\n",
                    program.rows, program.dr, program.cr, program.inner, program.interest, program.last,
                    floor.rows, floor.dr, floor.cr, floor.inner, floor.interest, floor.last);
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::LedgerFloorFiles files;
    bench_data::AgainstFloor(
        state,
        [&] {
            group = 0;
            books::RunLedger(c, run, group, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
            return program.rows;
        },
        [&] {
            const long long rows = LedgerRunFloor(files, act, kFrom, kTo, c.rate, c.style);
            DeleteLedgerFloor();
            return rows;
        });
    run.Delete(ctx.cnWork);
}

void BM_ListLines(benchmark::State& state) {
    const auto c = YearOf(TheCompany().busiest);
    auto& ctx = Ctx();
    report::WorkRun run = books::LedgerWorkRun();
    long group = 0;
    books::RunLedger(c, run, group, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    // The lines with every cell's text, as the window's grid takes them.
    const auto program = [&](auto& cell) {
        return bench_data::ListedCells(ctx.cnWork, run.Id(), kTo, true, cell);
    };
    // One pass first, untimed: the first after the run is written pays for
    // the heap's growth and the run's pages once, and with five passes that
    // cost hid how the lines grow with the rows.
    {
        bench_data::CellChars chars;
        benchmark::DoNotOptimize(program(chars));
    }
    // The floor: the run's rows read through plain SQLite and every cell's
    // text made as the list makes it, checked once to give the same cells
    // (and the lines of the rows held, as the tests read them, too).
    bench_data::RawStatements work(ctx.cnWork);
    {
        bench_data::CellSum programCells, floorCells;
        program(programCells);
        bench_data::LedgerListFloor(work, run.Id(), kTo, true, floorCells);
        if (!(programCells == floorCells) ||
            !(bench_data::CellsOf(books::LedgerListLines(books::ReadLedgerRun(ctx.cnWork, run.Id()), kTo,
                                                         true)) == floorCells)) {
            state.SkipWithError("the floor's cells are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    std::size_t lines = 0;
    double cpu = 0, floorCpu = 0;
    for (auto _ : state) {
        {
            const double floorAt = bench_data::CpuMs();
            bench_data::CellChars chars;
            benchmark::DoNotOptimize(bench_data::LedgerListFloor(work, run.Id(), kTo, true, chars));
            benchmark::DoNotOptimize(chars.chars);
            floorCpu += bench_data::CpuMs() - floorAt;
        }
        const double start = bench_data::CpuMs();
        bench_data::CellChars chars;
        lines = program(chars);
        benchmark::DoNotOptimize(chars.chars);
        cpu += bench_data::CpuMs() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(lines);
    state.counters["cpu_ms"] = cpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = cpu / floorCpu;
    run.Delete(ctx.cnWork);
}

// The trial balance's floor: the accounts in the list's order (the grouped,
// then the ungrouped) from two reads, every account's balance from each part
// read once in its covering index and summed in memory, the rows of the
// accounts with a balance written to the work file by one prepared insert in
// one transaction (the previous floor run deleted first, as a run is renewed)
// and read back in the text's order. Gives the rows read back.
constexpr long long kFloorTrialRun = -1;

std::vector<books::BalanceRow> TrialBalanceFloor(bench_data::RawStatements& mst,
                                                 bench_data::RawStatements& trn,
                                                 bench_data::RawStatements& work) {
    const auto balances = bench_data::SummedAccountBalances(trn, kTo);
    std::vector<books::BalanceRow> rows;
    long offset = 0;
    for (const char* where : {"ActGrpId <> 0", "ActGrpId = 0"}) {
        long read = 0;
        sqlite3_stmt* st = mst.Bound(std::string("SELECT ActId, ActGrpId FROM ActMst WHERE ") + where +
                                     " ORDER BY ActGrpId, ActName");
        while (bench_data::RawStep(mst.Handle(), st)) {
            const long long actId = sqlite3_column_int64(st, 0);
            const auto found = balances.find(actId);
            const long long paise = found == balances.end() ? 0 : std::llround(found->second * 100);
            if (paise != 0)
                rows.push_back(
                    {offset + read, static_cast<double>(paise) / 100, actId, sqlite3_column_int64(st, 1)});
            ++read;
        }
        offset = read;
    }
    work.Run("BEGIN");
    work.Run("DELETE FROM TBStd WHERE TBStdId = ?", {kFloorTrialRun});
    for (const books::BalanceRow& r : rows)
        work.Run("INSERT INTO TBStd (TBStdId, SrNo, Amt, ActId, ActGrpId) VALUES (?, ?, ?, ?, ?)",
                 {kFloorTrialRun, static_cast<long long>(r.srNo), r.amt, static_cast<long long>(r.actId),
                  static_cast<long long>(r.grpId)});
    work.Run("COMMIT");
    std::vector<books::BalanceRow> back;
    back.reserve(rows.size());
    sqlite3_stmt* st =
        work.Bound("SELECT SrNo, Amt, ActId, ActGrpId FROM TBStd WHERE TBStdId = ? ORDER BY ActGrpId, ActId",
                   {kFloorTrialRun});
    while (bench_data::RawStep(work.Handle(), st))
        back.push_back({static_cast<long>(sqlite3_column_int64(st, 0)), sqlite3_column_double(st, 1),
                        sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3)});
    return back;
}

// The trial balance beside its floor, checked once to give the program's rows.
void BM_TrialBalance(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    report::WorkRun run = books::BalanceWorkRun();
    bench_data::RawStatements mst(ctx.cnMst), trn(ctx.cnTrn), work(ctx.cnWork);
    const auto program = [&] {
        books::BuildTrialBalance(kTo, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
        return books::ReadBalanceRun(ctx.cnWork, run.Id(), books::BalanceOrder::Text);
    };
    if (program() != TrialBalanceFloor(mst, trn, work)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, [&] { return TrialBalanceFloor(mst, trn, work).size(); });
    run.Delete(ctx.cnWork);
    work.Run("DELETE FROM TBStd WHERE TBStdId = ?", {kFloorTrialRun});
}

// The debtors' schedule's floor: the group's accounts in the schedule's
// order from one read, their balances from one grouped query, the rows of the
// accounts with a balance numbered as written and written to the work file by
// one prepared insert in one transaction (the previous floor run deleted
// first, as a run is renewed). Gives the rows written.
constexpr long long kFloorScheduleRun = -2;

std::size_t ScheduleFloor(bench_data::RawStatements& mst, bench_data::RawStatements& trn,
                          bench_data::RawStatements& work, long long grpId) {
    std::vector<std::pair<long long, long long>> accounts;  // id, group
    std::string ids;
    sqlite3_stmt* st = mst.Bound(
        "SELECT ActId, ActGrpId FROM ActMst WHERE ActGrpId = ? ORDER BY ActGrpId, ActName", {grpId});
    while (bench_data::RawStep(mst.Handle(), st)) {
        accounts.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        ids += (ids.empty() ? "" : ", ") + std::to_string(accounts.back().first);
    }
    const auto balances = bench_data::AccountBalances(trn, ids.empty() ? "0" : ids, kTo);
    work.Run("BEGIN");
    work.Run("DELETE FROM TBStd WHERE TBStdId = ?", {kFloorScheduleRun});
    sqlite3_stmt* in =
        work.Bound("INSERT INTO TBStd (TBStdId, SrNo, Amt, ActId, ActGrpId) VALUES (?, ?, ?, ?, ?)");
    long long written = 0;
    for (const auto& [actId, group] : accounts) {
        const auto found = balances.find(actId);
        const long long paise = found == balances.end() ? 0 : std::llround(found->second * 100);
        if (paise == 0) continue;
        sqlite3_reset(in);
        sqlite3_bind_int64(in, 1, kFloorScheduleRun);
        sqlite3_bind_int64(in, 2, ++written);
        sqlite3_bind_double(in, 3, static_cast<double>(paise) / 100);
        sqlite3_bind_int64(in, 4, actId);
        sqlite3_bind_int64(in, 5, group);
        bench_data::RawStep(work.Handle(), in);
    }
    work.Run("COMMIT");
    return static_cast<std::size_t>(written);
}

// The debtors' schedule beside its floor, checked once to write the same rows.
void BM_DebtorsSchedule(benchmark::State& state) {
    const long long debtors = TheCompany().debtors;
    auto& ctx = Ctx();
    report::WorkRun run = books::BalanceWorkRun();
    bench_data::RawStatements mst(ctx.cnMst), trn(ctx.cnTrn), work(ctx.cnWork);
    books::BuildScheduleRows(kTo, debtors, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
    const std::size_t written = ScheduleFloor(mst, trn, work, debtors);
    const auto program = books::ReadBalanceRun(ctx.cnWork, run.Id(), books::BalanceOrder::Text);
    if (program.empty() || program.size() != written ||
        program != books::ReadBalanceRun(ctx.cnWork, kFloorScheduleRun, books::BalanceOrder::Text)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            run.Delete(ctx.cnWork);
            books::BuildScheduleRows(kTo, debtors, run, ctx.cnTrn, ctx.cnMst, ctx.cnWork, 1, 1);
            return written;
        },
        [&] { return ScheduleFloor(mst, trn, work, debtors); });
    run.Delete(ctx.cnWork);
    work.Run("DELETE FROM TBStd WHERE TBStdId = ?", {kFloorScheduleRun});
}

}  // namespace

int main(int argc, char** argv) {
    bench_data::RunAtVoucherCounts(argc, argv,
                                   {{"BM_LedgerRun", BM_LedgerRun},
                                    {"BM_ListLines", BM_ListLines},
                                    {"BM_TrialBalance", BM_TrialBalance},
                                    {"BM_DebtorsSchedule", BM_DebtorsSchedule}},
                                   wanted);
    current.reset();
    return 0;
}
