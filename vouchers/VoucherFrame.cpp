/*
 * Runs the common life of a voucher window: number row, header account, states, and the new, edit,
 * delete, search, print and save buttons. Derived forms supply the entry itself through hooks such
 * as ShowEntry, CheckEntry, WriteEntry and RemoveEntry, while the setup in frame_ switches
 * features on or off. lngFile1Id holds the key of the voucher on display, 0 for none, and the
 * working context passes keys and amount words to other windows. The header account boxes must be
 * registered with SetHeaderAccount before the first reset.
 */
#include "vouchers/VoucherFrame.h"

#include "document/DocContext.h"
#include "document/DocScope.h"
#include "document/DocStateView.h"
#include "document/Refusal.h"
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
#include "vouchers/RptVoucherWP.h"
#include "vouchers/frmSearchVchr.h"

using namespace ui;
using masters::AccountRef;

namespace {

// A key code of 0 cancels the keystroke.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string Amount(double v) { return FormatDec(v, 2); }

}  // namespace

VoucherFrame::VoucherFrame(std::string formName, FrameSetup setup)
    : DocFrame(std::move(formName), {.read = [this] { return SeriesRows(txtDocNo(0).Text()); },
                                     .numberShown = [this] { return txtDocNo(1).Text(); },
                                     .show = [this](long key) { LoadVoucher(key); },
                                     .none =
                                         [this](series::Step s) {
                                             // Reached when the walk finds no voucher in that
                                             // direction. The form is emptied, and a step back
                                             // also does the full reset, which brings back the
                                             // default prefix.
                                             ClearForm(*this);
                                             if (s == series::Step::Previous) ResetVchr();
                                         },
                                     .texts = setup.seriesTexts}),
      frame_(std::move(setup)) {
    openOnEntry_ = true;
    SetCaption(frame_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
    const char* captions[] = {"&New",  "&Edit",   "&Delete", "Sea&rch", "&Print", "S&a&ve && Print",
                              "&Save", "&Cancel", "C&lose"};
    // The captions are assigned by position, so their order must agree with the button constants
    // used for the handlers below.
    for (int i = 0; i < 9; ++i) cmdVchr(i).SetCaption(captions[i]);
    // Cancel and Close must work while a box holds a wrong value; otherwise the failing Validate
    // of an account box would keep the focus there.
    cmdVchr(btnCancel).SetCausesValidation(false);
    cmdVchr(btnClose).SetCausesValidation(false);
    lblBalance.SetTag("val");
    if (!frame_.series)
        for (Control* c : std::initializer_list<Control*>{&cmdUp, &cmdDown}) c->SetVisible(false);

    txtDocNo(0).KeyPress = DropApostrophe;
    txtDocNo(0).SetMaxLength(20);
    txtDocNo(1).SetMaxLength(20);
    txtAmt.SetMaxLength(kAmountBoxLength);
    SetNumberRow(txtDocNo(0), txtDocNo(1),
                 {.newQuestion = frame_.newQuestion,
                  .newTitle = frame_.newTitle,
                  .askNew = frame_.askNewVoucher,
                  .up = &cmdUp,
                  .down = &cmdDown,
                  .pageKeys = frame_.series});
    txtAmt.KeyPress = [](int& KeyAscii) {
        // Digits, the decimal point, Backspace and Enter get through; a minus sign or a comma does
        // not.
        if (!(KeyAscii >= '.' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtAmt}) t->GotFocus = [t] { SelectAllText(*t); };
    // Rewrites the typed amount with two decimals, so 12.5 becomes 12.50 and text without a number
    // becomes zero.
    txtAmt.Validate = [this](bool&) { txtAmt.SetText(Amount(kv::Val(txtAmt.Text()))); };
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };

    cmdVchr(btnNew).Click = [this] { NewDoc(); };
    cmdVchr(btnEdit).Click = [this] { Edit_Click(); };
    cmdVchr(btnDelete).Click = [this] { Delete_Click(); };
    cmdVchr(btnSearch).Click = [this] { Search_Click(); };
    cmdVchr(btnPrint).Click = [this] { Print_Click(); };
    // Calls PrintVoucher directly and not Print_Click: Save has already emptied the form, so the
    // amount words must be those it took from the saved entry.
    cmdVchr(btnSavePrint).Click = [this] {
        if (Save() && !frame_.printForm.empty()) PrintVoucher();
    };
    cmdVchr(btnSave).Click = [this] { Save(); };
    cmdVchr(btnCancel).Click = [this] {
        ResetVchr();
        walk_.Close();
        txtDocNo(0).SetFocus();
    };
    cmdVchr(btnClose).Click = [this] {
        CloseAsked("Are you sure to quit?", vbYesNo + vbQuestion + frame_.closeDefault, "");
    };
}

// Stores pointers to the caller's controls, so both boxes must live as long as the frame. Their
// Validate handlers cancel leaving the box when the account is not found or not accepted.
void VoucherFrame::SetHeaderAccount(TextBox& code, ComboBox& name, std::initializer_list<Control*> fields) {
    code_ = &code;
    name_ = &name;
    header_ = {&dtpDate, &code, &name, &txtRmk};
    SetHeaderFields(fields);
    code.KeyPress = DropApostrophe;
    name.KeyPress = DropApostrophe;
    code.GotFocus = [&code] { SelectAllText(code); };
    name.GotFocus = [&name] { name.SetDroppedDown(true); };
    code.Validate = [this](bool& Cancel) { Cancel = !HeaderByCode(); };
    name.Validate = [this](bool& Cancel) { Cancel = !HeaderByName(); };
}

void VoucherFrame::TabAfter(Control& anchor, std::initializer_list<Control*> controls) {
    // Numbers the controls one after another from the anchor: an anchor at 5 gives 6, 7 and so on
    // in list order.
    int at = anchor.TabIndex();
    for (Control* c : controls) c->SetTabIndex(++at);
}

layout::Node VoucherFrame::NumberRow() {
    if (!frame_.series)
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

// Files and scope are fetched on each call and never stored, so every query uses the current ones.
document::DocFiles VoucherFrame::Files() const { return document::CurrentDocFiles(); }
document::DocScope VoucherFrame::Scope() const { return document::CurrentDocScope(); }

std::string VoucherFrame::DefaultPrefix() const {
    return vouchers::DefaultVoucherPrefix(Files(), Scope(), frame_.docId);
}

long VoucherFrame::NextNumber(std::string_view prefix) const {
    return vouchers::NextVoucherNo(Files(), Scope(), frame_.docId, prefix);
}

long VoucherFrame::FindNumber(std::string_view prefix, long docNo) const {
    return vouchers::FindVoucher(Files(), Scope(), frame_.docId, prefix, docNo);
}

std::vector<series::SeriesRow> VoucherFrame::SeriesRows(std::string_view prefix) const {
    return vouchers::VoucherSeries(Files(), Scope(), frame_.docId, prefix);
}

// Only stores the key and shows nothing. Search_Click reads lngFile1Id after its dialog closes and
// loads the voucher then.
bool VoucherFrame::SetMember(std::string_view name, long value) {
    if (name != "lngFile1Id") return false;
    lngFile1Id = value;
    return true;
}

// The result says whether the method name is known, so it is true even when the request is ignored
// because an entry is in progress.
bool VoucherFrame::Call(std::string_view method, long a, long) {
    if (method != "LoadVoucher") return false;
    // The window is loaded first, because Form_Load resets the form and would wipe a voucher shown
    // before it.
    if (!Loaded()) Load();
    // A voucher being entered or changed is never replaced from outside.
    if (docState == State::Adding || docState == State::Editing || docState == State::Locked) return true;
    walk_.Close();
    LoadVoucher(a);
    return true;
}

void VoucherFrame::Form_Load() {
    Move(frame_.left, frame_.top, frame_.width, frame_.height);
    // Must come before ResetVchr, which uses the header account boxes; they have to be registered
    // by the time Prepare returns.
    Prepare();
    ResetVchr();
    if (Ctx().lngOpenTrnId > 0) {
        const long key = Ctx().lngOpenTrnId;
        // The requested key is used once. Clearing it before the load keeps the next voucher
        // window from opening the same voucher.
        Ctx().lngOpenTrnId = 0;
        LoadVoucher(key);
        walk_.Close();
    }
}

// A failed query gives an empty caption, so a balance that cannot be read does not stop the entry
// of an account.
std::string VoucherFrame::Balance(long actId) const {
    try {
        return vouchers::BalanceCaption(Files(), Scope(), actId, dtpDate.Value());
    } catch (const std::exception&) {
        return "";
    }
}

document::DocControls VoucherFrame::FrameControls() {
    return {.number = {&txtDocNo(0), &txtDocNo(1)},
            .series = {&cmdUp, &cmdDown},
            .newDoc = {&cmdVchr(btnNew)},
            .edit = {&cmdVchr(btnEdit)},
            .remove = {&cmdVchr(btnDelete)},
            .search = {&cmdVchr(btnSearch)},
            .print = {&cmdVchr(btnPrint)},
            .savePrint = {&cmdVchr(btnSavePrint)},
            .save = {&cmdVchr(btnSave)},
            .cancel = {&cmdVchr(btnCancel)},
            .close = {&cmdVchr(btnClose)},
            .header = header_,
            .amount = {&txtAmt}};
}

void VoucherFrame::StateShown(State s) {
    // The common enabling comes first, so StateChanged in a derived form has the last word on its
    // controls.
    ApplyState(s);
    StateChanged();
}

void VoucherFrame::ClearHeaderAccount() {
    code_->SetTag("");
    name_->SetTag("");
    lblBalance.SetCaption("");
}

// Brings the window back to idle with nothing on display. An entry in progress is ended before the
// boxes are emptied, and the key and remembered number are dropped before the Cleared hook runs,
// so the hook sees an empty form.
void VoucherFrame::ResetVchr() {
    EndEntry();
    name_->SetText("");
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
    // Done last, since the clearing above would wipe the prefix. If it cannot be read, a message
    // appears and the window is still idle and usable.
    try {
        txtDocNo(0).SetText(DefaultPrefix());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

// The tags carry the keys behind the visible text: the account id on the code box and its group id
// on the name box. ClearHeaderAccount empties both together.
void VoucherFrame::TakeHeaderAccount(const AccountRef& a) {
    code_->SetTag(std::to_string(a.actId));
    code_->SetText(a.code);
    name_->SetText(a.name);
    name_->SetTag(std::to_string(a.grpId));
    lblBalance.SetCaption(Balance(a.actId));
}

bool VoucherFrame::HeaderByCode() {
    // A blank code is let through and leaves the current account alone; emptying the name box is
    // what clears it.
    if (kv::Trim(code_->Text()).empty()) return true;
    const auto a = FindHeader(code_->Text(), true);
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(*code_);
        return false;
    }
    // AcceptHeader can turn down an account that exists. Nothing has been written to the boxes
    // yet, so the old account stays.
    if (!AcceptHeader(*a)) return false;
    // Kept because TakeHeaderAccount overwrites the box with the stored code; forms with
    // keepTypedCode get the user's own spelling back.
    const std::string typed = code_->Text();
    TakeHeaderAccount(*a);
    if (frame_.keepTypedCode) code_->SetText(typed);
    HeaderChanged();
    return true;
}

bool VoucherFrame::HeaderByName() {
    if (kv::Trim(name_->Text()).empty()) {
        // An emptied name removes the whole header account: code, both tags and the balance.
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

// Records the voucher as the one on display. The remembered number lets PutBackNumber restore the
// boxes after the user has typed over them.
void VoucherFrame::Showing(long key, const std::string& docPref, long docNo) {
    RememberNumber(docPref, docNo);
    lngFile1Id = key;
    if (frame_.makesCurrent) Ctx().lngCurSpId = static_cast<std::int32_t>(key);
    txtDocNo(0).SetText(docPref);
    txtDocNo(1).SetText(std::to_string(docNo));
}

// Errors end here in a message box, so callers carry on as after a normal load and learn nothing
// of the failure.
void VoucherFrame::LoadVoucher(long file1Id) {
    try {
        ShowEntry(file1Id);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

void VoucherFrame::PutBackNumber() { PutBackShown(lngFile1Id > 0); }

// The result is true even when the load failed and only showed its message.
bool VoucherFrame::ShowSaved(long key) {
    LoadVoucher(key);
    return true;
}

void VoucherFrame::NumberEmptied() { ClearForm(*this); }

bool VoucherFrame::NewRefused() {
    txtDocNo(1).SetFocus();
    return false;
}

// Lighter than ResetVchr: it does not itself touch the key, the state or the number boxes.
void VoucherFrame::ClearForNew() {
    ClearEntry();
    name_->SetText("");
    ClearHeaderAccount();
    ForgetShown();
    Cleared();
}

void VoucherFrame::NewStarted() { dtpDate.SetFocus(); }

bool VoucherFrame::MayEditDelete() { return AskEditDelPassword(Ctx().intUserId); }

void VoucherFrame::Edit_Click() {
    // The password and MayEdit are settled before anything changes, so a refusal leaves the
    // display as it was.
    if (!MayEditDelete() || !MayEdit()) return;
    walk_.Close();
    // Restores the number of the voucher on display, so the boxes cannot name a different one
    // while it is being edited.
    PutBackNumber();
    StartEdit();
    // EditState chooses between a full and a locked edit; a locked one gets a warning in place of
    // the focus on the date.
    SetState(EditState());
    if (docState == State::Locked)
        WarnLockedEdit();
    else
        dtpDate.SetFocus();
}

void VoucherFrame::Delete_Click() {
    if (!MayEditDelete()) return;
    PutBackNumber();
    if (!ConfirmDelete()) return;
    // The second button is the default, so pressing Enter by habit answers No.
    if (MsgBox(frame_.deleteQuestion, vbYesNo + vbQuestion + vbDefaultButton2, "Confirmation Message") !=
        vbYes)
        return;
    // When the removal fails, the voucher stays on screen and neither the message nor the reset
    // below runs.
    if (!RunSave(
            *this, FailurePrefix(), std::nullopt, [this] { RemoveEntry(); }, FailureBoxes()))
        return;
    MsgBox("Voucher Deleted.", vbInformation);
    ResetVchr();
    // The series is read again so that the arrows no longer step to the deleted voucher.
    if (frame_.series) walk_.Reread();
    txtDocNo(0).SetFocus();
}

void VoucherFrame::Search_Click() {
    if (lngFile1Id > 0) PutBackNumber();
    // Set before the search form is fetched, so that form can tell which kind of voucher it
    // serves.
    Ctx().intCurDocId = static_cast<std::int16_t>(frame_.docId);
    Form& search = GetForm(frame_.searchForm);
    if (auto* s = dynamic_cast<frmSearchVchr*>(&search); s && frame_.searchParent) s->Parent = this;
    search.Show(vbModal);
    // The modal dialog has closed, and lngFile1Id alone tells the outcome. If a voucher was on
    // display and none was picked, its key is still there and it is loaded again.
    if (lngFile1Id <= 0) {
        txtDocNo(1).SetText("");
        txtDocNo(0).SetFocus();
        return;
    }
    LoadVoucher(lngFile1Id);
    walk_.Close();
}

void VoucherFrame::ShowPrintDialog() {
    Ctx().intCurDocId = static_cast<std::int16_t>(frame_.docId);
    // The configured print form must be a RptVoucherWP; the reference cast throws std::bad_cast
    // for another type.
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm(frame_.printForm));
    dialog.blnChqPrn = false;
    dialog.Show(vbModal);
}

double VoucherFrame::PrintAmount() const { return kv::Val(txtAmt.Text()); }

void VoucherFrame::Print_Click() {
    PutBackNumber();
    if (frame_.printForm.empty()) return;
    // The words are put in the context before the dialog opens, because the amount box belongs to
    // this window.
    Ctx().strAmtWords = AmtInWords(PrintAmount(), 0) + " Only";
    PrintVoucher();
}

void VoucherFrame::PrintVoucher() { ShowPrintDialog(); }

// Checks, writes and then empties the form; true means the entry was stored. A failed check or
// write returns early with the input still on screen, so the user can correct it and try again.
bool VoucherFrame::Save() {
    EndEntry();
    saved_ = false;
    // Repeated here because a save may start without the date box having run its own Validate.
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    if (!CheckEntry()) return false;
    std::optional<SavedEntry> done;
    if (!RunSave(
            *this, FailurePrefix(), std::nullopt, [&] { done = WriteEntry(); }, FailureBoxes()))
        return false;
    // WriteEntry can finish without an error and still return nothing, which counts as not saved.
    if (!done) return false;
    saved_ = true;
    txtDocNo(1).SetText(std::to_string(done->docNo));
    if (frame_.makesCurrent) {
        lngFile1Id = done->key;
        Ctx().lngCurSpId = static_cast<std::int32_t>(done->key);
        // Built from the saved amount now, since ResetVchr is about to empty the amount box.
        Ctx().strAmtWords = AmtInWords(done->amount, 0) + " Only";
    }
    if (frame_.savedMessage) MsgBox(frame_.savedText, vbInformation);
    ResetVchr();
    // ResetVchr has just set the key to 0. It is put back so that a print right after the save
    // still knows its voucher.
    if (frame_.makesCurrent) lngFile1Id = done->key;
    txtDocNo(0).SetFocus();
    return true;
}
