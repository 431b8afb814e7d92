#pragma once
// The tax workbooks: the frame every one shares (the company heading, where
// it is saved) and the standard layout, one row a bill with its totals.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tax/TaxColumns.h"
#include "tax/TaxRun.h"

namespace office {
class Workbook;
}

namespace tax {

// The company heading in C1 to C6.
void TaxWorkbookHeading(office::Workbook& book, const TaxCriteria& c);
// Where a workbook is saved: the chosen name, given ".xlsx" when it lacks it so
// that no other file is replaced; TaxInformation.xlsx in the program folder
// when none was chosen.
std::filesystem::path TaxWorkbookPath(const std::string& chosen, const std::filesystem::path& programFolder);

// Rows 8 and 9 name the switched-on columns, the bills follow from row 10 and
// the totals after them. Gives the number of bills written.
long FillStdWorkbook(office::Workbook& book, const BillSource& bills, const TaxSwitches& switches,
                     const TaxCriteria& c, const PartyBook& parties);
inline long FillStdWorkbook(office::Workbook& book, const std::vector<TaxLine>& lines,
                            const TaxSwitches& switches, const TaxCriteria& c, const PartyBook& parties) {
    return FillStdWorkbook(book, BillsOf(lines), switches, c, parties);
}

struct CustomBills;
// The custom layout: row 8 names the tax or the excise columns, the listed
// bills follow from row 10 and their totals after them. Gives the bills written.
long FillCustomWorkbook(office::Workbook& book, const CustomBills& bills, int option,
                        const PartyBook& parties);

}  // namespace tax
