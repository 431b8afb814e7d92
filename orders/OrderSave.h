#pragma once
// The sales order's checks before a save, and its save: the header, the
// offers to later documents, what an order built from links drew, the lines,
// terms and extra-field values, in one transaction on the year file.
#include "document/core/Refusal.h"
#include "orders/SalesOrder.h"

namespace orders {

// The order's checks in their order: number, account, customer, the required
// fields, a line, each line's quantity, duty and unit, the extra values.
document::Check CheckOrder(const SalesOrder& order, bool fieldsRequired, bool zeroDutyAllowed);

// Writes the order and gives it as saved: a new one with its key and, when
// its number was taken meanwhile, the series' next; the caller's copy stays
// as typed. Throws document::DocumentGone for an edited order deleted elsewhere,
// DocumentChanged for one another desk saved since order.stamp was taken,
// and links::LinkSourceGone for a drawn line whose offer is gone; nothing is
// written then.
SalesOrder SaveOrder(const document::DocFiles& files, const document::DocScope& scope,
                     const SalesOrder& order);

}  // namespace orders
