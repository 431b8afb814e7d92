/*
 * Compares the stock of products in the chosen sub groups with their minimum and maximum levels
 * and keeps the outcome as rows of the StkPos work table. BuildStkPos reads products and stocks,
 * drops those ChkPosFilter refuses and inserts the rest under the id that Renew hands it.
 * StkPosRows reads a run back by that id in group order, and StkPosListLines relies on that order
 * to place headings and totals. StkPosSettings selects the same id for the printed layout, so a
 * run has to be built before it is listed or printed.
 */
#include "stock/StockPosition.h"

#include <span>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "stock/ProductSelection.h"

namespace stock {

namespace {

struct PosProduct : SelectedProduct {
    double minLevel = 0, maxLevel = 0;
};

// Gives the key by which group names are compared: "Tools " and "TOOLS" count as one group,
// although headings show the trimmed spelling of the group's first row.
std::string PosTrimUpper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

std::vector<PosProduct> PositionProducts(const StkPosCriteria& c) {
    const auto& ctx = Ctx();
    std::vector<PosProduct> products;
    // The two columns asked for in .more are read by position, 6 and 7, behind the product's own
    // columns. Adding a column or changing their order there means changing these indexes too.
    ForSelectedProducts(
        ctx.cnMst, ctx.intNewId,
        {.groupIds = c.groupIds, .sourceId = c.sourceId, .more = "PrdMst.PrdMinLevel, PrdMst.PrdMaxLevel"},
        [&](SelectedProduct&& p, db::Recordset& rs) {
            products.push_back({std::move(p), rs[6].ToDouble(), rs[7].ToDouble()});
        });
    return products;
}

std::string PosDec(double v) { return FormatDec(v, 2); }
// Zero and negative values come out as a blank cell, so a level that is not set leaves no 0.00 in
// the list.
std::string PosPositive(double v) { return v > 0 ? PosDec(v) : " "; }

// Running totals for one level of the list. They add the unrounded row values, formatting comes
// last in Total, and assigning {} starts the next group at zero.
struct PosSums {
    double bal = 0, dificit = 0, over = 0;
    void Add(const StkPosRow& r) {
        bal += r.balStk;
        dificit += r.dificit;
        over += r.overStk;
    }
};

// The figures sit in cells 2, 4 and 6, under the balance, deficit and over-stock cells of a
// product line. The blanks between them stand for the unit, the two levels and the product id.
ListLine Total(LineKind kind, const std::string& title, const PosSums& s) {
    return {kind, {title, " ", PosDec(s.bal), " ", PosDec(s.dificit), " ", PosDec(s.over), " "}};
}

// Fills eight cells, the width of a product line, so that headings and blank lines have the same
// shape as the rest of the list.
ListLine PosHeading(LineKind kind, const std::string& text) {
    ListLine l{kind, std::vector<std::string>(8, " ")};
    l.cells[0] = text;
    return l;
}

}  // namespace

// MinimumOnly skips products without a minimum level: with balance 0 and level 0 the first test
// fails, while balance 5 at level 5 passes. NonZero means above zero, so a negative balance
// belongs to ZeroOrLess. Quantity passes its comparison on to ChkStkFilter, so both reports judge
// quantities alike. A value outside the enum, possible because the window casts an index to it,
// reports nothing.
bool ChkPosFilter(const StkPosCriteria& c, double balance, double minLevel, double maxLevel) {
    switch (c.filter) {
        case PositionFilter::MinimumOnly:
            return minLevel > 0 && balance <= minLevel;
        case PositionFilter::ExcessOnly:
            return balance >= maxLevel;
        case PositionFilter::ZeroOrLess:
            return balance <= 0;
        case PositionFilter::NonZero:
            return balance > 0;
        case PositionFilter::All:
            return true;
        case PositionFilter::Quantity:
            return ChkStkFilter(
                {.closing = ClosingFilter::Quantity, .comparison = c.comparison, .quantity = c.quantity},
                balance);
    }
    return false;
}

// The table and key column named here must match the INSERT in BuildStkPos and the SELECT in
// StkPosRows.
report::WorkRun StkPosWorkRun(long id) { return report::WorkRun("StkPos", "StkPosId", {}, id); }

long BuildStkPos(const StkPosCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    if (c.groupIds.empty()) return run.Renew(ctx.cnWork);
    std::vector<PosProduct> products;
    StockOfProducts stocks;
    {
        // Products and stocks are read while both read transactions are open. The block closes
        // them before the work rows are written, which is why the two results are declared outside
        // it.
        db::ReadTransaction readMst(ctx.cnMst), readTrn(ctx.cnTrn);
        products = PositionProducts(c);
        std::vector<std::int64_t> ids;
        for (const auto& p : products) ids.push_back(p.id);
        // Without products no stock query is made and stocks stays empty. The day is passed as
        // both start and end of the period, since the closing stock on that day is what is wanted.
        if (!ids.empty())
            stocks = GetStocks(c.asOn, c.asOn, ids, ctx.cnTrn, "CL", ctx.intNewId, ctx.intOldId);
    }
    return run.Renew(ctx.cnWork, [&](long id) {
        long step = 0;
        for (const auto& p : products) {
            // Progress counts products looked at, not rows written, so it reaches the total even
            // when the filter drops most of them. The test allows for a caller that gave no
            // callback.
            if (progress) progress(++step, static_cast<long>(products.size()));
            // A product absent from the stock result has a balance of 0 and still goes through the
            // filter.
            const auto it = stocks.find(p.id);
            const double b = it == stocks.end() ? 0 : it->second;
            if (!ChkPosFilter(c, b, p.minLevel, p.maxLevel)) continue;
            // With minimum 5 and maximum 10, a balance of 3 gives a deficit of 2 and a balance of
            // 12 gives 2 over. The first condition of over keeps the two exclusive even if the
            // levels are crossed: minimum 10, maximum 5 and balance 8 give a deficit of 2 and
            // nothing over.
            const double dificit = b < p.minLevel ? p.minLevel - b : 0;
            const double over = b >= p.minLevel && b > p.maxLevel ? b - p.maxLevel : 0;
            // Values bind by position. DocId and MdlId are literal zeros in the statement, so the
            // unit, though the fourteenth column, is the twelfth value.
            ctx.cnWork.Execute(
                "INSERT INTO StkPos (StkPosId, PrdId, PrdCode, PrdName, PrdSubGrp, PrdMnGrp, BalStk, "
                "MinLevel, "
                "MaxLevel, Dificit, OverStk, DocId, MdlId, Unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                "0, ?)",
                {id, static_cast<long long>(p.id), p.code, p.name, p.subGroup, p.mainGroup, b, p.minLevel,
                 p.maxLevel, dificit, over, p.unit});
        }
    });
}

std::vector<StkPosRow> StkPosRows(const db::Connection& cnWork, long runId) {
    std::vector<StkPosRow> rows;
    db::Recordset rs;
    // The sort by main group, sub group and name is what StkPosListLines depends on: it compares
    // neighbouring rows only, so an unsorted result would repeat headings and split totals.
    for (rs.Open(cnWork, "SELECT * FROM StkPos WHERE StkPosId = ? ORDER BY PrdMnGrp, PrdSubGrp, PrdName",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({.prdId = rs["PrdId"].ToLong(),
                        .prdName = rs["PrdName"].ToString(),
                        .prdCode = rs["PrdCode"].ToString(),
                        .subGroup = rs["PrdSubGrp"].ToString(),
                        .mainGroup = rs["PrdMnGrp"].ToString(),
                        .unit = rs["Unit"].ToString(),
                        .balStk = rs["BalStk"].ToDouble(),
                        .minLevel = rs["MinLevel"].ToDouble(),
                        .maxLevel = rs["MaxLevel"].ToDouble(),
                        .dificit = rs["Dificit"].ToDouble(),
                        .overStk = rs["OverStk"].ToDouble()});
    return rows;
}

// Walks the rows once, looking back one row to decide on headings and ahead one row to decide on
// totals. Two rows in one sub group give main heading, sub heading, two products, sub total, main
// total and grand total.
std::vector<ListLine> StkPosListLines(const std::vector<StkPosRow>& rows) {
    std::vector<ListLine> lines;
    PosSums sub, main, grand;
    bool listed = false;
    std::string mainName, subName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StkPosRow& r = rows[i];
        if (listed && (PosTrimUpper(rows[i - 1].mainGroup) != PosTrimUpper(r.mainGroup) ||
                       PosTrimUpper(rows[i - 1].subGroup) != PosTrimUpper(r.subGroup)))
            lines.push_back(PosHeading(LineKind::Blank, " "));
        // Headings are due after a total: a main total brings both, a sub total the sub heading.
        const bool mainDue = !listed || PosTrimUpper(rows[i - 1].mainGroup) != PosTrimUpper(r.mainGroup);
        const bool subDue = mainDue || PosTrimUpper(rows[i - 1].subGroup) != PosTrimUpper(r.subGroup);
        if (mainDue) {
            mainName = kv::Trim(r.mainGroup);
            lines.push_back(PosHeading(LineKind::MainHeading, mainName));
        }
        if (subDue) {
            subName = kv::Trim(r.subGroup);
            lines.push_back(PosHeading(LineKind::SubHeading, "  " + subName));
        }
        // A negative balance is shown and only an exact zero is blanked, whereas levels, deficit
        // and over-stock appear just when positive. The last cell carries the product id.
        lines.push_back({LineKind::Product,
                         {"    " + kv::Trim(r.prdName), r.unit, r.balStk != 0 ? PosDec(r.balStk) : " ",
                          PosPositive(r.minLevel), PosPositive(r.dificit), PosPositive(r.maxLevel),
                          PosPositive(r.overStk), std::to_string(r.prdId)}});
        listed = true;
        sub.Add(r);
        main.Add(r);
        grand.Add(r);
        const bool last = i + 1 == rows.size();
        // On the last row this is true before rows[i + 1] is touched, and it also short-circuits
        // the sub group test below. Without that, both would read past the end.
        const bool mainEnds = last || PosTrimUpper(rows[i + 1].mainGroup) != kv::ToUpper(mainName);
        // A new main group closes its sub group too, even under the same name.
        if (mainEnds || PosTrimUpper(rows[i + 1].subGroup) != kv::ToUpper(subName)) {
            lines.push_back(Total(LineKind::SubTotal, "  Sub group Total", sub));
            sub = {};
        }
        if (mainEnds) {
            lines.push_back(Total(LineKind::MainTotal, "Main group Total", main));
            main = {};
        }
    }
    // Added outside the loop, so an empty run still gives one line, a grand total of zeros.
    lines.push_back(Total(LineKind::GrandTotal, "Grand Total", grand));
    return lines;
}

std::string StkPosHeading(const kv::Date& asOn) {
    return std::string(" Stock position ") + " As On Date : " + asOn.Format("dd/MM/yyyy");
}

// Run 12 with source 7 gives "{StkPos.StkPosId} = 12 And {PrdSource.ActId} = 7"; without a source
// the second condition is left out and the heading says "All". The sourceName argument is used
// only when sourceId is above 0.
report::ReportSettings StkPosSettings(const StkPosCriteria& c, long runId, const std::string& sourceName) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{StkPos.StkPosId} = " + std::to_string(runId);
    if (c.sourceId > 0) s.SelectionFormula += " And {PrdSource.ActId} = " + std::to_string(c.sourceId);
    s.Formulas[1] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + ctx.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + ctx.strCompZip + "'";
    s.Formulas[6] = "RptHdng= 'As On Date " + c.asOn.Format("dd/MM/yyyy") + "'";
    s.Formulas[7] =
        "PrdSource= 'Source of the Product/Supplier : " + (c.sourceId > 0 ? sourceName : std::string("All")) +
        "'";
    s.Formulas[8] = "Note = ''";
    // These numbers are positions in the layout's table list: position 2 takes the work file and
    // the other four the master file. Reordering tables in the layout means changing them here.
    for (int slot : {0, 1, 3, 4}) s.DataFiles[slot] = ctx.strMstPath;
    s.DataFiles[2] = ctx.strWorkPath;
    return s;
}

}  // namespace stock
