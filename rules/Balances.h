#pragma once
// Balances of an account or an account group from the opening balances and the
// vouchers of the year file: a signed amount, debit positive. Every voucher
// counts whatever its status; the header of a voucher and each of its lines
// count by their own effect. Dates are compared by day. Failures reach the
// caller.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// The same for the accounts named alone, their rows only read (a group's
// schedule); none named gives none.
std::map<std::int64_t, double> GetActBalsOf(const std::vector<std::int64_t>& actIds, const kv::Date& date,
                                            std::string_view kind, const db::Connection& cnTrn,
                                            std::int16_t newId, std::int16_t oldId);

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

// Debit and credit totals, each as GetActDrCr gives it for "DR" and "CR".
struct DrCrSums {
    double dr = 0, cr = 0;
};

// What the side totals of a set form are taken per, besides the account or
// group: the whole period, each month (1-12) or each day (yyyymmdd).
enum class DrCrPer { Period, Month, Day };
struct DrCrKey {
    std::int64_t id = 0;
    int per = 0;  // 0, the month or the day
    friend auto operator<=>(const DrCrKey&, const DrCrKey&) = default;
};

// The side totals of every account (group) over fromDate..toDate by day, in
// one grouped query; only: one account (group) alone. Each key's figures are
// GetActDrCr's (GetGrpDrCr's) for its period in mode 1: the opening balances
// count when fromDate is the year's first day, in the period holding it. A key
// with nothing to count is absent.
std::map<DrCrKey, DrCrSums> GetActDrCrs(const kv::Date& fromDate, const kv::Date& toDate, DrCrPer per,
                                        const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::optional<std::int64_t> only = std::nullopt);
// The same of the listed accounts alone, each read in its own index: none
// gives nothing.
std::map<DrCrKey, DrCrSums> GetActDrCrsOf(std::span<const std::int64_t> actIds, const kv::Date& fromDate,
                                          const kv::Date& toDate, DrCrPer per, const db::Connection& cnTrn,
                                          std::int16_t newId, std::int16_t oldId);
std::map<DrCrKey, DrCrSums> GetGrpDrCrs(const kv::Date& fromDate, const kv::Date& toDate, DrCrPer per,
                                        const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::optional<std::int64_t> only = std::nullopt);

// Whether the account has an opening balance or stands on a voucher of the year.
bool IsActUsed(std::int64_t actId, std::int16_t newId, std::int16_t oldId, const db::Connection& cnTrn);
