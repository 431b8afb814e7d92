#include "vouchers/CashWithdrawal.h"

#include <algorithm>

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Decimals.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

std::optional<AccountRef> OnlyBank(std::optional<AccountRef> a) {
    if (a && a->grpType != "BANK") return std::nullopt;
    return a;
}

}  // namespace

std::vector<AccountRef> BankList(const db::Connection& cnMst, int newId) {
    std::vector<AccountRef> all = AccountList(cnMst, newId, {});
    std::erase_if(all, [](const AccountRef& a) { return a.grpType != "BANK"; });
    return all;
}

std::optional<AccountRef> FindBankByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    const std::vector<std::string> others = {"CASH"};
    // A cash account sharing the code must not hide the bank, so cash is left out of the search.
    return OnlyBank(FindAccountByCode(cnMst, newId, code, others));
}

std::optional<AccountRef> FindBankByName(const db::Connection& cnMst, int newId, std::string_view name) {
    const std::vector<std::string> others = {"CASH"};
    return OnlyBank(FindAccountByName(cnMst, newId, name, others));
}

std::optional<Withdrawal> LoadWithdrawal(const VoucherBooks& b, long file1Id) {
    const std::optional<rows::File1> h = rows::Load<rows::File1>(b.cnTrn, file1Id);
    if (!h) return std::nullopt;
    Withdrawal w;
    w.file1Id = h->File1Id;
    w.docPref = h->DocPref;
    w.docNo = h->DocNo;
    w.docDate = h->DocDate.value_or(kv::Date::Today());
    w.bankId = h->ActId;
    w.grpId = h->GrpId;
    w.amount = h->DocAmt;
    w.remark = h->DocRmk;
    w.chqNo = h->ChqNo;
    return w;
}

std::optional<VoucherRefusal> CheckWithdrawal(const Withdrawal& w) {
    using R = VoucherRefusal;
    if (w.bankId <= 0) return R{R::Account, "Enter Account name.", "Validation Message", ui::vbExclamation};
    if (w.amount <= 0)
        return R{R::Amount, "Amount can not be zero.", "Validation Message", ui::vbExclamation};
    if (w.chqNo.empty()) return R{R::Cheque, "Enter Cheque No.", "Validation Message", ui::vbExclamation};
    return std::nullopt;
}

void SaveWithdrawal(VoucherBooks& b, Withdrawal& w) {
    Withdrawal saved = w;
    const kv::Date today = kv::Date::Today();
    db::Transaction t(b.cnTrn);
    rows::File1 h;
    if (saved.file1Id == 0) {
        saved.file1Id = db::NextKey(b.cnTrn, "File1", "File1Id");
        if (FindVoucher(b, kCashWithdrawal, saved.docPref, saved.docNo) != 0)
            saved.docNo = NextVoucherNo(b, kCashWithdrawal, saved.docPref);
        h.File1Id = saved.file1Id;
        h.DocId = std::to_string(kCashWithdrawal);
        h.DocPref = saved.docPref;
        h.DocNo = saved.docNo;
    } else {
        const std::optional<rows::File1> old = rows::Load<rows::File1>(b.cnTrn, saved.file1Id);
        if (!old) throw VoucherGone();
        h = *old;
    }
    h.NewId = b.newId;
    h.OldId = b.oldId;
    h.SttsId = b.sttsId;
    h.SManId = 0;
    h.DocDate = saved.docDate;
    h.DocTime = "00:00";
    h.GrpId = saved.grpId;
    h.ActId = saved.bankId;
    h.ActEffect = "2";
    h.DocAmt = RoundTo(saved.amount, 2);
    h.DocRmk = saved.remark;
    h.ChqNo = saved.chqNo;
    h.ChqDate = today;
    h.DrawnBank = 0;
    h.LnId = 0;
    h.LinkId = 0;
    if (w.file1Id == 0)
        rows::Insert(b.cnTrn, h);
    else
        rows::Update(b.cnTrn, h);
    rows::DeleteOf<rows::File2>(b.cnTrn, saved.file1Id);
    rows::File2 cash;
    cash.File2Id = db::NextKey(b.cnTrn, "File2", "File2Id");
    cash.File1Id = saved.file1Id;
    cash.GrpId = kCashGroup;
    cash.ActId = kCashAccount;
    cash.ActEffect = "1";
    cash.Amt = h.DocAmt;
    cash.ChqDate = today;
    rows::Insert(b.cnTrn, cash);
    t.Commit();
    w.file1Id = saved.file1Id;
    w.docNo = saved.docNo;
}

void DeleteWithdrawal(VoucherBooks& b, long file1Id) {
    db::Transaction t(b.cnTrn);
    rows::DeleteOf<rows::File4>(b.cnTrn, file1Id);
    rows::DeleteOf<rows::File2>(b.cnTrn, file1Id);
    rows::Delete<rows::File1>(b.cnTrn, file1Id);
    t.Commit();
}

}  // namespace vouchers
