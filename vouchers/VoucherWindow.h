#pragma once
// The window core every account voucher window shares: prefix, number and
// series, the header account with its effect and amount, the account line
// grid with its trailing empty line, the balance captions, the total, the
// window states, the checks, and Save, Edit, Delete, Search and Print. A
// voucher window is this core with its kind's setup.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"
#include "vouchers/Voucher.h"

// The one box of a failed voucher save or delete: the lock clash, a voucher
// deleted by another desk, or the error.
void ShowVoucherFailure(const std::exception& e);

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
    // A number not found starts a new voucher without the question.
    bool askNewVoucher = true;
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
};

class VoucherWindow : public ui::Form, public EntryWindow {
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

    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    ui::ControlArray<ui::TextBox> txtDocNo{this, "txtDocNo", 2};
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblAccount, "Account :");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::ComboBox, cmbCrDr);
    KV_CONTROL(ui::Label, lblAmount, "Amount :");
    KV_CONTROL(ui::TextBox, txtAmt);
    KV_CONTROL(ui::Label, lblNarration, "Narration :");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblBal, "Balance :");
    KV_CONTROL(ui::Label, lblBalance);
    KV_CONTROL(ui::Label, lblTot, "Total :");
    KV_CONTROL(ui::Label, lblTotal);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbAct);
    KV_CONTROL(ui::ComboBox, cmbUnderAct);
    ui::ControlArray<ui::CommandButton> cmdVchr{this, "cmdVchr", 9};

    // The voucher shown; the search writes its choice here.
    long lngFile1Id = 0;
    // Set by a save that went through (Save & Print reads it).
    bool Saved() const { return saved_; }

    bool SetMember(std::string_view name, long value) override;
    // "LoadVoucher": shows the voucher of that key, whether the window was open or not.
    bool Call(std::string_view method, long a, long b) override;
    void LoadVoucher(long file1Id);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    const VoucherSetup setup_;
    enum class State { Idle, Viewing, New, Editing, Locked };
    State CurrentState() const { return state_; }
    const vouchers::Voucher& Shown() const { return shown_; }
    vouchers::Voucher Doc() const;

    // Hooks of the kinds; each default is the journal voucher's.
    virtual std::vector<masters::AccountRef> HeaderAccounts() const;
    virtual std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const;
    // After the header account was taken or emptied.
    virtual void HeaderChanged() {}
    // After a state change, a reset and a voucher shown.
    virtual void StateChanged() {}
    virtual void Cleared() {}
    virtual void ShownVoucher(const vouchers::Voucher&) {}
    // The checks before a save: false after the refusal's box.
    virtual std::optional<vouchers::Voucher> LoadDoc(long file1Id);
    virtual bool CheckDoc(vouchers::Voucher& v);
    virtual billwise::Plan PlanDoc(vouchers::VoucherBooks& b, const vouchers::Voucher& v);
    virtual void WriteDoc(vouchers::VoucherBooks& b, vouchers::Voucher& v, const billwise::Plan& steps);
    virtual void RemoveDoc(vouchers::VoucherBooks& b, const vouchers::Voucher& v);
    virtual void ShowFailure(const std::exception& e) { ShowVoucherFailure(e); }
    virtual void PrintVoucher();
    void ShowPrintDialog();
    // Edit and Delete: the user's right, then the tie's warning or question.
    virtual bool MayEditDelete();
    virtual bool LocksEditing() const { return shown_.tiedBill > 0; }
    virtual void WarnTiedEdit();
    // False ends the delete.
    virtual bool ConfirmTiedDelete();
    // The core's layout, with a control beside the header account and one above the grid.
    void SetVoucherLayout(ui::Control& besideAccount, ui::Control* aboveGrid);
    // The prefix and number of the voucher shown go back into their boxes.
    void PutBackNumber();
    void ClearSaved() { saved_ = false; }

private:
    void SetState(State s);
    void ResetVchr();
    void FillLists();
    void ShowVoucher(const vouchers::Voucher& v);
    void ShowLine(int row, const vouchers::VoucherLine& l);
    void AddTrailingLine();
    int LastLine() const { return Fg.Rows() - 2; }
    bool OnALine(long actId) const;
    void SetEffect(const std::string& effect);
    void CalcTotal();
    bool ChkLine(int row);
    void DelGridRow(int row);
    std::string Balance(long actId) const;

    void ProposeNumber();
    void LookUpNumber();
    void TakeHeaderAccount(const masters::AccountRef& a);
    bool HeaderByCode();
    bool HeaderByName();
    void LineAccountWrite(int row, const masters::AccountRef& a, bool fromName);
    void UnderAccountWrite(int row, const masters::AccountRef* a);
    void Grid_KeyPress(int& KeyAscii);

    void New_Click();
    void Edit_Click();
    void Delete_Click();
    void Search_Click();
    void Print_Click();
    bool Save();
    bool OnAnotherLine(long actId, int row) const;
    std::string DefaultEffect() const { return setup_.fixedEffect.empty() ? "2" : setup_.fixedEffect; }

    vouchers::VoucherBooks Books() const;

    series::SeriesWalk walk_;
    State state_ = State::Idle;
    std::string effect_ = "2";
    vouchers::Voucher shown_;  // the voucher as loaded: saved account, effect, tie
    bool saved_ = false;
    int lastRow_ = 1;
};
