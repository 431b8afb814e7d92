#pragma once
// Cash drawn from a bank: the bank credited in the header, the cash account
// (id 1, group 2) debited with the same amount in its one line.
#include <optional>
#include <string>
#include <vector>

#include "document/voucher/Voucher.h"

namespace vouchers {

inline constexpr int kCashWithdrawal = 63;

struct Withdrawal {
    document::DocHead head{.docId = kCashWithdrawal};  // key: File1Id
    long bankId = 0, grpId = 0;
    double amount = 0;
    std::string remark, chqNo;
};

std::optional<Withdrawal> LoadWithdrawal(const document::DocFiles& files, long file1Id);
std::optional<VoucherRefusal> CheckWithdrawal(const Withdrawal& w);
// On success w holds its key and final number; on failure nothing is written and w is unchanged.
void SaveWithdrawal(const document::DocFiles& files, const document::DocScope& scope, Withdrawal& w);
void DeleteWithdrawal(const document::DocFiles& files, long file1Id);

}  // namespace vouchers
