#pragma once
// Saving a sales bill: everything is gathered first (the bill, the bill-wise
// result the adjustment window left), then written in one transaction on the
// year file: header, lines, stock, excise, links, voucher, settlement and
// cross-references. A failure leaves nothing behind.
#include <optional>
#include <string>

#include "billwise/Plan.h"
#include "document/core/Refusal.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// The bill as the bill-wise engine sees it on the party (its debit side).
billwise::BwDoc BillDoc(const document::DocScope& scope, const SalesBill& bill, long partyId);

// The hundi that holds the bill of key spId, as its number reads ("HN/12");
// empty for none.
std::string HundiOfBill(const db::Connection& cnTrn, long spId);
// The refusal of a delete (or an edit that changes the amount or party the
// hundi drew) while a hundi holds the bill.
document::Refusal HeldByHundi(const std::string& hundiNo);

// A new bill whose number another desk took meanwhile gets the next free one.
// Gives the bill as saved: its keys and number; the caller's copy stays as typed.
// plan: what the save does on the parties' open items, gathered before it starts.
// Refused (document::Refused) when the party or a product is no longer in the
// masters, or a hundi holds the edited bill; DocumentChanged when another
// desk changed the bill since bill.stamp was taken.
SalesBill SaveBill(const document::DocFiles& files, const document::DocScope& scope, const SalesBill& bill,
                   const billwise::Plan& plan);

}  // namespace sales
