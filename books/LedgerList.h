#pragma once
// What the ledger's list window shows of a run: a main line per row, its
// narration and cheque lines, then the period and grand totals.
#include <string>
#include <vector>

#include "books/Ledger.h"
#include "platform/base/Date.h"

namespace books {

// The list's columns.
enum LedgerColumn {
    kColDate,
    kColDocNo,
    kColType,
    kColParticulars,
    kColInner,
    kColDebit,
    kColCredit,
    kColBalance,
    kColTrnId,
    kColDocId,
    kColMdlId,
    kColInterest,
    kColDays,
    kLedgerColumns
};

struct LedgerListLine {
    std::vector<std::string> cells;  // kLedgerColumns; a blank where nothing shows
    bool creditBalance = false;      // the balance in red
    std::vector<int> boldCells;
};

// days: whether the source window asked for interest ("Days" shown).
std::vector<LedgerListLine> LedgerListLines(const std::vector<LedgerRow>& rows, const kv::Date& to,
                                            bool days);

// "  Ledger of <name>  From : dd-MM-yyyy  To : dd-MM-yyyy  "
std::string LedgerHeading(const std::string& accountName, const kv::Date& from, const kv::Date& to);

}  // namespace books
