#include "books/LedgerList.h"

#include <cmath>

#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace books {
namespace {

constexpr const char* kBlank = " ";

std::string AmountOrBlank(double v) { return v == 0 ? kBlank : FormatDec(v, 2); }

// An amount with its side: "1500.00Cr".
std::string Sided(double v) {
    if (v == 0) return kBlank;
    return FormatDec(std::abs(v), 2) + (v < 0 ? "Cr" : "Dr");
}

LedgerListLine Blank() {
    static const LedgerListLine blank = [] {
        LedgerListLine l;
        l.cells.assign(kLedgerColumns, kBlank);
        l.cells[kColDate] = "";
        return l;
    }();
    return blank;
}

}  // namespace

std::vector<LedgerListLine> LedgerListLines(const std::vector<LedgerRow>& rows, const kv::Date& to,
                                            bool days) {
    std::vector<LedgerListLine> lines;
    lines.reserve(rows.size() * 2 + 2);
    double periodDr = 0, periodCr = 0, grandDr = 0, grandCr = 0, interest = 0;
    long daySum = 0;
    for (const LedgerRow& r : rows) {
        LedgerListLine l = Blank();
        auto& c = l.cells;
        c[kColDate] = r.docDate ? r.docDate->Format("dd/MM/yyyy") : "";
        c[kColDocNo] = r.docNo;
        c[kColType] = r.docType;
        c[kColParticulars] = r.particulars;
        c[kColInner] =
            r.innerCol == 0 ? kBlank : FormatDec(std::abs(r.innerCol), 2) + (r.innerCol < 0 ? "Cr" : "Dr");
        c[kColDebit] = AmountOrBlank(r.drAmt);
        c[kColCredit] = AmountOrBlank(r.crAmt);
        c[kColBalance] = Sided(r.balAmt);
        l.creditBalance = r.balAmt < 0;
        c[kColTrnId] = std::to_string(r.trnId);
        c[kColDocId] = std::to_string(r.docId);
        c[kColMdlId] = "";
        c[kColInterest] = FormatDec(r.interest, 2);
        if (days) {
            const long d = to.Serial() - (r.docDate ? *r.docDate : to).Serial();
            c[kColDays] = std::to_string(d);
            daySum += d;
        }
        lines.push_back(std::move(l));

        if (!r.narration.empty()) {
            LedgerListLine n = Blank();
            n.cells[kColParticulars] = OneLine(r.narration);
            lines.push_back(std::move(n));
        }
        if (!r.chNo.empty()) {
            LedgerListLine q = Blank();
            q.cells[kColParticulars] = r.chBank + "  Ch.No. " + r.chNo;
            lines.push_back(std::move(q));
        }
        grandDr += r.drAmt;
        grandCr += r.crAmt;
        if (r.docInd != "0") {
            periodDr += r.drAmt;
            periodCr += r.crAmt;
        }
        interest += r.interest;
    }

    LedgerListLine period = Blank();
    period.cells[kColInner] = "Period Total";
    period.cells[kColDebit] = PlainNumber(periodDr);
    period.cells[kColCredit] = PlainNumber(periodCr);
    period.boldCells = {kColInner, kColDebit, kColCredit};
    lines.push_back(std::move(period));

    LedgerListLine grand = Blank();
    grand.cells[kColInner] = "Grand Total";
    grand.cells[kColDebit] = PlainNumber(grandDr);
    grand.cells[kColCredit] = PlainNumber(grandCr);
    grand.cells[kColInterest] = FormatDec(interest, 2);
    if (days) grand.cells[kColDays] = std::to_string(daySum);
    grand.boldCells = {kColInner, kColDebit, kColCredit, kColInterest, kColDays};
    lines.push_back(std::move(grand));
    return lines;
}

std::string LedgerHeading(const std::string& accountName, const kv::Date& from, const kv::Date& to) {
    return "  Ledger of " + accountName + "  From : " + from.Format("dd-MM-yyyy") +
           "  To : " + to.Format("dd-MM-yyyy") + "  ";
}

}  // namespace books
