#pragma once
// The accounts diagnosis: every voucher of the company and year beside the
// net of its lines, the ones that do not agree marked, and the totals.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace books {

struct VoucherTally {
    std::int64_t f1Id = 0;
    kv::Date docDate;
    std::string docNo, docType, accountName;
    double docAmt = 0, lineNet = 0;
    bool agrees = true;
    double difference = 0;  // lineNet - docAmt
};

struct TallyResult {
    std::vector<VoucherTally> vouchers;
    double voucherTotal = 0, lineTotal = 0, differences = 0;
    bool totalsAgree = true;
};

// Amounts that agree to within half a ten-thousandth: the currency's
// precision, so float residue is no difference and a third decimal is.
bool AmountsAgree(double a, double b);

// Every voucher of every status by date, its line net (a line of the header's
// own side counting against it) from one grouped query.
TallyResult TallyVoucherAmts(const db::Connection& cnTrn, const db::Connection& cnMst, std::int16_t newId,
                             std::int16_t oldId);

}  // namespace books
