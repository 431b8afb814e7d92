/*
 * Runs the life of a voucher window: it wires the controls it is handed to the steps of new, edit,
 * delete, search, print and save, and leaves the document's own loading, checking and writing to
 * virtual hooks. The key of the voucher shown is the shared state: loading sets it, a reset zeroes
 * it, and the search and other windows may write it from outside. A save runs from the checks
 * through the guarded write to a full reset, so what a following print needs is left in the
 * working context. Controls must be handed over before the header account's boxes, because the
 * header list takes in the date and narration controls.
 */
#include "document/voucher/VoucherFrame.h"

#include "document/core/DocContext.h"
#include "document/core/DocScope.h"
#include "document/core/DocStateView.h"
#include "document/core/Refusal.h"
#include "document/voucher/RptVoucherWP.h"
#include "document/voucher/frmSearchVchr.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/AmountLimits.h"
#include "rules/SaveFailure.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"

using namespace ui;
using masters::AccountRef;

namespace {

// Setting the key code to 0 swallows the keystroke, so the apostrophe does not reach the box.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string Amount(double v) { return FormatDec(v, 2); }

}  // namespace

// The base is built before frame_, so the series texts are copied out of setup while it is still
// whole; only then is setup moved. The callbacks reach through c_, whose pointers are null until
// SetVoucherControls has run, so the series must not be walked before that.
VoucherKindFrame::VoucherKindFrame(std::string formName, FrameSetup setup)
    : DocFrame(std::move(formName), {.read = [this] { return SeriesRows(c_.prefix->Text()); },
                                     .numberShown = [this] { return c_.number->Text(); },
                                     .show = [this](long key) { LoadVoucher(key); },
                                     .none = [this](series::Step s) { SeriesEnded(s); },
                                     .texts = setup.seriesTexts}),
      frame_(std::move(setup)) {
    openOnEntry_ = true;
    SetCaption(frame_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
}

void VoucherKindFrame::SetVoucherControls(const VoucherControls& c) {
    c_ = c;
    // The order is that of the btnNew to btnClose enum, which also indexes c_.buttons; a caption
    // moved here without the enum would label the wrong action.
    const char* captions[] = {"&New",  "&Edit",   "&Delete", "Sea&rch", "&Print", "S&a&ve && Print",
                              "&Save", "&Cancel", "C&lose"};
    for (int i = 0; i < 9; ++i) c_.buttons[i]->SetCaption(captions[i]);
    // Without this a header code that fails its Validate would hold the focus, and the user could
    // neither cancel nor close the window.
    c_.buttons[btnCancel]->SetCausesValidation(false);
    c_.buttons[btnClose]->SetCausesValidation(false);
    c_.balance->SetTag("val");
    if (!frame_.series)
        for (Control* b : std::initializer_list<Control*>{c_.up, c_.down}) b->SetVisible(false);

    c_.prefix->KeyPress = DropApostrophe;
    c_.prefix->SetMaxLength(20);
    c_.number->SetMaxLength(20);
    // Without a series PageUp and PageDown have nothing to walk.
    NumberRowPreset row = frame_.numberRow;
    // Overrides the preset on a copy, so a preset that has page keys loses them when the window
    // has no series.
    row.pageKeys = frame_.series;
    SetNumberRow(*c_.prefix, *c_.number,
                 {.preset = row,
                  .newQuestion = frame_.newQuestion,
                  .newTitle = frame_.newTitle,
                  .up = c_.up,
                  .down = c_.down});
    for (TextBox* t : {c_.prefix, c_.number}) t->GotFocus = [t] { SelectAllText(*t); };
    if (TextBox* amount = c_.amount) {
        amount->SetMaxLength(kAmountBoxLength);
        amount->KeyPress = [](int& KeyAscii) {
            // Character codes 46 to 57 pass, along with Backspace and Enter; the minus sign is 45,
            // just under the range, so a negative amount cannot be typed.
            if (!(KeyAscii >= '.' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
                KeyAscii = 0;
        };
        amount->GotFocus = [amount] { SelectAllText(*amount); };
        // Rewrites what was typed with two decimals. The cancel argument is left alone, so this
        // box does not hold the focus whatever it contains.
        amount->Validate = [amount](bool&) { amount->SetText(Amount(kv::Val(amount->Text()))); };
    }
    if (frame_.fitDateOnLeave)
        c_.date->Validate = [this](bool&) {
            c_.date->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, c_.date->Value()));
        };

    c_.buttons[btnNew]->Click = [this] { NewDoc(); };
    c_.buttons[btnEdit]->Click = [this] { Edit_Click(); };
    c_.buttons[btnDelete]->Click = [this] { Delete_Click(); };
    c_.buttons[btnSearch]->Click = [this] { SearchVoucher(); };
    c_.buttons[btnPrint]->Click = [this] { Print_Click(); };
    // By the time PrintVoucher runs, Save has already reset the window. The print therefore relies
    // on the key and the amount in words that Save put into the working context, which it does
    // when makesCurrent is set.
    c_.buttons[btnSavePrint]->Click = [this] {
        if (Save() && !frame_.printForm.empty()) PrintVoucher();
    };
    c_.buttons[btnSave]->Click = [this] { Save(); };
    // The reset comes first because it also puts the default prefix back into the box that then
    // gets the focus.
    c_.buttons[btnCancel]->Click = [this] {
        ResetVchr();
        walk_.Close();
        c_.prefix->SetFocus();
    };
    c_.buttons[btnClose]->Click = [this] {
        CloseAsked("Are you sure to quit?", vbYesNo + vbQuestion + frame_.closeDefault, "");
    };
}

// Stepping back past the start gives a full reset, with the idle state and the default prefix; any
// other step that finds nothing just clears the form.
void VoucherKindFrame::SeriesEnded(series::Step s) {
    ClearForm(*this);
    if (s == series::Step::Previous) ResetVchr();
}

// The controls are members of this class and are constructed after the base, so they are handed
// over in the body and not through the base constructor.
VoucherFrame::VoucherFrame(std::string formName, FrameSetup setup)
    : VoucherKindFrame(std::move(formName), std::move(setup)) {
    SetVoucherControls({.prefix = &txtDocNo(0),
                        .number = &txtDocNo(1),
                        .up = &cmdUp,
                        .down = &cmdDown,
                        .date = &dtpDate,
                        .amount = &txtAmt,
                        .narration = &txtRmk,
                        .balance = &lblBalance,
                        .buttons = {&cmdVchr(0), &cmdVchr(1), &cmdVchr(2), &cmdVchr(3), &cmdVchr(4),
                                    &cmdVchr(5), &cmdVchr(6), &cmdVchr(7), &cmdVchr(8)}});
}

// Call after SetVoucherControls: header_ copies the date and narration pointers out of c_ here,
// and they would be null earlier. Each Validate turns a refused account into Cancel, which keeps
// the focus in the box until the entry is corrected or emptied.
void VoucherKindFrame::SetHeaderAccount(TextBox& code, ComboBox& name,
                                        std::initializer_list<Control*> fields) {
    code_ = &code;
    name_ = &name;
    header_ = {c_.date, &code, &name, c_.narration};
    SetHeaderFields(fields);
    code.KeyPress = DropApostrophe;
    name.KeyPress = DropApostrophe;
    code.GotFocus = [&code] { SelectAllText(code); };
    name.GotFocus = [&name] { name.SetDroppedDown(true); };
    code.Validate = [this](bool& Cancel) { Cancel = !HeaderByCode(); };
    name.Validate = [this](bool& Cancel) { Cancel = !HeaderByName(); };
}

// Numbers the controls upwards from the anchor in the order given: with the anchor at 4, two
// controls get 5 and 6. The anchor must already have its final index.
void VoucherFrame::TabAfter(Control& anchor, std::initializer_list<Control*> controls) {
    int at = anchor.TabIndex();
    for (Control* c : controls) c->SetTabIndex(++at);
}

// Without a series the arrow buttons are left out of the row as well as hidden, so they take up no
// space.
layout::Node VoucherFrame::NumberRow() {
    if (!Setup().series)
        return layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                            layout::Stretch(), layout::Field(lblDate, dtpDate)});
    return layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                        layout::Item(cmdDown), layout::Item(cmdUp), layout::Stretch(),
                        layout::Field(lblDate, dtpDate)});
}

layout::Node VoucherFrame::ButtonRow() {
    return layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                            layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                            layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8))});
}

// Asked for anew at each use and not kept, so the units work with whatever files and scope are
// current at that moment.
document::DocFiles VoucherKindFrame::Files() const { return document::CurrentDocFiles(); }
document::DocScope VoucherKindFrame::Scope() const { return document::CurrentDocScope(); }

std::string VoucherKindFrame::DefaultPrefix() const {
    return vouchers::DefaultVoucherPrefix(Files(), Scope(), frame_.docId);
}

long VoucherKindFrame::NextNumber(std::string_view prefix) const {
    return vouchers::NextVoucherNo(Files(), Scope(), frame_.docId, prefix);
}

long VoucherKindFrame::FindNumber(std::string_view prefix, long docNo) const {
    return vouchers::FindVoucher(Files(), Scope(), frame_.docId, prefix, docNo);
}

std::vector<series::SeriesRow> VoucherKindFrame::SeriesRows(std::string_view prefix) const {
    return vouchers::VoucherSeries(Files(), Scope(), frame_.docId, prefix);
}

// Stores the key without loading anything; the caller has to ask for LoadVoucher to see the
// voucher. False means the name is not one this window knows.
bool VoucherKindFrame::SetMember(std::string_view name, long value) {
    if (name != "lngFile1Id") return false;
    lngFile1Id = value;
    return true;
}

// True means the method is known, not that the voucher was shown: a request that arrives during an
// entry is dropped and still answers true. The window is loaded first if need be, so that its
// lists and state exist before a voucher goes into it.
bool VoucherKindFrame::Call(std::string_view method, long a, long) {
    if (method != "LoadVoucher") return false;
    if (!Loaded()) Load();
    // A voucher being entered or changed is never replaced from outside.
    if (docState == State::Adding || docState == State::Editing || docState == State::Locked) return true;
    walk_.Close();
    LoadVoucher(a);
    return true;
}

// Prepare comes before the reset because the reset calls hooks that clear the window's own lists
// and grid.
void VoucherKindFrame::Form_Load() {
    Move(frame_.left, frame_.top, frame_.width, frame_.height);
    Prepare();
    ResetVchr();
    if (Ctx().lngOpenTrnId > 0) {
        const long key = Ctx().lngOpenTrnId;
        // The request is taken back before the load, so it is used once even if the load fails,
        // and the next window opened does not show the same voucher.
        Ctx().lngOpenTrnId = 0;
        LoadVoucher(key);
        walk_.Close();
    }
}

// A balance that cannot be read leaves the caption empty and does not stop the entry of the
// account.
std::string VoucherKindFrame::Balance(long actId) const {
    try {
        return vouchers::BalanceCaption(Files(), Scope(), actId, c_.date->Value());
    } catch (const std::exception&) {
        return "";
    }
}

document::DocControls VoucherKindFrame::FrameControls() {
    document::DocControls c{.number = {c_.prefix, c_.number},
                            .series = {c_.up, c_.down},
                            .newDoc = {c_.buttons[btnNew]},
                            .edit = {c_.buttons[btnEdit]},
                            .remove = {c_.buttons[btnDelete]},
                            .search = {c_.buttons[btnSearch]},
                            .print = {c_.buttons[btnPrint]},
                            .savePrint = {c_.buttons[btnSavePrint]},
                            .save = {c_.buttons[btnSave]},
                            .cancel = {c_.buttons[btnCancel]},
                            .close = {c_.buttons[btnClose]},
                            .header = header_};
    // A window that keeps its own amount box passes none, and a null pointer must not get into the
    // list.
    if (c_.amount) c.amount = {c_.amount};
    return c;
}

void VoucherKindFrame::StateShown(State s) {
    ApplyState(s);
    StateChanged();
}

// The account lives in the tags, the account key on the code box and the group key on the name
// box. The texts stay, so callers empty them where needed. The boxes are null until
// SetHeaderAccount has run.
void VoucherKindFrame::ClearHeaderAccount() {
    if (code_) code_->SetTag("");
    if (name_) name_->SetTag("");
    c_.balance->SetCaption("");
}

// Returns the window to idle with no voucher held. EndEntry goes first so that an open cell editor
// is closed before its contents are cleared. The default prefix is read last, after the clearing
// that would wipe it; if that read fails, the user sees a box and the window is still properly
// reset.
void VoucherKindFrame::ResetVchr() {
    EndEntry();
    if (name_) name_->SetText("");
    ClearDisableControls(*this);
    ClearForm(*this);
    ClearEntry();
    SetFormDates(*this);
    ClearHeaderAccount();
    lngFile1Id = 0;
    RememberNumber("", 0);
    ForgetShown();
    Cleared();
    SetState(State::Idle);
    try {
        c_.prefix->SetText(DefaultPrefix());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

// Code and name are both replaced by those of the account found, whichever of the two was typed.
// The balance is the one at the date now in the date box.
void VoucherKindFrame::TakeHeaderAccount(const AccountRef& a) {
    code_->SetTag(std::to_string(a.actId));
    code_->SetText(a.code);
    name_->SetText(a.name);
    name_->SetTag(std::to_string(a.grpId));
    c_.balance->SetCaption(Balance(a.actId));
}

// An empty code passes and leaves the account held as it is; emptying the name is what drops the
// account. A refusal by AcceptHeader shows no box here, since the hook has already shown its own.
bool VoucherKindFrame::HeaderByCode() {
    if (kv::Trim(code_->Text()).empty()) return true;
    const auto a = FindHeader(code_->Text(), true);
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(*code_);
        return false;
    }
    if (!AcceptHeader(*a)) return false;
    // Kept aside because TakeHeaderAccount overwrites the box with the stored code.
    const std::string typed = code_->Text();
    TakeHeaderAccount(*a);
    if (frame_.keepTypedCode) code_->SetText(typed);
    HeaderChanged();
    return true;
}

bool VoucherKindFrame::HeaderByName() {
    if (kv::Trim(name_->Text()).empty()) {
        code_->SetText("");
        ClearHeaderAccount();
        HeaderChanged();
        return true;
    }
    const auto a = FindHeader(name_->Text(), false);
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        return false;
    }
    if (!AcceptHeader(*a)) return false;
    TakeHeaderAccount(*a);
    HeaderChanged();
    return true;
}

// The number is remembered as well as shown, so that PutBackNumber can restore it after the user
// has typed something else into the boxes.
void VoucherKindFrame::Showing(long key, const std::string& docPref, long docNo) {
    RememberNumber(docPref, docNo);
    lngFile1Id = key;
    if (frame_.makesCurrent) Ctx().lngCurSpId = static_cast<std::int32_t>(key);
    c_.prefix->SetText(docPref);
    c_.number->SetText(std::to_string(docNo));
}

// Errors end here in a box, so callers carry on after a failed load and cannot tell it from a good
// one.
void VoucherKindFrame::LoadVoucher(long file1Id) {
    try {
        ShowEntry(file1Id);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

void VoucherKindFrame::PutBackNumber() { PutBackShown(lngFile1Id > 0); }

bool VoucherKindFrame::ShowSaved(long key) {
    LoadVoucher(key);
    return true;
}

void VoucherKindFrame::NumberEmptied() { ClearForm(*this); }

bool VoucherKindFrame::NewRefused() {
    c_.number->SetFocus();
    return false;
}

// Lighter than ResetVchr: it does not itself touch the prefix, the number, the date or the window
// state, which the new voucher goes on using.
void VoucherKindFrame::ClearForNew() {
    ClearEntry();
    if (name_) name_->SetText("");
    ClearHeaderAccount();
    ForgetShown();
    Cleared();
}

void VoucherKindFrame::NewStarted() { c_.date->SetFocus(); }

bool VoucherKindFrame::MayEditDelete() { return AskEditDelPassword(Ctx().intUserId); }

// Both permissions are asked before anything changes. The number is put back because the boxes may
// hold a number typed but not loaded, while the edit applies to the voucher shown. StartEdit runs
// before the state changes, so EditState can depend on what it found.
void VoucherKindFrame::Edit_Click() {
    if (!MayEditDelete() || !MayEdit()) return;
    walk_.Close();
    PutBackNumber();
    StartEdit();
    SetState(EditState());
    if (docState == State::Locked)
        WarnLockedEdit();
    else
        c_.date->SetFocus();
}

// Each refusal, and a delete that fails, returns before the reset and leaves the voucher on the
// window.
void VoucherKindFrame::Delete_Click() {
    if (!MayEditDelete()) return;
    PutBackNumber();
    if (!ConfirmDelete()) return;
    if (MsgBox(frame_.deleteQuestion, vbYesNo + vbQuestion + vbDefaultButton2, "Confirmation Message") !=
        vbYes)
        return;
    if (!RunSave(
            *this, DeletePrefix(), std::nullopt, [this] { RemoveEntry(); }, DeleteBoxes()))
        return;
    if (frame_.deletedTitle)
        MsgBox("Voucher Deleted.", vbInformation, *frame_.deletedTitle);
    else
        MsgBox("Voucher Deleted.", vbInformation);
    ResetVchr();
    // Read again after the delete, so that the walk does not step onto the voucher just removed.
    if (frame_.series) walk_.Reread();
    c_.prefix->SetFocus();
}

// lngFile1Id goes in as the voucher shown and comes out as the one chosen. Closing the search
// without a choice therefore reloads the voucher that was shown, or, if there was none, empties
// the number. The document kind is put into the context before the search window opens.
void VoucherKindFrame::SearchVoucher() {
    if (lngFile1Id > 0) PutBackNumber();
    Ctx().intCurDocId = static_cast<std::int16_t>(frame_.docId);
    Form& search = GetForm(frame_.searchForm);
    // A search window of another type gives null here and is simply not told its parent.
    if (auto* s = dynamic_cast<frmSearchVchr*>(&search); s && frame_.searchParent) s->Parent = this;
    search.Show(vbModal);
    if (lngFile1Id <= 0) {
        c_.number->SetText("");
        c_.prefix->SetFocus();
        return;
    }
    LoadVoucher(lngFile1Id);
    walk_.Close();
}

// The reference cast throws std::bad_cast when printForm names a window that is not an
// RptVoucherWP; a kind with another print window has to override PrintVoucher.
void VoucherKindFrame::ShowPrintDialog() {
    Ctx().intCurDocId = static_cast<std::int16_t>(frame_.docId);
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm(frame_.printForm));
    dialog.blnChqPrn = false;
    dialog.Show(vbModal);
}

// Needs an amount box: a window that handed over none must override this before it can print.
double VoucherKindFrame::PrintAmount() const { return kv::Val(c_.amount->Text()); }

// The amount in words is taken from the voucher on the window and must be in the context before
// the dialog opens.
void VoucherKindFrame::Print_Click() {
    PutBackNumber();
    if (frame_.printForm.empty()) return;
    Ctx().strAmtWords = AmtInWords(PrintAmount(), 0) + " Only";
    PrintVoucher();
}

void VoucherKindFrame::PrintVoucher() { ShowPrintDialog(); }

// True means the voucher was written and the window has been reset for the next one; on false the
// entry is still on the window.
bool VoucherKindFrame::Save() {
    EndEntry();
    // Cleared before the first check, so that an early return does not leave the result of the
    // previous save standing.
    saved_ = false;
    // Done here even where the date is fitted on leaving the box, because a save need not follow a
    // visit to that box.
    c_.date->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, c_.date->Value()));
    if (!CheckEntry()) return false;
    std::optional<SavedEntry> done;
    if (!RunSave(
            *this, FailurePrefix(), std::nullopt, [&] { done = WriteEntry(); }, FailureBoxes()))
        return false;
    // RunSave went through but WriteEntry gave nothing back: the user backed out, so nothing is
    // announced or cleared.
    if (!done) return false;
    saved_ = true;
    // The number written can differ from the one typed when another desk took it first, so it is
    // shown before the message appears and the reset clears it.
    c_.number->SetText(std::to_string(done->docNo));
    if (frame_.makesCurrent) {
        lngFile1Id = done->key;
        Ctx().lngCurSpId = static_cast<std::int32_t>(done->key);
        Ctx().strAmtWords = AmtInWords(done->amount, 0) + " Only";
    }
    if (frame_.savedMessage) MsgBox(frame_.savedText, vbInformation);
    ResetVchr();
    // ResetVchr has just zeroed the key; it is set again so that it still names the voucher saved
    // when Save & Print goes on to print.
    if (frame_.makesCurrent) lngFile1Id = done->key;
    c_.prefix->SetFocus();
    return true;
}
