#pragma once
// "Payment advise and Voucher": a payment to a party that settles its open
// items in the same save, through the embedded adjustment grid, and prints an
// advice of the bills paid. The voucher and its allocation are kept by
// PayAdvice; this window maps its controls to them.
#include <memory>
#include <optional>

#include "billwise/BilAdjGrid.h"
#include "document/core/DocState.h"
#include "document/voucher/VoucherFrame.h"
#include "platform/report/ReportControl.h"
#include "platform/report/WorkRun.h"
#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "vouchers/PayAdvice.h"

// On the voucher frame with controls of its own names and order: its number
// row, buttons, states and save are the frame's; its party, pay-by account
// and bill-wise grid are its own.
class FrmPayAdvVchr : public VoucherKindFrame {
public:
    FrmPayAdvVchr();
    ~FrmPayAdvVchr() override;

    enum { cmdNew, cmdEdit, cmdDelete, cmdSearch, cmdPrint, cmdSavePrint, cmdSave, cmdCancel, cmdClose };

    int intPubDocId = vouchers::kPaymentVoucher;

    KV_CONTROL(ui::Label, lblNo, "No. :");
    ui::ControlArray<ui::TextBox> txtDocNo{this, "txtDocNo", 2};
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDateCap, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblDate);
    KV_CONTROL(ui::Label, lblAct, "Account");
    KV_CONTROL(ui::ComboBox, cmbAct);
    KV_CONTROL(ui::Label, lblAmount, "Amount");
    KV_CONTROL(ui::TextBox, txtAmount);
    KV_CONTROL(ui::CommandButton, cmdShow, "Show");
    KV_CONTROL(ui::TabStrip, SSTab1);
    billwise::BilAdjGrid grid{this};
    KV_CONTROL(ui::CommandButton, cmdClearAdj, "C&lear Adj.");
    KV_CONTROL(ui::Label, lblPayBy, "Pay By Account :");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::Label, lblBalanceCap, "Balance :");
    KV_CONTROL(ui::Label, lblBalance);
    KV_CONTROL(ui::Label, lblChqNo, "Our Cheque No. :");
    KV_CONTROL(ui::TextBox, txtChqNo);
    KV_CONTROL(ui::Label, lblChqDate, "Cheque Date :");
    KV_CONTROL(ui::DatePicker, dtpCheque);
    // The receipt layout's cheque of the party and the bank it is drawn on.
    KV_CONTROL(ui::Label, lblPartyChq, "Party Cheque No. :");
    KV_CONTROL(ui::TextBox, txtChequeNo);
    KV_CONTROL(ui::Label, lblPartyChqDate, "Cheque Date :");
    KV_CONTROL(ui::DatePicker, DTPicker1);
    KV_CONTROL(ui::Label, lblBank, "Drawn On Bank :");
    KV_CONTROL(ui::TextBox, txtBnkCode);
    KV_CONTROL(ui::ComboBox, cmbBnkName);
    KV_CONTROL(ui::Label, lblRmk, "Narration :");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::CommandButton, cmdPadAdv, "Print Adv&ice");
    ui::ControlArray<ui::CommandButton> cmdVchr{this, "cmdVchr", 9};
    KV_CONTROL(ui::ProgressBar, pg);
    report::ReportControl Cr;

    bool SetMember(std::string_view name, long value) override;
    // The run of the advice last printed; its rows go once it is printed.
    long AdviceRun() const { return printedAdvice_; }

protected:
    // ---- the frame's hooks ----
    std::string DefaultPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;
    // The number row looks up only while no voucher is entered: a new voucher's number stays open.
    bool LooksUpNumbers() const override;
    bool ShowFound(long key) override;
    void PutBackNumber() override;
    void Prepare() override;
    // The party and the pay-by account are the window's own boxes.
    std::optional<masters::AccountRef> FindHeader(std::string_view, bool) const override { return {}; }
    void ClearEntry() override;
    void ForgetShown() override;
    void Cleared() override;
    void ApplyState(State s) override;
    void ShowEntry(long file1Id) override;
    bool CheckEntry() override;
    std::optional<SavedEntry> WriteEntry() override;
    void RemoveEntry() override;
    SaveBoxes FailureBoxes() const override;
    std::string DeletePrefix() const override { return "(Deleting) "; }
    SaveBoxes DeleteBoxes() const override;
    bool ConfirmDelete() override;
    void SeriesEnded(series::Step step) override;
    void SearchVoucher() override;
    double PrintAmount() const override { return Amount(); }
    void PrintVoucher() override;

private:
    void NumberEmptied() override;
    void NewStarted() override;
    void cmdShow_Click();
    void cmdClearAdj_Click();
    void cmbAct_Validate(bool& Cancel);
    void cmbActName_Validate(bool& Cancel);
    void txtAmount_Validate(bool& Cancel);
    void txtBnkCode_Validate(bool& Cancel);
    void cmbBnkName_Validate(bool& Cancel);
    bool IsReceipt() const { return intPubDocId == vouchers::kReceiptVoucher; }
    void ShowLayoutOfKind();
    // The saved voucher lngFile1Id names, shown.
    void LoadDoc();
    void ShowDoc(const vouchers::PayVoucher& v);
    void PrintAdvice();

    std::int64_t PartyId() const;
    std::int64_t PayById() const;
    double Amount() const;
    // Lists the party's items into the grid: status 1 as "Show", 2 the voucher's own.
    void ListParty(int status);
    vouchers::PayVoucher Doc() const;

    vouchers::PayVoucher shown_;
    // What the checks passed, for the write.
    vouchers::PayVoucher checked_;
    billwise::Listing checkedList_;
    bool listed_ = false;
    std::string prefixAtFocus_;
    report::WorkRun advice_ = vouchers::AdviceWorkRun();
    long printedAdvice_ = 0;
};
