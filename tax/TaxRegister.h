#pragma once
// The sales and purchase tax registers: from the dialog's options to the
// selection, the layout, its data files and its named formulas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"

namespace tax {

// The register a menu item asks for (intTaxRegKind).
enum class TaxRegisterKind { PurchaseProductWise = 2, SalesBillWise = 3, PurchaseBillWise = 4 };
inline bool IsProductWise(TaxRegisterKind k) { return k == TaxRegisterKind::PurchaseProductWise; }
inline bool IsSalesRegister(TaxRegisterKind k) { return k == TaxRegisterKind::SalesBillWise; }

// The kind of bills: optSal, optSalNCM, optCashMem, optSalRet.
enum class TaxRegisterBills { Bills, BillsAndCashMemo, CashMemo, Returns };

// The tax types offered, in list order, with the code each compares; "No tax"
// compares the empty code (a bill's tax type also 0).
struct TaxRegisterType {
    const char* name;
    long code;
};
inline constexpr TaxRegisterType kTaxRegisterTypes[] = {{"All taxes", 0}, {"VAT", 1},    {"CST", 2},
                                                        {"LST", 3},       {"RST", 4},    {"URD", 11},
                                                        {"S.T.", 10},     {"No tax", 14}};
inline constexpr long kAllTaxes = 0;
inline constexpr long kNoTax = 14;

struct TaxRegisterCriteria {
    TaxRegisterKind kind = TaxRegisterKind::SalesBillWise;
    kv::Date from, to;
    int newId = 0, oldId = 0;
    long actId = 0;           // 0: every account
    std::string accountText;  // as the visible combo shows it, for the heading
    long taxCode = kAllTaxes;
    std::string taxText;    // as the list shows it
    std::string rateText;   // "Tax %age" as typed
    std::string taxOnText;  // the "tax on" percentage as typed
    TaxRegisterBills bills = TaxRegisterBills::Bills;
    bool withProducts = true;
    bool reverse = false;
};

// The rate of a bill-wise register's row: the footer's, or the line's when
// the footer has none; the layouts show it as the bill's rate.
inline constexpr const char* kBillRate = "iif({SP.STaxRate} = 0, {SPDet.STax1Rate}, {SP.STaxRate})";

// The document kinds of the bills chosen on the register's side.
std::vector<int> TaxRegisterDocKinds(TaxRegisterKind kind, TaxRegisterBills bills);

// The selection formula, "tax on" part included.
std::string TaxRegisterSelection(const TaxRegisterCriteria& c);
// The layout the options choose.
std::string TaxRegisterLayout(const TaxRegisterCriteria& c);
// Where each table of that layout lies, in table order: 'M' the company's
// masters, 'T' the year's transactions, 'W' the work file.
std::string TaxRegisterLocations(const TaxRegisterCriteria& c);
// Named formula 5, the heading; "" where the layout keeps its own.
std::string TaxRegisterHeading(const TaxRegisterCriteria& c);

// Everything handed to the report: the selection, the company heading in
// formulas 1 to 4, the heading in 5 and the data files from the working
// context's paths.
report::ReportSettings TaxRegisterSettings(const TaxRegisterCriteria& c);

}  // namespace tax
