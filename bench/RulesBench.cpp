// The rules library's point lookups (GetActBal, GetStock, GetLinkQty,
// BillPending) and their set forms on generated years (KV_BENCH_YEARS, by
// default 20,000 and 100,000 documents: 200,000 and 1,000,000 stock lines),
// with a voucher for every document, offers under two link definitions and a
// bill-wise item for every sales invoice. Each set form, and the stock value
// built on one, stands beside one bare query of the same figures in the same
// run (x_floor); a point lookup should cost a key's rows, not the year's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "data/Upgrade.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Statistics.h"
#include "rules/Accounts.h"
#include "rules/Balances.h"
#include "rules/Links.h"
#include "rules/RateSql.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// The bare queries below write this year's bounds as literals, '2024-04-01' to before '2025-04-01'
// and the months '2024-04' to '2025-03', so a change here has to be made in each of them too, or
// the checks against the program fail.
const kv::Date kYearEnd = kv::Date::FromYmd(2025, 3, 31);
constexpr std::int64_t kParty = 36;    // one of the generator's parties
constexpr std::int64_t kProduct = 77;  // one of its products

// One generated year and the keys the link and bill benchmarks look up. Members are constructed in
// the order declared, so co stands before the constructor's body uses the connections of Ctx().
struct Company {
    testing_support::TestCompany co;
    bench_data::CompanyYearCounts counts;
    // A sales invoice with offers: its key, number and party.
    long long offerSp = 0, offerNo = 0, offerParty = 0;
    // The offer's date and product go with its key, number and party into GetLinkQty and
    // GetLinkQtys, which take the whole identity of the document and not the key alone.
    kv::Date offerDate;
    std::int64_t offerProduct = 0;

    explicit Company(int documents) {
        WorkingContext& c = Ctx();
        // Offers are switched on because the link benchmarks need quantities above zero, and the
        // voucher count equals the document count, so both grow together with the size asked for.
        counts = bench_data::GenerateCompanyYear(
            c.cnMst, c.cnTrn, c.cnSet, {.documents = documents, .offers = true, .vouchers = documents});
        std::printf(
            "Year of %d documents: %d stock lines, %d offer lines, %d voucher lines, %d bill-wise items; "
            "analysed in %.0f ms\n",
            counts.documents, counts.stockLines, counts.offerLines, counts.voucherLines, counts.billItems,
            counts.analyseMs);
        db::Recordset rs;
        // Descending key order with LIMIT 1 takes the newest document of kind 165, together with
        // one of its lines. The row is read straight away, so the generated year must hold at
        // least one such document with a line.
        rs.Open(c.cnTrn,
                "SELECT SP.SPId, SP.DocNo, SP.Act1Id, SP.DocDate, SPDet.PrdId FROM SP INNER JOIN SPDet ON "
                "SPDet.SPId = SP.SPId WHERE SP.DocId = 165 ORDER BY SP.SPId DESC LIMIT 1");
        offerSp = rs[0].ToLong();
        offerNo = rs[1].ToLong();
        offerParty = rs[2].ToLong();
        offerDate = rs[3].ToDate();
        offerProduct = rs[4].ToLong();
    }
};

// The year in use, shared by the benchmarks of one size. They all work on the same data, so a
// benchmark that changes tables must leave them fit for the ones registered after it.
std::unique_ptr<Company> current;
int currentDocuments = 0;

// Gives the year of the size asked for, generating it on the first call and again only when the
// size changes. Register adds all benchmarks of one size in a row, so a run in that order
// generates each size once.
Company& TheCompany(int documents) {
    if (!current || currentDocuments != documents) {
        // The old company goes before the new one is built. The assignment alone would construct
        // the new one first, and two would exist at once over the one Ctx().
        current.reset();
        current = std::make_unique<Company>(documents);
        // Set only after the construction succeeded. If that throws, current is empty and the next
        // call tries again, whatever size stands here.
        currentDocuments = documents;
    }
    return *current;
}

using bench_data::AgainstFloor;

// The rows of a bare query through plain SQLite on statements kept from call
// to call (as the program keeps its own), every value read.
std::size_t Rows(bench_data::RawStatements& raw, const std::string& sql, const db::Params& params = {}) {
    // Runs the query to its end and returns the number of rows. The values are added up only so
    // that every column is fetched, as a caller of the program's function would have them.
    sqlite3_stmt* stmt = raw.Bound(sql, params);
    std::size_t n = 0;
    double sum = 0;
    for (; bench_data::RawStep(raw.Handle(), stmt); ++n)
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) sum += sqlite3_column_double(stmt, i);
    // Without this the compiler could drop the sum, which nothing else uses, and part of the
    // reading with it.
    benchmark::DoNotOptimize(sum);
    return n;
}

// Opens its own statements for one call, so the preparing of the query counts in the time of the
// floors that use it, BareStock and BarePendings.
std::size_t Rows(const std::string& sql, const db::Params& params = {}) {
    bench_data::RawStatements raw(Ctx().cnTrn);
    return Rows(raw, sql, params);
}

// Each row's second column by its first (the key) of a bare query's rows,
// for the check of a floor against the program's set form.
std::map<long long, double> Figures(const std::string& sql, const db::Params& params = {}) {
    bench_data::RawStatements raw(Ctx().cnTrn);
    sqlite3_stmt* stmt = raw.Bound(sql, params);
    // A key that came twice would keep only its last figure, so the queries given here group by
    // their first column. A NULL figure reads as 0.
    std::map<long long, double> figures;
    while (bench_data::RawStep(raw.Handle(), stmt))
        figures[sqlite3_column_int64(stmt, 0)] = sqlite3_column_double(stmt, 1);
    return figures;
}

// ---- the bare queries ----

std::string StockQuantities(db::Params& params) {
    // UNION ALL keeps equal rows apart. With UNION, two movements of one product with the same
    // quantity would collapse into one and the sum would be too small.
    std::string sql =
        "SELECT PrdId, SUM(Qty) AS Qty FROM (SELECT PrdId, Qty FROM OpStk WHERE NewId = 1 AND OldId = 1 "
        "UNION ALL "
        "SELECT SF2.PrdId, CASE WHEN ";
    // The kinds are bound in the order their marks stand in the text, receipts before issues.
    // Moving one CASE branch means moving its call as well, or the values bind to the wrong marks.
    sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockReceipts, params);
    sql += " THEN SF2.Qty WHEN ";
    sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockIssues, params);
    // A document of neither list gives NULL, which SUM passes over. An opening of 10, a receipt of
    // 5 and an issue of 3 give 10 + 5 - 3 = 12. The end is exclusive, so a date on 31 March that
    // carries a time still counts.
    sql +=
        " THEN -SF2.Qty END FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE SF1.NewId = 1 AND "
        "SF1.OldId = 1 AND SF1.DocDate >= '2024-04-01' AND SF1.DocDate < '2025-04-01') GROUP BY PrdId";
    return sql;
}

std::size_t BareStock() {
    db::Params params;
    const std::string sql = StockQuantities(params);
    return Rows(sql, params);
}

// The stock value at the last purchase: every product's closing quantity
// from its opening and the stock sums of the year's months (bench/StockFloor.h),
// valued at its newest purchase line's rate (the purchase lines in one
// unsorted read, the newest of each product kept in memory), else its first
// opening rate (one grouped read).
double BareStockValue(bench_data::RawStatements& trn, bench_data::RawStatements& mst) {
    // The products come from the master file and the movements from the year file, hence the two
    // sets of statements. Only products listed here are handed to StockSums and can add to the
    // value.
    std::vector<long long> products;
    sqlite3_stmt* st = mst.Bound("SELECT PrdId FROM PrdMst");
    while (bench_data::RawStep(mst.Handle(), st)) products.push_back(sqlite3_column_int64(st, 0));
    // The purchase line a product's rate comes from. An empty date with sp at 0 marks an entry
    // that holds no purchase yet, only an opening rate or the default 0.
    struct Newest {
        std::string date;
        long long sp = 0, line = 0;
        double rate = 0;
    };
    std::unordered_map<long long, Newest> rate;
    // The opening rates go in first and leave the date empty, so the first purchase line of a
    // product replaces its opening rate, and a product never purchased keeps it.
    st = trn.Bound("SELECT PrdId, MIN(Rate) FROM OpStk WHERE NewId = 1 AND OldId = 1 GROUP BY PrdId");
    while (bench_data::RawStep(trn.Handle(), st))
        rate[sqlite3_column_int64(st, 0)].rate = sqlite3_column_double(st, 1);
    db::Params params;
    // No lower bound on the date: a product last bought before the year still takes the rate of
    // that purchase. The rows need no ORDER BY, as the loop below compares each with the newest
    // held.
    std::string sql =
        "SELECT SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId, SPDet.Rate FROM SP INNER JOIN SPDet ON "
        "SPDet.SPId = SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.DocDate < '2025-04-01' AND ";
    sql += rate_sql::KindIn("SP.DocId", ValuationKinds::Purchases, params);
    st = trn.Bound(sql, params);
    while (bench_data::RawStep(trn.Handle(), st)) {
        // Indexing creates the entry for a product that had no opening, and the reference lets the
        // test and the update work on it without a second lookup.
        Newest& n = rate[sqlite3_column_int64(st, 0)];
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const long long sp = sqlite3_column_int64(st, 2), line = sqlite3_column_int64(st, 3);
        // Negative when the held line is older than this one. With no date held it is 1, which
        // shuts the first two arms of the test, so the first purchase is taken by the last arm
        // alone.
        const int order = n.date.empty() ? 1 : n.date.compare(date ? date : "");
        if (order < 0 || (order == 0 && (sp > n.sp || (sp == n.sp && line > n.line))) ||
            (n.date.empty() && n.sp == 0)) {
            n.date = date ? date : "";
            n.sp = sp;
            n.line = line;
            n.rate = sqlite3_column_double(st, 4);
        }
    }
    double value = 0;
    // The quantity is the opening plus the receipts less the issues up to the year's end, worked
    // out from the stored sums and not from the stock lines.
    for (const auto& [id, sums] : bench_data::StockSums(trn, products, Ctx().dtYrFr, kYearEnd)) {
        const double qty =
            sums.opening + bench_data::Moved(sums, StockKinds::StockReceipts, StockKinds::StockIssues);
        // Only stock on hand has a value. A product at zero or below adds nothing and does not
        // reduce the total, and one without any rate counts at 0.
        if (qty > 0) {
            const auto it = rate.find(id);
            value += qty * (it == rate.end() ? 0 : it->second.rate);
        }
    }
    return value;
}

// Serves the check and, through BareBalances, the measured floor, so the figures compared with the
// program's are those of the very work that is timed.
std::map<long long, double> SummedBalances(bench_data::RawStatements& raw) {
    return bench_data::SummedAccountBalances(raw, kYearEnd);
}

std::size_t BareBalances(bench_data::RawStatements& raw) { return SummedBalances(raw).size(); }

// The LEFT JOIN keeps items without adjustments, whose NULL sum becomes 0. An amount of 500 with
// adjustments of 120 and 80 leaves 300 pending, and one with none leaves 500.
const char* const kPendingsSql =
    "SELECT AgA1.AgA1Id, AgA1.DocAmt - COALESCE(SUM(AgA2.AdjAmt), 0) FROM AgA1 LEFT JOIN AgA2 ON "
    "AgA2.AgA1Id = AgA1.AgA1Id WHERE AgA1.NewId = 1 AND AgA1.OldId = 1 GROUP BY AgA1.AgA1Id";

std::size_t BarePendings() { return Rows(kPendingsSql); }

// The one number of a bare query on statements kept from call to call.
double Value(bench_data::RawStatements& raw, const std::string& sql, const db::Params& params) {
    // No row gives 0. Only the first row is stepped to, so unlike a loop that runs to the end this
    // leaves the statement open.
    sqlite3_stmt* stmt = raw.Bound(sql, params);
    const double v = bench_data::RawStep(raw.Handle(), stmt) ? sqlite3_column_double(stmt, 0) : 0;
    // The reset ends the read, which would otherwise stay open on the connection until the
    // statement is next used. The value has to be taken before it.
    sqlite3_reset(stmt);
    return v;
}

// An absolute tolerance, for single balances and quantities. The total stock value is far larger
// and has its own test in BM_GetStkVal.
bool Same(double floor, double program) { return std::abs(floor - program) < 1e-6; }

// Grouped by product, so a product offered on several lines gives one figure, as the check against
// GetLinkQtys by product key needs.
const char* const kOfferSql =
    "SELECT LnkNew2.PrdId, SUM(LnkNew2.Qty) FROM LnkNew1 INNER JOIN LnkNew2 ON LnkNew2.LnkNew1Id = "
    "LnkNew1.LnkNew1Id WHERE LnkNew1.AgQDefId = 1 AND LnkNew1.DocType = '1' AND LnkNew1.TrnId = ? GROUP "
    "BY "
    "LnkNew2.PrdId";

std::size_t BareOffer(bench_data::RawStatements& raw, long long sp) { return Rows(raw, kOfferSql, {sp}); }

// ---- the benchmarks of one year ----

void Register(int documents) {
    // The size becomes part of each name, such as BM_GetStock/20000, which keeps the sizes apart
    // in the results and lets a filter choose one.
    const std::string year = "/" + std::to_string(documents);
    // Registers one benchmark with a fixed number of iterations: 50 for the point lookups and the
    // offer of one document, 2 or 3 for those that work through a whole year.
    const auto add = [&](const std::string& name, auto run, int iterations) {
        // The size and the function are captured by value, since the benchmark runs after Register
        // has returned and its locals are gone.
        benchmark::RegisterBenchmark((name + year).c_str(),
                                     [documents, run](benchmark::State& s) {
                                         // The year is generated here, on the first benchmark that
                                         // runs with it and before run starts its measuring, so a
                                         // size that the filter leaves out is never generated.
                                         Company& co = TheCompany(documents);
                                         run(s, co);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    };
    add(
        "BM_GetActBal",
        [](benchmark::State& s, Company&) {
            // The floor: the account's three parts each summed in its covering
            // index, the lines reaching their headers by key.
            bench_data::RawStatements raw(Ctx().cnTrn);
            // The second value is the day after the year's end, 2025-04-01, for the exclusive
            // comparison in the query. Numbered marks let the two values serve all three parts.
            const db::Params params = {static_cast<long long>(kParty), kYearEnd.AddDays(1).ToIso()};
            const auto floor = [&] {
                // Effect '1' adds and '2' subtracts, anything else counts 0. SQLite does not
                // reorder a CROSS JOIN, which fixes File2 as the outer table: the account's lines
                // are found first, and each then fetches its header by key.
                return Value(
                    raw,
                    "SELECT (SELECT COALESCE(SUM(OpAmt), 0) FROM OpBal WHERE NewId = 1 AND OldId = 1 AND "
                    "ActId = "
                    "?1) + (SELECT COALESCE(SUM(CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' THEN -DocAmt "
                    "ELSE 0 "
                    "END), 0) FROM File1 WHERE ActId = ?1 AND DocDate < ?2 AND NewId = 1 AND OldId = 1) + "
                    "(SELECT "
                    "COALESCE(SUM(CASE File2.ActEffect WHEN '1' THEN File2.Amt WHEN '2' THEN -File2.Amt ELSE "
                    "0 "
                    "END), 0) FROM File2 CROSS JOIN File1 WHERE File2.ActId = ?1 AND File1.File1Id = "
                    "File2.File1Id AND File1.NewId = 1 AND File1.OldId = 1 AND File1.DocDate < ?2)",
                    params);
            };
            // One untimed call of each side first. A ratio against a query that gives another
            // figure would mean nothing, so a mismatch skips the benchmark instead of reporting a
            // time.
            if (!Same(floor(), GetActBal(kParty, kYearEnd, "CL", Ctx().cnTrn, 1, 1))) {
                s.SkipWithError("the floor's balance is not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s,
                [] {
                    // The result is handed to DoNotOptimize so that the call cannot be dropped,
                    // and the count of 1 stands for the single figure found.
                    benchmark::DoNotOptimize(GetActBal(kParty, kYearEnd, "CL", Ctx().cnTrn, 1, 1));
                    return std::size_t{1};
                },
                floor);
        },
        50);
    add(
        "BM_GetActBals",
        [](benchmark::State& s, Company&) {
            bench_data::RawStatements raw(Ctx().cnTrn);
            // Compares the balances account by account before the timing. The measured sides
            // return only the number of balances, which would not show a wrong amount.
            if (!bench_data::SameBalances(SummedBalances(raw),
                                          GetActBals(kYearEnd, "CL", Ctx().cnTrn, 1, 1))) {
                s.SkipWithError("the floor's balances are not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s, [] { return GetActBals(kYearEnd, "CL", Ctx().cnTrn, 1, 1).size(); },
                [&] { return BareBalances(raw); });
        },
        3);
    add(
        "BM_GetStock",
        [](benchmark::State& s, Company&) {
            // The floor: the product's opening and its stock sums of the
            // year's months, which end on the day asked for.
            db::Params params;
            // The values are bound in the order of the marks: the product for the opening, the
            // receipt kinds, the issue kinds, then the product again for the sums. The pushes and
            // the KindIn calls must keep that order.
            std::string sql =
                "SELECT (SELECT COALESCE(SUM(Qty), 0) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId = "
                "?) + (SELECT COALESCE(SUM(CASE WHEN ";
            params.push_back(static_cast<long long>(kProduct));
            sql += rate_sql::KindIn("DocId", StockKinds::StockReceipts, params);
            sql += " THEN Qty WHEN ";
            sql += rate_sql::KindIn("DocId", StockKinds::StockIssues, params);
            // Level 1 rows hold whole months under a span such as '2024-04', which compares
            // correctly as text. The year's end is the last day of its last month, so twelve
            // months cover it and no day rows are needed.
            sql +=
                " THEN -Qty ELSE 0 END), 0) FROM StkSum WHERE NewID = 1 AND OldId = 1 AND PrdId = ? AND Lvl "
                "= "
                "1 AND Span >= '2024-04' AND Span <= '2025-03')";
            params.push_back(static_cast<long long>(kProduct));
            bench_data::RawStatements raw(Ctx().cnTrn);
            const auto floor = [&] { return Value(raw, sql, params); };
            const auto program = [] {
                // Shared by the check and the timed run, so both make the same call with the same
                // arguments.
                return GetStock(kYearEnd, kYearEnd, kProduct, Ctx().cnTrn, "CL", 1, 1, {});
            };
            if (!Same(floor(), program())) {
                s.SkipWithError("the floor's stock is not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s,
                [&] {
                    benchmark::DoNotOptimize(program());
                    return std::size_t{1};
                },
                floor);
        },
        50);
    add(
        "BM_GetStocks",
        [](benchmark::State& s, Company&) {
            db::Params params;
            const std::string sql = StockQuantities(params);
            // The check keeps the figures by product, while the timed floor, BareStock, runs the
            // same SQL and only reads the rows through.
            if (!bench_data::SameBalances(Figures(sql, params),
                                          GetStocks(kYearEnd, kYearEnd, {}, Ctx().cnTrn, "CL", 1, 1))) {
                s.SkipWithError("the floor's quantities are not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s, [] { return GetStocks(kYearEnd, kYearEnd, {}, Ctx().cnTrn, "CL", 1, 1).size(); },
                BareStock);
        },
        3);
    add(
        "BM_GetStkVal",
        [](benchmark::State& s, Company&) {
            WorkingContext& c = Ctx();
            // Kept outside the timed functions, so the floor prepares its statements once and
            // reuses them in each iteration.
            bench_data::RawStatements trn(c.cnTrn), mst(c.cnMst);
            const double program =
                GetStkVal(c.cnMst, c.cnTrn, kYearEnd, kValueAtLastPurchase, 0, "CL", nullptr, {});
            const double floor = BareStockValue(trn, mst);
            // A cent plus a billionth of the value, because the two sides may add many products in
            // a different order and round differently. At 5,000,000 the allowance is 0.01 + 0.005
            // = 0.015.
            if (std::abs(program - floor) > 0.01 + 1e-9 * std::abs(program)) {
                // Both totals are printed, since the skip message alone would not tell how far
                // apart they are.
                std::printf("stock value: program %.2f, floor %.2f\n", program, floor);
                s.SkipWithError("the floor's value is not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s,
                [&] {
                    benchmark::DoNotOptimize(
                        GetStkVal(c.cnMst, c.cnTrn, kYearEnd, kValueAtLastPurchase, 0, "CL", nullptr, {}));
                    return std::size_t{1};
                },
                [&] {
                    benchmark::DoNotOptimize(BareStockValue(trn, mst));
                    return std::size_t{1};
                });
        },
        2);
    add(
        "BM_GetLinkQty",
        [](benchmark::State& s, Company& co) {
            WorkingContext& c = Ctx();
            // Built once and passed to each call, so its construction stays out of the measured
            // time.
            LinkYears years(c.cnSys2, c.cnTrn);
            // The floor: the product's offered quantity (the year draws nothing).
            bench_data::RawStatements raw(c.cnTrn);
            const auto floor = [&] {
                return Value(raw,
                             "SELECT COALESCE(SUM(LnkNew2.Qty), 0) FROM LnkNew1 INNER JOIN LnkNew2 ON "
                             "LnkNew2.LnkNew1Id = LnkNew1.LnkNew1Id WHERE LnkNew1.AgQDefId = 1 AND "
                             "LnkNew1.DocType = '1' AND LnkNew1.TrnId = ? AND LnkNew2.PrdId = ?",
                             {co.offerSp, static_cast<long long>(co.offerProduct)});
            };
            const auto program = [&] {
                return GetLinkQty(1, 1, 1, "1", co.offerSp, 165, "", co.offerNo, co.offerDate, co.offerParty,
                                  co.offerProduct, years);
            };
            // The figure must also be above zero. If neither side found the offer, both would give
            // 0 and agree, and the benchmark would time an empty lookup.
            if (!Same(floor(), program()) || program() <= 0) {
                s.SkipWithError("the floor's quantity is not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s,
                [&] {
                    benchmark::DoNotOptimize(program());
                    return std::size_t{1};
                },
                floor);
        },
        50);
    add(
        "BM_GetLinkQtys",
        [](benchmark::State& s, Company& co) {
            WorkingContext& c = Ctx();
            LinkYears years(c.cnSys2, c.cnTrn);
            // Compares product by product for the one document, on statements of its own that are
            // gone before the timing starts.
            if (!bench_data::SameBalances(Figures(kOfferSql, {co.offerSp}),
                                          GetLinkQtys(1, 1, 1, "1", co.offerSp, 165, "", co.offerNo,
                                                      co.offerDate, co.offerParty, years))) {
                s.SkipWithError("the floor's quantities are not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            bench_data::RawStatements raw(c.cnTrn);
            AgainstFloor(
                s,
                [&] {
                    return GetLinkQtys(1, 1, 1, "1", co.offerSp, 165, "", co.offerNo, co.offerDate,
                                       co.offerParty, years)
                        .size();
                },
                [&] { return BareOffer(raw, co.offerSp); });
        },
        50);
    add(
        "BM_BillPending",
        [](benchmark::State& s, Company& co) {
            // The floor: the item's amount less its adjustments.
            bench_data::RawStatements raw(Ctx().cnTrn);
            // The invoice's key serves as the key of its bill-wise item, both here and in the call
            // of BillPending. It is bound twice, once for the adjustments and once for the item.
            const auto floor = [&] {
                return Value(
                    raw,
                    "SELECT DocAmt - COALESCE((SELECT SUM(AdjAmt) FROM AgA2 WHERE AgA1Id = ?), 0) FROM "
                    "AgA1 WHERE AgA1Id = ?",
                    {co.offerSp, co.offerSp});
            };
            if (!Same(floor(), BillPending(Ctx().cnTrn, co.offerSp))) {
                s.SkipWithError("the floor's amount is not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s,
                [&] {
                    benchmark::DoNotOptimize(BillPending(Ctx().cnTrn, co.offerSp));
                    return std::size_t{1};
                },
                floor);
        },
        50);
    add(
        "BM_BillPendings",
        [](benchmark::State& s, Company&) {
            // The check and BarePendings share one query text, so a change to it reaches the
            // compared figures and the timed floor alike.
            if (!bench_data::SameBalances(Figures(kPendingsSql), BillPendings(Ctx().cnTrn, 1, 1))) {
                s.SkipWithError("the floor's amounts are not the program's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(
                s, [] { return BillPendings(Ctx().cnTrn, 1, 1).size(); }, BarePendings);
        },
        3);
    // Two steps of the year file's upgrade on this year, each alone in its
    // transaction: the indexes that hold an account's postings (step 13), made
    // again after they are dropped, and the stock sums filled from every stock
    // line (step 26). Last, as the dropped indexes lose their statistics until
    // the file is analysed again.
    const auto step = [](int number) {
        for (const auto& st : data::StepsOf("ZQDATF.MDB").steps)
            if (st.number == number) return st;
        // An unknown number stops the run, as there would be no step to apply.
        throw std::logic_error("no year file step " + std::to_string(number));
    };
    // The floor of step 13: the same indexes made by their own statements in
    // one transaction. The step runs no more than those statements, and an
    // index is made by nothing less than its one CREATE INDEX (it sorts its
    // table's keys once): the floor is the step's own work, so the ratio is
    // parity and its noise falls either side of 1.
    add(
        "BM_UpgradeBalanceIndexes",
        [step](benchmark::State& s, Company&) {
            WorkingContext& c = Ctx();
            // The indexes of both tables by name with the statement that made each. SQLite keeps
            // no statement for an index it makes itself for a key or unique constraint, and such
            // an index cannot be dropped, so those are left out.
            const auto indexes = [&] {
                std::map<std::string, std::string> made;
                for (const char* table : {"File1", "File2"})
                    for (const db::IndexInfo& i : db::IndexesOf(c.cnTrn, table))
                        if (!i.statement.empty()) made[i.name] = i.statement;
                return made;
            };
            // Taken before the first drop, as it is the only record of the indexes to bring back
            // at the end.
            const std::map<std::string, std::string> before = indexes();
            // Lists the indexes afresh each time, since the set differs between the first drop and
            // later ones. The list is complete before the first DROP, so nothing is removed while
            // it is being read.
            const auto drop = [&] {
                for (const auto& [name, sql] : indexes()) c.cnTrn.Execute("DROP INDEX \"" + name + "\"");
            };
            const auto program = [&] {
                c.cnTrn.BeginTrans();
                step(13).apply(c.cnTrn, "ZQDATF.MDB");
                c.cnTrn.CommitTrans();
                return indexes().size();
            };
            // Dropping everything and running the step once shows which indexes the step itself
            // makes. The floor then runs exactly those statements and not the ones of the other
            // indexes the year had.
            drop();
            program();
            const std::map<std::string, std::string> made = indexes();
            bench_data::RawStatements raw(c.cnTrn);
            const auto floor = [&] {
                // IMMEDIATE takes the write lock at the start. One transaction around all the
                // statements matches the single transaction of the program's side.
                raw.Run("BEGIN IMMEDIATE");
                for (const auto& [name, sql] : made) raw.Run(sql);
                raw.Run("COMMIT");
                return made.size();
            };
            // The step's indexes must go before the floor is tried, or its statements would meet
            // names already in place and the comparison below would prove nothing about them.
            drop();
            floor();
            // On a failed check the others still come back below.
            if (indexes() != made) {
                // No return here, unlike the checks of the other benchmarks, because the restoring
                // below has to run in either case.
                s.SkipWithError("the floor's indexes are not the step's");
            } else {
                bench_data::FloorChecked(s);
                // Drop is passed as the preparation, so that both sides start from tables without
                // these indexes. A second run on top of the first would not repeat the work.
                bench_data::AgainstFloorPrepared(s, drop, program, floor);
            }
            s.counters["indexes"] = static_cast<double>(made.size());
            // The others come back, as the year had them.
            for (const auto& [name, sql] : before)
                if (!made.contains(name)) c.cnTrn.Execute(sql);
            // Runs after the remaining indexes are back, so that they are in place when the
            // statistics are renewed.
            db::Optimize(c.cnTrn);
        },
        2);
    // The floor of step 26: the sums emptied and filled again, the lines
    // sorted once into the day sums and the months summed from them in memory,
    // both written in key order by one insert.
    add(
        "BM_UpgradeStockSums",
        [step](benchmark::State& s, Company& co) {
            WorkingContext& c = Ctx();
            bench_data::RawStatements raw(c.cnTrn);
            // Every sum row in key order, its quantity beside it: the check
            // compares the rows, not a digest of them.
            struct Row {
                std::string key;
                double qty;
            };
            // The sort is by the columns themselves, the same for both sides, so equal tables give
            // equal lists and the comparison can go row by row.
            const auto sums = [&] {
                std::vector<Row> all;
                sqlite3_stmt* st = raw.Bound(
                    "SELECT NewID || '|' || OldId || '|' || PrdId || '|' || Lvl || '|' || Span || '|' || "
                    "DocId, Qty FROM StkSum ORDER BY NewID, OldId, PrdId, Lvl, Span, DocId");
                while (bench_data::RawStep(raw.Handle(), st))
                    all.push_back({bench_data::Text(st, 0), sqlite3_column_double(st, 1)});
                return all;
            };
            const auto same = [](const std::vector<Row>& a, const std::vector<Row>& b) {
                // With both ends given, lists of different length are unequal. Keys must match
                // exactly, while quantities may differ by a millionth of their size, or by
                // 0.000001 below 1, since the month figures are added up in another order.
                return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Row& x, const Row& y) {
                    return x.key == y.key && std::abs(x.qty - y.qty) < 1e-6 * std::max(1.0, std::abs(x.qty));
                });
            };
            const auto program = [&] {
                c.cnTrn.BeginTrans();
                step(bench_data::kStockSumsStep).apply(c.cnTrn, "ZQDATF.MDB");
                c.cnTrn.CommitTrans();
                return std::size_t{1};
            };
            // The lines sorted once into each product's day sums; its month
            // sums added up from them in memory; both levels written in the
            // sums' key order (a product's months, then its days), so the
            // table is filled from its end by one insert over the rows held.
            struct Sum {
                long long newId, oldId, prdId;
                int lvl;
                std::string span;
                long long docId;
                double qty;
            };
            // Days holds the product being read and rows everything finished, in the order to be
            // written. Both are declared outside the floor, so their memory is reused from run to
            // run.
            std::vector<Sum> rows, days;
            // Ordered by month, then by document kind, which is the order of the month rows in the
            // table's key, so no further sorting is needed.
            std::map<std::pair<std::string, long long>, double> months;
            // Closes one product: its month rows at level 1, then its day rows at level 2, then
            // both buffers emptied for the next.
            const auto endProduct = [&] {
                // With no day held there is no first row to take the product's keys from.
                if (days.empty()) return;
                const Sum& first = days.front();
                for (const auto& [key, qty] : months)
                    rows.push_back({first.newId, first.oldId, first.prdId, 1, key.first, key.second, qty});
                // The days are moved out only after the month rows have taken their keys from the
                // first of them.
                for (Sum& d : days) rows.push_back(std::move(d));
                days.clear();
                months.clear();
            };
            const auto floor = [&] {
                raw.Run("BEGIN IMMEDIATE");
                raw.Run("DELETE FROM StkSum");
                // One row per product, day and document kind, with any time cut from the date. A
                // missing quantity counts as 0 but still gives its row. The loop below depends on
                // the rows of a product coming together.
                sqlite3_stmt* st = raw.Bound(
                    "SELECT SF1.NewID, SF1.OldId, SF2.PrdId, substr(SF1.DocDate, 1, 10), SF1.DocId, "
                    "SUM(COALESCE(SF2.Qty, 0)) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE "
                    "SF2.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL AND SF1.DocId "
                    "IS NOT NULL AND SF1.DocDate IS NOT NULL GROUP BY SF1.NewID, SF1.OldId, SF2.PrdId, "
                    "substr(SF1.DocDate, 1, 10), SF1.DocId");
                // Without this a second run would insert the rows of the first again. Days and
                // months are already empty, as each run ends with endProduct.
                rows.clear();
                while (bench_data::RawStep(raw.Handle(), st)) {
                    // The span is copied into the string at once, because SQLite's text is valid
                    // only until the next step.
                    Sum d{sqlite3_column_int64(st, 0),
                          sqlite3_column_int64(st, 1),
                          sqlite3_column_int64(st, 2),
                          2,
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                          sqlite3_column_int64(st, 4),
                          sqlite3_column_double(st, 5)};
                    // A change in any of the three leading keys ends the product, since the same
                    // product under another NewID or OldId has sums of its own. This must come
                    // before the new day is added to the buffers.
                    if (!days.empty() && (days.front().newId != d.newId || days.front().oldId != d.oldId ||
                                          days.front().prdId != d.prdId))
                        endProduct();
                    // The first seven characters are the month: 10 on 2024-07-15 and 5 on
                    // 2024-07-20, of one document kind, give 15 for 2024-07. It has to stand
                    // before the move below, which takes the span away.
                    months[{d.span.substr(0, 7), d.docId}] += d.qty;
                    days.push_back(std::move(d));
                }
                // The last product has no following row to close it, so without this call its sums
                // would be missing.
                endProduct();
                bench_data::EnsureFloorRows(raw.Handle());
                // The rows held in memory are fed to one INSERT. The function is asked for column
                // c of row i, numbered as in the column list, so the cases below must keep that
                // order.
                bench_data::StepRows(
                    raw.Bound(bench_data::FeedSql(
                        "INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)", 7)),
                    7, rows.size(), [&](std::size_t i, int c, sqlite3_context* out) {
                        const Sum& r = rows[i];
                        switch (c) {
                            case 0:
                                sqlite3_result_int64(out, r.newId);
                                break;
                            case 1:
                                sqlite3_result_int64(out, r.oldId);
                                break;
                            case 2:
                                sqlite3_result_int64(out, r.prdId);
                                break;
                            case 3:
                                sqlite3_result_int(out, r.lvl);
                                break;
                            case 4:
                                // SQLITE_STATIC tells SQLite to use the string without copying it.
                                // That holds because rows is not changed until the insert has
                                // finished.
                                sqlite3_result_text(out, r.span.c_str(), static_cast<int>(r.span.size()),
                                                    SQLITE_STATIC);
                                break;
                            case 5:
                                sqlite3_result_int64(out, r.docId);
                                break;
                            default:
                                sqlite3_result_double(out, r.qty);
                        }
                    });
                raw.Run("COMMIT");
                return std::size_t{1};
            };
            // The step's result is read before the floor replaces it in the same table, and the
            // floor's rows are then compared with that copy.
            program();
            const std::vector<Row> made = sums();
            floor();
            // Two empty tables would agree as well, so the step must have made at least one row.
            if (made.empty() || !same(sums(), made)) {
                s.SkipWithError("the floor's sums are not the step's");
                return;
            }
            bench_data::FloorChecked(s);
            AgainstFloor(s, program, floor);
            // The number of lines summed, from the generator's count, to set the time against the
            // size of the work.
            s.counters["stock_lines"] = co.counts.stockLines;
        },
        2);
}

// The sizes from the environment, or the default list when the variable is unset or empty. Text
// that is no number reads as 0 and is passed over, so "20000,x,,5000" gives 20000 and 5000.
std::vector<int> YearSizes() {
    std::vector<int> sizes;
    const char* env = std::getenv("KV_BENCH_YEARS");
    std::stringstream list(env && *env ? env : "20000,100000");
    for (std::string item; std::getline(list, item, ',');)
        if (const int n = std::atoi(item.c_str()); n > 0) sizes.push_back(n);
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    // Registering comes before the run, as only registered benchmarks are found by it. Nothing is
    // generated yet at this point.
    for (const int documents : YearSizes()) Register(documents);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the last company while main is still running. Left to the end of the program, it
    // would go during the destruction of static objects, when others it may use could already be
    // gone.
    current.reset();
    return 0;
}
