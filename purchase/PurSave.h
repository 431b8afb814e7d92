#pragma once
// Saving a purchase invoice on the sales bill's pattern: everything gathered
// first (the invoice, the bill-wise result), then one transaction on the year
// file: header, TDS charges, stock, excise register, voucher, settlement,
// cross-references and the TDS journal. A failure leaves nothing behind and
// the caller's keys as they were.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "billwise/BillWise.h"
#include "billwise/Plan.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "document/core/VoucherPosting.h"
#include "platform/base/Date.h"
#include "purchase/PurInvoice.h"

namespace db {
class Connection;
}

namespace purchase {

inline constexpr int kJournalDoc = 69;
inline constexpr long kTdsAccount = 29, kTdsGroup = 24;

// The invoice as the bill-wise engine sees it on the party (its credit side).
billwise::BwDoc PurBillDoc(const document::DocScope& scope, const PurDoc& doc, long partyId);

// The voucher's lines: the components summed from the lines and the footer,
// the ledgers of the definition in force for the kind, the rest on the
// purchase account. The invoice posts as 170; a recalculation gives each
// purchase-side kind its own definition.
document::VoucherPlan PlanPurVoucher(const db::Connection& cnSet, const db::Connection& cnMst,
                                     const document::DocScope& scope, const PurDoc& doc,
                                     int docId = kPurInvoice);

// PrdExt5 of a line: its whole tax type, then "0" for excise or "1" for sales tax.
std::string PurTaxCode(const PurLine& line);

// The digest of the stored invoice's header and lines (PurDoc::stamp).
std::uint64_t PurStamp(const db::Connection& cnTrn, long spId);

// Values the invoice cannot be saved with: an amount, quantity or rate that is
// not a number or too large.
document::Check CheckPurValues(const PurDoc& doc);

// Saves the invoice; gives it as saved (key, number, keys), the caller's copy
// untouched. Throws document::DocumentGone, document::PostingFailed, billwise::SaveClash, db::Error;
// document::Refused for values CheckPurValues refuses and for a party, purchase
// account or product another desk deleted; DocumentChanged for an edit of an
// invoice another desk changed since doc.stamp was taken.
PurDoc SavePurInv(const document::DocFiles& files, const document::DocScope& scope, const PurDoc& doc,
                  const billwise::Plan& plan);

// The "Auto" journal of the TDS: written, rewritten under a new number, or
// deleted with its line and System row when the TDS total is 0 or less.
void SaveTDSJV(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
               const PurDoc& doc, PurKeys& keys);
void DeleteTDSJV(db::Connection& cnTrn, PurKeys& keys);

// The supplier bill number on another invoice of the party in the year:
// that invoice's prefix and number joined, trimmed; empty when there is none.
std::string DuplicateBillNo(const db::Connection& cnTrn, int newId, int oldId, long partyId,
                            const std::string& billNo, long exceptSpId);

}  // namespace purchase
