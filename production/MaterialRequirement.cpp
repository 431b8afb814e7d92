/*
 * Builds the material requirement in two steps over work tables that share one run id.
 * BuildRqmtRun reads what a link offers and what has been drawn from it, nets the two per product,
 * and writes the documents to TrnTmp and their pending lines to TrnDetTmp. ExplodeRqmt reads those
 * lines back for the chosen documents, walks down the bills of material in memory and replaces the
 * run's TrnDet2 rows, so it needs a run built first. Both gather their figures before they insert.
 * The settings functions at the end point the report layouts at the same run id.
 */
#include "production/MaterialRequirement.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Boms.h"
#include "rules/Links.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "shell/WorkingContext.h"

namespace production {

namespace {

// The orders and schedules a link offers in the period; DocType '2' an order, '3' a schedule.
constexpr const char* kOffered =
    "FROM LnkNew1 WHERE LnkNew1.AgQDefId = ? AND trim(LnkNew1.DocType) IN ('2', '3') AND "
    "Format(LnkNew1.DocDate, 'yyyyMMdd') >= ? AND Format(LnkNew1.DocDate, 'yyyyMMdd') <= ?";

// key is the link's own row and trnId the order or schedule behind it. Offers and orders are
// looked up by key, drawn quantities by trnId with the schedule flag, so the two must not be
// swapped.
struct Offered {
    long key = 0;
    bool schedule = false;
    long trnId = 0;
    std::string docPref;
    db::Value docNo, docDate;
};

// rated marks that a first line was seen. A rate of 0 cannot serve as that mark: a first line may
// itself be priced 0 and must still keep later lines from replacing its rate.
struct Offer {
    double qty = 0, rate = 0;
    bool rated = false;
};

// The values follow the three placeholders of kOffered in order. The dates go in as text with the
// year first, so comparing text compares days, and both ends of the period are included.
db::Params OfferedParams(const RqmtCriteria& c) {
    return {static_cast<long long>(c.agQDefId), c.from.Format("yyyyMMdd"), c.asOn.Format("yyyyMMdd")};
}

// The order by LnkNew1Id carries through BuildRqmtRun: it decides which row gets which TrnId and
// the order of the returned list.
std::vector<Offered> ReadOffered(const db::Connection& cn, const RqmtCriteria& c) {
    std::vector<Offered> rows;
    db::Recordset rs;
    for (rs.Open(cn,
                 std::string("SELECT LnkNew1Id, DocType, TrnId, DocPref, DocNo, DocDate ") + kOffered +
                     " ORDER BY LnkNew1Id",
                 OfferedParams(c));
         !rs.Eof(); rs.MoveNext())
        rows.push_back({.key = static_cast<long>(rs[0].ToLong()),
                        .schedule = kv::Trim(rs[1].ToString()) == "3",
                        .trnId = static_cast<long>(rs[2].ToLong()),
                        .docPref = rs[3].ToString(),
                        .docNo = rs[4].value(),
                        .docDate = rs[5].value()});
    return rows;
}

// Offered row -> product -> its sum and the first line's rate, in one read.
std::map<long, std::map<long, Offer>> ReadOffers(const db::Connection& cn, const RqmtCriteria& c) {
    // The subquery reuses kOffered with the same parameters, so these lines belong to the
    // documents ReadOffered gives. Sorting by SrNo makes "the first line's rate" definite.
    std::map<long, std::map<long, Offer>> offers;
    db::Recordset rs;
    for (rs.Open(
             cn,
             std::string("SELECT LnkNew2.LnkNew1Id, LnkNew2.PrdId, LnkNew2.Qty, LnkNew2.Rate FROM LnkNew2 "
                         "WHERE LnkNew2.LnkNew1Id IN (SELECT LnkNew1Id ") +
                 kOffered + ") ORDER BY LnkNew2.LnkNew1Id, LnkNew2.SrNo, LnkNew2.LnkNew2Id",
             OfferedParams(c));
         !rs.Eof(); rs.MoveNext()) {
        // The first access creates a zeroed Offer. Two lines of one product, 10 at 5.00 and then 4
        // at 6.00, end as quantity 14 at rate 5.00.
        Offer& o = offers[static_cast<long>(rs[0].ToLong())][static_cast<long>(rs[1].ToLong())];
        o.qty += rs[2].ToDouble();
        if (!o.rated) o.rate = rs[3].ToDouble();
        o.rated = true;
    }
    return offers;
}

// (base key, schedule, product) -> drawn by documents dated up to asOn, in one read.
std::map<std::tuple<long, bool, long>, double> ReadDrawn(const db::Connection& cn, const RqmtCriteria& c) {
    // The schedule flag is part of the key because an order and a schedule come from different
    // tables and may have the same key. The query has no lower date, so what was drawn before the
    // period also reduces what is pending.
    std::map<std::tuple<long, bool, long>, double> drawn;
    db::Recordset rs;
    for (rs.Open(
             cn,
             "SELECT LnkTrn2.TrnId, trim(LnkTrn2.DocType), LnkTrn3.PrdId, COALESCE(SUM(LnkTrn3.Qty), 0) FROM "
             "LnkTrn2 INNER JOIN LnkTrn1 ON LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id INNER JOIN LnkTrn3 ON "
             "LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id WHERE LnkTrn2.AgQDefId = ? AND trim(LnkTrn2.DocType) IN "
             "('2', '3') AND Format(LnkTrn1.DocDate, 'yyyyMMdd') <= ? GROUP BY LnkTrn2.TrnId, "
             "trim(LnkTrn2.DocType), LnkTrn3.PrdId",
             {static_cast<long long>(c.agQDefId), c.asOn.Format("yyyyMMdd")});
         !rs.Eof(); rs.MoveNext())
        drawn[{static_cast<long>(rs[0].ToLong()), rs[1].ToString() == "3",
               static_cast<long>(rs[2].ToLong())}] = rs[3].ToDouble();
    return drawn;
}

// A set gives the keys distinct and ascending, but a span needs them side by side in memory, hence
// the copy. The caller must keep the vector alive while the span is in use.
template <class Key>
std::vector<Key> KeysOf(const std::set<Key>& keys) {
    return std::vector<Key>(keys.begin(), keys.end());
}

// What TrnTmp shows of an order. BuildRqmtRun looks cntId up in ActMst for the party's name.
struct OrderHead {
    std::string idMark1, idMark2;
    db::Value cntId;
};

// The orders of the offered rows, a schedule's through SPOrdSch: offered key -> order.
std::map<long, OrderHead> ReadOrders(const db::Connection& cn, const std::vector<Offered>& offered) {
    // Plain orders go straight into the orders set; schedules are first turned into their order
    // through SPOrdSch and join it there. An order reached both ways is still read once.
    std::set<long> schedules, orders;
    for (const Offered& o : offered) (o.schedule ? schedules : orders).insert(o.trnId);
    std::map<long, long> orderOfSchedule;
    // WHERE 1 = 1 gives AddInList a clause to extend. An empty set skips the query, so nothing
    // depends on what an empty list would select.
    if (!schedules.empty()) {
        std::string sql = "SELECT SPOrdSchId, SPOrdId FROM SPOrdSch WHERE 1 = 1";
        db::Params params;
        const auto keys = KeysOf(schedules);
        AddInList(sql, params, "SPOrdSchId", std::span<const long>(keys));
        db::Recordset rs;
        for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
            orderOfSchedule.try_emplace(static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong()));
            orders.insert(static_cast<long>(rs[1].ToLong()));
        }
    }
    std::map<long, OrderHead> heads;
    if (!orders.empty()) {
        std::string sql = "SELECT SPOrdId, IdMark1, IdMark2, CNTId FROM SPOrd WHERE 1 = 1";
        db::Params params;
        const auto keys = KeysOf(orders);
        AddInList(sql, params, "SPOrdId", std::span<const long>(keys));
        db::Recordset rs;
        for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
            heads.try_emplace(static_cast<long>(rs[0].ToLong()),
                              OrderHead{rs[1].ToString(), rs[2].ToString(), rs[3].value()});
    }
    // An offered row whose schedule or order is not found gets no entry here. BuildRqmtRun still
    // writes its TrnTmp row, with blank marks and no party.
    std::map<long, OrderHead> byOffered;
    for (const Offered& o : offered) {
        long order = o.trnId;
        if (o.schedule) {
            const auto found = orderOfSchedule.find(o.trnId);
            if (found == orderOfSchedule.end()) continue;
            order = found->second;
        }
        if (const auto found = heads.find(order); found != heads.end()) byOffered[o.key] = found->second;
    }
    return byOffered;
}

// Each product's value of extra field 8, as a number; absent products weigh 0.
std::map<long, double> ReadWeights(const db::Connection& cnMst, const std::set<long>& products) {
    // The field is stored as text and read with kv::Val. Where a product has several rows,
    // try_emplace keeps the one with the lowest PrdDetFldId.
    std::map<long, double> weights;
    if (products.empty()) return weights;
    std::string sql = "SELECT PrdId, PrdFldVal FROM PrdDetFld WHERE PrdFldId = 8";
    db::Params params;
    const auto keys = KeysOf(products);
    AddInList(sql, params, "PrdId", std::span<const long>(keys));
    db::Recordset rs;
    for (rs.Open(cnMst, sql + " ORDER BY PrdDetFldId", params); !rs.Eof(); rs.MoveNext())
        weights.try_emplace(static_cast<long>(rs[0].ToLong()), kv::Val(rs[1].ToString()));
    return weights;
}

// Closing stock at asOn of each product.
StockOfProducts ReadStocks(kv::Date asOn, const std::set<long>& products) {
    // The period handed to GetStocks begins and ends at asOn. With no products there is nothing to
    // look up, and the empty result makes ValueOf answer 0.
    const auto& ctx = Ctx();
    if (products.empty()) return {};
    const std::vector<std::int64_t> keys(products.begin(), products.end());
    return GetStocks(asOn, asOn, keys, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId);
}

// A missing key reads as 0 and, unlike operator[], adds nothing to the map, so const maps can be
// passed. BuildRqmtRun relies on this for products that nothing has drawn yet.
template <class Map>
double ValueOf(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0 : found->second;
}

// table, key and name become part of the SQL text, so they have to be fixed identifiers, as the
// callers here pass. Keys without a row are missing from the result, and the caller decides what
// to show instead.
std::map<long, std::string> ReadNames(const db::Connection& cnMst, const std::string& table,
                                      const std::string& key, const std::string& name,
                                      const std::set<long>& keys) {
    std::map<long, std::string> names;
    if (keys.empty()) return names;
    std::string sql = "SELECT " + key + ", " + name + " FROM " + table + " WHERE 1 = 1";
    db::Params params;
    const auto list = KeysOf(keys);
    AddInList(sql, params, key, std::span<const long>(list));
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        names.try_emplace(static_cast<long>(rs[0].ToLong()), rs[1].ToString());
    return names;
}

// Falls back to the key as text, so that an error from ExplodeRqmt can still name a product that
// has no row in PrdMst.
std::string ProductName(long prdId) {
    const auto names = ReadNames(Ctx().cnMst, "PrdMst", "PrdId", "PrdName", {prdId});
    return names.empty() ? std::to_string(prdId) : names.begin()->second;
}

}  // namespace

std::vector<std::string> RqmtLinkNames() {
    std::vector<std::string> names;
    db::Recordset rs;
    for (rs.Open(
             Ctx().cnMst,
             "SELECT LinkName FROM AgQDef WHERE NewId = ? AND trim(DocType1) = '2' AND DocId1 = 1 ORDER BY "
             "AgQDefId",
             {Ctx().intNewId});
         !rs.Eof(); rs.MoveNext())
        names.push_back(rs[0].ToString());
    return names;
}

// The typed name is trimmed and capitalised here and the stored one in the query, so both sides
// compare alike. If two links share a name, the one with the lower AgQDefId is taken.
long RqmtLinkNamed(const std::string& name) {
    return static_cast<long>(
        db::QueryValue(Ctx().cnMst,
                       "SELECT AgQDefId FROM AgQDef WHERE NewId = ? AND Ucase(trim(LinkName)) = "
                       "? ORDER BY AgQDefId",
                       {Ctx().intNewId, kv::ToUpper(kv::Trim(name))})
            .ToLong());
}

// TrnDet2 belongs to the run although BuildRqmtRun does not fill it: its rows refer to TrnDetTmp
// keys, which lose their meaning when the run is rebuilt.
report::WorkRun RqmtWorkRun(long id) {
    return report::WorkRun("TrnTmp", "TmpId", {"TrnDetTmp", "TrnDet2"}, id);
}

// The work is done in the callback of Renew, which supplies the run id. It reads the link, nets
// it, reads weights, stocks and names for what is left, reserves keys and then inserts. Reading
// master data after netting keeps those queries to products and parties that are really needed.
std::vector<RqmtDocument> BuildRqmtRun(const RqmtCriteria& c, report::WorkRun& run,
                                       const RqmtProgress& progress) {
    auto& ctx = Ctx();
    std::vector<RqmtDocument> listed;
    run.Renew(ctx.cnWork, [&](long id) {
        // listed lives outside the callback, so it is emptied on entry and holds the documents of
        // the current pass alone.
        listed.clear();
        const std::vector<Offered> offered = ReadOffered(ctx.cnTrn, c);
        const auto max = static_cast<long>(offered.size());
        if (progress) progress(0, max);
        const auto offers = ReadOffers(ctx.cnTrn, c);
        const auto drawn = ReadDrawn(ctx.cnTrn, c);
        const auto orders = ReadOrders(ctx.cnTrn, offered);

        // What is pending, per offered row, before anything is written.
        std::map<long, std::vector<std::pair<long, std::pair<double, double>>>> pending;
        // products and parties collect keys for one read each later on. lines counts the entries
        // of pending and must stay in step with them, because it sizes the block of TrnDetTmp
        // keys.
        std::set<long> products, parties;
        long lines = 0;
        for (const Offered& o : offered) {
            const auto found = offers.find(o.key);
            if (found == offers.end()) continue;
            for (const auto& [prd, offer] : found->second) {
                // With 14 offered and 9 drawn, 5 stay pending. A product drawn in full or beyond
                // gives no line, and a document left without lines is missing from pending.
                const double qty = PendingQty(offer.qty, ValueOf(drawn, {o.trnId, o.schedule, prd}));
                if (qty <= 0) continue;
                pending[o.key].push_back({prd, {qty, offer.rate}});
                products.insert(prd);
                ++lines;
            }
        }
        // Names are read just for orders that still have something pending, since the others do
        // not appear in the returned list.
        for (const auto& [key, head] : orders)
            if (pending.contains(key)) parties.insert(static_cast<long>(head.cntId.ToLong()));
        const auto weights = ReadWeights(ctx.cnMst, products);
        const auto stocks = ReadStocks(c.asOn, products);
        const auto partyNames = ReadNames(ctx.cnMst, "ActMst", "ActId", "ActName", parties);

        // Keys are reserved in one block per table and counted up below. TrnTmp takes one key per
        // offered row, pending or not; TrnDetTmp one per pending line.
        long trnKey = offered.empty() ? 0 : db::NextKeys(ctx.cnWork, "TrnTmp", "TrnId", max);
        long detKey = lines ? db::NextKeys(ctx.cnWork, "TrnDetTmp", "TrnDetTmpId", lines) : 0;
        long done = 0;
        for (const Offered& o : offered) {
            const long trnId = trnKey++;
            const auto head = orders.find(o.key);
            // h is a reference, so the empty head needs a named object that lives as long as it
            // does.
            const OrderHead none;
            const OrderHead& h = head == orders.end() ? none : head->second;
            const std::string ordNo =
                (o.schedule ? "Sch" : "") + o.docPref + std::to_string(o.docNo.ToLong());
            // ActId is left null when the order was not found, which keeps it apart from a real
            // party key.
            ctx.cnWork.Execute(
                "INSERT INTO TrnTmp (TmpId, TrnId, IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id) "
                "VALUES (?, "
                "?, ?, ?, ?, ?, ?, ?)",
                {static_cast<long long>(id), static_cast<long long>(trnId), h.idMark1, h.idMark2,
                 head == orders.end() ? db::Value() : db::Value(static_cast<long long>(h.cntId.ToLong())),
                 ordNo, o.docDate, static_cast<long long>(o.key)});
            // A document with nothing pending has its TrnTmp row by now but gets no detail rows
            // and is not listed for the user.
            const auto rows = pending.find(o.key);
            if (rows != pending.end()) {
                for (const auto& [prd, qtyRate] : rows->second)
                    ctx.cnWork.Execute(
                        "INSERT INTO TrnDetTmp (TrnDetTmpId, TrnId, TmpId, PrdId, Qty, Weight, Rate, Stock) "
                        "VALUES "
                        "(?, ?, ?, ?, ?, ?, ?, ?)",
                        {static_cast<long long>(detKey++), static_cast<long long>(trnId),
                         static_cast<long long>(id), static_cast<long long>(prd), qtyRate.first,
                         ValueOf(weights, prd), qtyRate.second, ValueOf(stocks, prd)});
                const auto party = partyNames.find(static_cast<long>(h.cntId.ToLong()));
                listed.push_back({.trnId = trnId,
                                  .ordNo = ordNo,
                                  .date = o.docDate.ToDate(),
                                  .party = party == partyNames.end() ? std::string() : party->second});
            }
            if (progress) progress(++done, max);
        }
    });
    return listed;
}

// The base class is initialised before the members, so the message is built from prdName before
// the last initialiser moves it away.
RqmtBillError::RqmtBillError(Kind kind, long prdId, std::string prdName)
    : std::runtime_error("the bill of material of " + prdName + " cannot be exploded"),
      kind_(kind),
      prdId_(prdId),
      prdName_(std::move(prdName)) {}

// Works in three stages: collect the pending rows of the chosen documents, explode them in memory,
// then replace the TrnDet2 rows. The transaction opens after the explosion, so a bill that throws
// leaves the rows of the previous explosion in place.
long ExplodeRqmt(long runId, const std::vector<long>& trnIds, kv::Date asOn, const RqmtProgress& progress) {
    auto& ctx = Ctx();
    // The pending rows of the documents, in list order.
    struct Root {
        long detId = 0, prdId = 0;
        double qty = 0;
    };
    std::vector<Root> roots;
    {
        // The query returns rows by TrnDetTmpId, so they are grouped by document first and then
        // joined in the order of trnIds. A document without pending rows adds nothing.
        std::map<long, std::vector<Root>> byDocument;
        if (!trnIds.empty()) {
            std::string sql = "SELECT TrnId, TrnDetTmpId, PrdId, Qty FROM TrnDetTmp WHERE TmpId = ?";
            db::Params params{static_cast<long long>(runId)};
            AddInList(sql, params, "TrnId", std::span<const long>(trnIds));
            db::Recordset rs;
            for (rs.Open(ctx.cnWork, sql + " ORDER BY TrnDetTmpId", params); !rs.Eof(); rs.MoveNext())
                byDocument[static_cast<long>(rs[0].ToLong())].push_back(
                    {static_cast<long>(rs[1].ToLong()), static_cast<long>(rs[2].ToLong()), rs[3].ToDouble()});
        }
        for (long trnId : trnIds)
            if (const auto found = byDocument.find(trnId); found != byDocument.end())
                roots.insert(roots.end(), found->second.begin(), found->second.end());
    }

    // One row per input and path, not summed: a product needed by two branches gives two rows.
    // root is the TrnDetTmpId of the pending line, by which the subreports find their rows.
    struct Required {
        long root = 0, prdId = 0;
        double qty = 0, rate = 0;
    };
    std::vector<Required> required;
    std::set<long> inputs;
    if (!roots.empty()) {
        const auto bills = boms::BillsInForce(ctx.cnMst, ctx.intNewId, ctx.intLocId, asOn);
        // An entry of the work list: its product, quantity, level and the entry it was required by.
        struct Entry {
            long prdId = 0;
            double qty = 0;
            int level = 0;
            int parent = -1;
        };
        for (const Root& root : roots) {
            // The pending product is level 0, and its parent of -1 ends the upward walk of the
            // cycle check.
            std::vector<Entry> entries{{root.prdId, root.qty, 0, -1}};
            // Holds positions in entries, not pointers, because entries may move in memory as it
            // grows.
            std::vector<int> open{0};
            // The last entry not yet expanded is expanded next.
            while (!open.empty()) {
                const int at = open.back();
                open.pop_back();
                // A copy is needed: the push_back into entries below can reallocate the vector and
                // would leave a reference dangling.
                const Entry e = entries[static_cast<std::size_t>(at)];
                const auto bill = bills.find(e.prdId);
                // A product without a bill in force is bought or raw material. Its own requirement
                // was recorded when its parent was expanded, so there is nothing more to do.
                if (bill == bills.end()) continue;
                using Kind = RqmtBillError::Kind;
                if (bill->second.opQty == 0)
                    throw RqmtBillError(Kind::NoOutputQty, e.prdId, ProductName(e.prdId));
                // The limit bears on products that have a bill. One at level 49 without a bill
                // passes above; with a bill it would need a level 50 and is refused.
                if (e.level >= kMaxBillLevels)
                    throw RqmtBillError(Kind::TooDeep, e.prdId, ProductName(e.prdId));
                for (const auto& line : bill->second.inputs) {
                    // Climbs from the expanded product to the root through the parent links. Just
                    // this path counts, so the same input may appear in separate branches, while A
                    // needing B needing A is refused.
                    for (int up = at; up >= 0; up = entries[static_cast<std::size_t>(up)].parent)
                        if (entries[static_cast<std::size_t>(up)].prdId == line.prdId)
                            throw RqmtBillError(Kind::Cycle, line.prdId, ProductName(line.prdId));
                    // If the bill makes 10 from 2 of this input and 30 are needed, the line needs
                    // 2 x 30 / 10 = 6. That 6 is in turn the quantity the input's own bill is
                    // exploded for.
                    const double qty = line.ipQty * e.qty / bill->second.opQty;
                    required.push_back({root.detId, line.prdId, qty, line.rate});
                    inputs.insert(line.prdId);
                    entries.push_back({line.prdId, qty, e.level + 1, at});
                    open.push_back(static_cast<int>(entries.size()) - 1);
                }
            }
        }
    }
    const auto weights = ReadWeights(ctx.cnMst, inputs);
    const auto stocks = ReadStocks(asOn, inputs);

    db::Transaction t(ctx.cnWork);
    // Runs even when nothing is required, so that rows of an earlier choice of documents do not
    // remain in the report.
    ctx.cnWork.Execute("DELETE FROM TrnDet2 WHERE TmpId = ?", {static_cast<long long>(runId)});
    const auto max = static_cast<long>(roots.size());
    if (progress) progress(0, max);
    long key = required.empty()
                   ? 0
                   : db::NextKeys(ctx.cnWork, "TrnDet2", "TrnDet2Id", static_cast<long>(required.size()));
    for (const Required& r : required)
        ctx.cnWork.Execute(
            "INSERT INTO TrnDet2 (TrnDet2Id, TmpId, TrnDetTmpId, PrdId, Qty, Weight, Rate, Stock) VALUES (?, "
            "?, ?, "
            "?, ?, ?, ?, ?)",
            {static_cast<long long>(key++), static_cast<long long>(runId), static_cast<long long>(r.root),
             static_cast<long long>(r.prdId), r.qty, ValueOf(weights, r.prdId), r.rate,
             ValueOf(stocks, r.prdId)});
    t.Commit();
    if (progress) progress(max, max);
    return static_cast<long>(required.size());
}

// The general summary has a single layout and ignores byParty; its case leaves the switch for the
// last return.
std::string RqmtLayout(RqmtReport report, bool byParty) {
    switch (report) {
        case RqmtReport::Detail:
            return byParty ? "RptMRPrtyPrd.rpt" : "RptMRPrdPrty.rpt";
        case RqmtReport::Summary:
            return byParty ? "RptMRPrtyPrdSum.rpt" : "RptMRPrdPrtySum.rpt";
        case RqmtReport::GeneralSummary:
            break;
    }
    return "RptMRSummary.rpt";
}

// Fewer than two ticked documents, including none, takes the text of lastDocument. The result is a
// complete formula assignment, ready for a slot in Formulas.
std::string RqmtHeading(int ticked, const std::string& lastDocument) {
    if (ticked < 2) return "RptHdng= 'Material requirement report for Doc. No. " + lastDocument + "'";
    return "RptHdng= 'Material requirement report for all selected documents' ";
}

report::ReportSettings RqmtSettings(RqmtReport report, long runId, kv::Date asOn,
                                    const std::string& heading) {
    const auto& c = Ctx();
    report::ReportSettings s;
    // Narrowed to the run: the work tables hold other runs and the pending reports' rows.
    s.SelectionFormula = "{TrnTmp.TmpId} = " + std::to_string(runId);
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[6] = "";
    s.Formulas[7] = "AsOnDate = '" + asOn.Format("dd-MMM-yyyy") + "'";
    // The detail layout gets no heading, so slot 8 keeps its default there and the heading
    // argument is ignored.
    if (report != RqmtReport::Detail) s.Formulas[8] = heading;
    // The position in DataFiles decides where a table is read: the first three come from the work
    // file, the rest from the company master file.
    for (int file = 0; file <= 2; ++file) s.DataFiles[file] = c.strWorkPath;
    for (int file = 3; file <= 5; ++file) s.DataFiles[file] = c.strMstPath;
    return s;
}

// Besides the run, the selection ties TrnDet2 to its pending line and that line to its document.
// Without these joins a line would show the inputs of others in the run. showStock reaches the
// layout as a formula of 1 or 0.
report::ReportSettings RqmtSubSettings(long runId, bool showStock) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{TrnTmp.TmpId} = " + std::to_string(runId) +
                         " And {TrnTmp.TrnId} = {TrnDetTmp.TrnId} And {TrnDetTmp.TrnDetTmpId} = "
                         "{TrnDet2.TrnDetTmpId} ";
    for (int file = 0; file <= 2; ++file) s.DataFiles[file] = c.strWorkPath;
    for (int file = 3; file <= 4; ++file) s.DataFiles[file] = c.strMstPath;
    s.Formulas[0] = showStock ? "Stock = 1" : "Stock = 0";
    return s;
}

}  // namespace production
