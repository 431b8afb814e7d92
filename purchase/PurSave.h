#pragma once
// Saving a purchase invoice on the sales bill's pattern: everything gathered
// first (the invoice, the bill-wise result), then one transaction on the year
// file: header, TDS charges, stock, excise register, voucher, settlement,
// cross-references and the TDS journal. A failure leaves nothing behind and
// the caller's keys as they were.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "purchase/PurInvoice.h"
#include "sales/BillSave.h"
#include "sales/BillVoucher.h"

namespace db {
class Connection;
}

namespace purchase {

inline constexpr int kPurModule = 19;
inline constexpr int kJournalDoc = 69;
inline constexpr long kTdsAccount = 29, kTdsGroup = 24;

// The keys of the rows an invoice owns besides its header; 0 while it has none.
struct PurKeys {
    long sf1Id = 0, file1Id = 0, mdlVoucherId = 0, mdlStockId = 0, tdsFile1Id = 0, tdsSystemId = 0;
    friend bool operator==(const PurKeys&, const PurKeys&) = default;
};

// The invoice as the save writes it.
struct PurDoc {
    bool isNew = true;
    long spId = 0;
    PurKeys keys;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate, dueDate, billDate, lrDate, orderDate, grnDate;
    long partyId = 0, purActId = 0, exGoodId = 0, sTaxType = 0, dcGrn = 0;
    std::string dueDays, lrNo, orderNo, destination, chapterHead, billNo, jobName, colour, remark, vehNo,
        grnNo, transport;
    bool dontUpdateStock = false;
    std::string status = "1";  // "2": built from links
    long agQDefId = 0;         // the link definition its lines were loaded through
    int linkSteps = 0;         // the company's link steps for the kind
    int billType = 0;          // 0 when none is chosen
    std::vector<PurLine> lines;
    // Footer figures the save stores or posts.
    double discVal = 0, sTaxVal = 0, etVal = 0;
    double addOthRate = 0, addOthVal = 0, lessOthRate = 0, lessOthVal = 0, transIns = 0, roundOff = 0,
           net = 0;
    Tds tds;

    double TdsTotal() const;
};

// The invoice as the bill-wise engine sees it on the party (its credit side).
billwise::BwDoc PurBillDoc(const sales::SaveScope& scope, const PurDoc& doc, long partyId);

// The voucher's lines: the components summed from the lines and the footer,
// the ledgers of the definition in force, the rest on the purchase account.
sales::BillVoucherPlan PlanPurVoucher(const db::Connection& cnSet, const db::Connection& cnMst,
                                      const sales::SaveScope& scope, const PurDoc& doc);

// PrdExt5 of a line: its whole tax type, then "0" for excise or "1" for sales tax.
std::string PurTaxCode(const PurLine& line);

// A voucher posting failed: the box names no key.
class PostFailure : public std::runtime_error {
public:
    explicit PostFailure(const std::exception& cause);
    bool lockClash = false;
    long number = 0;
    std::string source;
};

// Saves the invoice; gives it as saved (key, number, keys), the caller's copy
// untouched. Throws sales::BillGone, PostFailure, billwise::SaveClash, db::Error.
PurDoc SavePurInv(const sales::SaveFiles& files, const sales::SaveScope& scope, const PurDoc& doc,
                  const billwise::Plan& plan);

// The "Auto" journal of the TDS: written, rewritten under a new number, or
// deleted with its line and System row when the TDS total is 0 or less.
void SaveTDSJV(db::Connection& cnTrn, const db::Connection& cnMst, const sales::SaveScope& scope,
               const PurDoc& doc, PurKeys& keys);
void DeleteTDSJV(db::Connection& cnTrn, PurKeys& keys);

// The supplier bill number on another invoice of the party in the year:
// that invoice's prefix and number joined, trimmed; empty when there is none.
std::string DuplicateBillNo(const db::Connection& cnTrn, int newId, int oldId, long partyId,
                            const std::string& billNo, long exceptSpId);

}  // namespace purchase
