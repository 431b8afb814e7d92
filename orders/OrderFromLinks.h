#pragma once
// An order built from pending lines of earlier documents: a ticked line of
// the pending-line picker as an order line, and the customer its source names.
#include <string>

#include "orders/OrderLines.h"

namespace db {
class Connection;
}

namespace orders {

// A ticked row of the picker's selection.
struct LinkPick {
    long prdId = 0;
    double qty = 0;  // the pending quantity
    double rate = 0;
    long lnkNew2Id = 0, lnkNew1Id = 0;
};

// The line for the pick: product, first unit, the pending quantity (its upper
// bound too), the rate (1 for a rate of 0), duty and VAT at the order's date,
// no discount, and the offer keys.
OrderLine LineFromPick(const db::Connection& cnMst, const LinkPick& pick, const TaxRateOf& tax);

// The customer (CustId) of the document behind the offer when it is a bill or
// stock document; 0 for an order or schedule, or when it is gone.
long CustomerOfSource(const db::Connection& cnTrn, long lnkNew1Id);

}  // namespace orders
