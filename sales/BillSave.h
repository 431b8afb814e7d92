#pragma once
// Saving a sales bill: everything is gathered first (the bill, the bill-wise
// result the adjustment window left), then written in one transaction on the
// year file: header, lines, stock, excise, links, voucher, settlement and
// cross-references. A failure leaves nothing behind.
#include <optional>

#include "billwise/Plan.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// The bill as the bill-wise engine sees it on the party (its debit side).
billwise::BwDoc BillDoc(const docs::DocScope& scope, const SalesBill& bill, long partyId);

// A new bill whose number another desk took meanwhile gets the next free one.
// Gives the bill as saved: its keys and number; the caller's copy stays as typed.
// plan: what the save does on the parties' open items, gathered before it starts.
SalesBill SaveBill(const docs::DocFiles& files, const docs::DocScope& scope, const SalesBill& bill,
                   const billwise::Plan& plan);

}  // namespace sales
