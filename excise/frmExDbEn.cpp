/*
 * Runs the entry window for an excise debit entry: it fills the boxes from a stored entry, gathers
 * them back into one, and calls the excise functions to check, save and delete it. The DocFrame
 * base drives the number row through the overrides, which look numbers up and show what is found.
 * key_ says which entry is held and newEntry_ whether a save adds or rewrites, so the two must be
 * kept in step. After a save, delete or cancel the boxes are cleared first and the defaults set
 * afterwards.
 */
#include "excise/frmExDbEn.h"

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

// The cast drops a fraction: 12.9 becomes 12.
long Whole(const TextBox& box) { return static_cast<long>(kv::Val(box.Text())); }

std::string Plain(double v) { return kv::NumberToText(v); }

// Setting the code to 0 swallows the key. Backspace and Return are let through, so correcting and
// leaving the box still work.
void DigitsOnly(int& KeyAscii) {
    if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn))
        KeyAscii = 0;
}

}  // namespace

frmExDbEn::frmExDbEn() : DocFrame("frmExDbEn") {
    SetCaption("Excise Debit Entry");
    SetKeyPreview(true);
    for (TextBox* box : {&TxtDocPrefix, &txtFrDocPref, &txtToDocPref}) box->SetMaxLength(20);
    TxtDocPrefix.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    SetNumberRow(TxtDocPrefix, TxtDocNo,
                 {.preset = NumberRowPreset::Unasked(),
                  .nextFailure = {.code = "(Validating) ", .title = "Information Message"},
                  .findFailure = {.code = "(Validating) ", .title = "Information Message"}});
    for (TextBox* box : {&TxtDocNo, &txtFrDocNo, &txtToDocNo}) {
        box->KeyPress = DigitsOnly;
        box->GotFocus = [box] { SelectAllText(*box); };
    }
    // A date outside the working year is moved into it instead of holding the user in the box.
    DTPDate.Validate = [this](bool&) {
        DTPDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, DTPDate.Value()));
    };
    // Cancel and Close leave the box they take the focus from unchecked.
    CmdCancel.SetCausesValidation(false);
    CmdClose.SetCausesValidation(false);

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblPrefix, TxtDocPrefix), layout::Field(lblNo, TxtDocNo),
                     layout::Field(lblDate, DTPDate)}),
        layout::Row(
            {layout::Field(lblFrom, txtFrDocPref), layout::Item(txtFrDocNo), layout::Item(DTPFrDate)}),
        layout::Row({layout::Field(lblTo, txtToDocPref), layout::Item(txtToDocNo), layout::Item(DTPToDate)}),
        layout::Row({layout::Framed(fraExcise,
                                    {layout::Field(lblExcise, txtExcise), layout::Field(lblEcess, txtEcess),
                                     layout::Field(lblHecess, txtHecess)}),
                     layout::Framed(fraPLA, {layout::Field(lblPLAExd, txtPLAExd),
                                             layout::Field(lblPLAEcess, txtPLAEcess),
                                             layout::Field(lblPLAHecess, txtPLAHecess)})}),
        layout::Buttons({layout::Item(CmdNew), layout::Item(CmdEdit), layout::Item(CmdDelete),
                         layout::Item(CmdSave), layout::Item(CmdSearch), layout::Item(CmdCancel),
                         layout::Item(CmdClose)}),
    }));

    CmdNew.Click = [this] {
        NewDoc();
        // Set after NewDoc, because ResetExDebitEntry, which serves as the ClearForNew step, turns
        // the flag off.
        newEntry_ = true;
    };
    CmdSave.Click = [this] { SaveExDebitEntry(); };
    CmdEdit.Click = [this] { Edit_Click(); };
    CmdDelete.Click = [this] { Delete_Click(); };
    CmdSearch.Click = [this] { Search_Click(); };
    CmdCancel.Click = [this] { Cancel_Click(); };
    CmdClose.Click = [this] {
        CloseAsked("Are you sure to Quit?", vbYesNo + vbDefaultButton2 + vbQuestion, "Question");
    };
}

void frmExDbEn::Form_Load() {
    Move(1000, 1000, 7275, 4170);
    ClearDisableControls(*this);
    ResetExDebitEntry();
    DTPDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, kv::Date::Today()));
}

// Back to the idle state with the default prefix. key_ is not touched here: NewStarted and
// Cancel_Click set it to 0 themselves.
void frmExDbEn::ResetExDebitEntry() {
    plaKey_ = 0;
    fraDoc.SetEnabled(true);
    SetState(State::Idle);
    newEntry_ = false;
    try {
        // A failed lookup is only reported; the window stays usable and a prefix can be typed.
        TxtDocPrefix.SetText(excise::DefaultDebitPrefix(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Set Default ", e, "Information Message");
    }
}

document::DocControls frmExDbEn::FrameControls() { return document::BillControls(*this); }

long frmExDbEn::NextNumber(std::string_view prefix) const {
    return excise::NextDebitEntryNo(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId, prefix);
}

long frmExDbEn::FindNumber(std::string_view prefix, long docNo) const {
    return excise::FindDebitEntry(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId, prefix, docNo);
}

// Returns true on every path. A failed load is reported and ends here, before the state changes to
// Viewing.
bool frmExDbEn::ShowSaved(long key) {
    try {
        if (const auto e = excise::LoadDebitEntry(Ctx().cnTrn, key)) ShowExDebitEntry(*e);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating) ", e, "Information Message");
        return true;
    }
    SetState(State::Viewing);
    return true;
}

void frmExDbEn::NumberEmptied() {
    // The boxes are emptied first; the other way round, the default prefix set by the reset would
    // be wiped again.
    ClearForm(*this);
    ResetExDebitEntry();
}

void frmExDbEn::NewStarted() {
    // The entry held before must be let go, or HeldKey would still name it while a new one is
    // typed.
    key_ = 0;
    DTPDate.SetFocus();
    newEntry_ = true;
}

void frmExDbEn::ShowExDebitEntry(const excise::DebitEntry& e) {
    key_ = e.head.key;
    TxtDocPrefix.SetText(kv::Trim(e.head.docPref));
    TxtDocNo.SetText(std::to_string(e.head.docNo));
    DTPDate.SetValue(e.head.docDate);
    txtExcise.SetText(Plain(e.excise.ex));
    txtEcess.SetText(Plain(e.excise.et));
    txtHecess.SetText(Plain(e.excise.he));
    txtFrDocPref.SetText(e.frDocPref);
    txtToDocPref.SetText(e.toDocPref);
    txtFrDocNo.SetText(std::to_string(e.frDocNo));
    txtToDocNo.SetText(std::to_string(e.toDocNo));
    DTPFrDate.SetValue(e.frDate);
    DTPToDate.SetValue(e.toDate);
    // Kept so that Doc can hand the same PLA row back when the entry is saved.
    plaKey_ = e.plaId;
    if (e.plaId > 0) {
        txtPLAExd.SetText(Plain(e.pla.ex));
        txtPLAEcess.SetText(Plain(e.pla.et));
        txtPLAHecess.SetText(Plain(e.pla.he));
    }
}

// Gathers the boxes into an entry without checking them; CheckDebitEntry does that in
// SaveExDebitEntry. A new entry gets key 0 even if key_ still holds another one.
excise::DebitEntry frmExDbEn::Doc() const {
    excise::DebitEntry e;
    e.head.docId = excise::kDebitEntry;
    e.head.key = newEntry_ ? 0 : key_;
    e.head.isNew = newEntry_;
    e.head.docPref = TxtDocPrefix.Text();
    e.head.docNo = Whole(TxtDocNo);
    e.head.docDate = DTPDate.Value();
    e.frDocPref = txtFrDocPref.Text();
    e.toDocPref = txtToDocPref.Text();
    e.frDocNo = Whole(txtFrDocNo);
    e.toDocNo = Whole(txtToDocNo);
    e.frDate = DTPFrDate.Value();
    e.toDate = DTPToDate.Value();
    // The values go in by position as ex, et, he, so the boxes must keep this order here and in
    // the next line.
    e.excise = {kv::Val(txtExcise.Text()), kv::Val(txtEcess.Text()), kv::Val(txtHecess.Text())};
    e.pla = {kv::Val(txtPLAExd.Text()), kv::Val(txtPLAEcess.Text()), kv::Val(txtPLAHecess.Text())};
    e.plaId = plaKey_;
    return e;
}

// Fits the date, gathers the boxes, checks them and saves. A refusal or a failed save returns
// early with the boxes untouched; only a successful save clears the window for the next entry.
void frmExDbEn::SaveExDebitEntry() {
    // Fitted again, since the save must not rely on the date box having been validated.
    DTPDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, DTPDate.Value()));
    excise::DebitEntry e = Doc();
    if (TxtDocNo.Text().empty()) e.head.docNo = 0;
    if (!Passes(*this, excise::CheckDebitEntry(e))) return;
    // Rolled back on a failure: the entry stays on screen for another try.
    if (!RunSave(*this, "(Saving): ", key_,
                 [&] { excise::SaveDebitEntry(Ctx().cnTrn, document::CurrentDocScope(), e); },
                 {.goneTitle = "Informative message"}))
        return;
    // The save step works on e by reference, so the key is read from it only after the step has
    // succeeded.
    key_ = e.head.key;
    MsgBox("Excise Debit Entry is Saved", vbInformation, "Information Message");
    ClearDisableControls(*this);
    ClearForm(*this);
    ResetExDebitEntry();
    TxtDocPrefix.SetFocus();
}

// The stored prefix and number of the held entry back in their boxes; false when it is gone.
bool frmExDbEn::ShowStoredNumber() {
    // With no entry held the database is not asked. A failed load throws, and each caller catches
    // it under its own message title.
    const auto e = key_ > 0 ? excise::LoadDebitEntry(Ctx().cnTrn, key_) : std::nullopt;
    if (!e) return false;
    TxtDocPrefix.SetText(e->head.docPref);
    TxtDocNo.SetText(std::to_string(e->head.docNo));
    return true;
}

// The held entry becomes editable. With newEntry_ off, Doc passes key_ on, so the save rewrites
// this entry instead of adding one.
void frmExDbEn::Edit_Click() {
    if (!AskStartEdit()) return;
    EnableControls(*this);
    SetState(State::Editing);
    DTPDate.SetFocus();
    newEntry_ = false;
    try {
        // Prefix and number typed over since the entry was shown are put back, so the boxes name
        // the entry that key_ holds.
        ShowStoredNumber();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Command) ", e, "Information Message");
    }
}

// The stored number is shown first, so that the user confirms the entry that key_ will delete and
// not a number typed meanwhile. A failed load stops here; then come the password, the question and
// the delete.
void frmExDbEn::Delete_Click() {
    try {
        ShowStoredNumber();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Deleting) ", e, "Information Message");
        return;
    }
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    if (MsgBox("Are you sure to delete the Excise Debit Entry?", vbYesNo + vbQuestion) != vbYes) return;
    if (!RunSave(*this, "(Deleting) ", key_, [&] { excise::DeleteDebitEntry(Ctx().cnTrn, key_); },
                 {.box = LibraryBox("Information Message"), .goneTitle = "Information Message"}))
        return;
    ClearForm(*this);
    ClearDisableControls(*this);
    ResetExDebitEntry();
    TxtDocPrefix.SetFocus();
}

void frmExDbEn::Search_Click() {
    try {
        if (key_ > 0) ShowStoredNumber();
        newEntry_ = false;
        GetForm("frmSrchDbEnt").Show(vbModal);
        // Without a positive selection key_ stays as it was, and the entry held before the search
        // is loaded again.
        if (Ctx().lngSelId > 0) key_ = Ctx().lngSelId;
        const auto e = key_ > 0 ? excise::LoadDebitEntry(Ctx().cnTrn, key_) : std::nullopt;
        // Nothing held, or the entry is gone: only the number is emptied, and the user starts
        // again at the prefix.
        if (!e) {
            TxtDocNo.SetText("");
            TxtDocPrefix.SetFocus();
            return;
        }
        ShowExDebitEntry(*e);
        SetState(State::Viewing);
        // Shown by the search, the entry offers no New.
        CmdNew.SetEnabled(false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Searching) ", e, "Information Message");
    }
}

// Drops both keys before the boxes are cleared, so that nothing typed next is tied to the old
// entry. Nothing is written to the database.
void frmExDbEn::Cancel_Click() {
    key_ = 0;
    plaKey_ = 0;
    ClearForm(*this);
    ClearDisableControls(*this);
    ResetExDebitEntry();
    TxtDocPrefix.SetFocus();
    newEntry_ = false;
}
