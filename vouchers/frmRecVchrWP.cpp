/*
 * Runs the entry window for money received into a cash or bank account, adding the cheque and its
 * drawing bank to the shared voucher window. Checking, planning, writing and removing go through
 * AsReceipt, which joins the base window's Voucher with what stands in the cheque and bank
 * controls at that moment. The tag of txtBnkCode holds the drawing bank's account id, and that
 * tag, not the visible code or name, is what a save takes. Loading returns the plain voucher, and
 * ShownVoucher fills the cheque controls afterwards. Printing follows a mode read once at form
 * load.
 */
#include "vouchers/frmRecVchrWP.h"

#include "document/core/DocContext.h"
#include "document/core/DocScope.h"
#include "document/voucher/RptVoucherWP.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Input.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using masters::AccountRef;

namespace {

// Val turns an empty tag into 0, so a control without an account yields id 0, which the code here
// treats as no bank.
long RecTagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

}  // namespace

frmRecVchrWP::frmRecVchrWP()
    : CashBankVoucherWindow("frmRecVchrWP", {.docId = vouchers::kReceiptVoucher,
                                             .caption = "Receipt Voucher (WP)",
                                             .fixedEffect = "1",
                                             .amountFromLines = true,
                                             .accountCaption = "Received By Account :",
                                             .lineNameCaption = "Received from Account",
                                             .numberRow = NumberRowPreset::Unasked(),
                                             .savedMessage = false,
                                             .oneLinePerAccount = true,
                                             .searchParent = true,
                                             .amountToNextLine = true}) {
    // The doubled && shows as one ampersand. Form_KeyDown handles the F12 named in the caption.
    cmdVchr(btnSavePrint).SetCaption("S&a&ve && Print (F12)");
    txtBnkCode.GotFocus = [this] { SelectAllText(txtBnkCode); };
    cmbBnkName.GotFocus = [this] { cmbBnkName.SetDroppedDown(true); };
    // Setting KeyAscii to 0 drops the keystroke, so an apostrophe typed here never reaches the
    // box.
    txtBnkCode.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    // A failed lookup sets Cancel, which holds the focus in the control until the entry is found
    // or emptied.
    txtBnkCode.Validate = [this](bool& Cancel) { Cancel = !DrawnByCode(); };
    cmbBnkName.Validate = [this](bool& Cancel) { Cancel = !DrawnByName(); };

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                     layout::Item(cmdDown), layout::Item(cmdUp), layout::Stretch(),
                     layout::Field(lblDate, dtpDate)}),
        layout::Row({layout::Item(lblDebit), layout::Field(lblAccount, txtActCode), layout::Item(cmbActName),
                     layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblChqNo, txtChqNo), layout::Field(lblChqDate, dtpCheque),
                     layout::Field(lblBnk, txtBnkCode), layout::Item(cmbBnkName)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Row({layout::Item(lblCredit)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                         layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                         layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8))}),
    }));
}

void frmRecVchrWP::Form_Load() {
    try {
        // If the setting can't be read, mode 0 stands and PrintVoucher opens the print dialog
        // instead of printing directly.
        printMode_ = vouchers::ReceiptPrintMode(Ctx().cnSet, Ctx().intNewId);
    } catch (const std::exception&) {
        printMode_ = 0;
    }
    // A failed account query is reported but doesn't stop the window from loading; the bank list
    // then stays empty or short.
    try {
        cmbBnkName.Clear();
        for (const AccountRef& a :
             masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)))
            AddComboItem(cmbBnkName, a.name, a.actId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Combo) ", e, "Information");
    }
    // Comes last, so the print mode and bank list are in place before the base window starts up.
    VoucherWindow::Form_Load();
}

void frmRecVchrWP::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == vbKeyF12) {
        KeyCode = 0;
        // Setting the button's value presses it, so F12 takes the same path as a click. The key is
        // swallowed even when the button is disabled.
        if (cmdVchr(btnSavePrint).Enabled()) cmdVchr(btnSavePrint).SetValue(true);
        return;
    }
    VoucherWindow::Form_KeyDown(KeyCode, Shift);
}

// Clears the tags along with the texts, because AsReceipt reads the bank from the tag and would
// otherwise save a bank that is no longer shown.
void frmRecVchrWP::EmptyBankFields() {
    EmptyChequeFields();
    txtBnkCode.SetText("");
    txtBnkCode.SetTag("");
    cmbBnkName.SetText("");
    cmbBnkName.SetTag("");
}

// Open while the receiving account is a bank; emptied and shut otherwise.
void frmRecVchrWP::BankFields() {
    const State s = CurrentState();
    const bool bank = masters::GroupKindOf(Ctx().cnMst, RecTagId(txtActCode)) == "BANK";
    const bool entering = document::Enables(s, document::DocPart::Header);
    const bool open = bank && entering;
    // Emptied only during entry. If the user changes the account from a bank to cash, the cheque
    // goes and isn't saved with the receipt; while a stored voucher is merely displayed, its
    // details stay on screen, disabled.
    if (!bank && entering) EmptyBankFields();
    for (Control* c : std::initializer_list<Control*>{&txtChqNo, &dtpCheque, &txtBnkCode, &cmbBnkName})
        c->SetEnabled(open);
}

// The bank fields depend on both the receiving account and the window state, so a change of either
// recomputes them.
void frmRecVchrWP::HeaderChanged() { BankFields(); }
void frmRecVchrWP::StateChanged() { BankFields(); }
void frmRecVchrWP::Cleared() { EmptyBankFields(); }

void frmRecVchrWP::ShownVoucher(const vouchers::Voucher& v) {
    try {
        // Read again by key because LoadDoc hands the base window just the Voucher part, without
        // the cheque number, date and bank.
        const auto r = vouchers::LoadReceipt(document::CurrentDocFiles(), v.head.key);
        if (!r) return;
        txtChqNo.SetText(r->chqNo);
        dtpCheque.SetValue(r->chqDate);
        // The stored bank id stays in the tag even if its account can't be found; code and name
        // are then blank.
        txtBnkCode.SetTag(std::to_string(r->drawnBank));
        const auto a = r->drawnBank > 0 ? masters::AccountById(Ctx().cnMst, r->drawnBank) : std::nullopt;
        txtBnkCode.SetText(a ? a->code : "");
        cmbBnkName.SetText(a ? a->name : "");
        cmbBnkName.SetTag(a ? std::to_string(a->grpId) : "");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

// Resolves a typed code to an account and fills the name and both tags from it: the account id on
// txtBnkCode, the group id on cmbBnkName. False makes the Validate handler keep the focus.
bool frmRecVchrWP::DrawnByCode() {
    if (kv::Trim(txtBnkCode.Text()).empty()) return true;
    const auto a = masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, txtBnkCode.Text(),
                                              masters::Only(masters::kCashAndBank));
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtBnkCode);
        return false;
    }
    txtBnkCode.SetTag(std::to_string(a->actId));
    cmbBnkName.SetText(a->name);
    cmbBnkName.SetTag(std::to_string(a->grpId));
    return true;
}

bool frmRecVchrWP::DrawnByName() {
    // An emptied name means no bank, so the code and both tags go too and the receipt is saved
    // with bank 0.
    if (kv::Trim(cmbBnkName.Text()).empty()) {
        txtBnkCode.SetText("");
        txtBnkCode.SetTag("");
        cmbBnkName.SetTag("");
        return true;
    }
    const auto a = masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, cmbBnkName.Text(),
                                              masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        return false;
    }
    txtBnkCode.SetTag(std::to_string(a->actId));
    txtBnkCode.SetText(a->code);
    cmbBnkName.SetTag(std::to_string(a->grpId));
    return true;
}

// The voucher is copied into the receipt, so changes made to the receipt don't reach the caller's
// voucher unless they are copied back, as WriteDoc does.
vouchers::Receipt frmRecVchrWP::AsReceipt(const vouchers::Voucher& v) const {
    vouchers::Receipt r{v};
    r.chqNo = txtChqNo.Text();
    r.chqDate = dtpCheque.Value();
    r.drawnBank = RecTagId(txtBnkCode);
    return r;
}

std::optional<vouchers::Voucher> frmRecVchrWP::LoadDoc(long file1Id) {
    auto r = vouchers::LoadReceipt(document::CurrentDocFiles(), file1Id);
    if (!r) return std::nullopt;
    // A tied receipt is always edited, locked; it carries no surcharge link.
    r->v.linkId = 0;
    return r->v;
}

bool frmRecVchrWP::CheckDoc(vouchers::Voucher& v) {
    vouchers::Receipt r = AsReceipt(v);
    const auto refusal = vouchers::CheckReceipt(Ctx().cnMst, r);
    if (!refusal) {
        // Neither cheque number nor bank was given, so leftovers such as a cheque date are
        // cleared. PlanDoc and WriteDoc read the controls again after this, so they see the
        // emptied fields.
        if (r.chqNo.empty() && r.drawnBank == 0) EmptyBankFields();
        return true;
    }
    using R = vouchers::ReceiptRefusal;
    MsgBox(refusal->text, refusal->icon, refusal->title);
    switch (refusal->field) {
        case R::Account:
            txtActCode.SetFocus();
            break;
        case R::ChqNo:
            txtChqNo.SetFocus();
            break;
        case R::Bank:
            txtBnkCode.SetFocus();
            break;
        case R::Grid:
            Fg.SetFocus();
            // Only a positive line number names a grid row; with 0 the grid gets the focus and its
            // current row stays.
            if (refusal->line > 0) Fg.SetRow(refusal->line);
            break;
    }
    return false;
}

billwise::Plan frmRecVchrWP::PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                                     const vouchers::Voucher& v) {
    return vouchers::PlanReceiptBillWise(files, scope, AsReceipt(v));
}

void frmRecVchrWP::WriteDoc(const document::DocFiles& files, const document::DocScope& scope,
                            vouchers::Voucher& v, const billwise::Plan& steps) {
    vouchers::Receipt r = AsReceipt(v);
    vouchers::SaveReceipt(files, scope, r, steps);
    // SaveReceipt works on the copy, so the key, new flag and document number are carried back
    // here; without this the base window would still hold the values from before the save.
    v.head.key = r.v.head.key;
    v.head.isNew = r.v.head.isNew;
    v.head.docNo = r.v.head.docNo;
}

void frmRecVchrWP::RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                             const vouchers::Voucher& v) {
    vouchers::DeleteReceipt(files, scope, AsReceipt(v));
}

SaveBoxes frmRecVchrWP::FailureBoxes() const {
    // Starts from the VoucherFrame boxes and replaces just the clash prefix.
    SaveBoxes boxes = VoucherFrame::FailureBoxes();
    boxes.box.clashPrefix = "(In Saving) ";
    return boxes;
}

// Mode 0 opens the dialog for the user to choose. Mode 1 goes to the screen and 2 to the printer,
// both in window mode; 3 goes to the printer in text mode. Other values print nothing.
void frmRecVchrWP::PrintVoucher() {
    if (printMode_ == 0) {
        ShowPrintDialog();
        return;
    }
    if (printMode_ < 1 || printMode_ > 3) return;
    Ctx().intCurDocId = static_cast<std::int16_t>(vouchers::kReceiptVoucher);
    // The reference cast throws std::bad_cast if the form named in the setup isn't a RptVoucherWP.
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm(setup_.printForm));
    dialog.blnChqPrn = false;
    // Loaded before the options are set, so that nothing done while loading can overwrite them.
    if (!dialog.Loaded()) dialog.Load();
    (printMode_ == 1 ? dialog.output.optScreen : dialog.output.optPrinter).SetValue(true);
    (printMode_ == 3 ? dialog.optTextMode : dialog.optWinMode).SetValue(true);
    // Presses Ok from code, so the dialog prints with the options just set and without asking.
    dialog.cmdOk.SetValue(true);
}
