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

#include "sales/BillVoucher.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr int kPurchaseInvoice = 170;

// The connections a run works on: it writes cnTrn only.
struct RepostFiles {
    db::Connection& cnTrn;
    const db::Connection& cnMst;
    const db::Connection& cnSet;
};

// A stored invoice as its voucher sees it: the components of its lines and
// footer, and the voucher's net (File1.DocAmt) as the amount to split.
// Nothing for an invoice without lines.
std::optional<SalesBill> StoredInvoice(const db::Connection& cnTrn, long spId, long file1Id);

// The footer discount a purchase invoice keeps only in its voucher: its
// discount line less the lines' own discounts; 0 without that line.
double VoucherFooterDiscount(const db::Connection& cnTrn, long file1Id, double lineDiscounts);

// One pass over the invoices of one kind (165 or 170) in one transaction on
// cnTrn. Gives the invoices passed over for want of a voucher, each as its
// prefix and number; they are left untouched.
std::vector<std::string> RepostInvoices(const RepostFiles& files, const SaveScope& scope, int docId);

// The sales pass, then the purchase pass, each committed on its own. The run
// ends at the first failure; what committed before it stays.
struct RepostRun {
    std::vector<std::string> skipped;  // of the passes that committed
    std::exception_ptr failure;
};
RepostRun RepostAll(const RepostFiles& files, const SaveScope& scope);

}  // namespace sales
