#pragma once
// "Payment Voucher (WP)": the voucher window core for money paid out of a cash
// or bank account, with the cheque of a bank payment and the commission entry
// a payment may be made from.
#include "document/voucher/CashBankVoucher.h"
#include "vouchers/Payment.h"

class frmPayVchrWP : public PayingVoucherWindow {
public:
    frmPayVchrWP();

    KV_CONTROL(ui::CommandButton, cmdCheq, "Print Che&que");
    KV_CONTROL(ui::Label, lblCredit, "Credit");
    KV_CONTROL(ui::Label, lblDebit, "Debit");

protected:
    void StateChanged() override;
    void Cleared() override;
    std::optional<vouchers::Voucher> LoadDoc(long file1Id) override;
    bool CheckDoc(vouchers::Voucher& v) override;
    billwise::Plan PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                           const vouchers::Voucher& v) override;
    void WriteDoc(const document::DocFiles& files, const document::DocScope& scope, vouchers::Voucher& v,
                  const billwise::Plan& steps) override;
    void RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                   const vouchers::Voucher& v) override;
    SaveBoxes FailureBoxes() const override;
    void PrintVoucher() override;
    bool MayEditDelete() override;
    bool LocksEditing() const override { return tie_.Locks(); }
    void WarnTiedEdit() override;
    bool ConfirmTiedDelete() override;

private:
    void PrintCheque();
    vouchers::Payment AsPayment(const vouchers::Voucher& v) const;

    vouchers::PaymentTie tie_;
};
