#pragma once
// The trading sales invoice as the save writes it: its checks, and one
// transaction for the header, stock movement, lines with their register
// issues, the account voucher and the cross-references. It numbers in the
// series it shares with the excise sales bill.
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "document/core/VoucherPosting.h"
#include "trading/SalInvoice.h"
#include "trading/TrdPurSave.h"

namespace trading {

inline constexpr long kSalesAccount = 2;

struct TrdSalDoc {
    document::DocHead head{.docId = kTrdSales};  // partyId: the buyer
    TrdPurKeys keys;
    std::string dueDays;
    kv::Date dueDate;
    std::string dcNo;
    std::optional<kv::Date> dcDate;
    long orderId = 0;  // the sales order taken over, 0 for none
    std::string orderNo;
    std::optional<kv::Date> orderDate;
    std::string dispThrough, destination, vehNo, lrNo, transport, remark;
    std::optional<kv::Date> lrDate, issDate, remDate;
    std::string issTime = "00:00", remTime = "00:00";
    long sTaxType = 1;
    std::vector<TrdSalLine> lines;  // not the empty entry row
    TrdSalFooter footer;            // boxes and labels as shown; net rounded
};

document::Check CheckInvoice(const db::Connection& cnTrn, const TrdSalDoc& doc);

// The voucher's lines: the rounded net on the sales account less what the
// definition in force sends to ledgers of their own, the round-off apart.
document::VoucherPlan PlanTrdSales(const db::Connection& cnSet, const db::Connection& cnMst,
                                   const document::DocScope& scope, const TrdSalDoc& doc);

// Saves the checked invoice; an edit writes its lines, stock lines and
// issues afresh under new keys. Only a trading invoice is rewritten: a bill
// of the shared series, or an invoice gone meanwhile, is DocumentGone.
TrdSalDoc SaveTrdSales(const document::DocFiles& f, const document::DocScope& scope, const TrdSalDoc& typed);

}  // namespace trading

namespace trading {

// A saved invoice as the window shows it, the lines from the stored rows,
// each with its batch's purchase voucher and the quantity available to it,
// then the totals through CalculatingNet. A bill of the shared series comes
// back read-only. None when it is gone.
struct ShownTrdSales {
    TrdSalDoc doc;
    bool readOnly = false;
};
std::optional<ShownTrdSales> LoadTrdSales(const db::Connection& cnTrn, const db::Connection& cnMst, long spId,
                                          const NetRounding& round);

// The product's stock the batch picker shows for an invoice: closing at the
// invoice date, an edited invoice's own saved issue given back.
double PickerStock(const db::Connection& cnTrn, const document::DocScope& scope, const TrdSalDoc& doc,
                   long prdId);

// Deletes the invoice with everything its save wrote; its batches stay. Only
// a trading invoice: another kind of the series is DocumentGone.
void DeleteTrdSales(db::Connection& cnTrn, const document::DocScope& scope, const TrdSalDoc& doc);

}  // namespace trading

namespace trading {

// The supplier of a batch's purchase voucher and its bill as the invoice
// labels show them ("bill - dd-MM-yyyy"); empty texts when it is gone.
struct BatchPurchase {
    std::string supplier, bill;
};
BatchPurchase PurchaseOfBatch(const db::Connection& cnTrn, const db::Connection& cnMst, long purSPId);

}  // namespace trading
