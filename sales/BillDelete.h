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

// bill: as the load gave it (its key, kind, number, party, status and the
// keys of what it posted).
void DeleteBill(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                const SalesBill& bill);

}  // namespace sales
