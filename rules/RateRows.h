#pragma once
// Dated rate rows of a product (PrtyWRate) kept after a document has used a
// rate, and taxes read from rate rows. A general row has RateType "1" and no
// party; a party row RateType "2" and the party's ActId. The latest row is
// the one PrtyWRateInForce gives. Each writer works in a transaction of its
// own on the master connection and commits only when every step went
// through; a failure rolls it back and shows the writer's box.
#include <cstdint>
#include <optional>

#include "platform/base/Date.h"
#include "rules/Rates.h"

namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

// The full set of rate columns UpPrtyWRate and InsPrtyWRate write.
struct RateSet {
    double salRate = 0;
    int markFlag = 0;  // 1: markDiscRate is a mark-up; otherwise a discount
    int wsMethod = 0;
    double markDiscRate = 0;
    double wsRate = 0;
    double purRate = 0;
    int taxType = 0;
    double taxRate = 0;
    double mrp = 0;
    double wsQty = 0;
};

// Sides of UpRatePrd; any other value is the purchase side.
inline constexpr int kSalesSide = 1;
inline constexpr int kPurchaseSide = 2;

// Keeps the party row (updateParty 1, a party above 0) and the general row
// (updateGeneral 1) of the product for a sales or purchase rate of a grid
// line: a row is added when the rate and the date both differ from the
// latest, the latest is overwritten on its own date, and the same rate on
// another date changes nothing. A failing read shows "(QAUtil01.UpRatePrd) ...".
void UpRatePrd(const ui::FlexGrid& grid, int row, db::Connection& cnMst, std::int64_t prdId,
               const kv::Date& rateDate, std::int64_t partyId, int side, double rate, std::int16_t newId,
               int updateGeneral, int updateParty);

// The column UpPrtyRate keeps.
inline constexpr int kKeepSalesRate = 1;
inline constexpr int kKeepPurchaseRate = 2;
inline constexpr int kKeepMrp = 3;
inline constexpr int kKeepTaxType = 4;
inline constexpr int kKeepTaxRate = 5;
inline constexpr int kKeepDiscRate = 6;

// Writes the value into a new row, or over the latest when the value or the
// date is the same. A sales rate takes MRP, tax type and tax rate from the
// grid row's columns 12, 30 and 21; a purchase rate the sales rate, tax type
// and tax rate from 29, 34 and 23. A failure shows "(Util-01/08) ...".
void UpPrtyRate(const ui::FlexGrid& grid, int row, db::Connection& cn,
                const std::optional<PrtyWRateRow>& latest, std::int16_t newId, std::int64_t prdId,
                std::int64_t partyId, double value, int column, const kv::Date& rateDate);

// Keep the full set of rates for the product and party as UpRatePrd keeps one
// rate; a new row also needs the mark-up or discount rate to differ from the
// latest row's. UpPrtyWRateTax also counts a party row whose tax type is not
// 11 or tax rate not 6 as different. A failing read shows
// "(QAUtil01.UpPrtyWRate) ...".
void UpPrtyWRate(db::Connection& cn, std::int64_t prdId, const kv::Date& rateDate, std::int64_t partyId,
                 std::int16_t newId, const RateSet& rates);
void UpPrtyWRateTax(db::Connection& cn, std::int64_t prdId, const kv::Date& rateDate, std::int64_t partyId,
                    std::int16_t newId, const RateSet& rates);

// How InsPrtyWRate writes.
inline constexpr int kAddRateRow = 1;
inline constexpr int kOverwriteRateRow = 2;

// Adds a row, or writes over the current one, with the full set of rates. A
// failure shows "(Util-01/16) ...".
void InsPrtyWRate(db::Connection& cn, const std::optional<PrtyWRateRow>& current, std::int16_t newId,
                  std::int64_t prdId, std::int64_t partyId, int mode, const kv::Date& rateDate,
                  const RateSet& rates);

// Tax type (what 1) or tax rate (what 2) of the newest tax definition on or
// before the date: the product's own (DefType "1"), else its sub-group's
// ("2"), else its main group's ("3"); 0 when none or for another what. A
// failure shows "(Util-01/10) ..." and gives 0.
double GetRateTax(std::int64_t prdId, const kv::Date& date, std::int16_t newId, const db::Connection& cn,
                  int what);

// Writes the tax type and rate of the product's general row in force at the
// date into two columns of the grid's current row; nothing when it has none.
// A failure shows "(Util-01/18 Tax info) ...".
void FillRateTax(ui::FlexGrid& grid, std::int64_t prdId, const kv::Date& date, const db::Connection& cn,
                 int taxTypeColumn, int taxRateColumn);
