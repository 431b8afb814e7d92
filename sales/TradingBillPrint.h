#pragma once
// The trading bill's print: a sales bill printed with the excise duty of the
// purchase bill it resells from, and that purchase line in a subreport.
#include <string>

#include "platform/report/Engine.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr const char* kTradingBillLayout = "RptMirkBill.rpt";
inline constexpr const char* kTradingBillSubreport = "SubBrisol";
// The trading sales invoice's layout when no print format names one.
inline constexpr const char* kTradingInvoiceLayout = "RptTrdInv.rpt";
inline constexpr int kTradingInvoiceKind = 2;

// Duty (ExPUnit x Qty) and education cess over a document's lines.
double PurchaseDutyTotal(const db::Connection& cnTrn, long purBillId);
double PurchaseCessTotal(const db::Connection& cnTrn, long purBillId);
// The bill's net: the amount of its voucher posted under the module; 0 when it has none.
double BillNetAmount(const db::Connection& cnTrn, long spId, int module = 19);

// The layout for a kind: the trading bill's own for 165, else the print
// format chosen for the kind (a bare file name), for the trading invoice our
// own when none is chosen; "" when there is none.
std::string TradingLayoutName(const db::Connection& cnSet, int newId, int docId);

// The copy caption chosen: 0 none, 1 to 4 original, duplicate, triplicate, quadruplicate.
struct TradingPrintRequest {
    int docId = 165;
    long salId = 0, purBillId = 0, purPrdId = 0;
    int copy = 0;
};

struct TradingPrintFiles {
    std::string trn, mst, sys;  // full paths of the year, master and installation files
};

struct TradingPrintCompany {
    std::string name, add1, add2, city, cstNo, exRegNo, eccNo;
};

struct TradingPrint {
    std::string layout;
    report::ReportSettings main;
    report::ReportSettings sub;
    bool hasSub = true;  // the trading invoice prints no purchase subreport
};

// Everything the report control is given. Formulas are values, so nothing of
// a stored name is ever read as a formula.
TradingPrint TradingBillSettings(const db::Connection& cnTrn, const db::Connection& cnSet, int newId,
                                 const TradingPrintRequest& r, const TradingPrintFiles& files,
                                 const TradingPrintCompany& company);

}  // namespace sales
