#pragma once
// Vouchers whose own account is a cash or bank account (payment, receipt,
// TR-6 challan): that account chosen among those, and the cheque of a bank one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/voucher/VoucherWindow.h"

class CashBankVoucherWindow : public VoucherWindow {
public:
    KV_CONTROL(ui::Label, lblChqNo, "Cheque No. :");
    KV_CONTROL(ui::TextBox, txtChqNo);
    KV_CONTROL(ui::Label, lblChqDate, "Cheque Date :");
    KV_CONTROL(ui::DatePicker, dtpCheque);

protected:
    CashBankVoucherWindow(std::string formName, VoucherSetup setup);

    std::vector<masters::AccountRef> HeaderAccounts() const override;
    std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const override;

    void EmptyChequeFields();
};

// A voucher paid out of a cash or bank account (the payment voucher, the TR-6
// challan): the cheque of a bank payment, open only while the account is a bank.
class PayingVoucherWindow : public CashBankVoucherWindow {
protected:
    PayingVoucherWindow(std::string formName, VoucherSetup setup);

    void HeaderChanged() override;
    void ShownVoucher(const vouchers::Voucher& v) override;

    // The number row, the paying account and its cheque, the lines, the total,
    // the narration and the buttons, the kind's own last; the captions of the
    // two sides, when given, above the account and above the lines.
    void SetPayingLayout(ui::CommandButton& last, ui::Label* paying = nullptr, ui::Label* paid = nullptr);

    // Open while the paying account is a bank; emptied and shut otherwise.
    void ChequeFields();
    // The cheque as typed, into the voucher to check and save.
    void ReadCheque(vouchers::Voucher& v) const;
};
