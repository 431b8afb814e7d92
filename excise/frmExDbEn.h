/*
 * Declares a document window whose controls are public members and whose state is three private
 * fields. The base class calls the overrides to find, number and show entries, while the buttons
 * lead to the private click methods. ShowExDebitEntry and Doc are the two directions between boxes
 * and entry, so a field added to one belongs in the other as well.
 */
#pragma once
// "Excise Debit Entry": duty paid out of the excise credit and the PLA for a
// range of sale documents; the entry as typed, the range not looked up.
#include "document/core/DocFrame.h"
#include "excise/DebitEntry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmExDbEn : public DocFrame {
public:
    frmExDbEn();

    KV_CONTROL(ui::Frame, fraDoc, "");
    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblFrom, "From Doc");
    KV_CONTROL(ui::TextBox, txtFrDocPref);
    KV_CONTROL(ui::TextBox, txtFrDocNo);
    KV_CONTROL(ui::DatePicker, DTPFrDate);
    KV_CONTROL(ui::Label, lblTo, "To Doc");
    KV_CONTROL(ui::TextBox, txtToDocPref);
    KV_CONTROL(ui::TextBox, txtToDocNo);
    KV_CONTROL(ui::DatePicker, DTPToDate);
    KV_CONTROL(ui::Frame, fraExcise, "Excise");
    KV_CONTROL(ui::Label, lblExcise, "Excise Duty");
    KV_CONTROL(ui::TextBox, txtExcise);
    KV_CONTROL(ui::Label, lblEcess, "Education Cess");
    KV_CONTROL(ui::TextBox, txtEcess);
    KV_CONTROL(ui::Label, lblHecess, "S and H Edu Cess");
    KV_CONTROL(ui::TextBox, txtHecess);
    KV_CONTROL(ui::Frame, fraPLA, "PLA");
    KV_CONTROL(ui::Label, lblPLAExd, "Excise Duty");
    KV_CONTROL(ui::TextBox, txtPLAExd);
    KV_CONTROL(ui::Label, lblPLAEcess, "Education Cess");
    KV_CONTROL(ui::TextBox, txtPLAEcess);
    KV_CONTROL(ui::Label, lblPLAHecess, "S and H Edu Cess");
    KV_CONTROL(ui::TextBox, txtPLAHecess);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

    // The entry on screen (its Ex1Id), 0 for none.
    long HeldKey() const { return key_; }

protected:
    void Form_Load() override;

private:
    void ResetExDebitEntry();
    document::DocControls FrameControls() override;
    // The next number and the lookup both depend on the prefix and on the open company's new and
    // old ids.
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool ShowSaved(long key) override;
    void NumberEmptied() override;
    // A new entry starts from the same state as an idle window; NewStarted then marks it as new.
    void ClearForNew() override { ResetExDebitEntry(); }
    void NewStarted() override;
    // Fills the boxes and takes over both keys, but leaves the state to the caller.
    void ShowExDebitEntry(const excise::DebitEntry& e);
    excise::DebitEntry Doc() const;
    void SaveExDebitEntry();
    void Edit_Click();
    void Delete_Click();
    void Search_Click();
    void Cancel_Click();
    // Rewrites only the prefix and number boxes; other edits stay.
    bool ShowStoredNumber();

    long key_ = 0;
    // The PLAId of the entry's payment row, 0 when it has none.
    long plaKey_ = 0;
    // Takes precedence over key_ in Doc: while it is true the entry is saved with key 0.
    bool newEntry_ = false;
};
