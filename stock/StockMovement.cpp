/*
 * Works out a period's stock figures for the selected products, stores them as rows of StkMnt and
 * turns stored rows into list lines or report settings. BuildStkMnt reads what it needs inside
 * read transactions, drops the products that fail either filter, looks up rates for the rest and
 * only then writes. From there the run id is the link: StkMntRows reads the rows back by it for
 * StkMntListLines, and StkMntSettings puts it in the report's selection. The list lines rely on
 * the order in which StkMntRows returns the rows.
 */
#include "stock/StockMovement.h"

#include <map>
#include <optional>
#include <span>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "rules/StockSets.h"
#include "rules/StockValue.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "stock/ProductSelection.h"

namespace stock {

namespace {

using stock_sets::Figures;

struct Product : SelectedProduct {
    std::string location;
};

std::string TrimUpper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

// The products of the sub groups (and of the source) with their names, unit
// and, for the simple layout, the company's first extra field.
std::vector<Product> SelectedProducts(const StkMntCriteria& c) {
    const auto& ctx = Ctx();
    ProductSelection s{.groupIds = c.groupIds, .sourceId = c.sourceId, .more = "''"};
    if (c.simple) {
        // MIN(PrdFldId) picks the first field and LIMIT 1 its entry with the lowest PrdDetFldId;
        // COALESCE covers a product that has no entry. The one placeholder is filled by the
        // parameter pushed below.
        s.more =
            "COALESCE((SELECT PrdDetFld.PrdFldVal FROM PrdDetFld WHERE PrdDetFld.PrdId = PrdMst.PrdId AND "
            "PrdDetFld.PrdFldId = (SELECT MIN(PrdFldId) FROM PrdFld WHERE NewId = ?) ORDER BY "
            "PrdDetFld.PrdDetFldId LIMIT 1), '')";
        s.moreParams.push_back(ctx.intNewId);
    }
    std::vector<Product> products;
    ForSelectedProducts(ctx.cnMst, ctx.intNewId, s, [&](SelectedProduct&& p, db::Recordset& rs) {
        products.push_back({std::move(p), rs[6].ToString()});
    });
    return products;
}

// A product absent from the figures counts as 0, so callers treat a missing rate and a stored 0
// alike.
double Of(const Figures& f, std::int64_t prdId) {
    const auto it = f.find(prdId);
    return it == f.end() ? 0 : it->second;
}

// The last-line rates a run asks for, from one read of the year's lines.
struct LastLines {
    Figures purchases, notes, sales;
};

// Asks in a single call for just the lists the criteria need. The results are taken by position,
// so the order of the insertions matters: purchases at 0, receipt notes at 1, sales at the end.
LastLines ReadLastLines(const StkMntCriteria& c, std::span<const std::int64_t> kept) {
    const bool purchases = c.value && c.basis == RateBasis::LastPurchase;
    const bool sales = c.salesQty || (c.value && c.basis == RateBasis::LastSales);
    std::vector<DocKinds> lists;
    if (purchases) lists.insert(lists.end(), {ValuationKinds::Purchases, StockKinds::ReceiptNotes});
    if (sales) lists.push_back(ValuationKinds::Sales);
    LastLines last;
    if (lists.empty() || kept.empty()) return last;
    const auto& ctx = Ctx();
    auto read = stock_sets::LastLineRatesOf(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.to, kept, lists);
    if (purchases) {
        last.purchases = std::move(read[0]);
        last.notes = std::move(read[1]);
    }
    // Sales is at the back with or without purchases before it: index 2 when the basis is
    // LastPurchase and sales quantities are wanted, index 0 when it is alone.
    if (sales) last.sales = std::move(read.back());
    return last;
}

// Each kept product's rate by the basis; the purchase bases fall back as the
// single rules are tried in turn.
Figures Rates(const StkMntCriteria& c, std::span<const std::int64_t> kept, const LastLines& last) {
    const auto& ctx = Ctx();
    Figures rates;
    switch (c.basis) {
        case RateBasis::LastPurchase: {
            // A receipt note's rate fills in where the purchases give 0: a product with no
            // purchase and a note at 12 gets 12, one with a purchase at 10 keeps 10.
            rates = last.purchases;
            for (const auto id : kept)
                if (Of(rates, id) == 0 && Of(last.notes, id) != 0) rates[id] = Of(last.notes, id);
            break;
        }
        case RateBasis::LastSales:
            // The two sales bases return at once and skip the opening-stock fallback, so a product
            // without a sales rate stays at 0.
            return last.sales;
        case RateBasis::MasterPurchase:
            rates = stock_sets::MasterRates(ctx.cnMst, ctx.intNewId, c.to, kept, kPurchaseRate);
            break;
        case RateBasis::MasterSales:
            return stock_sets::MasterRates(ctx.cnMst, ctx.intNewId, c.to, kept, kSalesRate);
        case RateBasis::RevisedPurchase:
            rates = stock_sets::RevisedRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.to, kept,
                                             ValuationKinds::Purchases);
            break;
    }
    // Reached by the three purchase bases only. The opening stock's rate is the last resort; a
    // product without one there ends at 0.
    const Figures opening = stock_sets::OpeningStockRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, kept);
    for (const auto id : kept)
        if (Of(rates, id) == 0) rates[id] = Of(opening, id);
    return rates;
}

std::vector<DocIdDefType> Codes(std::initializer_list<const char*> codes) {
    std::vector<DocIdDefType> list;
    for (const char* code : codes) list.emplace_back(code);
    return list;
}

}  // namespace

bool ChkStkFilter(const StkMntCriteria& c, double closing) {
    switch (c.closing) {
        case ClosingFilter::ZeroOrLess:
            // A negative balance belongs here: -3 passes ZeroOrLess and fails NonZero, so these
            // two choices split the products between them.
            return closing <= 0;
        case ClosingFilter::NonZero:
            return closing > 0;
        case ClosingFilter::All:
            return true;
        case ClosingFilter::Quantity:
            switch (c.comparison) {
                case Comparison::Equal:
                    return closing == c.quantity;
                case Comparison::Less:
                    return closing < c.quantity;
                case Comparison::Greater:
                    return closing > c.quantity;
            }
    }
    return false;
}

bool ChkMovement(const StkMntCriteria& c, double moved) {
    switch (c.movement) {
        case MovementFilter::Moved:
            // Receipts and issues are added, not netted: 5 received and 5 issued make 10, so the
            // product counts as moved though its stock ends where it began.
            return moved > 0;
        case MovementFilter::NonMoving:
            return moved <= 0;
        case MovementFilter::All:
            return true;
    }
    return true;
}

void DefaultTransClasses(std::vector<DocIdDefType>& receipts, std::vector<DocIdDefType>& issues) {
    // One class in either list is enough to leave both alone, so a run with only issue classes
    // chosen counts no receipts.
    if (!receipts.empty() || !issues.empty()) return;
    receipts = Codes({"MRNS", "PURC", "SLRT", "EXST", "RPRD"});
    issues = Codes({"DLCH", "SALE", "PRRT", "SHST", "IPRD", "ISSU"});
}

void TransClasses(const TransOptions& o, std::vector<DocIdDefType>& receipts,
                  std::vector<DocIdDefType>& issues) {
    // Clearing first drops earlier choices and defaults. If no box that feeds a list is ticked,
    // both stay empty, which DefaultTransClasses later takes as its cue to fill them.
    receipts.clear();
    issues.clear();
    const auto add = [](std::vector<DocIdDefType>& list, bool ticked, const DocIdDefType& code) {
        if (ticked) list.push_back(code);
    };
    add(issues, o.deliveryChallan, DocIdDefTypes::DeliveryChallan);
    add(issues, o.salesInvoice, DocIdDefTypes::Sale);
    add(issues, o.purchaseReturn, DocIdDefTypes::PurchaseReturn);
    add(issues, o.shortage, DocIdDefTypes::ShortStock);
    add(receipts, o.grn, DocIdDefTypes::GoodsReceipt);
    add(receipts, o.purchaseVoucher, DocIdDefTypes::Purchase);
    add(receipts, o.salesReturn, DocIdDefTypes::SalesReturn);
    add(receipts, o.excess, DocIdDefTypes::ExcessStock);
}

report::WorkRun StkMntWorkRun(long id) { return report::WorkRun("StkMnt", "StkId", {}, id); }

long BuildStkMnt(const StkMntCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    if (c.groupIds.empty()) return run.Renew(ctx.cnWork);

    // The reads see the files as of one moment; the writes follow once they are done.
    std::optional<db::ReadTransaction> readMst(std::in_place, ctx.cnMst), readTrn(std::in_place, ctx.cnTrn);
    // This vector must stay unchanged to the end of the run: kept stores pointers to its elements
    // and the writing loop compares addresses.
    const std::vector<Product> products = SelectedProducts(c);
    std::vector<std::int64_t> ids;
    for (const auto& p : products) ids.push_back(p.id);

    const auto receipts = stock_sets::KindsOfClasses(ctx.cnDatSet, c.receipts);
    const auto issues = stock_sets::KindsOfClasses(ctx.cnDatSet, c.issues);
    const auto sales = c.salesQty ? stock_sets::KindsOfClasses(ctx.cnDatSet, {DocIdDefTypes::Sale})
                                  : std::vector<std::int16_t>{};
    const auto moves = stock_sets::GetMovements(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, ids,
                                                {receipts, issues, sales});

    std::vector<const Product*> kept;
    std::vector<std::int64_t> keptIds;
    // Filtering before the rates are read limits the rate queries to products that will be
    // written. A product without an entry in moves is judged with a blank Movement, so the filters
    // decide whether it is listed.
    for (const auto& p : products) {
        const auto it = moves.find(p.id);
        const stock_sets::Movement m = it == moves.end() ? stock_sets::Movement{} : it->second;
        if (!ChkStkFilter(c, m.closing) || !ChkMovement(c, m.receipts + m.issues)) continue;
        kept.push_back(&p);
        keptIds.push_back(p.id);
    }
    // The rates are read before the read transactions are reset, so that they describe the same
    // moment as the quantities.
    const LastLines last = ReadLastLines(c, keptIds);
    const Figures rates = c.value && !keptIds.empty() ? Rates(c, keptIds, last) : Figures{};
    const Figures& salesRates = last.sales;

    readTrn.reset();
    readMst.reset();
    const long max = static_cast<long>(products.size());
    return run.Renew(ctx.cnWork, [&](long id) {
        long step = 0;
        std::size_t next = 0;
        for (const auto& p : products) {
            // Products left out are counted too, since max is the size of the whole selection: 10
            // products with 3 kept still end at 10 of 10.
            if (progress) progress(++step, max);
            // kept follows the order of products, so one index is enough. With A, B and C selected
            // and A and C kept, B differs from kept[1], which is C, and is passed over without
            // moving next.
            if (next == kept.size() || kept[next] != &p) continue;
            ++next;
            const auto it = moves.find(p.id);
            const stock_sets::Movement m = it == moves.end() ? stock_sets::Movement{} : it->second;
            // PrdnQty, DocId and MdlId are literal zeros in the text, so 17 placeholders serve 20
            // columns and the values must keep that order. Figures the run was not asked for are
            // stored as 0.
            ctx.cnWork.Execute(
                "INSERT INTO StkMnt (StkId, PrdId, PrdName, PrdCode, PrdSubGrp, PrdMnGrp, Location, Unit, "
                "OpQty, "
                "PrdnQty, RctQty, IsuQty, ClStk, Rate, DocId, MdlId, SalQty, SalRate, ExcQty, ShrtQty) "
                "VALUES (?, "
                "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)",
                {id, static_cast<long long>(p.id), p.name, p.code, p.subGroup, p.mainGroup,
                 c.simple ? p.location : std::string(), p.unit, m.opening, m.receipts, m.issues, m.closing,
                 c.value ? Of(rates, p.id) : 0.0, c.salesQty ? m.sales : 0.0,
                 c.salesQty ? Of(salesRates, p.id) : 0.0, c.excessShortage ? m.excess : 0.0,
                 c.excessShortage ? m.shortage : 0.0});
        }
    });
}

std::vector<StkMntRow> StkMntRows(const db::Connection& cnWork, long runId) {
    std::vector<StkMntRow> rows;
    db::Recordset rs;
    // StkMntListLines finds the end of a group by comparing neighbouring rows, so this order has
    // to keep a group's rows together.
    for (rs.Open(cnWork, "SELECT * FROM StkMnt WHERE StkId = ? ORDER BY PrdMnGrp, PrdSubGrp, PrdName",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({.prdId = rs["PrdId"].ToLong(),
                        .prdName = rs["PrdName"].ToString(),
                        .prdCode = rs["PrdCode"].ToString(),
                        .subGroup = rs["PrdSubGrp"].ToString(),
                        .mainGroup = rs["PrdMnGrp"].ToString(),
                        .location = rs["Location"].ToString(),
                        .unit = rs["Unit"].ToString(),
                        .opQty = rs["OpQty"].ToDouble(),
                        .prdnQty = rs["PrdnQty"].ToDouble(),
                        .rctQty = rs["RctQty"].ToDouble(),
                        .isuQty = rs["IsuQty"].ToDouble(),
                        .clStk = rs["ClStk"].ToDouble(),
                        .rate = rs["Rate"].ToDouble(),
                        .salQty = rs["SalQty"].ToDouble(),
                        .salRate = rs["SalRate"].ToDouble(),
                        .excQty = rs["ExcQty"].ToDouble(),
                        .shrtQty = rs["ShrtQty"].ToDouble()});
    return rows;
}

// ---- the list windows ----

namespace {

struct Sums {
    double op = 0, prdn = 0, rct = 0, isu = 0, cl = 0, value = 0, salQty = 0, salValue = 0;
    void Add(const StkMntRow& r) {
        op += r.opQty;
        prdn += r.prdnQty;
        rct += r.rctQty;
        isu += r.isuQty;
        cl += r.clStk;
        // Same rule as in ProductLine, so totals agree with the lines: a closing stock of -4 at
        // rate 10 takes 4 off cl but adds 0 to value.
        value += r.clStk > 0 ? r.clStk * r.rate : 0;
        salQty += r.salQty;
        salValue += r.salRate * r.salQty;
    }
};

std::string Dec(double v) { return FormatDec(v, 0); }
// A quantity shown only when above 0.
std::string Positive(double v) { return v > 0 ? Dec(v) : " "; }

// Stored figures as they are, without a fixed count of decimals.
std::string Plain(double v) {
    // std::to_string gives six decimals; the zeros at the end are cut, then a bare point. So
    // 2.500000 becomes 2.5 and 3.000000 becomes 3.
    std::string s = std::to_string(v);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

ListLine TotalLine(LineKind kind, const std::string& title, const Sums& s, bool simple) {
    // Cell positions match the columns set up in StkMntList::Form_Load, 7 or 14 of them. Excess
    // and shortage are not summed, so their cells stay blank in the detail totals.
    if (simple) return {kind, {title, " ", " ", " ", Dec(s.cl), Dec(s.value), " "}};
    return {kind,
            {title, " ", " ", Dec(s.op), Dec(s.prdn), Dec(s.rct), Dec(s.isu), Dec(s.cl), Dec(s.value),
             Dec(s.salQty), Dec(s.salValue), " ", " ", " "}};
}

ListLine Blank(bool simple) { return {LineKind::Blank, std::vector<std::string>(simple ? 7 : 14, " ")}; }

ListLine Heading(LineKind kind, const std::string& text, bool simple) {
    ListLine l = Blank(simple);
    l.kind = kind;
    l.cells[0] = text;
    return l;
}

ListLine ProductLine(const StkMntRow& r, bool simple) {
    const double value = r.clStk > 0 ? r.clStk * r.rate : 0;
    if (simple)
        return {LineKind::Product,
                {"    " + kv::Trim(r.prdName), kv::Trim(r.prdCode) + " ", r.unit + " ",
                 kv::Trim(r.location) + " ", Dec(r.clStk), Dec(value), std::to_string(r.prdId)}};
    return {LineKind::Product,
            {"    " + kv::Trim(r.prdName), kv::Trim(r.prdCode), r.unit, Dec(r.opQty), Dec(r.prdnQty),
             Positive(r.rctQty), Positive(r.isuQty), Dec(r.clStk), Dec(value), Dec(r.salQty),
             Dec(r.salRate * r.salQty), std::to_string(r.prdId), Plain(r.excQty), Plain(r.shrtQty)}};
}

}  // namespace

// Goes through the rows once, opening headings as they fall due and looking one row ahead to see
// whether a group ends. Each row is added to all three levels, and a group's sum is cleared once
// its total line is out.
std::vector<ListLine> StkMntListLines(const std::vector<StkMntRow>& rows, bool simple) {
    std::vector<ListLine> lines;
    Sums sub, main, grand;
    // Both headings are due before the first row; listed holds back the blank line that would
    // otherwise stand above them.
    bool mainDue = true, subDue = true, listed = false;
    std::string mainName, subName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StkMntRow& r = rows[i];
        if ((mainDue || subDue) && listed) lines.push_back(Blank(simple));
        if (mainDue) {
            mainName = kv::Trim(r.mainGroup);
            lines.push_back(Heading(LineKind::MainHeading, mainName, simple));
        }
        // A new main group closes its sub group too, even under the same name.
        if (subDue || mainDue) {
            subName = kv::Trim(r.subGroup);
            lines.push_back(Heading(LineKind::SubHeading, "  " + subName, simple));
        }
        lines.push_back(ProductLine(r, simple));
        listed = true;
        sub.Add(r);
        main.Add(r);
        grand.Add(r);
        mainDue = subDue = false;
        const bool last = i + 1 == rows.size();
        const std::string nextMain = last ? "" : TrimUpper(rows[i + 1].mainGroup);
        const std::string nextSub = last ? "" : TrimUpper(rows[i + 1].subGroup);
        // Names are compared trimmed and in upper case, so Tools followed by TOOLS stays one group
        // under the first row's spelling.
        const bool mainEnds = nextMain != kv::ToUpper(mainName);
        if (nextSub != kv::ToUpper(subName) || mainEnds) {
            lines.push_back(TotalLine(LineKind::SubTotal, "  Sub group Total", sub, simple));
            sub = {};
            subDue = true;
        }
        if (mainEnds) {
            lines.push_back(TotalLine(LineKind::MainTotal, "Main group Total", main, simple));
            main = {};
            mainDue = true;
        }
    }
    // Added even when there are no rows; StkMntList::Form_Load depends on this when it takes the
    // last line of an empty list.
    lines.push_back(TotalLine(LineKind::GrandTotal, "Grand Total", grand, simple));
    return lines;
}

std::string StkMntHeading(const kv::Date& from, const kv::Date& to) {
    return std::string(" Stock Movement ") + " From : " + from.Format("dd/MM/yyyy") +
           " To : " + to.Format("dd/MM/yyyy") + "  ";
}

// ---- the layouts ----

std::string StkMntLayout(bool simple, bool value, bool salesQty, bool excessShortage) {
    // The first match wins, so the order ranks the options: simple looks only at value, and excess
    // with shortage comes before sales quantity. With value, salesQty and excessShortage all set
    // on a detail report, the result is rptStkMntWide.rpt.
    if (simple) return value ? "rptStkMntSmplVal.rpt" : "rptStkMntSmpl.rpt";
    if (excessShortage) return "rptStkMntWide.rpt";
    if (salesQty) return "rptStkMntSalQty.rpt";
    return value ? "rptStkMntValue.rpt" : "rptStkMnt.rpt";
}

report::ReportSettings StkMntSettings(const StkMntCriteria& c, long runId, const std::string& sourceName) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{StkMnt.StkId} = " + std::to_string(runId);
    // A sourceId of 0 means no supplier was chosen, so the clause is left out and the run id alone
    // selects the rows.
    if (c.sourceId > 0) s.SelectionFormula += " And {PrdSource.ActId} = " + std::to_string(c.sourceId);
    s.Formulas[0] = "DateValues = 'From date : " + c.from.Format("dd/MM/yyyy") +
                    "    To Date : " + c.to.Format("dd/MM/yyyy") + "'";
    s.Formulas[1] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + ctx.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + ctx.strCompZip + "'";
    s.Formulas[6] =
        "PrdSource= 'Source of the Product/Supplier : " + (c.sourceId > 0 ? sourceName : std::string("All")) +
        "'";
    for (int slot : {0, 1, 2, 4}) s.DataFiles[slot] = ctx.strMstPath;
    s.DataFiles[3] = ctx.strWorkPath;
    return s;
}

}  // namespace stock
