#pragma once
// Reposting: the account voucher lines of every saved sales and purchase
// invoice of the open company and year rewritten by the posting definition in
// force at each invoice's day, from the stored invoice and its voucher header.
// Only the voucher lines change; the header, the invoice and its bill-wise
// records stay as they are.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "rules/rows/VoucherRows.h"
#include "sales/BillVoucher.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

// Where a purchase invoice that names no purchase account posts its main line.
inline constexpr long kPurchaseAccount = 3, kPurchaseGroup = 7;

// The voucher plan of a stored invoice: the components of its lines and
// footer, split from its voucher's net (File1.DocAmt) by the definition in
// force at its day; a purchase invoice's main line on its own purchase
// account. Nothing for an invoice without lines.
std::optional<document::VoucherPlan> StoredInvoicePlan(const document::DocFiles& files,
                                                       const document::DocScope& scope, long spId,
                                                       const rows::File1& voucher);

// One pass over the invoices of one kind (165 or 170) in one transaction on
// cnTrn. Gives the invoices passed over for want of a voucher, each as its
// prefix and number; they are left untouched.
std::vector<std::string> RepostInvoices(const document::DocFiles& files, const document::DocScope& scope,
                                        int docId);

// The sales pass, then the purchase pass, each committed on its own. The run
// ends at the first failure; what committed before it stays.
struct RepostRun {
    std::vector<std::string> skipped;  // of the passes that committed
    std::exception_ptr failure;
};
RepostRun RepostAll(const document::DocFiles& files, const document::DocScope& scope);

}  // namespace sales
