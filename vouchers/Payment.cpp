/*
 * Loads, checks, saves and deletes payments by wrapping the shared voucher routines with the
 * cheque rules and the commission tie. LoadPayment moves the tie out of the voucher's own fields
 * into p.tie, and saving and deleting read it from there. CheckPayment comes before the save and
 * may rewrite the cheque fields of a payment that is not from a bank. SavePayment and
 * DeletePayment pass their extra steps as callbacks, so these run on the connection of the shared
 * save or delete.
 */
#include "vouchers/Payment.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "rules/rows/Rows.h"
#include "rules/rows/VoucherRows.h"
#include "vouchers/PayAdvice.h"

namespace vouchers {

std::optional<Payment> LoadPayment(const document::DocFiles& files, long file1Id) {
    std::optional<Voucher> v = LoadVoucher(files, file1Id);
    if (!v) return std::nullopt;
    Payment p;
    p.v = std::move(*v);
    // The cheque number and date come from the File1 row itself and replace what LoadVoucher put
    // in the voucher.
    if (const auto h = rows::Load<rows::File1>(files.cnTrn, file1Id)) {
        p.v.chqNo = h->ChqNo;
        p.v.chqDate = h->ChqDate;
    }
    // The tie is a commission entry, never a sales bill.
    p.tie.crossRef = p.v.crossRef;
    p.tie.entryId = p.v.tiedBill;
    // Cleared only after the key is copied to the tie, so code that reads tiedBill as a bill key
    // cannot pick up the entry's key.
    p.v.tiedBill = 0;
    p.v.tiedBillText.clear();
    p.v.linkId = 0;
    // Without a cross-reference, or when its row is not found, mdlId stays 0. FromCommission() is
    // then false, while Locks() still holds for an entryId above 0.
    if (p.tie.crossRef > 0) {
        db::Recordset rs;
        rs.Open(files.cnTrn, "SELECT MdlId FROM MdlsDefM WHERE MdlDefMId = ?", {p.tie.crossRef});
        if (!rs.Eof()) p.tie.mdlId = rs[0].ToInt();
    }
    if (p.tie.FromCommission()) {
        const auto entry = rows::Load<rows::CommEnt>(files.cnTrn, p.tie.entryId);
        if (entry && entry->CommDate) p.tie.commDate = entry->CommDate->Format("dd/mm/yyyy");
    }
    return p;
}

std::string PresetNarration(const db::Connection& cnSet, int newId, int docId) {
    db::Recordset rs;
    // When several rows match, the one with the lowest NarrSetId gives the text.
    rs.Open(cnSet, "SELECT Narration FROM NarrSet WHERE NewId = ? AND DocId = ? ORDER BY NarrSetId",
            {newId, docId});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

// An account that is not found counts as not a bank, so CheckPayment empties the cheque fields for
// it.
bool IsBankAccount(const db::Connection& cnMst, long actId) {
    const std::optional<masters::AccountRef> a = masters::AccountById(cnMst, actId);
    return a && a->grpType == "BANK";
}

std::optional<std::string> ChequeIssued(const document::DocFiles& files, const document::DocScope& scope,
                                        const Voucher& v, const std::string& bankName) {
    // Blanks alone count as no cheque number.
    if (v.actId == 1 || kv::Trim(v.chqNo).empty()) return std::nullopt;
    db::Recordset rs;
    // The voucher's own key is left out, so saving an edited payment does not find its own cheque.
    // With several hits, the lowest File1Id is the one named in the message.
    rs.Open(
        files.cnTrn,
        "SELECT DocPref, DocNo, DocDate FROM File1 WHERE NewId = ? AND OldId = ? AND DocId = ? AND ActId = ? "
        "AND ChqNo = ? AND File1Id <> ? ORDER BY File1Id",
        {scope.newId, scope.oldId, std::to_string(kPaymentVoucher), v.actId, v.chqNo, v.head.key});
    if (rs.Eof()) return std::nullopt;
    return "The cheque number " + v.chqNo + " of bank " + bankName +
           " has already been issued in payment voucher " + rs["DocPref"].ToString() +
           std::to_string(rs["DocNo"].ToLong()) + " dated " + rs["DocDate"].ToDate().Format("dd-mmm-yyyy");
}

// Returns the first refusal found, so the order of the tests decides which message the user sees.
// Only the cheque fields of v are ever changed.
std::optional<VoucherRefusal> CheckPayment(const document::DocFiles& files, const document::DocScope& scope,
                                           Voucher& v, const std::string& bankName) {
    using R = VoucherRefusal;
    if (const auto issued = ChequeIssued(files, scope, v, bankName))
        return R{"txtChqNo", *issued, kChequeIssuedTitle, ui::vbExclamation};
    if (v.actId <= 0) return R{"txtActCode", "Enter Account name.", "Validation Message", ui::vbExclamation};
    if (!IsBankAccount(files.cnMst, v.actId)) {
        v.chqNo.clear();
        v.chqDate = kv::Date::Today();
    } else if (v.chqNo.empty()) {
        return R{"txtChqNo", "Enter Cheque No.", "Validation Message", ui::vbExclamation};
    }
    if (v.lines.empty())
        return R{"Fg", "Enter atleast one debit transaction.", "validation Message", ui::vbExclamation};
    for (std::size_t i = 0; i < v.lines.size(); ++i) {
        const double amount = v.lines[i].amount;  // NaN fails both
        if (!(amount > 0))
            return R{"Fg", "Debit Amount should not be zero.", "Validation Message", ui::vbInformation,
                     static_cast<int>(i) + 1};
        if (!AmountFits(amount))
            return R{"Fg", kAmountOutOfRangeText, "Validation Message", ui::vbInformation,
                     static_cast<int>(i) + 1};
    }
    return std::nullopt;
}

billwise::Plan PlanPayment(const document::DocFiles& files, const document::DocScope& scope,
                           const Payment& p) {
    // A copy, so planning leaves the caller's payment unchanged. Both effects are set to "2"
    // because the header of a payment is on the credit side before and after an edit.
    Voucher v = p.v;
    v.head.docId = kPaymentVoucher;
    v.effect = v.savedEffect = "2";
    return PlanBillWise(files, scope, v, false);
}

void SavePayment(const document::DocFiles& files, const document::DocScope& scope, Payment& p,
                 const billwise::Plan& steps, const std::string& bankName) {
    p.v.head.docId = kPaymentVoucher;
    p.v.effect = p.v.savedEffect = "2";
    // p.v is changed before the save runs, so the new total and the zeroed links stay in the
    // caller's payment even when the save throws. p.tie keeps the original keys.
    p.v.amount = VoucherTotal(p.v);
    p.v.tiedBill = p.v.crossRef = 0;
    p.v.linkId = 0;
    const PaymentTie tie = p.tie;
    SaveExtras x;
    x.zeroLinkId = true;
    // The test before the save cannot see a desk that saves the same cheque
    // meanwhile; under the write lock this one is exact.
    x.first = [&](db::Connection&, const Voucher& saved) {
        if (const auto issued = ChequeIssued(files, scope, saved, bankName))
            throw ChequeAlreadyIssued(*issued);
    };
    // The commission is set from the total of the saved lines: lines of 600 and 400 give the entry
    // 1000.
    x.last = [&](db::Connection& cnTrn, const Voucher& saved) {
        if (tie.FromCommission()) SetCommission(cnTrn, tie.entryId, VoucherTotal(saved));
    };
    SaveVoucher(files, scope, p.v, steps, x);
}

void DeletePayment(const document::DocFiles& files, const document::DocScope& scope, const Payment& p) {
    Voucher v = p.v;
    v.tiedBill = 0;
    v.linkId = 0;
    // Taken from the tie because SavePayment zeroes crossRef in p.v. A payment deleted after a
    // save would otherwise lose its cross-reference here.
    v.crossRef = p.tie.crossRef;
    DeleteExtras x;
    x.reverseHeader = false;
    x.last = [&](db::Connection& cnTrn) {
        if (p.tie.FromCommission()) DeleteCommission(cnTrn, p.tie.entryId);
    };
    DeleteVoucher(files, scope, v, x);
}

}  // namespace vouchers
