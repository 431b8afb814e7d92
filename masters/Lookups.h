#pragma once
// What documents, vouchers and report filters look up in the masters:
// accounts by key, code, name and group kind, party lists and addresses,
// products, units, packs, departments and excisable goods. Typed values reach SQL bound and
// are compared trimmed and in any case.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

using NamedKeys = std::vector<std::pair<std::string, long>>;

// ---- group kinds (ActGrpType) ----

// The kinds a bill's party and the report filters' parties may be.
inline const std::vector<std::string> kPartyKinds = {"ASST", "LIAB", "EMPY", "PRTY", "CASH"};
inline const std::vector<std::string> kConsigneeKinds = {"ASST", "LIAB", "SUPL", "CUST", "EMPY", "CASH"};
inline const std::vector<std::string> kPurchaseKinds = {"PURC"};
inline const std::vector<std::string> kCashAndBank = {"CASH", "BANK"};
inline const std::vector<std::string> kBankOnly = {"BANK"};
// Accounts that get no bill-wise adjustment.
inline const std::vector<std::string> kUnadjustedKinds = {"CASH", "BANK", "INCO", "EXPN", "SALE", "PURC"};

// Which accounts a lookup takes by their group's kind.
struct GroupKinds {
    enum Rule {
        Only,    // of one of the kinds
        AllBut,  // of a group of any other kind
        Prefer,  // any account, even one without a group; those of the kinds first
    } rule = Prefer;
    std::span<const std::string> kinds;
};
inline GroupKinds Only(std::span<const std::string> kinds) { return {GroupKinds::Only, kinds}; }
inline GroupKinds AllBut(std::span<const std::string> kinds) { return {GroupKinds::AllBut, kinds}; }
inline GroupKinds Prefer(std::span<const std::string> kinds) { return {GroupKinds::Prefer, kinds}; }
inline constexpr GroupKinds kAnyKind{};

// ---- accounts ----

struct AccountRef {
    long actId = 0, grpId = 0;
    std::string code, name;
    std::string grpType;   // trimmed, in capitals; empty without a group
    bool ofKinds = false;  // of a kind the lookup asked for
};

// The company's accounts the kinds take, by name.
std::vector<AccountRef> Accounts(const db::Connection& cnMst, int newId, GroupKinds kinds);
// The same as combo items: the name and the key.
NamedKeys AccountNames(const db::Connection& cnMst, int newId, GroupKinds kinds);
// The company's account of that user code or name; of several, the one of the
// kinds first, then the lowest key.
std::optional<AccountRef> FindAccountByCode(const db::Connection& cnMst, int newId, std::string_view code,
                                            GroupKinds kinds);
std::optional<AccountRef> FindAccountByName(const db::Connection& cnMst, int newId, std::string_view name,
                                            GroupKinds kinds);
std::optional<AccountRef> AccountById(const db::Connection& cnMst, long actId);
// The dealer kind of the party (ActDet.MType): 1 a manufacturer, 3 a
// dealer; 0 when there is none.
int PartyMType(const db::Connection& cnMst, long actId);
// The account's group; 0 when it is gone.
long AccountGroup(const db::Connection& cnMst, long actId);
// The kind of the account's group, trimmed and in capitals; "" when none.
std::string GroupKindOf(const db::Connection& cnMst, long actId);
// Whether the account's group has one of the kinds; false for a missing account or no kinds.
bool IsAccountOfKind(const db::Connection& cnMst, long actId, std::span<const std::string> kinds);
// The company's account groups of the kinds, by name.
NamedKeys GroupsOfKinds(const db::Connection& cnMst, int newId, std::span<const std::string> kinds);

// ---- account groups ----

struct GroupRef {
    long grpId = 0;
    std::string name, code;
};
// The company's account groups in the order the file keeps them.
std::vector<GroupRef> AccountGroups(const db::Connection& cnMst, int newId);
// The company's group of that code or name; of several, the lowest key.
std::optional<GroupRef> FindGroupByCode(const db::Connection& cnMst, int newId, std::string_view code);
std::optional<GroupRef> FindGroupByName(const db::Connection& cnMst, int newId, std::string_view name);
std::optional<GroupRef> GroupById(const db::Connection& cnMst, long grpId);

// MAdd1, MAdd2, MAdd3 and MCity joined by blanks; empty without a full address row.
std::string PartyAddress(const db::Connection& cnMst, long actId);

// ---- products ----

struct ProductRef {
    long id = 0;
    std::string name, code, ext1;
    long unitId = 0;
    std::string unitName;  // of the first unit
};
// The company's products by name (key, name and code).
std::vector<ProductRef> Products(const db::Connection& cnMst, int newId);
std::optional<ProductRef> FindProductByCode(const db::Connection& cnMst, int newId, std::string_view code);
std::optional<ProductRef> FindProductByName(const db::Connection& cnMst, int newId, std::string_view name);
std::optional<ProductRef> ProductById(const db::Connection& cnMst, long prdId);
// A document line's product code and name and its unit's name.
struct LineNames {
    std::string prdCode, prdName, unitName;
};
// The names of each (product, unit) pair, in the order given, in one read;
// empty texts for a key that names nothing.
std::vector<LineNames> NamesOfLines(const db::Connection& cnMst,
                                    const std::vector<std::pair<long, long>>& lines);

// ---- units and packs ----

// A pack method or unit by name; 0 when there is none.
long FindPack(const db::Connection& cnMst, std::string_view name);
long FindUnit(const db::Connection& cnMst, std::string_view name);
NamedKeys PackList(const db::Connection& cnMst);
// The term of the term master by name, trimmed and in any case; 0 when there is none.
long FindTerm(const db::Connection& cnMst, std::string_view name);
NamedKeys UnitList(const db::Connection& cnMst);

// ---- departments ----

struct DeptRef {
    long id = 0;
    std::string code, name;
};
// The departments of a company and location by name (name and key).
NamedKeys Departments(const db::Connection& cnMst, int newId, int locId);
// The company's department of that code or name; of several, the lowest key.
std::optional<DeptRef> FindDeptByCode(const db::Connection& cnMst, int newId, std::string_view code);
std::optional<DeptRef> FindDeptByName(const db::Connection& cnMst, int newId, std::string_view name);
std::optional<DeptRef> DeptById(const db::Connection& cnMst, long deptId);

// ---- excisable goods ----

NamedKeys ExGoodList(const db::Connection& cnMst);
// A name looked up; 0 when there is none.
long FindExGood(const db::Connection& cnMst, std::string_view name);
bool ExGoodExists(const db::Connection& cnMst, long exGoodId);
// Adds the name as typed in its own short transaction; gives its key.
long AddExGood(db::Connection& cnMst, const std::string& name);

}  // namespace masters
