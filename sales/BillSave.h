#pragma once
// Saving a sales bill: everything is gathered first (the bill, the bill-wise
// result the adjustment window left), then written in one transaction on the
// year file: header, lines, stock, excise, links, voucher, settlement and
// cross-references. A failure leaves nothing behind.
#include <optional>
#include <stdexcept>

#include "billwise/Plan.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// The edited bill was deleted by another desk meanwhile.
class BillGone : public std::runtime_error {
public:
    BillGone() : std::runtime_error("Can't save. Somebody else has deleted this record.") {}
};

// The bill as the bill-wise engine sees it on the party (its debit side).
billwise::BwDoc BillDoc(const SaveScope& scope, const SalesBill& bill, long partyId);

// The connections a save works on: it writes cnTrn only.
struct SaveFiles {
    db::Connection& cnTrn;
    const db::Connection& cnMst;
    const db::Connection& cnSet;
    const db::Connection& cnWork;
    long winKey = 0;  // the window's scratch rows
};

// A new bill whose number another desk took meanwhile gets the next free one.
// Gives the bill as saved: its keys and number; the caller's copy stays as typed.
// plan: what the save does on the parties' open items, gathered before it starts.
SalesBill SaveBill(const SaveFiles& files, const SaveScope& scope, const SalesBill& bill,
                   const billwise::Plan& plan);

}  // namespace sales
