#pragma once
// Debit and credit notes: account vouchers whose header effect is fixed and
// which are never tied to another document.
#include <optional>
#include <string>
#include <vector>

#include "document/voucher/Voucher.h"

namespace vouchers {

inline constexpr int kDebitNote = 70;
inline constexpr int kCreditNote = 71;
// Older debit notes, shown and saved by the debit note's window.
inline constexpr int kDebitNoteOld = 137;

struct NoteKind {
    int docId = 0;
    std::string effect;  // of the header
    std::string savedText;
    CheckTexts texts;
};
const NoteKind& DebitNote();
const NoteKind& CreditNote();

// The voucher without any tie its rows may name.
std::optional<Voucher> LoadNote(const document::DocFiles& files, long file1Id);
void SaveNote(const document::DocFiles& files, const document::DocScope& scope, const NoteKind& k, Voucher& v,
              const billwise::Plan& steps);
void DeleteNote(const document::DocFiles& files, const document::DocScope& scope, const NoteKind& k,
                const Voucher& v);

}  // namespace vouchers
