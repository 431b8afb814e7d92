#pragma once
// The custom report of one tax type and rate, on screen or as a workbook: the
// bills it lists, with their values, and the totals of the listed bills.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tax/TaxRun.h"
#include "tax/TaxViews.h"

namespace tax {

struct CustomValues {
    double taxVal = 0, exBas = 0, exVal = 0, eCessVal = 0, heCessVal = 0, net = 0;
};
// What a listed bill shows of its header.
struct BillHead {
    kv::Date docDate;
    std::string docNo, billNo;  // trimmed
    std::optional<kv::Date> billDate;
    long party = 0;
    static BillHead Of(const TaxLine& l);
};
struct CustomBill : CustomValues {
    BillHead head;
    long taxType = 0;    // of its last line of the chosen type
    double taxRate = 0;  // that line's rate
};
struct CustomBills {
    bool excise = false;  // the excise columns in place of the tax ones
    std::vector<CustomBill> bills;
    CustomValues totals;
};

// The Excise layout lists every bill with its excise figures.
inline bool IsExciseLayout(const std::string& taxCode) { return taxCode == "Excise"; }

// A bill is listed when any of its lines is of the chosen type ("All Tax" and
// "Excise": every bill); its tax is that of those lines, its amount that of
// all its lines with the bill's additions, deductions and round-off.
CustomBills CustomTaxBills(const BillSource& bills, const std::string& taxCode,
                           const std::function<void(long, long)>& progress = {});
inline CustomBills CustomTaxBills(const std::vector<TaxLine>& lines, const std::string& taxCode,
                                  const std::function<void(long, long)>& progress = {}) {
    return CustomTaxBills(BillsOf(lines), taxCode, progress);
}

// The rate-wise view's columns, rows and Total row.
TaxList RateWiseList(const CustomBills& bills, int option, const PartyBook& parties);

}  // namespace tax
