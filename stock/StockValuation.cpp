/*
 * Builds the work rows behind the stock valuation and the moving-items reports, and the settings
 * that make a report show them. Both builders first read the products, quantities and rates for
 * the whole set under read transactions, then renew the caller's run and write one row per product
 * kept. The run id ties the steps together: it is stored in each row, and both TempTbl1Rows and
 * the selection formulas filter by it.
 */
#include "stock/StockValuation.h"

#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/BasisRates.h"

namespace stock {

namespace {

struct GroupProduct {
    std::int64_t id = 0, groupId = 0;
};
// The two lists run in step: ids[i] is the id of products[i]. The ids go to the set-wide lookups,
// while the products give the order and the group of the rows written.
struct GroupProducts {
    std::vector<GroupProduct> products;
    std::vector<std::int64_t> ids;
};

// The products of one group, or of all when groupId is 0, by name.
GroupProducts ProductsOfGroup(const db::Connection& cnMst, long long newId, long long groupId) {
    GroupProducts g;
    std::string sql = "SELECT PrdId, PrdGrpId FROM PrdMst WHERE NewId = ?";
    db::Params params = {newId};
    if (groupId != 0) {
        // The condition and its parameter are added together, so that placeholders and values stay
        // matched: group 7 gives two of each, group 0 one.
        sql += " AND PrdGrpId = ?";
        params.emplace_back(groupId);
    }
    // The id settles the order of products that share a name, so it is the same from run to run.
    sql += " ORDER BY PrdName, PrdId";
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) {
        g.products.push_back({rs[0].ToLong(), rs[1].ToLong()});
        g.ids.push_back(rs[0].ToLong());
    }
    return g;
}

}  // namespace

// The table and id column named here must be those of the inserts below, which put the run id into
// TempTbl1Id.
report::WorkRun TempTbl1WorkRun(long id) { return report::WorkRun("TempTbl1", "TempTbl1Id", {}, id); }

long BuildStkVal(const StkValCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    GroupProducts group;
    StockOfProducts stock;
    stock_sets::Figures rates;
    {
        // Both transactions stay open for all the reads and end with this block, before anything
        // is written to the work table.
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        group = ProductsOfGroup(ctx.cnMst, ctx.intNewId, c.groupId);
        const std::vector<std::int64_t>& ids = group.ids;
        // With no products the lookups are skipped, but the run is still renewed, so an empty
        // group gives a run without rows and not the rows of the last one.
        if (!ids.empty()) {
            stock = GetStocks(c.asOn, c.asOn, ids, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId);
            if (c.basis == RateBasis::RevisedPurchase) {
                // The valuation revises the last purchase's rate fields in turn.
                rates = stock_sets::RevisedLineRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.asOn, ids,
                                                     ValuationKinds::ReportPurchases);
                // Changes the rates in place. The revised basis does this step itself because it
                // does not go through RatesByBasis.
                FallBackToOpeningRates(rates, ids);
            } else {
                rates = RatesByBasis(c.basis, c.asOn, ids, ValuationKinds::ReportPurchases);
            }
            // The last resort below is for these three bases only. A product without a rate under
            // a sales basis is written with 0.
            const bool purchaseSide = c.basis == RateBasis::LastPurchase ||
                                      c.basis == RateBasis::MasterPurchase ||
                                      c.basis == RateBasis::RevisedPurchase;
            if (purchaseSide) {
                const auto last147 = stock_sets::LastLineRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.asOn,
                                                               ids, ValuationKinds::LastResort);
                // Looking up rates[id] adds a 0 for a product that has none, so a missing rate and
                // a rate of 0 are treated alike. If product 9 has no rate and its last-resort line
                // says 12.5, it gets 12.5; without such a line it stays at 0.
                for (const auto id : ids)
                    if (rates[id] == 0)
                        if (const auto r = last147.find(id); r != last147.end()) rates[id] = r->second;
            }
        }
    }
    return run.Renew(ctx.cnWork, [&](long runId) {
        // The 6 is the number of columns, and each Add must pass that many values in the order of
        // the column list.
        db::BatchInsert out(ctx.cnWork,
                            "INSERT INTO TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty)", 6);
        long step = 0;
        for (const auto& p : group.products) {
            const auto s = stock.find(p.id);
            const auto r = rates.find(p.id);
            // Products without stock or rate still get a row, with 0 in those places. TotQty is
            // always 0 here, as only MakeMovTable fills it.
            out.Add({runId, static_cast<long long>(p.groupId), static_cast<long long>(p.id),
                     s == stock.end() ? 0.0 : s->second, r == rates.end() ? 0.0 : r->second, 0.0});
            if (progress) progress(++step, static_cast<long>(group.products.size()));
        }
        out.Flush();
    });
}

long MakeMovTable(const MovCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    GroupProducts group;
    StockOfProducts received, issued, stock;
    stock_sets::Figures rates;
    {
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        group = ProductsOfGroup(ctx.cnMst, ctx.intNewId, c.groupId);
        const std::vector<std::int64_t>& ids = group.ids;
        if (!ids.empty()) {
            received = GetMoveQtys(c.from, c.to, ids, ctx.cnTrn, "REC", ctx.intNewId, ctx.intOldId);
            issued = GetMoveQtys(c.from, c.to, ids, ctx.cnTrn, "ISS", ctx.intNewId, ctx.intOldId);
            // Items that did not move are listed with their stock at the start of the period; fast
            // and slow ones with the stock at its end.
            stock = c.kind == MovingKind::Non
                        ? GetStocks(c.from, c.from, ids, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId)
                        : GetStocks(c.from, c.to, ids, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId);
            // Rates are taken at the end of the period for all three kinds. The extra last-resort
            // lookup of BuildStkVal is not made here, so the two reports can show different rates
            // for one product.
            rates = RatesByBasis(c.basis, c.to, ids, ValuationKinds::Purchases);
        }
    }
    // A product missing from a lookup counts as 0. Using find leaves the maps unchanged, where the
    // index operator would add entries.
    const auto figure = [](const std::map<std::int64_t, double>& figures, std::int64_t id) {
        const auto found = figures.find(id);
        return found == figures.end() ? 0.0 : found->second;
    };
    return run.Renew(ctx.cnWork, [&](long runId) {
        db::BatchInsert out(ctx.cnWork,
                            "INSERT INTO TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty)", 6);
        long step = 0;
        for (const auto& p : group.products) {
            // Compared and summed as the single-precision figures they were kept as.
            const float in = static_cast<float>(figure(received, p.id));
            const float outQty = static_cast<float>(figure(issued, p.id));
            // Counted before the skip below, so the progress reaches its maximum even when
            // products are left out.
            if (progress) progress(++step, static_cast<long>(group.products.size()));
            // Receipts and issues are tested one by one and not by their sum: 4 and -4 add up to
            // 0, yet the product did move.
            if (c.kind == MovingKind::Non && (in != 0 || outQty != 0)) continue;
            // The sum is made in single precision and only then widened. Receipts of 5 and issues
            // of 3 give a TotQty of 8.
            out.Add({runId, static_cast<long long>(p.groupId), static_cast<long long>(p.id),
                     figure(stock, p.id), figure(rates, p.id), static_cast<double>(in + outQty)});
        }
        // Has to come after the last Add and inside the callback, so that rows still held in the
        // batch belong to this run.
        out.Flush();
    });
}

std::vector<StkValRow> TempTbl1Rows(const db::Connection& cnWork, long runId) {
    std::vector<StkValRow> rows;
    db::Recordset rs;
    // The columns are selected in the order of the StkValRow members, because each row is filled
    // by position. A change to one needs the same change to the other.
    for (rs.Open(cnWork, "SELECT PrdGrpId, PrdId, BalQty, Rate, TotQty FROM TempTbl1 WHERE TempTbl1Id = ?",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back(
            {rs[0].ToLong(), rs[1].ToLong(), rs[2].ToDouble(), rs[3].ToDouble(), rs[4].ToDouble()});
    return rows;
}

report::ReportSettings StkValSettings(const kv::Date& asOn, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    // Limits the report to this run; the table can hold rows of other runs as well.
    s.SelectionFormula = "{tempTbl1.TempTbl1Id} = " + std::to_string(runId);
    s.Formulas[0] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[1] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[2] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[3] = "CompCity= '" + ctx.strCompCity + "'";
    s.Formulas[4] = "CompPin= '" + ctx.strCompZip + "'";
    // The formula's text is in single quotes that are part of the string, so the closing quote
    // after the date must stay.
    s.Formulas[5] = "RptHdng= 'Stock Valuation Report As On Date " + asOn.Format("dd/MM/yyyy") + "'";
    s.DataFiles[0] = ctx.strMstPath;
    s.DataFiles[1] = ctx.strMstPath;
    s.DataFiles[2] = ctx.strWorkPath;
    return s;
}

report::ReportSettings MovSettings(MovingKind kind, const kv::Date& from, const kv::Date& to, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{tempTbl1.TempTbl1Id} = " + std::to_string(runId);
    // Slots start at 1 here and at 0 in StkValSettings; slot 0 is left unset, so the two lists
    // cannot be swapped.
    s.Formulas[1] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + ctx.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + ctx.strCompZip + "'";
    const char* title = kind == MovingKind::Fast   ? "Fast Moving Items Report From "
                        : kind == MovingKind::Slow ? "Slow Moving Items Report From "
                                                   : "Non Moving Items Report From ";
    s.Formulas[6] = std::string("RptHdng= '") + title + from.Format("dd/MM/yyyy") + " To " +
                    to.Format("dd/MM/yyyy") + "'";
    // The sign gives the direction: totals of 8 and 2 come as 8, 2 for fast items and as 2, 8 for
    // slow ones. Non-moving items get no sort field, and their TotQty is 0 in each row anyway.
    if (kind == MovingKind::Fast) s.SortFields[0] = "-{TempTbl1.TotQty}";
    if (kind == MovingKind::Slow) s.SortFields[0] = "+{TempTbl1.TotQty}";
    s.DataFiles[0] = ctx.strMstPath;
    s.DataFiles[1] = ctx.strMstPath;
    s.DataFiles[2] = ctx.strWorkPath;
    return s;
}

}  // namespace stock
