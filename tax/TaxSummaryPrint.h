#pragma once
// The printed tax summary of the VAT computation: a row per bill with the
// columns TaxDetails switches on, a heading on every page, " P.T.O. " at each
// break and a totals block; as fixed-width text for a dot-matrix printer or
// drawn on the page printer. Its figures are its own: no 5 % VAT bucket, CST
// at the rate 2 only.
#include <exception>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "shell/Notices.h"
#include "tax/TaxColumns.h"
#include "tax/TaxRun.h"

namespace print {
class Printer;
class TextPageWriter;
}  // namespace print

namespace tax {

// The figures of one bill, and the running totals in the same shape.
struct SummaryFigures {
    double exBas = 0, exRate = 0, exVal = 0, serBas = 0, serRate = 0, serVal = 0, eCess = 0, heCess = 0;
    double vat0Bas = 0, vat4Bas = 0, vat4Val = 0, vat12Bas = 0, vat12Val = 0, vatOthBas = 0, vatOthVal = 0;
    double cstBas = 0, cstVal = 0, addAmt = 0, lessAmt = 0, roundAmt = 0, netAmt = 0;
    double billVal = 0;  // the lines' value and tax
};
// Adds one line of the bill (the header's amounts are the bill's).
void AddSummaryLine(SummaryFigures& bill, const TaxLine& l);
// The printed figures of a bill added to the totals; the excise rates are summed too.
void AddToTotals(SummaryFigures& totals, const SummaryFigures& bill);

// One run of the print over the bills of the dialog's criteria.
class TaxSummaryPrint {
public:
    // The page length of the text print.
    static constexpr int kPageLength = 70;

    // The bills are read as the rows are printed, a bill at a time.
    TaxSummaryPrint(BillSource bills, TaxSwitches shown, int option, kv::Date from, kv::Date to);

    // The party's name of a bill; the masters', read once a run, by default.
    std::function<std::string(long actId)> partyName;
    // Progress: rows read of the maximum (1 when there are none).
    std::function<void(long value, long max)> progress;
    // A step that failed, told with its code, after which the print goes on.
    std::function<void(const std::string& text)> notice;

    // The whole print from page 1: heading, rows, totals.
    void Print(print::TextPageWriter& w);
    void Print(print::Printer& prn);

    const SummaryFigures& Totals() const { return totals_; }

private:
    void Tell(const char* code, const std::exception& e) const;
    // A cell the printer cannot fit, told as the steps' failures are.
    ::Tell CellNotices() const;
    void PrnTaxBills();
    void PrnBillRow(const TaxLine& last);
    void ChkPageEnd();
    void PrnTaxFoot(int kind);
    void PrnTaxHead();
    bool Shown(int column) const;

    BillSource bills_;
    TaxSwitches shown_;
    int option_;
    kv::Date from_, to_;
    print::TextPageWriter* text_ = nullptr;
    print::Printer* prn_ = nullptr;
    SummaryFigures bill_, totals_;
    int pageNo_ = 1;
    int lineCnt_ = 0;
};

// The print of the dialog's bills from page 1: text mode on the writer or
// window mode on the printer, whichever the output holds. Throws db::Error when
// the bills cannot be read.
using SummaryOutput = std::variant<print::TextPageWriter*, print::Printer*>;
void PrnTaxSummary(const TaxCriteria& c, SummaryOutput output);

}  // namespace tax
