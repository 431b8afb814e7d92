#pragma once
// A value of a product's last (or first, or same-day) document line, whether
// a source document kind has already moved stock, a product's first extra
// field, a product found by the range in its extra fields, and the net rate of
// a product's line. All read only.
#include <cstdint>
#include <string>

#include "platform/base/Date.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

// Which line GetLastTrnVal reads.
inline constexpr int kLatestLine = 1;
inline constexpr int kEarliestLine = 2;
inline constexpr int kLineOfTheDay = 3;  // a document dated on the date

// Field codes of GetLastTrnVal: 1 Qty, 2 Rate, 3 UnitId, 4 Disc1Rate,
// 5 Disc1Val, 6 Disc2Rate, 7 Disc2Val, 8 MRPRate, 9 Qty3, 10 ExumRate,
// 11 the tax type kept in PrdExt5, 18 ExRate and 19 ExPUnit (latest only),
// 20 the rate of the product's latest order of the kind.
inline constexpr int kLastOrderRate = 20;
// The opening stock's kind: codes 11 and 18 read its TaxType and TaxRate.
inline constexpr std::int16_t kOpeningStockKind = 99;

// The value of the product's line on a document of the kind in the company
// and year, by mode and field code; 0 when there is none, for a mode or code
// not above (without reading), and after the notice "(Fun 01/18) " when the
// read fails or the value is null.
double GetLastTrnVal(const db::Connection& cn, std::int64_t prdId, std::int16_t docId, std::int16_t newId,
                     std::int16_t oldId, int mode, int code, const kv::Date& date, const Tell& tell);

// Whether a document of the kind has already moved the stock out (a sale
// drawn from it leaves the stock alone), or in (a purchase drawn from it).
bool IsSalStkDoc(std::int16_t docId);
bool IsPurStkDoc(std::int16_t docId);
// A second list of kinds that bring stock in.
bool IsPurStkDoc2(std::int16_t docId);

// The product's extra field 1 (its location) as text; "" when there is none,
// or after the library notice when the read fails.
std::string GetPrdFld1(std::int64_t prdId, const Tell& tell);

// The first product whose extra fields 6 and 7 hold a lower and an upper bound
// around the value; 0 when none, or after the notice "(01/19) ".
std::int64_t GetPrdByFldRange(long ignored, long value, const db::Connection& cnMst, const Tell& tell);

// The per-unit rate of the product's line on a document of the open company
// and year, with the bill's discount, sales tax, additions and deductions
// taken as percentages of the line; 0 when there is no such line, or after
// the notice "(01/16) ".
double GetLineNetRate(std::int64_t spId, std::int64_t prdId, const db::Connection& cnTrn, const Tell& tell);
