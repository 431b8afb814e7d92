#pragma once
// The guards that keep an order from being changed or removed once later
// documents stand on it, and its delete. Both order kinds (1 sales, 2 purchase)
// go through them; the kind names the link definitions whose base it is.
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"

namespace orders {

// Why Edit is refused, in the order asked: built from links, amended, drawn
// on under a definition that forbids editing. The password comes after.
document::Check CheckEditOrder(const document::DocFiles& files, const document::DocScope& scope, int docId,
                               long key, const std::string& linkStatus);
// An order with a schedule, or drawn on, keeps its date, party and open box.
bool OrderDateLocked(const db::Connection& cnTrn, long key);

// The delete's guards in their order: a schedule, an amendment, drawn on under
// a definition that forbids deleting.
document::Check CheckDeleteOrder(const document::DocFiles& files, const document::DocScope& scope, int docId,
                                 long key);

// Removes the order with its lines, terms, values, offers and what it drew,
// in one transaction that asks the guards again, so a schedule or drawing
// saved by another desk since the question keeps the order: document::Refused
// then, nothing removed.
void DeleteOrder(const document::DocFiles& files, const document::DocScope& scope, int docId, long key);

}  // namespace orders
