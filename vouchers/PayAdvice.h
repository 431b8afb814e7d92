#pragma once
// A payment voucher that settles the party's open items in the same save: its
// header on the pay-by account (File1, credit), one line and one sub-ledger row
// on the party (File2, File3, debit), the party's adjustments through the
// bill-wise engine, and the rows of its printed advice.
#include <cstdint>
#include <optional>
#include <string>

#include "billwise/BillWise.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/WorkRun.h"
#include "vouchers/VoucherKinds.h"

namespace vouchers {

struct PayVoucher {
    document::DocHead head{.docId = kPaymentVoucher};  // key: File1Id, 0 until saved; party: the one paid
    double amount = 0;
    std::int64_t payById = 0;
    std::string narration, chqNo;
    std::optional<kv::Date> chqDate;
    long drawnBank = 0;  // a receipt's drawn-on bank
    // As loaded: the party the voucher was saved with and its tie to a commission entry.
    std::int64_t savedPartyId = 0;
    long mdlDefMId = 0, commEntId = 0;
    int mdlId = 0;
    std::string commDate;  // dd/MM/yyyy
    // The stored voucher's digest when it was loaded: an edit saved after
    // another desk changed the voucher is refused (0: not checked).
    std::uint64_t stamp = 0;
    bool FromCommission() const { return mdlId == 17 && commEntId > 0; }
    // The party's side: a payment debits it, a receipt credits it.
    std::string PartySide() const { return head.docId == kReceiptVoucher ? "2" : "1"; }
};

// The voucher as the bill-wise engine sees it on a party: it debits the party
// and settles credit items; due on dueDate.
billwise::BwDoc AdviceDoc(const document::DocScope& scope, const PayVoucher& v, std::int64_t partyId,
                          const kv::Date& dueDate);

// The prefix of the newest voucher of the kind; empty when none.
std::string LatestAdvicePrefix(const document::DocFiles& files, const document::DocScope& scope,
                               int docId = kPaymentVoucher);
// The next number of a prefix's series: the highest plus one.
long NextAdviceNo(const document::DocFiles& files, const document::DocScope& scope, const std::string& prefix,
                  int docId = kPaymentVoucher);
// The File1Id of the voucher with that prefix and number; 0 when none.
long FindAdvice(const document::DocFiles& files, const document::DocScope& scope, const std::string& prefix,
                long docNo, int docId = kPaymentVoucher);
std::optional<PayVoucher> LoadPayAdvice(const document::DocFiles& files, long file1Id);

// The first thing that keeps the voucher and its allocation from being saved.
document::Check CheckPayAdvice(const PayVoucher& v, const billwise::AdjResult& adj);

// The commission entry a payment was made from: its commission follows the
// payment's amount (DocumentChanged when another desk deleted the entry),
// and it goes with the payment.
void SetCommission(db::Connection& cnTrn, long commEntId, double amount);
void DeleteCommission(db::Connection& cnTrn, long commEntId);

// Saves the voucher and the allocation in one transaction (document::DocumentGone
// when the voucher was deleted by another desk while it was on screen,
// DocumentChanged when another desk saved it since v.stamp was taken) (a savepoint of the
// caller's when one is open). A new voucher whose number was taken meanwhile
// takes the next one; v gets its keys and number only when the save commits.
// An existing voucher on another party first gives back the old party's
// adjustments; on the same party the allocation listed for it is saved as an edit.
void SavePayAdvice(const document::DocFiles& files, const document::DocScope& scope, PayVoucher& v,
                   const billwise::AdjResult& adj);
// Removes the voucher of key v.head.key as stored (read inside the transaction),
// its adjustments, its cross-reference and its commission entry; document::DocumentGone
// when it is no longer there.
void DeletePayAdvice(const document::DocFiles& files, const document::DocScope& scope, const PayVoucher& v);

// The payment advice's run of BWAdjR.
report::WorkRun AdviceWorkRun();

// The bills the voucher settled, under a new run of BWAdjR (the previous
// run's rows gone), in one transaction on the work file; gives the new run id.
long FillAdviceRows(const document::DocFiles& files, const document::DocScope& scope, const PayVoucher& v,
                    report::WorkRun& run);

}  // namespace vouchers
