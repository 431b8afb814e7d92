/*
 * Fills tax workbooks cell by cell: the company heading in rows 1 to 6, the column headings from
 * row 8 and the bills from row 10, closed by a Total row. The standard layout is driven by one
 * column table: the switches and the report option pick the columns, and the same picked list then
 * writes the headings, the bills and the totals, which keeps them lined up. The custom layout
 * takes bills already worked out with their totals and places them by counting columns. Neither
 * fill writes the company heading or saves the book; that is left to the caller.
 */
#include "tax/TaxWorkbook.h"

#include "platform/base/Text.h"
#include "platform/office/Workbook.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tax/CustomTax.h"
#include "tax/StdTax.h"

namespace tax {
namespace {

// Plain and Amount read a figure through StdColumn::value; the other kinds take text from the bill
// or its last line.
enum class Cell { DocDate, DocNo, BillNo, BillDate, Party, LstNo, CstNo, Plain, Amount };

// One column of the standard layout. The flag is the name asked of TaxSwitches. Plain and Amount
// columns must set value, because BillCell and TotalCell read the figure through it; the other
// kinds leave it null.
struct StdColumn {
    const char* flag;
    const char* heading;
    const char* subHeading;
    Cell cell;
    double BillValues::*value = nullptr;
};

// The standard layout's columns in sheet order; Plain columns show the bill's
// figure as it is and the total with two decimals.
const StdColumn kStdColumns[] = {
    {"DocDate", "Date", "  ", Cell::DocDate},
    {"BillNo", "Doc No", " ", Cell::DocNo},
    {"BillNoNew", "Bill No", " ", Cell::BillNo},
    {"BillDate", "Bill Date", " ", Cell::BillDate},
    {"party", "Party", " ", Cell::Party},
    {"LSTNo", "LST No", " ", Cell::LstNo},
    {"CSTNo", "CST No", " ", Cell::CstNo},
    {"TotPack", "Total Pack ", " ", Cell::Plain, &BillValues::packChrg},
    {"TotQty", "Total Qty ", " ", Cell::Plain, &BillValues::qty},
    {"TotFreeQty", "Total Free Qty ", " ", Cell::Plain, &BillValues::qty3},
    {"Amt", "Total Amount", " ", Cell::Plain, &BillValues::grossAmt},
    {"Disc1Val", "Discount 1", " ", Cell::Plain, &BillValues::disc1Val},
    {"Disc2Val", "Discount 2", " ", Cell::Plain, &BillValues::disc2Val},
    {"ExciseDBas", "Excise Duty", "Basic", Cell::Amount, &BillValues::exBas},
    {"ExciseDPer", "Excise Duty", "Percentage", Cell::Amount, &BillValues::exRate},
    {"ExciseDVal", "Excise Duty", "Value", Cell::Amount, &BillValues::exVal},
    {"ServiceBas", "Service Tax", "Basic", Cell::Amount, &BillValues::serBas},
    {"ServicePer", "Service Tax", "Percentage", Cell::Amount, &BillValues::serRate},
    {"ServiceVal", "Service Tax", "Value", Cell::Amount, &BillValues::serVal},
    {"ECessVal", "ECess", " ", Cell::Amount, &BillValues::eCessVal},
    {"HseVal", "HSE Cess", " ", Cell::Amount, &BillValues::heCessVal},
    {"Vat0Bas", "VAT 0%", "VAT 0%", Cell::Amount, &BillValues::vat0Bas},
    {"Vat4Bas", "VAT 4%", "Basic", Cell::Amount, &BillValues::vat4Bas},
    {"Vat4Val", "VAT 4%", "Value", Cell::Amount, &BillValues::vat4Val},
    {"Vat5Bas", "VAT 5%", "Basic", Cell::Amount, &BillValues::vat5Bas},
    {"Vat5Val", "VAT 5%", "Value", Cell::Amount, &BillValues::vat5Val},
    {"Vat12Bas", "VAT 12.5%", "Basic", Cell::Amount, &BillValues::vat12Bas},
    {"Vat12Val", "VAT 12.5%", "Value", Cell::Amount, &BillValues::vat12Val},
    {"VatOthBas", "VAT Other", "Baseic", Cell::Amount, &BillValues::vatOthBas},
    {"VatOthVal", "VAT Other", "Value", Cell::Amount, &BillValues::vatOthVal},
    {"CSTBas", "CST", "Basic", Cell::Amount, &BillValues::cstBas},
    {"CSTVal", "CST", "Value", Cell::Amount, &BillValues::cstVal},
    {"AddAmt", "Add Other", " ", Cell::Amount, &BillValues::addAmt},
    {"LessAmt", "Less Other", " ", Cell::Amount, &BillValues::lessAmt},
    {"RoundAmt", "Round Amt", " ", Cell::Amount, &BillValues::roundAmt},
    {"NetAmt", "Net Amt", " ", Cell::Amount, &BillValues::netAmt},
};

std::vector<const StdColumn*> Shown(const TaxSwitches& s, int option) {
    std::vector<const StdColumn*> shown;
    for (const StdColumn& col : kStdColumns) {
        // The party's bill number and date depend on the report option as well as on their
        // switches: under an option without a party bill they are left out even when switched on.
        if ((col.cell == Cell::BillNo || col.cell == Cell::BillDate) && !ShowsPartyBill(option)) continue;
        // The pointers lead into the constant table, so they stay valid after the return, and the
        // table's order becomes the sheet's order.
        if (s.On(col.flag)) shown.push_back(&col);
    }
    return shown;
}

// Call it after CalStdVal, the step that is given the party book. The document's own dates and
// numbers come from the bill's last line.
std::string BillCell(const StdColumn& col, const BillValues& b, const TaxLine& last) {
    switch (col.cell) {
        case Cell::DocDate:
            return last.docDate.Format("dd-mmm-yyyy");
        case Cell::DocNo:
            // A prefix "A/" with number 12 gives "A/12"; an empty prefix leaves the number alone.
            return kv::Trim(last.docPref + std::to_string(last.docNo));
        case Cell::BillNo:
            return kv::Trim(last.billNo);
        case Cell::BillDate:
            return last.billDate ? last.billDate->Format("dd-mmm-yyyy") : std::string();
        case Cell::Party:
            return kv::Trim(b.partyName);
        case Cell::LstNo:
            return kv::Trim(b.lstNo);
        case Cell::CstNo:
            return kv::Trim(b.cstNo);
        case Cell::Plain:
            return PlainNumber(b.*col.value);
        case Cell::Amount:
            return FormatDec(b.*col.value, 0);
    }
    return {};
}

// Reads the totals through the same member pointer as the bills, so a column's total and its rows
// come from the same field. With the Party column switched off the row has its figures but no word
// "Total".
std::string TotalCell(const StdColumn& col, const GrandTotals& t) {
    if (col.cell == Cell::Party) return "Total";
    if (col.cell == Cell::Plain || col.cell == Cell::Amount) return FormatDec(t.*col.value, 0);
    return {};
}

}  // namespace

// Takes the company's details from the working context, which must be filled before. Row 7 stays
// free above the column headings.
void TaxWorkbookHeading(office::Workbook& book, const TaxCriteria& c) {
    const auto& x = Ctx();
    book.SetCell(1, 3, x.strCompName);
    book.SetCell(2, 3, x.strCompAdd1 + " " + x.strCompAdd2);
    book.SetCell(3, 3, x.strCompCity + "-" + x.strCompZip + ", " + x.strCompState + ", " + x.strCompExtra1);
    book.SetCell(4, 3, "Phone: " + x.strCompPhone + ", " + x.strCompExtra2);
    book.SetCell(5, 3, "Tax Summery Report.");
    book.SetCell(6, 3,
                 "From:" + c.from.Format("dd-mm-yyyy") + "  To:" + c.to.Format("dd-mm-yyyy") +
                     " Tax Type = " + kv::Trim(c.taxTypeText) + " && Tax % = " + kv::Trim(c.taxPerText));
}

std::filesystem::path TaxWorkbookPath(const std::string& chosen, const std::filesystem::path& programFolder) {
    if (chosen.empty()) return programFolder / "TaxInformation.xlsx";
    std::filesystem::path path(chosen);
    // The suffix is added, not swapped: "Sales.v2" becomes "Sales.v2.xlsx" and "Sales.xls" becomes
    // "Sales.xls.xlsx".
    if (!kv::IEquals(path.extension().string(), ".xlsx")) path += ".xlsx";
    return path;
}

long FillStdWorkbook(office::Workbook& book, const BillSource& source, const TaxSwitches& switches,
                     const TaxCriteria& c, const PartyBook& parties) {
    const std::vector<const StdColumn*> shown = Shown(switches, c.option);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        book.SetCell(8, static_cast<int>(i) + 1, shown[i]->heading);
        book.SetCell(9, static_cast<int>(i) + 1, shown[i]->subHeading);
    }
    // Keeps the maximum at 1 or more, so an empty source reports 0 of 1 and not 0 of 0.
    const long max = source.lines > 0 ? source.lines : 1;
    if (c.progress) c.progress(0, max);
    long done = 0;
    GrandTotals totals;
    int row = 10;
    long bills = 0;
    // Writes one row and moves down, so the Total row lands right under the last bill: three bills
    // fill rows 10 to 12 and the totals go to 13; with no bills they go to 10.
    const auto writeRow = [&](const auto& cellOf) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            book.SetCell(row, static_cast<int>(i) + 1, cellOf(*shown[i]));
        ++row;
    };
    // Each call gets the lines of one bill and needs at least one, since lines.back() stands for
    // the document.
    source.Run([&](std::span<const TaxLine> lines) {
        BillValues bill;
        for (const TaxLine& l : lines) {
            AddBillLine(bill, l);
            if (c.progress) c.progress(++done, max);
        }
        // Must follow the adding of all the bill's lines and precede its row. No other step before
        // the Total row is handed the grand totals, so a bill that missed it would be absent
        // there.
        CalStdVal(bill, totals, lines.back(), parties);
        writeRow([&](const StdColumn& col) { return BillCell(col, bill, lines.back()); });
        ++bills;
    });
    writeRow([&](const StdColumn& col) { return TotalCell(col, totals); });
    return bills;
}

// Places cells by counting columns, so the headings, the bill cells and the offsets of the Total
// row must be changed together. Row 9 stays empty, as this layout has no sub-headings.
long FillCustomWorkbook(office::Workbook& book, const CustomBills& bills, int option,
                        const PartyBook& parties) {
    const bool partyBill = ShowsPartyBill(option);
    std::vector<std::string> headings = {"Date", "Doc No"};
    if (partyBill) headings.insert(headings.end(), {"Bill No", "Bill Date"});
    headings.insert(headings.end(), {"Party", "LST No", "CST No"});
    if (bills.excise)
        headings.insert(headings.end(), {"Excise Basic", "Excise Value", "Ecess", "HECess"});
    else
        headings.insert(headings.end(), {"Tax Type", "Tax %", "Tax Value"});
    headings.push_back("Bill Amount");
    for (std::size_t i = 0; i < headings.size(); ++i) book.SetCell(8, static_cast<int>(i) + 1, headings[i]);

    int row = 10;
    int col = 1;
    // Writes at the current row and column, then steps one column on; a new row must therefore set
    // col first.
    const auto put = [&](std::string text) { book.SetCell(row, col++, std::move(text)); };
    // Shared by the bills and the Total row so that both keep one order: four excise figures or
    // one tax value, then the net.
    const auto values = [&](const CustomValues& v) {
        if (bills.excise) {
            for (const double n : {v.exBas, v.exVal, v.eCessVal, v.heCessVal}) put(FormatDec(n, 0));
        } else {
            put(FormatDec(v.taxVal, 0));
        }
        put(FormatDec(v.net, 0));
    };
    for (const CustomBill& b : bills.bills) {
        const BillHead& l = b.head;
        const Party& p = parties.Of(l.party);
        col = 1;
        put(l.docDate.Format("dd-mmm-yyyy"));
        put(l.docNo);
        if (partyBill) {
            put(l.billNo);
            put(l.billDate ? l.billDate->Format("dd-mmm-yyyy") : std::string());
        }
        put(kv::Trim(p.name));
        put(kv::Trim(p.lstNo));
        put(kv::Trim(p.cstNo));
        if (!bills.excise) {
            put(TaxTypeLabel(b.taxType));
            put(PlainNumber(b.taxRate));
        }
        values(b);
        ++row;
    }
    // The totals row always closes the list, under the party's column.
    col = partyBill ? 5 : 3;
    put("Total");
    // Steps from the column after "Total" to the first figure. Without the party's bill columns
    // "Total" is in 3 and col is now 4: adding 2 passes LST No and CST No to Excise Basic in 6,
    // adding 4 also passes Tax Type and Tax % to Tax Value in 8.
    col += bills.excise ? 2 : 4;
    values(bills.totals);
    return static_cast<long>(bills.bills.size());
}

}  // namespace tax
