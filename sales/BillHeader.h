#pragma once
// What the sales bill's header looks up: the kind's newest bill, the accounts a party, consignee or customer
// may be, the party's address and the excisable goods. Typed values reach SQL bound.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace sales {

// The kind's newest bill of the company and year, by date.
struct NewestBill {
    std::string prefix;
    long exGoodId = 0;
};
std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId);

// The accounts the name lists offer: text ActName, item data ActId.
std::vector<std::pair<std::string, long>> PartyList(const db::Connection& cnMst, int newId);

// Group types a bill's party may have, and a consignee's or customer's.
enum class AccountRole { Party, Consignee };

struct FoundAccount {
    long actId = 0;
    std::string name, code;
    bool accepted = false;  // of a group type the role takes
};
// The company's account of that name (trimmed, any case).
std::optional<FoundAccount> FindAccountByName(const db::Connection& cnMst, int newId, const std::string& name,
                                              AccountRole role);
// The company's account of that user code (trimmed, any case).
std::optional<FoundAccount> FindAccountByCode(const db::Connection& cnMst, int newId, const std::string& code,
                                              AccountRole role);

// MAdd1, MAdd2, MAdd3 and MCity joined by blanks; empty without a full address row.
std::string PartyAddress(const db::Connection& cnMst, long actId);
// The account's group; 0 when it is gone.
long AccountGroup(const db::Connection& cnMst, long actId);

// Excisable goods: the list by name, a name looked up (trimmed, any case), a
// key that still exists, and a new name added as typed in its own short
// transaction (gives its key).
std::vector<std::pair<std::string, long>> ExGoodList(const db::Connection& cnMst);
long FindExGood(const db::Connection& cnMst, const std::string& name);
bool ExGoodExists(const db::Connection& cnMst, long exGoodId);
long AddExGood(db::Connection& cnMst, const std::string& name);

// The distinct texts of a header column (TermsDelevary, TPTName) of the
// company's and year's bills.
std::vector<std::string> BillTexts(const db::Connection& cnTrn, int newId, int oldId, const char* column);

}  // namespace sales
