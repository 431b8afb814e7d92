#pragma once
// The trading documents worked out again in place: each line again from its
// quantity, the totals after them, the computed amounts written back and the
// voucher planned by the save's planner.
#include "document/core/Recalculation.h"

namespace trading {

// The trading sales invoice; a bill of the shared series is not one and is passed over.
document::BillRecalc TrdSalesRecalcOf(const document::RecalcPlace& place);
// The trading purchase voucher, by the supplier's duty mode.
document::BillRecalc TrdPurchaseRecalcOf(const document::RecalcPlace& place);

}  // namespace trading
