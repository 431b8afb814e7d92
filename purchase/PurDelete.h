#pragma once
// Deleting a saved purchase invoice with everything its save wrote.
#include "document/core/DocScope.h"
#include "purchase/PurInvoice.h"

namespace db {
class Connection;
}

namespace purchase {

// Removes the invoice in one transaction: its lines, header, stock, voucher,
// cross-references, excise register, offered and drawn link rows, TDS
// journal, TDS charges and its bill-wise records (what others settled
// against it goes back to them). Nothing changes when it fails. What goes is
// read from the file by the invoice's key inside the transaction, whatever
// another desk changed since the window loaded it; document::DocumentGone when
// the invoice is no longer there.
void DeletePurInv(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                  long spId);

}  // namespace purchase
