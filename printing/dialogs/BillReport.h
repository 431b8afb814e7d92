#pragma once
// What the bill print dialog hands over: the report file by the chosen option
// or the document kind's list, the amount in words, the selection, the named
// formulas by slot and the data files by slot, and the supplier-code work rows
// of the invoices that print them.
#include <string>
#include <vector>

#include "platform/report/Engine.h"

namespace db {
class Connection;
}

namespace printing {

// The company heading and files a bill's report is given.
struct BillReportCompany {
    std::string name, add1, add2, city, zip, state, phone, extra2, sstNo, cstNo, eccNo, email;
    std::string trnPath, mstPath, sysPath, setPath, workPath;
};
BillReportCompany CurrentBillReportCompany();

// The report options of the dialog, in their order on it.
enum class BillOption { None, Bill, Annexure, Summary, SummaryPreprinted };
// The option's own report file; "" for the bill, whose file is the kind's format.
std::string OptionLayout(BillOption option);
// The option's amount is the gross; the others take the net.
bool OptionReadsGross(BillOption option);

// The amount in words of the list's reports: number words when the bill has remarks.
std::string ListAmountWords(double net, const std::string& remarks);

// The document's extra-field values 1 to 11, "" where it has none.
std::vector<std::string> ReadExtraFields(const db::Connection& cnTrn, long spId);
// The bank print setting of the bill's chosen bank; 0 without one.
int BankPrintSet(const db::Connection& cnTrn, const db::Connection& cnMst, long spId);

struct BillReportInput {
    long spId = 0;
    std::string layout;
    bool fromList = false;
    std::string copyCaption;  // the copy printed, for an option's report
    std::string amountWords;
    std::vector<std::string> extraFields;  // 11 values
    int bankPrintSet = 0;
};
// The selection, formulas and data files of a bill's report. Every value is a
// formula value: nothing of a stored text is read as a formula.
report::ReportSettings BillReportSettings(const BillReportInput& in, const BillReportCompany& company);

// Whether the report file prints the lines' supplier codes from TSupCode.
bool PrintsSupplierCodes(const std::string& layout);
// TSupCode rebuilt in one transaction: a row per line of the bill whose
// product has a code for the bill's party.
void RebuildSupplierCodes(db::Connection& cnWork, const db::Connection& cnTrn, const db::Connection& cnMst,
                          long spId);
void EmptySupplierCodes(db::Connection& cnWork);

}  // namespace printing
