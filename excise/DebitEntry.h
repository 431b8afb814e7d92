#pragma once
// An excise debit entry: duty paid out of the excise credit and the PLA for a
// range of sale documents, kept as one excise line of kind 226 (the credit's
// heads) and its PLA debit row (the PLA's heads), found by the line's key.
// Entries number per prefix, compared trimmed and in capitals; the prefix is
// stored as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "excise/Pla.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace excise {

inline constexpr int kDebitEntry = 226;

struct DebitEntry {
    document::DocHead head;  // key: the line's Ex1Id, 0 until saved
    std::string frDocPref, toDocPref;
    long frDocNo = 0, toDocNo = 0;
    kv::Date frDate, toDate;
    DutyHeads excise;  // the line's ExAmt, ETAmt, HEAmt
    DutyHeads pla;     // the PLA row's DrAmtEX, DrAmtET, DrAmtHe
    long plaId = 0;    // the PLA row, 0 when it has none
    friend bool operator==(const DebitEntry&, const DebitEntry&) = default;
};

// The prefix of the first entry of the year; empty when there is none.
std::string DefaultDebitPrefix(const db::Connection& cnTrn, int newId, int oldId);
// One above the highest number of the prefix; 1 for a prefix not used yet.
long NextDebitEntryNo(const db::Connection& cnTrn, int newId, int oldId, std::string_view prefix);
// The entry of the prefix and number; 0 when none.
long FindDebitEntry(const db::Connection& cnTrn, int newId, int oldId, std::string_view prefix, long docNo);
std::optional<DebitEntry> LoadDebitEntry(const db::Connection& cnTrn, long ex1Id);

// The first check the entry fails, after its date was fitted into the year.
std::optional<document::Refusal> CheckDebitEntry(const DebitEntry& e);

// The line and its PLA row in one transaction. A new entry whose number was
// taken meanwhile takes the next one; an edit keeps key, prefix, number and
// PLA row and empties the line's Consider flag; an edited entry deleted
// meanwhile throws document::DocumentGone. On success e holds its key, number and
// PLA key; on failure nothing is written.
void SaveDebitEntry(db::Connection& cnTrn, const document::DocScope& scope, DebitEntry& e);
// The line and its PLA row in one transaction; document::DocumentGone when the line is gone.
void DeleteDebitEntry(db::Connection& cnTrn, long ex1Id);

// The entries of the year for the search, in key order.
struct DebitEntryItem {
    long key = 0;
    std::string docNo;  // prefix followed by the number
    kv::Date date;
};
std::vector<DebitEntryItem> DebitEntries(const db::Connection& cnTrn, int newId, int oldId);

}  // namespace excise
