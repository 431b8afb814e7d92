#pragma once
// The payment voucher: a cash or bank account credited with the total of its
// lines, the cheque of a bank payment, the preset narration, and the
// commission entry a payment may be made from.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/voucher/Voucher.h"
#include "vouchers/VoucherKinds.h"

namespace vouchers {

inline constexpr int kCommissionModule = 17;

// The document a payment was made from (its MdlsDefM row).
struct PaymentTie {
    long crossRef = 0, entryId = 0;
    int mdlId = 0;
    std::string commDate;  // "dd/MM/yyyy", of a commission entry
    bool FromCommission() const { return mdlId == kCommissionModule && entryId > 0; }
    bool Locks() const { return entryId > 0; }
};

struct Payment {
    Voucher v;  // header effect "2"; the amount is the total of the lines
    PaymentTie tie;
};

std::optional<Payment> LoadPayment(const document::DocFiles& files, long file1Id);
// The narration a new voucher of the kind starts with, "" when the company has none.
std::string PresetNarration(const db::Connection& cnSet, int newId, int docId);
bool IsBankAccount(const db::Connection& cnMst, long actId);
// "The cheque number ... has already been issued in payment voucher ..." when
// the bank's cheque stands in another payment of the year; none for account 1
// or a cheque of blanks.
std::optional<std::string> ChequeIssued(const document::DocFiles& files, const document::DocScope& scope,
                                        const Voucher& v, const std::string& bankName);
// The checks of a save in their order; a cash payment's cheque is emptied and dated today.
std::optional<VoucherRefusal> CheckPayment(const document::DocFiles& files, const document::DocScope& scope,
                                           Voucher& v, const std::string& bankName);

// The cheque was issued by another desk while this payment was being saved.
class ChequeAlreadyIssued : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* kChequeIssuedTitle = "Cheque already issued";

// Lines only take part in the bill-wise adjustment.
billwise::Plan PlanPayment(const document::DocFiles& files, const document::DocScope& scope,
                           const Payment& p);
// Saves in one transaction; the cheque is tested again inside it and
// ChequeAlreadyIssued rolls everything back.
void SavePayment(const document::DocFiles& files, const document::DocScope& scope, Payment& p,
                 const billwise::Plan& steps, const std::string& bankName);
void DeletePayment(const document::DocFiles& files, const document::DocScope& scope, const Payment& p);

}  // namespace vouchers
