// The final accounts over the ledger's generated company-years (1,000 book
// accounts over groups of every type, 10,000 and 100,000 vouchers;
// KV_BENCH_VOUCHERS lists others): the trading and profit and loss account
// and the balance sheet with detail and typed stock values, each beside one
// grouped query of the same accounts' figures, and the profit and loss list's
// lines from its run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/LedgerFloor.h"
#include "bench/Statements.h"
#include "books/FinalAccounts.h"
#include "platform/db/Recordset.h"
#include "rules/DocAmounts.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// Both statements cover this one financial year, 1 April 2024 to 31 March 2025. The profit and
// loss rows take both dates, while the floors pass only kTo to their balance reads, so the two
// agree only while kFrom is the day the books start.
const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);
// The program and the floors are given the same two stock values; a change to one side's figure
// alone would make SameRun fail.
constexpr double kOpeningStock = 125000, kClosingStock = 98000;

// Holds one generated set of books. co is the first member, so it is built before the
// constructor's body asks Ctx() for its connections.
struct Company {
    testing_support::TestCompany co;
    std::string profitLoss, balanceSheet;  // the accounts of each statement's groups, as an id list

    explicit Company(int vouchers) {
        WorkingContext& c = Ctx();
        auto size = bench_data::kBooksYear;
        size.bookVouchers = vouchers;
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
        db::Recordset rs;
        for (rs.Open(c.cnMst,
                     "SELECT ActId, ActGrpType IN ('PURC', 'SALE', 'EXPN', 'INCO') FROM ActMst INNER JOIN "
                     "ActGrpMst ON ActGrpMst.ActGrpId = ActMst.ActGrpId");
             !rs.Eof(); rs.MoveNext()) {
            // The IN test in the query comes back as 1 or 0 and picks the list. Ids are joined for
            // use inside an SQL IN: accounts 5 and 8 give "5, 8", the separator being left out
            // before the first.
            std::string& ids = rs[1].ToLong() ? profitLoss : balanceSheet;
            ids += (ids.empty() ? "" : ", ") + std::to_string(rs[0].ToLong());
        }
    }
};

// One company at a time: the benchmarks of a year run together.
std::unique_ptr<Company> current;
// The voucher count current was built with; it means something only while current is set.
int currentVouchers = 0;
int wanted = 100000;  // the year the running benchmark asks for

// Builds the company on first use and again when wanted changes, so a reference from here lasts
// only until then. The old one is destroyed before the new one is made, so two never exist at
// once, and the count is stored last: if the building throws, current stays empty and the next
// call tries again.
Company& TheCompany() {
    if (!current || currentVouchers != wanted) {
        current.reset();
        current = std::make_unique<Company>(wanted);
        currentVouchers = wanted;
    }
    return *current;
}

// The year ids are both 1, the same pair the balance sheet floor names in its StkSet updates.
books::StatementScope Scope() {
    const auto& c = Ctx();
    return {.cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = 1, .oldId = 1};
}

// ---- the floors: the same rows through plain SQLite ----

struct FloorAccount {
    long long actId = 0, grpId = 0;
    std::string name, grpName;
};

// A statement step's accounts in the program's order, from one prepared read.
std::vector<FloorAccount> StepOf(bench_data::RawStatements& mst, const char* where, bool byGroupName) {
    // where is pasted in as text, so it must be one of the fixed conditions in this source.
    // Ordering by group name still has the group id behind it, so two groups of one name stay
    // apart, and a group's accounts come out next to each other as GroupsOf needs.
    const std::string sql =
        std::string(
            "SELECT ActMst.ActId, ActMst.ActGrpId, ActMst.ActName, ActGrpMst.ActGrpName FROM ActMst "
            "INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId WHERE ") +
        where + " ORDER BY " +
        (byGroupName ? "ActGrpMst.ActGrpName, ActMst.ActGrpId, ActMst.ActName"
                     : "ActMst.ActGrpId, ActMst.ActName");
    sqlite3_stmt* st = mst.Bound(sql);
    std::vector<FloorAccount> accounts;
    while (bench_data::RawStep(mst.Handle(), st))
        accounts.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                            bench_data::ColumnText(st, 2), bench_data::ColumnText(st, 3)});
    return accounts;
}

// The accounts of a step cut into their groups with each one's amount.
struct FloorGroup {
    long long grpId = 0;
    std::string name;
    double total = 0;
    // These point into the vector given to GroupsOf, so that vector must outlive the groups; the
    // callers keep it in a named local for the length of the loop.
    std::vector<std::pair<const FloorAccount*, double>> accounts;
};

// Cuts the list in one pass, opening a group when the id differs from the last one's. Group ids 3,
// 3, 5 give two groups, but 3, 5, 3 would give three, so the input must come ordered by group. An
// account with no entry in amounts counts as 0 and is still listed.
std::vector<FloorGroup> GroupsOf(const std::vector<FloorAccount>& accounts,
                                 const std::map<long long, double>& amounts) {
    std::vector<FloorGroup> groups;
    for (const FloorAccount& a : accounts) {
        if (groups.empty() || groups.back().grpId != a.grpId) groups.push_back({a.grpId, a.grpName, 0, {}});
        const auto it = amounts.find(a.actId);
        const double amount = it == amounts.end() ? 0 : it->second;
        groups.back().total += amount;
        groups.back().accounts.emplace_back(&a, amount);
    }
    return groups;
}

// True when the amount rounds to zero paisa, whatever its sign: 0.004 becomes 0.4 and rounds to 0,
// while 0.006 becomes 0.6 and rounds to 1. It keeps the dust of summed doubles from making a row.
bool Nothing(double amount) { return std::llround(amount * 100) == 0; }

// Left items open rows, right items fill each section's rows from its top:
// every section's rows kept by index, so a fill finds its row at once.
struct FloorPlacement {
    std::vector<books::StatementRow> rows;
    // Holds positions in rows, not pointers, because rows moves its elements when it grows.
    std::map<int, std::vector<std::size_t>> ofSection;
    // How many rows of each section already have that side filled, which is also the index of the
    // next one to fill.
    std::map<int, std::size_t> left, right;
    // The last serial number handed out. Callers of NewLeft raise it themselves, and Next raises
    // it when it has to open a row.
    long counter = 0;

    // Opens a new row even if the section has rows whose left side is empty, and counts it as
    // filled on the left.
    void NewLeft(long srNo, int sec, std::string text, double val, long long grpId, long long actId) {
        ofSection[sec].push_back(rows.size());
        rows.push_back({.srNo = srNo,
                        .sec = sec,
                        .part1 = std::move(text),
                        .val1 = val,
                        .grpId1 = grpId,
                        .actId1 = actId});
        ++left[sec];
    }
    // Gives the section's row n, or appends one row when n is past the end. The reference holds
    // only until the next row is added, since rows may then move.
    books::StatementRow& Next(int sec, std::size_t n) {
        auto& at = ofSection[sec];
        if (n < at.size()) return rows[at[n]];
        at.push_back(rows.size());
        rows.push_back({.srNo = ++counter, .sec = sec});
        return rows.back();
    }
    void FillLeft(int sec, std::string text, double val, long long grpId, long long actId) {
        books::StatementRow& r = Next(sec, left[sec]++);
        r.part1 = std::move(text);
        r.val1 = val;
        r.grpId1 = grpId;
        r.actId1 = actId;
    }
    // With five left rows in a section, the first right item lands beside the first of them and
    // the sixth opens a row of its own, whose left side stays blank.
    void FillRight(int sec, std::string text, double val, long long grpId, long long actId) {
        books::StatementRow& r = Next(sec, right[sec]++);
        r.part2 = std::move(text);
        r.val2 = val;
        r.grpId2 = grpId;
        r.actId2 = actId;
    }
};

// The floor's run lives in the same tables as the program's, told apart by this id, so that
// SameRun can read both back the same way.
constexpr long long kFloorRun = -1;

// The rows and each section's difference written as run -1 in one
// transaction, its rows of before deleted first, as a run is renewed.
void WriteFloorRun(bench_data::RawStatements& work, const std::vector<books::StatementRow>& rows) {
    work.Run("BEGIN");
    work.Run("DELETE FROM PLStd WHERE PLStdId = ?", {kFloorRun});
    work.Run("DELETE FROM PLStdDiff WHERE PLStdId = ?", {kFloorRun});
    sqlite3_stmt* insert = work.Bound(
        "INSERT INTO PLStd (PLStdId, SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, ActId2, "
        "ext) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
    std::map<int, std::pair<double, double>> totals;  // section: left, right
    for (const books::StatementRow& r : rows) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings on
        // it.
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, kFloorRun);
        sqlite3_bind_int64(insert, 2, r.srNo);
        sqlite3_bind_int(insert, 3, r.sec);
        // SQLITE_STATIC makes SQLite use the string's own memory without a copy; that holds here
        // because rows is not changed before the step below has run.
        sqlite3_bind_text(insert, 4, r.part1.c_str(), static_cast<int>(r.part1.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 5, r.val1);
        sqlite3_bind_int64(insert, 6, r.grpId1);
        sqlite3_bind_int64(insert, 7, r.actId1);
        sqlite3_bind_text(insert, 8, r.part2.c_str(), static_cast<int>(r.part2.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 9, r.val2);
        sqlite3_bind_int64(insert, 10, r.grpId2);
        sqlite3_bind_int64(insert, 11, r.actId2);
        bench_data::RawStep(work.Handle(), insert);
        auto& t = totals[r.sec];
        // Rows of single accounts are left out, as their group's row already has their sum: a
        // group of 500 with accounts of 300 and 200 adds 500, not 1,000. The stock rows have both
        // ids 0 and so are counted.
        if (r.actId1 == 0 && r.grpId1 >= 0) t.first += r.val1;
        if (r.actId2 == 0 && r.grpId2 >= 0) t.second += r.val2;
    }
    double previous = 0;
    for (const auto& [sec, t] : totals) {
        // A section is stored with the difference of the section before it, and the first with 0.
        // With 700 on the left and 1,000 on the right of section 1, section 2 gets 300. The map
        // walks the sections in ascending order, which this needs.
        work.Run("INSERT INTO PLStdDiff (PLStdId, Sec, PreDiff) VALUES (?, ?, ?)",
                 {kFloorRun, sec, previous});
        previous = t.second - t.first;
    }
    work.Run("COMMIT");
}

struct FloorStep {
    const char* where;
    bool byGroupName, right;
    int sec;
};

// The order matters twice: rows are placed and numbered in it, and BalanceSheetFloor reaches its
// sums by the index of the step here.
const FloorStep kProfitLossSteps[] = {
    {"ActGrpMst.ActGrpType IN ('PURC')", false, false, 1},
    {"ActGrpMst.ActGrpType IN ('EXPN') AND substr(ActGrpMst.ActGrpExt, 1, 1) = '1'", true, false, 1},
    {"ActGrpMst.ActGrpType IN ('SALE')", false, true, 1},
    {"ActGrpMst.ActGrpType IN ('EXPN') AND substr(ActGrpMst.ActGrpExt, 1, 1) <> '1'", true, false, 2},
    {"ActGrpMst.ActGrpType IN ('INCO')", false, true, 2},
};

// The trading and profit and loss account's floor: the profit and loss
// accounts' figures from the year start in one grouped read, each step's
// accounts from one read, the rows placed and written.
std::size_t ProfitLossFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst,
                            bench_data::RawStatements& work, const std::string& ids) {
    const auto amounts = bench_data::AccountBalances(trn, ids, kTo);
    FloorPlacement p;
    p.NewLeft(++p.counter, 1, "Opening stock", kOpeningStock, 0, 0);
    for (const FloorStep& step : kProfitLossSteps) {
        const auto accounts = StepOf(mst, step.where, step.byGroupName);
        for (const FloorGroup& g : GroupsOf(accounts, amounts)) {
            if (!step.right) {
                // The number is taken before the empty group is skipped, so such a group leaves a
                // gap: after opening stock as 1, a group of nothing uses up 2 and the next one is
                // 3. SameRun compares the numbers, so the gap has to stay.
                const long number = ++p.counter;
                if (Nothing(g.total)) continue;
                p.NewLeft(number, step.sec, g.name, g.total, g.grpId, 0);
                for (const auto& [a, amount] : g.accounts)
                    if (!Nothing(amount))
                        p.NewLeft(++p.counter, step.sec, a->name, amount, g.grpId, a->actId);
            } else {
                if (Nothing(g.total)) continue;
                // Credit balances are negative in amounts, so the right side turns the sign to
                // show sales and income as positive.
                p.FillRight(step.sec, g.name, -g.total, g.grpId, 0);
                for (const auto& [a, amount] : g.accounts)
                    if (!Nothing(amount)) p.FillRight(step.sec, a->name, -amount, g.grpId, a->actId);
            }
        }
        // Closing stock follows the sales groups on the right of section 1; the income step is
        // also a right one but belongs to section 2.
        if (step.right && step.sec == 1) p.FillRight(1, "Closing stock", kClosingStock, 0, 0);
    }
    WriteFloorRun(work, p.rows);
    return p.rows.size();
}

// Writes a number with so many significant digits and no trailing zeros: 12.5 stays "12.5", and a
// third of 100 held as a float gives "33.33333" at 7. Zero is answered first, which also keeps a
// negative zero from showing as "-0".
std::string Digits(double value, int digits) {
    if (value == 0) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// The balance sheet's floor: every account's closing balance (from the year
// start, so the profit and loss accounts' figures too) from each part read once
// in its covering index and summed in memory,
// the profit worked out from them, the steps' accounts and the partners'
// shares each from one read, the rows placed and written, and the stock
// values and partners' capitals written to the settings file.
std::size_t BalanceSheetFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst,
                              bench_data::RawStatements& work, bench_data::RawStatements& set) {
    const auto balances = bench_data::SummedAccountBalances(trn, kTo);
    double sums[5] = {};
    for (int k = 0; k < 5; ++k)
        for (const FloorAccount& a : StepOf(mst, kProfitLossSteps[k].where, kProfitLossSteps[k].byGroupName))
            if (const auto it = balances.find(a.actId); it != balances.end()) sums[k] += it->second;
    // Sales and income are negative sums, hence the signs. With purchases 300,000, trading
    // expenses 50,000, sales -500,000, other expenses 40,000 and income -10,000: 500,000 -
    // (125,000 + 350,000) + 98,000 - 40,000 + 10,000 = 93,000. The result is rounded to the paisa
    // before the shares are taken from it.
    const double profit =
        static_cast<double>(std::llround(
            (-sums[2] - (kOpeningStock + sums[0] + sums[1]) + kClosingStock - sums[3] - sums[4]) * 100)) /
        100;
    // try_emplace keeps the first row of an account by ActExtId and ignores later ones. The share
    // is narrowed to float, so 33.33 is held as about 33.330002, which carries into the partner's
    // amount below.
    std::map<long long, float> shares;
    for (sqlite3_stmt* st = mst.Bound("SELECT ActId, CapShare FROM ActExt ORDER BY ActExtId");
         bench_data::RawStep(mst.Handle(), st);)
        shares.try_emplace(sqlite3_column_int64(st, 0), static_cast<float>(sqlite3_column_double(st, 1)));
    FloorPlacement p;
    std::vector<std::pair<long long, double>> partners;
    const char* steps[] = {
        "ActGrpMst.ActGrpType IN ('LIAB') AND ActGrpMst.ActGrpId = 1",
        "ActGrpMst.ActGrpType IN ('LIAB') AND ActGrpMst.ActGrpId <> 1",
        "ActGrpMst.ActGrpType IN ('ASST', 'CASH', 'BANK', 'EMPY') AND ActMst.ActId <> 14",
    };
    for (const char* where : steps) {
        const auto accounts = StepOf(mst, where, false);
        for (const FloorGroup& g : GroupsOf(accounts, balances)) {
            if (Nothing(g.total)) continue;
            const bool capital = g.grpId == 1;
            // The sign of the group's total picks the side, not its type: a bank group at -2,000
            // goes to the left as 2,000.
            if (g.total >= 0) {
                p.FillRight(1, g.name, g.total, g.grpId, 0);
                for (const auto& [a, balance] : g.accounts)
                    if (!Nothing(balance)) p.FillRight(1, a->name, balance, g.grpId, a->actId);
                continue;
            }
            // The capital group's row takes in the whole profit: a total of -200,000 with a profit
            // of 93,000 shows 293,000.
            p.FillLeft(1, g.name, capital ? profit - g.total : -g.total, g.grpId, 0);
            for (const auto& [a, balance] : g.accounts) {
                if (Nothing(balance)) continue;
                if (!capital) {
                    p.FillLeft(1, a->name, -balance, g.grpId, a->actId);
                    continue;
                }
                // An account without a share still gets its lines, with a part of 0. With a share
                // of 50%, a balance of -100,000 and a profit of 93,000, the part is 46,500 and the
                // closing capital 146,500.
                const auto it = shares.find(a->actId);
                const float share = it == shares.end() ? 0.0F : it->second;
                const double part = profit * static_cast<double>(share) / 100;
                const double closing = part - balance;
                p.FillLeft(1, a->name + " 's Capital", closing, 1, a->actId);
                partners.emplace_back(a->actId, closing);
                // This line and the next only explain the capital above: their value is 0 and they
                // carry the account's id, so they add nothing to the section's total.
                p.FillLeft(1, "Balance = " + DrCr(balance), 0, 1, a->actId);
                // The two texts differ in the space after the equals sign, and SameRun compares
                // texts exactly, so the spacing must stay as it is.
                p.FillLeft(1,
                           profit >= 0 ? "Add profit " + Digits(share, 7) + "% = " + Digits(part, 15)
                                       : "Deduct loss " + Digits(share, 7) + "% =" + Digits(part, 15),
                           0, 1, a->actId);
            }
        }
    }
    // Asking for the index just past the section's end opens a new row, so closing stock goes
    // below everything, not beside the next free left row. stock must not be used after the next
    // call of Next, which may move the rows.
    books::StatementRow& stock = p.Next(1, p.ofSection[1].size());
    stock.part2 = "Closing stock value.";
    stock.val2 = kClosingStock;
    if (const auto it = balances.find(13); it != balances.end() && !Nothing(it->second)) {
        books::StatementRow& r = p.Next(1, p.ofSection[1].size());
        r.part2 = "Opening Balance Difference ";
        r.val2 = it->second;
    }
    WriteFloorRun(work, p.rows);
    // The stock values and the partners' capitals: the year's row is there
    // after the program's first run, as it is after a window's first save.
    set.Run("BEGIN");
    set.Run("UPDATE StkSet SET OpStkVal = ?, ClStkVal = ?, Prof = ? WHERE NewId = 1 AND OldId = 1",
            {kOpeningStock, kClosingStock, profit});
    for (const auto& [actId, amt] : partners) {
        set.Run(
            "UPDATE StkSet1 SET Amt = ? WHERE StkSetId = (SELECT StkSetId FROM StkSet WHERE NewId = 1 AND "
            "OldId = 1) AND ActId = ?",
            {amt, actId});
        // The count belongs to the latest change on the connection, so it has to be read straight
        // after the UPDATE. Zero means this partner has no row yet; the insert numbers it one past
        // the highest id, or 1 in an empty table, where MAX gives NULL.
        if (sqlite3_changes(set.Handle()) == 0)
            set.Run(
                "INSERT INTO StkSet1 (StkSet1Id, StkSetId, ActId, Amt) SELECT COALESCE(MAX(StkSet1Id), 0) + "
                "1, "
                "(SELECT StkSetId FROM StkSet WHERE NewId = 1 AND OldId = 1), ?, ? FROM StkSet1",
                {actId, amt});
    }
    set.Run("COMMIT");
    return p.rows.size();
}

// Whether the floor's run holds the program's rows, to the paisa.
bool SameRun(long programRun) {
    const auto& work = Ctx().cnWork;
    const auto ours = books::ReadStatement(work, kFloorRun), theirs = books::ReadStatement(work, programRun);
    if (ours.size() != theirs.size()) {
        std::printf("floor %zu rows, program %zu\n", ours.size(), theirs.size());
        return false;
    }
    // Sums added in a different order can differ in their last bits, so amounts match within half
    // a paisa: 100.004 matches 100, 100.006 does not. Ids, numbers and texts must be equal.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.005; };
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const auto &a = ours[i], &b = theirs[i];
        if (a.srNo != b.srNo || a.sec != b.sec || a.part1 != b.part1 || !near(a.val1, b.val1) ||
            a.grpId1 != b.grpId1 || a.actId1 != b.actId1 || a.part2 != b.part2 || !near(a.val2, b.val2) ||
            a.grpId2 != b.grpId2 || a.actId2 != b.actId2) {
            std::printf("row %zu: floor %ld '%s' %.2f | '%s' %.2f; program %ld '%s' %.2f | '%s' %.2f\n", i,
                        a.srNo, a.part1.c_str(), a.val1, a.part2.c_str(), a.val2, b.srNo, b.part1.c_str(),
                        b.val1, b.part2.c_str(), b.val2);
            return false;
        }
    }
    // The section differences lie in a table of their own, so equal rows alone would not show that
    // both sides wrote them alike.
    const auto ourDiffs = books::ReadSectionDiffs(work, kFloorRun),
               theirDiffs = books::ReadSectionDiffs(work, programRun);
    if (ourDiffs.size() != theirDiffs.size()) return false;
    for (std::size_t i = 0; i < ourDiffs.size(); ++i)
        if (ourDiffs[i].sec != theirDiffs[i].sec || !near(ourDiffs[i].preDiff, theirDiffs[i].preDiff))
            return false;
    return true;
}

void DeleteFloorRun() {
    bench_data::RawStatements work(Ctx().cnWork);
    work.Run("DELETE FROM PLStd WHERE PLStdId = ?", {kFloorRun});
    work.Run("DELETE FROM PLStdDiff WHERE PLStdId = ?", {kFloorRun});
}

// Each statement beside its floor, checked once to write the same rows.
void BM_ProfitLossWithDetail(benchmark::State& state) {
    // TheCompany() comes before the connections are taken from Ctx(), since it may replace the
    // company they belong to.
    const std::string ids = TheCompany().profitLoss;
    auto& c = Ctx();
    report::WorkRun run = books::StatementWorkRun();
    bench_data::RawStatements trn(c.cnTrn), mst(c.cnMst), work(c.cnWork);
    const auto program = [&] {
        const auto made = books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock);
        books::WriteStatement(c.cnWork, run, made);
        return made.size();
    };
    // Both runs have to be written before they can be compared, and a mismatch stops the benchmark
    // before anything is timed.
    program();
    ProfitLossFloor(trn, mst, work, ids);
    if (!SameRun(run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return ProfitLossFloor(trn, mst, work, ids); });
    run.Delete(c.cnWork);
    DeleteFloorRun();
}

// The whole work: the profit from the year start, the rows, the run and the
// partners' capitals.
void BM_BalanceSheetWithDetail(benchmark::State& state) {
    // Called for its effect: the company for the wanted year must exist before the connections are
    // used.
    TheCompany();
    auto& c = Ctx();
    report::WorkRun run = books::StatementWorkRun();
    bench_data::RawStatements trn(c.cnTrn), mst(c.cnMst), work(c.cnWork), set(c.cnSet);
    const auto program = [&] {
        books::StockValues v{kOpeningStock, kClosingStock};
        // The balances are read once and serve both the profit and the rows. The profit must come
        // before the rows, which share it among the partners, and is kept in v so that it is saved
        // with the stock values.
        const books::AccountFigures balances = books::BalanceSheetFigures(Scope(), kTo);
        v.profit = books::BalanceSheetProfit(Scope(), balances, v.opening, v.closing);
        const books::BalanceSheet bs = books::BalanceSheetRows(Scope(), balances, true, v.profit, v.closing);
        books::WriteStatement(c.cnWork, run, bs.rows);
        books::SaveCapShares(c.cnSet, 1, 1, v, bs.partners);
        return bs.rows.size();
    };
    // The program must run first: the floor only updates the year's row in StkSet and reads its id
    // for the partners' rows.
    program();
    BalanceSheetFloor(trn, mst, work, set);
    if (!SameRun(run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return BalanceSheetFloor(trn, mst, work, set); });
    run.Delete(c.cnWork);
    DeleteFloorRun();
}

// The profit and loss list's floor: the run's rows read through plain SQLite
// in their order and made into the list's lines as they come, the gross
// profit or loss where the section changes, the net at the end.
std::vector<books::StatementLine> ProfitLossLinesFloor(bench_data::RawStatements& work, long long runId) {
    using books::StatementLine;
    // Puts a caption in the given column and its amount in the one after, so 0 makes a line on the
    // left side and 2 one on the right.
    const auto added = [](int column, const char* text, double amount, long colour) {
        StatementLine l;
        l.cell[column] = text;
        l.cell[column + 1] = FormatDec(amount, 2);
        l.bold[column] = l.bold[column + 1] = true;
        l.colour[column + 1] = colour;
        return l;
    };
    const auto totals = [](double left, double right) {
        StatementLine l;
        l.cell[1] = FormatDec(left, 2);
        l.cell[3] = FormatDec(right, 2);
        l.bold[1] = l.bold[3] = true;
        l.colour[1] = l.colour[3] = books::kStatementMagenta;
        return l;
    };
    std::vector<StatementLine> lines;
    double left = 0, right = 0;
    int previous = 0;
    sqlite3_stmt* st = work.Bound(
        "SELECT Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, ActId2 FROM PLStd WHERE PLStdId = ? "
        "ORDER BY SrNo, Sec",
        {runId});
    while (bench_data::RawStep(work.Handle(), st)) {
        const int sec = sqlite3_column_int(st, 0);
        const double val1 = sqlite3_column_double(st, 2), val2 = sqlite3_column_double(st, 6);
        const long long grp1 = sqlite3_column_int64(st, 3), act1 = sqlite3_column_int64(st, 4),
                        grp2 = sqlite3_column_int64(st, 7), act2 = sqlite3_column_int64(st, 8);
        // 0 stands for no row read yet, so the first row closes no section.
        if (previous != 0 && previous != sec) {
            const double d = right - left;
            if (d >= 0) {
                lines.push_back(added(0, "Gross Profit", d, books::kStatementBlue));
                lines.push_back(totals(right, right));
                lines.emplace_back();
                lines.push_back(added(2, "Gross Profit", d, books::kStatementBlue));
                left = 0, right = d;
            } else {
                lines.push_back(added(2, "Gross Loss", -d, books::kStatementRed));
                lines.push_back(totals(left, left));
                lines.emplace_back();
                lines.push_back(added(0, "Gross Loss", -d, books::kStatementRed));
                left = -d, right = 0;
            }
        }
        if (act1 == 0 && grp1 >= 0) left += val1;
        if (act2 == 0 && grp2 >= 0) right += val2;
        previous = sec;
        StatementLine l;
        const std::string part1 = bench_data::ColumnText(st, 1), part2 = bench_data::ColumnText(st, 5);
        l.cell[0] = (act1 > 0 ? "    " : "") + part1;
        l.cell[2] = (act2 > 0 ? "    " : "") + part2;
        // A side with blank text keeps an empty cell, while a named item of 0 gets a single space;
        // SameLines tells the two apart.
        if (part1.find_first_not_of(' ') != std::string::npos) l.cell[1] = val1 == 0 ? " " : DrCr(val1);
        // Right-hand values were stored with their sign turned, so here a positive one is a
        // credit.
        if (part2.find_first_not_of(' ') != std::string::npos)
            l.cell[3] = val2 == 0 ? " " : FormatDec(std::fabs(val2), 2) + (val2 > 0 ? " Cr" : " Dr");
        l.ids[0] = std::to_string(grp1);
        l.ids[1] = std::to_string(act1);
        l.ids[2] = std::to_string(grp2);
        l.ids[3] = std::to_string(act2);
        if (grp1 > 0 && act1 == 0) {
            l.bold[0] = l.bold[1] = true;
            l.colour[1] = val1 < 0 ? books::kStatementRed : books::kStatementBlue;
        }
        if (grp2 > 0 && act2 == 0) {
            l.bold[2] = l.bold[3] = true;
            l.colour[3] = val2 > 0 ? books::kStatementRed : books::kStatementBlue;
        }
        lines.push_back(std::move(l));
    }
    // The sums still hold the gross brought down: 400 on the right, then 150 of expenses and 50 of
    // income, give a net profit of 300 and totals of 450 on both sides. A run without rows ends as
    // a net profit of 0.
    const double net = right - left;
    if (net >= 0) {
        lines.push_back(added(0, "Net Profit", net, books::kStatementBlue));
        lines.push_back(totals(left + net, right));
    } else {
        lines.push_back(added(2, "Net Loss", -net, books::kStatementRed));
        lines.push_back(totals(left, right - net));
    }
    return lines;
}

// Cells are compared as finished text with no tolerance, so formatting counts as well as amounts.
bool SameLines(const std::vector<books::StatementLine>& a, const std::vector<books::StatementLine>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (a[i].cell[k] != b[i].cell[k] || a[i].ids[k] != b[i].ids[k] || a[i].bold[k] != b[i].bold[k] ||
                a[i].colour[k] != b[i].colour[k])
                return false;
    return true;
}

// FrmPNL's fill less the list control: the run read back and made into lines,
// beside its floor, checked once to give the same lines.
void BM_ProfitLossListLines(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = books::StatementWorkRun();
    // The run is written once, outside the timing, and both sides read this same run; no floor run
    // is made here, so there is none to delete.
    books::WriteStatement(Ctx().cnWork, run,
                          books::ProfitLossRows(Scope(), kFrom, kTo, true, kOpeningStock, kClosingStock));
    const auto program = [&] {
        return books::StatementListLines(books::ReadStatement(Ctx().cnWork, run.Id()),
                                         books::StatementKind::ProfitLoss);
    };
    bench_data::RawStatements work(Ctx().cnWork);
    if (!SameLines(program(), ProfitLossLinesFloor(work, run.Id()))) {
        state.SkipWithError("the floor's lines are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    // Both sides return their line count, so the lines are built in full and the work has a result
    // that is used.
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, [&] { return ProfitLossLinesFloor(work, run.Id()).size(); });
    state.counters["lines"] = static_cast<double>(program().size());
    run.Delete(Ctx().cnWork);
}

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks take no voucher count themselves; they reach the year through TheCompany(),
    // which reads wanted.
    bench_data::RunAtVoucherCounts(argc, argv,
                                   {{"BM_ProfitLossWithDetail", BM_ProfitLossWithDetail},
                                    {"BM_BalanceSheetWithDetail", BM_BalanceSheetWithDetail},
                                    {"BM_ProfitLossListLines", BM_ProfitLossListLines}},
                                   wanted);
    // Destroys the company while main is still running; left to the end of the program, it would
    // go among the other static objects, whose order across sources is not fixed.
    current.reset();
    return 0;
}
