#pragma once
// The account voucher of a saved sales bill: the party debited with the net,
// the sales account credited with the rest, and a line of its own for each
// tax, duty, cess, insurance, add-other, discount and less-other amount whose
// ledger the posting definition in force names, with the round-off on
// account 26. Written inside the bill's save transaction.
#include <array>
#include <string>

#include "rules/Accounts.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr long kSalesAccount = 2, kSalesGroup = 6;
inline constexpr long kRoundOffAccount = 26, kRoundOffGroup = 8;

struct VoucherPart {
    PostingComponent what{};
    const char* effect = "2";
    double amount = 0;
    long actId = 0;  // 0: the amount stays in the sales line
};

// The parts in the order new lines are added.
enum Part {
    kPartDisc,
    kPartVat,
    kPartCst,
    kPartSt,
    kPartExcise,
    kPartECess,
    kPartHECess,
    kPartIns,
    kPartAdd,
    kPartLess
};

struct BillVoucherPlan {
    double sales = 0;     // what the sales line carries
    double roundOff = 0;  // the bill's round-off
    bool roundOffLine = false;
    std::array<VoucherPart, 10> parts;
};

// The component amounts of the bill's lines and footer, the ledgers of the
// definition in force for its kind and date, and the sales amount.
BillVoucherPlan PlanBillVoucher(const db::Connection& cnSet, const SaveScope& scope, const SalesBill& bill);

// File1: the voucher header, found by bill.keys.file1Id or added (its key into bill.keys).
void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      SalesBill& bill);

// File2: the lines, each found again by its tag and updated, deleted or added.
void WriteBillVoucherLines(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                           long file1Id, const BillVoucherPlan& plan);

}  // namespace sales
