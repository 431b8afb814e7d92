#pragma once
// A saved sales-side bill worked out again in place: loaded as its window
// loads it, its lines and footer by the window's functions under the
// settings, rounding and posting definition now in force, the computed
// amounts written back and its voucher planned by the save's planner.
#include "document/core/Recalculation.h"

namespace sales {

// The step of every sales-side kind, and of the sales returns on the purchase side of the party.
document::BillRecalc BillRecalcOf(const document::RecalcPlace& place);

}  // namespace sales
