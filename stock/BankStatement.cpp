/*
 * Works out a period's stock and optional rate for the products of chosen groups and stores them
 * as StkMnt rows for the report to print. Product ids, movements and rates are first read into
 * memory, the last two keyed by product id; the writer handed to Renew then joins them product by
 * product. The report settings take the run's id, so the run has to be built before they are asked
 * for.
 */
#include "stock/BankStatement.h"

#include <optional>
#include <span>

#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/BasisRates.h"

namespace stock {

namespace {

using stock_sets::Figures;

double BankOf(const Figures& f, std::int64_t id) {
    const auto it = f.find(id);
    return it == f.end() ? 0 : it->second;
}

std::vector<std::int64_t> GroupProducts(const std::vector<std::int64_t>& groups) {
    const auto& ctx = Ctx();
    std::string sql = "SELECT PrdId FROM PrdMst WHERE NewId = ?";
    db::Params params = {ctx.intNewId};
    // The list's values go into params after NewId, matching the order of the placeholders in the
    // text.
    AddInList(sql, params, "PrdGrpId", std::span<const std::int64_t>(groups));
    sql += " ORDER BY PrdId";
    std::vector<std::int64_t> ids;
    db::Recordset rs;
    for (rs.Open(ctx.cnMst, sql, params); !rs.Eof(); rs.MoveNext()) ids.push_back(rs[0].ToLong());
    return ids;
}

}  // namespace

long BuildBnkStkSt(const BnkStkCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    if (c.groupIds.empty()) return run.Renew(ctx.cnWork);
    std::vector<std::int64_t> ids;
    std::map<std::int64_t, stock_sets::Movement> moves;
    Figures rates;
    {
        // Both read transactions span the product list, the movements and the rates, so the
        // figures belong to one state of each file; they end before the work file is written.
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        ids = GroupProducts(c.groupIds);
        if (!ids.empty()) {
            moves = stock_sets::GetMovements(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, ids,
                                             {StockKinds::MovementReceipts, StockKinds::MovementIssues, {}});
            if (c.withRate) rates = RatesByBasis(c.basis, c.to, ids, ValuationKinds::Purchases);
        }
    }
    const StkMntCriteria filter{.closing = c.closing};
    return run.Renew(ctx.cnWork, [&](long id) {
        db::BatchInsert out(ctx.cnWork,
                            "INSERT INTO StkMnt (StkId, PrdId, OpQty, ClStk, RctQty, IsuQty, Rate)", 7);
        long step = 0;
        for (const auto p : ids) {
            if (progress) progress(++step, static_cast<long>(ids.size()));
            const auto it = moves.find(p);
            // A product with no movements is still put to the closing filter, with a default
            // Movement, rather than dropped here.
            const stock_sets::Movement m = it == moves.end() ? stock_sets::Movement{} : it->second;
            if (!ChkStkFilter(filter, m.closing)) continue;
            double rate = c.withRate ? BankOf(rates, p) : 0;
            // A margin of 10 turns a rate of 200 into 220; a product without a rate has 0 and
            // stays at 0.
            if (c.withRate && c.margin != 0) rate += rate * c.margin / 100;
            // The opening is worked back from the closing: closing 70, receipts 50 and issues 30
            // give 70 - 50 + 30 = 50.
            out.Add({id, static_cast<long long>(p), m.closing - m.receipts + m.issues, m.closing, m.receipts,
                     m.issues, rate});
        }
        out.Flush();
    });
}

std::string BnkStkLayout(bool withRate) { return withRate ? "rptBnkStVal.rpt" : "rptBnkStkSt.rpt"; }

report::ReportSettings BnkStkSettings(const BnkStkCriteria& c, long runId, std::int64_t sourceId,
                                      const std::string& sourceName) {
    return StkMntSettings({.from = c.from, .to = c.to, .sourceId = sourceId}, runId, sourceName);
}

}  // namespace stock
