#pragma once
// Two different class codes of a document kind. A DocClass is what the
// registers, ledgers and excise rows show, from a table fixed in the program;
// a DocIdDefType is the DocType column of the delivered DocIdDef table, a code
// set of its own. The two are separate types so that one is never taken for
// the other.
#include <cstdint>
#include <string>
#include <string_view>

template <class Tag>
class ClassCode {
public:
    ClassCode() = default;
    explicit ClassCode(std::string_view code) : code_(code) {}
    const std::string& code() const { return code_; }
    bool empty() const { return code_.empty(); }
    friend bool operator==(const ClassCode&, const ClassCode&) = default;

private:
    std::string code_;
};

using DocClass = ClassCode<struct DocClassTag>;
using DocIdDefType = ClassCode<struct DocIdDefTypeTag>;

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
