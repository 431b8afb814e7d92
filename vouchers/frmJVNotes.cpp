/*
 * Builds the debit and credit note windows from one base, which turns a note kind and a caption
 * into the voucher window's setup.
 */
#include "vouchers/frmJVNotes.h"

namespace {

VoucherSetup NoteSetup(const vouchers::NoteKind& k, std::string caption) {
    return {.docId = k.docId,
            .caption = std::move(caption),
            .fixedEffect = k.effect,
            .texts = k.texts,
            .savedText = k.savedText,
            .tied = false,
            .underAccountColumns = true};
}

}  // namespace

frmJVNote::frmJVNote(std::string formName, const vouchers::NoteKind& kind, std::string caption)
    : VoucherWindow(std::move(formName), NoteSetup(kind, std::move(caption))) {
    // Effect "1" puts the Debit label first and Credit second; any other effect swaps them.
    const bool debit = kind.effect == "1";
    SetVoucherLayout(debit ? lblDr : lblCr, debit ? &lblCr : &lblDr);
}

frmJVDbtWP::frmJVDbtWP() : frmJVNote("frmJVDbtWP", vouchers::DebitNote(), "Debit Note (WP)") {}

frmJVCdtWP::frmJVCdtWP() : frmJVNote("frmJVCdtWP", vouchers::CreditNote(), "Credit Note (WP)") {}
