#pragma once
// The second recalculation, of the window no menu opens: the older line
// formulas driven by the entry-form discount option and the company's
// inclusive-tax and excise options, fewer voucher lines (discount, tax by the
// bill's own tax type, add-other, less-other, round-off). Same frame as the
// first: one transaction a group, a savepoint a bill, settlement as an edit.
#include <string>

#include "admin/Recalc.h"

namespace admin {

// The groups of the second window and the group code its formulas read.
inline constexpr const char* kWipSalesKinds =
    "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,142,146,148,162,163,165,186";
inline constexpr const char* kWipPurchaseKinds =
    "6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170";
enum class WipGroup { Sales = 7, Purchase = 8, SalesExcise = 2, PurchaseExcise = 1 };

struct WipOptions {
    int discount = 0;   // 1 % of the gross, 2 per unit of Qty2, 3 per unit of Qty, else none
    int inclusive = 0;  // 3: the sales group's line tax is inside the rate
    int excise = 0;     // 1: excise, cess and sub-value from their rates, else the stored ones
};
WipOptions ReadWipOptions(const db::Connection& cnSet, const db::Connection& cnSys, int newId, int oldId);

// One stored line's values by the older formulas.
struct WipLineIn {
    double qty = 0, qty2 = 0, rate = 0, disc1Rate = 0, disc2Rate = 0, disc3Rate = 0, insRate = 0, insVal = 0,
           subRate = 0, eduRate = 0, exRate = 0, exVal = 0, eduVal = 0;
};
struct WipLineOut {
    double gross = 0, disc1 = 0, disc3 = 0, tax = 0, total = 0, eduVal = 0, insVal = 0;
};
WipLineOut WipLine(const WipLineIn& in, const WipOptions& o, WipGroup group);

RecalcRun RecalcDocsWIP(const RecalcFiles& f, const document::DocScope& scope, const std::string& kinds,
                        WipGroup group, const RecalcProgress& progress = {});

}  // namespace admin
