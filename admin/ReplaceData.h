#pragma once
// Folding a duplicate product or account into the one that stays: every row
// of the year that names the old key is made to name the new one. The year
// file is rewritten and committed before the master file, so a failure
// between leaves references moved onto a row that still exists; a failure
// inside either rolls that file back. Neither key leaves the masters.
#include <cstdint>
#include <span>

#include "platform/db/Connection.h"

namespace admin {

enum class ReplaceScope {
    AllTransactions = 0,
    SalesInvoices = 1,  // the sales invoice kinds' lines and duty lines only
};

std::span<const std::int16_t> SalesInvoiceKinds();

void ReplaceProduct(db::Connection& cnTrn, std::int64_t from, std::int64_t to, ReplaceScope scope);

// The groups are stamped with the group of account to (read once, 0 when it
// is gone) before the keys move.
void ReplaceAccount(db::Connection& cnMst, db::Connection& cnTrn, std::int64_t from, std::int64_t to);

}  // namespace admin
