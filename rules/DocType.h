#pragma once
// The class codes of document kinds (shell/ClassCode.h) and their lookups.
#include <cstdint>
#include <string_view>

#include "shell/ClassCode.h"

// The class of a document kind: one of 22 codes, or empty for a kind without one.
DocClass GetDocType(std::int16_t docId);

// The codes DocIdDef carries and the system tests.
namespace DocIdDefTypes {
inline const DocIdDefType Sale{"SALE"};
inline const DocIdDefType Purchase{"PURC"};
inline const DocIdDefType SalesReturn{"SLRT"};
inline const DocIdDefType PurchaseReturn{"PRRT"};
inline const DocIdDefType ExcessStock{"EXST"};
inline const DocIdDefType ShortStock{"SHST"};
inline const DocIdDefType IssueToProduction{"IPRD"};
inline const DocIdDefType ReceiptFromProduction{"RPRD"};
inline const DocIdDefType DeliveryChallan{"DLCH"};
inline const DocIdDefType GoodsReceipt{"MRNS"};
inline const DocIdDefType Issue{"ISSU"};
inline const DocIdDefType DebitNote{"DRNT"};
inline const DocIdDefType CreditNote{"CRNT"};
inline const DocIdDefType DebitNoteVoucher{"DNWP"};
inline const DocIdDefType CreditNoteVoucher{"CNWP"};
inline const DocIdDefType ReceiptVoucher{"RVWP"};
inline const DocIdDefType PaymentVoucher{"PVWP"};
inline const DocIdDefType JournalVoucher{"JVCH"};
}  // namespace DocIdDefTypes

// Whether a code read from DocIdDef (trimmed, any case) is one of the above.
bool IsKnownDocIdDefType(std::string_view code);
