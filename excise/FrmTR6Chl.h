#pragma once
// "TR-6 Challan": money deposited into the PLA, on the account voucher core:
// paid by a cash or bank account (a cheque for a bank), the lines ready with
// the PLA deposit accounts, the challan printed through its own layout.
#include "document/voucher/VoucherWindow.h"
#include "platform/report/ReportControl.h"

class FrmTR6Chl : public VoucherWindow {
public:
    FrmTR6Chl();

    KV_CONTROL(ui::Label, lblChqNo, "Cheque No. :");
    KV_CONTROL(ui::TextBox, txtChqNo);
    KV_CONTROL(ui::Label, lblChqDate, "Cheque Date :");
    KV_CONTROL(ui::DatePicker, dtpCheque);
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    report::ReportControl cr;

protected:
    std::vector<masters::AccountRef> HeaderAccounts() const override;
    std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const override;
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
    void PrintVoucher() override;

private:
    void ChequeFields();
    void EmptyChequeFields();
    void FillDefaultLines();
    void CmdPrint_Click();
    void PrintChallan(long key);
};
