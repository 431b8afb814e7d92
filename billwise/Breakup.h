#pragma once
// The bill-wise break-up of an account's opening balance: one open item per
// bill carried from earlier years, marked by the account id in the first
// eight characters of AgA1Ext.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace billwise {

struct BreakupBill {
    std::int64_t aga1Id = 0;  // the stored row; 0 for a new bill
    std::int16_t docId = 0;
    std::string docPref;
    std::int64_t docNo = 0;
    std::optional<kv::Date> docDate, dueDate;
    double amount = 0;
    int effect = 0;   // side of the kind: 1 debit, 2 credit, 0 none
    std::string ext;  // AgA1Ext as stored
};

// The bills as the user left them, and the stored bills removed.
struct BreakupDraft {
    std::vector<BreakupBill> bills;
    std::vector<std::int64_t> removed;
};

BreakupDraft LoadBreakup(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                         std::int16_t locId, std::int64_t actId);

// Net of the bills: debits positive, credits negative; a kind of no side counts as debit.
double BreakupNet(const BreakupDraft& d);

// "Dr"/"Cr" of the opening balance against the draft's net; the text of the
// refusal, empty when the draft may be kept.
std::string CheckBreakup(double openingAmount, const std::string& openingDrCr, const BreakupDraft& d);

// A stored bill lowered below what others already adjusted against it: the
// row (from 0) of the first such bill, or -1.
int BillBelowAdjustments(const db::Connection& cnTrn, const BreakupDraft& d);

// Writes the draft inside the caller's transaction: stored bills in place, new
// ones added, removed ones handed back to the documents that settled them and
// deleted.
void SaveBreakup(const db::Connection& cnMst, db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                 std::int16_t locId, std::int64_t actId, const BreakupDraft& d);

}  // namespace billwise
