#pragma once
// What the order print dialogs hand to their report control: one order (or
// amendment) on the company's layout, and the orders of a period by date, by
// product or by party.
#include <string>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"

namespace orders {

inline constexpr int kBuyingRequisition = 5;
inline constexpr const char* kTermsSubreport = "SubRptTerm";
inline constexpr const char* kAmendmentSubreport = "SubRpt";

// RptSO: its caption by kind, and the order's settings (selection, formulas
// 1-12 and its net as NetAmt, data files 0-7) with its terms' subreport.
std::string OrderPrintCaption(int docId);
// The net an order prints: a sales order's stored amount; a purchase order
// stores none, so the sum of its lines' totals.
double PrintedOrderNet(const db::Connection& cnTrn, long spOrdId);
report::ReportSettings OrderPrintSettings(int docId, long spOrdId, const std::string& amtWords);
report::ReportSettings OrderTermsSettings(long spOrdId);

// RptSOA: the amendment's caption, settings (formulas 1-8, data files 0-9) and subreport.
std::string AmendmentPrintCaption(int docId);
report::ReportSettings AmendmentPrintSettings(long spoaId, const std::string& heading,
                                              const std::string& amtWords);
report::ReportSettings AmendmentSubSettings(long spoaId);

// RptSOSch: one delivery schedule of the kind: caption, layout, selection,
// formulas 1-8 and data files 0-5.
inline constexpr const char* kScheduleLayout = "rptSOSch.rpt";
std::string ScheduleReportCaption(int docId);
report::ReportSettings SchedulePrintSettings(int docId, long spOrdSchId);

// The period reports.
enum class OrderPeriod { ByDate, ByProduct, ByParty };
struct PeriodCriteria {
    OrderPeriod by = OrderPeriod::ByDate;
    int docId = 1;
    kv::Date from, to;
    long key = 0;  // the product or party chosen; 0 for all
};
std::string PeriodCaption(OrderPeriod by, int docId);
// The layout of the kind; empty for a kind that has none.
std::string PeriodLayout(OrderPeriod by, int docId);
// Selection, formulas 1-7 and data files 0-4.
report::ReportSettings OrderPeriodSettings(const PeriodCriteria& c);

}  // namespace orders
