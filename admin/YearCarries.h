#pragma once
// Carrying the open year's closing figures into the next year's file: account
// balances as opening balances, closing stock as opening stock and pending
// offered links as offered links. Each carry reads the open year in a few
// set-based queries and writes the next year's file in one transaction of its
// own (a savepoint inside a caller's); a failure rolls it back and reaches the
// caller. Generation and the next-year update differ only by CarryMode.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace admin {

// The open year the carries read.
struct CarrySource {
    db::Connection cnMst, cnTrn, cnWork;
    std::int16_t newId = 0, oldId = 0;
    kv::Date yrFr, yrTo;
    std::string sttsId;
};

// The open company and year of the working context.
CarrySource ContextCarrySource();

// The next year's file and its year id.
struct CarryTarget {
    db::Connection cn;
    std::int16_t oldId = 0;
};

enum class CarryMode {
    Generate,  // a zero figure writes nothing and leaves a row already there alone
    Update,    // a zero figure removes the row; rates, link quantities and amounts to two decimals
};

// The rate carried stock takes; the last two only in the update.
enum class RateBy {
    LastPurchase = 0,
    LastSales,
    MasterPurchase,
    MasterSales,
    RevisedPurchase,
    PurchaseOrder,
    WeightedAverage
};

// Where a carry reports its progress; any hook may be empty.
struct CarryProgress {
    std::function<void(int max)> start;
    std::function<void()> step;
    std::function<void(const std::string& linkName)> definition;
    std::function<void(int max)> startRows;  // the offered headers of one definition
    std::function<void()> stepRows;
};

// The kinds read for purchase and sales rates.
std::span<const std::int16_t> PurchaseKinds();
std::span<const std::int16_t> SalesKinds();

// The accounts (balance-sheet groups) and products (stock-controlled, not of
// type 4) the carries walk.
std::vector<std::int64_t> CarriedAccounts(const CarrySource& src);
struct CarriedProduct {
    std::int64_t prdId = 0, unitId = 0;
};
std::vector<CarriedProduct> CarriedProducts(const CarrySource& src);

// Balances and quantities are carried to two decimals, so a residue such as
// 0.30 - 0.10 - 0.20 reads zero.
double CarryRound(double value);

void CarryActBal(const CarrySource& src, CarryTarget& next, CarryMode mode,
                 const CarryProgress& progress = {});
void CarryPrdStk(const CarrySource& src, CarryTarget& next, CarryMode mode, RateBy rate,
                 const CarryProgress& progress = {});
void CarryLinks(const CarrySource& src, CarryTarget& next, CarryMode mode,
                const CarryProgress& progress = {});

// The rate of the product's first opening-stock row of the open year (kinds
// 84, 85, 98, 99); 0 without one.
double GetOpRate(const CarrySource& src, std::int64_t prdId);
// The revised rate of the product's last purchase line up to the date; the
// update adds the surcharge. 0 without a line or with a last line of
// quantity 0.
double GetRevPurRate(const CarrySource& src, std::int64_t prdId, const kv::Date& date, CarryMode mode);
// The same of every product with a purchase line, in one query.
std::map<std::int64_t, double> RevisedPurchaseRates(const CarrySource& src, const kv::Date& date,
                                                    CarryMode mode);

// The rate each product is carried at, before the fall-back to the opening rate.
std::map<std::int64_t, double> CarryRates(const CarrySource& src, RateBy rate,
                                          std::span<const std::int64_t> products);

// Pending quantity of each product on each offered header of the open year
// (LnkNew1Id -> product -> offered less drawn on or after the header's date).
std::map<std::int64_t, std::map<std::int64_t, double>> PendingOffers(const CarrySource& src);

// The company's year starting the day after the open year ends.
struct NextYear {
    std::int16_t oldId = 0;
    std::string dbName;
    std::filesystem::path path;
};
enum class NextYearFault { None, NoYear, NoFile };
struct NextYearFound {
    NextYearFault fault = NextYearFault::None;
    NextYear year;  // dbName set also when the file is missing
};
NextYearFound FindNextYear(const db::Connection& cnSys, std::int16_t newId, const kv::Date& yrTo);

}  // namespace admin
