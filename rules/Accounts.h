#pragma once
// Codes of the account vouchers, the bill-wise items and the posting
// definitions, and the rules read from them.
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

// ActEffect of every voucher, bill-wise and link row.
namespace ActEffect {
inline constexpr std::string_view Debit = "1";
inline constexpr std::string_view Credit = "2";
}  // namespace ActEffect

// A part of an invoice that a posting definition may send to a ledger of its
// own: stored in TaxSet2 as ValType and STaxType, and marked in the File2 line
// of an invoice posting (ChqNo) by its line code.
struct PostingComponent {
    std::int16_t valType;
    std::string_view sTaxType;
    std::string_view lineCode;
};

namespace Posting {
inline constexpr PostingComponent Discount{1, "", "6"};
inline constexpr PostingComponent Vat{2, "1", "7"};
inline constexpr PostingComponent Cst{2, "2", "22"};
inline constexpr PostingComponent Lst{2, "3", ""};
inline constexpr PostingComponent Rst{2, "4", ""};
// No definition offers this tax, so it always stays in the main line.
inline constexpr PostingComponent Tax5{2, "5", "21"};
inline constexpr PostingComponent ServiceTax{2, "10", ""};
inline constexpr PostingComponent ExciseDuty{2, "12", "18"};
inline constexpr PostingComponent EducationCess{2, "13", "19"};
inline constexpr PostingComponent HigherEducationCess{2, "14", "20"};
// Written by the definition window and read by the invoices under this one code.
inline constexpr PostingComponent Insurance{2, "15", "23"};
inline constexpr PostingComponent TurnoverTax{3, "", ""};
inline constexpr PostingComponent Surcharge{4, "", ""};
inline constexpr PostingComponent AddOther{5, "", "8"};
inline constexpr PostingComponent LessOther{6, "", "9"};

// Line codes of the two lines no definition decides: the rest of the amount
// (sales or purchase account) and the round-off (account 26).
inline constexpr std::string_view RestLineCode = "";
inline constexpr std::string_view RoundOffLineCode = "17";
}  // namespace Posting

// Pending amount of a bill-wise open item: its amount less what its
// adjustments took, to the paise. 0 when the item is gone.
double BillPending(const db::Connection& cnTrn, std::int64_t aga1Id);
// BillPending of every open item of the year in one query: AgA1Id -> pending.
std::map<std::int64_t, double> BillPendings(const db::Connection& cnTrn, std::int16_t newId,
                                            std::int16_t oldId);
// The same from an item's amount and the sum of its adjustments, for a reader
// that has both in hand.
double PendingAmount(double docAmt, double adjusted);

// The posting definition (TaxSet1Id) in force for a document of the kind:
// the latest dated on or before the document's day, 0 when there is none.
std::int64_t PostingDefinitionInForce(const db::Connection& cnSet, std::int16_t newId, std::int16_t oldId,
                                      std::int16_t docId, const kv::Date& docDate);

// The ledger a definition gives a component; 0 leaves the component in the
// sales or purchase line.
std::int64_t ComponentLedger(const db::Connection& cnSet, std::int64_t taxSet1Id,
                             const PostingComponent& component);
