/*
 * Builds the cash or bank book as a work run and turns the rows of a book into balanced steps and
 * grid lines. RunBook picks the style for the kind of book and leaves the posting walk to
 * RunLedger. BalancedSteps decides where a period closes and reopens; ForEachCashListLine walks
 * those steps and hands out one finished line at a time, and CashListLines collects copies of
 * them. Nothing is kept between calls.
 */
#include "books/CashBank.h"

#include <cmath>
#include <functional>

#include "platform/base/Text.h"
#include "shell/mdlTextPrint.h"

namespace books {
namespace {

constexpr const char* kBlank = " ";

CashListLine BlankLine() {
    CashListLine l;
    l.cells.assign(kCashColumns, kBlank);
    return l;
}

std::string ListAmount(double v) { return PlainNumber(v); }

}  // namespace

// The indicator is trimmed first, so a padded "0" still counts as the opening row.
bool IsOpeningRow(const LedgerRow& r) { return kv::Trim(r.docInd) == "0"; }

// The ledger leaves the switch and takes the defaults of BookStyle. Cash and bank differ from each
// other just in narrationWidth.
BookStyle StyleOf(BookKind kind) {
    switch (kind) {
        case BookKind::Cash:
            return {.trimPrefix = false, .groups = false, .narrationWidth = 255};
        case BookKind::Bank:
            return {.trimPrefix = false, .groups = false, .narrationWidth = 254};
        case BookKind::Ledger:
            break;
    }
    return {};
}

long RunBook(BookKind kind, const kv::Date& from, const kv::Date& to, long actId, report::WorkRun& run,
             const db::Connection& cnTrn, const db::Connection& cnMst, db::Connection& cnWork,
             std::int16_t newId, std::int16_t oldId, const RunProgress& progress,
             std::optional<double> rate) {
    const LedgerCriteria c{.from = from, .to = to, .actId = actId, .rate = rate, .style = StyleOf(kind)};
    // RunLedger needs a variable here; what it leaves in it is not passed on to the caller.
    long noGroups = 0;
    return RunLedger(c, run, noGroups, cnTrn, cnMst, cnWork, newId, oldId, progress);
}

// With an opening row of 100 debit, a row of 5 April with balance 150 and one of 6 April with
// balance 120, Daily gives: Row, Row, CarriedForward 150, Blank, BroughtForward 150, Row,
// CarriedForward 120. Monthly gives the three rows and one CarriedForward 120.
std::vector<BookStep> BalancedSteps(const std::vector<LedgerRow>& rows, Balancing balancing) {
    // The monthly key keeps the year, so the same month of two years makes two periods.
    const char* keyFormat = balancing == Balancing::Daily ? "yyyyMMdd" : "yyyyMM";
    std::vector<BookStep> steps;
    steps.reserve(rows.size() + 4);
    std::string key;
    bool keyed = false;
    double carried = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LedgerRow& r = rows[i];
        // Undated rows and the opening row neither set nor compare the key, so they never close a
        // period.
        if (r.docDate && !IsOpeningRow(r)) {
            std::string k = r.docDate->Format(keyFormat);
            if (keyed && k != key) {
                steps.push_back({BookStep::CarriedForward, 0, carried});
                steps.push_back({BookStep::Blank, 0, 0});
                steps.push_back({BookStep::BroughtForward, 0, carried});
            }
            key = std::move(k);
            keyed = true;
        }
        // The closing steps go in before the row and carried changes after it, so a period closes
        // on the balance of the last dated row before the break.
        steps.push_back({BookStep::Row, i, 0});
        // The opening row stores no balance of its own: its amount is the balance.
        if (r.docDate) carried = IsOpeningRow(r) ? r.drAmt - r.crAmt : r.balAmt;
    }
    // This step is added for an empty book too, with a balance of 0.
    steps.push_back({BookStep::CarriedForward, 0, carried});
    return steps;
}

void ForEachCashListLine(const std::vector<LedgerRow>& rows, Balancing balancing,
                         const std::function<void(const CashListLine&)>& each) {
    // One line made again for each: its cells keep their room from line to line.
    CashListLine l = BlankLine();
    // The line is reused, so cells, bold and red marks must all be reset before each filling, or
    // those of the line before would show through.
    const auto blank = [&] {
        for (std::string& cell : l.cells) cell = kBlank;
        l.boldCells.clear();
        l.redCells.clear();
    };
    // A balance of 150 debit carried forward fills the credit column, marked Cr, in bold and red;
    // brought forward it fills the debit column, marked Dr, in bold. A balance of 0 leaves the
    // caption alone on the line.
    const auto balanceLine = [&](const char* caption, const SideTexts& t) {
        blank();
        l.cells[kCashParticulars] = caption;
        l.boldCells = {kCashParticulars};
        if (!t.debit.empty()) {
            l.cells[kCashDebit] = t.debit;
            l.boldCells.push_back(kCashDebit);
        }
        if (!t.credit.empty()) {
            l.cells[kCashCredit] = t.credit;
            l.boldCells.push_back(kCashCredit);
            l.redCells.push_back(kCashCredit);
        }
        each(l);
    };
    bool first = true;
    double dr = 0, cr = 0;
    for (const BookStep& s : BalancedSteps(rows, balancing)) {
        switch (s.kind) {
            case BookStep::CarriedForward:
                balanceLine("Closing Balance C/F", CarriedTexts(s.balance, " ", ListAmount));
                first = false;
                continue;
            case BookStep::Blank:
                blank();
                each(l);
                first = false;
                continue;
            case BookStep::BroughtForward:
                balanceLine("Opening Balance B/F", BroughtTexts(s.balance, " ", ListAmount));
                first = false;
                continue;
            case BookStep::Row:
                break;
        }
        const LedgerRow& r = rows[s.row];
        blank();
        auto& c = l.cells;
        c[kCashDate] = r.docDate ? r.docDate->Format("dd/MM/yyyy") : "";
        c[kCashDocNo] = r.docNo;
        c[kCashType] = r.docType;
        c[kCashParticulars] = r.particulars;
        // The sign becomes a suffix with no space before it: -250 shows as its amount followed by
        // "Cr".
        if (r.innerCol != 0)
            c[kCashInner] = ListAmount(std::abs(r.innerCol)) + (r.innerCol < 0 ? "Cr" : "Dr");
        if (r.drAmt != 0) c[kCashDebit] = ListAmount(r.drAmt);
        if (r.crAmt != 0) c[kCashCredit] = ListAmount(r.crAmt);
        c[kCashTrnId] = std::to_string(r.trnId);
        c[kCashDocId] = std::to_string(r.docId);
        c[kCashMdlId] = std::to_string(r.mdlId);
        // The test is for the first line of the book, not for an opening row; its narration and
        // cheque lines stay plain.
        if (first) l.boldCells = {kCashParticulars, kCashInner, kCashDebit, kCashCredit};
        first = false;
        each(l);
        if (!r.narration.empty()) {
            blank();
            l.cells[kCashParticulars] = OneLine(r.narration);
            each(l);
        }
        if (!r.chNo.empty()) {
            blank();
            l.cells[kCashParticulars] = r.chBank + "  Ch.No. " + r.chNo;
            each(l);
        }
        // The totals cover the whole book, not one day or month, and leave the opening out: an
        // opening of 100 and one debit of 50 total 50.
        if (!IsOpeningRow(r)) {
            dr += r.drAmt;
            cr += r.crAmt;
        }
    }
    blank();
    l.cells[kCashInner] = "Period Total";
    l.cells[kCashDebit] = ListAmount(dr);
    l.cells[kCashCredit] = ListAmount(cr);
    l.boldCells = {kCashInner, kCashDebit, kCashCredit};
    each(l);
}

std::vector<CashListLine> CashListLines(const std::vector<LedgerRow>& rows, Balancing balancing) {
    std::vector<CashListLine> lines;
    lines.reserve(rows.size() * 2 + 4);
    // Each line must be copied here, as the one passed in is overwritten for the next.
    ForEachCashListLine(rows, balancing, [&](const CashListLine& l) { lines.push_back(l); });
    return lines;
}

}  // namespace books
