#pragma once
// An account of the company master file as the account master keeps it: the
// ActMst row with its credit limit (ActLimit) and details (ActDet); its checks,
// its save with the move of the open year's postings to a new group, and the
// guard and delete. Every function works on the connections it is given.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "masters/ProfitShares.h"
#include "masters/YearWalk.h"
#include "platform/db/Connection.h"

namespace masters {

// Mstts of an account: the excise credit status.
namespace ModvatStatus {
inline constexpr int Neither = 1;
inline constexpr int Modvate = 3;
inline constexpr int NonModvate = 4;
}  // namespace ModvatStatus

// The kinds of party MType holds, 1 to 4.
inline constexpr const char* kMTypes[] = {"Manufacturer", "Importer", "Supplier", "None"};

struct AccountDetails {
    std::string MAdd1, MAdd2, MAdd3, MCity, MPin, MState, MCountry, MPhoneR, MPhoneO, MMobile, MEmail, MURL,
        CSTNo, BSTNo, ExRegNo, ECCNo, ExRng, ExCom, ExDiv;
    int MType = 0;  // 1 to 4; 0 keeps what the row holds
};

// The detail columns with the characters kept of each, in the order they are written.
struct DetailColumn {
    const char* name;
    std::string AccountDetails::*field;
    std::size_t width;
};
const std::vector<DetailColumn>& DetailColumns();

struct Account {
    long ActId = 0;
    std::string ActName, ActUsrCode1;
    long ActGrpId = 0;
    int Mstts = ModvatStatus::Neither;
    double ActLimitDr = 0;
    long ActLimitDays = 0;
    AccountDetails Details;
};

// nullopt when the account is gone.
std::optional<Account> LoadAccount(const db::Connection& cnMst, long actId);

enum class AccountFault { None, NoName, NoGroup, NameTaken, CodeTaken, CreditDaysTooMany };
const char* AccountFaultText(AccountFault fault);

// The checks before a save, against the company's other accounts.
AccountFault CheckAccount(const db::Connection& cnMst, int companyId, const Account& a);

// A new account that fails its checks again under the id the save had to take.
class AccountRefused : public std::runtime_error {
public:
    explicit AccountRefused(AccountFault fault)
        : std::runtime_error(AccountFaultText(fault)), fault_(fault) {}
    AccountFault fault() const { return fault_; }

private:
    AccountFault fault_;
};

struct AccountSave {
    bool isNew = false;
    long groupAtEdit = 0;  // an edited account's group when Edit was chosen
    // The capital accounts' shares the user saved, written with the account.
    std::optional<std::vector<ProfitShare>> shares;
};

// Saves the account in one transaction on each file: a new account takes its
// id here (shown id kept when still free, else the next, checked again), the
// row, its credit limit, shares and details, and, when an edited account
// changed group, the open year's postings moved to the new group. Both files'
// write locks are taken before anything is written. Gives the id saved.
// Throws AccountRefused or db::Error (RowGone for an edited account deleted
// meanwhile); nothing is written then.
long SaveAccount(db::Connection& cnMst, db::Connection& cnTrn, int companyId, int yearId, const Account& a,
                 const AccountSave& how);

// Adds one of the reserved accounts (ids below 31) when the master file lacks
// it, in a transaction of its own. True when it was added.
bool AddReservedAccount(db::Connection& cnMst, long actId, const std::string& name,
                        const std::string& actType, long grpId, const std::string& code, int companyId,
                        int yearId);

// Moves the account's postings in the year file to the group, inside the
// caller's transaction. A table the file lacks is passed over.
void RepointAccountGroup(db::Connection& cnTrn, long actId, long grpId);

// Whether any year's documents, vouchers or stock entries, or the account
// definitions, name the account.
YearWalkResult FindAccountUse(long actId);

// Deletes the account with its details, and its profit share when it is a
// capital account. Throws db::Error.
void DeleteAccount(db::Connection& cnMst, long actId);

}  // namespace masters
