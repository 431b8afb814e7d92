/*
 * Checks, loads, saves and deletes receipts on the shared document files and scope. The shared
 * voucher routines do the main work, and this code adds the cheque fields, the received amount of
 * a tied bill and the change stamp. Saving and deleting each run in one transaction. Callers run
 * CheckReceipt first, since SaveReceipt itself tests neither amounts nor required fields and only
 * empties the bank fields again for an account outside the BANK group.
 */
#include "vouchers/ReceiptVoucher.h"

#include "document/core/DocScope.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

// Replaces the bill's received amount and does not add to it, so saving the same receipt twice
// leaves the same figure. A missing bill is passed over silently.
void SetAmtRct(db::Connection& cnTrn, long spId, double amount) {
    std::optional<rows::SP> sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return;
    sp->AmtRct = amount;
    rows::Update(cnTrn, *sp);
}

}  // namespace

void ClearBankFields(Receipt& r) {
    r.chqNo.clear();
    r.chqDate = kv::Date::Today();
    r.drawnBank = 0;
}

// Returns the first refusal only. It may change r: for an account outside the BANK group the
// cheque and bank fields are emptied even if a later test refuses the receipt.
std::optional<ReceiptRefusal> CheckReceipt(const db::Connection& cnMst, Receipt& r) {
    using R = ReceiptRefusal;
    if (r.v.actId <= 0) return R{R::Account, "Enter Account name.", "Validation Message", ui::vbExclamation};
    if (masters::GroupKindOf(cnMst, r.v.actId) == "BANK") {
        if (kv::Trim(r.chqNo).empty())
            return R{R::ChqNo, "Enter Cheque No.", "Validation Message", ui::vbExclamation};
        if (r.drawnBank <= 0) return R{R::Bank, "Enter Bank Name.", "Validation Message", ui::vbExclamation};
    } else {
        ClearBankFields(r);
    }
    if (r.v.lines.empty())
        return R{R::Grid, "Enter atleast one credit transaction.", "validation Message", ui::vbExclamation};
    for (std::size_t i = 0; i < r.v.lines.size(); ++i) {
        const double amount = r.v.lines[i].amount;  // NaN fails both
        if (!(amount > 0))
            return R{R::Grid, "Credit Amount should not be zero.", "Validation Message", ui::vbInformation,
                     static_cast<int>(i) + 1};
        if (!AmountFits(amount))
            return R{R::Grid, kAmountOutOfRangeText, "Validation Message", ui::vbInformation,
                     static_cast<int>(i) + 1};
    }
    return std::nullopt;
}

std::optional<Receipt> LoadReceipt(const document::DocFiles& files, long file1Id) {
    std::optional<Voucher> v = LoadVoucher(files, file1Id);
    if (!v) return std::nullopt;
    Receipt r{*v};
    // Both effects are forced to "1", so an edit starts with the receiving account on the debit
    // side.
    r.v.effect = r.v.savedEffect = "1";
    if (const std::optional<rows::File1> h = rows::Load<rows::File1>(files.cnTrn, file1Id)) {
        r.chqNo = h->ChqNo;
        r.chqDate = h->ChqDate.value_or(kv::Date::Today());
        r.drawnBank = h->DrawnBank;
    }
    // The caption joins prefix and number with a blank, such as "B 7". It is left as loaded when
    // the bill cannot be found.
    if (r.v.tiedBill > 0)
        if (const auto sp = rows::Load<rows::SP>(files.cnTrn, r.v.tiedBill))
            r.v.tiedBillText = sp->DocPref + " " + std::to_string(sp->DocNo);
    return r;
}

billwise::Plan PlanReceiptBillWise(const document::DocFiles& files, const document::DocScope& scope,
                                   const Receipt& r) {
    // The receiving account is cash or bank, which keeps no bill-wise records.
    Voucher v = r.v;
    // PlanBillWise takes the kind from the voucher head, so it is set on the copy and the caller's
    // receipt stays unchanged.
    v.head.docId = kReceiptVoucher;
    return PlanBillWise(files, scope, v);
}

void SaveReceipt(const document::DocFiles& files, const document::DocScope& scope, Receipt& r,
                 const billwise::Plan& steps) {
    // Works on a copy so that a failed save leaves the receipt on screen with its old key, number
    // and stamp.
    Receipt saved = r;
    saved.v.head.docId = kReceiptVoucher;
    saved.v.effect = "1";
    saved.v.amount = VoucherTotal(saved.v);
    // A receipt tied to a bill carries no surcharge link; only AmtRct follows it.
    saved.v.linkId = 0;
    if (masters::GroupKindOf(files.cnMst, saved.v.actId) != "BANK") ClearBankFields(saved);
    db::Transaction t(files.cnTrn);
    SaveVoucher(files, scope, saved.v, steps);
    // Loaded after SaveVoucher, when a new receipt has its key. Only the cheque, bank and link
    // fields are changed on that row.
    std::optional<rows::File1> h = rows::Load<rows::File1>(files.cnTrn, saved.v.head.key);
    if (!h) throw document::DocumentGone();
    h->ChqNo = saved.chqNo;
    h->ChqDate = saved.chqDate;
    h->DrawnBank = saved.drawnBank;
    h->LinkId = 0;
    rows::Update(files.cnTrn, *h);
    if (saved.v.tiedBill > 0) SetAmtRct(files.cnTrn, saved.v.tiedBill, VoucherTotal(saved.v));
    // Taken after the last write and before the commit, so the digest covers the header update
    // above. An earlier one would make this desk's next edit look like a change by another desk.
    const std::uint64_t stamp = VoucherStamp(files.cnTrn, saved.v.head.key);
    t.Commit();
    // Reached only once the commit has succeeded. Clearing isNew makes the next save of the same
    // receipt an edit.
    r.v.head.key = saved.v.head.key;
    r.v.head.isNew = false;
    r.v.head.docNo = saved.v.head.docNo;
    r.v.stamp = stamp;
}

void DeleteReceipt(const document::DocFiles& files, const document::DocScope& scope, const Receipt& r) {
    Voucher v = r.v;
    v.linkId = 0;
    db::Transaction t(files.cnTrn);
    DeleteVoucher(files, scope, v);
    // The amount is set to 0, not reduced by this receipt's total.
    if (v.tiedBill > 0) SetAmtRct(files.cnTrn, v.tiedBill, 0);
    t.Commit();
}

int ReceiptPrintMode(const db::Connection& cnSet, int newId) {
    db::Recordset rs;
    rs.Open(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ?", {newId, kReceiptVoucher});
    if (rs.Eof()) return 0;
    const std::string set1 = rs[0].ToString();
    // The wanted character is at index 41, so the text needs at least 42 characters; anything
    // shorter counts as 0.
    if (set1.size() < 42) return 0;
    const char c = set1[41];
    // Val of one character: a digit, else 0.
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace vouchers
