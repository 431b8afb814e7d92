#include "books/CashBank.h"

#include <cmath>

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

// The closing or brought-forward line of the list: bold, the credit side red.
CashListLine BalanceLine(const std::string& caption, const SideTexts& t) {
    CashListLine l = BlankLine();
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
    return l;
}

}  // namespace

bool IsOpeningRow(const LedgerRow& r) { return kv::Trim(r.docInd) == "0"; }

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
    long noGroups = 0;
    return RunLedger(c, run, noGroups, cnTrn, cnMst, cnWork, newId, oldId, progress);
}

std::vector<BookStep> BalancedSteps(const std::vector<LedgerRow>& rows, Balancing balancing) {
    const char* keyFormat = balancing == Balancing::Daily ? "yyyyMMdd" : "yyyyMM";
    std::vector<BookStep> steps;
    steps.reserve(rows.size() + 4);
    std::string key;
    bool keyed = false;
    double carried = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LedgerRow& r = rows[i];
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
        steps.push_back({BookStep::Row, i, 0});
        // The opening row stores no balance of its own: its amount is the balance.
        if (r.docDate) carried = IsOpeningRow(r) ? r.drAmt - r.crAmt : r.balAmt;
    }
    steps.push_back({BookStep::CarriedForward, 0, carried});
    return steps;
}

std::vector<CashListLine> CashListLines(const std::vector<LedgerRow>& rows, Balancing balancing) {
    std::vector<CashListLine> lines;
    lines.reserve(rows.size() * 2 + 4);
    double dr = 0, cr = 0;
    for (const BookStep& s : BalancedSteps(rows, balancing)) {
        switch (s.kind) {
            case BookStep::CarriedForward:
                lines.push_back(BalanceLine("Closing Balance C/F", CarriedTexts(s.balance, " ", ListAmount)));
                continue;
            case BookStep::Blank:
                lines.push_back(BlankLine());
                continue;
            case BookStep::BroughtForward:
                lines.push_back(BalanceLine("Opening Balance B/F", BroughtTexts(s.balance, " ", ListAmount)));
                continue;
            case BookStep::Row:
                break;
        }
        const LedgerRow& r = rows[s.row];
        CashListLine l = BlankLine();
        auto& c = l.cells;
        c[kCashDate] = r.docDate ? r.docDate->Format("dd/MM/yyyy") : "";
        c[kCashDocNo] = r.docNo;
        c[kCashType] = r.docType;
        c[kCashParticulars] = r.particulars;
        if (r.innerCol != 0)
            c[kCashInner] = ListAmount(std::abs(r.innerCol)) + (r.innerCol < 0 ? "Cr" : "Dr");
        if (r.drAmt != 0) c[kCashDebit] = ListAmount(r.drAmt);
        if (r.crAmt != 0) c[kCashCredit] = ListAmount(r.crAmt);
        c[kCashTrnId] = std::to_string(r.trnId);
        c[kCashDocId] = std::to_string(r.docId);
        c[kCashMdlId] = std::to_string(r.mdlId);
        if (lines.empty()) l.boldCells = {kCashParticulars, kCashInner, kCashDebit, kCashCredit};
        lines.push_back(std::move(l));
        if (!r.narration.empty()) {
            CashListLine n = BlankLine();
            n.cells[kCashParticulars] = OneLine(r.narration);
            lines.push_back(std::move(n));
        }
        if (!r.chNo.empty()) {
            CashListLine q = BlankLine();
            q.cells[kCashParticulars] = r.chBank + "  Ch.No. " + r.chNo;
            lines.push_back(std::move(q));
        }
        if (!IsOpeningRow(r)) {
            dr += r.drAmt;
            cr += r.crAmt;
        }
    }
    CashListLine total = BlankLine();
    total.cells[kCashInner] = "Period Total";
    total.cells[kCashDebit] = ListAmount(dr);
    total.cells[kCashCredit] = ListAmount(cr);
    total.boldCells = {kCashInner, kCashDebit, kCashCredit};
    lines.push_back(std::move(total));
    return lines;
}

}  // namespace books
