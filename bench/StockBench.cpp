// Stock valuation and average rates over a generated company-year: 2,000
// products, 20,000 receipt and issue documents with 200,000 stock lines,
// 2,000 purchase orders and opening stock for half the products. Each figure
// stands beside one set-based query of the closing quantities.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "rules/NetRates.h"
#include "rules/RateSql.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockValue.h"
#include "rules/WeightedRates.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// The last day counted. The queries below bind or write out the day after it as an exclusive upper
// bound.
const kv::Date kYearEnd = kv::Date::FromYmd(2025, 3, 31);

// The generated data and its product list, shared by the benchmarks. co is declared first, so the
// test company is constructed before the constructor body takes its connections from Ctx().
struct Company {
    testing_support::TestCompany co;
    bench_data::CompanyYearCounts counts;
    std::vector<std::int64_t> products;

    Company() {
        WorkingContext& c = Ctx();
        counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        // Ordered by PrdId, so products.back() is the highest id; AverageRatesFloor relies on that
        // last place when it writes one product's run.
        db::Recordset rs;
        for (rs.Open(c.cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = 1 ORDER BY PrdId"); !rs.Eof();
             rs.MoveNext())
            products.push_back(rs[0].ToLong());
        std::printf(
            "Company-year: %d products, %d opening lines, %d documents, %d stock lines, %d orders (%d "
            "lines)\n",
            counts.products, counts.openingLines, counts.documents, counts.stockLines, counts.orders,
            counts.orderLines);
    }
};

// Built on the first call and kept to the end of the program. Each benchmark calls this before its
// timed part, so generating the year is never counted in a figure.
Company& TheCompany() {
    static Company company;
    return company;
}

// Closing quantity of every product in one query, counted as GetStock counts.
std::map<std::int64_t, double> ClosingQuantities(const db::Connection& cnTrn) {
    // Placeholders bind by position, so the pieces have to be added in the order of the text:
    // receipt kinds, issue kinds, then the two dates.
    db::Params params;
    // UNION ALL keeps equal rows: two lines of 5 of the same product must add up to 10, where
    // UNION would merge them into 5. A kind in neither list falls through the CASE as NULL, which
    // SUM skips.
    std::string sql =
        "SELECT PrdId, SUM(Qty) FROM (SELECT PrdId, Qty FROM OpStk WHERE NewId = 1 AND OldId = 1 UNION ALL "
        "SELECT SF2.PrdId, CASE WHEN ";
    sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockReceipts, params);
    sql += " THEN SF2.Qty WHEN ";
    sql += rate_sql::KindIn("SF1.DocId", StockKinds::StockIssues, params);
    sql +=
        " THEN -SF2.Qty END FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE SF1.NewId = 1 AND "
        "SF1.OldId = "
        "1 AND SF1.DocDate >= ? AND SF1.DocDate < ?) GROUP BY PrdId";
    // From the first day of the year, inclusive, to 2025-04-01, exclusive. A DocDate of 31 March
    // with a time of day behind it still sorts below the bound and counts.
    params.insert(params.end(), {Ctx().dtYrFr.ToIso(), kYearEnd.AddDays(1).ToIso()});
    std::map<std::int64_t, double> qty;
    db::Recordset rs;
    // A product with neither opening stock nor lines gets no entry here; the caller reads a
    // missing entry as 0.
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) qty[rs[0].ToLong()] = rs[1].ToDouble();
    return qty;
}

// Every product's closing stock from GetStock, product by product, beside
// its floor: each product's sums read by its key and its opening stock from
// one grouped read, through plain SQLite; checked once against the set-based
// figures.
void BM_ClosingQuantitiesProductByProduct(benchmark::State& state) {
    Company& c = TheCompany();
    std::map<std::int64_t, double> qty;
    const auto program = [&] {
        for (const auto p : c.products) qty[p] = GetStock(kYearEnd, kYearEnd, p, Ctx().cnTrn, "CL", 1, 1, {});
        return qty.size();
    };
    const std::vector<long long> ids(c.products.begin(), c.products.end());
    // Declared outside the lambda, so the statements it prepares stay prepared from one run of the
    // floor to the next.
    bench_data::RawStatements trn(Ctx().cnTrn);
    std::map<long long, double> floorQty;
    const auto floor = [&] {
        for (const auto& [id, s] : bench_data::StockSums(trn, ids, Ctx().dtYrFr, kYearEnd))
            floorQty[id] =
                s.opening + bench_data::Moved(s, StockKinds::StockReceipts, StockKinds::StockIssues);
        return floorQty.size();
    };
    // Both sides run once before the clock, to fill qty and floorQty for the check below.
    program();
    floor();
    const auto setBased = ClosingQuantities(Ctx().cnTrn);
    int differ = 0;
    // A product missing from either comparison map counts as 0, so one that never moved must come
    // out of GetStock as 0 too. The set-based figure has to match exactly, while the floor, which
    // adds the opening and the moves in its own order, may be off by 1e-6.
    for (const auto& [p, q] : qty) {
        const auto it = setBased.find(p);
        const auto f = floorQty.find(p);
        const double set = it == setBased.end() ? 0 : it->second, ours = f == floorQty.end() ? 0 : f->second;
        if (set != q || std::fabs(ours - q) > 1e-6) ++differ;
    }
    if (differ != 0) {
        // Reported instead of a time, since a floor that computes something else is no measure.
        // The return keeps the timed part from starting after the error.
        state.SkipWithError("the figures differ from the set-based ones or the floor's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floor);
    // Reads 0 whenever it is reached, because any difference has returned above.
    state.counters["differ_from_set_based"] = differ;
}

// The stock value at the last purchase beside its floor: each product's
// closing quantity from the stock sums (as the product-by-product floor), its
// newest purchase line's rate from one read of the lines, else its opening
// rate from one grouped read; checked once to the paisa.
void BM_StockValueAtLastPurchase(benchmark::State& state) {
    // Prices each product's closing quantity at one rate, the newest purchase's or else the
    // opening one, and compares the total with GetStkVal before timing both.
    Company& c = TheCompany();
    WorkingContext& ctx = Ctx();
    double value = 0;
    const auto program = [&] {
        value = GetStkVal(ctx.cnMst, ctx.cnTrn, kYearEnd, kValueAtLastPurchase, 0, "CL", nullptr, {});
        return std::size_t{1};
    };
    const std::vector<long long> ids(c.products.begin(), c.products.end());
    bench_data::RawStatements trn(ctx.cnTrn);
    db::Params params;
    // The date written into the text is the day after kYearEnd and has to move with it. There is
    // no lower bound, so a purchase from before the year can also be a product's newest.
    std::string purchases =
        "SELECT SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId, SPDet.Rate FROM SP INNER JOIN SPDet ON "
        "SPDet.SPId = SP.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.DocDate < '2025-04-01' AND ";
    purchases += rate_sql::KindIn("SP.DocId", ValuationKinds::Purchases, params);
    // A product's newest purchase line, kept in memory as the lines are read
    // unsorted: no sort of every line to find each product's newest.
    struct Newest {
        // date, sp and line together rank a purchase line. rate may already hold the opening rate
        // while bought is false, which is why the first purchase replaces it whatever its date.
        std::string date;
        long long sp = 0, line = 0;
        double rate = 0;
        bool bought = false;
    };
    double floorValue = 0;
    const auto floor = [&] {
        // Local to the lambda, so each timed run collects the rates afresh and none is carried
        // over from the run before.
        std::unordered_map<long long, Newest> rate;
        // Has to be read before the purchases: it assigns rate without looking at bought, so the
        // other way round it would overwrite purchase rates. With several opening rows the lowest
        // rate is taken, 10 out of 10 and 12.
        sqlite3_stmt* st =
            trn.Bound("SELECT PrdId, MIN(Rate) FROM OpStk WHERE NewId = 1 AND OldId = 1 GROUP BY PrdId");
        while (bench_data::RawStep(trn.Handle(), st))
            rate[sqlite3_column_int64(st, 0)].rate = sqlite3_column_double(st, 1);
        st = trn.Bound(purchases, params);
        while (bench_data::RawStep(trn.Handle(), st)) {
            Newest& n = rate[sqlite3_column_int64(st, 0)];
            // SQLite owns this text and may drop it at the next step. The view is therefore used
            // within this pass, and the date is copied into a string when the line is kept.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string_view date = text ? text : "";
            const long long sp = sqlite3_column_int64(st, 2), line = sqlite3_column_int64(st, 3);
            // Newest by date, then by SPId, then by SPDetId. With (2025-01-10, 7, 3) held,
            // (2025-01-10, 7, 4) replaces it on the line id, and (2025-01-09, 9, 1) is then passed
            // over for its older date despite the higher SPId.
            if (!n.bought || date > n.date ||
                (date == n.date && (sp > n.sp || (sp == n.sp && line > n.line)))) {
                n = {std::string(date), sp, line, sqlite3_column_double(st, 4), true};
            }
        }
        floorValue = 0;
        for (const auto& [id, s] : bench_data::StockSums(trn, ids, ctx.dtYrFr, kYearEnd)) {
            const double qty =
                s.opening + bench_data::Moved(s, StockKinds::StockReceipts, StockKinds::StockIssues);
            // A closing quantity of zero or below adds nothing. A product neither opened nor
            // bought gets a fresh entry with rate 0 and so adds nothing either; 5 pieces at 12.50
            // add 62.50.
            if (qty > 0) floorValue += qty * rate[id].rate;
        }
        return std::size_t{1};
    };
    program();
    floor();
    if (std::fabs(value - floorValue) > 0.01) {
        std::printf("stock value: program %.2f, floor %.2f\n", value, floorValue);
        state.SkipWithError("the floor's value differs from the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, floor);
    // A crore is ten million, so a value of 25,000,000 shows as 2.5.
    state.counters["value_crore"] = value / 1e7;
    state.counters["products"] = static_cast<double>(c.products.size());
}

// The weighted average rate of every product at the year's end, product by
// product, beside its floor: the chosen kinds and their directions read once,
// each product's first opening from one read, every product's document lines
// and order lines each in one date-ordered read (a document's or order's net
// rate that of the product's first line on it, the order's from its footer's
// rates read in the same join), each product's average kept in memory as the
// lines come (a day's document lines before its order lines, as the replay
// sorts them), and the last product's replayed rows written as its run;
// checked once to give every product's rate.
struct AverageRatesFloor {
    // The connections are taken from Ctx() when the object is made, so TheCompany() must have run
    // before. The prepared statements live as long as the object and are reused by each call.
    bench_data::RawStatements set{Ctx().cnSet}, dat{Ctx().cnDatSet}, trn{Ctx().cnTrn}, work{Ctx().cnWork};

    // One line that moves stock. type is a bare pointer and has to point at text that outlives the
    // move: the literal "1" or an entry of the static kPairs table.
    struct Move {
        std::string date;
        bool in;
        double qty, rate;
        long long docId;
        const char* type;
    };
    // A running weighted average that keeps value equal to qty times rate after each step.
    // Receive(10, 5) gives rate 5 and value 50; Receive(10, 7) gives (50 + 70) / 20 = 6 and value
    // 120; Issue(5) leaves 15 pieces worth 90, still at 6.
    struct Average {
        double qty = 0, value = 0, rate = 0;
        void Receive(double q, double r) {
            // The total is 0 when a receipt exactly fills a negative stock; dividing by 1 then
            // avoids a division by zero, and the value becomes 0 with the quantity.
            const double total = qty + q;
            rate = (value + q * r) / (total != 0 ? total : 1);
            value = total * rate;
            qty = total;
        }
        // An issue goes out at the current average, so the rate stays and the value follows the
        // quantity. The quantity may drop below zero.
        void Issue(double q) {
            qty -= q;
            value = qty * rate;
        }
    };

    std::map<std::int64_t, double> operator()(const std::vector<std::int64_t>& products) {
        std::vector<long long> documents;
        std::map<long long, std::string> orderTypes;  // the first type an order kind is chosen under
        // The order by WTRateDocSetID decides which type counts: emplace keeps the first one met
        // for a DocId and ignores later ones. Type "1" marks a document kind, any other an order
        // kind.
        sqlite3_stmt* st = set.Bound(
            "SELECT DocId, trim(ERPDocType) FROM WTRateDocSet WHERE trim(COALESCE(ERPDocType, '')) <> '' "
            "ORDER "
            "BY WTRateDocSetID");
        while (bench_data::RawStep(set.Handle(), st)) {
            const std::string type = bench_data::Text(st, 1);
            if (type == "1")
                documents.push_back(sqlite3_column_int64(st, 0));
            else
                orderTypes.emplace(sqlite3_column_int64(st, 0), type);
        }
        // try_emplace keeps the first row with a usable direction for each kind. A row with
        // neither IN nor OUT is passed over, so a later row of the same kind can still supply one.
        std::unordered_map<long long, bool> inward;  // a chosen document kind's direction
        st = dat.Bound(
            "SELECT DocId, upper(trim(DocStkType)) FROM DocIdDef WHERE ERPDocType NOT IN ('2', '3') "
            "ORDER BY DocId, ERPDocType");
        const auto chosen = [&](long long id) {
            return std::find(documents.begin(), documents.end(), id) != documents.end();
        };
        while (bench_data::RawStep(dat.Handle(), st)) {
            const long long id = sqlite3_column_int64(st, 0);
            const std::string dir = bench_data::Text(st, 1);
            if (chosen(id) && (dir == "IN" || dir == "OUT")) inward.try_emplace(id, dir == "IN");
        }
        std::unordered_map<long long, Average> averages;
        std::unordered_map<long long, std::pair<std::vector<Move>, std::vector<Move>>> moves;
        // Gives each requested product an entry up front, even one without opening or lines. The
        // map then also serves as the test for whether a line's product was asked for.
        for (const auto p : products) averages[p];
        st = trn.Bound("SELECT PrdId, Qty, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 ORDER BY OpStkId");
        // Marks products whose first opening row, by OpStkId, has been taken; further opening rows
        // of the same product are ignored.
        std::unordered_map<long long, bool> opened;
        while (bench_data::RawStep(trn.Handle(), st)) {
            const long long prd = sqlite3_column_int64(st, 0);
            if (!opened.emplace(prd, true).second) continue;
            const auto a = averages.find(prd);
            if (a != averages.end())
                a->second.Receive(sqlite3_column_double(st, 1), sqlite3_column_double(st, 2));
        }
        const std::string after = rate_sql::DayAfter(kYearEnd);
        // Rows come by date, then document, then line, so a product's lines on one document follow
        // each other. A changed document id therefore marks the product's first line there, and
        // its net rate holds for the rest: lines at 100 and 110 on one document both carry the net
        // rate worked out from 100.
        std::unordered_map<long long, std::pair<long long, double>> first;  // product -> document, net rate
        // SQLite does not reorder a CROSS JOIN, so this walks SPDet and looks up each line's SP,
        // with the join condition in the WHERE.
        st = trn.Bound(
            "SELECT SP.SPId, SP.DocId, SP.DocDate, SPDet.Qty, SPDet.Rate, SPDet.EDRate, SPDet.PrdId "
            "FROM SPDet CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SP.NewId = 1 AND SP.OldId = 1 "
            "AND SP.DocDate < ? ORDER BY SP.DocDate, SP.SPId, SPDet.SPDetId",
            {after});
        while (bench_data::RawStep(trn.Handle(), st)) {
            const long long docId = sqlite3_column_int64(st, 1), prd = sqlite3_column_int64(st, 6);
            if (!chosen(docId)) continue;
            auto& [doc, net] = first[prd];
            const double rate = sqlite3_column_double(st, 4);
            if (sqlite3_column_int64(st, 0) != doc) {
                doc = sqlite3_column_int64(st, 0);
                net = NetFromRates(rate, sqlite3_column_double(st, 5));
            }
            const auto dir = inward.find(docId);
            if (dir == inward.end() || !averages.count(prd)) continue;
            // A receipt carries the net rate, an issue the rate of its own line. The issue's rate
            // is just written out with the rows at the end, since Issue does not use one.
            moves[prd].first.push_back({bench_data::Text(st, 2), dir->second, sqlite3_column_double(st, 3),
                                        dir->second ? net : rate, docId, "1"});
        }
        if (!orderTypes.empty()) {
            // Order ids and document ids come from different tables and can be the same number.
            // Without the clear, an order numbered like the product's last document would take
            // over that document's net rate.
            first.clear();
            st = trn.Bound(
                "SELECT h.SPOrdId, h.DocId, h.DocDate, d.Qty, d.PrdId, COALESCE(d.Rate, 0), "
                "COALESCE(d.EDRate, "
                "0), COALESCE(h.ETRate, 0), COALESCE(h.PackChrgRate, 0), COALESCE(h.LessOthRate, 0), "
                "COALESCE(h.STaxRate, 0) FROM SPOrdDet d CROSS JOIN SPOrd h WHERE h.SPOrdId = d.SPOrdId AND "
                "h.NewId = 1 AND h.OldId = 1 AND h.DocDate < ? ORDER BY h.DocDate, h.SPOrdId, d.SPOrdDetId",
                {after});
            // The kinds an order moves stock under, by its chosen type.
            static constexpr struct {
                long long docId;
                const char* type;
                bool in;
            } kPairs[] = {{1, "2", false}, {5, "2", true}, {2, "2", true},
                          {1, "3", false}, {2, "3", true}, {195, "4", true}};
            while (bench_data::RawStep(trn.Handle(), st)) {
                const long long docId = sqlite3_column_int64(st, 1), prd = sqlite3_column_int64(st, 4);
                const auto type = orderTypes.find(docId);
                if (type == orderTypes.end() || !averages.count(prd)) continue;
                // Both the kind and its chosen type must match. Kind 5 under type "2" is a
                // receipt, but under type "3" it has no pair and its lines are dropped.
                const auto* pair = std::find_if(std::begin(kPairs), std::end(kPairs), [&](const auto& p) {
                    return p.docId == docId && type->second == p.type;
                });
                if (pair == std::end(kPairs)) continue;
                auto& [order, net] = first[prd];
                if (sqlite3_column_int64(st, 0) != order) {
                    order = sqlite3_column_int64(st, 0);
                    net = NetFromRates(sqlite3_column_double(st, 5), sqlite3_column_double(st, 6),
                                       sqlite3_column_double(st, 7), sqlite3_column_double(st, 8),
                                       sqlite3_column_double(st, 9), sqlite3_column_double(st, 10));
                }
                moves[prd].second.push_back({bench_data::Text(st, 2), pair->in, sqlite3_column_double(st, 3),
                                             net, docId, pair->type});
            }
        }
        std::map<std::int64_t, double> rates;
        std::vector<const Move*> last;
        // Replays each product's moves on top of its opening. Since last is emptied for each
        // product, it holds the final product's moves after the loop, as pointers into moves,
        // which must stay unchanged until the rows are written.
        for (const auto p : products) {
            Average& a = averages[p];
            last.clear();
            const auto it = moves.find(p);
            if (it != moves.end()) {
                const auto& [docs, orders] = it->second;
                std::size_t d = 0, o = 0;
                // Merges two lists that are each in date order, a document going first on an equal
                // date. Documents of the 5th and 7th with orders of the 5th and 6th replay as
                // document 5, order 5, order 6, document 7.
                while (d < docs.size() || o < orders.size()) {
                    const bool doc =
                        o == orders.size() || (d < docs.size() && docs[d].date <= orders[o].date);
                    const Move& m = doc ? docs[d++] : orders[o++];
                    last.push_back(&m);
                    if (m.in)
                        a.Receive(m.qty, m.rate);
                    else
                        a.Issue(m.qty);
                }
            }
            // The average can turn negative once stock has gone below zero: at -10 pieces worth
            // -50, receiving 4 at 20 leaves -6 worth 30, a rate of -5. The absolute value makes it
            // 5.
            rates[p] = RoundTo(std::fabs(a.rate), kAmountDecimals);
        }
        // The last product's run, as the replay leaves it.
        work.Run("BEGIN IMMEDIATE");
        // Rows of the run carry the id -1. They are cleared before the insert and again after it,
        // within one transaction, so the commit leaves none behind.
        work.Run("DELETE FROM WTRateTmp WHERE WTRateTmpId = -1");
        bench_data::EnsureFloorRows(work.Handle());
        bench_data::StepRows(
            work.Bound(bench_data::FeedSql("INSERT INTO WTRateTmp (WTRateTmpId, DocDate, DocId, ERPDocType, "
                                           "InOut, PrdId, Rate, InQty, OutQty, Ext1, Ext2, Ext3, Ext4)",
                                           13)),
            13, last.size(), [&](std::size_t i, int c, sqlite3_context* out) {
                const Move& m = *last[i];
                // The cases follow the insert's column list, counted from 0. A new column needs a
                // case here and both counts of 13 raised.
                switch (c) {
                    case 0:
                        sqlite3_result_int64(out, -1);
                        break;
                    case 1:
                        // No copy is needed, as the date belongs to a move that lives until this
                        // function returns.
                        sqlite3_result_text(out, m.date.c_str(), static_cast<int>(m.date.size()),
                                            SQLITE_STATIC);
                        break;
                    case 2:
                        sqlite3_result_int64(out, m.docId);
                        break;
                    case 3:
                        sqlite3_result_text(out, m.type, -1, SQLITE_STATIC);
                        break;
                    case 4:
                        sqlite3_result_text(out, m.in ? "IN" : "Out", -1, SQLITE_STATIC);
                        break;
                    case 5:
                        // The moves in last belong to the last product of the list, so its id goes
                        // on each row.
                        sqlite3_result_int64(out, products.back());
                        break;
                    case 6:
                        sqlite3_result_double(out, m.rate);
                        break;
                    case 7:
                        sqlite3_result_double(out, m.in ? m.qty : 0);
                        break;
                    case 8:
                        sqlite3_result_double(out, m.in ? 0 : m.qty);
                        break;
                    // Ext1 and Ext2 are 0; Ext3 and Ext4 fall to the default and get empty text.
                    case 9:
                    case 10:
                        sqlite3_result_int(out, 0);
                        break;
                    default:
                        sqlite3_result_text(out, "", 0, SQLITE_STATIC);
                }
            });
        work.Run("DELETE FROM WTRateTmp WHERE WTRateTmpId = -1");
        work.Run("COMMIT");
        return rates;
    }
};

void BM_AverageRateOfEveryProduct(benchmark::State& state) {
    Company& c = TheCompany();
    WorkingContext& ctx = Ctx();
    std::map<std::int64_t, double> rates;
    const auto program = [&] {
        for (const auto p : c.products) rates[p] = GetAvgRate(1, 1, p, kYearEnd, ctx.cnTrn, ctx.cnWork, 0, 0);
        return rates.size();
    };
    // Made after TheCompany() and outside the timed lambda, so opening its statement caches falls
    // outside the timing and both the check and the timed runs share them.
    AverageRatesFloor floor;
    program();
    const std::map<std::int64_t, double> ours = floor(c.products);
    int differ = 0, priced = 0;
    for (const auto& [p, r] : rates) {
        if (r > 0) ++priced;
        const auto it = ours.find(p);
        // The floor's rate is already rounded, so this tolerance absorbs no more than
        // floating-point noise. A product without a rate on the floor's side counts as a
        // difference, not as 0.
        if (it == ours.end() || std::fabs(it->second - r) > 1e-9) ++differ;
    }
    if (differ != 0) {
        std::printf("average rates: %d of %zu products differ\n", differ, rates.size());
        state.SkipWithError("the floor's rates are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return floor(c.products).size(); });
    state.counters["products"] = static_cast<double>(c.products.size());
    state.counters["priced"] = priced;
}

// The recalculation's replay: every stock line of the year in date order,
// receipts and issues by their kind, in one transaction, rolled back after.
struct YearLine {
    kv::Date date;
    std::int64_t prdId;
    double qty;
    bool in;
};

std::vector<YearLine> ReadYearLines() {
    WorkingContext& ctx = Ctx();
    // Keyed by document kind. A kind the query does not return is added by the lookup below as
    // false, so its lines are replayed as issues.
    std::map<std::int16_t, bool> receives;
    db::Recordset kinds;
    for (kinds.Open(ctx.cnDatSet, "SELECT DocId, DocStkType FROM DocIdDef WHERE ERPDocType = '1'");
         !kinds.Eof(); kinds.MoveNext())
        receives[static_cast<std::int16_t>(kinds[0].ToLong())] = kinds[1].ToString() == "IN";
    std::vector<YearLine> lines;
    db::Recordset rs;
    // Within a day the lines come by document and then by line id, which gives the replay the same
    // order on each run.
    for (rs.Open(
             ctx.cnTrn,
             "SELECT SF1.DocDate, SF2.PrdId, SF2.Qty, SF1.DocId FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = "
             "SF1.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1 ORDER BY SF1.DocDate, SF1.SF1Id, SF2.SF2Id");
         !rs.Eof(); rs.MoveNext())
        lines.push_back({rs[0].ToDate(), rs[1].ToLong(), rs[2].ToDouble(),
                         receives[static_cast<std::int16_t>(rs[3].ToLong())]});
    return lines;
}

// Each replay beside the floor above, checked once to write as many rows.
void ReplayTheYear(benchmark::State& state, bool lineByLine) {
    // Called for its effect: the year must have been generated before the lines are read.
    TheCompany();
    WorkingContext& ctx = Ctx();
    const std::vector<YearLine> lines = ReadYearLines();
    // Converted once, outside the timed lambda, so a run measures the rates being written and not
    // the lines being read.
    std::vector<WTLine> moves;
    for (const auto& l : lines)
        moves.push_back({l.date, l.prdId, l.in ? WTMove::Receipt : WTMove::Issue, l.qty});
    const auto program = [&] {
        // The deletion and the rebuilt rates share one transaction that is rolled back, so each
        // run starts from the same table. The rows are counted before the rollback, while they can
        // still be seen.
        db::Transaction t(ctx.cnTrn);
        ctx.cnTrn.Execute("DELETE FROM WTRate WHERE NewId = 1");
        if (lineByLine)
            for (const auto& m : moves) UpWTRate(m.date, m.prdId, m.kind, m.qty);
        else
            UpWTRates(moves);
        db::Recordset count;
        count.Open(ctx.cnTrn, "SELECT COUNT(*) FROM WTRate");
        const auto rows = static_cast<std::size_t>(count[0].ToLong());
        t.Rollback();
        return rows;
    };
    bench_data::RawStatements set(ctx.cnDatSet), trn(ctx.cnTrn);
    const std::size_t rows = bench_data::DailyRatesFloor(set, trn);
    // The line-by-line replay is not run here, because the && stops before calling program().
    if (!lineByLine && program() != rows) {
        state.SkipWithError("the floor writes other rows than the replay");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return bench_data::DailyRatesFloor(set, trn); });
    // main divides the time of the whole replay by this counter to get the time of one line.
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["rate_rows"] = static_cast<double>(rows);
}

void BM_DailyRatesReplayingTheYear(benchmark::State& state) { ReplayTheYear(state, true); }
void BM_DailyRatesReplayingTheYearAtOnce(benchmark::State& state) { ReplayTheYear(state, false); }

// The function names here are the keys main looks its figures up by, so a renamed benchmark has to
// be renamed there too. The fixed iteration counts stop the library from choosing its own.
BENCHMARK(BM_ClosingQuantitiesProductByProduct)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockValueAtLastPurchase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AverageRateOfEveryProduct)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DailyRatesReplayingTheYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DailyRatesReplayingTheYearAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

// The figures against their targets, after the table.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Lets the base class print its table, then keeps each run's figures for main. A later run of
    // the same function overwrites the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            Figure& f = figures[r.run_name.function_name];
            // Given in the benchmark's own unit, so this is milliseconds because each one is
            // registered with kMillisecond.
            f.ms = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
        }
    }
    struct Figure {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> figures;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    // Returns after the last benchmark, so the reporter's figures are complete when they are read
    // below.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& f = reporter.figures;
    // Prints one figure divided by per: 50,000 ms over 200,000 lines shows as 0.250. The target is
    // plain text and is not compared. A benchmark left out by a filter has no figure and prints
    // nothing.
    const auto show = [&](const char* name, const char* what, const char* target, double per = 1,
                          const char* unit = "ms") {
        const auto it = f.find(name);
        if (it == f.end()) return;
        std::printf("%-44s %10.3f %s   (target %s)\n", what, it->second.ms / per, unit, target);
    };
    // Evaluated before show can see that a benchmark did not run, so it must still yield a number
    // then; 1.0 is a harmless divisor.
    const auto counter = [&](const char* name, const char* key) {
        const auto it = f.find(name);
        return it == f.end() ? 1.0 : it->second.counters.at(key);
    };
    show("BM_StockValueAtLastPurchase", "GetStkVal method 1 \"CL\" at the year's end", "under 1000 ms");
    show("BM_AverageRateOfEveryProduct", "GetAvgRate of every product", "under 5000 ms");
    show("BM_DailyRatesReplayingTheYear", "UpWTRate a line, the year in one transaction", "under 0.25 ms",
         counter("BM_DailyRatesReplayingTheYear", "lines"));
    show("BM_DailyRatesReplayingTheYearAtOnce", "UpWTRates of the year's lines, a line", "-",
         counter("BM_DailyRatesReplayingTheYearAtOnce", "lines"));
    return 0;
}
