#pragma once
// The cash book and the bank book: the ledger's postings walk in their own
// style, and the cash book's balancing by day or month that its list, text
// and page prints share.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "books/Ledger.h"

namespace books {

enum class BookKind { Ledger, Cash, Bank };

// The opening row, which the totals without the opening balance leave out.
bool IsOpeningRow(const LedgerRow& r);

// The walk's style of each book.
BookStyle StyleOf(BookKind kind);

// Renews run on cnWork with the cash or bank book of the account over the
// period: the opening row and the postings, serials in the order written, and
// each row's interest at the rate (percent a year) when one is given, as the
// ledger reckons it. Throws db::Error with the new run rolled back.
long RunBook(BookKind kind, const kv::Date& from, const kv::Date& to, long actId, report::WorkRun& run,
             const db::Connection& cnTrn, const db::Connection& cnMst, db::Connection& cnWork,
             std::int16_t newId, std::int16_t oldId, const RunProgress& progress = {},
             std::optional<double> rate = std::nullopt);

// ---- balancing ----

enum class Balancing { Daily, Monthly };

// One step of a balanced book: a row, or the lines that close a period and
// open the next. balance is the balance carried (debit positive).
struct BookStep {
    enum Kind { Row, CarriedForward, Blank, BroughtForward };
    Kind kind = Row;
    std::size_t row = 0;  // of Row
    double balance = 0;
};

// The rows with a period closed and reopened wherever a dated row falls in
// another day or month than the dated row before it (the opening row opens
// no period), and the last period closed after the last row. The opening
// row carries the opening balance, so a book without vouchers closes on it.
std::vector<BookStep> BalancedSteps(const std::vector<LedgerRow>& rows, Balancing balancing);

// The column texts of a carried and a brought balance: carried forward to the
// opposite side, brought forward on its own, the amount, sep and "Dr" or
// "Cr"; nothing for 0. amount formats the number.
struct SideTexts {
    std::string debit, credit;
};
template <typename Format>
SideTexts CarriedTexts(double balance, const std::string& sep, Format amount) {
    if (balance > 0) return {"", amount(balance) + sep + "Cr"};
    if (balance < 0) return {amount(-balance) + sep + "Dr", ""};
    return {};
}
template <typename Format>
SideTexts BroughtTexts(double balance, const std::string& sep, Format amount) {
    if (balance > 0) return {amount(balance) + sep + "Dr", ""};
    if (balance < 0) return {"", amount(-balance) + sep + "Cr"};
    return {};
}

// ---- the cash book's list ----

enum CashColumn {
    kCashDate,
    kCashDocNo,
    kCashType,
    kCashParticulars,
    kCashInner,
    kCashDebit,
    kCashCredit,
    kCashTrnId,
    kCashDocId,
    kCashMdlId,
    kCashColumns
};

struct CashListLine {
    std::vector<std::string> cells;  // kCashColumns; a blank where nothing shows
    std::vector<int> boldCells, redCells;
};

std::vector<CashListLine> CashListLines(const std::vector<LedgerRow>& rows, Balancing balancing);
// The same lines handed to each one at a time, a line valid only during its
// call: a year's book goes to the grid without being held whole.
void ForEachCashListLine(const std::vector<LedgerRow>& rows, Balancing balancing,
                         const std::function<void(const CashListLine&)>& each);

}  // namespace books
