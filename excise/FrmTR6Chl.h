#pragma once
// "TR-6 Challan": money deposited into the PLA, on the account voucher core:
// paid by a cash or bank account (a cheque for a bank), the lines ready with
// the PLA deposit accounts, the challan printed through its own layout.
#include "document/voucher/CashBankVoucher.h"
#include "platform/report/ReportControl.h"

class FrmTR6Chl : public PayingVoucherWindow {
public:
    FrmTR6Chl();

    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    report::ReportControl cr;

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
    void PrintVoucher() override;

private:
    void FillDefaultLines();
    void CmdPrint_Click();
    void PrintChallan(long key);
};
