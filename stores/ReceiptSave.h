#pragma once
// The goods receipt note's checks, save, rate-only save and delete. Each
// writes in one transaction on cnTrn and throws on failure, leaving nothing
// behind; the window shows the one box of the outcome.
#include "document/core/Refusal.h"
#include "stores/GoodsReceipt.h"

namespace stores {

// At least one line puts something into stock.
bool HasAcceptedQty(const Receipt& r);

// The checks before a save, in order: the first refusal, or none. The date is
// fitted to the year by the window beforehand.
document::Check CheckReceipt(const document::DocFiles& files, const document::DocScope& scope,
                             const Receipt& r, const EntryRules& rules, bool headerRequired);

// Saves the receipt as typed: the header and lines, and for a receipt with an
// accepted quantity its stock, offers, drawn links, extra values, its
// cross-reference and the weighted average rates. Gives it as saved (key,
// number, posted keys, saved acceptances); the caller's copy stays as typed.
// Throws document::DocumentGone for an edit of a receipt deleted meanwhile and
// links::LinkSourceGone for a drawn line whose offer is gone.
Receipt SaveReceipt(const document::DocFiles& files, const document::DocScope& scope, const Receipt& typed);

// The rate-only edit of a receipt built from links: each saved line (by its
// serial) and its stock line take the typed rate.
void SaveReceiptRates(const document::DocFiles& files, const Receipt& r);

// Deletes the saved receipt with everything its save posted, and takes its
// accepted quantities back out of the weighted average rates.
void DeleteReceipt(const document::DocFiles& files, const document::DocScope& scope, long key);

}  // namespace stores
