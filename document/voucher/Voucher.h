#pragma once
// An account voucher (File1 with its File2 lines and the File3 persons behind
// them): numbering, loading, checks, the bill-wise steps of its save, the save
// and the delete. The voucher windows map their controls to a Voucher and
// call these; each kind differs only by its document kind and texts.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "billwise/Plan.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "masters/Lookups.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "rules/SeriesRows.h"

namespace vouchers {

// The delivered cash account and its group: deposits and withdrawals post to them.
inline constexpr long kCashAccount = 1, kCashGroup = 2;

inline constexpr int kJournalVoucher = 69;

struct VoucherLine {
    long actId = 0;       // the line's account; the person on a personal line
    long underActId = 0;  // the under-account of a personal line, else 0
    std::string grpType;  // "PERS" marks a personal line
    double amount = 0;
    // The account that bears the posting in File2.
    long PostingAccount() const { return underActId != 0 ? underActId : actId; }
    friend bool operator==(const VoucherLine&, const VoucherLine&) = default;
};

struct Voucher {
    document::DocHead head;     // kind: File1's DocId; key: File1Id, 0 for a new voucher
    long actId = 0, grpId = 0;  // the header account
    std::string effect = "2";   // the header's: "1" debit, "2" credit
    double amount = 0;          // the header amount typed
    std::string remark;
    int linkId = 0;
    std::vector<VoucherLine> lines;
    // As loaded, for an edit.
    long savedActId = 0;
    std::string savedEffect;
    // The sales bill the voucher is tied to.
    long tiedBill = 0, crossRef = 0;
    std::string tiedBillText;
    // The cheque of a bank payment; empty and today for every other kind.
    std::string chqNo;
    std::optional<kv::Date> chqDate;
    // The stored voucher's digest when it was loaded: an edit saved after
    // another desk changed the voucher is refused (0: not checked).
    std::uint64_t stamp = 0;
};

// The digest of the stored voucher's rows (Voucher::stamp).
std::uint64_t VoucherStamp(const db::Connection& cnTrn, long file1Id);

// "1" for "2" and "2" for anything else.
std::string Opposite(std::string_view effect);
double VoucherTotal(const Voucher& v);

// The first check a voucher fails, naming the control the window focuses.
using VoucherRefusal = document::Refusal;
// The heading of the amount column follows the header: "Debit Amount" while it is credit.
std::string AmountHeading(std::string_view effect);
// "Debit Amount should not be zero." or "Credit Amount should not be zero."
std::string ZeroAmountText(std::string_view effect);
// The texts of the checks that differ between the kinds; the journal voucher's by default.
struct CheckTexts {
    std::string notMatching = "Total Amount is not matching with entered Amount.";
    std::string noLines = "Enter atleast one transaction.";
    std::string zeroLineTitle = "Validation message";
};
std::optional<VoucherRefusal> CheckVoucher(const Voucher& v);
std::optional<VoucherRefusal> CheckVoucher(const Voucher& v, const CheckTexts& texts);

// ---- accounts of the lists ----
// Group kinds a list leaves out (masters::AllBut).
inline const std::vector<std::string> kHeaderLeavesOut = {"CASH"};
inline const std::vector<std::string> kLineLeavesOut = {"PERS"};
inline const std::vector<std::string> kUnderLeavesOut = {"CASH", "BANK", "PERS"};
// The balance caption at the date ("1,234.00 Dr" as DrCr shows it).
std::string BalanceCaption(const document::DocFiles& files, const document::DocScope& scope, long actId,
                           const kv::Date& date);

// ---- numbers and the series ----
std::string DefaultVoucherPrefix(const document::DocFiles& files, const document::DocScope& scope, int docId);
long NextVoucherNo(const document::DocFiles& files, const document::DocScope& scope, int docId,
                   std::string_view prefix);
// The voucher of that prefix and number, 0 when none.
long FindVoucher(const document::DocFiles& files, const document::DocScope& scope, int docId,
                 std::string_view prefix, long docNo);
// The vouchers of the prefix (every one of the kind when it is empty), in key order.
std::vector<series::SeriesRow> VoucherSeries(const document::DocFiles& files, const document::DocScope& scope,
                                             int docId, std::string_view prefix);

std::optional<Voucher> LoadVoucher(const document::DocFiles& files, long file1Id);

// ---- the save ----
bool KeepsBillWise(const db::Connection& cnMst, long actId);
// The bill-wise steps of saving v (reads only). Lines of one account are one posting.
// Without headerTakesPart only the lines are adjusted (a payment's paying account never is).
billwise::Plan PlanBillWise(const document::DocFiles& files, const document::DocScope& scope,
                            const Voucher& v, bool headerTakesPart = true);

// Saves v, of the kind its head gives, in one transaction with its bill-wise
// steps; a voucher that is not new is an edit of its key (document::DocumentGone
// when that voucher was deleted by another desk); a number another desk
// took gives way to the next one of the prefix. On success v holds its key and
// final number; on failure (an exception) nothing is written and v is unchanged.
// What a kind adds to the save and the delete, inside their transaction.
struct SaveExtras {
    bool zeroLinkId = false;  // the kind never carries a link
    // Run first (may throw to refuse) and last, before the commit.
    std::function<void(db::Connection&cnTrn, const Voucher&saved)> first, last;
};
struct DeleteExtras {
    bool reverseHeader = true;
    std::function<void(db::Connection& cnTrn)> last;
};
void SaveVoucher(const document::DocFiles& files, const document::DocScope& scope, Voucher& v,
                 const billwise::Plan& plan, const SaveExtras& extras = {});
// Removes the voucher of key v.head.key as it is stored (read inside the
// transaction, whatever another desk changed since v was loaded), its
// bill-wise effects and the tie and link v gives, in one transaction;
// document::DocumentGone when it is no longer there.
void DeleteVoucher(const document::DocFiles& files, const document::DocScope& scope, const Voucher& v,
                   const DeleteExtras& extras = {});

// The surcharge a tied bill gets: 100 x total / the bill's base, the base
// raised to a whole number; none when the base is 0.
std::optional<double> TiedSurcharge(const db::Connection& cnTrn, long spId, double total);

// Money moved between a bank and the cash account: the bank in the header
// with bankEffect, the cash account in the one line with the other effect.
// Writes File1 and File2 inside the caller's transaction; a new voucher whose
// number another desk took gets the next one; an edit of a voucher another
// desk deleted is document::DocumentGone. Key and number come back in t.head.
struct CashTransfer {
    document::DocHead head;  // kind and key, whether new, prefix, number and date
    long bankId = 0, grpId = 0;
    std::string bankEffect;
    double amount = 0;
    std::string remark;
    std::string chqNo;
};
void WriteCashTransfer(const document::DocFiles& files, const document::DocScope& scope, CashTransfer& t);
// Removes the voucher's File4, File2 and File1 rows in one transaction.
void DeleteCashTransfer(const document::DocFiles& files, long file1Id);

}  // namespace vouchers
