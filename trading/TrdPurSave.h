#pragma once
// The trading purchase voucher as the save writes it: its checks, and one
// transaction for the header, stock movement, lines with their register
// receipts, account voucher and cross-references. An edit rewrites only the
// header, the stock header and the account voucher.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "document/core/VoucherPosting.h"
#include "trading/PurVoucher.h"
#include "trading/TrdSave.h"

namespace trading {

inline constexpr long kPurchaseAccount = 3;

struct TrdPurDoc {
    document::DocHead head{.docId = kTrdPurchase};  // partyId: the supplier
    TrdPurKeys keys;
    long manufacturerId = 0;
    std::string dueDays;
    kv::Date dueDate;
    long orderId = 0;  // the purchase order drawn, 0 for none
    std::string orderNo;
    std::optional<kv::Date> orderDate;
    std::string billNo;
    std::optional<kv::Date> billDate;
    long sTaxType = 1;
    std::string remark;
    std::vector<TrdPurLine> lines;  // the grid's lines, not its empty entry row
    TrdPurFooter footer;            // boxes and labels as shown
};

// The checks before a save, in the order the window shows them.
// What the checks of both trading documents look at, in their order.
struct TrdCheckFacts {
    const document::DocHead& head;
    long orderId = 0;
    const char* partyField = "";     // the party box that takes the focus
    const char* orderMismatch = "";  // the order of another party
    bool noLines = false;
    int badLine = 0;  // from 1, the first line the document's own line check refuses
    const char* badLineText = "";
    std::string_view gross, net;
    kv::Date dueDate;
};
document::Check CheckTrdDoc(const db::Connection& cnTrn, const TrdCheckFacts& d);

document::Check CheckVoucher(const db::Connection& cnTrn, const TrdPurDoc& doc);

// The voucher's account lines: the net on the purchase account, less what the
// posting definition in force sends to ledgers of their own. Read on cnSet
// and cnMst, outside the save's transaction.
document::VoucherPlan PlanTrdPurchase(const db::Connection& cnSet, const db::Connection& cnMst,
                                      const document::DocScope& scope, const TrdPurDoc& doc);

// Saves the checked voucher: a new one under its number or, when another
// desk took it meanwhile, the next of the series. Gives it back as saved.
// DocumentGone when an edited voucher is gone, refused with kVoucherGoneText
// when its account header is.
TrdPurDoc SaveTrdPurchase(const document::DocFiles& f, const document::DocScope& scope,
                          const TrdPurDoc& typed);

}  // namespace trading

namespace trading {

// A saved voucher as the window shows it: the header, the stored lines and
// footer, nothing recomputed; the keys of its postings from its
// cross-references. None when it is gone.
std::optional<TrdPurDoc> LoadTrdPurchase(const db::Connection& cnTrn, const db::Connection& cnMst, long spId,
                                         int rateDec);

inline constexpr const char* kDrawnOnText =
    "Against this purchase voucher some sales has been made.\nTherefore this voucher can not be deleted.";

// Deletes the voucher with everything its save wrote; its batches stay. Refused
// when a document issued from one of its batches, checked again inside the
// delete's transaction.
void DeleteTrdPurchase(db::Connection& cnTrn, const document::DocScope& scope, const TrdPurDoc& doc);

}  // namespace trading

namespace trading {

// Decimals of the voucher's rates: the 17th character of the entry-form
// option, 0 when it holds no digit (rates then show two).
int TrdRateDecimals(const db::Connection& cnSet, int newId, int oldId);

// An order as a trading document draws it: its party, date, footer and lines.
struct TrdOrderLine {
    long srNo = 0, prdId = 0, unitId = 0;
    std::string prdCode, prdName, unitName;  // the unit: the line's, else the product's first
    double qty = 0, rate = 0, disc1Rate = 0, disc1Val = 0;
};
struct TrdOrder {
    long partyId = 0;
    kv::Date date;
    double discRate = 0, discVal = 0, sTaxRate = 0, sTaxVal = 0, loRate = 0, loVal = 0;
    std::string customerNo;  // the customer's own order, on a sales order
    std::optional<kv::Date> customerDate;
    std::vector<TrdOrderLine> lines;
};
// None when the order has no lines.
std::optional<TrdOrder> LoadTrdOrder(const db::Connection& cnTrn, const db::Connection& cnMst, long orderId);
// Whether the order taken over belongs to the party; true when none is taken.
bool OrderOfParty(const db::Connection& cnTrn, long orderId, long partyId);

}  // namespace trading
