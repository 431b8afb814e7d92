/*
 * Declares the receipt window as a specialisation of the cash and bank voucher window. The base
 * supplies the shared header, grid and buttons, while the overrides here add the drawing bank and
 * pass documents to the receipt functions.
 */
#pragma once
// "Receipt Voucher (WP)": the voucher window core for money received into a
// cash or bank account, with the cheque and the bank it is drawn on.
#include "document/voucher/CashBankVoucher.h"
#include "vouchers/ReceiptVoucher.h"

class frmRecVchrWP : public CashBankVoucherWindow {
public:
    frmRecVchrWP();

    KV_CONTROL(ui::Label, lblBnk, "Drawn On Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblDebit, "Debit");
    KV_CONTROL(ui::Label, lblCredit, "Credit");

    // Holds 0 until Form_Load has read the setting.
    int PrintMode() const { return printMode_; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void HeaderChanged() override;
    void StateChanged() override;
    void Cleared() override;
    void ShownVoucher(const vouchers::Voucher& v) override;
    std::optional<vouchers::Voucher> LoadDoc(long file1Id) override;
    bool CheckDoc(vouchers::Voucher& v) override;
    billwise::Plan PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                           const vouchers::Voucher& v) override;
    void WriteDoc(const document::DocFiles& files, const document::DocScope& scope, vouchers::Voucher& v,
                  const billwise::Plan& steps) override;
    void RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                   const vouchers::Voucher& v) override;
    // Ends in a colon, unlike the clash prefix set in FailureBoxes, so the two texts must be
    // changed separately.
    std::string FailurePrefix() const override { return "(In Saving): "; }
    SaveBoxes FailureBoxes() const override;
    void PrintVoucher() override;

private:
    // Reads the live controls, so its result depends on when it is called.
    vouchers::Receipt AsReceipt(const vouchers::Voucher& v) const;
    void BankFields();
    void EmptyBankFields();
    bool DrawnByCode();
    bool DrawnByName();

    // 0 asks through the dialog; 1 to 3 print directly.
    int printMode_ = 0;
};
