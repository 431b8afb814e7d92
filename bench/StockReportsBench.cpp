// The stock reports over a generated company-year of 2,000 products with
// stock levels and a count on the last day for a tenth: the busiest product's
// year ledger, the busiest party's ledger of every product, the date-wise run
// of every product, the stock position, the bank statement and the movement
// by selection, each beside one set-based query of the same figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/BankStatement.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockPosition.h"
#include "stock/StockSelection.h"
#include "stock/StockValuation.h"
#include "tests/support/TestCompany.h"

namespace {

// Both days belong to the period. Queries that need an upper bound take the day after kTo with a
// strict less-than, so entries on the last day that carry a time are included.
const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    testing_support::TestCompany co;
    // These ids and the product list are worked out once, when the company is generated, so the
    // benchmarks can pick a heavy case without a search of their own.
    long long busiestProduct = 0, busiestParty = 0;
    std::vector<stock::TickedProduct> products;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.productGroups = 20,
                                                             .parties = 200,
                                                             .documents = bench_data::DocumentsOr(20000),
                                                             .stockLevels = true,
                                                             .lastDayCounts = true});
        db::Recordset rs;
        // Busiest means the most stock lines, not the largest quantity. On a tie SQLite decides
        // which product comes first.
        rs.Open(c.cnTrn, "SELECT PrdId FROM SF2 GROUP BY PrdId ORDER BY COUNT(*) DESC LIMIT 1");
        busiestProduct = rs[0].ToLong();
        // Party 0 is left out, as it would gather the documents without a party under one id and
        // could win the count.
        rs.Open(c.cnTrn,
                "SELECT SF1.PartyId FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE SF1.PartyId <> 0 "
                "GROUP BY SF1.PartyId ORDER BY COUNT(*) DESC LIMIT 1");
        busiestParty = rs[0].ToLong();
        // The list is in name order, and that order matters later: the selection by list passes
        // the products on in this sequence, and the list benchmark picks from the front of it.
        for (rs.Open(c.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 ORDER BY PrdName");
             !rs.Eof(); rs.MoveNext())
            products.push_back({rs[0].ToLong(), rs[1].ToString()});
        std::printf("Company-year: %d products, %d documents, %d stock lines\n", counts.products,
                    counts.documents, counts.stockLines);
    }
};

Company& TheCompany() {
    // Built on the first call and shared by the benchmarks after that. They write their runs into
    // its work tables, so each one removes its own rows when it is done.
    static Company company;
    return company;
}

// Turns kinds into the inside of an IN list, so 3 and 7 give the text 3,7. The entries are
// integers and need no quoting. An empty list gives an empty text, which SQLite takes as matching
// nothing.
std::string KindList(std::span<const std::int16_t> kinds) {
    std::string list;
    for (const auto k : kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    return list;
}

// The party's ledger beside its floor (bench/StockFloor.h's RunAgainstFloor):
// its lines in order with the balance summed over them by the stock lists in
// one query, the names of their products from one read, and the run's rows
// written.
void BM_BuildPrtyStkLdgr(benchmark::State& state) {
    const auto& c = TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    // The window sum gives the running balance of each product in date and document order: a
    // receipt of 10 and then an issue of 4 show 10 and 6. A kind in neither stock list adds 0, so
    // its line appears but leaves the balance as it was.
    const std::string sql =
        "SELECT SF2.PrdId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SUM(CASE WHEN "
        "SF1.DocId IN (" +
        KindList(StockKinds::StockReceipts) + ") THEN SF2.Qty WHEN SF1.DocId IN (" +
        KindList(StockKinds::StockIssues) +
        ") THEN -SF2.Qty ELSE 0 END) OVER (PARTITION BY SF2.PrdId ORDER BY SF1.DocDate, SF1.SF1Id, "
        "SF2.SF2Id) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1 "
        "AND "
        "SF1.PartyId = ? ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id";
    // The floor gets two separate reads because the stock lines and the product names are reached
    // through different connections, so one query cannot join them here. The callable returns the
    // run's id to say which rows the program wrote.
    bench_data::RunAgainstFloor(
        state,
        [&] {
            stock::BuildPrtyStkLdgr(
                {.from = kFrom, .to = kTo, .partyId = c.busiestParty, .partyName = "Busiest"}, run);
            return run.Id();
        },
        {{&Ctx().cnTrn, sql, {c.busiestParty}},
         {&Ctx().cnMst, "SELECT PrdId, PrdName, PrdCode FROM PrdMst WHERE NewId = 1", {}}},
        {"StkLdgr"}, "SLId");
    state.counters["rows"] = static_cast<double>(stock::StkLdgrRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildPrtyStkLdgr)->Unit(benchmark::kMillisecond)->UseRealTime();

// The date-wise run beside its floor: every product's day sums (received,
// issued and the stock's change) in product and day order from one grouped
// read, the running stock being a sum in memory, the products' names from one
// read, and the rows written.
void BM_BuildStkMntDtPrd(benchmark::State& state) {
    const auto& c = TheCompany();
    // Cutting the date to ten characters groups entries of one day together even when they carry
    // times. Received and issued go by the movement lists and the change by the stock lists, so a
    // kind that is only in a stock list still moves the stock without showing as received or
    // issued.
    const std::string sql =
        "SELECT SF2.PrdId, substr(SF1.DocDate, 1, 10) AS Day, SUM(CASE WHEN SF1.DocId IN (" +
        KindList(StockKinds::MovementReceipts) + ") THEN SF2.Qty ELSE 0 END), SUM(CASE WHEN SF1.DocId IN (" +
        KindList(StockKinds::MovementIssues) + ") THEN SF2.Qty ELSE 0 END), SUM(CASE WHEN SF1.DocId IN (" +
        KindList(StockKinds::StockReceipts) + ") THEN SF2.Qty WHEN SF1.DocId IN (" +
        KindList(StockKinds::StockIssues) +
        ") THEN -SF2.Qty ELSE 0 END) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = 1 "
        "AND "
        "SF1.OldId = 1 GROUP BY SF2.PrdId, Day ORDER BY SF2.PrdId, Day";
    bench_data::RunAgainstFloor(
        state,
        [&] {
            // This run has no id of its own: the builder takes no run, the rows are read back
            // without one and the table is emptied as a whole afterwards. The 0 returned merely
            // satisfies the callable's signature.
            stock::BuildStkMntDtPrd(kFrom, kTo, c.products);
            return 0L;
        },
        {{&Ctx().cnTrn, sql, {}}, {&Ctx().cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1", {}}},
        {"StkMntDtPrd"}, "StdId");
    state.counters["rows"] = static_cast<double>(stock::StkMntDtPrdRows(Ctx().cnWork).size());
    stock::DeleteStkMntDtPrd();
}
BENCHMARK(BM_BuildStkMntDtPrd)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::int64_t> AllGroups() {
    std::vector<std::int64_t> groups;
    // The 20 is the productGroups figure of the generated company, and the floors repeat it in
    // NamedProducts and in the BETWEEN range of their product queries. They have to change
    // together.
    for (int g = 1; g <= 20; ++g) groups.push_back(g);
    return groups;
}

// ---- the stock position and the movement by selection ----

using bench_data::BindText;
using bench_data::IdsOf;
using bench_data::Moved;
using bench_data::NamedProduct;
using bench_data::NamedProducts;
using bench_data::Received;
using bench_data::SameRows;
using bench_data::StockSums;
using bench_data::Text;

// The stock position's floor: the products, their stock at the year end from
// the sums, and a row a product written by one prepared insert as run -1.
long long PositionFloor(bench_data::StockFiles& f) {
    const auto products = NamedProducts(f.mst, 20);
    // The sums cover the whole year up to kTo, the same day the criteria give as asOn, so the
    // balance is that of the year end.
    const auto sums = StockSums(f.trn, IdsOf(products), kFrom, kTo);
    f.work.Run("BEGIN IMMEDIATE");
    // Removes what the previous pass wrote under -1 inside the same transaction, so each pass ends
    // with exactly one row a product.
    f.work.Run("DELETE FROM StkPos WHERE StkPosId = -1");
    sqlite3_stmt* wr = f.work.Bound(
        "INSERT INTO StkPos (StkPosId, PrdId, PrdCode, PrdName, PrdSubGrp, PrdMnGrp, BalStk, MinLevel, "
        "MaxLevel, "
        "Dificit, OverStk, DocId, MdlId, Unit) VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)");
    for (const NamedProduct& p : products) {
        // A product that never moved has no entry in the sums and gets a balance of 0. It is still
        // written, and with a minimum level above zero it shows a deficit of that whole level.
        const auto it = sums.find(p.id);
        const double b = it == sums.end() ? 0
                                          : it->second.opening + Moved(it->second, StockKinds::StockReceipts,
                                                                       StockKinds::StockIssues);
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, p.id);
        BindText(wr, 2, p.code);
        BindText(wr, 3, p.name);
        BindText(wr, 4, p.subGroup);
        BindText(wr, 5, p.mainGroup);
        sqlite3_bind_double(wr, 6, b);
        sqlite3_bind_double(wr, 7, p.minLevel);
        sqlite3_bind_double(wr, 8, p.maxLevel);
        // At most one of the two figures is above zero. With levels 10 and 50, a stock of 4 gives
        // a deficit of 6, 30 gives neither and 60 gives an excess of 10.
        sqlite3_bind_double(wr, 9, b < p.minLevel ? p.minLevel - b : 0);
        // The first test keeps the figures exclusive even where the maximum is below the minimum:
        // with minimum 10, maximum 0 and stock 4 the row shows a deficit of 6 and no excess.
        sqlite3_bind_double(wr, 10, b >= p.minLevel && b > p.maxLevel ? b - p.maxLevel : 0);
        BindText(wr, 11, p.unit);
        bench_data::RawStep(f.work.Handle(), wr);
    }
    f.work.Run("COMMIT");
    // The count is known without asking the database, as the loop writes one row for every
    // product.
    return static_cast<long long>(products.size());
}

// The movement by selection's floor: the products (of the sub groups, else
// those listed in the order given), their opening, closing, receipts and
// issues from the sums, the day's physical counts from one grouped read (of
// the sub groups' run), and a row a product written as run -1.
long long SelectionFloor(bench_data::StockFiles& f, const std::vector<std::int64_t>* listed) {
    // A null list means the run by sub groups. With a list, NamedProducts is given 0 in place of
    // the group count and the choice is made from its result below.
    const auto all = NamedProducts(f.mst, listed ? 0 : 20);
    std::vector<const NamedProduct*> products;
    if (listed) {
        // The map and the vector hold pointers into all, which is const and lives to the end of
        // the function, so they stay valid. Making all a temporary or changing it later would
        // leave them dangling.
        std::unordered_map<long long, const NamedProduct*> byId;
        for (const auto& p : all) byId.emplace(p.id, &p);
        // Walking the list and not the map keeps the caller's order. An id that is not among the
        // products is passed over without a row.
        for (const auto id : *listed)
            if (const auto it = byId.find(id); it != byId.end()) products.push_back(it->second);
    } else {
        for (const auto& p : all) products.push_back(&p);
    }
    std::vector<long long> ids;
    for (const NamedProduct* p : products) ids.push_back(p->id);
    const auto sums = StockSums(f.trn, ids, kFrom, kTo);
    std::unordered_map<long long, double> counts;
    // The counts are read for the sub groups' run alone. For a list the map stays empty, so every
    // row gets a physical stock of 0.
    if (!listed) {
        // The day is taken as a half-open range from kTo to the day after, which catches a count
        // stored with a time. Several counts of one product on that day are added together.
        sqlite3_stmt* st = f.trn.Bound(
            "SELECT PrdId, SUM(Qty) FROM PhysStk WHERE NewId = 1 AND OldId = 1 AND DocId = ? AND DocDate >= "
            "? AND "
            "DocDate < ? GROUP BY PrdId",
            {StockKinds::PhysicalStock, kTo.ToIso().substr(0, 10), kTo.AddDays(1).ToIso().substr(0, 10)});
        while (bench_data::RawStep(f.trn.Handle(), st))
            counts[sqlite3_column_int64(st, 0)] = sqlite3_column_double(st, 1);
    }
    f.work.Run("BEGIN IMMEDIATE");
    f.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
    sqlite3_stmt* wr = f.work.Bound(
        "INSERT INTO StkMnt (StkId, PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, OpQty, "
        "ClStk, "
        "RctQty, IsuQty, Rate, DocId, MdlId, PhyStk) VALUES (-1, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, 0, 0, 0, "
        "?)");
    for (const NamedProduct* p : products) {
        double closing = 0, in = 0, out = 0;
        if (const auto it = sums.find(p->id); it != sums.end()) {
            closing =
                it->second.opening + Moved(it->second, StockKinds::StockReceipts, StockKinds::StockIssues);
            in = Received(it->second, StockKinds::MovementReceipts);
            out = Received(it->second, StockKinds::MovementIssues);
        }
        const auto count = counts.find(p->id);
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, p->id);
        BindText(wr, 2, p->name);
        BindText(wr, 3, p->code);
        BindText(wr, 4, p->subGroup);
        BindText(wr, 5, p->mainGroup);
        BindText(wr, 6, p->unit);
        // The opening is worked back from the closing and not taken from the sums, so the row
        // balances in itself even where the movement and stock lists differ. A closing of 12 with
        // 10 in and 3 out gives an opening of 5.
        sqlite3_bind_double(wr, 7, closing - in + out);
        sqlite3_bind_double(wr, 8, closing);
        sqlite3_bind_double(wr, 9, in);
        sqlite3_bind_double(wr, 10, out);
        sqlite3_bind_double(wr, 11, count == counts.end() ? 0 : count->second);
        bench_data::RawStep(f.work.Handle(), wr);
    }
    f.work.Run("COMMIT");
    return static_cast<long long>(products.size());
}

// Figures that were added up are rounded before they are compared, since the order of addition can
// change their last bits. The two levels are compared exactly, as the floor writes them just as it
// read them.
const char* const kPositionColumns =
    "PrdId, PrdCode, PrdName, PrdSubGrp, PrdMnGrp, round(BalStk, 3), MinLevel, MaxLevel, round(Dificit, 3), "
    "round(OverStk, 3), Unit";
// Rate is compared without rounding because the selection floor writes a constant 0 there; a
// program run that filled in a rate would fail the check.
const char* const kSelectionColumns =
    "PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, round(OpQty, 3), round(ClStk, 3), "
    "round(RctQty, 3), round(IsuQty, 3), Rate, round(PhyStk, 3)";

// The stock position of every product beside its floor, checked once alike.
void BM_BuildStkPos(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkPosWorkRun();
    const stock::StkPosCriteria c{.asOn = kTo, .groupIds = AllGroups()};
    // The object outlives the measured passes, so the floor uses the same connections and
    // statements on each one and does not open them anew.
    bench_data::StockFiles files;
    stock::BuildStkPos(c, run);
    PositionFloor(files);
    if (!SameRows("StkPos", "StkPosId", kPositionColumns, run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    // Reached only when the rows agreed. A mismatch returns above with an error, so no timing is
    // reported against a floor that does different work.
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return stock::BuildStkPos(c, run); }, [&] { return PositionFloor(files); });
    state.counters["rows"] = static_cast<double>(stock::StkPosRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
    // The program's run was removed by its id on the line before; the floor's last pass still
    // stands under -1 and is removed here.
    files.work.Run("DELETE FROM StkPos WHERE StkPosId = -1");
}
BENCHMARK(BM_BuildStkPos)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bank statement's floor at the revised purchase rates: the products of
// the sub groups, their movement from the sums, each one's newest purchase
// line (of the whole year up to the day: the purchase headers newest first from
// their date index, their lines a hundred headers a read, until every product
// has its line), its net rate, else the first opening rate, raised by the
// margin, and a row a product written by one prepared insert as run -1.
long long BankFloor(bench_data::StockFiles& f, const stock::BnkStkCriteria& c) {
    std::vector<long long> ids;
    {
        // The range is the same 1 to 20 that AllGroups puts in the criteria. Only ids are read,
        // because the rows written below hold no names.
        sqlite3_stmt* st = f.mst.Bound(
            "SELECT PrdId FROM PrdMst WHERE NewId = 1 AND PrdGrpId BETWEEN 1 AND 20 ORDER BY PrdId");
        while (bench_data::RawStep(f.mst.Handle(), st)) ids.push_back(sqlite3_column_int64(st, 0));
    }
    const auto sums = StockSums(f.trn, ids, c.from, c.to);
    std::unordered_map<long long, double> newest;
    {
        // Holds the products whose purchase line has not been found yet. Its shrinking to nothing
        // is what ends the walk through the headers early.
        std::unordered_set<long long> missing(ids.begin(), ids.end());
        constexpr int kBatch = 100;
        std::string marks;
        // Builds the placeholders for a full batch. The first takes one character and each further
        // one three, so n of them fill 3n - 2 characters; that is how a shorter batch cuts its own
        // list from this text, 7 characters for 3 headers.
        for (int i = 0; i < kBatch; ++i) marks += i ? ", ?" : "?";
        // SQLite does not reorder the tables of a CROSS JOIN, so the lines of the given headers
        // are read first and each header is then looked up by its key. Missing amounts and
        // percentages count as 0.
        const std::string lines =
            "SELECT SPDet.SPId, SPDet.SPDetId, SPDet.PrdId, COALESCE(SPDet.Qty, 0), COALESCE(SPDet.Rate, 0), "
            "COALESCE(SPDet.Disc1Val, 0), COALESCE(SPDet.Disc2Val, 0), COALESCE(SP.DiscRate, 0), "
            "COALESCE(SP.STaxRate, 0), COALESCE(SP.AddOthRate, 0), COALESCE(SP.LessOthRate, 0) FROM SPDet "
            "CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SPDet.SPId IN (";
        std::vector<long long> batch;
        // Reads the lines of the collected headers, settles the newest line of each product still
        // missing, moves those rates to newest and empties the batch. It must run before newer
        // headers are forgotten, so batches are handled strictly in the order they were collected.
        const auto read = [&] {
            // The statement of a whole batch kept; the last, shorter one made once.
            sqlite3_stmt* st = batch.size() == kBatch
                                   ? f.trn.Bound(lines + marks + ")")
                                   : f.trn.Bound(lines + marks.substr(0, batch.size() * 3 - 2) + ")");
            // Headers come newest first, so a header's position in the batch stands for its age:
            // place 0 is the newest. Comparing places spares a second look at the dates.
            std::unordered_map<long long, int> place;
            for (std::size_t i = 0; i < batch.size(); ++i) {
                sqlite3_bind_int64(st, static_cast<int>(i) + 1, batch[i]);
                place.emplace(batch[i], static_cast<int>(i));
            }
            struct Best {
                int place;
                long long line;
                double rate;
            };
            std::unordered_map<long long, Best> best;
            while (bench_data::RawStep(f.trn.Handle(), st)) {
                const long long prd = sqlite3_column_int64(st, 2);
                // A product settled in an earlier batch is skipped, because that batch held newer
                // headers and nothing here can replace its line.
                if (!missing.count(prd)) continue;
                const Best b{place.at(sqlite3_column_int64(st, 0)), sqlite3_column_int64(st, 1), 0};
                auto [at, added] = best.try_emplace(prd, b);
                if (!added && std::tie(b.place, at->second.line) >= std::tie(at->second.place, b.line))
                    continue;
                // Stored with rate 0 first, which also wipes the rate of the line it replaces. If
                // the quantity is 0 no rate can be worked out and the 0 remains.
                at->second = b;
                const double qty = sqlite3_column_double(st, 3);
                if (qty != 0) {
                    // The percentages all apply to the same base and do not build on one another.
                    // For 10 units at 100 less 50 the base is 950; a discount of 10 and a tax of 5
                    // percent make 950 - 95 + 47.5 = 902.5, or 90.25 a unit.
                    const double base = qty * sqlite3_column_double(st, 4) - sqlite3_column_double(st, 5) -
                                        sqlite3_column_double(st, 6);
                    at->second.rate = (base - base * sqlite3_column_double(st, 7) / 100 +
                                       base * sqlite3_column_double(st, 8) / 100 +
                                       base * sqlite3_column_double(st, 9) / 100 -
                                       base * sqlite3_column_double(st, 10) / 100) /
                                      qty;
                }
            }
            // A product is settled by its newest line even when the rate came out as 0. It leaves
            // the missing set, no older purchase is sought, and the opening rate steps in later.
            for (const auto& [prd, b] : best) {
                newest.emplace(prd, b.rate);
                missing.erase(prd);
            }
            // Without this the next headers would be added to the old ones, the size would pass
            // the batch limit and the placeholders would no longer match.
            batch.clear();
        };
        // The header id breaks ties within a day, so of two purchases on the same date the one
        // with the higher id counts as newer. The place in the batch inherits this order.
        sqlite3_stmt* heads =
            f.trn.Bound("SELECT SPId FROM SP WHERE NewId = 1 AND OldId = 1 AND DocDate < ? AND DocId IN (" +
                            KindList(ValuationKinds::Purchases) + ") ORDER BY DocDate DESC, SPId DESC",
                        {c.to.AddDays(1).ToIso().substr(0, 10)});
        // The missing set is tested before the step, so no further header is fetched once every
        // product has its line. Otherwise the loop runs until the headers are used up.
        while (!missing.empty() && bench_data::RawStep(f.trn.Handle(), heads)) {
            batch.push_back(sqlite3_column_int64(heads, 0));
            if (batch.size() == kBatch) read();
        }
        // Handles what is left under a full batch: 250 headers make two reads of 100 here above
        // and one of 50. If the set ran empty the batch was just cleared and nothing is read.
        if (!batch.empty()) read();
        // The loop may stop while the statement still has rows to give. The reset ends that open
        // read, so it does not linger into the writing below or the next pass.
        sqlite3_reset(heads);
    }
    std::unordered_map<long long, double> opening;
    // Descending ids with overwriting leave the rate of the lowest OpStkId for each product, which
    // is what makes it the first opening rate.
    sqlite3_stmt* st =
        f.trn.Bound("SELECT PrdId, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 AND DocId IN (" +
                    KindList(ValuationKinds::Opening) + ") ORDER BY OpStkId DESC");
    while (bench_data::RawStep(f.trn.Handle(), st))
        opening[sqlite3_column_int64(st, 0)] = sqlite3_column_double(st, 1);
    f.work.Run("BEGIN IMMEDIATE");
    f.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
    sqlite3_stmt* wr = f.work.Bound(
        "INSERT INTO StkMnt (StkId, PrdId, OpQty, ClStk, RctQty, IsuQty, Rate) VALUES (-1, ?, ?, ?, ?, ?, "
        "?)");
    for (const long long id : ids) {
        double closing = 0, in = 0, out = 0;
        if (const auto it = sums.find(id); it != sums.end()) {
            closing =
                it->second.opening + Moved(it->second, StockKinds::StockReceipts, StockKinds::StockIssues);
            in = Received(it->second, StockKinds::MovementReceipts);
            out = Received(it->second, StockKinds::MovementIssues);
        }
        double rate = 0;
        if (const auto n = newest.find(id); n != newest.end()) rate = n->second;
        // Covers both a product without any purchase and one whose newest purchase gave no rate.
        // Without an opening row either, the rate stays 0.
        if (rate == 0)
            if (const auto o = opening.find(id); o != opening.end()) rate = o->second;
        // The margin is a percentage on whichever rate was found: 90.25 with a margin of 10
        // becomes 99.275. A rate of 0 stays 0.
        rate += rate * c.margin / 100;
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, id);
        // Opening is derived from closing less receipts plus issues, as in the selection floor.
        // The order must follow the placeholders two to six of the insert, the first being the
        // product.
        const double figures[] = {closing - in + out, closing, in, out, rate};
        for (int i = 0; i < 5; ++i) sqlite3_bind_double(wr, 2 + i, figures[i]);
        bench_data::RawStep(f.work.Handle(), wr);
    }
    f.work.Run("COMMIT");
    return static_cast<long long>(ids.size());
}

// The bank statement at the revised purchase rates beside its floor, checked once alike.
void BM_BuildBnkStkSt(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkMntWorkRun();
    // These criteria go to the program and to BankFloor alike. The floor takes only the dates and
    // the margin from them; the basis and the groups are built into its queries, so changing those
    // here needs a matching change there.
    const stock::BnkStkCriteria c{.from = kFrom,
                                  .to = kTo,
                                  .groupIds = AllGroups(),
                                  .withRate = true,
                                  .basis = stock::RateBasis::RevisedPurchase,
                                  .margin = 10};
    bench_data::StockFiles files;
    stock::BuildBnkStkSt(c, run);
    BankFloor(files, c);
    // The columns compared are just those BankFloor fills in. The names, codes and groups are left
    // out, since the floor's insert does not set them.
    if (!SameRows(
            "StkMnt", "StkId",
            "PrdId, round(OpQty, 3), round(ClStk, 3), round(RctQty, 3), round(IsuQty, 3), round(Rate, 4)",
            run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return stock::BuildBnkStkSt(c, run); }, [&] { return BankFloor(files, c); });
    state.counters["rows"] = static_cast<double>(stock::StkMntRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
    files.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
}
BENCHMARK(BM_BuildBnkStkSt)->Unit(benchmark::kMillisecond)->Iterations(5);

// The movement by selection (of the sub groups, with the day's counts; of a
// list of every product by name) beside its floor, checked once alike.
void Selection(benchmark::State& state, bool byList) {
    const auto& company = TheCompany();
    std::string list;
    std::vector<std::int64_t> listed;
    // One loop makes both forms of the list, the comma text for the program and the ids for the
    // floor, so the two sides name the same products in the same order.
    for (const auto& p : company.products) {
        list += (list.empty() ? "" : ",") + std::to_string(p.id);
        listed.push_back(p.id);
    }
    report::WorkRun run = stock::StkMntWorkRun();
    // The criteria for the list leave groupIds empty, because the products come from the text
    // passed beside them and not from sub groups.
    const stock::StkMntCriteria byGroups{.from = kFrom, .to = kTo, .groupIds = AllGroups()},
        all{.from = kFrom, .to = kTo};
    const auto program = [&] {
        return byList ? stock::BuildStkMntByPrd(all, list, run) : stock::BuildStkMntByGrp(byGroups, run);
    };
    bench_data::StockFiles files;
    program();
    // The pointer both carries the list and chooses the floor's mode, so it has to follow byList
    // here and again in the measured callable.
    SelectionFloor(files, byList ? &listed : nullptr);
    if (!SameRows("StkMnt", "StkId", kSelectionColumns, run.Id())) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program,
                             [&] { return SelectionFloor(files, byList ? &listed : nullptr); });
    state.counters["rows"] = static_cast<double>(stock::StkMntRows(Ctx().cnWork, run.Id()).size());
    run.Delete(Ctx().cnWork);
    files.work.Run("DELETE FROM StkMnt WHERE StkId = -1");
}

// The two wrappers exist because each registered benchmark is a function taking the state alone;
// the choice of mode is fixed here.
void BM_BuildStkMntByGrp(benchmark::State& state) { Selection(state, false); }
BENCHMARK(BM_BuildStkMntByGrp)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildStkMntByPrd(benchmark::State& state) { Selection(state, true); }
BENCHMARK(BM_BuildStkMntByPrd)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the ledgers of many products ----

// What a ledger run holds: its rows and their quantities.
struct LedgerTotals {
    long long rows = 0;
    double closing = 0, received = 0, issued = 0;
    // Row counts must match exactly, while the sums may differ by less than 0.01 because doubles
    // were added in different orders. Totals are compared, not single rows, so two errors that
    // cancel out in a sum would go unseen.
    bool operator==(const LedgerTotals& o) const {
        return rows == o.rows && std::fabs(closing - o.closing) < 0.01 &&
               std::fabs(received - o.received) < 0.01 && std::fabs(issued - o.issued) < 0.01;
    }
};

LedgerTotals LedgerRun(long long runId) {
    bench_data::RawStatements raw(Ctx().cnWork);
    // SUM over no rows gives null, which COALESCE turns into 0, so an empty run compares as zeros.
    // Rows with a null ClStk count as rows but add nothing to the closing sum.
    sqlite3_stmt* st = raw.Bound(
        "SELECT COUNT(*), COALESCE(SUM(ClStk), 0), COALESCE(SUM(RctQty), 0), COALESCE(SUM(IsuQty), 0) FROM "
        "StkLdgr WHERE SLId = ?",
        {runId});
    bench_data::RawStep(raw.Handle(), st);
    return {sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), sqlite3_column_double(st, 2),
            sqlite3_column_double(st, 3)};
}

// The floor of the group ledger of every product: the products, the kinds'
// directions, the parties' names and the opening stock each from one read,
// every line of the year from one ordered read, and a row a line (and an
// opening row a product with opening stock) with its running balance written
// by one prepared insert, all through plain SQLite. Writes run -1; its rows
// stay for the check and are deleted by the caller. With only, the ledger of
// that product alone.
// The statements of the four files, kept from run to run as the program keeps its own.
struct LedgerFiles {
    bench_data::RawStatements mst{Ctx().cnMst}, set{Ctx().cnDatSet}, trn{Ctx().cnTrn}, work{Ctx().cnWork};
};

// The value 0 for only means every product, so 0 cannot be asked for as a product. The return
// value is the number of rows written, opening rows included. Nothing is cleared first: rows left
// under -1 by an earlier call would be doubled.
long long LedgerTreeFloor(LedgerFiles& files, long long only = 0) {
    struct Product {
        std::string name;
        double opening = 0, rate = 0;
        bool rated = false;
    };
    // An ordered map is needed here. The lines arrive in order of product id, and the walk that
    // writes opening rows moves through this map in step with them.
    std::map<long long, Product> products;
    std::unordered_map<long long, std::string> parties;
    auto& [mst, set, trn, work] = files;
    {
        // The group range leaves out other products, and their lines are then skipped in the main
        // loop because they are not found in this map.
        sqlite3_stmt* st =
            only ? mst.Bound("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 AND PrdId = ?", {only})
                 : mst.Bound(
                       "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = 1 AND PrdGrpId BETWEEN 1 "
                       "AND 20");
        while (bench_data::RawStep(mst.Handle(), st))
            products[sqlite3_column_int64(st, 0)].name = Text(st, 1);
        st = mst.Bound("SELECT ActId, ActName FROM ActMst");
        while (bench_data::RawStep(mst.Handle(), st))
            parties.emplace(sqlite3_column_int64(st, 0), Text(st, 1));
    }
    // Returns a pointer so that an unknown party can be told apart from one with an empty name.
    // The text stays in the map and is not copied.
    const auto partyName = [&](long long id) -> const std::string* {
        const auto it = parties.find(id);
        return it == parties.end() ? nullptr : &it->second;
    };
    std::unordered_map<long long, int> directions;  // 1 in, -1 out
    {
        sqlite3_stmt* st = set.Bound("SELECT DocId, upper(trim(DocStkType)) FROM DocIdDef");
        while (bench_data::RawStep(set.Handle(), st)) {
            const std::string dir = Text(st, 1);
            // Anything other than IN or OUT, null included, gives 0. Lines of such a kind get a
            // row but do not move the balance. If an id appears twice, the first row read counts.
            directions.try_emplace(sqlite3_column_int64(st, 0), dir == "IN" ? 1 : dir == "OUT" ? -1 : 0);
        }
    }
    sqlite3_stmt* st =
        only ? trn.Bound(
                   "SELECT PrdId, Qty, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId = ? ORDER BY "
                   "OpStkId",
                   {only})
             : trn.Bound("SELECT PrdId, Qty, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 ORDER BY OpStkId");
    while (bench_data::RawStep(trn.Handle(), st))
        if (const auto p = products.find(sqlite3_column_int64(st, 0)); p != products.end()) {
            // Quantities of several opening rows are added, but the rate is that of the first by
            // OpStkId: 5 at 10 and 3 at 12 make an opening of 8 at 10. The rated flag marks the
            // first row even when its rate is 0.
            p->second.opening += sqlite3_column_double(st, 1);
            if (!p->second.rated) p->second.rate = sqlite3_column_double(st, 2);
            p->second.rated = true;
        }
    sqlite3_stmt* wr = work.Bound(
        "INSERT INTO StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, "
        "PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, TrnId, DocId, MdlId, DocUnitId, Unit) VALUES (-1, ?, "
        "?, "
        "?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '')");
    // The start value serves as a base for TempId; each row takes the next number, and taking the
    // base off at the end gives the number of rows. TempId also records the order in which the
    // rows were written.
    long long key = 100000000;
    const auto row = [&](long long prdId, const Product& p, const std::string& date, const std::string& no,
                         const std::string& type, const std::string& party, double closing, bool sided,
                         double in, double out, double rate) {
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, ++key);
        sqlite3_bind_int64(wr, 2, prdId);
        // SQLITE_STATIC tells SQLite not to copy the text, so each string must stay alive and
        // unchanged until the step. It does, because the step is made in this same call while the
        // caller's arguments still exist.
        sqlite3_bind_text(wr, 3, p.name.c_str(), static_cast<int>(p.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(wr, 4, date.c_str(), static_cast<int>(date.size()), SQLITE_STATIC);
        sqlite3_bind_text(wr, 5, no.c_str(), static_cast<int>(no.size()), SQLITE_STATIC);
        sqlite3_bind_text(wr, 6, type.c_str(), static_cast<int>(type.size()), SQLITE_STATIC);
        sqlite3_bind_text(wr, 7, party.c_str(), static_cast<int>(party.size()), SQLITE_STATIC);
        sqlite3_bind_double(wr, 8, p.opening);
        // A line whose kind has no direction gets null for its closing balance instead of
        // repeating the old one, so the closing sum used in the check passes over it.
        if (sided)
            sqlite3_bind_double(wr, 9, closing);
        else
            sqlite3_bind_null(wr, 9);
        sqlite3_bind_double(wr, 10, in);
        sqlite3_bind_double(wr, 11, out);
        sqlite3_bind_double(wr, 12, rate);
        bench_data::RawStep(work.Handle(), wr);
    };
    // Positions count here: the two dates fill the first two placeholders and the product, when
    // given, the third. The condition on SF2.PrdId is therefore added after the dates in the query
    // text.
    db::Params period{kFrom.ToIso().substr(0, 10), kTo.AddDays(1).ToIso().substr(0, 10)};
    if (only) period.emplace_back(only);
    // One product's lines first and their headers by key; the year's lines all in one pass.
    st = trn.Bound(
        "SELECT SF2.PrdId, SF1.PartyId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.DocId, SF2.Qty, SF2.Rate "
        "FROM SF2 " +
            std::string(only ? "CROSS" : "INNER") +
            " JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1 AND SF1.DocDate >= ? "
            "AND "
            "SF1.DocDate < ? AND SF1.DocId <> 147" +
            std::string(only ? " AND SF2.PrdId = ?" : "") +
            " ORDER BY SF2.PrdId, substr(SF1.DocDate, 1, 10), SF1.SF1Id, SF2.SrNo, SF2.SF2Id",
        period);
    // The empty string is a named variable so that the party name of a line without a known party
    // has something to take its value from.
    const std::string yearStart = kFrom.ToIso().substr(0, 10), none;
    work.Run("BEGIN IMMEDIATE");
    auto next = products.begin();
    double balance = 0;
    // Every product before prdId (all of them at the end) gets its opening row.
    const auto openUpTo = [&](long long prdId) {
        // The walk includes prdId itself, so when its lines begin the balance has been set to its
        // own opening, or to 0 if it has none. Products passed on the way that have no lines still
        // get their opening row; those with an opening of 0 get no row.
        for (; next != products.end() && next->first <= prdId; ++next) {
            balance = next->second.opening;
            if (next->second.opening != 0)
                row(next->first, next->second, yearStart, "", "OPST", "Opening Stock", balance, true, 0, 0,
                    next->second.rate);
        }
    };
    long long current = -1;
    const Product* product = nullptr;
    while (bench_data::RawStep(trn.Handle(), st)) {
        const long long prdId = sqlite3_column_int64(st, 0);
        if (prdId != current) {
            // Must come before the first line of the product is written, both to put the opening
            // row ahead of it and to drop the balance carried over from the previous product.
            openUpTo(prdId);
            current = prdId;
            const auto p = products.find(prdId);
            product = p == products.end() ? nullptr : &p->second;
        }
        // The line belongs to a product outside the chosen set. It is skipped before the balance
        // is touched.
        if (!product) continue;
        const int kind = sqlite3_column_int(st, 5);
        const std::string type(GetDocType(static_cast<std::int16_t>(kind)).code());
        const std::string upper = kv::ToUpper(kv::Trim(type));
        const std::string* named = nullptr;
        // The tests run from the document type to the kind number and last to the party, so an
        // excess shows its fixed text even when it names a party. The reference keeps the
        // resulting temporary alive for the rest of the loop body, which the uncopied binding in
        // row depends on.
        const std::string& party = upper == "EXST"              ? std::string("Excess of Stock")
                                   : upper == "SHST"            ? std::string("Shortage of Stock")
                                   : kind == 179 || kind == 181 ? std::string("Issue to production")
                                   : kind == 180 || kind == 182 ? std::string("Receive from production")
                                   : (named = partyName(sqlite3_column_int64(st, 1))) ? *named
                                                                                      : none;
        const double qty = sqlite3_column_double(st, 6);
        const auto dir = directions.find(kind);
        const int d = dir == directions.end() ? 0 : dir->second;
        // The direction is 1, -1 or 0, so one line serves receipts, issues and neutral kinds. From
        // 8, a receipt of 5 gives 13, an issue of 4 then gives 9, and a neutral line leaves 9.
        balance += d * qty;
        // The number is the prefix, a blank and the document number, so prefix B and number 7 read
        // as B 7. The quantity goes to the received or the issued column by its direction, and a
        // neutral line shows 0 in both.
        row(prdId, *product, Text(st, 2).substr(0, 10),
            Text(st, 3) + " " + std::to_string(sqlite3_column_int64(st, 4)), type, party, balance, d != 0,
            d > 0 ? qty : 0, d < 0 ? qty : 0, sqlite3_column_double(st, 7));
    }
    // The largest possible id drives the walk to the end of the map, so products after the last
    // line, or all of them if there were no lines, still get their opening rows. It belongs before
    // the commit.
    openUpTo(std::numeric_limits<long long>::max());
    work.Run("COMMIT");
    return key - 100000000;
}

void DeleteLedgerFloor(LedgerFiles& files) { files.work.Run("DELETE FROM StkLdgr WHERE SLId = -1"); }

// The floor's rows, checked against the program's run, then deleted.
bool SameAsFloor(long long runId, LedgerFiles& files, long long only = 0) {
    LedgerTreeFloor(files, only);
    // Both totals are taken while the two runs stand in the table, so the program's run must have
    // been built before this is called and the delete must follow the comparison.
    const bool same = LedgerRun(runId) == LedgerRun(-1);
    DeleteLedgerFloor(files);
    return same;
}

// The busiest product's ledger beside its floor, checked once alike.
void BM_BuildStkLdgr(benchmark::State& state) {
    const auto& c = TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    const stock::LedgerCriteria criteria{.from = kFrom, .to = kTo, .prdId = c.busiestProduct};
    stock::BuildStkLdgr(criteria, run);
    LedgerFiles files;
    // Counted before the measured passes for the counter at the end, from the same run that the
    // check uses.
    const long long rows = LedgerRun(run.Id()).rows;
    if (!SameAsFloor(run.Id(), files, c.busiestProduct)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return stock::BuildStkLdgr(criteria, run); },
        [&] {
            // The delete belongs to the measured pass because LedgerTreeFloor does not clear old
            // rows itself. Without it the second pass would write a second copy under -1 and the
            // table would grow with each one.
            const long long t = LedgerTreeFloor(files, c.busiestProduct);
            DeleteLedgerFloor(files);
            return t;
        });
    state.counters["rows"] = static_cast<double>(rows);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkLdgr)->Unit(benchmark::kMillisecond)->Iterations(5);

// The group ledger of every product beside its floor, checked once alike.
void BM_BuildStkLdgrGrp(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::StkLdgrWorkRun();
    // The run is built from the sub groups, while the floor's query selects the same products by
    // the range 1 to 20. The check compares their totals over all products.
    stock::BuildStkLdgrGrp(kFrom, kTo, AllGroups(), run);
    LedgerFiles files;
    const long long rows = LedgerRun(run.Id()).rows;
    // Left without a product, so the floor writes the ledger of every product and not of the
    // busiest one alone.
    if (!SameAsFloor(run.Id(), files)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return stock::BuildStkLdgrGrp(kFrom, kTo, AllGroups(), run); },
        [&] {
            const long long t = LedgerTreeFloor(files);
            DeleteLedgerFloor(files);
            return t;
        });
    state.counters["rows"] = static_cast<double>(rows);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkLdgrGrp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list window's lines of a 40,000-row run, read from the work table.
void BM_StkLdgrListFill(benchmark::State& state) {
    const auto& company = TheCompany();
    // The number of lines a product has is fetched beforehand so that the size of the run can be
    // estimated without building it.
    std::map<long long, long> lines;
    db::Recordset rs;
    for (rs.Open(Ctx().cnTrn, "SELECT PrdId, COUNT(*) FROM SF2 GROUP BY PrdId"); !rs.Eof(); rs.MoveNext())
        lines[rs[0].ToLong()] = static_cast<long>(rs[1].ToLong());
    std::vector<std::int64_t> picked;
    long rows = 0;
    // Products are added whole until the estimate reaches 40,000, so the last one can carry it
    // past that. The extra 1 a product allows for its opening row. With fewer lines in the
    // company, every product is taken.
    for (const auto& p : company.products) {
        if (rows >= 40000) break;
        picked.push_back(p.id);
        rows += lines[p.id] + 1;
    }
    report::WorkRun run = stock::StkLdgrWorkRun();
    stock::BuildStkLdgrSel(kFrom, kTo, picked, run);
    std::size_t filled = 0;
    // Beside its floor: the run's rows in the tree's order through plain
    // SQLite, laid out as the list lays them (group, sub group and product
    // headings, each row's cells, the totals after), checked once to give the
    // list's lines, each line's particulars in order.
    bench_data::RawStatements work(Ctx().cnWork);
    std::vector<std::string> particulars;
    std::string text;
    // Lays out the run into text and particulars and returns the number of lines. It clears both
    // first, so the check and each measured pass start from nothing.
    const auto floor = [&] {
        particulars.clear();
        text.clear();
        // TempId comes last in the order and keeps the rows of one product in the sequence in
        // which the ledger was written; the names before it bring the groups and products
        // together.
        sqlite3_stmt* st = work.Bound(
            "SELECT PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, PartyName, OpQty, RctQty, "
            "IsuQty, Rate, ClStk, TrnId, DocId, MdlId FROM StkLdgr WHERE SLId = ? ORDER BY PrdMnGrp, "
            "PrdSubGrp, "
            "PrdName, TempId",
            {run.Id()});
        const auto capitals = [](const std::string& v) { return kv::ToUpper(kv::Trim(v)); };
        const auto cell = [&](double v) {
            char digits[32];
            text += '\t';
            // A figure of zero or less gives an empty cell: the tab is written and no digits
            // follow. Positive figures are rounded to whole units.
            if (v > 0)
                text.append(digits, std::to_chars(digits, digits + 32, v, std::chars_format::fixed, 0).ptr);
        };
        const auto put = [&](const std::string& p) {
            particulars.push_back(p);
            text += p;
            text += '\n';
        };
        const auto total = [&](const char* caption, double rct, double isu) {
            put(caption);
            cell(rct);
            cell(isu);
        };
        long long product = 0;
        std::string subGroup, mainGroup;
        double prdRct = 0, prdIsu = 0, subRct = 0, subIsu = 0, mainRct = 0, mainIsu = 0;
        // All three start pending so that the first row prints its main group, sub group and
        // product headings, and shown keeps totals and the blank line from coming before them.
        bool mainPending = true, subPending = true, productPending = true, shown = false;
        // The totals a row closes, seen from the next row (or none after the last).
        const auto close = [&](const long long* nextProduct, const std::string& nextMain,
                               const std::string& nextSub) {
            // Products are told apart by id and not by name. A null pointer stands for the end of
            // the run and always closes the product.
            if (!nextProduct || *nextProduct != product) {
                total("Product Total", prdRct, prdIsu);
                prdRct = prdIsu = 0;
                productPending = true;
            }
            // The answer is kept before the sub group is dealt with, because a change of main
            // group ends the sub group as well, even if the next one bears the same name. Totals
            // come from the inside out: product, sub group, main group.
            const bool mainChanges = nextMain != capitals(mainGroup);
            if (mainChanges || nextSub != capitals(subGroup)) {
                total("Sub Group Total", subRct, subIsu);
                subRct = subIsu = 0;
                subPending = true;
            }
            if (mainChanges) {
                total("Main Group Total", mainRct, mainIsu);
                mainRct = mainIsu = 0;
                mainPending = true;
            }
        };
        while (bench_data::RawStep(work.Handle(), st)) {
            const long long prdId = sqlite3_column_int64(st, 0);
            const std::string sub = bench_data::Text(st, 2), main = bench_data::Text(st, 3);
            // Closing comes before the headings and before this row's figures are added, so the
            // totals hold the finished product's rows and nothing of the new one.
            if (shown) close(&prdId, capitals(main), capitals(sub));
            if ((mainPending || subPending || productPending) && shown) put(" ");
            // The assignment inside the call stores the trimmed name as the current group and
            // prints it at the same time. close later compares it in capitals, so a change of case
            // alone does not end a group.
            if (mainPending) put(mainGroup = kv::Trim(main));
            if (subPending) put(subGroup = kv::Trim(sub));
            if (productPending) {
                product = prdId;
                put(kv::Trim(bench_data::Text(st, 1)));
            }
            mainPending = subPending = productPending = false;
            // The date as dd/MM/yyyy from the stored yyyy-mm-dd.
            const std::string date = bench_data::Text(st, 4), type = bench_data::Text(st, 6);
            // A stored 2024-09-01 is turned into 01/09/2024. A text shorter than ten characters
            // leaves the cell empty, which also keeps substr from being asked for a position past
            // its end.
            if (date.size() >= 10)
                text += date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4);
            text += '\t';
            text += bench_data::Text(st, 5);
            text += '\t';
            text += type;
            const double op = sqlite3_column_double(st, 8), rct = sqlite3_column_double(st, 9),
                         isu = sqlite3_column_double(st, 10), rate = sqlite3_column_double(st, 11);
            // Pushed directly and not through put, since put would end the line and this name
            // stands in the middle of it, with more cells to follow.
            particulars.push_back(kv::Trim(bench_data::Text(st, 7)));
            text += '\t';
            text += particulars.back();
            // An opening row shows its opening quantity in the receipt column, because its own
            // receipt is 0. The totals below add the receipt, so the opening does not enter them.
            cell(capitals(type) == "OPST" ? op : rct);
            // The rate appears on one side only: beside the issue when there is an issued
            // quantity, otherwise beside the receipt. The other cell is handed 0 and stays empty.
            cell(isu != 0 ? 0 : rate);
            cell(isu);
            cell(isu != 0 ? rate : 0);
            cell(sqlite3_column_double(st, 12));
            for (int c : {13, 14, 15}) {
                text += '\t';
                text += std::to_string(sqlite3_column_int64(st, c));
            }
            text += '\n';
            prdRct += rct, subRct += rct, mainRct += rct;
            prdIsu += isu, subIsu += isu, mainIsu += isu;
            shown = true;
        }
        // After the last row nothing is left to compare with, so the null product and the empty
        // names close the groups still open. An empty run has none and gives no lines.
        if (shown) close(nullptr, "", "");
        return particulars.size();
    };
    const auto listed = stock::StkLdgrListLines(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id()));
    floor();
    // An empty list is refused, so the check cannot pass on two results that both hold nothing.
    // The sizes are compared before the loop uses one index for both.
    bool same = listed.size() == particulars.size() && !listed.empty();
    for (std::size_t i = 0; same && i < listed.size(); ++i) {
        const std::string& p = listed[i].cells[3];
        // The list shows a single blank where a row has no particulars, while the floor keeps an
        // empty text. The two count as the same; any other difference fails the check.
        same = p == particulars[i] || (p == " " && particulars[i].empty());
    }
    if (!same) {
        std::printf("list: program %zu lines, floor %zu\n", listed.size(), particulars.size());
        state.SkipWithError("the floor's lines are not the list's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            // The rows are read from the work table again on each pass, as the floor's query does,
            // and the count is kept outside for the counter below.
            filled = stock::StkLdgrListLines(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id())).size();
            return filled;
        },
        floor);
    state.counters["rows"] = static_cast<double>(stock::StkLdgrTreeRows(Ctx().cnWork, run.Id()).size());
    state.counters["lines"] = static_cast<double>(filled);
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_StkLdgrListFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the stock valuation ----

// What a valuation run holds: its rows, their quantity and their value.
struct ValTotals {
    long long rows = 0;
    double qty = 0, value = 0;
    bool operator==(const ValTotals& o) const {
        // Values may differ by less than 1 but quantities by less than 0.01, since each value is a
        // quantity times a rate and small differences grow when many such products are added.
        return rows == o.rows && std::fabs(qty - o.qty) < 0.01 && std::fabs(value - o.value) < 1;
    }
};

ValTotals ValRun(long long runId) {
    bench_data::RawStatements raw(Ctx().cnWork);
    // The value is worked out in the query from the stored quantity and rate, so the program's run
    // and the floor's go through the same arithmetic. For an empty run COALESCE turns the null
    // sums into 0.
    sqlite3_stmt* st = raw.Bound(
        "SELECT COUNT(*), COALESCE(SUM(BalQty), 0), COALESCE(SUM(BalQty * Rate), 0) FROM TempTbl1 WHERE "
        "TempTbl1Id = ?",
        {runId});
    bench_data::RawStep(raw.Handle(), st);
    return {sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)};
}

// The floor of the valuation at the last purchase: the products from one
// read of the masters, each one's closing stock from the stock sums, its
// newest purchase line (else its newest line of the last resort, else its
// first opening rate) kept from one unsorted read of the lines, and a row a
// product written by one prepared insert, all through plain SQLite. Writes
// run -1; its rows stay for the check and are deleted by the caller.
ValTotals ValuationFloor() {
    auto& ctx = Ctx();
    // The first day no longer counted. Used with a strict less-than, it lets in purchases of the
    // last day whatever time is stored with them.
    const std::string to = kTo.AddDays(1).ToIso().substr(0, 10);
    struct Product {
        long long id, group;
    };
    std::vector<Product> products;
    {
        bench_data::RawStatements mst(ctx.cnMst);
        // There is no group condition, unlike in the other floors: the valuation covers every
        // product with NewId 1, and the group is carried along for the row.
        sqlite3_stmt* st =
            mst.Bound("SELECT PrdId, PrdGrpId FROM PrdMst WHERE NewId = 1 ORDER BY PrdName, PrdId");
        while (bench_data::RawStep(mst.Handle(), st))
            products.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)});
    }
    bench_data::RawStatements trn(ctx.cnTrn);
    std::unordered_map<long long, double> stock, opening;
    std::vector<long long> ids;
    for (const Product& p : products) ids.push_back(p.id);
    // Products without an entry in the sums are simply not in the map. The lookup at the end gives
    // 0 for them, so they still get a row.
    for (const auto& [id, sum] : StockSums(trn, ids, kFrom, kTo))
        stock[id] = sum.opening + Moved(sum, StockKinds::StockReceipts, StockKinds::StockIssues);
    sqlite3_stmt* st = nullptr;
    st = trn.Bound("SELECT PrdId, Rate FROM OpStk WHERE NewId = 1 AND OldId = 1 AND DocId IN (" +
                   KindList(ValuationKinds::Opening) + ") ORDER BY OpStkId DESC");
    // Overwriting in descending id order leaves the rate of the first opening row for each
    // product.
    while (bench_data::RawStep(trn.Handle(), st))
        opening[sqlite3_column_int64(st, 0)] = sqlite3_column_double(st, 1);
    struct Newest {
        std::string day;
        long long doc = 0, line = 0;
        double rate = 0;
    };
    // The two groups of kinds are kept apart although one query reads both, because a line of the
    // last resort must not beat a purchase merely by being newer.
    std::unordered_map<long long, Newest> purchase, resort;
    const std::set<long long> purchases(std::begin(ValuationKinds::ReportPurchases),
                                        std::end(ValuationKinds::ReportPurchases));
    st = trn.Bound(
        "SELECT SPDet.PrdId, SP.DocDate || '', SP.SPId, SPDet.SPDetId, SP.DocId, SPDet.Rate FROM SPDet INNER "
        "JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.NewId = 1 AND SP.OldId = 1 AND SP.DocDate < ? AND SP.DocId "
        "IN (" +
            KindList(ValuationKinds::ReportPurchases) + "," + KindList(ValuationKinds::LastResort) + ")",
        {to});
    while (bench_data::RawStep(trn.Handle(), st)) {
        const long long kind = sqlite3_column_int64(st, 4);
        // The kind chooses the map, and a product seen for the first time gets an entry with an
        // empty day. Any real date sorts after an empty text, so that entry gives way to the first
        // dated line.
        Newest& n = (purchases.count(kind) ? purchase : resort)[sqlite3_column_int64(st, 0)];
        // SQLite owns this text and may release it on the next step. It is used within this pass
        // of the loop only, and the assignment below copies it into the entry.
        const auto* day = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const long long doc = sqlite3_column_int64(st, 2), line = sqlite3_column_int64(st, 3);
        const int c = n.day.compare(day ? day : "");
        // A later day wins; on the same day the higher document wins, and within a document the
        // higher line. An equal key keeps the entry that is there.
        if (c > 0 || (c == 0 && std::tie(n.doc, n.line) >= std::tie(doc, line))) continue;
        n = {day ? day : "", doc, line, sqlite3_column_double(st, 5)};
    }
    bench_data::RawStatements work(ctx.cnWork);
    sqlite3_stmt* wr = work.Bound(
        "INSERT INTO TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty) VALUES (-1, ?, ?, ?, ?, "
        "0)");
    const auto of = [](const auto& m, long long id) {
        const auto it = m.find(id);
        return it == m.end() ? 0.0 : it->second;
    };
    work.Run("BEGIN IMMEDIATE");
    for (const Product& p : products) {
        const auto bought = purchase.find(p.id);
        double rate = bought == purchase.end() ? 0 : bought->second.rate;
        // The order in the code is the newest purchase, then the opening rate, then the newest
        // line of the last resort. A rate of 0 counts as none at each step, so a purchase at 0
        // leads on to the opening rate. If all three fail, the rate stays 0.
        if (rate == 0) rate = of(opening, p.id);
        if (rate == 0)
            if (const auto last = resort.find(p.id); last != resort.end()) rate = last->second.rate;
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, p.group);
        sqlite3_bind_int64(wr, 2, p.id);
        sqlite3_bind_double(wr, 3, of(stock, p.id));
        sqlite3_bind_double(wr, 4, rate);
        bench_data::RawStep(work.Handle(), wr);
    }
    work.Run("COMMIT");
    // The totals are read back from the table and not added up in memory, so the check sees what
    // was really stored. This read is therefore part of each measured pass of the floor.
    return ValRun(-1);
}

void DeleteValuationFloor() {
    bench_data::RawStatements(Ctx().cnWork).Run("DELETE FROM TempTbl1 WHERE TempTbl1Id = -1");
}

// The valuation at the last purchase beside its floor, checked once alike.
void BM_BuildStkVal(benchmark::State& state) {
    TheCompany();
    report::WorkRun run = stock::TempTbl1WorkRun();
    stock::BuildStkVal({.asOn = kTo, .basis = stock::RateBasis::LastPurchase}, run);
    const ValTotals program = ValRun(run.Id());
    const ValTotals floor = ValuationFloor();
    // The rows are removed as soon as their totals are in hand and before the comparison, so
    // neither outcome of the check leaves them in the table.
    DeleteValuationFloor();
    if (!(program == floor)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] { return stock::BuildStkVal({.asOn = kTo, .basis = stock::RateBasis::LastPurchase}, run); },
        [] {
            // Each pass deletes its own rows, since ValuationFloor does not clear run -1 before
            // writing; a second pass on top of the first would double the counts and sums.
            const ValTotals t = ValuationFloor();
            DeleteValuationFloor();
            return t.rows;
        });
    run.Delete(Ctx().cnWork);
}
BENCHMARK(BM_BuildStkVal)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
