#pragma once
// The account ledger run: the postings of one account over a period, written
// to ActLedg under the run id of the window that asked, with an opening row,
// one row per voucher that reaches the account on one line, and a voucher row
// with a detail row per line for a voucher whose lines follow one another.
// The postings walk is shared by the books that list an account's vouchers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/WorkRun.h"

namespace books {

// One voucher line in which the account stands, its header joined.
struct Posting {
    std::int64_t f1Id = 0, f2Id = 0;
    int docId = 0;
    kv::Date docDate;
    std::string docPref, docNo;
    std::int64_t act1Id = 0, act2Id = 0;  // header and line accounts
    std::string effect1, effect2;         // "1" debit, "2" credit
    double docAmt = 0, amt = 0;
    std::string rmk1, rmk2, chqNo1, chqNo2;
    std::int64_t bank1 = 0, bank2 = 0;  // drawn-on bank accounts
};

// Every line of the vouchers whose header is the account, and the lines on the
// account of the others, dated from..to by day, of every status; by date,
// voucher and line. One query.
std::vector<Posting> ReadPostings(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                  std::int64_t actId, const kv::Date& from, const kv::Date& to);

// Every account's name by id, in one read; names are looked up by id alone.
using AccountNameMap = std::map<std::int64_t, std::string>;
AccountNameMap ReadAccountNames(const db::Connection& cnMst);

// What the books that share the postings walk write differently: the ledger
// trims the prefix, numbers its voucher groups and cuts remarks to 255; the
// cash and bank books keep the prefix as stored and write no group numbers.
struct BookStyle {
    bool trimPrefix = true;
    bool groups = true;
    std::size_t narrationWidth = 255;
};

struct LedgerCriteria {
    kv::Date from, to;
    std::int64_t actId = 0;        // 0: none chosen, a run of the opening row
    std::optional<double> rate;    // percent a year when interest is asked for
    std::int64_t filterActId = 0;  // 0: no filter; else only vouchers that name it
    BookStyle style;
};

// A row of ActLedg.
struct LedgerRow {
    long srNo = 0;
    int pageNo = 1;
    long docGroup = 0;
    std::optional<kv::Date> docDate;
    std::string docNo, docType, docInd, particulars, narration, chNo, chBank;
    double innerCol = 0, drAmt = 0, crAmt = 0, balAmt = 0, interest = 0;
    std::int64_t trnId = 0;
    int docId = 0, mdlId = 0;
    bool operator==(const LedgerRow&) const = default;
};

// The interest of a row's amount (debit less credit) from its date to the To
// date: 365 days a year in every year, a credit negative, unrounded.
double LedgerInterest(double drAmt, double crAmt, double rate, const kv::Date& rowDate, const kv::Date& to);

// The rows of a run from the opening balance and the account's postings.
// docGroup is the window's group counter: every several-line voucher takes the
// next number, across runs.
std::vector<LedgerRow> BuildLedgerRows(const LedgerCriteria& c, double opening,
                                       const std::vector<Posting>& postings, const AccountNameMap& names,
                                       long& docGroup);

// A window's run of ActLedg; id: one already written.
report::WorkRun LedgerWorkRun(long id = 0);

using RunProgress = std::function<void(long value, long max)>;

// Renews run on cnWork in one transaction with the rows of the criteria: the
// opening balance by GetActBal "OP" at From, the postings and the names read
// once each. Throws db::Error with the new run rolled back, the previous run
// and the group counter as they were.
long RunLedger(const LedgerCriteria& c, report::WorkRun& run, long& docGroup, const db::Connection& cnTrn,
               const db::Connection& cnMst, db::Connection& cnWork, std::int16_t newId, std::int16_t oldId,
               const RunProgress& progress = {});

// A run's rows by serial.
std::vector<LedgerRow> ReadLedgerRun(const db::Connection& cnWork, long runId);
// The same rows handed to each as they are read, one row reused: valid
// during its call.
void ForEachLedgerRow(const db::Connection& cnWork, long runId,
                      const std::function<void(const LedgerRow&)>& each);

}  // namespace books
