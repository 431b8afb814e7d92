#pragma once
// Stock quantities of a product: at a date, moved in a period, lying with a
// job-work party and in work in progress. Every function reads on the year
// transaction connection it is given, for the company and year it is given,
// and counts documents of every status; a sum over no rows is 0. Dates are
// compared by day. Each function counts the kinds of its own lists
// (rules/StockKinds.h).
//
// Kinds are the texts the windows pass: "OP" opening, "CL" closing; movement
// kinds "REC", "ISS", "PRT", "SRT", "SAL", "PUR", "DC", "GRN".
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "rules/DocType.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

// Opening ("OP", stock before fromDate) or closing ("CL", stock up to and
// including toDate) stock of a product, in any case. "OP" on the year's first
// day is the opening stock alone. A failing read tells "(Get open/close
// stock) ..." and counts 0; another kind tells that notice and gives the
// opening stock alone.
double GetStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                const Tell& tell);
// GetStock of many products in one query, for a report or a document's
// check: product -> stock, the same figure GetStock gives each. No products
// means every product with opening stock or a movement; a product with
// neither is absent (its stock is 0). Failures, an unknown kind among them,
// reach the caller.
using StockOfProducts = std::map<std::int64_t, double>;
StockOfProducts GetStocks(const kv::Date& fromDate, const kv::Date& toDate,
                          std::span<const std::int64_t> products, const db::Connection& cnTrn,
                          std::string_view kind, std::int16_t newId, std::int16_t oldId);

// GetMoveQty, GetPrtyStock and GetPrtyMoveQty of many products, each in a
// few aggregates, equal to the single rule product by product; a product
// that moved nothing is absent. Failures reach the caller.
StockOfProducts GetMoveQtys(const kv::Date& fromDate, const kv::Date& toDate,
                            std::span<const std::int64_t> products, const db::Connection& cnTrn,
                            std::string_view kind, std::int16_t newId, std::int16_t oldId);
StockOfProducts GetPrtyStocks(const kv::Date& fromDate, const kv::Date& toDate,
                              std::span<const std::int64_t> products, const db::Connection& cnTrn,
                              std::string_view kind, std::int16_t newId, std::int16_t oldId,
                              std::int64_t partyId);
StockOfProducts GetPrtyMoveQtys(const kv::Date& fromDate, const kv::Date& toDate,
                                std::span<const std::int64_t> products, const db::Connection& cnTrn,
                                std::string_view kind, std::int64_t partyId, std::int16_t newId,
                                std::int16_t oldId);

// The stock a document line may issue: the product's closing stock at the
// document date, less what the document's other lines of the product take
// (otherLinesQty), plus what the document's own saved stock movement (sf1Id;
// 0 for a new document) already took of it, so an edited document does not
// count its own issue twice. A failing read reaches the caller.
double StockForIssue(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, std::int64_t prdId, std::int64_t sf1Id, double otherLinesQty);

// StockForIssue of many products from one stock query, before the document's
// lines are taken off: product -> the figure with no other lines. Failures
// reach the caller.
StockOfProducts StocksForIssue(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                               const kv::Date& date, std::span<const std::int64_t> products,
                               std::int64_t sf1Id);

// The same on the second-unit quantity (Qty4) of the documents: a bill saved
// without updating stock counts here.
double GetStock4(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                 const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                 const Tell& tell);

// Quantity of a product moved from fromDate to toDate by one movement kind (in
// any case). Another kind is an error to the caller.
double GetMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                  const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId);

// Quantity moved from fromDate to toDate by the kinds whose DocIdDef class
// (read on cnDatSet) is one of docTypes; with no class codes, or none that
// names a kind, kind "PDN" takes the production receipts, "EXC" the excess and
// "SHT" the shortage kinds (exactly so written), any other kind nothing. A
// failing read tells "(Get isue/Rec Qty) ..." and counts 0.
double GetDocTypeQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId, const std::vector<DocIdDefType>& docTypes,
                     const db::Connection& cnDatSet, const Tell& tell);
// The same on the second-unit quantity of the documents.
double GetDocTypeQty4(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                      const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                      std::int16_t oldId, const std::vector<DocIdDefType>& docTypes,
                      const db::Connection& cnDatSet, const Tell& tell);

// Physical stock of a product counted on the day.
double GetPhysStkQty(const kv::Date& date, std::int64_t prdId, const db::Connection& cnTrn,
                     std::int16_t newId, std::int16_t oldId);

// GetStock and GetMoveQty over the products of a product group or of a main
// group, read on the master connection. Failing reads tell "(Get product sub
// group Op Stk) ", "(Get prod main Grp Op Stk) " or "(Product main group Qty) ".
double GetGrpStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpId,
                   const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                   const db::Connection& cnMst, const Tell& tell);
double GetMainGrpStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpMnId,
                       const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                       std::int16_t oldId, const db::Connection& cnMst, const Tell& tell);
double GetGrpMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId, const db::Connection& cnMst, const Tell& tell);
double GetMainGrpMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpMnId,
                         const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                         std::int16_t oldId, const db::Connection& cnMst, const Tell& tell);

// ---- stock with job-work parties ----

// The product's balance with the party, "OP" or "CL" as GetStock. Another kind
// is an error to the caller.
double GetPrtyStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                    const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                    std::int16_t oldId, std::int64_t partyId);
// Quantity moved with the party, "REC" or "ISS". Note the party before the
// company here.
double GetPrtyMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                      const db::Connection& cnTrn, std::string_view kind, std::int64_t partyId,
                      std::int16_t newId, std::int16_t oldId);
// The same by the older party lists.
double GetPrtyMoveQty2(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                       const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                       std::int16_t oldId, std::int64_t partyId);

// ---- work in progress ----

// Quantity moved into ("REC") or out of ("ISS") work in progress.
double GetWIPMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId);
// The same movements seen from the store.
double GetPdnMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId);
// Work in progress before fromDate ("OP") or up to toDate ("CL").
double GetWIPStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                   const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                   std::int16_t oldId);
