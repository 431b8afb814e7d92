/*
 * Turns the rows of a ledger run into the lines of a list, either from rows held in memory or from
 * a stored run as it is read. Both ways share the same helpers: KindsOf decides which lines a row
 * takes, LineOf makes one of them, and LedgerListSums::Add gathers the totals. A line holds
 * pointers to its row and to the sums, and LedgerCells makes a column's text from these when
 * asked. Every row must therefore have been added before the text of a total line is read.
 */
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
    // Zero has no side and shows blank; 1500 gives "1500.00Dr" and -1500 gives "1500.00Cr".
    if (v == 0) return kBlank;
    return FormatDec(std::abs(v), 2) + (v < 0 ? "Cr" : "Dr");
}

// A line's boldCells is a span over one of these arrays, so they must outlive LineOf; a local
// array there would leave the span dangling.
constexpr int kPeriodBold[] = {kColInner, kColDebit, kColCredit};
constexpr int kGrandBold[] = {kColInner, kColDebit, kColCredit, kColInterest, kColDays};

// The difference of the two serials: a row at 100 with a To date at 130 gives 30. A row without a
// date is taken as dated To and gives 0.
long DaysOf(const LedgerRow& r, const kv::Date& to) {
    return to.Serial() - (r.docDate ? *r.docDate : to).Serial();
}

// A row's lines: its main line, then its narration and cheque lines.
template <class Each>
void KindsOf(const LedgerRow& r, Each each) {
    each(LedgerLineKind::Row);
    if (!r.narration.empty()) each(LedgerLineKind::Narration);
    if (!r.chNo.empty()) each(LedgerLineKind::Cheque);
}

// The row is null for the two totals, so only the Row kind may read it here.
LedgerListLine LineOf(const LedgerRow* row, const LedgerListSums& sums, LedgerLineKind kind) {
    LedgerListLine line{LedgerCells(row, sums, kind)};
    if (kind == LedgerLineKind::Row) line.creditBalance = row->balAmt < 0;
    if (kind == LedgerLineKind::PeriodTotal) line.boldCells = kPeriodBold;
    if (kind == LedgerLineKind::GrandTotal) line.boldCells = kGrandBold;
    return line;
}

}  // namespace

void LedgerListSums::Add(const LedgerRow& r) {
    if (days) daySum += DaysOf(r, to);
    grandDr += r.drAmt;
    grandCr += r.crAmt;
    // Rows marked "0" count in the grand totals but not in the period's: a debit of 100 on such a
    // row and one of 40 on another give grandDr 140 and periodDr 40.
    if (r.docInd != "0") {
        periodDr += r.drAmt;
        periodCr += r.crAmt;
    }
    // Summed unrounded and cut to two decimals only when shown, so the total can differ slightly
    // from the sum of the interest cells above it.
    interest += r.interest;
}

std::vector<std::string> LedgerCells::All() const {
    std::vector<std::string> cells;
    cells.reserve(kLedgerColumns);
    for (int k = 0; k < kLedgerColumns; ++k) cells.push_back((*this)[k]);
    return cells;
}

LedgerList::LedgerList(std::vector<LedgerRow> rows, const kv::Date& to, bool days)
    : rows_(std::move(rows)), sums_{.to = to, .days = days} {
    // Room for one extra line on every second row, plus the two totals: 100 rows reserve 152
    // places. More lines than that only cost a reallocation.
    lines_.reserve(rows_.size() + rows_.size() / 2 + 2);
    for (std::uint32_t i = 0; i < rows_.size(); ++i) {
        // A line keeps its row's index, not a pointer, so it still fits when the list is copied
        // and the rows lie elsewhere.
        KindsOf(rows_[i], [&](LedgerLineKind kind) { lines_.push_back({i, kind}); });
        sums_.Add(rows_[i]);
    }
    // The 0 is only a filler, which also holds for a list without rows: operator[] passes no row
    // for the totals.
    lines_.push_back({0, LedgerLineKind::PeriodTotal});
    lines_.push_back({0, LedgerLineKind::GrandTotal});
}

LedgerListLine LedgerList::operator[](std::size_t i) const {
    const Line& l = lines_[i];
    // Relies on the order of LedgerLineKind: a new kind that shows a row must stand before
    // PeriodTotal, and this test must take it in.
    return LineOf(l.kind <= LedgerLineKind::Cheque ? &rows_[l.row] : nullptr, sums_, l.kind);
}

std::string LedgerCells::operator[](int column) const {
    const LedgerListSums& s = *sums_;
    switch (kind_) {
        case LedgerLineKind::Row: {
            const LedgerRow& r = *row_;
            switch (column) {
                case kColDate:
                    return r.docDate ? r.docDate->Format("dd/MM/yyyy") : "";
                case kColDocNo:
                    return r.docNo;
                case kColType:
                    return r.docType;
                case kColParticulars:
                    return r.particulars;
                case kColInner:
                    return Sided(r.innerCol);
                case kColDebit:
                    return AmountOrBlank(r.drAmt);
                case kColCredit:
                    return AmountOrBlank(r.crAmt);
                case kColBalance:
                    return Sided(r.balAmt);
                case kColTrnId:
                    return std::to_string(r.trnId);
                case kColDocId:
                    return std::to_string(r.docId);
                case kColMdlId:
                    return "";
                case kColInterest:
                    return FormatDec(r.interest, 2);
                case kColDays:
                    return s.days ? std::to_string(DaysOf(r, s.to)) : kBlank;
                default:
                    return kBlank;
            }
        }
        case LedgerLineKind::Narration:
        case LedgerLineKind::Cheque:
            if (column == kColDate) return "";
            if (column != kColParticulars) return kBlank;
            if (kind_ == LedgerLineKind::Narration) return OneLine(row_->narration);
            return row_->chBank + "  Ch.No. " + row_->chNo;
        case LedgerLineKind::PeriodTotal:
        case LedgerLineKind::GrandTotal: {
            const bool grand = kind_ == LedgerLineKind::GrandTotal;
            switch (column) {
                case kColDate:
                    return "";
                case kColInner:
                    return grand ? "Grand Total" : "Period Total";
                case kColDebit:
                    return PlainNumber(grand ? s.grandDr : s.periodDr);
                case kColCredit:
                    return PlainNumber(grand ? s.grandCr : s.periodCr);
                case kColInterest:
                    // Interest and days are summed over the whole run, with no separate period
                    // figure, so only the grand total shows them.
                    return grand ? FormatDec(s.interest, 2) : kBlank;
                case kColDays:
                    return grand && s.days ? std::to_string(s.daySum) : kBlank;
                default:
                    return kBlank;
            }
        }
    }
    return kBlank;
}

LedgerList LedgerListLines(std::vector<LedgerRow> rows, const kv::Date& to, bool days) {
    return LedgerList(std::move(rows), to, days);
}

std::size_t ListLedgerRun(const db::Connection& cnWork, long runId, const kv::Date& to, bool days,
                          const std::function<void(const LedgerListLine&)>& each) {
    LedgerListSums sums{.to = to, .days = days};
    std::size_t lines = 0;
    ForEachLedgerRow(cnWork, runId, [&](const LedgerRow& r) {
        // The row is reused for the next one, so it must be added and listed within this call. Its
        // lines take only the To date and the days flag from the sums, so it does not matter that
        // the totals are still growing.
        sums.Add(r);
        KindsOf(r, [&](LedgerLineKind kind) {
            each(LineOf(&r, sums, kind));
            ++lines;
        });
    });
    each(LineOf(nullptr, sums, LedgerLineKind::PeriodTotal));
    each(LineOf(nullptr, sums, LedgerLineKind::GrandTotal));
    // The two totals count as well, so a run without rows gives 2.
    return lines + 2;
}

std::string LedgerHeading(const std::string& accountName, const kv::Date& from, const kv::Date& to) {
    return "  Ledger of " + accountName + "  From : " + from.Format("dd-MM-yyyy") +
           "  To : " + to.Format("dd-MM-yyyy") + "  ";
}

}  // namespace books
