/*
 * Builds stock ledger rows for many products in the work table StkLdgr, reads them back, and
 * shapes them into lines for a list window and settings for a report. The build reads masters,
 * openings, rates and movements first, then writes the rows product by product with a running
 * balance. The four short builders only choose a variant and hand over its keys. The run id ties
 * the written rows to both outputs. The list lines rely on the reader's sort order, because the
 * end of a block is found by comparing a row with the one after it.
 */
#include "stock/StockLedgerTree.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/StockSets.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "stock/StockSelection.h"

namespace stock {

namespace {

using stock_sets::Direction;

struct TreeProduct {
    // groupId is the sub group's key, which the by-group build matches against the ticked groups.
    // The main group is held by name only.
    std::int64_t id = 0, groupId = 0;
    std::string name, subGroup, mainGroup, unit;
};

// The company's products with their group names and first unit, in one read.
std::map<std::int64_t, TreeProduct> CompanyProducts(const db::Connection& cnMst, int newId) {
    std::map<std::int64_t, TreeProduct> products;
    db::Recordset rs;
    // The left joins keep a product whose sub group, main group or unit row is missing, so it can
    // still get a ledger.
    for (rs.Open(
             cnMst,
             "SELECT p.PrdId, p.PrdGrpId, p.PrdName, g.PrdGrpName, m.PrdGrpMnName, u.UnitsName FROM PrdMst "
             "p LEFT JOIN PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId LEFT JOIN PrdGrpMn m ON m.PrdGrpMnId = "
             "g.PrdGrpMnId LEFT JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id WHERE p.NewId = ? ORDER BY "
             "p.PrdId",
             {newId});
         !rs.Eof(); rs.MoveNext())
        products[rs[0].ToLong()] = {.id = rs[0].ToLong(),
                                    .groupId = rs[1].ToLong(),
                                    .name = rs[2].ToString(),
                                    .subGroup = rs[3].ToString(),
                                    .mainGroup = rs[4].ToString(),
                                    .unit = rs[5].ToString()};
    return products;
}

// An id without a department row is simply absent from the result; ValueOf then yields an empty
// name for it.
std::map<std::int64_t, std::string> DepartmentNames(const db::Connection& cnMst,
                                                    std::span<const std::int64_t> ids) {
    std::map<std::int64_t, std::string> names;
    if (ids.empty()) return names;
    std::string sql = "SELECT DeptId, DeptName FROM DeptMst WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "DeptId", ids);
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    return names;
}

// Looks a key up without adding it, as operator[] would. A missing key gives the type's default:
// 0, an empty string or an empty vector. The result is a copy, so changing it leaves the map as it
// was.
template <class Map>
auto ValueOf(const Map& m, std::int64_t key) -> typename Map::mapped_type {
    const auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}

// Used both to store names and to compare them, so that group names differing only in case or
// outer blanks count as one.
std::string LdgCapitals(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

// What a line shows in place of its party, or nothing when the party's name
// stands there.
std::optional<std::string> TreeFixedParty(TreeLedger variant, std::int16_t docId,
                                          const std::string& docClass) {
    // The document class is tested before the variant and the document number, so excess and
    // shortage rows read the same in all four builds.
    const std::string c = LdgCapitals(docClass);
    if (c == "EXST") return "Excess of Stock";
    if (c == "SHST") return "Shortage of Stock";
    // This branch returns before the OPST test below. A movement of class OPST therefore keeps its
    // party's name in the Grp build, as it does in Prd; only Sel and List replace it. The opening
    // row that the build makes itself does not pass through here.
    if (variant == TreeLedger::Grp) {
        if (docId == 179 || docId == 181) return "Issue to production";
        if (docId == 180 || docId == 182) return "Receive from production";
        return std::nullopt;
    }
    if (c == "OPST" && variant != TreeLedger::Prd) return "Opening Stock";
    return std::nullopt;
}

// The rows of one product and what they share.
struct TreeRow {
    std::string prdName, subGroup, mainGroup, unit;
    kv::Date docDate;
    std::string docNo, docType, partyName;
    double opQty = 0, rctQty = 0, isuQty = 0, rate = 0;
    // Empty when the document has no known direction; it is then stored as null and not as a
    // balance of 0.
    std::optional<double> clStk;
    std::int64_t trnId = 0, docUnitId = 0;
    int docId = 0;
};

}  // namespace

// Works in two phases. All reading is finished before Renew is called, so a failed read leaves the
// earlier run alone. The result is whatever Renew returns.
long BuildStkLdgrTree(const TreeLedgerCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    const bool grp = c.variant == TreeLedger::Grp;
    // Points into products, which must be filled first and not changed afterwards. The same
    // product can stand here more than once when the caller's list repeats it.
    std::vector<const TreeProduct*> order;
    std::map<std::int64_t, TreeProduct> products;
    std::vector<std::int64_t> ids;
    StockOfProducts openings;
    stock_sets::Figures rates;
    std::map<std::int64_t, stock_sets::OpeningKind> kinds;
    std::map<std::int64_t, std::vector<stock_sets::StockLine>> lines;
    std::map<std::int16_t, Direction> directions;
    std::map<std::int64_t, std::string> parties, departments;
    // An empty selection skips every read, yet the run is still renewed below and ends up with no
    // rows.
    if (!(grp ? c.groups.empty() : c.products.empty())) {
        // Both read transactions last to the end of this block, so they are over before the work
        // table is written.
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        products = CompanyProducts(ctx.cnMst, ctx.intNewId);
        if (grp) {
            const std::set<std::int64_t> groups(c.groups.begin(), c.groups.end());
            // The map is sorted by id, so the products of the ticked groups come out in id order,
            // whatever order the groups were ticked in.
            for (const auto& [id, p] : products)
                if (groups.contains(p.groupId)) order.push_back(&p);
        } else {
            // Keeps the caller's order and repeats, and drops a key that is not among the
            // company's products. For 7, 3, 99, 7 with 99 unknown, the order is 7, 3, 7.
            for (const auto id : c.products)
                if (const auto it = products.find(id); it != products.end()) order.push_back(&it->second);
        }
        // The set removes repeats, so the figures are asked for once per product: the order 7, 3,
        // 7 gives the ids 3, 7.
        std::set<std::int64_t> unique;
        for (const auto* p : order) unique.insert(p->id);
        ids.assign(unique.begin(), unique.end());
        if (!ids.empty()) {
            openings = GetStocks(c.from, c.to, ids, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId);
            rates = stock_sets::FirstOpeningRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, ids);
            // Only the other builds fill the document columns of the opening row, so Grp has no
            // use for the kinds.
            if (!grp) kinds = stock_sets::FirstOpeningKinds(ctx.cnTrn, ctx.intNewId, ids);
            // In the Grp build the party key of document 209 is a department key and needs the
            // other name table. The same test picks the map again when the row is written, so the
            // two must be changed together.
            std::set<std::int64_t> partyIds, deptIds;
            for (auto& l : stock_sets::StockLines(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, ids,
                                                  {.withoutKind147 = true})) {
                (grp && l.docId == 209 ? deptIds : partyIds).insert(l.partyId);
                // The party key is taken above, before the line is moved away. Lines keep the
                // order in which StockLines gave them, and the running balance follows that order.
                lines[l.prdId].push_back(std::move(l));
            }
            directions = stock_sets::FirstRowDirections(ctx.cnDatSet);
            parties = stock_sets::PartyNames(ctx.cnMst,
                                             std::vector<std::int64_t>(partyIds.begin(), partyIds.end()));
            departments =
                DepartmentNames(ctx.cnMst, std::vector<std::int64_t>(deptIds.begin(), deptIds.end()));
        }
    }

    return run.Renew(ctx.cnWork, [&](long runId) {
        long rows = 0;
        // This count must agree with the inserts below, because the keys are requested in one go.
        // An opening of 5 with three movements needs 4 keys; a zero opening without movements
        // needs none.
        for (const auto* p : order)
            rows += static_cast<long>(ValueOf(lines, p->id).size()) + (ValueOf(openings, p->id) != 0 ? 1 : 0);
        // Insert counts upward from this key. TempId later settles ties in the reader's sort, so a
        // product's rows come back in the order they were written.
        long key = db::NextKeys(ctx.cnWork, "StkLdgr", "TempId", rows);
        db::BatchInsert out(
            ctx.cnWork,
            "INSERT INTO StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, "
            "DocNo, DocType, PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, TrnId, DocId, MdlId, "
            "DocUnitId, Unit)",
            20);
        // The values must follow the column list above one for one, twenty in all. Each call uses
        // up one key, so it must run once for each row counted.
        const auto insert = [&](const TreeProduct& p, const TreeRow& r) {
            out.Add({runId,
                     key++,
                     static_cast<long long>(p.id),
                     r.prdName,
                     r.subGroup,
                     r.mainGroup,
                     r.docDate.DateOnly(),
                     r.docNo,
                     r.docType,
                     r.partyName,
                     r.opQty,
                     r.clStk ? db::Value(*r.clStk) : db::Value(db::null),
                     r.rctQty,
                     r.isuQty,
                     r.rate,
                     static_cast<long long>(r.trnId),
                     r.docId,
                     0,
                     static_cast<long long>(r.docUnitId),
                     r.unit});
        };
        long step = 0;
        for (const auto* p : order) {
            if (progress) progress(++step, static_cast<long>(order.size()));
            const double opening = ValueOf(openings, p->id);
            // Holds what all rows of the product share; the opening row and each movement start as
            // copies of it. In the Grp build the group names and unit stay empty and the product
            // name keeps its case.
            TreeRow base;
            base.prdName = grp ? p->name : LdgCapitals(p->name);
            if (!grp) {
                base.subGroup = LdgCapitals(p->subGroup);
                base.mainGroup = LdgCapitals(p->mainGroup);
                base.unit = p->unit;
            }
            // Movement rows carry the opening quantity too, so adding up OpQty over a product
            // would count it once per row.
            base.opQty = opening;
            // Only an opening of exactly 0 gets no row; a negative one is written like any other.
            if (opening != 0) {
                TreeRow r = base;
                if (grp) r.prdName = r.prdName.substr(0, 200);
                r.docDate = c.from;
                r.docType = "OPST";
                r.partyName = "Opening Stock";
                r.clStk = opening;
                // Falls back to 0 when the product has no first opening rate.
                r.rate = ValueOf(rates, p->id);
                if (!grp) {
                    const auto k = ValueOf(kinds, p->id);
                    // No single transaction stands behind this row, so it gets -1 where movement
                    // rows carry their own key.
                    r.trnId = -1;
                    r.docId = k.docId;
                    r.docUnitId = k.unitId;
                }
                insert(*p, r);
            }
            // Starts from the opening even when no opening row was written. With an opening of 10,
            // a receipt of 5 and an issue of 3, the rows show 15 and then 12.
            double balance = opening;
            const auto found = lines.find(p->id);
            // A product without movements ends here, with its opening row at most.
            if (found == lines.end()) continue;
            for (const auto& l : found->second) {
                TreeRow r = base;
                r.docDate = l.date;
                r.docNo = l.prefix + " " + std::to_string(l.docNo);
                r.docType = GetDocType(l.docId).code();
                const auto fixed = TreeFixedParty(c.variant, l.docId, r.docType);
                // A fixed text wins over a name from the masters. A key with no name found leaves
                // the column empty.
                r.partyName = fixed                   ? *fixed
                              : grp && l.docId == 209 ? ValueOf(departments, l.partyId)
                                                      : ValueOf(parties, l.partyId);
                // A document without a direction still gets its row, but both quantities stay 0,
                // the closing stock stays empty and the balance is carried past it unchanged.
                if (const auto dir = directions.find(l.docId); dir != directions.end()) {
                    balance += dir->second == Direction::In ? l.qty : -l.qty;
                    (dir->second == Direction::In ? r.rctQty : r.isuQty) = l.qty;
                    r.clStk = balance;
                }
                r.rate = l.rate;
                if (!grp) {
                    r.trnId = l.sf1Id;
                    r.docId = l.docId;
                    r.docUnitId = l.unitId;
                }
                insert(*p, r);
            }
        }
        // Writes out the rows still held in the batch; it has to happen before the work on the run
        // ends.
        out.Flush();
    });
}

// Fills groups and leaves products empty, since the Grp variant reads only the former. The other
// three builders do the reverse.
long BuildStkLdgrGrp(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> groups,
                     report::WorkRun& run, const RunProgress& progress) {
    return BuildStkLdgrTree({.from = from, .to = to, .variant = TreeLedger::Grp, .groups = std::move(groups)},
                            run, progress);
}

long BuildStkLdgrPrd(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> products,
                     report::WorkRun& run, const RunProgress& progress) {
    return BuildStkLdgrTree(
        {.from = from, .to = to, .variant = TreeLedger::Prd, .products = std::move(products)}, run, progress);
}

long BuildStkLdgrSel(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> products,
                     report::WorkRun& run, const RunProgress& progress) {
    return BuildStkLdgrTree(
        {.from = from, .to = to, .variant = TreeLedger::Sel, .products = std::move(products)}, run, progress);
}

long BuildStkLdgrList(const kv::Date& from, const kv::Date& to, std::string_view list, report::WorkRun& run,
                      const RunProgress& progress) {
    return BuildStkLdgrTree(
        {.from = from, .to = to, .variant = TreeLedger::List, .products = ParseProductList(list, false)}, run,
        progress);
}

std::vector<TreeLedgerRow> StkLdgrTreeRows(const db::Connection& cnWork, long runId) {
    std::vector<TreeLedgerRow> rows;
    db::Recordset rs;
    // StkLdgrListLines needs this order: rows of one group and product must be adjacent, or their
    // headings and totals would be repeated. TempId comes last to keep the balance running in
    // sequence.
    for (rs.Open(cnWork, "SELECT * FROM StkLdgr WHERE SLId = ? ORDER BY PrdMnGrp, PrdSubGrp, PrdName, TempId",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext()) {
        TreeLedgerRow r{.prdId = rs["PrdId"].ToLong(),
                        .trnId = rs["TrnId"].ToLong(),
                        .prdName = rs["PrdName"].ToString(),
                        .subGroup = rs["PrdSubGrp"].ToString(),
                        .mainGroup = rs["PrdMnGrp"].ToString(),
                        .unit = rs["Unit"].ToString(),
                        .docDate = rs["DocDate"].ToDate(),
                        .docNo = rs["DocNo"].ToString(),
                        .docType = rs["DocType"].ToString(),
                        .partyName = rs["PartyName"].ToString(),
                        .opQty = rs["OpQty"].ToDouble(),
                        .rctQty = rs["RctQty"].ToDouble(),
                        .isuQty = rs["IsuQty"].ToDouble(),
                        .rate = rs["Rate"].ToDouble(),
                        .docId = static_cast<int>(rs["DocId"].ToLong()),
                        .mdlId = static_cast<int>(rs["MdlId"].ToLong()),
                        .docUnitId = rs["DocUnitId"].ToLong()};
        // Keeps a missing closing stock apart from a closing stock of 0.
        if (!rs["ClStk"].IsNull()) r.clStk = rs["ClStk"].ToDouble();
        rows.push_back(std::move(r));
    }
    return rows;
}

// ---- the list window ----

namespace {

// Must equal the number of columns LVWStkLdg sets up and the number of cells in an ordinary line
// below.
constexpr int kLdgListColumns = 12;
// Zero-based cell positions. AddLine in the list window styles the same cells by the plain numbers
// 3, 4 and 6.
constexpr int kLdgParticulars = 3, kLdgRecQty = 4, kLdgIsuQty = 6;

LedgerLine BlankLdgLine(LedgerLineKind kind) {
    return {kind, std::vector<std::string>(kLdgListColumns, " ")};
}

// A figure above 0 with two decimals, else a blank.
std::string LdgPositive(double v) { return v > 0 ? FormatDec(v, 0) : " "; }

// Totals print a zero as a figure, while ordinary lines leave it blank.
LedgerLine LdgTotalLine(LedgerLineKind kind, const char* caption, double rct, double isu) {
    LedgerLine l = BlankLdgLine(kind);
    l.cells[kLdgParticulars] = caption;
    l.cells[kLdgRecQty] = FormatDec(rct, 0);
    l.cells[kLdgIsuQty] = FormatDec(isu, 0);
    return l;
}

}  // namespace

// Walks the rows once. Before a row it writes the headings that are pending, and after it looks
// one row ahead to decide which totals are due; a total makes its heading pending again.
std::vector<LedgerLine> StkLdgrListLines(const std::vector<TreeLedgerRow>& rows) {
    std::vector<LedgerLine> out;
    bool mainPending = true, subPending = true, productPending = true;
    std::int64_t product = 0;
    std::string subGroup, mainGroup;
    // Each row is added to all three levels at once, and a level is cleared only by its own total.
    // A sub group's total therefore does not disturb the main group's sum.
    double prdRct = 0, prdIsu = 0, subRct = 0, subIsu = 0, mainRct = 0, mainIsu = 0;
    long shown = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TreeLedgerRow& r = rows[i];
        // The first block gets no blank line above it.
        if ((mainPending || subPending || productPending) && shown > 0)
            out.push_back(BlankLdgLine(LedgerLineKind::Blank));
        if (mainPending) {
            mainGroup = kv::Trim(r.mainGroup);
            LedgerLine h = BlankLdgLine(LedgerLineKind::MainHeading);
            h.cells[kLdgParticulars] = mainGroup;
            out.push_back(std::move(h));
        }
        if (subPending) {
            subGroup = kv::Trim(r.subGroup);
            LedgerLine h = BlankLdgLine(LedgerLineKind::SubHeading);
            h.cells[kLdgParticulars] = subGroup;
            out.push_back(std::move(h));
        }
        if (productPending) {
            product = r.prdId;
            LedgerLine h = BlankLdgLine(LedgerLineKind::ProductHeading);
            h.cells[kLdgParticulars] = kv::Trim(r.prdName);
            out.push_back(std::move(h));
        }
        const bool issue = r.isuQty != 0;
        // The opening quantity is shown in the receipt column but not added to the totals, which
        // take rctQty. An opening of 10, a receipt of 5 and an issue of 3 give a product total of
        // 5 and 3.
        const double recQty = LdgCapitals(r.docType) == "OPST" ? r.opQty : r.rctQty;
        // The cells stand in the order of the list's columns. The rate goes to the issue side when
        // the row has an issued quantity, otherwise to the receipt side. A missing closing stock
        // is shown as 0.
        LedgerLine l{LedgerLineKind::Line,
                     {r.docDate.Format("dd/MM/yyyy"), r.docNo, r.docType, kv::Trim(r.partyName),
                      LdgPositive(recQty), LdgPositive(issue ? 0 : r.rate), LdgPositive(r.isuQty),
                      LdgPositive(issue ? r.rate : 0), FormatDec(r.clStk.value_or(0), 0),
                      std::to_string(r.trnId), std::to_string(r.docId), std::to_string(r.mdlId)}};
        for (auto& cell : l.cells)
            if (cell.empty()) cell = " ";
        out.push_back(std::move(l));
        prdRct += r.rctQty, subRct += r.rctQty, mainRct += r.rctQty;
        prdIsu += r.isuQty, subIsu += r.isuQty, mainIsu += r.isuQty;
        ++shown;
        mainPending = subPending = productPending = false;

        const TreeLedgerRow* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
        // Products are told apart by id, so two products with the same name get separate totals.
        // Totals run from the innermost level outward: product, sub group, main group.
        if (!next || next->prdId != product) {
            out.push_back(LdgTotalLine(LedgerLineKind::ProductTotal, "Product Total", prdRct, prdIsu));
            prdRct = prdIsu = 0;
            productPending = true;
        }
        const std::string nextMain = next ? LdgCapitals(next->mainGroup) : std::string();
        // A new main group closes the sub group even when the names match.
        const bool mainChanges = nextMain != LdgCapitals(mainGroup);
        if (mainChanges || (next ? LdgCapitals(next->subGroup) : std::string()) != LdgCapitals(subGroup)) {
            out.push_back(LdgTotalLine(LedgerLineKind::SubTotal, "Sub Group Total", subRct, subIsu));
            subRct = subIsu = 0;
            subPending = true;
        }
        if (mainChanges) {
            out.push_back(LdgTotalLine(LedgerLineKind::MainTotal, "Main Group Total", mainRct, mainIsu));
            mainRct = mainIsu = 0;
            mainPending = true;
        }
    }
    return out;
}

std::string StkLdgrHeading(const kv::Date& from, const kv::Date& to) {
    return " Stock Ledger  From : " + from.Format("dd/MM/yyyy") + " To : " + to.Format("dd/MM/yyyy") + "  ";
}

std::string ProductIdText(const std::vector<std::int64_t>& ids) {
    std::string text;
    for (const auto id : ids) text += std::to_string(id) + ",";
    return text;
}

// ---- the layout ----

report::ReportSettings StkLdgrTreeSettings(const kv::Date& from, const kv::Date& to, long runId) {
    report::ReportSettings s;
    // StkLdgr can hold the rows of several runs, so the report is limited to this one.
    s.SelectionFormula = "{StkLdgr.SLId} = " + std::to_string(runId);
    // The inner single quotes make the period a text literal within the report's formula.
    s.Formulas[0] = "DateValues = 'From date : " + from.Format("dd/MM/yyyy") +
                    "    To Date : " + to.Format("dd/MM/yyyy") + "'";
    const auto& ctx = Ctx();
    // The first file is the work file, where the run was written; the other three places all take
    // the master file.
    s.DataFiles[0] = ctx.strWorkPath;
    for (int i = 1; i <= 3; ++i) s.DataFiles[i] = ctx.strMstPath;
    return s;
}

}  // namespace stock
