#pragma once
// A saved purchase-side invoice worked out again in place: loaded as its
// window loads it, its duty, cesses and tax worked again from their rates,
// its footer boxes as stored, the computed amounts written back where the
// save keeps them and its voucher planned by the save's planner.
#include "document/core/Recalculation.h"

namespace purchase {

// The step of every purchase-side kind.
document::BillRecalc PurRecalcOf(const document::RecalcPlace& place);

}  // namespace purchase
