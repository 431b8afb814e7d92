#pragma once
// "Cash Deposit": cash paid into a bank account with the count of notes of
// each denomination. Its grid is the note master, not account lines.
#include <string>

#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"
#include "vouchers/CashDeposit.h"

class frmCashDep : public ui::Form, public EntryWindow {
public:
    frmCashDep();

    enum { colSr, colNote, colNos, colAmt, colCount };

    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    ui::ControlArray<ui::TextBox> txtDocNo{this, "txtDocNo", 2};
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblBank, "Deposit In Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblBal, "Balance :");
    KV_CONTROL(ui::Label, lblBalance);
    KV_CONTROL(ui::Label, lblAmount, "Amount :");
    KV_CONTROL(ui::TextBox, txtAmt);
    KV_CONTROL(ui::Label, lblNarration, "Narration :");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblDenom, "Denominations :");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::Label, lblTot, "Total :");
    KV_CONTROL(ui::Label, lblTotal);
    ui::ControlArray<ui::CommandButton> cmdVchr{this, "cmdVchr", 9};

    long lngFile1Id = 0;
    bool Saved() const { return saved_; }

    bool SetMember(std::string_view name, long value) override;
    bool Call(std::string_view method, long a, long b) override;
    void LoadVoucher(long file1Id);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    enum class State { Idle, Viewing, New, Editing };
    void SetState(State s);
    void ResetVchr();
    void FillNotes(const std::vector<vouchers::Denomination>& notes);
    void CalcTotal();
    vouchers::CashDeposit Doc() const;
    void ShowDeposit(const vouchers::CashDeposit& d);
    void TakeBank(const masters::AccountRef& a);
    bool BankByCode();
    bool BankByName();
    void ProposeNumber();
    void LookUpNumber();
    void PutBackNumber();
    void New_Click();
    void Edit_Click();
    void Delete_Click();
    void Search_Click();
    void Print_Click();
    bool Save();
    void ShowPrintDialog();
    std::string Balance(long actId) const;

    series::SeriesWalk walk_;
    State state_ = State::Idle;
    vouchers::CashDeposit shown_;
    bool saved_ = false;
};
