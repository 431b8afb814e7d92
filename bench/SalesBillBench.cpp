// The save of a 50-line debtor's sales bill on generated company-years of
// 5,000, 20,000 and 100,000 documents (KV_BENCH_YEARS lists others), each
// with and without a year of link offers, with two link definitions based on
// the sales invoice and a posting definition that sends VAT and excise duty
// to ledgers of their own. Two shapes: the plain bill, and the bill whose
// every product also issues 50 others automatically (a 2,500-line automatic
// issue). Only the save's one transaction is timed, commit included; beside
// it stands its floor: the rows the save changed, caught as SQLite changes
// them, written again through plain SQLite prepared statements in one
// transaction and checked row for row against the save's (see
// bench/README.md).
// The stock check of the bill's lines is timed apart, line by line, and in one
// read of the products' stock sums on each year beside the walk of their lines.
// A manufacturer's bill (production mode "3") is saved, loaded and
// deleted on the 20,000-document year. At the end, the statements the saves
// and the bill window's lookups ran whose plans still walk a whole table.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/SaveFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "billwise/BillWise.h"
#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "sales/BillDelete.h"
#include "sales/BillHeader.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/LineCalc.h"
#include "sales/LineDefaults.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using namespace sales::col;

constexpr long kDebtor = 32;  // the generator's second party, in Sundry Debtors
constexpr int kLines = 50;

struct Year {
    int documents;
    bool offers;
    std::string Name() const { return std::to_string(documents) + (offers ? "/offers" : "/no_offers"); }
};

struct Company {
    testing_support::TestCompany co;
    bench_data::CompanyYearCounts counts;

    explicit Company(const Year& year) {
        WorkingContext& c = Ctx();
        counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                 {.documents = year.documents, .offers = year.offers});
        std::printf(
            "Year %s: %d documents, %d stock lines, %d offer lines; stock sums in %.0f ms, analysed in %.0f "
            "ms\n",
            year.Name().c_str(), counts.documents, counts.stockLines, counts.offerLines, counts.stockSumsMs,
            counts.analyseMs);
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
            // A bill of material for every product sold, for the manufacturer's bill.
            db::Transaction t(c.cnMst);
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

    // An automatic issue of all 50 products for each of them: every bill then
    // writes a 2,500-line automatic issue. Removed again for the plain shape.
    static void AutomaticIssue(bool on) {
        WorkingContext& c = Ctx();
        db::Transaction t(c.cnMst);
        c.cnMst.Execute("DELETE FROM AutoIsue2");
        c.cnMst.Execute("DELETE FROM AutoIsue1");
        if (on) {
            c.cnMst.Execute(
                "INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocDate, IsuQty) VALUES (1, 1, 0, '2024-04-01', "
                "1)");
            for (int i = 1; i <= kLines; ++i)
                c.cnMst.Execute(
                    "INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES "
                    "(?, 1, ?, ?, 0.5, 1, 3)",
                    {i, i, i * 37});
        }
        t.Commit();
    }

    // 50 products, 2 at 100 each, 12 % duty and 5 % VAT on every line.
    static sales::SalesBill Bill(long no) {
        sales::SalesBill b;
        b.head.docPref = "B";
        b.head.docNo = no;
        b.head.docDate = kv::Date::FromYmd(2024, 11, 15);
        b.head.partyId = kDebtor;
        b.partyGroupId = 4;
        b.dueDays = "30";
        for (int i = 1; i <= kLines; ++i) {
            sales::SalesLine l;
            l.srNo = i;
            l.prdId = i * 37;
            l.unitId = 1;
            l.qty = 2;
            l.rate = 100;
            l.assVal = 200;
            l.exRate = 12;
            l.exVal = 24;
            l.taxCode = "1";
            l.taxRate = 5;
            l.taxVal = 11.2;
            l.amount = 235.2;
            b.lines.push_back(l);
            b.gross += 235.2;
        }
        b.net = b.gross;
        return b;
    }

    static document::DocScope Scope() {
        const WorkingContext& c = Ctx();
        return {.newId = c.intNewId,
                .oldId = c.intOldId,
                .locId = 0,
                .userId = -1,
                .today = kv::Date::FromYmd(2024, 11, 15)};
    }
};

// One company at a time: the benchmarks of a year run together.
std::unique_ptr<Company> current;
Year currentYear{0, false};

Company& TheCompany(const Year& year = {20000, false}) {
    if (!current || currentYear.documents != year.documents || currentYear.offers != year.offers) {
        current.reset();
        current = std::make_unique<Company>(year);
        currentYear = year;
    }
    return *current;
}

// What every save and the window's lookups ran, for their plans at the end.
bench_data::StatementLog& Everything() {
    static bench_data::StatementLog log;
    return log;
}

sales::SalesBill SaveOne(const sales::SalesBill& bill) {
    WorkingContext& c = Ctx();
    const billwise::Plan bw =
        billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Company::Scope(), bill, kDebtor), 1);
    return sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
}

// The floor of one save: the save run once inside a transaction that is
// rolled back, logging its writes, and once more catching every row it
// changes; those rows written again by plain prepared statements, each bound
// and stepped, in one transaction (bench/SaveFloor.h's PlainWrites), first
// rolled back while catching the rows they change, which must be the save's
// own, triggers' included; then timed, committed, and removed again. After
// the save runs for real, SameRows tells whether the floor wrote as many rows
// of each table as the save.
class SaveFloor {
public:
    explicit SaveFloor(const db::Connection& cn) : raw_(cn) {}

    template <class Save>
    void Before(db::Connection& cn, Save save) {
        bench_data::StatementLog log;
        {
            bench_data::Recording r(cn, log);
            bench_data::FedRows fed(raw_.Handle(), log);
            cn.BeginTrans();
            save();
            cn.RollbackTrans();
        }
        bench_data::FedRows::NameColumns(log, raw_);
        bench_data::FedRows::Unmark(log);
        Everything().ran.insert(log.ran.begin(), log.ran.end());
        added_.Mark(cn, log);
        std::vector<bench_data::ChangedRow> saved, written;
        {
            bench_data::RowCapture capture(raw_.Handle(), saved);
            cn.BeginTrans();
            save();
            cn.RollbackTrans();
        }
        const auto writes = bench_data::PlainWrites(raw_, saved);
        // Prepared before the clock starts, as the program's statement cache
        // holds them from the save run before.
        std::vector<sqlite3_stmt*> prepared;
        for (const auto& [sql, params] : writes) prepared.push_back(raw_.Bound(sql));
        const auto run = [&](const char* end) {
            raw_.Run("BEGIN IMMEDIATE");
            for (std::size_t i = 0; i < prepared.size(); ++i) {
                sqlite3_reset(prepared[i]);
                bench_data::BindAll(prepared[i], writes[i].second, true);
                while (bench_data::RawStep(raw_.Handle(), prepared[i])) {
                }
            }
            raw_.Run(end);
        };
        {
            bench_data::RowCapture capture(raw_.Handle(), written);
            run("ROLLBACK");
        }
        difference = bench_data::FirstDifference(saved, written);
        // Once committed and undone first: a rollback leaves the pages it
        // changed out of the cache, where the save runs on a warm one.
        run("COMMIT");
        bench_data::RemoveInserted(cn, log, true);
        const auto start = std::chrono::steady_clock::now();
        const double started = bench_data::CpuMs();
        run("COMMIT");
        cpu += bench_data::CpuMs() - started;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        floorRows_ = added_.Count(cn);
        bench_data::RemoveInserted(cn, log);
        rows = static_cast<int>(saved.size());
        statements = static_cast<int>(writes.size());
        programStatements = log.statements;
    }
    bool SameRows(const db::Connection& cn) const { return added_.Count(cn) == floorRows_; }

    double wall = 0, cpu = 0;
    // The rows the save changed (its triggers' included), the floor's
    // statements and the save's writing statements.
    int rows = 0, statements = 0, programStatements = 0;
    std::string difference;  // the first row the floor wrote otherwise than the save

private:
    bench_data::RawStatements raw_;
    bench_data::NewRows added_;
    std::map<std::string, long long> floorRows_;
};

// The save of one shape. Each iteration first saves the bill inside a
// transaction that is rolled back, logging its statements; replays the
// logged writes as the floor (timed apart), removes what they wrote, and
// then saves the bill for real, timed.
void SaveShape(benchmark::State& state, Year year, bool automaticIssue) {
    TheCompany(year);
    Company::AutomaticIssue(automaticIssue);
    WorkingContext& c = Ctx();
    long no = automaticIssue ? 500000 : 0;
    double saveMs = 0, saveCpu = 0;
    SaveFloor floor(c.cnTrn);
    // One bill saved for real first, as a desk's first save of the day makes
    // the key marks: the floor's rows are then a day's save, not the first.
    SaveOne(Company::Bill(++no));
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = Company::Bill(++no);
        floor.Before(c.cnTrn, [&] { SaveOne(bill); });
        {
            bench_data::Recording r(c.cnTrn, Everything());
            document::NextDocNo(c.cnTrn, document::SPDocs(1, 1, 165), bill.head.docPref);
            document::DocNoTaken(c.cnTrn, document::SPDocs(1, 1, 165), bill.head.docPref, bill.head.docNo);
            sales::StockFigures(c.cnTrn, 1, 1, bill);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = bench_data::CpuMs();
        const sales::SalesBill saved = SaveOne(bill);
        saveCpu += bench_data::CpuMs() - cpu;
        saveMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        db::Recordset rs;
        rs.Open(c.cnTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {saved.keys.file1Id});
        const char* error = rs[0].ToLong() < 3 ? "the voucher has no VAT and excise lines"
                            : automaticIssue != (saved.keys.autoIssue.spId > 0) ? "the automatic issue"
                            : !floor.difference.empty() ? "the floor's rows are not the save's"
                            : !floor.SameRows(c.cnTrn)  ? "the floor did not write the save's rows"
                                                        : nullptr;
        if (error) {
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    bench_data::FloorChecked(state);
    state.counters["rows"] = floor.rows;
    state.counters["statements"] = floor.programStatements;
    state.counters["floor_statements"] = floor.statements;
    state.counters["cpu_ms"] = saveCpu / n;
    state.counters["floor_ms"] = floor.cpu / n;
    state.counters["x_floor"] = saveCpu / floor.cpu;
    state.counters["x_wall"] = saveMs / floor.wall;
}

// The floor of the bill's stock check: each line's product's closing stock at
// the bill date (its opening, the whole months of its stock sums before the
// bill's month and the days of that month up to the bill's day), the bill's
// products read by their keys, the openings and the sums each in one plain
// read, each row's kind told receipt or issue in memory and summed by product.
// The generated bill's products differ from line to line, and it is new, so no
// line counts another's.
std::vector<double> FloorStockFigures(bench_data::RawStatements& raw, const sales::SalesBill& bill) {
    static const std::array<signed char, 512> sign = [] {
        std::array<signed char, 512> s{};
        for (const auto k : StockKinds::StockReceipts) s[static_cast<std::size_t>(k)] = 1;
        for (const auto k : StockKinds::StockIssues) s[static_cast<std::size_t>(k)] = -1;
        return s;
    }();
    db::Params keys;
    std::string in;
    for (const sales::SalesLine& l : bill.lines) {
        in += in.empty() ? "?" : ", ?";
        keys.push_back(static_cast<long long>(l.prdId));
    }
    const std::string day = bill.head.docDate.ToIso().substr(0, 10);
    std::unordered_map<std::int64_t, double> stock;
    sqlite3_stmt* stmt = raw.Bound(
        "SELECT PrdId, Qty FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId IN (" + in + ")", keys);
    while (bench_data::RawStep(raw.Handle(), stmt))
        stock[sqlite3_column_int64(stmt, 0)] += sqlite3_column_double(stmt, 1);
    db::Params params = keys;
    params.push_back(day.substr(0, 7));
    params.insert(params.end(), keys.begin(), keys.end());
    params.push_back(day.substr(0, 8) + "01");
    params.push_back(day);
    stmt =
        raw.Bound("SELECT PrdId, DocId, Qty FROM StkSum WHERE NewID = 1 AND OldId = 1 AND PrdId IN (" + in +
                      ") AND Lvl = 1 AND Span >= '2024-04' AND Span < ? UNION ALL SELECT PrdId, DocId, Qty "
                      "FROM StkSum WHERE NewID = 1 AND OldId = 1 AND PrdId IN (" +
                      in + ") AND Lvl = 2 AND Span >= ? AND Span <= ?",
                  params);
    while (bench_data::RawStep(raw.Handle(), stmt)) {
        const auto kind = static_cast<std::size_t>(sqlite3_column_int64(stmt, 1));
        if (kind < sign.size() && sign[kind] != 0)
            stock[sqlite3_column_int64(stmt, 0)] += sign[kind] * sqlite3_column_double(stmt, 2);
    }
    std::vector<double> figures;
    figures.reserve(bill.lines.size());
    for (const sales::SalesLine& l : bill.lines) {
        const auto it = stock.find(l.prdId);
        figures.push_back(it == stock.end() ? 0 : it->second);
    }
    return figures;
}

bool SameFigures(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6) return false;
    return true;
}

// The closing stock of every line's product at the bill date, as the save's
// check with negative stock refused read it: a query for each line.
void BM_CheckBillStockLineByLine(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const sales::SalesBill bill = Company::Bill(1);
    const auto program = [&] {
        std::vector<double> figures;
        for (std::size_t i = 0; i < bill.lines.size(); ++i)
            figures.push_back(
                sales::StockFigure(c.cnTrn, c.intNewId, c.intOldId, bill, bill.lines[i].prdId, i));
        return figures;
    };
    bench_data::RawStatements raw(c.cnTrn);
    if (!SameFigures(FloorStockFigures(raw, bill), program())) {
        state.SkipWithError("the floor's stock is not the check's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().size(); }, [&] { return FloorStockFigures(raw, bill).size(); });
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_CheckBillStockLineByLine)->Unit(benchmark::kMillisecond)->Iterations(20);

// The walk of every line of the bill's products up to the bill date, each
// joined to its header for the kind and the day: what the check read before
// the stock sums, for comparison (its time grows with the products' history).
std::map<std::int64_t, double> WalkedStock(const sales::SalesBill& bill) {
    std::string in;
    for (const sales::SalesLine& l : bill.lines) in += (in.empty() ? "" : ", ") + std::to_string(l.prdId);
    const auto list = [](std::span<const std::int16_t> kinds) {
        std::string text;
        for (const auto k : kinds) text += (text.empty() ? "" : ", ") + std::to_string(k);
        return text;
    };
    std::map<std::int64_t, double> stock;
    db::Recordset rs;
    for (rs.Open(Ctx().cnTrn,
                 "SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId IN (" + in +
                     ") GROUP BY PrdId");
         !rs.Eof(); rs.MoveNext())
        stock[rs[0].ToLong()] += rs[1].ToDouble();
    for (rs.Open(Ctx().cnTrn,
                 "SELECT SF2.PrdId, SUM(CASE WHEN SF1.DocId IN (" + list(StockKinds::StockReceipts) +
                     ") THEN SF2.Qty WHEN SF1.DocId IN (" + list(StockKinds::StockIssues) +
                     ") THEN -SF2.Qty ELSE 0 END) FROM SF2 CROSS JOIN SF1 WHERE SF1.SF1Id = SF2.SF1Id AND "
                     "SF1.NewId = 1 AND SF1.OldId = 1 AND SF2.PrdId IN (" +
                     in +
                     ") AND substr(SF1.DocDate, 1, 10) >= '2024-04-01' AND substr(SF1.DocDate, 1, 10) <= ? "
                     "GROUP BY SF2.PrdId",
                 {bill.head.docDate.ToIso()});
         !rs.Eof(); rs.MoveNext())
        stock[rs[0].ToLong()] += rs[1].ToDouble();
    return stock;
}

// The same figures from the products' stock sums, for all the bill's products
// at once, on each year; beside it (walk_ms) the walk of their lines.
void CheckBillStock(benchmark::State& state, const Year& year) {
    TheCompany(year);
    WorkingContext& c = Ctx();
    const sales::SalesBill bill = Company::Bill(1);
    const StockOfProducts summed = GetStocks(bill.head.docDate, bill.head.docDate,
                                             std::vector<std::int64_t>{37, 74, 1850}, c.cnTrn, "CL", 1, 1);
    const std::map<std::int64_t, double> walked = WalkedStock(bill);
    for (const auto prd : {37, 74, 1850}) {
        const auto s = summed.find(prd), w = walked.find(prd);
        if (std::abs((s == summed.end() ? 0 : s->second) - (w == walked.end() ? 0 : w->second)) > 1e-6) {
            state.SkipWithError("the sums do not give the walk's stock");
            return;
        }
    }
    bench_data::RawStatements raw(c.cnTrn);
    if (!SameFigures(FloorStockFigures(raw, bill),
                     sales::StockFigures(c.cnTrn, c.intNewId, c.intOldId, bill))) {
        state.SkipWithError("the floor's stock is not the check's");
        return;
    }
    bench_data::FloorChecked(state);
    double walkCpu = 0, checkCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double cpu = bench_data::CpuMs();
        benchmark::DoNotOptimize(WalkedStock(bill));
        walkCpu += bench_data::CpuMs() - cpu;
        // The walk reads every line of the products, which on a large year
        // pushes the sums' pages out of the cache: the sums are read once
        // untimed, so the floor and the check both find them as a save does.
        benchmark::DoNotOptimize(FloorStockFigures(raw, bill));
        cpu = bench_data::CpuMs();
        benchmark::DoNotOptimize(FloorStockFigures(raw, bill));
        floorCpu += bench_data::CpuMs() - cpu;
        state.ResumeTiming();
        cpu = bench_data::CpuMs();
        const std::vector<double> stock = sales::StockFigures(c.cnTrn, c.intNewId, c.intOldId, bill);
        checkCpu += bench_data::CpuMs() - cpu;
        int short_ = 0;
        for (std::size_t i = 0; i < bill.lines.size(); ++i)
            if (stock[i] < bill.lines[i].qty) ++short_;
        benchmark::DoNotOptimize(short_);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lines"] = kLines;
    state.counters["cpu_ms"] = checkCpu / n;
    state.counters["walk_ms"] = walkCpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = checkCpu / floorCpu;
}

sales::SalesBill ProductionBill(long no) {
    sales::SalesBill b = Company::Bill(no);
    b.head.docPref = "P";
    b.productionMode = "3";
    return b;
}

sales::SalesBill SaveProductionBill(long no) { return SaveOne(ProductionBill(no)); }

// The manufacturer's bill with its issue, receipt and automatic issue, beside
// the floor of its rows.
void BM_SaveProductionBill(benchmark::State& state) {
    TheCompany();
    Company::AutomaticIssue(true);
    WorkingContext& c = Ctx();
    long no = 0;
    double saveCpu = 0;
    SaveFloor floor(c.cnTrn);
    // As in the plain save: one bill saved for real first makes the key
    // marks, else the floor's committed replay gives a table its mark twice.
    SaveProductionBill(++no);
    for (auto _ : state) {
        state.PauseTiming();
        const sales::SalesBill bill = ProductionBill(++no);
        const billwise::Plan bw =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Company::Scope(), bill, kDebtor), 1);
        floor.Before(c.cnTrn, [&] {
            sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
        });
        state.ResumeTiming();
        const double cpu = bench_data::CpuMs();
        const sales::SalesBill saved =
            sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Company::Scope(), bill, bw);
        saveCpu += bench_data::CpuMs() - cpu;
        state.PauseTiming();
        const char* error =
            saved.keys.issue.spId <= 0 || saved.keys.receipt.spId <= 0 || saved.keys.autoIssue.spId <= 0
                ? "a production document is missing"
            : !floor.difference.empty() ? "the floor's rows are not the save's"
            : !floor.SameRows(c.cnTrn)  ? "the floor did not write the save's rows"
                                        : nullptr;
        if (error) {
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    bench_data::FloorChecked(state);
    state.counters["lines"] = kLines;
    state.counters["rows"] = floor.rows;
    state.counters["cpu_ms"] = saveCpu / n;
    state.counters["floor_ms"] = floor.cpu / n;
    state.counters["x_floor"] = saveCpu / floor.cpu;
}
BENCHMARK(BM_SaveProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

// Every column of every row of a read stepped, its texts read.
std::size_t ReadAll(bench_data::RawStatements& raw, sqlite3_stmt* st) {
    std::size_t rows = 0;
    const int columns = sqlite3_column_count(st);
    for (; bench_data::RawStep(raw.Handle(), st); ++rows)
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
    return rows;
}

// The load's floor: the bill's header, its lines in their order, what it
// posted (the engines' cross-references, its automatic documents and theirs,
// its link, bank and open item) and its excise lines, line texts and fields,
// each in one read by the bill's key; its accounts, products with their
// factor field, units and packs each in one read of the masters by their
// keys; and the line texts and fields written again as the window's scratch
// rows in one transaction. Gives the lines and their summed quantity.
struct BillLoadFloor {
    BillLoadFloor(WorkingContext& c, long winKey)
        : trn(c.cnTrn), mst(c.cnMst), work(c.cnWork), winKey(winKey) {}
    bench_data::RawStatements trn, mst, work;
    long winKey;

    static std::string Marks(std::size_t n) {
        std::string marks;
        for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
        return marks;
    }

    bench_data::LoadedLines Run(long long spId) {
        bench_data::LoadedLines got;
        sqlite3_stmt* st = trn.Bound("SELECT * FROM SP WHERE SPId = ?", {spId});
        db::Params accounts;
        long long docId = 0;
        if (!bench_data::RawStep(trn.Handle(), st)) return got;
        for (int col = 0; col < sqlite3_column_count(st); ++col) {
            const std::string name = sqlite3_column_name(st, col);
            if (name == "Act1Id" || name == "CNTId" || name == "CustId")
                accounts.push_back(static_cast<long long>(sqlite3_column_int64(st, col)));
            if (name == "DocId") docId = sqlite3_column_int64(st, col);
            if (sqlite3_column_type(st, col) == SQLITE_TEXT) sqlite3_column_text(st, col);
        }
        db::Params products, units, packs;
        st = trn.Bound("SELECT PrdId, UnitId, PackId, Qty, SPDet.* FROM SPDet WHERE SPId = ? ORDER BY SrNo",
                       {spId});
        const int columns = sqlite3_column_count(st);
        while (bench_data::RawStep(trn.Handle(), st)) {
            ++got.lines;
            products.push_back(static_cast<long long>(sqlite3_column_int64(st, 0)));
            units.push_back(static_cast<long long>(sqlite3_column_int64(st, 1)));
            packs.push_back(static_cast<long long>(sqlite3_column_int64(st, 2)));
            got.qty += sqlite3_column_double(st, 3);
            for (int col = 4; col < columns; ++col)
                if (sqlite3_column_type(st, col) == SQLITE_TEXT) sqlite3_column_text(st, col);
        }
        ReadAll(trn,
                trn.Bound("SELECT MdlDefMId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND "
                          "MdlFrTrnId IN (SELECT ? UNION ALL SELECT DstId FROM System WHERE DstType = '1' "
                          "AND ScrType = '1' AND ScrDocId = ? AND ScrId = ?)",
                          {document::kInvoiceModule, spId, docId, spId}));
        ReadAll(trn,
                trn.Bound("SELECT SystemId, DstDocId, DstId FROM System WHERE DstType = '1' AND ScrType = "
                          "'1' AND ScrDocId = ? AND ScrId = ?",
                          {docId, spId}));
        ReadAll(trn, trn.Bound("SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ?", {spId}));
        ReadAll(trn, trn.Bound("SELECT BOCIId, ActId FROM SPBOCI WHERE SPid = ?", {spId}));
        ReadAll(trn, trn.Bound("SELECT DueDate FROM AgA1 WHERE DocId = ? AND File1Id IN (SELECT EngnFrTrnId "
                               "FROM MdlsDefM WHERE MdlId = ? AND EngnId = 1 AND MdlFrTrnId = ?)",
                               {docId, document::kInvoiceModule, spId}));
        ReadAll(trn, trn.Bound("SELECT Ex1Id, ExSrNo, ExPrdId FROM Ex1 WHERE ExTrnId = ?", {spId}));
        ReadAll(mst, mst.Bound("SELECT ActUsrCode1, ActName FROM ActMst WHERE ActId IN (?, ?, ?)", accounts));
        ReadAll(mst, mst.Bound("SELECT MRPPer FROM PrtyWEx WHERE ActId = ?", {accounts.front()}));
        ReadAll(mst, mst.Bound("SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE PrdId IN (" +
                                   Marks(products.size()) + ")",
                               products));
        db::Params fields = products;
        fields.push_back(sales::kFactorField);
        ReadAll(mst, mst.Bound("SELECT PrdId, PrdFldVal FROM PrdDetFld WHERE PrdId IN (" +
                                   Marks(products.size()) + ") AND PrdFldId = ?",
                               fields));
        ReadAll(mst, mst.Bound("SELECT UnitId, UnitSName FROM UnitMst WHERE UnitId IN (" +
                                   Marks(units.size()) + ")",
                               units));
        ReadAll(mst, mst.Bound(
                         "SELECT TypeId, PackType FROM PackMst WHERE TypeId IN (" + Marks(packs.size()) + ")",
                         packs));
        // The scratch rows: the line texts and the bill's fields copied again.
        work.Run("BEGIN IMMEDIATE");
        work.Run("DELETE FROM SPPrdDet WHERE WinKey = ? AND SPId = ?", {winKey, spId});
        work.Run("DELETE FROM SPFldDet WHERE WinKey = ? AND SPId = ?", {winKey, spId});
        st = trn.Bound("SELECT SPDetId, PrdId, PrdDet, SrNo FROM SPPrdDet WHERE SPId = ?", {spId});
        while (bench_data::RawStep(trn.Handle(), st))
            work.Run(
                "INSERT INTO SPPrdDet (SPPrdDetId, SPId, SPDetId, PrdId, PrdDet, SrNo, WinKey) SELECT "
                "COALESCE(MAX(SPPrdDetId), 0) + 1, ?, ?, ?, ?, ?, ? FROM SPPrdDet",
                {spId, bench_data::ColumnValue(st, 0), bench_data::ColumnValue(st, 1),
                 bench_data::ColumnValue(st, 2), bench_data::ColumnValue(st, 3), winKey});
        st = trn.Bound(
            "SELECT SPFldDocType, SPFldId, SpFldVal FROM SpFldDet WHERE SPId = ? AND SPFldDocType <> "
            "'2'",
            {spId});
        while (bench_data::RawStep(trn.Handle(), st))
            work.Run(
                "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) SELECT "
                "COALESCE(MAX(SpFldDetId), 0) + 1, ?, ?, ?, ?, ? FROM SPFldDet",
                {spId, bench_data::ColumnValue(st, 0), bench_data::ColumnValue(st, 1),
                 bench_data::ColumnValue(st, 2), winKey});
        work.Run("COMMIT");
        return got;
    }
};

// The window's scratch rows of a bill: its line texts and fields.
long long ScratchRows(long winKey, long spId) {
    db::Recordset rs;
    rs.Open(Ctx().cnWork,
            "SELECT (SELECT count(*) FROM SPPrdDet WHERE WinKey = ? AND SPId = ?) + (SELECT count(*) FROM "
            "SPFldDet WHERE WinKey = ? AND SPId = ?)",
            {winKey, spId, winKey, spId});
    return rs[0].ToLong();
}

// The load of a saved manufacturer's bill, its scratch rows included, beside
// its floor (BillLoadFloor), checked once to give as many lines of the same
// summed quantity and as many scratch rows.
void BM_LoadProductionBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    const long spId = SaveProductionBill(900).head.key;
    const sales::BillSettings settings;
    constexpr long kWinKey = 2;
    const auto program = [&] {
        bench_data::LoadedLines got;
        if (const auto loaded =
                sales::LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, kWinKey}, spId, settings, {}))
            for (const sales::SalesLine& l : loaded->bill.lines) {
                ++got.lines;
                got.qty += l.qty;
            }
        return got;
    };
    BillLoadFloor floor(c, kWinKey);
    const bench_data::LoadedLines loaded = program();
    const long long scratch = ScratchRows(kWinKey, spId);
    const bench_data::LoadedLines got = floor.Run(spId);
    if (loaded.lines != kLines || got.lines != loaded.lines || std::abs(got.qty - loaded.qty) > 1e-6 ||
        ScratchRows(kWinKey, spId) != scratch) {
        state.SkipWithError("the floor's lines differ from the load's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return program().lines; }, [&] { return floor.Run(spId).lines; });
    state.counters["lines"] = kLines;
    state.counters["scratch_rows"] = static_cast<double>(scratch);
}
BENCHMARK(BM_LoadProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

// The delete's floor: its deletes by key, each table's deletes by one key
// folded into one delete of the keys (at the place of the table's first, so a
// table's lines still go before their headers), the statements prepared once,
// in one transaction.
struct DeleteFloor {
    std::vector<std::pair<std::string, db::Params>> steps;

    explicit DeleteFloor(const bench_data::StatementLog& log) {
        static const std::regex byKey(R"re(^(DELETE FROM \w+ WHERE \w+) = \?$)re");
        std::map<std::string, std::size_t> at;
        for (const auto& [sql, params] : log.writes) {
            std::smatch m;
            if (params.size() != 1 || !std::regex_match(sql, m, byKey)) {
                steps.emplace_back(sql, params);
                continue;
            }
            const auto [it, added] = at.try_emplace(m[1].str(), steps.size());
            if (added) steps.emplace_back(m[1].str() + " IN (?", db::Params{});
            auto& [text, keys] = steps[it->second];
            if (!keys.empty()) text += ", ?";
            keys.push_back(params.front());
        }
        for (auto& [text, keys] : steps)
            if (text.ends_with(", ?") || text.ends_with(" IN (?")) text += ")";
    }

    // Deletes in one transaction: the rows changed, triggers' included.
    long long Run(bench_data::RawStatements& raw) const {
        const long long before = sqlite3_total_changes64(raw.Handle());
        raw.Run("BEGIN IMMEDIATE");
        for (const auto& [sql, params] : steps) {
            sqlite3_stmt* stmt = raw.Bound(sql, params);
            while (bench_data::RawStep(raw.Handle(), stmt)) {
            }
        }
        raw.Run("COMMIT");
        return sqlite3_total_changes64(raw.Handle()) - before;
    }
};

// The delete of a loaded manufacturer's bill with everything it posted,
// beside its floor (DeleteFloor) on a twin bill whose delete was logged and
// rolled back; each checked to change as many rows. The write-ahead log is
// put back into the file before each, so that neither pays the other's
// checkpoint.
void BM_DeleteProductionBill(benchmark::State& state) {
    TheCompany();
    WorkingContext& c = Ctx();
    long no = 1000;
    const sales::BillSettings settings;
    bench_data::RawStatements raw(c.cnTrn);
    double deleteCpu = 0, floorCpu = 0;
    int statements = 0;
    const auto saved = [&] {
        const long spId = SaveProductionBill(++no).head.key;
        return sales::LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 2}, spId, settings, {})->bill.head.key;
    };
    const auto remaining = [&](long spId) {
        db::Recordset rs;
        rs.Open(
            c.cnTrn,
            "SELECT (SELECT count(*) FROM SP WHERE SPId = ?) + (SELECT count(*) FROM SPDet WHERE SPId = ?)",
            {spId, spId});
        return rs[0].ToLong();
    };
    const auto checkpoint = [&] {
        sqlite3_wal_checkpoint_v2(raw.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    };
    for (auto _ : state) {
        state.PauseTiming();
        const long twin = saved(), spId = saved();
        bench_data::StatementLog log;
        {
            bench_data::Recording r(c.cnTrn, log);
            c.cnTrn.BeginTrans();
            sales::DeleteBill(c.cnTrn, c.cnMst, Company::Scope(), twin);
            c.cnTrn.RollbackTrans();
        }
        const DeleteFloor floor(log);
        // The same rolled back on the timed bill, so that both start from the
        // page cache a rollback leaves.
        c.cnTrn.BeginTrans();
        sales::DeleteBill(c.cnTrn, c.cnMst, Company::Scope(), spId);
        c.cnTrn.RollbackTrans();
        checkpoint();
        double cpu = bench_data::CpuMs();
        const long long floorChanged = floor.Run(raw);
        floorCpu += bench_data::CpuMs() - cpu;
        statements = log.statements;
        checkpoint();
        const long long before = sqlite3_total_changes64(raw.Handle());
        state.ResumeTiming();
        cpu = bench_data::CpuMs();
        sales::DeleteBill(c.cnTrn, c.cnMst, Company::Scope(), spId);
        deleteCpu += bench_data::CpuMs() - cpu;
        state.PauseTiming();
        const char* error = remaining(twin) != 0 || remaining(spId) != 0 ? "a bill's rows are left"
                            : floorChanged != sqlite3_total_changes64(raw.Handle()) - before
                                ? "the floor changed other rows than the delete"
                                : nullptr;
        if (error) {
            state.SkipWithError(error);
            return;
        }
        state.ResumeTiming();
    }
    // Each timed delete was checked against its floor's changes above.
    bench_data::FloorChecked(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["lines"] = kLines;
    state.counters["statements"] = statements;
    state.counters["cpu_ms"] = deleteCpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = deleteCpu / floorCpu;
}
BENCHMARK(BM_DeleteProductionBill)->Unit(benchmark::kMillisecond)->Iterations(30);

std::vector<int> YearSizes() {
    std::vector<int> sizes;
    const char* env = std::getenv("KV_BENCH_YEARS");
    std::stringstream list(env && *env ? env : "5000,20000,100000");
    for (std::string item; std::getline(list, item, ',');)
        if (const int n = std::atoi(item.c_str()); n > 0) sizes.push_back(n);
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    for (const int documents : YearSizes())
        for (const bool offers : {false, true}) {
            const Year year{documents, offers};
            for (const bool automaticIssue : {false, true})
                benchmark::RegisterBenchmark(
                    ("BM_SaveSalesBill/" + year.Name() + (automaticIssue ? "/automatic_issue" : "/plain"))
                        .c_str(),
                    [year, automaticIssue](benchmark::State& s) { SaveShape(s, year, automaticIssue); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(automaticIssue ? 5 : 20);
            if (!offers)
                benchmark::RegisterBenchmark(("BM_CheckBillStock/" + year.Name()).c_str(),
                                             [year](benchmark::State& s) { CheckBillStock(s, year); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(20);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (current) bench_data::PrintScans(Ctx().cnTrn, Everything().ran, "the saves and the window's lookups");
    current.reset();
    return 0;
}
