#pragma once
// The account voucher of a saved sales bill: the party debited with the net,
// the sales account credited with the rest, and a line of its own for each
// tax, duty, cess, insurance, add-other, discount and less-other amount whose
// ledger the posting definition in force names, with the round-off on
// account 26. Written inside the bill's save transaction through the
// document core's voucher posting.
#include "document/core/VoucherPosting.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr long kSalesAccount = 2, kSalesGroup = 6;

// The component amounts of the bill's lines and footer, the ledgers of the
// definition in force for its kind and date, and the sales amount.
document::VoucherPlan PlanBillVoucher(const db::Connection& cnSet, const document::DocScope& scope,
                                      const SalesBill& bill);

// The bill's voucher: its header, found by bill.keys.file1Id or added (its
// key into bill.keys), and its lines by the plan. Refused when they do not
// balance. partyGroup: the party's account group, read before the save.
void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                      SalesBill& bill, long partyGroup, const document::VoucherPlan& plan);

}  // namespace sales
