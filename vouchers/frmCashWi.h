#pragma once
// "Cash Withdraw": cash drawn from a bank by cheque. The voucher frame
// without series, grid or print, with the cheque number.
#include "document/voucher/VoucherFrame.h"
#include "vouchers/CashWithdrawal.h"

class frmCashWi : public VoucherFrame {
public:
    frmCashWi();

    KV_CONTROL(ui::Label, lblBank, "Withdrawal from Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblChq, "Check No. :");
    KV_CONTROL(ui::TextBox, txtChq);

private:
    void Prepare() override;
    std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const override;
    void ForgetShown() override { shown_ = {}; }
    void ShowEntry(long file1Id) override;
    bool CheckEntry() override;
    std::optional<SavedEntry> WriteEntry() override;
    void RemoveEntry() override;
    vouchers::Withdrawal Doc() const;
    void ShowDoc(const vouchers::Withdrawal& w);

    vouchers::Withdrawal shown_;
    vouchers::Withdrawal entry_;
};
