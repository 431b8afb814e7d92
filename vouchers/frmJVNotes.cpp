#include "vouchers/frmJVNotes.h"

#include "vouchers/Notes.h"

namespace {

VoucherSetup NoteSetup(const vouchers::NoteKind& k, std::string caption) {
    return {.docId = k.docId,
            .caption = std::move(caption),
            .fixedEffect = k.effect,
            .texts = k.texts,
            .savedText = k.savedText,
            .tied = false};
}

}  // namespace

frmJVDbtWP::frmJVDbtWP() : VoucherWindow("frmJVDbtWP", NoteSetup(vouchers::DebitNote(), "Debit Note (WP)")) {}

frmJVCdtWP::frmJVCdtWP()
    : VoucherWindow("frmJVCdtWP", NoteSetup(vouchers::CreditNote(), "Credit Note (WP)")) {}
