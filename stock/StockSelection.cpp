/*
 * Builds stock movement rows in StkMnt for a typed product list or for ticked sub groups. Both
 * entry points first read candidate products from the master connection, then pass pointers to the
 * wanted ones, in output order, to WriteSelection. That function gathers movements and optional
 * figures for the whole set in advance, then filters and writes product by product inside one
 * renewed run. The list variant keeps the order of the list and writes no physical stock; the
 * group variant takes the products as they were read.
 */
#include "stock/StockSelection.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/WorkingContext.h"
#include "stock/BasisRates.h"
#include "stock/ProductSelection.h"

namespace stock {

namespace {

// This window's purchase list takes the kind 147 lines as purchases too.
constexpr std::int16_t kPurchases[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                       115, 117, 119, 121, 123, 134, 147, 150, 151, 170};

using SelProduct = SelectedProduct;

// The company's products, of the sub groups when given, of the source when one is chosen.
std::vector<SelProduct> Candidates(const StkMntCriteria& c, bool byGroups) {
    // With byGroups false the group ids are passed along but switched off, so products are limited
    // by company and source alone.
    const auto& ctx = Ctx();
    std::vector<SelProduct> products;
    ForSelectedProducts(ctx.cnMst, ctx.intNewId,
                        {.groupIds = c.groupIds, .byGroups = byGroups, .sourceId = c.sourceId},
                        [&](SelectedProduct&& p, db::Recordset&) { products.push_back(std::move(p)); });
    return products;
}

// A product without a figure counts as 0, so rates and physical counts need no entry for it.
double SelOf(const stock_sets::Figures& f, std::int64_t id) {
    const auto it = f.find(id);
    return it == f.end() ? 0 : it->second;
}

// The rows of the products in the order given, as one run.
long WriteSelection(const StkMntCriteria& c, const std::vector<const SelProduct*>& products, bool physical,
                    report::WorkRun& run, const RunProgress& progress) {
    // The pointers refer to the caller's vector, which must stay alive and unchanged until this
    // returns.
    auto& ctx = Ctx();
    std::vector<std::int64_t> ids;
    for (const auto* p : products) ids.push_back(p->id);
    std::map<std::int64_t, stock_sets::Movement> moves;
    stock_sets::Figures rates, counts;
    std::map<std::int64_t, std::string> locations;
    // With no products the queries are skipped, but the run is still renewed below and ends up
    // empty.
    if (!ids.empty()) {
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        moves = stock_sets::GetMovements(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, ids,
                                         {StockKinds::MovementReceipts, StockKinds::MovementIssues, {}});
        // The rate, physical count and location are fetched only when asked for. Otherwise their
        // maps stay empty and the row gets 0 or an empty text.
        if (c.value) rates = RatesByBasis(c.basis, c.to, ids, kPurchases);
        if (physical) counts = stock_sets::PhysicalStocks(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.to, ids);
        if (c.simple) locations = stock_sets::FirstFieldValues(ctx.cnMst, ctx.intNewId, ids);
    }
    return run.Renew(ctx.cnWork, [&](long id) {
        db::BatchInsert out(
            ctx.cnWork,
            "INSERT INTO StkMnt (StkId, PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, "
            "OpQty, ClStk, RctQty, IsuQty, Rate, DocId, MdlId, PhyStk)",
            16);
        long step = 0;
        for (const auto* p : products) {
            if (progress) progress(++step, static_cast<long>(products.size()));
            const auto it = moves.find(p->id);
            // A product without movements gets a zero record and is not skipped, so the filter
            // below still decides on it with a closing stock of 0.
            const stock_sets::Movement m = it == moves.end() ? stock_sets::Movement{} : it->second;
            if (!ChkStkFilter(c, m.closing)) continue;
            const auto loc = locations.find(p->id);
            // The opening quantity is worked back from the closing one: closing 12, receipts 5 and
            // issues 3 give 12 - 5 + 3 = 10. The values must keep the column order of the INSERT
            // above.
            out.Add({id, static_cast<long long>(p->id), p->name, p->code, p->subGroup, p->mainGroup,
                     loc == locations.end() ? std::string() : loc->second, p->unit,
                     m.closing - m.receipts + m.issues, m.closing, m.receipts, m.issues,
                     c.value ? SelOf(rates, p->id) : 0.0, 0, 0, physical ? SelOf(counts, p->id) : 0.0});
        }
        // Sends the rows still held in the batch while the run is being renewed; without it the
        // last ones could be missing.
        out.Flush();
    });
}

}  // namespace

// "12, x7,12,40" gives 12 and 40, or 12, 12 and 40 when eachOnce is false. An item must be a
// number to its last character, so "7a" is skipped, as is a number too large for 64 bits.
std::vector<std::int64_t> ParseProductList(std::string_view list, bool eachOnce) {
    std::vector<std::int64_t> ids;
    std::set<std::int64_t> seen;
    std::size_t start = 0;
    while (start <= list.size()) {
        // Without a further comma, find gives npos and the minimum turns it into the end of the
        // list. Start then becomes size + 1, which ends the loop.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = kv::Trim(std::string(list.substr(start, comma - start)));
        std::int64_t id = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
        // The insert into seen comes last on purpose: a failed item leaves id at 0, and recording
        // that would make a real 0 later in the list look like a duplicate.
        if (!item.empty() && ec == std::errc() && end == item.data() + item.size() &&
            (!eachOnce || seen.insert(id).second))
            ids.push_back(id);
        start = comma + 1;
    }
    return ids;
}

long BuildStkMntByPrd(const StkMntCriteria& c, std::string_view list, report::WorkRun& run,
                      const RunProgress& progress) {
    std::vector<SelProduct> candidates;
    {
        // The block ends this read transaction before WriteSelection opens its own on the same
        // connection.
        db::ReadTransaction readMst(Ctx().cnMst);
        candidates = Candidates(c, false);
    }
    std::map<std::int64_t, const SelProduct*> byId;
    // The map points into candidates, so that vector must not grow or be reordered from here on.
    for (const auto& p : candidates) byId[p.id] = &p;
    std::vector<const SelProduct*> listed;
    // Walking the list, not the map, keeps the user's order. Ids that are not among the
    // candidates, for instance those of another source, drop out silently.
    for (const auto id : ParseProductList(list))
        if (const auto it = byId.find(id); it != byId.end()) listed.push_back(it->second);
    return WriteSelection(c, listed, false, run, progress);
}

long BuildStkMntByGrp(const StkMntCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    // No ticked group means an empty run, not a run of the whole company's products.
    if (c.groupIds.empty()) return run.Renew(Ctx().cnWork);
    std::vector<SelProduct> products;
    {
        db::ReadTransaction readMst(Ctx().cnMst);
        products = Candidates(c, true);
    }
    std::vector<const SelProduct*> all;
    for (const auto& p : products) all.push_back(&p);
    // The true asks for the physical counts on the last day of the period, which the list variant
    // leaves at 0.
    return WriteSelection(c, all, true, run, progress);
}

}  // namespace stock
