#pragma once
// Small computations on documents and parties: a balance with its side, the
// side on which a document kind posts the party, a document's amounts, a
// party's quantities and values, sales targets and line rates.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

// The amount without sign and with two decimals, then " Dr" (zero or more) or
// " Cr" (less than zero): -40 is "40.00 Cr".
std::string DrCr(double amount);

// How a document of the kind posts its party.
inline constexpr int kPostsNoParty = 0;
inline constexpr int kDebitsParty = 1;
inline constexpr int kCreditsParty = 2;
int GetDocEffect(std::int16_t docId);

// Total of one document (SP) from its lines and its footer; 0 when it is
// missing. A failing read tells "Invoice Amount ..." and gives 0.
double GetInvoiceAmt(std::int64_t spId, const db::Connection& cnTrn, const Tell& tell);

// Net of one document from its lines and footer, to the paise. A failing read
// tells "Calculate Net Amount..." and gives 0.
double CalcNetAmt(std::int64_t spId, const db::Connection& cnTrn, const Tell& tell);

// Classes of GetPrtyQty and GetPrtyValue.
inline constexpr int kPartySales = 1;
inline constexpr int kPartyPurchases = 2;
inline constexpr int kPartySalesReturns = 3;
inline constexpr int kPartyPurchaseReturns = 4;
inline constexpr int kPartyKind5 = 5;

// Quantity, or quantity times rate, of a product on the party's documents of
// the class from fromDate to toDate. A failing read, or a class not above,
// tells "Get Qty ..." ("Get Product Value ...") and gives 0.
double GetPrtyQty(std::int64_t actId, std::int64_t prdId, std::int16_t newId, std::int16_t oldId,
                  const kv::Date& fromDate, const kv::Date& toDate, const db::Connection& cnTrn, int docClass,
                  const Tell& tell);
double GetPrtyValue(std::int64_t actId, std::int64_t prdId, std::int16_t newId, std::int16_t oldId,
                    const kv::Date& fromDate, const kv::Date& toDate, const db::Connection& cnTrn,
                    int docClass, const Tell& tell);

// The last sale of the product to the party as consignee, on or before the
// date, in the open company and year, as a sentence; the product's name is
// read on cnMst.
std::string LastSaleToParty(std::int64_t prdId, std::int64_t partyId, const db::Connection& cnTrn,
                            const db::Connection& cnMst, const kv::Date& date);

// Narrowing of GetTarget.
inline constexpr int kTargetAnyProduct = 0;
inline constexpr int kTargetProduct = 1;
inline constexpr int kTargetProductGroup = 2;
inline constexpr int kTargetMainGroup = 3;
inline constexpr int kTargetParty = 1;
inline constexpr int kTargetPartyGroup = 2;

// Sales targets lying within the period for a party or party group, narrowed
// to a product, product group or main group. A product narrowing without a
// party kind, or a failing read, tells "Get Target ..." and gives 0.
double GetTarget(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t partyId, int partyKind,
                 const db::Connection& cnTrn, int productKind, std::int64_t productId, const Tell& tell);

// The first product whose extra fields 6 and 7 hold a range around the value;
// 0 when none.
std::int64_t FindPrdByRange(long value, const db::Connection& cnMst);

// Document classes of GetNetLineRate.
inline constexpr int kNetRateDocument = 1;
inline constexpr int kNetRateOrder = 2;

// Per-unit rate of the product's first line on a document (SP) or order
// (SPOrd), with the footer amount spread over the quantity; 0 when the
// document or the line is missing.
double GetNetLineRate(std::int64_t docKey, std::int64_t prdId, const db::Connection& cnTrn, int docClass);
