/*
 * Builds the material reconciliation in the work database and reads it back for the report.
 * BuildRecon serves both modes: it reads the period's lines, loads the bills of the products on
 * them, turns those bills round so that each input material lists its outputs, and fetches the
 * stock figures for all materials together. Inside the run's renewal it then writes one MR1 row
 * per material and, linked by MR1Id, one MR2 row per line that used it. MR1Rows, MR2Rows and
 * MRSettings pick out a finished build by its run id, so they come after it.
 */
#include "stock/MaterialRecon.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "shell/WorkingContext.h"

namespace {

// The document kinds read in party mode. kReconRejection has to stay among them, or no rejection
// line would ever be read.
constexpr std::int16_t kReconPartyKinds[] = {199, 165, 161};
constexpr std::int16_t kReconRejection = 199;

// One document line as read, before any bill is applied. qty2 matters in house only, where it is
// the rejected quantity; party mode takes rejections from qty of the rejection kind.
struct ReconLine {
    std::int16_t docId = 0;
    kv::Date date;
    std::string docNo;
    std::int64_t partyId = 0, prdId = 0, unitId = 0;
    double qty = 0, qty2 = 0, rate = 0;
};

// What the rows show of a product. A default one stands in for an id the master does not have,
// giving blank texts and group 0.
struct ReconProduct {
    std::string name, unit;
    std::int64_t grpId = 0, grpMnId = 0;
};

// Gives ids the one integer type used for query parameters and batch values here.
long long ReconKey(std::int64_t id) { return static_cast<long long>(id); }

// The day as ISO text without time, the form the queries and the bill filter compare as strings;
// year first, so text order is date order.
std::string ReconDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// Reads the lines to reconcile, in house by production kinds and chosen outputs, otherwise by
// party and its kinds. The order of the result matters: BuildRecon refers to lines by their index
// and sorts on it.
std::vector<ReconLine> ReadReconLines(const stock::MRCriteria& c, bool inHouse,
                                      const std::vector<std::int64_t>& outputs) {
    const auto& ctx = Ctx();
    // Cutting DocDate to ten characters drops any time of day, so a document of the last day at
    // 15:00 still falls within the period.
    std::string sql =
        "SELECT SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, SPDet.PrdId, SPDet.UnitId, SPDet.Qty, "
        "SPDet.Qty2, SPDet.Rate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND "
        "SP.OldId = ? AND substr(SP.DocDate, 1, 10) BETWEEN ? AND ?";
    // Values must be pushed in the order of their question marks, so each condition added below
    // extends the SQL and the parameters together.
    db::Params params = {ctx.intNewId, ctx.intOldId, ReconDay(c.from), ReconDay(c.to)};
    if (inHouse) {
        AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(StockKinds::ProductionReceipts));
        // An empty list means no restriction on the output, not an empty result.
        if (!outputs.empty()) AddInList(sql, params, "SPDet.PrdId", std::span<const std::int64_t>(outputs));
    } else {
        sql += " AND SP.Act1Id = ?";
        params.push_back(ReconKey(c.partyId));
        AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(kReconPartyKinds));
    }
    // Day first, then document, then line number; SPDetId settles equal line numbers so that the
    // order is the same on each run.
    sql += " ORDER BY substr(SP.DocDate, 1, 10), SP.SPId, SPDet.SrNo, SPDet.SPDetId";
    std::vector<ReconLine> lines;
    db::Recordset rs;
    for (rs.Open(ctx.cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        lines.push_back({.docId = static_cast<std::int16_t>(rs[0].ToLong()),
                         .date = rs[1].ToDate().DateOnly(),
                         .docNo = kv::Trim(rs[2].ToString()) + kv::Trim(rs[3].ToString()),
                         .partyId = rs[4].ToLong(),
                         .prdId = rs[5].ToLong(),
                         .unitId = rs[6].ToLong(),
                         .qty = rs[7].ToDouble(),
                         .qty2 = rs[8].ToDouble(),
                         .rate = rs[9].ToDouble()});
    return lines;
}

// The products of a sub group, or of a main group when no sub group is
// chosen; none without a main group.
std::vector<std::int64_t> ReconGroupProducts(std::int64_t mainId, std::int64_t subId) {
    std::vector<std::int64_t> ids;
    if (mainId == 0) return ids;
    const auto& ctx = Ctx();
    db::Recordset rs;
    // A product carries only its sub group, so a main group is reached through PrdGrpMst, while a
    // sub group can be matched directly.
    if (subId == 0)
        rs.Open(
            ctx.cnMst,
            "SELECT PrdMst.PrdId FROM PrdMst INNER JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId "
            "WHERE PrdMst.NewId = ? AND PrdGrpMst.PrdGrpMnId = ? ORDER BY PrdMst.PrdId",
            {ctx.intNewId, ReconKey(mainId)});
    else
        rs.Open(ctx.cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = ? AND PrdGrpId = ? ORDER BY PrdId",
                {ctx.intNewId, ReconKey(subId)});
    for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs[0].ToLong());
    return ids;
}

// Loads the company's products once, by id, to spare a query per row. The outer joins keep
// products that have no matching group or unit.
std::map<std::int64_t, ReconProduct> ReconProducts() {
    const auto& ctx = Ctx();
    std::map<std::int64_t, ReconProduct> products;
    db::Recordset rs;
    for (rs.Open(
             ctx.cnMst,
             "SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdGrpId, PrdGrpMst.PrdGrpMnId, UnitMst.UnitsName "
             "FROM PrdMst LEFT JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN UnitMst ON "
             "UnitMst.UnitId = PrdMst.PrdUnit1Id WHERE PrdMst.NewId = ?",
             {ctx.intNewId});
         !rs.Eof(); rs.MoveNext())
        products[rs[0].ToLong()] = {rs[1].ToString(), rs[4].ToString(), rs[2].ToLong(), rs[3].ToLong()};
    return products;
}

// Unit names by id, for the unit on each document line; a material's own unit comes from
// ReconProducts instead.
std::map<std::int64_t, std::string> ReconUnits() {
    std::map<std::int64_t, std::string> units;
    db::Recordset rs;
    for (rs.Open(Ctx().cnMst, "SELECT UnitId, UnitsName FROM UnitMst"); !rs.Eof(); rs.MoveNext())
        units[rs[0].ToLong()] = rs[1].ToString();
    return units;
}

// The consumption of qty of output by the pair's bill; a bill for 0 of its
// output is told and leaves the field at 0.
double ReconConsumed(const boms::PairLine& bill, double qty, const char* source,
                     const stock::Notify& notify) {
    // Checked first because dividing a double by zero would not fail but put infinity or NaN in
    // the row. notify is tested since calling an empty std::function throws.
    if (bill.opQty == 0) {
        if (notify)
            notify(document::Refuse({}, std::string("Division by zero 11 ") + source, ui::vbExclamation,
                                    "Informative message"));
        return 0;
    }
    // A bill that takes 5 of the input for 2 of the output, with a qty of 10, gives 5 * 10 / 2 =
    // 25.
    return bill.ipQty * qty / bill.opQty;
}

// Looks up without inserting; a material missing from the figures counts as 0.
double ReconFigure(const std::map<std::int64_t, double>& figures, std::int64_t id) {
    const auto found = figures.find(id);
    return found == figures.end() ? 0 : found->second;
}

// Does the work of both builds. Everything is read and computed before run.Renew, so a return for
// lack of lines, or a failure while reading, leaves the earlier run untouched.
bool BuildRecon(const stock::MRCriteria& c, bool inHouse, report::WorkRun& run, const stock::Notify& notify,
                const stock::RunProgress& progress) {
    auto& ctx = Ctx();
    const char* source = inHouse ? "BuildMRInHouse" : "BuildMRParty";
    const std::string period = c.from.Format("dd-MMM-yyyy") + " to " + c.to.Format("dd-MMM-yyyy");
    std::vector<std::int64_t> outputsChosen, inputsChosen;
    if (inHouse) {
        // The two choices act at different points: output groups narrow the document lines read,
        // input groups narrow the bills and through them the materials.
        outputsChosen = ReconGroupProducts(c.outMainId, c.outSubId);
        inputsChosen = ReconGroupProducts(c.inMainId, c.inSubId);
        if (outputsChosen.empty())
            if (notify)
                notify(document::Refuse({},
                                        "There is no product from the selected groups. Rerport for all "
                                        "products will be displayed.",
                                        ui::vbExclamation, "Informative message"));
    }
    const auto lines = ReadReconLines(c, inHouse, outputsChosen);
    // Must stay ahead of Renew: the caller is told and keeps the run it had.
    if (lines.empty()) {
        if (notify)
            notify(document::Refuse({},
                                    inHouse
                                        ? "There is no production of inhouse material from " + period
                                        : "Nothing has been dispatched to " + c.partyName + " from " + period,
                                    ui::vbInformation, "Informtive message"));
        return false;
    }

    // The set drops repeats, so each product on the lines is asked for once, however many lines it
    // has.
    std::set<long> outputSet;
    for (const auto& l : lines) outputSet.insert(static_cast<long>(l.prdId));
    const auto bills =
        boms::OutputPairLines(ctx.cnMst, ctx.intNewId, ctx.intLocId, {outputSet.begin(), outputSet.end()});
    // When this is empty, every input material passes the test below.
    const std::set<std::int64_t> inputFilter(inputsChosen.begin(), inputsChosen.end());
    const std::string start = ReconDay(c.from);
    // Each pair's bill in force at the start (which serves every line of the
    // period), by input material, then output.
    std::map<std::int64_t, std::map<std::int64_t, const boms::PairLine*>> inForce;
    // First only notes which pairs have a bill dated on or before the start; the next loop looks
    // up the bill itself. A pair whose first bill is dated the 10th is left out of a period
    // starting on the 1st, even for a line of the 20th.
    for (const auto& b : bills)
        if (b.date.ToIso() <= start && (inputFilter.empty() || inputFilter.contains(b.input)))
            inForce[b.input][b.output] = nullptr;
    // Stores pointers rather than copies, so bills has to outlive the writing further down.
    for (auto& [input, outputs] : inForce)
        for (auto& [output, bill] : outputs)
            bill = boms::PairLineOn(bills, static_cast<long>(output), static_cast<long>(input), c.from);
    std::set<std::int64_t> materialSet;
    for (const auto& entry : inForce) materialSet.insert(entry.first);
    // Line indexes by output product, ascending because lines is walked in order.
    std::map<std::int64_t, std::vector<std::size_t>> linesOf;
    for (std::size_t i = 0; i < lines.size(); ++i) linesOf[lines[i].prdId].push_back(i);
    const auto products = ReconProducts();
    // Returns a copy, so an unknown id can yield an empty product without adding it to the map.
    const auto product = [&](std::int64_t id) {
        const auto found = products.find(id);
        return found == products.end() ? ReconProduct{} : found->second;
    };
    // By name, so the run's keys follow the report's order.
    std::vector<std::int64_t> materials(materialSet.begin(), materialSet.end());
    // Ignores case. The ids arrive ascending from the set and the sort is stable, so materials of
    // the same name stay in id order.
    std::stable_sort(materials.begin(), materials.end(), [&](std::int64_t l, std::int64_t r) {
        return kv::ToUpper(product(l).name) < kv::ToUpper(product(r).name);
    });

    // Every figure of every material at once.
    StockOfProducts opening, receipts, closing, returned;
    stock_sets::Figures rates;
    // Without materials the figures stay empty; the run is still renewed, with no rows, and the
    // build gives true.
    if (!materials.empty()) {
        // In house the figures are not tied to a party, and returned stays empty, so QtyRet is
        // written as 0.
        if (inHouse) {
            opening = GetStocks(c.from, c.from, materials, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId);
            receipts = GetMoveQtys(c.from, c.to, materials, ctx.cnTrn, "REC", ctx.intNewId, ctx.intOldId);
            closing = GetStocks(c.from, c.to, materials, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId);
        } else {
            opening = GetPrtyStocks(c.from, c.from, materials, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId,
                                    c.partyId);
            receipts = GetPrtyMoveQtys(c.from, c.to, materials, ctx.cnTrn, "REC", c.partyId, ctx.intNewId,
                                       ctx.intOldId);
            closing = GetPrtyStocks(c.from, c.to, materials, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId,
                                    c.partyId);
            returned = GetMoveQtys(c.from, c.to, materials, ctx.cnTrn, "ISS", ctx.intNewId, ctx.intOldId);
        }
        // One purchase rate per material, taken at the start of the period, for MR1. The MR2 rows
        // carry the rate of their own document line.
        rates = stock_sets::MasterRates(ctx.cnMst, ctx.intNewId, c.from, materials, kPurchaseRate);
    }
    const auto units = ReconUnits();
    std::vector<std::int64_t> parties;
    for (const auto& l : lines) parties.push_back(l.partyId);
    // unique removes only neighbouring repeats, hence the sort before it: 7, 3, 7 becomes 3, 7, 7
    // and then 3, 7.
    std::sort(parties.begin(), parties.end());
    parties.erase(std::unique(parties.begin(), parties.end()), parties.end());
    const auto partyNames = stock_sets::PartyNames(ctx.cnMst, parties);
    // A missing id gives an empty name, so a line with an unknown party or unit is still written.
    const auto text = [](const std::map<std::int64_t, std::string>& names, std::int64_t id) {
        const auto found = names.find(id);
        return found == names.end() ? std::string() : found->second;
    };

    // All writing happens in this callback, under the id that Renew hands out; both tables store
    // it as RptId.
    run.Renew(ctx.cnWork, [&](long runId) {
        // MAX over an empty table returns one row holding null, so the null test is what gives 0
        // there.
        const auto highest = [&](const char* sql) {
            db::Recordset rs;
            rs.Open(ctx.cnWork, sql);
            return rs.Eof() || rs[0].IsNull() ? 0L : static_cast<long>(rs[0].ToLong());
        };
        // The tables can hold other runs too, so numbering goes on from the highest key: after 40
        // the first new row is 41.
        long mr1Id = highest("SELECT MAX(MR1Id) FROM MR1");
        long mr2Id = highest("SELECT MAX(MR2Id) FROM MR2");
        // The count must equal the number of columns named, and each Add must give its values in
        // that same order; the same holds for mr2.
        db::BatchInsert mr1(
            ctx.cnWork,
            "INSERT INTO MR1 (MR1Id, RptId, DocType, DocId, DocDate, DocNo, PartyName, PrdName, "
            "PrdId, GrpId, GrpMnId, QtyOp, QtyRct, QtyCns, Rate, Weight, Unit, QtyCls, QtyRet)",
            19);
        db::BatchInsert mr2(
            ctx.cnWork,
            "INSERT INTO MR2 (MR2Id, MR1Id, RptId, DocType, DocId, DocDate, DocNo, PartyName, "
            "PrdName, PrdId, GrpId, GrpMnId, QtyDsp, QtyCns, QtyRej, QtyRejCns, Rate, Weight, "
            "Unit, QtyCls)",
            20);
        const kv::Date today = kv::Date::Today().DateOnly();
        // Stored on the MR2 rows only; MR1 rows always carry "0".
        const std::string docType = inHouse ? "RPRD" : "0";
        long step = 0;
        for (const auto m : materials) {
            const ReconProduct material = product(m);
            // Raised before the MR1 row is added and then held for the whole material, so that its
            // MR2 rows below point to it.
            ++mr1Id;
            // QtyCns and Weight are written as 0 here; consumption is found line by line in MR2.
            mr1.Add({mr1Id, runId, "0", 0, today, " ", " ", material.name, ReconKey(m),
                     ReconKey(material.grpId), ReconKey(material.grpMnId), ReconFigure(opening, m),
                     ReconFigure(receipts, m), 0.0, ReconFigure(rates, m), 0.0, material.unit,
                     ReconFigure(closing, m), ReconFigure(returned, m)});
            // The lines of every output the material goes into, in their order.
            std::vector<std::pair<std::size_t, const boms::PairLine*>> consuming;
            // Collects by output, so the indexes are not yet in line order: one output may give 0
            // and 3, the next 1.
            for (const auto& [output, bill] : inForce[m])
                for (const std::size_t i : linesOf[output]) consuming.emplace_back(i, bill);
            // Pairs compare by index first, which brings 0, 3, 1 back to 0, 1, 3, the date order
            // of the lines. An index occurs once per material, so the pointers never decide.
            std::sort(consuming.begin(), consuming.end());
            for (const auto& [i, bill] : consuming) {
                const ReconLine& l = lines[i];
                // In party mode a line is either dispatched or rejected as a whole, by its kind;
                // an in-house line can hold both, in qty and qty2.
                const bool rejection = !inHouse && l.docId == kReconRejection;
                // With a bill of 5 for 2, an in-house line of qty 10 and qty2 2 gives consumed 25
                // and rejectedUsed 5. A party rejection of 4 gives dispatched 0, consumed 0,
                // rejected 4 and rejectedUsed 10.
                const double dispatched = rejection ? 0 : l.qty;
                const double rejected = inHouse ? l.qty2 : rejection ? l.qty : 0;
                const double consumed = rejection ? 0 : ReconConsumed(*bill, dispatched, source, notify);
                // Skipped for ordinary party lines, where rejected is 0 anyway; the call would
                // only repeat the notice about a bill for 0 output.
                const double rejectedUsed =
                    inHouse || rejection ? ReconConsumed(*bill, rejected, source, notify) : 0;
                const ReconProduct out = product(l.prdId);
                mr2.Add({++mr2Id,
                         mr1Id,
                         runId,
                         docType,
                         static_cast<long long>(l.docId),
                         l.date,
                         l.docNo,
                         text(partyNames, l.partyId),
                         out.name,
                         ReconKey(l.prdId),
                         ReconKey(out.grpId),
                         ReconKey(out.grpMnId),
                         dispatched,
                         consumed,
                         rejected,
                         rejectedUsed,
                         l.rate,
                         0.0,
                         text(units, l.unitId),
                         0.0});
            }
            // Counts materials, not lines, so the last call has value equal to max.
            if (progress) progress(++step, static_cast<long>(materials.size()));
        }
        // Both batches are flushed inside the callback, so their rows are written as part of the
        // renewal.
        mr1.Flush();
        mr2.Flush();
    });
    return true;
}

}  // namespace

namespace stock {

// Names both tables and the id column they share, so that MR2 is handled along with MR1 as one
// run.
report::WorkRun MRWorkRun(long id) { return report::WorkRun("MR1", "RptId", {"MR2"}, id); }

bool BuildMRParty(const MRCriteria& c, report::WorkRun& run, const Notify& notify,
                  const RunProgress& progress) {
    return BuildRecon(c, false, run, notify, progress);
}

bool BuildMRInHouse(const MRCriteria& c, report::WorkRun& run, const Notify& notify,
                    const RunProgress& progress) {
    return BuildRecon(c, true, run, notify, progress);
}

// Keys were given out in name order, so ordering by MR1Id lists materials by name. Fields are read
// by position and must follow the SELECT list.
std::vector<MR1Row> MR1Rows(const db::Connection& cnWork, long runId) {
    std::vector<MR1Row> rows;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT MR1Id, PrdId, PrdName, Unit, QtyOp, QtyRct, QtyCls, QtyRet, Rate FROM MR1 WHERE "
                 "RptId = ? "
                 "ORDER BY MR1Id",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToLong(), rs[1].ToLong(), rs[2].ToString(), rs[3].ToString(), rs[4].ToDouble(),
                        rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble(), rs[8].ToDouble()});
    return rows;
}

// MR2Id order keeps the lines of a material together and, within it, by date. mr1Id links each to
// its MR1Row.
std::vector<MR2Row> MR2Rows(const db::Connection& cnWork, long runId) {
    std::vector<MR2Row> rows;
    db::Recordset rs;
    for (rs.Open(
             cnWork,
             "SELECT MR1Id, PrdId, DocType, DocNo, PartyName, DocId, QtyDsp, QtyCns, QtyRej, QtyRejCns, Rate "
             "FROM MR2 WHERE RptId = ? ORDER BY MR2Id",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({.mr1Id = rs[0].ToLong(),
                        .prdId = rs[1].ToLong(),
                        .docType = rs[2].ToString(),
                        .docNo = rs[3].ToString(),
                        .partyName = rs[4].ToString(),
                        .docId = static_cast<int>(rs[5].ToLong()),
                        .qtyDsp = rs[6].ToDouble(),
                        .qtyCns = rs[7].ToDouble(),
                        .qtyRej = rs[8].ToDouble(),
                        .qtyRejCns = rs[9].ToDouble(),
                        .rate = rs[10].ToDouble()});
    return rows;
}

// The selection formula confines the report to one run, since the tables are shared. Texts go in
// as quoted formula literals; index 6 is not set here.
report::ReportSettings MRSettings(bool inHouse, const MRCriteria& c, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{MR1.RptId} = " + std::to_string(runId);
    s.Formulas[1] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + ctx.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + ctx.strCompZip + "'";
    const std::string period = " from " + c.from.Format("dd-MMM-yyyy") + " to " + c.to.Format("dd-MMM-yyyy");
    s.Formulas[7] = inHouse ? "RptHdng=' Material reconciliation In house" + period + "'"
                            : "RptHdng=' Material reconciliation for " + c.partyName + period + "'";
    s.DataFiles[0] = ctx.strWorkPath;
    s.DataFiles[1] = ctx.strWorkPath;
    return s;
}

// The layout alone separates detail from summary; a build writes the same rows for both.
const char* MRLayout(bool inHouse, bool detail) {
    if (inHouse) return detail ? "RptMR2.rpt" : "RptMR2Sum.rpt";
    return detail ? "RptMR1.rpt" : "RptMR1Sum.rpt";
}

}  // namespace stock
