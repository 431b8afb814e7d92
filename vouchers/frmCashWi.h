#pragma once
// "Cash Withdraw": cash drawn from a bank by cheque; no line grid.
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "vouchers/CashWithdrawal.h"

class frmCashWi : public ui::Form, public EntryWindow {
public:
    frmCashWi();

    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    ui::ControlArray<ui::TextBox> txtDocNo{this, "txtDocNo", 2};
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblBank, "Withdrawal from Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblBal, "Balance :");
    KV_CONTROL(ui::Label, lblBalance);
    KV_CONTROL(ui::Label, lblAmount, "Amount :");
    KV_CONTROL(ui::TextBox, txtAmt);
    KV_CONTROL(ui::Label, lblChq, "Check No. :");
    KV_CONTROL(ui::TextBox, txtChq);
    KV_CONTROL(ui::Label, lblNarration, "Narration :");
    KV_CONTROL(ui::TextBox, txtRmk);
    ui::ControlArray<ui::CommandButton> cmdVchr{this, "cmdVchr", 9};

    long lngFile1Id = 0;

    bool SetMember(std::string_view name, long value) override;
    bool Call(std::string_view method, long a, long b) override;
    void LoadVoucher(long file1Id);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    enum class State { Idle, Viewing, Entering };
    void SetState(State s);
    void ResetVchr();
    void TakeBank(const masters::AccountRef* a);
    bool BankByCode();
    bool BankByName();
    void ProposeNumber();
    void LookUpNumber();
    void PutBackNumber();
    void Save();
    void Delete_Click();
    void Search_Click();

    State state_ = State::Idle;
    vouchers::Withdrawal shown_;
};
