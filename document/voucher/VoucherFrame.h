#pragma once
// The frame every account voucher window is built on: prefix, number and
// series, the date, the header account's code and name boxes with its
// balance, the amount and narration, the nine buttons, the window states and
// the steps of New, Edit, Delete, Search, Print and Save around the
// document's own load, check, write and delete. A window on the frame adds
// its own controls (an account line grid, the notes counted, a cheque) and
// the hooks of its document. VoucherFrame brings the common controls; a
// window with controls of its own names and order stands on VoucherKindFrame
// and hands them over.
#include <array>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocFrame.h"
#include "document/core/DocState.h"
#include "document/core/SaveRunner.h"
#include "document/voucher/Voucher.h"
#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"

struct FrameSetup {
    int docId = 0;
    std::string caption;
    std::string searchForm = "frmSearchVchrWP";
    // Empty: the kind prints nothing; Print only puts the number back.
    std::string printForm = "RptVoucherWP";
    // The series buttons, and PageUp and PageDown in the prefix.
    bool series = true;
    // How the number row acts (Unasked: a number not found starts a new voucher without the question).
    NumberRowPreset numberRow = NumberRowPreset::Plain();
    std::string newQuestion = "Do you want to add new voucher?", newTitle = "New Voucher";
    std::string deleteQuestion = "Are you sure to delete this Voucher?";
    series::SeriesTexts seriesTexts = {.noneTitle = "Search Cash Deposit"};
    bool savedMessage = true;
    std::string savedText = "Voucher Saved.";
    // The voucher shown or saved becomes the working context's current one, for a print.
    bool makesCurrent = true;
    // The search hands the chosen key to this window as its Parent.
    bool searchParent = false;
    // The header code box keeps the code as typed instead of the stored one.
    bool keepTypedCode = false;
    // Added to the close question's buttons (vbDefaultButton2: No preselected).
    int closeDefault = 0;
    // The window's place and size in twips.
    int left = 0, top = 500, width = 11910, height = 6480;
    // The date is fitted into the year as it is left (else only as the voucher is saved).
    bool fitDateOnLeave = true;
    // The title over "Voucher Deleted."; none: the program's.
    std::optional<std::string> deletedTitle;
};

// The window's controls the voucher frame works with.
struct VoucherControls {
    ui::TextBox* prefix = nullptr;
    ui::TextBox* number = nullptr;
    ui::CommandButton* up = nullptr;
    ui::CommandButton* down = nullptr;
    ui::DatePicker* date = nullptr;
    // The amount box the frame keeps to amounts; none where the window keeps its own.
    ui::TextBox* amount = nullptr;
    ui::TextBox* narration = nullptr;
    ui::Label* balance = nullptr;
    // New, Edit, Delete, Search, Print, Save & Print, Save, Cancel, Close.
    std::array<ui::CommandButton*, 9> buttons{};
};

// What a document's write gives back to the frame.
struct SavedEntry {
    long key = 0;
    long docNo = 0;
    double amount = 0;
};

class VoucherKindFrame : public DocFrame, public EntryWindow {
public:
    // The voucher shown; the search writes its choice here.
    long lngFile1Id = 0;
    // Set by a save that went through (Save & Print reads it).
    bool Saved() const { return saved_; }

    bool SetMember(std::string_view name, long value) override;
    // "LoadVoucher": shows the voucher of that key, whether the window was open
    // or not, unless a voucher is being added or edited.
    bool Call(std::string_view method, long a, long b) override;
    void LoadVoucher(long file1Id);

protected:
    enum { btnNew, btnEdit, btnDelete, btnSearch, btnPrint, btnSavePrint, btnSave, btnCancel, btnClose };

    VoucherKindFrame(std::string formName, FrameSetup setup);

    // The controls, handed over once they exist.
    void SetVoucherControls(const VoucherControls& c);
    const FrameSetup& Setup() const { return frame_; }
    // The window's constructor hands over the header account's boxes once its
    // own controls exist; further header fields follow the state as they do.
    void SetHeaderAccount(ui::TextBox& code, ui::ComboBox& name,
                          std::initializer_list<ui::Control*> fields = {});

    void Form_Load() override;
    // The open files and scope, for the units.
    document::DocFiles Files() const;
    document::DocScope Scope() const;
    // The balance caption of an account at the voucher date; empty when it cannot be read.
    std::string Balance(long actId) const;
    // The key, prefix and number of the voucher shown go into the boxes; the
    // window then fills the rest and goes to Viewing.
    void Showing(long key, const std::string& docPref, long docNo);
    // The prefix and number of the voucher shown go back into their boxes.
    void PutBackNumber() override;
    void ClearSaved() { saved_ = false; }
    void ShowPrintDialog();
    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    void ResetVchr();

    // ---- the document's hooks ----
    // The numbers of the kind's series; the account vouchers' by default.
    virtual std::string DefaultPrefix() const;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    virtual std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const;
    // Once, when the window loads: its lists and grid.
    virtual void Prepare() {}
    // The header account of a code or a name; the window's own choice of accounts.
    virtual std::optional<masters::AccountRef> FindHeader(std::string_view text, bool byCode) const = 0;
    // False refuses a header account after the window's own box.
    virtual bool AcceptHeader(const masters::AccountRef&) { return true; }
    // After the header account was taken or emptied.
    virtual void HeaderChanged() {}
    // Before the window is cleared (an open cell editor closes).
    virtual void EndEntry() {}
    // The window's own fields cleared for a reset or a new voucher.
    virtual void ClearEntry() {}
    // The voucher the window holds is forgotten.
    virtual void ForgetShown() {}
    // After a reset and a new voucher started.
    virtual void Cleared() {}
    // The window's own controls follow a new state, before StateChanged.
    virtual void ApplyState(State) {}
    // After a state change.
    virtual void StateChanged() {}
    // Loads and shows a voucher; may throw.
    virtual void ShowEntry(long file1Id) = 0;
    // The checks before a save: false after the refusal's box.
    virtual bool CheckEntry() = 0;
    // Writes what CheckEntry accepted; nothing when the user backed out. May throw.
    virtual std::optional<SavedEntry> WriteEntry() = 0;
    virtual void RemoveEntry() = 0;
    // The boxes of a failed save or delete, behind FailurePrefix.
    virtual std::string FailurePrefix() const { return "(Saving): "; }
    virtual SaveBoxes FailureBoxes() const { return {.goneTitle = "Informative message"}; }
    virtual std::string DeletePrefix() const { return FailurePrefix(); }
    virtual SaveBoxes DeleteBoxes() const { return FailureBoxes(); }
    // A step of the series found no voucher.
    virtual void SeriesEnded(series::Step s);
    // Search: the kind's search window, and the voucher chosen shown.
    virtual void SearchVoucher();
    // Edit and Delete: the user's right.
    virtual bool MayEditDelete();
    // Edit only: false after the window's refusal.
    virtual bool MayEdit() { return true; }
    virtual State EditState() const { return State::Editing; }
    virtual void StartEdit() {}
    // Said when an edit starts locked to the amounts.
    virtual void WarnLockedEdit() {}
    // False ends the delete.
    virtual bool ConfirmDelete() { return true; }
    virtual double PrintAmount() const;
    virtual void PrintVoucher();

private:
    void TakeHeaderAccount(const masters::AccountRef& a);
    void ClearHeaderAccount();
    bool HeaderByCode();
    bool HeaderByName();
    bool ShowSaved(long key) override;
    void NumberEmptied() override;
    bool NewRefused() override;
    void ClearForNew() override;
    void NewStarted() override;
    void Edit_Click();
    void Delete_Click();
    void Print_Click();
    bool Save();

    const FrameSetup frame_;
    VoucherControls c_;
    ui::TextBox* code_ = nullptr;
    ui::ComboBox* name_ = nullptr;
    bool saved_ = false;
};

class VoucherFrame : public VoucherKindFrame {
public:
    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    ui::ControlArray<ui::TextBox> txtDocNo{this, "txtDocNo", 2};
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblAmount, "Amount :");
    KV_CONTROL(ui::TextBox, txtAmt);
    KV_CONTROL(ui::Label, lblNarration, "Narration :");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblBal, "Balance :");
    KV_CONTROL(ui::Label, lblBalance);
    ui::ControlArray<ui::CommandButton> cmdVchr{this, "cmdVchr", 9};

protected:
    VoucherFrame(std::string formName, FrameSetup setup);

    // Puts controls of the window right after a control of the frame in the tab order.
    void TabAfter(ui::Control& anchor, std::initializer_list<ui::Control*> controls);
    // The rows every voucher window starts and ends with.
    ui::layout::Node NumberRow();
    ui::layout::Node ButtonRow();
};
