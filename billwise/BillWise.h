#pragma once
// Bill-wise settlement of a party's open items (AgA1) by adjustments (AgA2).
//
// How a document save uses it, all inside the save's own transaction:
//   - before the save, while nothing is locked: ListAdjustment (or the
//     adjustment window, which lists, lets the user allocate and leaves an
//     AdjResult); a caller that shows nothing uses the listing as it comes;
//   - in the save transaction, once the document's number and File1Id are
//     final: SaveAdjustment(result) for a new or edited document,
//     ReverseAdjustment when a document is deleted or moves to another party,
//     SaveNegative when an edited document's amount fell below what others
//     adjusted against it (NeedsGiveBack).
// The writers never open a transaction of their own: each runs as a savepoint
// of the caller's and refuses to run when none is open. A SaveClash (another
// desk settled a listed item first) or any db::Error rolls the caller's whole
// save back; billwise/BillWiseBox shows the one box for it afterwards.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "billwise/BillWiseRows.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

namespace billwise {

// A document on one party account: who it is, its side and its amount.
struct BwDoc {
    std::int16_t newId = 0, oldId = 0, locId = 0;
    std::int64_t actId = 0;
    std::string ownSide;   // ActEffect of the document on the party: "1" debit, "2" credit
    std::string itemSide;  // side of the items it may settle: the opposite
    std::int16_t docId = 0;
    std::string docPref;
    std::int64_t docNo = 0;
    kv::Date docDate, dueDate;
    std::int64_t file1Id = 0;
    double amount = 0;
    // The party's account group when the caller read it already; 0: read at the save.
    std::int64_t grpId = 0;
};

// Who the document is on its party account, as its bill-wise rows carry it.
inline DocKey KeyOf(const BwDoc& doc) {
    return {doc.newId, doc.oldId, doc.locId, doc.docId, doc.docPref, doc.docNo, doc.actId};
}

// The opening balance of an account held as one open item.
BwDoc OpeningBalanceDoc(std::int16_t newId, std::int16_t oldId, std::int16_t locId, const kv::Date& yearStart,
                        std::int64_t actId, double signedAmount);

enum class Mode { New, Edit };

// One row of the adjustment grid.
struct AdjRow {
    std::string date;              // the item's date, dd-MM-yyyy
    std::string docNo;             // prefix and number; empty for an opening balance
    std::string type;              // class of the item's kind
    double amount = 0;             // what this document may adjust on the item
    std::string drCr;              // the item's side, "Dr" or "Cr"
    double adjusted = 0;           // what this document adjusts on it
    std::int64_t aga1Id = 0;       // the item
    std::int64_t aga2Id = 0;       // this document's adjustment of it; 0 when none
    std::optional<double> loaded;  // that adjustment's amount as listed
};

// The grid and labels of one listing; after the user's allocation, the result
// the caller's save applies.
struct Listing {
    Mode mode = Mode::New;
    std::string accountName;
    double preAmt = 0;    // the document's amount before this save
    double total = 0;     // its amount now
    double adjBy = 0;     // what other documents adjusted against its own item
    bool chZero = false;  // the whole amount stays on account
    std::vector<AdjRow> rows;
};
using AdjResult = Listing;

// Status "1" lists the pending items of the other side, oldest first, with the
// amount pre-allocated from the top; "2" lists the document's own adjustments
// first, then the other pending items, as they stand. Reads only.
Listing ListAdjustment(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc,
                       int status);

// Lists as ListAdjustment does after prepare's writes (a reversal, break-up
// bills) and rolls those writes back: the listing the save will meet.
template <class Prepare>
Listing ListAfter(const db::Connection& cnMst, db::Connection& cnTrn, const BwDoc& doc, int status,
                  Prepare&& prepare);

// lblAdjust and lblUnAdjust of the listing.
double AdjustedTotal(const Listing& l);
double Unadjusted(const Listing& l);
// Clears the allocation and spreads the amount less lblAdjBy from the top.
void AutoAdjust(Listing& l);
// Ticks or clears "Accept Total Amount On Account"; ticking clears every allocation.
void SetOnAccount(Listing& l, bool on);
// True when the edited document's amount fell below what others adjusted against it.
bool NeedsGiveBack(const Listing& l);

// The checks before a result is accepted; the refusal's text and, for a row
// above its amount, the row (from 1).
struct Refusal {
    std::string text;
    int row = 0;
};
std::optional<Refusal> CheckAdjustment(const Listing& l);

// SaveClash and SaveClashText: BillWiseRows.h, whose writers throw it too.

// Writes the result for the document as finally saved: its adjustments and
// its own open item. Throws SaveClash when an adjusted item has no longer that
// much open to the document, or the document's own amounts moved since listing.
void SaveAdjustment(const db::Connection& cnMst, db::Connection& cnTrn, const BwDoc& doc,
                    const AdjResult& result);

// Undoes everything the document did and everything others did against it:
// its adjustments go, what others adjusted against its items returns to their
// own open items, and its own items go.
void ReverseAdjustment(db::Connection& cnTrn, const BwDoc& doc);

// Trims the adjustments against the document's own item to its new amount,
// handing the excess back to the documents that made them, and drops the
// document's own adjustments.
void SaveNegative(db::Connection& cnTrn, const BwDoc& doc);

namespace detail {
void RequireTransaction(const db::Connection& cn);
}

template <class Prepare>
Listing ListAfter(const db::Connection& cnMst, db::Connection& cnTrn, const BwDoc& doc, int status,
                  Prepare&& prepare) {
    db::Transaction t(cnTrn);
    prepare(cnTrn);
    Listing l = ListAdjustment(cnMst, cnTrn, doc, status);
    t.Rollback();
    return l;
}

}  // namespace billwise
