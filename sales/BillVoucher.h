#pragma once
// The account voucher of a saved sales bill: the party debited with the net,
// the sales account credited with the rest, and a line of its own for each
// tax, duty, cess, insurance, add-other, discount and less-other amount whose
// ledger the posting definition in force names, with the round-off on
// account 26. Written inside the bill's save transaction. A purchase invoice
// writes the same voucher mirrored, on the purchase account it names.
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

// Which side the party is on: a sales bill debits it, a purchase invoice
// credits it and mirrors every other effect.
enum class VoucherSide { Sales, Purchase };

struct VoucherPart {
    PostingComponent what{};
    const char* effect = "2";  // as on a sales bill
    double amount = 0;
    long actId = 0;  // 0: the amount stays in the main line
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
    VoucherSide side = VoucherSide::Sales;
    long mainAct = kSalesAccount, mainGrp = kSalesGroup;  // the account of the untagged line
    double sales = 0;                                     // what the main line carries
    double roundOff = 0;                                  // the bill's round-off
    bool roundOffLine = false;
    std::array<VoucherPart, 10> parts;
};

// The parts with their sales-side effects and no amounts.
std::array<VoucherPart, 10> VoucherParts();

// What the document adds to the parts' amounts (already summed from its lines).
struct VoucherDoc {
    int docId = 0;
    kv::Date docDate;
    double net = 0, roundOff = 0;
    double sTaxVal = 0;  // footer tax counted as a component
    double etVal = 0;    // footer cess on the footer excise
};

// Rounds the parts, then takes the round-off and every part the definition in
// force names a ledger for out of the main line (the net).
void SettleVoucherPlan(const db::Connection& cnSet, const SaveScope& scope, const VoucherDoc& doc,
                       BillVoucherPlan& plan);

// The component amounts of the bill's lines and footer, the ledgers of the
// definition in force for its kind and date, and the sales amount.
BillVoucherPlan PlanBillVoucher(const db::Connection& cnSet, const SaveScope& scope, const SalesBill& bill);

// File1 of a document's voucher: the party on the side's effect with the net.
struct VoucherHead {
    VoucherSide side = VoucherSide::Sales;
    int docId = 0;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate;
    long partyId = 0;
    double net = 0;
};

// Found by file1Id or added with a new key (prefix and number only then); gives its key.
long WriteVoucherHead(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      const VoucherHead& head, long file1Id);

// File1: the voucher header, found by bill.keys.file1Id or added (its key into bill.keys).
void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      SalesBill& bill);

// File2: the lines, each found again by its tag and updated, deleted or added.
void WriteBillVoucherLines(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                           long file1Id, const BillVoucherPlan& plan);

}  // namespace sales
