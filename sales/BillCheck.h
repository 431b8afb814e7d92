#pragma once
// The checks a sales bill passes before it is saved, in the order the user
// meets them, on the bill as gathered from its window.
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "sales/BillSettings.h"
#include "sales/SalesBill.h"

namespace db {
class Connection;
}

namespace sales {

// Values the bill cannot be saved with: due days beyond the calendar, a net
// below nothing, an amount, quantity or rate that is not a number or too
// large. The last part of CheckBill, and all the save itself checks again.
document::Check CheckBillValues(const SalesBill& bill);

// The first reason the bill cannot be saved; none when it can. The stock of
// every line is read from cnTrn only when the settings control it; `ask` puts
// the questions (the tax confirmation, issuing more than the stock). A
// question answered No gives a refusal with no text: nothing more to show.
document::Check CheckBill(const db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill,
                          const BillSettings& settings, const document::Confirm& ask);

}  // namespace sales
