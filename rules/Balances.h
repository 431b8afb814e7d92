#pragma once
// Balances of an account or an account group from the opening balances and the
// vouchers of the year file: a signed amount, debit positive. Every voucher
// counts whatever its status; the header of a voucher and each of its lines
// count by their own effect. Dates are compared by day. Failures reach the
// caller.
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

// Balance at the date: "OP" before it, "CL" up to and including it (in any
// case), any other kind over the whole year. The opening balance always counts.
double GetActBal(std::int64_t actId, const kv::Date& date, std::string_view kind, const db::Connection& cnTrn,
                 std::int16_t newId, std::int16_t oldId);
double GetGrpBal(std::int64_t grpId, const kv::Date& date, std::string_view kind, const db::Connection& cnTrn,
                 std::int16_t newId, std::int16_t oldId);

// The same for every account (group) of the year in one query, for a trial
// balance or a ledger: id -> the figure GetActBal (GetGrpBal) gives it. An id
// with no opening balance and no voucher is absent; its balance is 0.
std::map<std::int64_t, double> GetActBals(const kv::Date& date, std::string_view kind,
                                          const db::Connection& cnTrn, std::int16_t newId,
                                          std::int16_t oldId);
std::map<std::int64_t, double> GetGrpBals(const kv::Date& date, std::string_view kind,
                                          const db::Connection& cnTrn, std::int16_t newId,
                                          std::int16_t oldId);

// Periods of GetActDrCr: from fromDate to toDate, or the month of fromDate;
// any other mode takes the whole year.
inline constexpr int kDrCrPeriod = 1;
inline constexpr int kDrCrMonth = 2;

// Total debits ("DR") or credits ("CR", as a positive amount) of the period,
// with the opening balance of that side when fromDate is the year's first day;
// 0 for another side.
double GetActDrCr(std::int64_t actId, const kv::Date& fromDate, const kv::Date& toDate, std::string_view side,
                  const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, int mode);
double GetGrpDrCr(std::int64_t grpId, const kv::Date& fromDate, const kv::Date& toDate, std::string_view side,
                  const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, int mode);

// Whether the account has an opening balance or stands on a voucher of the year.
bool IsActUsed(std::int64_t actId, std::int16_t newId, std::int16_t oldId, const db::Connection& cnTrn);
