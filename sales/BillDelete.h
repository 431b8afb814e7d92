#pragma once
// Deleting a saved sales bill with every row it posted: its lines, stock and
// excise rows, voucher, cross-references, bank information, extra fields and
// line texts, its automatic production documents, its offers and what it
// drew, and its settlement on the party (what others settled against it goes
// back to them). One transaction: a failure leaves everything as it was.
#include "sales/SalesBill.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// What is removed is read from the file by the bill's key inside the delete's
// transaction, so a change another desk made since the window loaded the bill
// (its party, its stock) is deleted as stored. DocumentGone when the bill is
// no longer there; refused (document::Refused) while a hundi holds it.
void DeleteBill(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                long spId);

}  // namespace sales
