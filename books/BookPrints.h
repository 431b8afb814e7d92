#pragma once
// The prints of the books that share ActLedg: the ledger, the cash book and
// the bank book, each as a fixed-width text for the dot-matrix printer and
// as a page print on the printer. One family: the rows, narrations, cheque
// lines, headings and totals are written once; what a book prints otherwise
// (its title, widths, columns and totals) is its look.
#include <string>
#include <vector>

#include "books/CashBank.h"
#include "books/Ledger.h"
#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "shell/Notices.h"

namespace print {
class Printer;
class TextPageWriter;
}  // namespace print

namespace books {

struct BookHeading {
    std::string accountName;
    kv::Date from, to;
};

// The ledger's text: pages of pageLength counted lines with a break block of
// running totals between them, then the end block.
void WriteLedgerText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     int pageLength);
// The cash book's text, balanced by day or month; one page.
void WriteCashText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h,
                   Balancing balancing);
// The bank book's text; one page.
void PrintBankText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h);

// The page prints, from the printed page firstPage on; the document is ended.
// Throws what the printer throws.
// A cell the printer cannot fit is told (tell) and the print goes on.
void PrintLedgerWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                       int firstPage, const Tell& tell);
void PrintCashWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     Balancing balancing, int firstPage, const Tell& tell);
void PrintBankWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     int firstPage, const Tell& tell);

// The ledger's layout "rptLedger.rpt" over the run: the company heading and
// the title as named formulas, the run as the selection.
report::ReportSettings LedgerReportSettings(const BookHeading& h, long runId);

}  // namespace books
