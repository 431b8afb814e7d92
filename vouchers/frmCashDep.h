/*
 * Declares the deposit window as a set of private overrides, through which the voucher frame
 * fills, shows, checks, writes and removes an entry. Doc and ShowDoc carry a whole CashDeposit out
 * of and into the window, and two such deposits are kept as members.
 */
#pragma once
// "Cash Deposit": cash paid into a bank account with the count of notes of
// each denomination. The voucher frame with the notes' grid for its lines.
#include <string>
#include <vector>

#include "document/voucher/VoucherFrame.h"
#include "vouchers/CashDeposit.h"

class frmCashDep : public VoucherFrame {
public:
    frmCashDep();

    // colSr is 0 and colAmt is 3, so colCount, standing last, gives the number of columns, 4.
    enum { colSr, colNote, colNos, colAmt, colCount };

    KV_CONTROL(ui::Label, lblBank, "Deposit In Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblDenom, "Denominations :");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::Label, lblTot, "Total :");
    KV_CONTROL(ui::Label, lblTotal);

private:
    void Prepare() override;
    std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const override;
    void EndEntry() override { Fg.CancelEdit(); }
    void ClearEntry() override;
    // Puts a default-built deposit in place of the last one; entry_ is left as it is.
    void ForgetShown() override { shown_ = {}; }
    void ApplyState(State s) override;
    void ShowEntry(long file1Id) override;
    bool CheckEntry() override;
    std::optional<SavedEntry> WriteEntry() override;
    void RemoveEntry() override;
    void StartEdit() override;

    void FillNotes(const std::vector<vouchers::Denomination>& notes);
    void CalcTotal();
    vouchers::CashDeposit Doc() const;
    void ShowDoc(const vouchers::CashDeposit& d);

    vouchers::CashDeposit shown_;
    vouchers::CashDeposit entry_;
};
