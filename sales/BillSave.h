#pragma once
// Saving a sales bill: everything is gathered first (the bill, the bill-wise
// result the adjustment window left), then written in one transaction on the
// year file: header, lines, stock, excise, links, voucher, settlement and
// cross-references. A failure leaves nothing behind.
#include <optional>

#include "billwise/BillWise.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// Whether the party's bills are settled bill-wise: not a cash, bank, income,
// expense, sales or purchase account.
bool PartyTakesBillWise(const db::Connection& cnMst, long actId);

// The bill as the bill-wise engine sees it on the party (its debit side).
billwise::BwDoc BillDoc(const docs::DocScope& scope, const SalesBill& bill, long partyId);

// What the save does on the parties' open items, decided before it starts.
struct BillWiseStep {
    long reverseParty = 0;  // a former party whose adjustments against the bill go
    bool giveBack = false;  // the bill fell below what others adjusted against it
    std::optional<billwise::AdjResult> result;
};

// A new bill whose number another desk took meanwhile gets the next free one.
// Gives the bill as saved: its keys and number; the caller's copy stays as typed.
SalesBill SaveBill(const docs::DocFiles& files, const docs::DocScope& scope, const SalesBill& bill,
                   const BillWiseStep& bw);

}  // namespace sales
