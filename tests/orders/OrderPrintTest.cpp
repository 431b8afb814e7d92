// What the order print dialogs hand to the report control, by kind.
#include "orders/OrderPrint.h"
#include "tests/orders/OrdersCompany.h"

using namespace orders;

namespace {

using OrderPrint = OrdersCompany;

TEST_F(OrderPrint, OneOrderByKind) {
    const report::ReportSettings s = OrderPrintSettings(1, 7, "Rupees Ten");
    // The formula both picks the order and joins its lines to it. It is compared as a whole, so a
    // change in spacing fails here too.
    EXPECT_EQ(s.SelectionFormula, "{SPOrd.SPOrdId} = 7 and {SPOrd.SPOrdId} = {SPOrdDet.SPOrdId}");
    EXPECT_EQ(s.Formulas.at(1), "CompName= '" + Ctx().strCompName + "'");
    EXPECT_EQ(s.Formulas.at(7).rfind("CompPhone='", 0), 0u);
    // Formulas are reached by number, and the numbers differ between reports: an order has its
    // heading at 8 and the amount in words at 12, an amendment has them at 7 and 8.
    EXPECT_EQ(s.Formulas.at(8), "RptHdng = 'SALES ORDER'");
    // The words are put in capitals and ONLY is added here, so callers pass the plain amount text.
    EXPECT_EQ(s.Formulas.at(12), "RIW = 'RUPEES TEN ONLY'");
    ASSERT_EQ(s.DataFiles.size(), 8u);
    // The paths go by position as well: transactions at 1, masters at 6 and system at 7.
    EXPECT_EQ(s.DataFiles.at(1), Ctx().strTrnPath);
    EXPECT_EQ(s.DataFiles.at(6), Ctx().strMstPath);
    EXPECT_EQ(s.DataFiles.at(7), Ctx().strSysPath);
    EXPECT_TRUE(s.Password.empty());
    EXPECT_EQ(OrderPrintSettings(2, 7, "").Formulas.at(8), "RptHdng = 'PURCHASE ORDER'");
    EXPECT_EQ(OrderPrintSettings(5, 7, "").Formulas.at(8), "RptHdng = 'BUYING REQUISITION'");
    // A kind without a heading leaves formula 8 out altogether instead of setting a blank one.
    EXPECT_EQ(OrderPrintSettings(9, 7, "").Formulas.count(8), 0u);
    EXPECT_EQ(OrderTermsSettings(7).SelectionFormula, "{SPOrd.SPOrdId} = 7");

    // Kind 77 is not a known kind and falls back to the sales caption.
    const std::pair<int, const char*> captions[] = {{1, "Sales Order Report"},
                                                    {2, "Purchase Order Report"},
                                                    {5, "Buying Requisition Report"},
                                                    {77, "Sales Order Report"}};
    for (const auto& [kind, caption] : captions) EXPECT_EQ(OrderPrintCaption(kind), caption) << kind;
    EXPECT_EQ(AmendmentPrintCaption(2), "Purchase Order Amendment Report");
    // Amendments have no caption of their own for kind 5, so it gets the sales one, unlike the
    // order print above.
    EXPECT_EQ(AmendmentPrintCaption(5), "Sales Order Amendment Report");
    const report::ReportSettings a = AmendmentPrintSettings(3, "AMENDMENT", "Rupees One");
    // An amendment is picked and joined by its own key, not by that of the order it amends, and
    // its heading text comes from the caller.
    EXPECT_EQ(a.SelectionFormula, "{SPOA.SPOAId} = 3 and {SPOA.SPOAId} = {SPOAD.SPOAId}");
    EXPECT_EQ(a.Formulas.at(7), "RptHdng = 'AMENDMENT'");
    EXPECT_EQ(a.Formulas.at(8), "RIW = 'RUPEES ONE ONLY'");
    EXPECT_EQ(a.DataFiles.size(), 10u);
}

TEST_F(OrderPrint, PeriodReportsByKind) {
    PeriodCriteria c{
        .by = OrderPeriod::ByProduct, .docId = 1, .from = Day(4, 1), .to = Day(11, 15), .key = 7};
    const report::ReportSettings s = OrderPeriodSettings(c);
    // Both ends of the period are included, and the dates are written year, month, day with two
    // digits for month and day. NewId and OldId keep the report to the current company and year,
    // and the product condition comes last.
    EXPECT_EQ(
        s.SelectionFormula,
        "{SPOrd.DocDate} >= date(2024,04,01) And {SPOrd.DocDate} <= date(2024,11,15)  And {SPOrd.NewId} = " +
            std::to_string(Ctx().intNewId) + " And {SPOrd.OldId} = " + std::to_string(Ctx().intOldId) +
            " And {SPOrd.DocId} = 1 And {SPOrd.SPOrdId} = {SPOrdDet.SPOrdId} and {PrdMst.PrdId} = 7");
    EXPECT_EQ(s.Formulas.at(7),
              "RptTitle= 'Product Wise Sales Order report - from 01-04-2024 to 15-11-2024'");
    EXPECT_EQ(s.Formulas.at(6).rfind("CompPhone1= '", 0), 0u);
    EXPECT_EQ(s.DataFiles.size(), 5u);
    // The same key 7 now stands for an account: only the last condition changes from product to
    // party.
    c.by = OrderPeriod::ByParty;
    EXPECT_TRUE(OrderPeriodSettings(c).SelectionFormula.ends_with(" and {ActMst.ActId} = 7"));
    c.by = OrderPeriod::ByDate;
    // By date the key is ignored although c.key is still 7, so the formula ends at the join of
    // order and lines.
    EXPECT_TRUE(OrderPeriodSettings(c).SelectionFormula.ends_with("{SPOrdDet.SPOrdId}"));
    c.docId = 9;
    EXPECT_EQ(OrderPeriodSettings(c).Formulas.count(7), 0u);

    struct Row {
        OrderPeriod by;
        int kind;
        const char *caption, *layout;
    };
    // Captions and layouts are chosen separately. Kinds 2 and 5 share the product wise layout and
    // differ only in the caption.
    const Row rows[] = {
        {OrderPeriod::ByDate, 1, "Sales Order Report General", "rptSOReport.rpt"},
        {OrderPeriod::ByDate, 2, "Purchase Order Report General", "RptPOReportVXN.rpt"},
        {OrderPeriod::ByProduct, 2, "Purchse Order Product wise", "rptPrdWsePO.rpt"},
        {OrderPeriod::ByProduct, 5, "Buying Requisition Product wise", "rptPrdWsePO.rpt"},
        {OrderPeriod::ByParty, 1, "Sales Order Party Wise", "rptPrtyWseSO.rpt"},
        {OrderPeriod::ByParty, 2, "Purchase Order Party Wise", "RptPoPrtyVXN.rpt"},
        {OrderPeriod::ByParty, 9, "Party wise Sales Order Report", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PeriodCaption(r.by, r.kind), r.caption) << r.caption;
        EXPECT_EQ(PeriodLayout(r.by, r.kind), r.layout) << r.caption;
    }
}

}  // namespace
