#pragma once
// The opening balances of a company-year as one sheet: its accounts' balances,
// the opening stock value, the break-up drafts accepted per account, and the
// save that writes them with their bill-wise items in one transaction.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "billwise/BillWise.h"
#include "billwise/Breakup.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"

struct OpBalContext {
    db::Connection cnMst, cnTrn, cnSet;
    std::int16_t newId = 0, oldId = 0, locId = 0;
    kv::Date yearStart;
    std::string sttsId;
};
// The open company-year's.
OpBalContext CurrentOpBalContext();

inline constexpr long kOpBalDiffAccount = 13;
inline constexpr long kClosingStockAccount = 14;

struct OpBalRow {
    std::int64_t actId = 0;
    std::string code, name;
    double amount = 0;        // always positive
    std::string drCr = "Dr";  // only "Cr" exactly is a credit
    std::string remark;
    std::int64_t opBalId = 0;
    bool breakup = false;  // the account's balance is split into bills
};

struct OpBalSheet {
    std::vector<OpBalRow> rows;
    double stock = 0;
    // Break-up drafts accepted since the sheet was loaded, per account.
    std::map<std::int64_t, billwise::BreakupDraft> drafts;
    // The stored balances' digest when the sheet was loaded: the save is
    // refused (DocumentChanged) when another desk saved them since (0: not checked).
    std::uint64_t stamp = 0;
};

// Adds accounts 14 and 13 when the master file lacks them; committed at once.
void EnsureOpBalAccounts(const OpBalContext& c);

// The stored balances but those of accounts 13 and 14, and the stored stock value.
OpBalSheet LoadOpeningBalances(const OpBalContext& c);
// Value of the opening stock entered for the year.
double OpeningStockValue(const OpBalContext& c);

double SignedAmount(const OpBalRow& r);

struct OpBalTotals {
    double debit = 0, credit = 0;
    double diff = 0;  // what account 13 takes: credits less debits and stock
};
OpBalTotals CalcOpBalTotals(const std::vector<OpBalRow>& rows, double stock);

// Whether the row's balance becomes an open item through the adjustment window.
bool GetsAdjustment(const OpBalContext& c, const OpBalRow& r);
billwise::BwDoc OpBalDoc(const OpBalContext& c, const OpBalRow& r);

// The adjustment listing of row i as the save will meet it: after the
// account's draft, the reversal of its stored opening item and the results
// already kept for it on earlier rows. Writes nothing.
billwise::Listing ListOpBalAdjustment(const OpBalContext& c, const OpBalSheet& s, std::size_t i,
                                      const std::map<std::size_t, billwise::AdjResult>& kept);

// The first amount of the sheet no column can carry (NaN, infinite, beyond
// the largest amount): a row's (row from 1) or the stock value's (row 0).
std::optional<billwise::Refusal> CheckOpBalValues(const OpBalSheet& s);
// The sheet refused by CheckOpBalValues inside the save; nothing is written.
class OpBalRefused : public std::runtime_error {
public:
    explicit OpBalRefused(billwise::Refusal r) : std::runtime_error(r.text), refusal_(std::move(r)) {}
    const billwise::Refusal& refusal() const { return refusal_; }

private:
    billwise::Refusal refusal_;
};

// Writes the drafts, reverses the stored opening items, replaces the balances
// (applying each row's adjustment result after its row) and the rows of
// accounts 13 and 14, in one transaction. Throws (OpBalRefused for a value
// CheckOpBalValues refuses); nothing stays then.
// DocumentChanged when another desk saved the balances after s was loaded.
void SaveOpeningBalances(const OpBalContext& c, const OpBalSheet& s,
                         const std::map<std::size_t, billwise::AdjResult>& results);
// OpStkValBS of the company-year, in a transaction of its own on the settings file.
void SaveStockSet(const OpBalContext& c);

// The data management's replacement and deletion (inside the caller's
// transaction): an account's opening balances move to another, the group
// stamped first; or every balance goes.
void MoveOpeningBalanceAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group);
void EmptyOpeningBalances(db::Connection& cnTrn);
