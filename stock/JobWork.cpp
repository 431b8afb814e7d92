/*
 * Works out how much of a material lies with a party for job work: the opening quantity plus what
 * was issued, less what the received products used up by their bills. The Get functions answer for
 * one material, each with its own queries, while PartyJobWork sorts the party's lines for many
 * materials in one pass. ProcOutSummary builds its rows on PartyJobWork, and ProcOutDetailOf takes
 * its totals from the Get functions and lists the receipts behind them. Both ways must follow the
 * same date and bill rules, or the two lists would disagree. The year and company come from Ctx().
 */
#include "stock/JobWork.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "rules/Boms.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace {

constexpr const char* kWipBox = "(QAFUNWIP 01) ";
constexpr const char* kIssueBox = "(QAFUNWIP 02) ";

// The statements compare days as text with the first ten characters of DocDate. In ISO form text
// order is date order, so BETWEEN and <= work on days and a time of day plays no part.
std::string IsoDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// The party's lines of the year of the kinds, dated from..to.
std::string PartyLinesSql(db::Params& params, std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                          std::span<const std::int16_t> kinds, const char* columns) {
    const auto& ctx = Ctx();
    // The column list is pasted into the statement, so it has to be fixed text from the code; ids
    // and dates go in through placeholders.
    std::string sql =
        std::string("SELECT ") + columns +
        " FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND "
        "SP.Act1Id = ? AND substr(SP.DocDate, 1, 10) BETWEEN ? AND ?";
    // Replaces what params held, in the order of the question marks above. A caller that adds a
    // condition to the statement appends its value afterwards, as GetPrtyIssQty does.
    params = {ctx.intNewId, ctx.intOldId, static_cast<long long>(partyId), IsoDay(from), IsoDay(to)};
    AddInList(sql, params, "SP.DocId", kinds);
    return sql;
}

double Sum(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    // A SUM over no lines still returns one row, holding NULL, which counts as 0 here.
    return rs.Eof() || rs[0].IsNull() ? 0 : rs[0].ToDouble();
}

// A line's consumption of the material by its pair's bill; a bill for 0 of
// its output divides by nothing: its notice, and the line adds nothing.
double Consumed(const boms::PairLine* bill, double qty, const Tell& tell) {
    // No bill for this product and material on the day means that the line used none of it.
    if (!bill) return 0;
    if (bill->opQty == 0) {
        TellTo(tell, LibraryInfoNotice(kWipBox, 11, "Division by zero", "QAFunWIP"));
        return 0;
    }
    // The bill says how much input goes into a given output. With 5 of the material for 2 of the
    // product, a receipt of 8 consumes 5 * 8 / 2 = 20.
    return bill->ipQty * qty / bill->opQty;
}

double TwoDecimals(double v) { return kv::Val(FormatDec(v, 2)); }

}  // namespace

// The quantity of one material issued to the party, both end days included. After a database error
// the notice is told and the answer is 0.
double GetPrtyIssQty(std::int64_t prdId, std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                     const db::Connection& cnTrn, const Tell& tell) {
    try {
        db::Params params;
        std::string sql =
            PartyLinesSql(params, partyId, from, to, StockKinds::JobWorkIssues, "SUM(SPDet.Qty)");
        sql += " AND SPDet.PrdId = ?";
        params.emplace_back(static_cast<long long>(prdId));
        return Sum(cnTrn, sql, params);
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice(kIssueBox, e));
        return 0;
    }
}

// The material itself is not on the receipt lines; they carry the finished products. The method
// therefore reads all the party's receipts of the period and converts each line through the bill
// that links its product to the material.
double GetPrtyWIPQty(std::int64_t materialId, std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                     const db::Connection& cnTrn, const db::Connection& cnMst, const Tell& tell) {
    double total = 0;
    try {
        db::Params params;
        const std::string sql = PartyLinesSql(params, partyId, from, to, StockKinds::JobWorkReceipts,
                                              "SPDet.PrdId, SPDet.Qty, SP.DocDate") +
                                " ORDER BY SP.DocDate";
        const auto bills = boms::PairLines(cnMst, Ctx().intNewId, {static_cast<long>(materialId)});
        // If no bill uses the material, no receipt can have consumed it, and the receipts need not
        // be read.
        if (bills.empty()) return 0;
        db::Recordset rs;
        // The bill is chosen by the receipt's own date, so one product can count with different
        // bills within a period.
        for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
            total += Consumed(boms::PairLineOn(bills, static_cast<long>(rs[0].ToLong()),
                                               static_cast<long>(materialId), rs[2].ToDate()),
                              rs[1].ToDouble(), tell);
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice(kWipBox, e));
    }
    // After a database error this is the sum of the lines read until then.
    return total;
}

// The balance at the start of the from day. With 100 as opening, 40 sent and 25.5 consumed since
// the year began, it is 114.5.
double GetPrtyOpWIP(std::int64_t materialId, std::int64_t partyId, const kv::Date& from,
                    const db::Connection& cnTrn, const db::Connection& cnMst, const Tell& tell) {
    double opening = 0;
    try {
        const auto& ctx = Ctx();
        // Opening lines count up to and including the from day, while issues and receipts stop the
        // day before, because those of the from day belong to the period itself.
        opening =
            Sum(cnTrn,
                "SELECT SUM(SPDet.Qty) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? "
                "AND SP.OldId = ? AND SP.Act1Id = ? AND SP.DocId = ? AND SPDet.PrdId = ? AND "
                "substr(SP.DocDate, 1, 10) <= ?",
                {ctx.intNewId, ctx.intOldId, static_cast<long long>(partyId), StockKinds::JobWorkOpening,
                 static_cast<long long>(materialId), IsoDay(from)});
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice(kIssueBox, e));
    }
    // When from is the first day of the year, the range ends before it begins, matches no line,
    // and the opening quantity stands alone.
    const kv::Date yearStart = Ctx().dtYrFr, before = from.DateOnly().AddDays(-1);
    const double sent = GetPrtyIssQty(materialId, partyId, yearStart, before, cnTrn, tell);
    const double consumed = GetPrtyWIPQty(materialId, partyId, yearStart, before, cnTrn, cnMst, tell);
    return TwoDecimals(opening + sent - consumed);
}

namespace stock {

// Gives the figures of GetPrtyOpWIP, GetPrtyIssQty and GetPrtyWIPQty for many materials with one
// reading of the party's lines. A change to a date or bill rule there has to be made here as well.
std::map<std::int64_t, JobWorkFigures> PartyJobWork(std::int64_t partyId, const kv::Date& from,
                                                    const kv::Date& to,
                                                    const std::vector<std::int64_t>& materials,
                                                    const db::Connection& cnTrn, const db::Connection& cnMst,
                                                    const Tell& tell) {
    const auto& ctx = Ctx();
    std::map<std::int64_t, JobWorkFigures> figures;
    // Creates a zero entry for each material asked for, so callers can look up any of them even
    // when it has no lines or the reading fails. Repeated ids fall together.
    for (const auto m : materials) figures[m];
    if (materials.empty()) return figures;
    std::vector<std::int64_t> wanted;
    for (const auto& entry : figures) wanted.push_back(entry.first);
    const std::set<std::int16_t> issues(std::begin(StockKinds::JobWorkIssues),
                                        std::end(StockKinds::JobWorkIssues));
    const std::set<std::int16_t> receipts(std::begin(StockKinds::JobWorkReceipts),
                                          std::end(StockKinds::JobWorkReceipts));
    const std::string yearStart = IsoDay(ctx.dtYrFr), first = IsoDay(from), last = IsoDay(to);
    std::map<std::int64_t, double> opening, sentBefore, consumedBefore;
    try {
        const auto bills =
            boms::PairLines(cnMst, ctx.intNewId, std::vector<long>(wanted.begin(), wanted.end()));
        // A receipt line looks only at the bills of its own product.
        struct BillsOfOutput {
            std::vector<boms::PairLine> lines;
            std::set<long> inputs;
        };
        // Groups the bills by finished product and notes which materials each product uses, so a
        // receipt goes through its own materials and not the whole list.
        std::map<long, BillsOfOutput> byOutput;
        for (const auto& b : bills) {
            byOutput[b.output].lines.push_back(b);
            byOutput[b.output].inputs.insert(b.input);
        }
        db::Recordset rs;
        // There is no lower limit in the statement, because opening lines count whatever their day
        // up to first. The upper limit is the later of the two days, so the opening is complete
        // even if to lies before from.
        for (rs.Open(cnTrn,
                     "SELECT SP.DocId, substr(SP.DocDate, 1, 10), SPDet.PrdId, SPDet.Qty FROM SP INNER JOIN "
                     "SPDet "
                     "ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.Act1Id = ? AND "
                     "substr(SP.DocDate, 1, 10) <= ? ORDER BY SP.DocDate",
                     {ctx.intNewId, ctx.intOldId, static_cast<long long>(partyId), std::max(first, last)});
             !rs.Eof(); rs.MoveNext()) {
            const auto kind = static_cast<std::int16_t>(rs[0].ToLong());
            const std::string day = rs[1].ToString();
            const std::int64_t prd = rs[2].ToLong();
            const double qty = rs[3].ToDouble();
            // With a year from 1 April and a period of 1 to 30 June, 20 May is before the period,
            // 15 June in it, and 31 March neither. No line can be both, so none is counted twice.
            const bool inPeriod = day >= first && day <= last, beforePeriod = day >= yearStart && day < first;
            if (kind == StockKinds::JobWorkOpening && figures.contains(prd) && day <= first)
                opening[prd] += qty;
            if (issues.contains(kind) && figures.contains(prd)) {
                if (inPeriod) figures[prd].issued += qty;
                if (beforePeriod) sentBefore[prd] += qty;
            }
            // One received product can consume several materials, so a receipt may add to several
            // figures, either in the period or towards the opening.
            if (receipts.contains(kind) && (inPeriod || beforePeriod)) {
                const auto made = byOutput.find(static_cast<long>(prd));
                if (made == byOutput.end()) continue;
                const kv::Date date = kv::Date::ParseIso(day).value_or(kv::Date());
                for (const long m : made->second.inputs) {
                    const auto* bill = boms::PairLineOn(made->second.lines, static_cast<long>(prd), m, date);
                    // Bills depend on the date, so a product may have one for this material and
                    // still none for this day.
                    if (!bill) continue;
                    (inPeriod ? figures[m].consumed : consumedBefore[m]) += Consumed(bill, qty, tell);
                }
            }
        }
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice(kWipBox, e));
    }
    // Done after the loop, from whatever was read. A material missing from one of the three maps
    // gets 0 there. The opening is cut to two decimals as in GetPrtyOpWIP; issued and consumed are
    // not.
    for (auto& [m, f] : figures) f.opening = TwoDecimals(opening[m] + sentBefore[m] - consumedBefore[m]);
    return figures;
}

// ---- the process-out reconciliation lists ----

std::vector<ProcOutRow> ProcOutSummary(std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                                       const std::vector<std::int64_t>& materials, const Tell& tell) {
    const auto& ctx = Ctx();
    const auto figures = PartyJobWork(partyId, from, to, materials, ctx.cnTrn, ctx.cnMst, tell);
    std::map<std::int64_t, std::string> names;
    db::Recordset rs;
    std::string sql = "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ?";
    db::Params params = {ctx.intNewId};
    for (rs.Open(ctx.cnMst, sql, params); !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    std::vector<ProcOutRow> rows;
    // The rows keep the order of the request, not the id order of the map. A material without a
    // name in the company's product master gets no row.
    for (const auto m : materials) {
        const auto found = names.find(m);
        if (found == names.end()) continue;
        // The lookup cannot miss, since PartyJobWork makes an entry for each material it is given.
        const JobWorkFigures& f = figures.at(m);
        rows.push_back(
            {m, found->second, f.opening, f.issued, f.consumed, f.opening + f.issued - f.consumed});
    }
    return rows;
}

ProcOutDetail ProcOutDetailOf(std::int64_t materialId, std::int64_t partyId, const kv::Date& from,
                              const kv::Date& to, const Tell& tell) {
    const auto& ctx = Ctx();
    ProcOutDetail d;
    // A reference into d, so filling t fills the totals that are returned.
    ProcOutRow& t = d.totals;
    t.prdId = materialId;
    // The totals are worked out before the try block and survive if the list below fails. They
    // cover the same period and bills as the list, so its consumed column adds up to t.consumed
    // when everything is read.
    t.opening = GetPrtyOpWIP(materialId, partyId, from, ctx.cnTrn, ctx.cnMst, tell);
    t.dispatched = GetPrtyIssQty(materialId, partyId, from, to, ctx.cnTrn, tell);
    t.consumed = GetPrtyWIPQty(materialId, partyId, from, to, ctx.cnTrn, ctx.cnMst, tell);
    t.balance = t.opening + t.dispatched - t.consumed;
    try {
        std::map<std::int64_t, std::string> products, units;
        db::Recordset rs;
        for (rs.Open(ctx.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ?", {ctx.intNewId});
             !rs.Eof(); rs.MoveNext())
            products[rs[0].ToLong()] = rs[1].ToString();
        for (rs.Open(ctx.cnMst, "SELECT UnitId, UnitName FROM UnitMst"); !rs.Eof(); rs.MoveNext())
            units[rs[0].ToLong()] = rs[1].ToString();
        // An id missing from the map gives an empty name instead of an error; the products and
        // units below are looked up the same way.
        d.material = products[materialId];
        t.name = d.material;
        const auto bills = boms::PairLines(ctx.cnMst, ctx.intNewId, {static_cast<long>(materialId)});
        db::Params params;
        const std::string sql =
            PartyLinesSql(
                params, partyId, from, to, StockKinds::JobWorkReceipts,
                "SP.DocDate, SP.DocPref, SP.DocNo, SPDet.PrdId, SPDet.Qty, SPDet.Qty3, SPDet.UnitId, "
                "SP.DocId") +
            " ORDER BY SP.DocDate";
        for (rs.Open(ctx.cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) {
            const kv::Date day = rs[0].ToDate();
            const std::int64_t prd = rs[3].ToLong();
            const auto* bill =
                boms::PairLineOn(bills, static_cast<long>(prd), static_cast<long>(materialId), day);
            // Receipts of products that did not use the material are left out; they add nothing to
            // the consumed total either.
            if (!bill) continue;
            const int kind = static_cast<int>(rs[7].ToLong());
            // For these kinds the list shows Qty3 as the line's quantity. Consumption is still
            // worked out from Qty, as in GetPrtyWIPQty, so for them the two columns need not
            // follow the bill's ratio.
            const bool third = kind == 125 || kind == 170 || kind == 172 || kind == 126 || kind == 199;
            // The document number joins prefix and number without a space: "JW" and 15 give
            // "JW15". Trimming removes blanks around the result, not between the parts.
            d.lines.push_back({.date = day,
                               .docNo = kv::Trim(rs[1].ToString() + std::to_string(rs[2].ToLong())),
                               .product = products[prd],
                               .unit = units[rs[6].ToLong()],
                               .qty = third ? rs[5].ToDouble() : rs[4].ToDouble(),
                               .consumed = Consumed(bill, rs[4].ToDouble(), tell)});
        }
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice("Populating ", e, "Information Message"));
    }
    return d;
}

// The two titles differ in more than one word, so each is kept whole; party and period follow in
// the same form for both, with days such as 01-Apr-2024.
std::string ProcOutHeading(bool detail, const std::string& party, const kv::Date& from, const kv::Date& to) {
    return std::string(detail ? "Material Reconsilation Detail Report Process Out of "
                              : " Material Reconsilation Report Process Out of ") +
           party + ". " + from.Format("dd-MMM-yyyy") + " To " + to.Format("dd-MMM-yyyy");
}

}  // namespace stock
