/*
 * Reads a withdrawal from its File1 header, checks it before saving, and writes or deletes it
 * through the shared cash transfer routines. Loading needs only the header, since the bank, amount
 * and cheque number are all there. SaveWithdrawal doesn't call CheckWithdrawal, so a caller runs
 * the check first.
 */
#include "vouchers/CashWithdrawal.h"

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "rules/Decimals.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

std::optional<Withdrawal> LoadWithdrawal(const document::DocFiles& files, long file1Id) {
    const std::optional<rows::File1> h = rows::Load<rows::File1>(files.cnTrn, file1Id);
    if (!h) return std::nullopt;
    Withdrawal w;
    w.head.docId = static_cast<int>(kv::Val(h->DocId));
    w.head.key = h->File1Id;
    w.head.isNew = false;
    w.head.docPref = h->DocPref;
    w.head.docNo = h->DocNo;
    // A header without a date is shown with today's date.
    w.head.docDate = h->DocDate.value_or(kv::Date::Today());
    w.bankId = h->ActId;
    w.grpId = h->GrpId;
    w.amount = h->DocAmt;
    w.remark = h->DocRmk;
    w.chqNo = h->ChqNo;
    return w;
}

// Returns the first failure only, with the name of the box it concerns; nullopt means the
// withdrawal may be saved.
std::optional<VoucherRefusal> CheckWithdrawal(const Withdrawal& w) {
    using R = VoucherRefusal;
    if (w.bankId <= 0) return R{"txtBnkCode", "Enter Account name.", "Validation Message", ui::vbExclamation};
    if (!(w.amount > 0))  // NaN too
        return R{"txtAmt", "Amount can not be zero.", "Validation Message", ui::vbExclamation};
    if (!AmountFits(w.amount))
        return R{"txtAmt", kAmountOutOfRangeText, "Validation Message", ui::vbExclamation};
    if (w.chqNo.empty()) return R{"txtChq", "Enter Cheque No.", "Validation Message", ui::vbExclamation};
    return std::nullopt;
}

void SaveWithdrawal(const document::DocFiles& files, const document::DocScope& scope, Withdrawal& w) {
    db::Transaction t(files.cnTrn);
    CashTransfer x{.head = w.head,
                   .bankId = w.bankId,
                   .grpId = w.grpId,
                   .bankEffect = "2",
                   .amount = w.amount,
                   .remark = w.remark,
                   .chqNo = w.chqNo};
    WriteCashTransfer(files, scope, x);
    t.Commit();
    // The key and number are copied back only after the commit, because the write works on the
    // copy x. If the write or the commit throws, w keeps its old key, number and isNew.
    w.head.key = x.head.key;
    w.head.isNew = false;
    w.head.docNo = x.head.docNo;
}

void DeleteWithdrawal(const document::DocFiles& files, long file1Id) { DeleteCashTransfer(files, file1Id); }

}  // namespace vouchers
