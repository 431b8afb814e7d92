// The excise records on a generated company-year: the save of a five-line
// TR-6 challan (its voucher and PLA row in one transaction) beside its floor
// (the same rows written by plain SQLite), the party-wise percentages in
// force of a group of 1,000 accounts with three definitions each, and the
// registers over the year's excise lines (the busiest month's ledger and its
// flag save, the CENVAT list and openings, the PLA rows, the E.R.-1 rows, each
// beside its floor through plain SQLite, checked once to give the program's
// result) and a debit entry's save beside its floor. KV_BENCH_DOCUMENTS sets
// the year's documents (5,000 by default).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "document/core/DocContext.h"
#include "excise/DebitEntry.h"
#include "excise/ExciseReports.h"
#include "excise/PartyExcise.h"
#include "excise/Tr6Challan.h"
#include "platform/base/Text.h"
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
        bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                        {.products = 500,
                                         .parties = 100,
                                         .documents = bench_data::DocumentsOr(5000),
                                         .purchaseOrders = 200,
                                         .exciseLines = true});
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

// Every column of the rows the logged inserts wrote, by their keys, as text,
// each of those keys (in a row's own key column, or in a column of that name
// pointing at it) written as its place among them: the same rows written
// under other keys read alike.
std::vector<std::string> InsertedRowsText(const bench_data::StatementLog& log) {
    static const std::regex insert(R"re(^\s*INSERT\s+INTO\s+"?(\w+)"?\s*\(\s*"?(\w+)"?)re",
                                   std::regex::icase);
    std::vector<std::pair<std::string, std::string>> inserted;  // table and key column
    std::vector<db::Value> keys;
    std::map<std::pair<std::string, std::string>, std::size_t> place;  // key column and key
    for (const auto& [sql, params] : log.writes) {
        std::smatch m;
        if (params.empty() || !std::regex_search(sql, m, insert) || m[1].str() == "KeyMarks") continue;
        inserted.emplace_back(m[1].str(), kv::ToUpper(m[2].str()));
        keys.push_back(params.front());
        place.emplace(std::pair{inserted.back().second, params.front().ToString()}, place.size());
    }
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        db::Recordset rs;
        for (rs.Open(Ctx().cnTrn,
                     "SELECT * FROM " + inserted[i].first + " WHERE " + inserted[i].second + " = ?",
                     {keys[i]});
             !rs.Eof(); rs.MoveNext()) {
            std::string row = inserted[i].first;
            for (int k = 0; k < rs.FieldCount(); ++k) {
                const std::string value = rs[k].ToString();
                const auto key = place.find({kv::ToUpper(rs.FieldName(k)), value});
                row += "|" + (key == place.end() ? value : "#" + std::to_string(key->second));
            }
            rows.push_back(std::move(row));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A save beside its floor, as the bill save's: each iteration first runs the
// save inside a transaction that is rolled back, logging its writes; the
// floor replays them through plain SQLite in one committed transaction (timed
// apart), its rows are removed, and the save runs for real, timed. save(n)
// saves the n-th document, the same in both runs. Checked first on a
// document of its own: the rows the floor writes are the ones the save
// writes, their keys aside (a key once given is not given again).
template <class Save>
void SaveBesideFloor(benchmark::State& state, Save save) {
    auto& cn = Ctx().cnTrn;
    bench_data::RawStatements raw(cn);
    {
        constexpr int kChecked = 900000;
        bench_data::StatementLog rolledBack, saved;
        {
            bench_data::Recording r(cn, rolledBack);
            cn.BeginTrans();
            save(kChecked);
            cn.RollbackTrans();
        }
        bench_data::ReplayWrites(raw, rolledBack);
        const std::vector<std::string> floorRows = InsertedRowsText(rolledBack);
        bench_data::RemoveInserted(cn, rolledBack);
        {
            bench_data::Recording r(cn, saved);
            save(kChecked);
        }
        if (floorRows.empty() || floorRows != InsertedRowsText(saved)) {
            for (const std::string& row : floorRows) std::printf("floor: %s\n", row.c_str());
            for (const std::string& row : InsertedRowsText(saved)) std::printf("save:  %s\n", row.c_str());
            state.SkipWithError("the floor's rows are not the save's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    double programMs = 0, floorMs = 0, programCpu = 0, floorCpu = 0;
    int n = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        bench_data::StatementLog log;
        {
            bench_data::Recording r(cn, log);
            cn.BeginTrans();
            save(n);
            cn.RollbackTrans();
        }
        const bench_data::Replayed replayed = bench_data::ReplayWrites(raw, log);
        floorMs += replayed.wallMs;
        floorCpu += replayed.cpuMs;
        bench_data::RemoveInserted(cn, log);
        rows = bench_data::InsertedRows(log);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = bench_data::CpuMs();
        save(n);
        programCpu += bench_data::CpuMs() - cpu;
        programMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = programCpu / iterations;
    state.counters["floor_ms"] = floorCpu / iterations;
    state.counters["x_floor"] = programCpu / floorCpu;
    state.counters["x_wall"] = programMs / floorMs;
}

// A five-line TR-6 challan's save beside its floor (the same rows written by
// plain SQLite).
void BM_SaveTr6Challan(benchmark::State& state) {
    Company& company = TheCompany();
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    const long he = excise::HeCessAccount(Ctx().cnMst);
    SaveBesideFloor(state, [&](int no) {
        vouchers::Voucher v;
        v.head.docPref = "TR";
        v.head.docNo = no;
        v.head.docDate = kv::Date::FromYmd(2024, 9, 1);
        v.actId = 1;
        v.grpId = 2;
        v.lines = {{excise::kPlaExciseAccount, 0, "", 1000},
                   {excise::kPlaEduCessAccount, 0, "", 20},
                   {he, 0, "", 10},
                   {excise::kPlaOtherAccount, 0, "", 5},
                   {company.expense, 0, "", 2}};
        excise::SaveTr6(files, scope, v, he);
    });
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
    if (!same) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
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

// ---- the registers beside their floors ----
// Each floor gives the program's result through plain SQLite on the
// connections' own handles (statements kept from call to call, as the program
// keeps its own), checked once against the program's before the timing.

using bench_data::BindText;
using bench_data::Text;

std::string Day(const kv::Date& d) { return d.ToIso().substr(0, 10); }

// The hand-entered openings of the year and the day they count from.
struct Openings {
    excise::DutyHeads amount;
    std::string start;
};

Openings ExOpenings(bench_data::RawStatements& trn) {
    Openings o{{}, Day(Year().yearStart)};
    sqlite3_stmt* st = trn.Bound(
        "SELECT ExAmt, ETAmt, HECessAmt, OpDate || '' FROM ExOpBal WHERE NewId = 1 AND OldId = 1 ORDER BY "
        "ExOpBalId LIMIT 1");
    if (bench_data::RawStep(trn.Handle(), st)) {
        o.amount = {sqlite3_column_double(st, 0), sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)};
        if (sqlite3_column_type(st, 3) != SQLITE_NULL) o.start = Text(st, 3).substr(0, 10);
    }
    return o;
}

// The excise credit at the day: the openings, less the considered sales and
// with the purchases from their day, all three heads from one read.
excise::DutyHeads CreditAt(bench_data::RawStatements& trn, const std::string& day) {
    const Openings o = ExOpenings(trn);
    excise::DutyHeads at = o.amount;
    if (o.start >= day) return at;
    sqlite3_stmt* st = trn.Bound(
        "SELECT sum(CASE WHEN ExDocId = 165 AND IsPay = '1' THEN ExAmt END), sum(CASE WHEN ExDocId = 165 AND "
        "IsPay = '1' THEN ETAmt END), sum(CASE WHEN ExDocId = 165 AND IsPay = '1' THEN HEAmt END), sum(CASE "
        "WHEN ExDocId = 170 THEN ExAmt END), sum(CASE WHEN ExDocId = 170 THEN ETAmt END), sum(CASE WHEN "
        "ExDocId = 170 THEN HEAmt END) FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocId IN (165, 170) AND "
        "ExDocDate < ? AND ExDocDate >= ?",
        {day, o.start});
    bench_data::RawStep(trn.Handle(), st);
    double* heads[] = {&at.ex, &at.et, &at.he};
    for (int i = 0; i < 3; ++i)
        *heads[i] = *heads[i] - sqlite3_column_double(st, i) + sqlite3_column_double(st, i + 3);
    return at;
}

// What the ledger window shows of a month: its lines, each one's balance, and the totals.
struct ShownLedger {
    excise::DutyHeads opening;
    std::vector<excise::LedgerLine> lines;
    std::vector<excise::DutyHeads> balances;
    excise::LedgerTotals totals;
};

bool SameLine(const excise::LedgerLine& a, const excise::LedgerLine& b) {
    return a.ex1Id == b.ex1Id && a.docId == b.docId && a.docType == b.docType && a.docNo == b.docNo &&
           a.party == b.party && a.amount == b.amount && a.consider == b.consider &&
           (a.date ? Day(*a.date) : "") == (b.date ? Day(*b.date) : "");
}

ShownLedger ProgramLedger() {
    const excise::ExLedger l = excise::LoadExLedger(Ctx().cnTrn, Ctx().cnMst, Year(), BusiestMonth(), {});
    return {l.opening, l.lines, excise::RunningBalances(l), excise::TotalsOf(l)};
}

// The ledger's floor: the openings, the month's lines in order with each
// party's name read once by its key, the balances and totals summed as they go.
struct LedgerFiles {
    bench_data::RawStatements trn{Ctx().cnTrn}, mst{Ctx().cnMst};
};

ShownLedger LedgerFloor(LedgerFiles& f) {
    const kv::Date month = BusiestMonth();
    ShownLedger out;
    out.opening = CreditAt(f.trn, Day(month));
    std::unordered_map<long long, std::string> names;
    sqlite3_stmt* name = f.mst.Bound("SELECT ActName FROM ActMst WHERE ActId = ?");
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT Ex1Id, ExDocId, DocType, ExDocPref, ExDocNo, ExDocDate || '', ExActId, ExAmt, ETAmt, HEAmt, "
        "upper(trim(COALESCE(IsPay, ''))) FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocDate >= ? AND "
        "ExDocDate < ? ORDER BY ExDocDate, ExDocNo, Ex1Id",
        {Day(month), Day(month.AddMonths(1))});
    excise::DutyHeads b = out.opening;
    auto& t = out.totals;
    while (bench_data::RawStep(f.trn.Handle(), st)) {
        excise::LedgerLine l;
        l.ex1Id = static_cast<long>(sqlite3_column_int64(st, 0));
        l.docId = sqlite3_column_int(st, 1);
        l.docType = Text(st, 2);
        l.docNo = Text(st, 3) + Text(st, 4);
        if (sqlite3_column_type(st, 5) != SQLITE_NULL) l.date = kv::Date::ParseIso(Text(st, 5));
        if (const long long act = sqlite3_column_int64(st, 6); act != 0) {
            auto [at, added] = names.try_emplace(act);
            if (added) {
                sqlite3_reset(name);
                sqlite3_bind_int64(name, 1, act);
                if (bench_data::RawStep(f.mst.Handle(), name)) at->second = Text(name, 0);
            }
            l.party = at->second;
        }
        l.amount = {sqlite3_column_double(st, 7), sqlite3_column_double(st, 8), sqlite3_column_double(st, 9)};
        l.consider = Text(st, 10) == "1";
        const int sign =
            l.docId == excise::kSaleLine ? (l.consider ? -1 : 0) : l.docId == excise::kPurchaseLine;
        b = {b.ex + sign * l.amount.ex, b.et + sign * l.amount.et, b.he + sign * l.amount.he};
        excise::DutyHeads& side = l.docId == excise::kSaleLine ? t.debit : t.credit;
        side = {side.ex + l.amount.ex, side.et + l.amount.et, side.he + l.amount.he};
        out.balances.push_back(b);
        out.lines.push_back(std::move(l));
    }
    t.closing = b;
    const auto label = [](double credit, double balance, double opening) {
        return balance != opening ? credit : opening;
    };
    t.creditLabel = {label(t.credit.ex, b.ex, out.opening.ex), label(t.credit.et, b.et, out.opening.et),
                     label(t.credit.he, b.he, out.opening.he)};
    return out;
}

bool Same(const ShownLedger& a, const ShownLedger& b) {
    const auto totals = [](const excise::LedgerTotals& t) {
        return std::tuple(t.credit, t.debit, t.closing, t.creditLabel);
    };
    if (a.lines.size() != b.lines.size()) return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (!SameLine(a.lines[i], b.lines[i])) return false;
    return a.opening == b.opening && a.balances == b.balances && totals(a.totals) == totals(b.totals);
}

// The busiest month's ledger as the window shows it beside its floor, checked once alike.
void BM_ExLedgerShow(benchmark::State& state) {
    TheCompany();
    LedgerFiles files;
    const ShownLedger program = ProgramLedger();
    if (!Same(program, LedgerFloor(files))) {
        state.SkipWithError("the floor's ledger is not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [] { return ProgramLedger().lines.size(); }, [&] { return LedgerFloor(files).lines.size(); });
    state.counters["lines"] = static_cast<double>(program.lines.size());
}
BENCHMARK(BM_ExLedgerShow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The month's flags as they stand, by key.
std::vector<std::pair<long long, std::string>> MonthFlags() {
    bench_data::RawStatements trn(Ctx().cnTrn);
    const kv::Date m = BusiestMonth();
    sqlite3_stmt* st = trn.Bound(
        "SELECT Ex1Id, IsPay FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocDate >= ? AND ExDocDate < ? "
        "ORDER "
        "BY Ex1Id",
        {Day(m), Day(m.AddMonths(1))});
    std::vector<std::pair<long long, std::string>> flags;
    while (bench_data::RawStep(trn.Handle(), st))
        flags.emplace_back(sqlite3_column_int64(st, 0), Text(st, 1));
    return flags;
}

void ClearMonthFlags() {
    const kv::Date m = BusiestMonth();
    bench_data::RawStatements(Ctx().cnTrn)
        .Run("UPDATE Ex1 SET IsPay = '0' WHERE NewId = 1 AND OldId = 1 AND ExDocDate >= ? AND ExDocDate < ?",
             {Day(m), Day(m.AddMonths(1))});
}

// The flags' floor: the lines' keys by flag, written a few hundred keys a
// statement by prepared updates kept from call to call, in one transaction.
std::size_t FlagFloor(bench_data::RawStatements& trn, const excise::ExLedger& l) {
    constexpr std::size_t kChunk = 500;
    std::vector<long long> keys[2];  // '1', '2'
    for (const excise::LedgerLine& line : l.lines)
        keys[line.docId == excise::kSaleLine && line.consider ? 0 : 1].push_back(line.ex1Id);
    const auto update = [&](std::size_t n) {
        std::string marks;
        for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
        return trn.Bound("UPDATE Ex1 SET IsPay = ? WHERE Ex1Id IN (" + marks + ")");
    };
    trn.Run("BEGIN IMMEDIATE");
    for (int flag = 0; flag < 2; ++flag)
        for (std::size_t at = 0; at < keys[flag].size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, keys[flag].size() - at);
            sqlite3_stmt* st = update(n);
            sqlite3_bind_text(st, 1, flag == 0 ? "1" : "2", 1, SQLITE_STATIC);
            for (std::size_t i = 0; i < n; ++i)
                sqlite3_bind_int64(st, static_cast<int>(i) + 2, keys[flag][at + i]);
            bench_data::RawStep(trn.Handle(), st);
        }
    trn.Run("COMMIT");
    return l.lines.size();
}

// The month's flags saved beside their floor, checked once to leave the same flags.
void BM_ExLedgerFlagSave(benchmark::State& state) {
    TheCompany();
    excise::ExLedger l = excise::LoadExLedger(Ctx().cnTrn, Ctx().cnMst, Year(), BusiestMonth(), {});
    bench_data::RawStatements trn(Ctx().cnTrn);
    ClearMonthFlags();
    excise::SaveConsiderFlags(Ctx().cnTrn, l);
    const auto program = MonthFlags();
    ClearMonthFlags();
    FlagFloor(trn, l);
    if (program != MonthFlags()) {
        state.SkipWithError("the floor's flags are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            excise::SaveConsiderFlags(Ctx().cnTrn, l);
            return l.lines.size();
        },
        [&] { return FlagFloor(trn, l); });
    state.counters["lines"] = static_cast<double>(l.lines.size());
}
BENCHMARK(BM_ExLedgerFlagSave)->Unit(benchmark::kMillisecond)->Iterations(20);

// What the CENVAT register is given: the year's openings and its considered sales' numbers.
struct Cenvat {
    excise::DutyHeads opening;
    std::string salNos;
    bool operator==(const Cenvat&) const = default;
};

Cenvat ProgramCenvat() {
    const excise::ExciseYear y = Year();
    Cenvat c;
    double* heads[] = {&c.opening.ex, &c.opening.et, &c.opening.he};
    int i = 0;
    for (const char* head : {"EX", "ET", "HEC"})
        *heads[i++] = excise::GetExOpBal(Ctx().cnTrn, y, y.yearStart, head, {});
    c.salNos = excise::GetConsideredSalNos(Ctx().cnTrn, y, y.yearStart, Ctx().dtYrTo);
    return c;
}

// The floor: the openings as the ledger's, the numbers read in key order and joined.
Cenvat CenvatFloor(bench_data::RawStatements& trn) {
    const excise::ExciseYear y = Year();
    Cenvat c{CreditAt(trn, Day(y.yearStart)), {}};
    sqlite3_stmt* st = trn.Bound(
        "SELECT ExDocPref, ExDocNo FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocId = 165 AND ExDocDate >= "
        "? "
        "AND ExDocDate < ? AND IsPay = '1' ORDER BY Ex1Id",
        {Day(y.yearStart), Day(Ctx().dtYrTo.AddDays(1))});
    while (bench_data::RawStep(trn.Handle(), st)) {
        if (!c.salNos.empty()) c.salNos += ", ";
        c.salNos += Text(st, 0) + Text(st, 1);
    }
    return c;
}

void BM_CenvatListAndOpenings(benchmark::State& state) {
    TheCompany();
    bench_data::RawStatements trn(Ctx().cnTrn);
    const Cenvat program = ProgramCenvat();
    if (!(program == CenvatFloor(trn))) {
        state.SkipWithError("the floor's list is not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [] { return ProgramCenvat().salNos.size(); }, [&] { return CenvatFloor(trn).salNos.size(); });
    state.counters["chars"] = static_cast<double>(program.salNos.size());
}
BENCHMARK(BM_CenvatListAndOpenings)->Unit(benchmark::kMillisecond)->Iterations(20);

// The PLA report's floor: the openings of the three heads from one read, the
// year's rows in order, their running balances, and the rows written by one
// prepared insert as run -1.
struct PlaFiles {
    bench_data::RawStatements trn{Ctx().cnTrn2}, work{Ctx().cnWork2};
};

long long PlaFloor(PlaFiles& f) {
    const std::string from = Day(Ctx().dtYrFr), beyond = Day(Ctx().dtYrTo.AddDays(1));
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT sum(CrAmtEX), sum(DrAmtEX), sum(CrAmtET), sum(DrAmtET), sum(CrAmtHe), sum(DrAmtHe) FROM PLA "
        "WHERE NewId = 1 AND OldId = 1 AND PLADate < ?",
        {from});
    bench_data::RawStep(f.trn.Handle(), st);
    double balance[3];
    for (int i = 0; i < 3; ++i)
        balance[i] = sqlite3_column_double(st, 2 * i) - sqlite3_column_double(st, 2 * i + 1);
    f.work.Run("BEGIN IMMEDIATE");
    f.work.Run("DELETE FROM TPLA WHERE PLAId = -1");
    sqlite3_stmt* wr = f.work.Bound(
        "INSERT INTO TPLA (PLAId, SrNo, DocName, DocDate, DocNo, BasCrExd, BasDbExd, BasBalExd, EduCr, "
        "EduDb, "
        "EduBal, SHeCr, SHeDb, SHeBal) VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_bind_int(wr, 1, 1);
    sqlite3_bind_text(wr, 2, "Opening Balance", -1, SQLITE_STATIC);
    for (int i = 3; i <= 13; ++i) sqlite3_bind_null(wr, i);
    for (int i = 0; i < 3; ++i) sqlite3_bind_double(wr, 7 + 3 * i, balance[i]);
    bench_data::RawStep(f.work.Handle(), wr);
    st = f.trn.Bound(
        "SELECT p.DocType, p.FrDocPref, p.FrDocNo, p.ToDocPref, p.ToDocNo, strftime('%d-%m-%Y', p.FrDate), "
        "strftime('%d-%m-%Y', p.ToDate), p.PLADate || '', f.DocPref, f.DocNo, COALESCE(p.CrAmtEX, 0), "
        "COALESCE(p.DrAmtEX, 0), COALESCE(p.CrAmtET, 0), COALESCE(p.DrAmtET, 0), COALESCE(p.CrAmtHe, 0), "
        "COALESCE(p.DrAmtHe, 0) FROM PLA p LEFT JOIN File1 f ON f.File1Id = p.File1Id AND p.File1Id <> 0 "
        "WHERE p.NewId = 1 AND p.OldId = 1 AND p.PLADate >= ? AND p.PLADate < ? ORDER BY p.PLADate, p.PLAId",
        {from, beyond});
    long long srNo = 1;
    while (bench_data::RawStep(f.trn.Handle(), st)) {
        const std::string type = Text(st, 0);
        const std::string name = kv::ToUpper(kv::Trim(type)) == "SALE"
                                     ? "Debited against from " + Text(st, 1) + Text(st, 2) + " to " +
                                           Text(st, 3) + Text(st, 4) + " from date " + Text(st, 5) + " to " +
                                           Text(st, 6)
                                     : type;
        const std::string date = Text(st, 7), no = Text(st, 8) + Text(st, 9);
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, ++srNo);
        BindText(wr, 2, name);
        if (sqlite3_column_type(st, 7) == SQLITE_NULL)
            sqlite3_bind_null(wr, 3);
        else
            BindText(wr, 3, date);
        BindText(wr, 4, no);
        for (int i = 0; i < 3; ++i) {
            const double cr = sqlite3_column_double(st, 10 + 2 * i),
                         dr = sqlite3_column_double(st, 11 + 2 * i);
            balance[i] += cr - dr;
            sqlite3_bind_double(wr, 5 + 3 * i, cr);
            sqlite3_bind_double(wr, 6 + 3 * i, dr);
            sqlite3_bind_double(wr, 7 + 3 * i, balance[i]);
        }
        bench_data::RawStep(f.work.Handle(), wr);
    }
    f.work.Run("COMMIT");
    return srNo;
}

// The year's PLA report beside its floor, checked once alike.
void BM_FillTPLA(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = excise::PlaWorkRun();
    PlaFiles files;
    const auto program = [&] {
        excise::FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run, Year(), Ctx().dtYrFr, Ctx().dtYrTo, {});
        return run.Id();
    };
    program();
    PlaFloor(files);
    if (!bench_data::SameRows(
            "TPLA", "PLAId",
            "SrNo, DocName, DocDate, DocNo, round(BasCrExd, 4), round(BasDbExd, 4), round(BasBalExd, 4), "
            "round(EduCr, 4), round(EduDb, 4), round(EduBal, 4), round(SHeCr, 4), round(SHeDb, 4), "
            "round(SHeBal, 4)",
            run.Id(), Ctx().cnWork2)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return PlaFloor(files); });
    state.counters["rows"] = static_cast<double>(
        db::QueryValue(Ctx().cnWork2, "SELECT count(*) FROM TPLA WHERE PLAId = ?", {run.Id()}).ToLong());
    run.Delete(Ctx().cnWork2);
    files.work.Run("DELETE FROM TPLA WHERE PLAId = -1");
}
BENCHMARK(BM_FillTPLA)->Unit(benchmark::kMillisecond)->Iterations(20);

// The E.R.-1 rows' floor: the products' headings and units from one read of
// the masters, the year's sale lines summed per product and rates in one
// grouped read, the headings' sums per rate and each heading's last product's
// unit by its key, and a row a heading and rate (one of zeros for a heading
// unsold) written by one prepared insert as run -1.
struct Er1Files {
    bench_data::RawStatements trn{Ctx().cnTrn}, mst{Ctx().cnMst};
};

long long Er1Floor(Er1Files& f, const kv::Date& from, const kv::Date& to) {
    struct Sums {
        double q = 0, a = 0, ex = 0, et = 0;
    };
    using Rates = std::pair<double, double>;
    std::unordered_map<long long, std::map<Rates, Sums>> sold;
    sqlite3_stmt* st = f.trn.Bound(
        "SELECT ExPrdId, COALESCE(ExRate, 0), COALESCE(ETRate, 0), sum(ExQty), sum(AssVal), sum(ExAmt), "
        "sum(ETAmt) FROM Ex1 WHERE NewId = 1 AND OldId = 1 AND ExDocId = 165 AND ExDocDate >= ? AND "
        "ExDocDate < ? GROUP BY ExPrdId, COALESCE(ExRate, 0), COALESCE(ETRate, 0)",
        {Day(kv::Date::FromYmd(from.Year(), from.Month(), 1)),
         Day(kv::Date::FromYmd(to.Year(), to.Month(), 1).AddMonths(1))});
    while (bench_data::RawStep(f.trn.Handle(), st))
        sold[sqlite3_column_int64(st, 0)][{sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)}] = {
            sqlite3_column_double(st, 3), sqlite3_column_double(st, 4), sqlite3_column_double(st, 5),
            sqlite3_column_double(st, 6)};
    struct Heading {
        std::map<Rates, Sums> byRate;
        long long lastPrd = 0, unitId = 0;
    };
    std::map<std::string, Heading> headings;
    st = f.mst.Bound(
        "SELECT PrdId, upper(trim(COALESCE(PrdChaptHead, ''))), PrdUnit1Id FROM PrdMst WHERE NewId = 1");
    while (bench_data::RawStep(f.mst.Handle(), st)) {
        const long long id = sqlite3_column_int64(st, 0);
        Heading& h = headings[Text(st, 1)];
        if (id >= h.lastPrd) {
            h.lastPrd = id;
            h.unitId = sqlite3_column_int64(st, 2);
        }
        if (const auto s = sold.find(id); s != sold.end())
            for (const auto& [rates, sums] : s->second) {
                Sums& to = h.byRate[rates];
                to.q += sums.q;
                to.a += sums.a;
                to.ex += sums.ex;
                to.et += sums.et;
            }
    }
    sqlite3_stmt* unit = f.mst.Bound("SELECT UnitSName FROM UnitMst WHERE UnitId = ?");
    f.trn.Run("BEGIN IMMEDIATE");
    f.trn.Run("DELETE FROM ER1 WHERE ER1Id = -1");
    sqlite3_stmt* wr = f.trn.Bound(
        "INSERT INTO ER1 (ER1Id, FrDate, ToDate, ChptHdNo, Unit, TotQty, TotAssVal, ExRate, ExVal, ETRate, "
        "ETVal) VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string fromText = from.ToIso(), toText = to.ToIso();
    long long rows = 0;
    for (auto& [name, h] : headings) {
        std::string unitName;
        sqlite3_reset(unit);
        sqlite3_bind_int64(unit, 1, h.unitId);
        if (bench_data::RawStep(f.mst.Handle(), unit)) unitName = Text(unit, 0);
        if (h.byRate.empty()) h.byRate[{0, 0}] = {};
        const std::string heading = name.substr(0, 20), shortUnit = unitName.substr(0, 10);
        for (const auto& [rates, sums] : h.byRate) {
            sqlite3_reset(wr);
            BindText(wr, 1, fromText);
            BindText(wr, 2, toText);
            BindText(wr, 3, heading);
            BindText(wr, 4, shortUnit);
            const double figures[] = {sums.q, sums.a, rates.first, sums.ex, rates.second, sums.et};
            for (int i = 0; i < 6; ++i) sqlite3_bind_double(wr, 5 + i, figures[i]);
            bench_data::RawStep(f.trn.Handle(), wr);
            ++rows;
        }
    }
    f.trn.Run("COMMIT");
    return rows;
}

// The year's E.R.-1 rows beside their floor, checked once alike.
void BM_ER1Rows(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = excise::ER1WorkRun();
    Er1Files files;
    const auto program = [&] {
        return excise::BuildER1Rows(Ctx().cnTrn, Ctx().cnMst, run, Year(), Ctx().dtYrFr, Ctx().dtYrTo);
    };
    program();
    Er1Floor(files, Ctx().dtYrFr, Ctx().dtYrTo);
    if (!bench_data::SameRows(
            "ER1", "ER1Id",
            "FrDate, ToDate, ChptHdNo, Unit, round(TotQty, 4), round(TotAssVal, 4), round(ExRate, 4), "
            "round(ExVal, 4), round(ETRate, 4), round(ETVal, 4)",
            run.Id(), Ctx().cnTrn)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return Er1Floor(files, Ctx().dtYrFr, Ctx().dtYrTo); });
    run.Delete(Ctx().cnTrn);
    files.trn.Run("DELETE FROM ER1 WHERE ER1Id = -1");
}
BENCHMARK(BM_ER1Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

// A debit entry's save beside its floor (the same rows written by plain SQLite).
void BM_SaveDebitEntry(benchmark::State& state) {
    TheCompany();
    const document::DocScope scope = document::CurrentDocScope();
    SaveBesideFloor(state, [&](int) {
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
    });
}
BENCHMARK(BM_SaveDebitEntry)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
