// The drill-down browser's levels over a generated company-year of 1,000 book
// accounts and 100,000 account vouchers, each beside its floor (the same rows
// from grouped reads through plain SQLite, checked once alike): the groups,
// the busiest account's months and its busiest month's days.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "books/DrillDown.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// Both days are inclusive. The floors turn them into a half-open text range, from 2024-04-01 up to
// but not including 2025-04-01, so a DocDate on 31 March that carries a time still counts.
const kv::Date kDrillFrom = kv::Date::FromYmd(2024, 4, 1), kDrillTo = kv::Date::FromYmd(2025, 3, 31);

struct DrillCompany {
    testing_support::TestCompany co;
    long long busiest = 0;
    int month = 0, year = 0;

    // The member co is constructed before this body runs, and the body then works on the
    // connections of Ctx().
    DrillCompany() {
        WorkingContext& c = Ctx();
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 10,
                                         .productGroups = 2,
                                         .parties = 10,
                                         .documents = 10,
                                         .purchaseOrders = 0,
                                         .bookAccounts = 1000,
                                         .bookVouchers = 100000});
        db::Recordset rs;
        // The join counts a header's account once for each of its lines, and the second part
        // counts each line's own account once. A voucher of three lines gives its header account 3
        // and each line's account 1.
        rs.Open(
            c.cnTrn,
            "SELECT ActId, COUNT(*) FROM (SELECT File1.ActId FROM File1 INNER JOIN File2 ON File2.File1Id = "
            "File1.File1Id UNION ALL SELECT File2.ActId FROM File2) GROUP BY ActId ORDER BY 2 DESC LIMIT 1");
        busiest = rs[0].ToLong();
        // A voucher line counts towards its month when the account stands on either the header or
        // the line, so the month chosen is the one with most rows for the days' level.
        rs.Open(
            c.cnTrn,
            "SELECT CAST(strftime('%m', File1.DocDate) AS INTEGER), CAST(strftime('%Y', File1.DocDate) AS "
            "INTEGER) FROM File1 JOIN File2 ON File2.File1Id = File1.File1Id WHERE File1.ActId = ? OR "
            "File2.ActId = ? GROUP BY 1, 2 ORDER BY COUNT(*) DESC LIMIT 1",
            {busiest, busiest});
        month = static_cast<int>(rs[0].ToLong());
        year = static_cast<int>(rs[1].ToLong());
        std::printf("Drill-down: busiest account %lld, its busiest month %d/%d\n", busiest, month, year);
    }
    // The floors write NewId = 1 and OldId = 1 into their SQL, so the ids taken from the context
    // here must be 1 for both sides to read the same rows.
    books::DrillScope Scope() const {
        const auto& c = Ctx();
        return {.cnMst = c.cnMst,
                .cnTrn = c.cnTrn,
                .newId = c.intNewId,
                .oldId = c.intOldId,
                .yearFrom = kDrillFrom,
                .yearTo = kDrillTo};
    }
};

DrillCompany& Drill() {
    // The company is generated on the first call and shared by the three benchmarks, so its cost
    // falls in the first one's set-up, outside the measured lambdas.
    static DrillCompany company;
    return company;
}

// ---- the floors: each level's rows from grouped reads through plain SQLite ----

struct FloorRow {
    long long id = 0;
    int key = 0;  // the month or the day (yyyymmdd)
    // The balance is debit less credit, so a credit balance is negative.
    double dr = 0, cr = 0, balance = 0;
};

// Amounts are judged in whole hundredths: 0.004 rounds to 0 and is hidden, 0.006 rounds to 1 and
// is shown. This keeps leftovers of floating-point sums from making a row.
bool Shows(double dr, double cr, double balance) {
    return std::llround(dr * 100) != 0 || std::llround(cr * 100) != 0 || std::llround(balance * 100) != 0;
}

struct DrillFiles {
    bench_data::RawStatements mst{Ctx().cnMst}, trn{Ctx().cnTrn};
};

// The first ten characters, yyyy-mm-dd, sort as text in date order, which is what the comparisons
// with DocDate rely on.
std::string Day(const kv::Date& d) { return d.ToIso().substr(0, 10); }

// The groups' floor: every group's opening balances and header sides of the
// year in one grouped read (each part in its covering index), the year's
// headers' keys read once into a set, the lines read once from the groups'
// covering index and summed where their header is in it, and the groups by
// name from one more read.
std::vector<FloorRow> GroupsFloor(DrillFiles& f) {
    std::unordered_map<long long, std::pair<double, double>> sums;
    // A negative opening amount becomes a positive credit: -250 gives debit 0 and credit 250.
    // ActEffect '1' marks a debit and '2' a credit, here and in the other floors.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT ActGrpId AS Id, SUM(CASE WHEN OpAmt >= 0 THEN OpAmt ELSE 0 END), SUM(CASE WHEN OpAmt < 0 "
        "THEN "
        "-OpAmt ELSE 0 END) FROM OpBal WHERE NewId = 1 AND OldId = 1 GROUP BY ActGrpId UNION ALL SELECT "
        "GrpId, SUM(CASE ActEffect WHEN '1' THEN DocAmt ELSE 0 END), SUM(CASE ActEffect WHEN '2' THEN DocAmt "
        "ELSE 0 END) FROM File1 WHERE NewId = 1 AND OldId = 1 AND DocDate >= ?1 AND DocDate < ?2 GROUP BY "
        "GrpId",
        {Day(kDrillFrom), Day(kDrillTo.AddDays(1))});
    while (bench_data::RawStep(f.trn.Handle(), st)) {
        // A group can come twice, once from its opening balances and once from its headers, so the
        // sides are added and not assigned.
        auto& s = sums[sqlite3_column_int64(st, 0)];
        s.first += sqlite3_column_double(st, 1);
        s.second += sqlite3_column_double(st, 2);
    }
    std::unordered_set<long long> heads;
    // The unary plus keeps SQLite from using these columns for an index search, which leaves one
    // pass over the headers with the year tested on each.
    st = f.trn.Bound(
        "SELECT File1Id FROM File1 WHERE +NewId = 1 AND +OldId = 1 AND +DocDate >= ?1 AND +DocDate < ?2",
        {Day(kDrillFrom), Day(kDrillTo.AddDays(1))});
    while (bench_data::RawStep(f.trn.Handle(), st)) heads.insert(sqlite3_column_int64(st, 0));
    // INDEXED BY makes the statement fail to prepare if SQLite cannot use that index, so a changed
    // schema shows as an error and not as a slower floor.
    st = f.trn.Bound("SELECT GrpId, File1Id, ActEffect, Amt FROM File2 INDEXED BY File2_Grp");
    // Here -1 means that no group has been started, and flush then adds nothing.
    long long group = -1;
    double dr = 0, cr = 0;
    const auto flush = [&] {
        if (group < 0) return;
        auto& s = sums[group];
        s.first += dr;
        s.second += cr;
    };
    while (bench_data::RawStep(f.trn.Handle(), st)) {
        // A change of group closes the running sums. If group 4's lines are followed by group 7's,
        // the first line of 7 adds 4's totals to sums and starts again from zero. Because flush
        // adds, the result holds even if a group's lines came in several stretches.
        if (const long long g = sqlite3_column_int64(st, 0); g != group) {
            flush();
            group = g, dr = cr = 0;
        }
        // This lookup stands in for a join: a line whose header is outside the year or the ids is
        // passed over.
        if (!heads.count(sqlite3_column_int64(st, 1))) continue;
        const auto* effect = sqlite3_column_text(st, 2);
        if (!effect || effect[1] != 0) continue;
        if (effect[0] == '1') dr += sqlite3_column_double(st, 3);
        if (effect[0] == '2') cr += sqlite3_column_double(st, 3);
    }
    // No change of group follows the last line, so without this call the last group's lines would
    // be lost.
    flush();
    std::vector<FloorRow> rows;
    // Same compares row by row, so this order has to be the one in which the program lists the
    // groups.
    st = f.mst.Bound("SELECT ActGrpId FROM ActGrpMst WHERE NewId = 1 ORDER BY ActGrpName");
    while (bench_data::RawStep(f.mst.Handle(), st)) {
        FloorRow r{.id = sqlite3_column_int64(st, 0)};
        // A group without amounts keeps its zeros and is then dropped by Shows.
        if (const auto it = sums.find(r.id); it != sums.end())
            r.dr = it->second.first, r.cr = it->second.second;
        r.balance = r.dr - r.cr;
        if (Shows(r.dr, r.cr, r.balance)) rows.push_back(r);
    }
    return rows;
}

// An account's sides from..to (days, as text) by the period key of its day,
// its headers and lines in one grouped read.
std::map<int, std::pair<double, double>> AccountSides(DrillFiles& f, long long act, const std::string& per,
                                                      const std::string& from, const std::string& to) {
    // The map keeps its keys ascending, and DaysFloor needs that for its running balance.
    std::map<int, std::pair<double, double>> sums;
    // The period expression is spliced into both halves as SQL text, so it must be written over
    // File1.DocDate, which both can see. CROSS JOIN makes SQLite read the account's lines first
    // and look up each one's header. An account on both the header and a line of one voucher gets
    // both amounts.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT Per, SUM(Dr), SUM(Cr) FROM (SELECT " + per +
            " AS Per, CASE File1.ActEffect WHEN '1' THEN File1.DocAmt ELSE 0 END AS Dr, CASE "
            "File1.ActEffect WHEN '2' THEN File1.DocAmt ELSE 0 END AS Cr FROM File1 WHERE File1.ActId = ?1 "
            "AND "
            "File1.DocDate >= ?2 AND File1.DocDate < ?3 AND File1.NewId = 1 AND File1.OldId = 1 UNION ALL "
            "SELECT " +
            per +
            ", CASE File2.ActEffect WHEN '1' THEN File2.Amt ELSE 0 END, CASE File2.ActEffect "
            "WHEN "
            "'2' THEN File2.Amt ELSE 0 END FROM File2 CROSS JOIN File1 WHERE File2.ActId = ?1 AND "
            "File1.File1Id = "
            "File2.File1Id AND File1.DocDate >= ?2 AND File1.DocDate < ?3 AND File1.NewId = 1 AND "
            "File1.OldId = "
            "1) GROUP BY Per",
        {act, from, to});
    while (bench_data::RawStep(f.trn.Handle(), st))
        sums[sqlite3_column_int(st, 0)] = {sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)};
    return sums;
}

// The account's opening balance, and its sides before from (the balance brought forward).
double Opening(DrillFiles& f, long long act, double* dr = nullptr, double* cr = nullptr) {
    // Only OpBal is read here, no vouchers. TOTAL gives 0 and not NULL when the account has no
    // opening row, so there is one row to read in any case.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT TOTAL(CASE WHEN OpAmt >= 0 THEN OpAmt ELSE 0 END), TOTAL(CASE WHEN OpAmt < 0 THEN -OpAmt "
        "ELSE 0 "
        "END) FROM OpBal WHERE NewId = 1 AND OldId = 1 AND ActId = ?",
        {act});
    bench_data::RawStep(f.trn.Handle(), st);
    const double d = sqlite3_column_double(st, 0), c = sqlite3_column_double(st, 1);
    // The statement is stepped once and not run to its end, so it is reset here, after the columns
    // are read, because a reset ends the row.
    sqlite3_reset(st);
    // The two pointers go together: a caller that passes dr must pass cr as well.
    if (dr) *dr = d, *cr = c;
    return d - c;
}

// The months' floor: the opening and the year's sides by month.
std::vector<FloorRow> MonthsFloor(DrillFiles& f, long long act) {
    double openDr = 0, openCr = 0;
    double balance = Opening(f, act, &openDr, &openCr);
    const auto sums = AccountSides(f, act, "CAST(substr(File1.DocDate, 6, 2) AS INTEGER)", Day(kDrillFrom),
                                   Day(kDrillTo.AddDays(1)));
    std::vector<FloorRow> rows;
    // The months wrap within the year: 4 to 12, then 12 % 12 + 1 = 1, up to 3. A month without
    // vouchers still gets its row with the balance carried on, so there are twelve rows.
    for (int n = 0, month = kDrillFrom.Month(); n < 12; ++n, month = month % 12 + 1) {
        FloorRow r{.id = act, .key = month};
        if (const auto it = sums.find(month); it != sums.end())
            r.dr = it->second.first, r.cr = it->second.second;
        balance += r.dr - r.cr;
        // The opening joins the first month's sides only after the balance is taken, since balance
        // started from it. With an opening debit of 1000 and April sides of 200 and 50, the row
        // shows 1200, 50 and a balance of 1150.
        if (n == 0) r.dr += openDr, r.cr += openCr;
        r.balance = balance;
        rows.push_back(r);
    }
    return rows;
}

// The days' floor: the balance brought to the month, and its sides by day.
std::vector<FloorRow> DaysFloor(DrillFiles& f, long long act, int month, int year) {
    const kv::Date first = kv::Date::FromYmd(year, month, 1);
    const std::string end = Day(first.AddMonths(1));
    double balance = 0;
    // In the year's first month the opening is shown as part of the first day's sides. The balance
    // therefore starts at zero and picks the opening up from there; starting from the opening
    // would count it twice.
    if (first == kDrillFrom) {
        double dr = 0, cr = 0;
        Opening(f, act, &dr, &cr);
        balance = 0;
        auto sums = AccountSides(f, act, "CAST(replace(substr(File1.DocDate, 1, 10), '-', '') AS INTEGER)",
                                 Day(first), end);
        // Indexing creates the entry for the 1st, such as 20240401, when that day has no vouchers,
        // so the opening still gets its place.
        sums[std::stoi(first.Format("yyyyMMdd"))].first += dr;
        sums[std::stoi(first.Format("yyyyMMdd"))].second += cr;
        std::vector<FloorRow> rows;
        for (const auto& [day, s] : sums) {
            // The balance moves before the test below, so a day that is left out still counts in
            // the days after it.
            balance += s.first - s.second;
            if (std::llround(s.first * 100) > 0 || std::llround(s.second * 100) > 0)
                rows.push_back({act, day, s.first, s.second, balance});
        }
        return rows;
    }
    // The balance brought to the month: the opening and each part summed before it.
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT (SELECT TOTAL(OpAmt) FROM OpBal WHERE NewId = 1 AND OldId = 1 AND ActId = ?1) + (SELECT "
        "TOTAL(CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' THEN -DocAmt ELSE 0 END) FROM File1 WHERE ActId "
        "= ?1 "
        "AND DocDate < ?2 AND +NewId = 1 AND +OldId = 1) + (SELECT TOTAL(CASE File2.ActEffect WHEN '1' THEN "
        "File2.Amt WHEN '2' THEN -File2.Amt ELSE 0 END) FROM File2 CROSS JOIN File1 WHERE File2.ActId = ?1 "
        "AND "
        "File1.File1Id = File2.File1Id AND File1.DocDate < ?2 AND File1.NewId = 1 AND File1.OldId = 1)",
        {act, Day(first)});
    // Each of the three parts uses TOTAL, because a single NULL would make the whole sum NULL.
    // Debits count as plus and credits as minus: an opening of 1000, headers of -300 and lines of
    // 50 bring 750 to the month.
    bench_data::RawStep(f.trn.Handle(), st);
    balance = sqlite3_column_double(st, 0);
    sqlite3_reset(st);
    std::vector<FloorRow> rows;
    for (const auto& [day, s] : AccountSides(
             f, act, "CAST(replace(substr(File1.DocDate, 1, 10), '-', '') AS INTEGER)", Day(first), end)) {
        balance += s.first - s.second;
        if (std::llround(s.first * 100) > 0 || std::llround(s.second * 100) > 0)
            rows.push_back({act, day, s.first, s.second, balance});
    }
    return rows;
}

// Whether the floor's rows are the level's, to the paisa.
bool Same(const std::vector<FloorRow>& floor, const books::DrillList& list, bool byDay) {
    // Equal lengths are settled first, which lets the loop index both lists by the same i.
    if (floor.size() != list.rows.size()) {
        std::printf("floor %zu rows, program %zu\n", floor.size(), list.rows.size());
        return false;
    }
    // The two sides may add the same amounts in a different order, so a difference under half a
    // hundredth passes as equal.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.005; };
    for (std::size_t i = 0; i < floor.size(); ++i) {
        const FloorRow& a = floor[i];
        const books::DrillRow& b = list.rows[i];
        const int key = byDay ? std::stoi(b.date.Format("yyyyMMdd")) : b.month;
        // A floor key of 0, as in the groups' rows, means there is no period to compare. The first
        // row that differs is printed and ends the check.
        if ((a.key != 0 && a.key != key) || a.id != b.id || !near(a.dr, b.dr) || !near(a.cr, b.cr) ||
            !near(a.balance, b.balance)) {
            std::printf("row %zu: floor %lld/%d %.2f %.2f %.2f; program %ld/%d %.2f %.2f %.2f\n", i, a.id,
                        a.key, a.dr, a.cr, a.balance, b.id, key, b.dr, b.cr, b.balance);
            return false;
        }
    }
    return true;
}

void BM_DrillGroups(benchmark::State& state) {
    // The company has to exist before DrillFiles takes its connections from Ctx().
    DrillCompany& d = Drill();
    DrillFiles f;
    // The check runs once before anything is timed, so no figures are given for sides that
    // disagree. SkipWithError does not leave the function, hence the return after it.
    if (!Same(GroupsFloor(f), books::FillGrpList(d.Scope()), false)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    // Each side builds its full list on every call and returns the row count as its result.
    bench_data::AgainstFloor(
        state, [&] { return books::FillGrpList(d.Scope()).rows.size(); },
        [&] { return GroupsFloor(f).size(); });
}
BENCHMARK(BM_DrillGroups)->Unit(benchmark::kMillisecond);

void BM_DrillMonths(benchmark::State& state) {
    DrillCompany& d = Drill();
    DrillFiles f;
    const long act = static_cast<long>(d.busiest);
    // With byDay false the keys compared are month numbers.
    if (!Same(MonthsFloor(f, act), books::FillYearList(d.Scope(), act), false)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return books::FillYearList(d.Scope(), act).rows.size(); },
        [&] { return MonthsFloor(f, act).size(); });
}
BENCHMARK(BM_DrillMonths)->Unit(benchmark::kMillisecond);

void BM_DrillDays(benchmark::State& state) {
    DrillCompany& d = Drill();
    DrillFiles f;
    const long act = static_cast<long>(d.busiest);
    // With byDay true the program's dates are turned into yyyymmdd numbers to match the floor's
    // keys.
    if (!Same(DaysFloor(f, act, d.month, d.year), books::FillMonthList(d.Scope(), act, d.month, d.year),
              true)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return books::FillMonthList(d.Scope(), act, d.month, d.year).rows.size(); },
        [&] { return DaysFloor(f, act, d.month, d.year).size(); });
}
BENCHMARK(BM_DrillDays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
