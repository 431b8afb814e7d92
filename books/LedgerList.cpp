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

constexpr int kPeriodBold[] = {kColInner, kColDebit, kColCredit};
constexpr int kGrandBold[] = {kColInner, kColDebit, kColCredit, kColInterest, kColDays};

long DaysOf(const LedgerRow& r, const kv::Date& to) {
    return to.Serial() - (r.docDate ? *r.docDate : to).Serial();
}

}  // namespace

std::string LedgerCells::operator[](int column) const { return list_->Cell({row_, kind_}, column); }

std::vector<std::string> LedgerCells::All() const {
    std::vector<std::string> cells;
    cells.reserve(kLedgerColumns);
    for (int k = 0; k < kLedgerColumns; ++k) cells.push_back((*this)[k]);
    return cells;
}

LedgerList::LedgerList(std::vector<LedgerRow> rows, const kv::Date& to, bool days)
    : rows_(std::move(rows)), to_(to), days_(days) {
    lines_.reserve(rows_.size() + rows_.size() / 2 + 2);
    for (std::uint32_t i = 0; i < rows_.size(); ++i) {
        const LedgerRow& r = rows_[i];
        lines_.push_back({i, LedgerLineKind::Row});
        if (!r.narration.empty()) lines_.push_back({i, LedgerLineKind::Narration});
        if (!r.chNo.empty()) lines_.push_back({i, LedgerLineKind::Cheque});
        if (days_) daySum_ += DaysOf(r, to_);
        grandDr_ += r.drAmt;
        grandCr_ += r.crAmt;
        if (r.docInd != "0") {
            periodDr_ += r.drAmt;
            periodCr_ += r.crAmt;
        }
        interest_ += r.interest;
    }
    lines_.push_back({0, LedgerLineKind::PeriodTotal});
    lines_.push_back({0, LedgerLineKind::GrandTotal});
}

LedgerListLine LedgerList::operator[](std::size_t i) const {
    const Line& l = lines_[i];
    LedgerListLine line{LedgerCells(*this, l.row, l.kind)};
    if (l.kind == LedgerLineKind::Row) line.creditBalance = rows_[l.row].balAmt < 0;
    if (l.kind == LedgerLineKind::PeriodTotal) line.boldCells = kPeriodBold;
    if (l.kind == LedgerLineKind::GrandTotal) line.boldCells = kGrandBold;
    return line;
}

std::string LedgerList::Cell(const Line& l, int column) const {
    switch (l.kind) {
        case LedgerLineKind::Row: {
            const LedgerRow& r = rows_[l.row];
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
                    return days_ ? std::to_string(DaysOf(r, to_)) : kBlank;
                default:
                    return kBlank;
            }
        }
        case LedgerLineKind::Narration:
        case LedgerLineKind::Cheque:
            if (column == kColDate) return "";
            if (column != kColParticulars) return kBlank;
            if (l.kind == LedgerLineKind::Narration) return OneLine(rows_[l.row].narration);
            return rows_[l.row].chBank + "  Ch.No. " + rows_[l.row].chNo;
        case LedgerLineKind::PeriodTotal:
        case LedgerLineKind::GrandTotal: {
            const bool grand = l.kind == LedgerLineKind::GrandTotal;
            switch (column) {
                case kColDate:
                    return "";
                case kColInner:
                    return grand ? "Grand Total" : "Period Total";
                case kColDebit:
                    return PlainNumber(grand ? grandDr_ : periodDr_);
                case kColCredit:
                    return PlainNumber(grand ? grandCr_ : periodCr_);
                case kColInterest:
                    return grand ? FormatDec(interest_, 2) : kBlank;
                case kColDays:
                    return grand && days_ ? std::to_string(daySum_) : kBlank;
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

std::string LedgerHeading(const std::string& accountName, const kv::Date& from, const kv::Date& to) {
    return "  Ledger of " + accountName + "  From : " + from.Format("dd-MM-yyyy") +
           "  To : " + to.Format("dd-MM-yyyy") + "  ";
}

}  // namespace books
