#pragma once
// The one writer of the PLA account current: a TR-6 challan's deposit row,
// found by its voucher, and an excise debit entry's payment row, found by its
// excise line. Each is written or rewritten in place inside the caller's
// transaction; a rewrite keeps PLAId and PLASrNo.
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "rules/rows/ExciseRows.h"

namespace document {
struct DocScope;
}

namespace excise {

// Amounts of the three duty heads.
struct DutyHeads {
    double ex = 0, et = 0, he = 0;
    friend bool operator==(const DutyHeads&, const DutyHeads&) = default;
};

// The deposit row of the voucher file1Id: a new row takes a new key and the
// next deposit number (highest + 1); an existing one keeps both.
rows::PLA WritePlaCredit(db::Connection& cnTrn, const document::DocScope& scope, long file1Id,
                         const kv::Date& date, const DutyHeads& credit);

// The payment row of an excise debit entry: the range of sale documents it
// covers and the heads paid out of the PLA.
struct PlaDebit {
    long ex1Id = 0;
    kv::Date date;
    DutyHeads debit;
    std::string frDocPref, toDocPref;
    long frDocNo = 0, toDocNo = 0;
    kv::Date frDate, toDate;
};
rows::PLA WritePlaDebit(db::Connection& cnTrn, const document::DocScope& scope, const PlaDebit& d);

void DeletePlaOfVoucher(db::Connection& cnTrn, long file1Id);
void DeletePlaOfEx1(db::Connection& cnTrn, long ex1Id);

}  // namespace excise
