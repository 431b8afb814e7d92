#pragma once
// The trading documents worked out again in place: each line again from its
// quantity, the totals after them, the computed amounts written back and the
// voucher planned by the save's planner.
#include "docs/Recalculation.h"

namespace trading {

// The trading sales invoice; a bill of the shared series is not one and is passed over.
docs::BillRecalc TrdSalesRecalcOf(const docs::RecalcPlace& place);
// The trading purchase voucher, by the supplier's duty mode.
docs::BillRecalc TrdPurchaseRecalcOf(const docs::RecalcPlace& place);

}  // namespace trading
