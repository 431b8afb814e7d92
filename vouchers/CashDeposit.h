#pragma once
// A cash deposit: cash paid into a bank account (File1 debiting the bank,
// one File2 crediting the cash account) with the count of notes of each
// denomination and the rupees in coins (File4).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/Refusal.h"
#include "document/voucher/Voucher.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace vouchers {

inline constexpr int kCashDeposit = 62;
inline const std::string kCoinsNote = "-1";

// One row of the denomination grid: the note ("-1" for coins) and the count
// (for coins, the rupees).
struct Denomination {
    std::string note;
    double nos = 0;
    friend bool operator==(const Denomination&, const Denomination&) = default;
};

struct CashDeposit {
    document::DocHead head{.docId = kCashDeposit};  // key: File1Id
    long bankId = 0, grpId = 0;
    double amount = 0;
    std::string remark;
    std::vector<Denomination> notes;  // in grid order
};

// The note master by numeric value, highest first: the coins ("-1") come last.
std::vector<std::string> NoteList(const db::Connection& cnMst);
// "Coins" for the coins row, else the note.
std::string NoteCaption(std::string_view note);
// The note of a grid caption: "-1" for "Coins" in any case.
std::string NoteOfCaption(std::string_view caption);
// The value a row stands for: count x face value, or the coins' rupees; 2 decimals.
double DenominationAmount(const Denomination& d);
double DenominationTotal(const CashDeposit& d);
// Every note with a count of 0, for a new deposit.
std::vector<Denomination> EmptyCount(const std::vector<std::string>& notes);
// The grid as loaded with the notes of the master it lacks appended in master order.
std::vector<Denomination> WithMissingNotes(std::vector<Denomination> rows,
                                           const std::vector<std::string>& notes);

// Counting is optional: a total of 0 goes with any amount.
document::Check CheckDeposit(const CashDeposit& d);

std::optional<CashDeposit> LoadDeposit(const document::DocFiles& files, long file1Id);
// One transaction. A number another desk took gives way to the next of the
// prefix. On success d holds its key and number; on failure nothing is written.
void SaveDeposit(const document::DocFiles& files, const document::DocScope& scope, CashDeposit& d);
void DeleteDeposit(const document::DocFiles& files, long file1Id);

}  // namespace vouchers
