#pragma once
// The account voucher window: the voucher frame with the header account's
// effect and the account line grid with its trailing empty line, the balance
// captions, the total, the checks, and the kinds' hooks. A voucher window is
// this with its kind's setup.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/voucher/VoucherFrame.h"

struct VoucherSetup {
    int docId = 0;
    std::string caption;
    std::string searchForm = "frmSearchVchrWP";
    std::string printForm = "RptVoucherWP";
    // A kind whose header always takes one effect has no effect box.
    std::string fixedEffect;
    // No amount box: the header's amount is the lines' total.
    bool amountFromLines = false;
    std::string accountCaption = "Account :";
    std::string lineNameCaption = "Account Name";
    // How the number row acts (Unasked: a number not found starts a new voucher without the question).
    NumberRowPreset numberRow = NumberRowPreset::Plain();
    std::string newQuestion = "Do you want to add new voucher?";
    std::string deleteQuestion = "Are you sure to delete this Voucher?";
    // Lines may keep an amount of 0 (a deposit's lines stand ready whether used or not).
    bool zeroLines = false;
    bool savedMessage = true;
    // "This account is already selected." for a second line of one account.
    bool oneLinePerAccount = false;
    // The search hands the chosen key to this window as its Parent.
    bool searchParent = false;
    vouchers::CheckTexts texts;
    std::string savedText = "Voucher Saved.";
    // A kind never tied to another document loads without its tie and saves no link.
    bool tied = true;
    // The under-account columns are shown, and Enter walks a line through
    // them: from the amount on to the under-account code, from the
    // under-account's balance to the next line.
    bool underAccountColumns = false;
    // A typed amount moves on to the next line (the receipt's way); else back
    // to the account code of the same line.
    bool amountToNextLine = false;
};

class VoucherWindow : public VoucherFrame {
public:
    VoucherWindow(std::string formName, VoucherSetup setup);

    // Grid columns; 8 to 10 are hidden, and 5 to 7 unless the kind shows them.
    enum {
        colSr,
        colCode,
        colName,
        colBal,
        colAmt,
        colUnderCode,
        colUnderName,
        colUnderBal,
        colActId,
        colUnderActId,
        colGrpType,
        colCount
    };

    KV_CONTROL(ui::Label, lblAccount, "Account :");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::ComboBox, cmbCrDr);
    KV_CONTROL(ui::Label, lblTot, "Total :");
    KV_CONTROL(ui::Label, lblTotal);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbAct);
    KV_CONTROL(ui::ComboBox, cmbUnderAct);

protected:
    const VoucherSetup setup_;
    const vouchers::Voucher& Shown() const { return shown_; }
    vouchers::Voucher Doc() const;

    // Hooks of the kinds; each default is the journal voucher's.
    virtual std::vector<masters::AccountRef> HeaderAccounts() const;
    std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const override;
    virtual void ShownVoucher(const vouchers::Voucher&) {}
    virtual std::optional<vouchers::Voucher> LoadDoc(long file1Id);
    // The checks before a save: false after the refusal's box.
    virtual bool CheckDoc(vouchers::Voucher& v);
    virtual billwise::Plan PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                                   const vouchers::Voucher& v);
    virtual void WriteDoc(const document::DocFiles& files, const document::DocScope& scope,
                          vouchers::Voucher& v, const billwise::Plan& steps);
    virtual void RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                           const vouchers::Voucher& v);
    virtual bool LocksEditing() const { return shown_.tiedBill > 0; }
    virtual void WarnTiedEdit();
    // False ends the delete.
    virtual bool ConfirmTiedDelete();
    // The window's layout, with a control beside the header account and one above the grid.
    void SetVoucherLayout(ui::Control& besideAccount, ui::Control* aboveGrid);

private:
    void Prepare() override;
    bool AcceptHeader(const masters::AccountRef& a) override;
    void EndEntry() override { Fg.CancelEdit(); }
    void ClearEntry() override;
    void ForgetShown() override { shown_ = {}; }
    void ShowEntry(long file1Id) override;
    bool CheckEntry() override;
    std::optional<SavedEntry> WriteEntry() override;
    void RemoveEntry() override;
    bool MayEdit() override;
    State EditState() const override { return LocksEditing() ? State::Locked : State::Editing; }
    void WarnLockedEdit() override { WarnTiedEdit(); }
    bool ConfirmDelete() override { return ConfirmTiedDelete(); }
    double PrintAmount() const override;
    void ApplyState(State s) override;

    void FillLists();
    void ShowDoc(const vouchers::Voucher& v);
    void ShowLine(int row, const vouchers::VoucherLine& l);
    void AddTrailingLine();
    int LastLine() const { return Fg.Rows() - 2; }
    bool OnALine(long actId) const;
    void SetEffect(const std::string& effect);
    int FixedSideIndex() const;
    void CalcTotal();
    bool ChkLine(int row);
    void DelGridRow(int row);
    void RemoveEmptiedLine(int row);

    // A line's account typed by code or by name: found, checked, written.
    std::optional<masters::AccountRef> FindLineAccount(const std::string& text, bool byName) const;
    bool LineAccountValid(int row, const std::string& text, bool byName);
    void LineAccountTyped(int row, const std::string& text, bool byName);
    void LineAccountWrite(int row, const masters::AccountRef& a, bool fromName);
    void UnderAccountWrite(int row, const masters::AccountRef* a);
    void Grid_KeyPress(int& KeyAscii);
    bool OnAnotherLine(long actId, int row) const;
    std::string DefaultEffect() const { return setup_.fixedEffect.empty() ? "2" : setup_.fixedEffect; }

    std::string effect_ = "2";
    vouchers::Voucher shown_;  // the voucher as loaded: saved account, effect, tie
    vouchers::Voucher entry_;  // the voucher a save checked and writes
    int lastRow_ = 1;
};
