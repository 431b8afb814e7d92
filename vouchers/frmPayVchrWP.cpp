/*
 * Fits the paying voucher window to payments, adding cheque printing and the tie to another
 * document. The base window works with a plain Voucher, so LoadDoc sets the tie aside in tie_ and
 * AsPayment joins it on again whenever a payment is planned, saved or deleted. Cleared drops the
 * tie, so it lasts only as long as its voucher is on the screen. Edits and deletes of tied
 * vouchers have their own warnings.
 */
#include "vouchers/frmPayVchrWP.h"

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/voucher/RptVoucherWP.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "vouchers/ReceiptVoucher.h"

using namespace ui;

frmPayVchrWP::frmPayVchrWP()
    : PayingVoucherWindow("frmPayVchrWP", {.docId = vouchers::kPaymentVoucher,
                                           .caption = "Payment Voucher (WP)",
                                           .fixedEffect = "2",
                                           .amountFromLines = true,
                                           .accountCaption = "Pay By Account :",
                                           .lineNameCaption = "Paid to" + std::string(65, ' '),
                                           .oneLinePerAccount = true,
                                           .searchParent = true,
                                           .texts = {.noLines = "Enter atleast one debit transaction."}}) {
    cmdCheq.Click = [this] { PrintCheque(); };

    SetPayingLayout(cmdCheq, &lblCredit, &lblDebit);
}

void frmPayVchrWP::StateChanged() {
    const State s = CurrentState();
    ChequeFields();
    // A cheque is printed from the stored voucher, so the button works only while one is being
    // viewed.
    cmdCheq.SetEnabled(s == State::Viewing);
    // Only a new voucher started on the question's Yes takes the preset narration.
    if (s == State::Adding) {
        try {
            txtRmk.SetText(vouchers::PresetNarration(Ctx().cnSet, Ctx().intNewId, vouchers::kPaymentVoucher));
        } catch (const std::exception& e) {
            // A failed read is only told; the new voucher goes on without the preset narration.
            ShowLibraryInfoBox("(Narration) ", e, "Information");
        }
    }
}

void frmPayVchrWP::Cleared() {
    EmptyChequeFields();
    // A tie left over from the last voucher would otherwise be joined to the next one saved.
    tie_ = {};
}

std::optional<vouchers::Voucher> frmPayVchrWP::LoadDoc(long file1Id) {
    // An unknown key returns early and leaves tie_ untouched.
    auto p = vouchers::LoadPayment(document::CurrentDocFiles(), file1Id);
    if (!p) return std::nullopt;
    tie_ = p->tie;
    return p->v;
}

vouchers::Payment frmPayVchrWP::AsPayment(const vouchers::Voucher& v) const {
    // The voucher is copied, so changes made to the payment don't reach the caller's v by
    // themselves.
    vouchers::Payment p{v, tie_};
    return p;
}

bool frmPayVchrWP::CheckDoc(vouchers::Voucher& v) {
    // The cheque details must be in the voucher before the check, which looks at them there.
    ReadCheque(v);
    const auto refusal = vouchers::CheckPayment(document::CurrentDocFiles(), document::CurrentDocScope(), v,
                                                cmbActName.Text());
    if (!refusal) {
        // Without a cheque number the remaining cheque fields mean nothing, so they are emptied
        // once the check has passed.
        if (v.chqNo.empty()) EmptyChequeFields();
        return true;
    }
    return ShowRefusal(*this, *refusal);
}

billwise::Plan frmPayVchrWP::PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                                     const vouchers::Voucher& v) {
    return vouchers::PlanPayment(files, scope, AsPayment(v));
}

void frmPayVchrWP::WriteDoc(const document::DocFiles& files, const document::DocScope& scope,
                            vouchers::Voucher& v, const billwise::Plan& steps) {
    vouchers::Payment p = AsPayment(v);
    vouchers::SavePayment(files, scope, p, steps, cmbActName.Text());
    // The save works on the copy p, so the key, new flag and number have to be handed back to the
    // caller's voucher.
    v.head.key = p.v.head.key;
    v.head.isNew = p.v.head.isNew;
    v.head.docNo = p.v.head.docNo;
}

void frmPayVchrWP::RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                             const vouchers::Voucher& v) {
    vouchers::DeletePayment(files, scope, AsPayment(v));
}

SaveBoxes frmPayVchrWP::FailureBoxes() const {
    // Keeps the frame's boxes and replaces only the one for other errors. A cheque already issued
    // gets its own title, and the rest go to the usual save box.
    SaveBoxes boxes = VoucherFrame::FailureBoxes();
    boxes.otherwise = [](const std::exception& e) {
        if (dynamic_cast<const vouchers::ChequeAlreadyIssued*>(&e))
            MsgBox(e.what(), vbExclamation, vouchers::kChequeIssuedTitle);
        else
            ShowSaveFailure("(Saving): ", e);
    };
    return boxes;
}

void frmPayVchrWP::PrintVoucher() {
    ShowPrintDialog();
    // Runs once the print dialog call has returned.
    ClearSaved();
}

// The password is asked only when the context flag isn't already set, as || stops at the first
// true.
bool frmPayVchrWP::MayEditDelete() { return Ctx().blnEdtDelOk || AskEditDelPassword(Ctx().intUserId); }

void frmPayVchrWP::WarnTiedEdit() {
    // This only warns and doesn't stop the edit. Ties other than a commission pass without a box.
    if (tie_.FromCommission())
        MsgBox("This Voucher is entered from Commission entry of date '" + tie_.commDate +
                   "' ; Editing this amount, will also change amount in Bill.",
               vbExclamation, "Warning");
}

bool frmPayVchrWP::ConfirmTiedDelete() {
    // A voucher whose tie doesn't lock it gets no question here.
    if (!tie_.Locks()) return true;
    const std::string first =
        tie_.FromCommission()
            ? "This Voucher is entered from Commission of Date '" + tie_.commDate +
                  "' ; Deleting this will also delete commission entry."
            : std::string(
                  "This Voucher is entered from another document ; Deleting this will also change that "
                  "document.");
    // No is the default button, so pressing Enter at once doesn't delete.
    return MsgBox(first + "\n Continue Process?", vbYesNo + vbExclamation + vbDefaultButton2, "Warning") ==
           vbYes;
}

void frmPayVchrWP::PrintCheque() {
    // A voucher that isn't stored has no key for the print to work from.
    if (lngFile1Id <= 0) return;
    PutBackNumber();
    // The dialog is opened after the document, key and amount in words are in the shared context,
    // where the print can find them.
    Ctx().intCurDocId = static_cast<std::int16_t>(vouchers::kPaymentVoucher);
    Ctx().lngCurSpId = static_cast<std::int32_t>(lngFile1Id);
    Ctx().strAmtWords = AmtInWords(kv::Val(lblTotal.Caption()), 0) + " Only";
    // The form is looked up by name, and the cast throws if that name belongs to another type of
    // window.
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm(setup_.printForm));
    // Must be set before the modal Show, which holds this method until the dialog closes.
    dialog.blnChqPrn = true;
    dialog.Show(vbModal);
}
