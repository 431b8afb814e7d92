#pragma once
// The checks a purchase invoice passes before it is saved, in the order the
// user meets them, on the invoice as gathered from its window.
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "purchase/PurInvoice.h"

namespace db {
class Connection;
}

namespace purchase {

// The first reason the invoice cannot be saved; none when it can. docValid:
// the company makes the header fields and the lines' packing and duty
// compulsory. The supplier's bill number is looked for on the party's other
// invoices in cnTrn; when that look-up fails, its notice goes through `ask`
// (answer ignored) and the checks go on.
document::Check CheckPurInv(const db::Connection& cnTrn, const document::DocScope& scope, const PurDoc& doc,
                            bool docValid, const document::Confirm& ask);

}  // namespace purchase
