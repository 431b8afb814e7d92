#pragma once
// Helpers of the jewellery trade on its weight-and-pieces tables (Trn1,
// Trn1Det, Trn4, TblNo, PrdCat, PrdGrp, ActOpBal, ActOBDet), which a company
// file holds only when that trade's own program made them. Their company and
// year columns hold the ids as text. Failures reach the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

// The products a helper counts.
inline constexpr int kJwlCategory = 1;  // the products of a category (PrdCat)
inline constexpr int kJwlGroup = 2;     // the products of a group (PrdGrp)
inline constexpr int kJwlProduct = 3;   // one product

// Status filters: SttsId 1, 2 or 3; 1 or 3; any.
inline constexpr int kJwlStatus1 = 1;
inline constexpr int kJwlStatus2 = 2;
inline constexpr int kJwlStatus3 = 3;
inline constexpr int kJwlStatus1Or3 = 4;
inline constexpr int kJwlAnyStatus = 5;

// What a weight helper sums.
inline constexpr int kJwlGrossWeight = 1;
inline constexpr int kJwlNetWeight = 2;
inline constexpr int kJwlPieces = 3;

int JwlZero5(int, int, int, int, int);
int JwlZero7(int, int, int, int, int, int, int);
int JwlHundred(int);
// The metal's name by its code; "Not" for an unknown code.
std::string JwlMetalName(int metalCode);

bool JwlDocExists(int trnCode, int status, std::int64_t docNo, const db::Connection& cn);
// The PrdId of every product of the category or group, each followed by ",".
std::string JwlPrdIdList(int kind, std::int64_t id, const db::Connection& cn);

// The notice of a code without a bill series at the date, under "Validation
// message" with the information icon; the caller shows it.
inline constexpr std::string_view kJwlNoBillSeries =
    "From where to start bill number is not defined.\nPlease define, from where bill number should "
    "start.";

// The bill series (BillNoId) in force at the date for the transaction code,
// from the master file; nothing when none is defined.
std::optional<std::int64_t> JwlBillStartId(int trnCode, int ignored, const kv::Date& date);
// The next bill number of the code, status and series in the year file (of
// series 0 when none is defined).
std::int64_t JwlNextBillNo(int trnCode, int status, const kv::Date& date);

// Opening weights or pieces (Trn4) of a product, or of a product list from
// JwlPrdIdList (an empty list counts none).
double JwlPrdOpWt(std::int64_t prdId, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId);
double JwlCatOpWt(std::string_view prdIds, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId);
double JwlGrpOpWt(std::string_view prdIds, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId);

// Weights or pieces of the period's transactions of the inward codes (1-6, 11,
// 13) and of the outward codes (7-10, 12, 14, 24, 25).
double JwlInWt(int kind, std::int64_t id, const kv::Date& fromDate, const kv::Date& toDate,
               const db::Connection& cn, const db::Connection& cnPrdList, int statusFilter, int what,
               std::string_view newId);
double JwlOutWt(int kind, std::int64_t id, const kv::Date& fromDate, const kv::Date& toDate,
                const db::Connection& cn, const db::Connection& cnPrdList, int statusFilter, int what,
                std::string_view newId);

// The opening plus the outward codes' transactions up to the date, less the
// inward codes' ones, all in the measure asked for.
double JwlStockWt(int kind, std::int64_t id, const kv::Date& date, const db::Connection& cn,
                  const db::Connection& cnPrdList, int statusFilter, int what, std::string_view newId);

// An account's balance at the start of the date: its opening amount plus the
// transactions debiting it less those crediting it before the date.
double JwlActBal(std::int64_t actId, const kv::Date& date, const db::Connection& cn, int ignored,
                 std::string_view newId, std::string_view oldId, int statusFilter);
