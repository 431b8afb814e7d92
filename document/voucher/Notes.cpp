/*
 * Gives debit and credit notes their fixed kind and header effect and hands loading, saving and
 * deleting to the general voucher functions. The tie and link fields are zeroed on all three
 * paths, so a note neither changes nor releases a bill.
 */
#include "document/voucher/Notes.h"

namespace vouchers {

namespace {

CheckTexts NoteTexts(const std::string& side) {
    return {"Total Amount is not matching with entered Amout.", "Enter atleast one " + side + " transaction.",
            "Validation Message"};
}

}  // namespace

const NoteKind& DebitNote() {
    static const NoteKind k{kDebitNote, "1", "Debit Note Saved.", NoteTexts("credit")};
    return k;
}

const NoteKind& CreditNote() {
    static const NoteKind k{kCreditNote, "2", "Credit Note Saved.", NoteTexts("debit")};
    return k;
}

std::optional<Voucher> LoadNote(const document::DocFiles& files, long file1Id) {
    std::optional<Voucher> v = LoadVoucher(files, file1Id);
    if (!v) return v;
    v->tiedBill = v->crossRef = 0;
    v->tiedBillText.clear();
    v->linkId = 0;
    return v;
}

void SaveNote(const document::DocFiles& files, const document::DocScope& scope, const NoteKind& k, Voucher& v,
              const billwise::Plan& steps) {
    // An older debit note of kind 137 saved with DebitNote() goes to the save as kind 70.
    v.head.docId = k.docId;
    v.effect = v.savedEffect = k.effect;
    v.tiedBill = v.crossRef = 0;
    v.linkId = 0;
    SaveVoucher(files, scope, v, steps, {.zeroLinkId = true});
}

void DeleteNote(const document::DocFiles& files, const document::DocScope& scope, const NoteKind&,
                const Voucher& v) {
    // DeleteVoucher takes the tie and link from the voucher passed in, so zeros here leave
    // cross-reference rows alone.
    Voucher plain = v;
    plain.tiedBill = plain.crossRef = 0;
    plain.linkId = 0;
    DeleteVoucher(files, scope, plain);
}

}  // namespace vouchers
