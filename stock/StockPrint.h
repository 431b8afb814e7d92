#pragma once
// What the stock report window hands its report: the opening stock list
// (kind 85) of the store or of a party, or one excess (83) or shortage (82)
// document, with the company heading and the files.
#include <string>

#include "platform/report/Engine.h"

namespace stock {

inline constexpr const char* kOpeningLayout = "RptOpStk23.rpt";
inline constexpr const char* kPartyOpeningLayout = "RptOpStkPrty.rpt";
inline constexpr const char* kAdjustmentLayout = "RptShortStk.rpt";

struct StockPrint {
    int kind = 85;
    std::string prdIds;  // 85: "NOT", the ids of the last Show, or ""
    long partyId = 0;    // 85: above 0 a party's lines
    long docKey = 0;     // 82, 83: the SF1Id
    int newId = 0, oldId = 0;
    std::string compName, compAdd1, compAdd2, compCity, compPin;
    std::string mstPath, trnPath, dbPass;
};

// The window's title for the kind; "Report View" for another.
std::string StockPrintTitle(int kind);
// The layout of the print; "" for a kind it does not print.
std::string StockPrintLayout(const StockPrint& p);
// Selection, heading formulas 1 to 5 (6, the heading, for 82 and 83), the files.
report::ReportSettings StockPrintSettings(const StockPrint& p);

}  // namespace stock
