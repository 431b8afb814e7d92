/*
 * Builds the settings each order report runs on: a selection formula that picks the records,
 * numbered formulas with text for the layout, and a data file path for each slot. Company texts
 * and file paths come from the working context, the rest from the caller's keys and dates. The
 * settings functions share Heading and Files, but formula numbers after 5 differ from report to
 * report, so a number is only good for its own layout. Only the net printed on an order is read
 * from the database here.
 */
#include "orders/OrderPrint.h"

#include "orders/OrderLines.h"
#include "orders/SalesOrder.h"
#include "platform/base/Text.h"
#include "rules/Orders.h"
#include "rules/rows/OrderRows.h"
#include "shell/WorkingContext.h"

namespace orders {

namespace {

// The operator text brings the opening quote and the function adds just the closing one, so a
// caller passing its own must end it with a quote. "CompCity" and "Pune" give CompCity= 'Pune'.
std::string Quoted(const std::string& name, const std::string& value, const char* eq = "= '") {
    return name + eq + value + "'";
}

// The company heading of formulas 1 to 5.
void Heading(report::ReportSettings& s) {
    const auto& c = Ctx();
    s.Formulas[1] = Quoted("CompName", c.strCompName);
    s.Formulas[2] = Quoted("CompAdd1", c.strCompAdd1);
    s.Formulas[3] = Quoted("CompAdd2", c.strCompAdd2);
    s.Formulas[4] = Quoted("CompCity", c.strCompCity);
    s.Formulas[5] = Quoted("CompPin", c.strCompZip);
}

// Both bounds are inclusive. With 1 and 6, slots 0 and 1 take the transaction path and 2 to 6 the
// master path; slots above the second bound are left alone.
void Files(report::ReportSettings& s, int trnUpTo, int mstUpTo) {
    for (int slot = 0; slot <= trnUpTo; ++slot) s.DataFiles[slot] = Ctx().strTrnPath;
    for (int slot = trnUpTo + 1; slot <= mstUpTo; ++slot) s.DataFiles[slot] = Ctx().strMstPath;
}

// Formula RIW in capitals: "Five hundred" becomes RIW = 'FIVE HUNDRED ONLY'.
std::string Words(const std::string& amtWords) {
    return Quoted("RIW", kv::ToUpper(amtWords) + " ONLY", " = '");
}

// Y, M and D of a selection date, each below 10 with a leading 0.
std::string SelectionDate(const kv::Date& d) {
    // 5 March 2024 comes out as date(2024,03,05).
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return "date(" + two(d.Year()) + "," + two(d.Month()) + "," + two(d.Day()) + ")";
}

}  // namespace

std::string OrderPrintCaption(int docId) {
    switch (docId) {
        case 2:
            return "Purchase Order Report";
        case kBuyingRequisition:
            return "Buying Requisition Report";
        default:
            return "Sales Order Report";
    }
}

// An order that is not found prints as 0. A buying requisition takes the stored amount too, just
// as a sales order does.
double PrintedOrderNet(const db::Connection& cnTrn, long spOrdId) {
    const auto order = rows::Load<rows::SPOrd>(cnTrn, spOrdId);
    if (!order) return 0;
    // SaveOrder stores 0 as a purchase order's amount, so returning it here would print an empty
    // net.
    if (order->DocId != kPurchaseOrder) return order->DocAmt;
    // A purchase line's total as its window works it out; an open line has none.
    double net = 0;
    // ExPUnit is added as an amount because SaveOrder puts the line's ecVal there. Each line is
    // rounded before it joins the sum, so the net matches the line totals as shown: 10 at 25.50 is
    // 255, less 5 discount, plus 20 duty and 10 tax, gives 280.
    for (const rows::SPOrdDet& d : rows::LoadOf<rows::SPOrdDet>(cnTrn, spOrdId))
        if (!IsOpenOrderQty(d.Qty))
            net = Paise(net + Paise(d.Qty * d.Rate - d.Disc1Val + d.PackChrgVal + d.EDVal + d.ExPUnit +
                                    d.HECessVal + d.STax1Val));
    return net;
}

// The words come from the caller while NetAmt is read from the file. The order must therefore be
// saved first, and the words must be spelled from the figure PrintedOrderNet gives, or the two
// will disagree on paper.
report::ReportSettings OrderPrintSettings(int docId, long spOrdId, const std::string& amtWords) {
    const auto& c = Ctx();
    report::ReportSettings s;
    const std::string key = std::to_string(spOrdId);
    s.SelectionFormula = "{SPOrd.SPOrdId} = " + key + " and {SPOrd.SPOrdId} = {SPOrdDet.SPOrdId}";
    Heading(s);
    s.Formulas[6] = Quoted("CompState", c.strCompState);
    s.Formulas[7] = Quoted("CompPhone", c.strCompPhone, "='");
    // Formula 8 stays unset for a kind other than these three.
    if (docId == 1) s.Formulas[8] = "RptHdng = 'SALES ORDER'";
    if (docId == 2) s.Formulas[8] = "RptHdng = 'PURCHASE ORDER'";
    if (docId == kBuyingRequisition) s.Formulas[8] = "RptHdng = 'BUYING REQUISITION'";
    s.Formulas[9] = Quoted("CST", c.strCompCSTNo);
    s.Formulas[10] = Quoted("LST", c.strCompSSTNo);
    s.Formulas[11] = Quoted("ECCCODE", c.strCompECCNo);
    s.Formulas[12] = Words(amtWords);
    // Layout totals cannot be added to each other, so the net comes worked out.
    s.Formulas[13] = Quoted("NetAmt", kv::NumberToText(PrintedOrderNet(c.cnTrn, spOrdId)));
    Files(s, 1, 6);
    // Slot 7 lies past the range given to Files, so the system path overwrites nothing.
    s.DataFiles[7] = c.strSysPath;
    return s;
}

report::ReportSettings OrderTermsSettings(long spOrdId) {
    report::ReportSettings s;
    s.SelectionFormula = "{SPOrd.SPOrdId} = " + std::to_string(spOrdId);
    Files(s, 1, 2);
    return s;
}

std::string ScheduleReportCaption(int docId) {
    return docId == 2 ? "Purchase Order Schedule Report" : "Sales Order Schedule Report";
}

// The key is the schedule's, not its order's. Kinds other than 2 get the sales heading, in step
// with ScheduleReportCaption.
report::ReportSettings SchedulePrintSettings(int docId, long spOrdSchId) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{SPOrdSch.SPOrdSchId} = " + std::to_string(spOrdSchId) +
                         " and {SPOrdSch.SPOrdSchId} = {SPOrdSchD.SPOrdSchId}";
    Heading(s);
    s.Formulas[6] = Quoted("CompState", c.strCompState);
    s.Formulas[7] = Quoted("CompPhone", c.strCompPhone, "='");
    s.Formulas[8] = docId == 2 ? "RptHdng = 'PURCHASE ORDER SCHEDULE'" : "RptHdng = 'SALES ORDER SCHEDULE'";
    Files(s, 3, 5);
    return s;
}

std::string AmendmentPrintCaption(int docId) {
    return docId == 2 ? "Purchase Order Amendment Report" : "Sales Order Amendment Report";
}

// No state formula here, so the phone moves up to 6, the heading to 7 and the words to 8. Copying
// the numbers of OrderPrintSettings would fill the wrong formulas.
report::ReportSettings AmendmentPrintSettings(long spoaId, const std::string& heading,
                                              const std::string& amtWords) {
    report::ReportSettings s;
    const std::string key = std::to_string(spoaId);
    s.SelectionFormula = "{SPOA.SPOAId} = " + key + " and {SPOA.SPOAId} = {SPOAD.SPOAId}";
    Heading(s);
    s.Formulas[6] = Quoted("CompPhone", Ctx().strCompPhone, "='");
    s.Formulas[7] = Quoted("RptHdng", heading, " = '");
    s.Formulas[8] = Words(amtWords);
    Files(s, 3, 9);
    return s;
}

report::ReportSettings AmendmentSubSettings(long spoaId) {
    report::ReportSettings s;
    s.SelectionFormula = "{SPOA.SPOAId} = " + std::to_string(spoaId);
    Files(s, 1, 2);
    return s;
}

// The rows follow the order of OrderPeriod, here and in PeriodLayout and PeriodTitle, so a new or
// moved value means changing every one of these tables. ByParty with a buying requisition reads
// row 2, column 2.
std::string PeriodCaption(OrderPeriod by, int docId) {
    static const char* const captions[3][3] = {
        {"Sales Order Report General", "Purchase Order Report General", "Buying Requisition Report General"},
        {"Sales Order Product Wise", "Purchse Order Product wise", "Buying Requisition Product wise"},
        {"Sales Order Party Wise", "Purchase Order Party Wise", "Buying Requisition Party wise"}};
    static const char* const designed[3] = {"Date Wise Sales Order Report", "Product Wise Sales Order Report",
                                            "Party wise Sales Order Report"};
    const int row = static_cast<int>(by);
    switch (docId) {
        case 1:
            return captions[row][0];
        case 2:
            return captions[row][1];
        case kBuyingRequisition:
            return captions[row][2];
        default:
            return designed[row];
    }
}

// Purchase orders and buying requisitions share a layout; the title and the DocId in the selection
// tell them apart.
std::string PeriodLayout(OrderPeriod by, int docId) {
    static const char* const layouts[3][2] = {{"rptSOReport.rpt", "RptPOReportVXN.rpt"},
                                              {"rptPrdWseSO.rpt", "rptPrdWsePO.rpt"},
                                              {"rptPrtyWseSO.rpt", "RptPoPrtyVXN.rpt"}};
    const int row = static_cast<int>(by);
    if (docId == 1) return layouts[row][0];
    if (docId == 2 || docId == kBuyingRequisition) return layouts[row][1];
    return "";
}

namespace {

// Ends in "from " so that the caller can add the dates. An unknown kind gives an empty title, and
// formula 7 is then left unset.
std::string PeriodTitle(OrderPeriod by, int docId) {
    static const char* const by3[3] = {"Date Wise ", "Product Wise ", "Party Wise "};
    std::string kind;
    if (docId == 1) kind = "Sales Order";
    if (docId == 2) kind = "Purchase Order";
    if (docId == kBuyingRequisition) kind = "Buying Requisition";
    if (kind.empty()) return "";
    return by3[static_cast<int>(by)] + kind + " report - from ";
}

}  // namespace

// Both dates are included, so the same day twice selects that one day.
report::ReportSettings OrderPeriodSettings(const PeriodCriteria& c) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula =
        "{SPOrd.DocDate} >= " + SelectionDate(c.from) + " And {SPOrd.DocDate} <= " + SelectionDate(c.to) +
        "  And {SPOrd.NewId} = " + std::to_string(ctx.intNewId) +
        " And {SPOrd.OldId} = " + std::to_string(ctx.intOldId) +
        " And {SPOrd.DocId} = " + std::to_string(c.docId) + " And {SPOrd.SPOrdId} = {SPOrdDet.SPOrdId}";
    // The key counts only for the grouping it belongs to: by date it is ignored, and 0 leaves
    // every product or party in.
    if (c.by == OrderPeriod::ByProduct && c.key > 0)
        s.SelectionFormula += " and {PrdMst.PrdId} = " + std::to_string(c.key);
    if (c.by == OrderPeriod::ByParty && c.key > 0)
        s.SelectionFormula += " and {ActMst.ActId} = " + std::to_string(c.key);
    Heading(s);
    s.Formulas[6] = Quoted("CompPhone1", ctx.strCompPhone);
    const std::string title = PeriodTitle(c.by, c.docId);
    if (!title.empty())
        s.Formulas[7] =
            Quoted("RptTitle", title + c.from.Format("dd-MM-yyyy") + " to " + c.to.Format("dd-MM-yyyy"));
    Files(s, 1, 4);
    return s;
}

}  // namespace orders
