#pragma once
// Codes kept inside master rows that several windows read and write.
#include <cstdint>
#include <string>
#include <string_view>

namespace db {
class Recordset;
}

// Account ids 1 to 30 belong to the delivered accounts.
inline constexpr std::int64_t kLastReservedAccountId = 30;

// Id of a new account from the highest id in use: never a reserved one.
std::int64_t NextAccountId(std::int64_t highestActId);

// ActGrpExt: a first character "1" marks a trading account group; the
// characters after it belong to others and are kept.
bool IsTradingGroup(std::string_view actGrpExt);
std::string WithTradingGroup(std::string_view actGrpExt, bool trading);

// PrdExt1: characters 1-2 the product type (PrdTypeId, two digits), 3 the
// decimals of quantities, 4 the decimals of rates; from 5 on kept as it was.
struct PrdExt1Fields {
    int productType = 0;
    int qtyDecimals = 0;
    int rateDecimals = 0;
};
PrdExt1Fields ReadPrdExt1(std::string_view prdExt1);
std::string WritePrdExt1(std::string_view oldPrdExt1, const PrdExt1Fields& fields);

// A by-product line of a bill of material (BOM3) keeps its quantity in BPQty2;
// BPQty stays 0.
void SetByProductQty(db::Recordset& bom3, double qty);
double ByProductQty(const db::Recordset& bom3);
