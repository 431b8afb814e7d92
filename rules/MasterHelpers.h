#pragma once
// Small helpers on masters and documents: a bill-of-material quantity, a
// party's sales value, a label's purchase code, a new unit, a product's
// quantity decimals and renumbering a document's bill-wise rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

// Kinds of GetBOMQty.
inline constexpr int kBOMOutputQty = 1;
inline constexpr int kBOMInputQty = 2;

// The output quantity of the bill of material, or the input quantity of the
// product on it (bills of the open company); 0 when there is none; nothing for
// another kind, without reading.
std::optional<double> GetBOMQty(const db::Connection& cnMst, std::int64_t bom1Id, std::int64_t prdId,
                                int kind);

// Quantity times rate over the sales bills of the company and year dated in
// the period (both days included), of the party when partyId is above 0.
double GetSalesValue(std::int64_t partyId, const kv::Date& fromDate, const kv::Date& toDate,
                     const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId);

// A label's code for a rate that does not show its figures: the initials of
// the name's words cut or filled with "0" to the width, then each digit d of
// the rounded rate as character d + 1 of the ten-character alphabet.
std::string GetPurCode(std::string_view name, double rate, int width, std::string_view alphabet);

// Writes a unit of that name in a transaction of its own; its new UnitId.
// Failures reach the caller, with nothing written.
std::int64_t InsertUnit(db::Connection& cnMst, const std::string& unitName);

// The product's quantity decimals (character 3 of PrdExt1); 0 when they cannot be read.
int GetQtyDecimals(std::int64_t prdId, const db::Connection& cnMst);

// Gives a document's bill-wise rows (AgA1, then AgA2) a new prefix and number.
// Failures reach the caller, with nothing changed.
void RenumberDoc(db::Connection& cnTrn, std::string_view oldPref, std::int64_t oldNo,
                 std::string_view newPref, std::int64_t newNo, std::int16_t docId, std::int16_t newId,
                 std::int16_t oldId);
