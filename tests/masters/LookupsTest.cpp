// The master lookups documents and filters share: accounts by kind, code and
// name, products, units, packs and excisable goods, on a company file.
#include "masters/Lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using namespace masters;

using namespace masters;

namespace {

// Runs the master lookups against a company file and compares the ids, names and orders they
// return. Account() and direct SQL set up the awkward rows, such as a missing group, a shared name
// or another company's NewID. The lookups then read them through the working context's connection,
// so rows written through co must be there before a lookup runs. Each test gets a fresh fixture,
// but the file is not empty: some expected groups and accounts are not inserted here.
class Lookups : public ::testing::Test {
protected:
    using TestCompany = testing_support::TestCompany;
    static constexpr const char* kMst = TestCompany::kMst;

    // addAccount gives the key and the code is written afterwards by SQL. The group id is passed
    // on unchecked, which lets a test place an account under a group that does not exist, such as
    // 99.
    long Account(const std::string& name, const std::string& code, long groupId) {
        const long id = co.addAccount(name, groupId);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {code, id});
        return id;
    }
    const db::Connection& cnMst() const { return Ctx().cnMst; }

    // Keeps the order of the list it is given, which the sort check in the list test depends on.
    static std::vector<std::string> Names(const std::vector<AccountRef>& accounts) {
        std::vector<std::string> names;
        for (const AccountRef& a : accounts) names.push_back(a.name);
        return names;
    }

    TestCompany co;
};

// PERS is not the bank's type, so AllBut(kPersonal) must find Canara Bank. It must still miss
// Orphan, which has no group type to compare.
const std::vector<std::string> kPersonal = {"PERS"}, kSales = {"SALE"};

}  // namespace

TEST_F(Lookups, AccountsFoundByCodeAndNameAsTheKindsTakeThem) {
    const long ravi = Account("Ravi Traders", "RT", 4), canara = Account("Canara Bank", "CB", 3);
    const long orphan = Account("Orphan", "OR", 99);  // its group is gone
    // Two accounts share one name and the sales one is created first. Any kind therefore returns
    // mohanSales, while preferring party kinds must pass over it and return mohanDebtor.
    const long mohanSales = Account("Mohan", "M1", 6), mohanDebtor = Account("Mohan", "M2", 4);
    // The lookups below ask for company 1, so a row moved to NewID 2 must stay out of reach even
    // with kAnyKind.
    co.exec(kMst, "UPDATE ActMst SET NewID = 2 WHERE ActId = ?", {Account("Elsewhere", "EW", 4)});

    struct Case {
        const char* typed;
        bool byCode;
        GroupKinds kinds;
        long found;  // 0: none
        bool ofKinds = false;
    };
    // Typed text is trimmed and compared without regard to case: " rt " finds RT. Only and AllBut
    // both need a group type, so they miss Orphan; Prefer falls back to it and reports ofKinds
    // false. The last row shows that typed quotes are compared as text.
    const Case cases[] = {
        {" rt ", true, Only(kPartyKinds), ravi, true},
        {"RAVI traders", false, Only(kPartyKinds), ravi, true},
        {"canara bank", false, Only(kPartyKinds), 0},
        {"canara bank", false, Only(kBankOnly), canara, true},
        {"CB", true, AllBut(kCashAndBank), 0},
        {"CB", true, AllBut(kPersonal), canara},
        {"Orphan", false, Only(kPartyKinds), 0},
        {"Orphan", false, AllBut(kPersonal), 0},
        {"Orphan", false, kAnyKind, orphan},
        {"Orphan", false, Prefer(kPartyKinds), orphan, false},
        {"mohan", false, Prefer(kPartyKinds), mohanDebtor, true},
        {"mohan", false, Prefer(kSales), mohanSales, true},
        {"mohan", false, kAnyKind, mohanSales},
        {"Elsewhere", false, kAnyKind, 0},
        {"x' OR '1'='1", false, kAnyKind, 0},
    };
    for (const Case& c : cases) {
        const auto a = c.byCode ? FindAccountByCode(cnMst(), 1, c.typed, c.kinds)
                                : FindAccountByName(cnMst(), 1, c.typed, c.kinds);
        // No account is turned into 0, so hits and misses go through the same check.
        EXPECT_EQ(a ? a->actId : 0, c.found) << c.typed;
        // ofKinds is compared for the Prefer rule alone; the values given in the other rows play
        // no part.
        if (a && c.kinds.rule == GroupKinds::Prefer) {
            EXPECT_EQ(a->ofKinds, c.ofKinds) << c.typed;
        }
    }

    const auto bank = AccountById(cnMst(), canara);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->code, "CB");
    EXPECT_EQ(bank->grpId, 3);
    EXPECT_EQ(bank->grpType, "BANK");
    // An account whose group is missing is still found by its id, with an empty group type.
    EXPECT_EQ(AccountById(cnMst(), orphan)->grpType, "");
    EXPECT_FALSE(AccountById(cnMst(), 9999));
    EXPECT_EQ(GroupKindOf(cnMst(), ravi), "ASST");
    EXPECT_EQ(GroupKindOf(cnMst(), 9999), "");
    EXPECT_EQ(AccountGroup(cnMst(), mohanSales), 6);
    EXPECT_EQ(AccountGroup(cnMst(), 9999), 0);
}

TEST_F(Lookups, ListsTakeTheKindsInNameOrder) {
    Account("Zenith Steel", "ZS", 4);
    Account("Anand Metals", "AM", 5);
    Account("Bank of Baroda", "BB", 3);
    Account("Orphan", "OR", 99);

    const auto parties = Names(Accounts(cnMst(), 1, Only(kPartyKinds)));
    EXPECT_TRUE(std::ranges::is_sorted(parties));
    // Cash, and Sales below, are not added by this test; they come with the company file.
    for (const char* name : {"Zenith Steel", "Anand Metals", "Cash"})
        EXPECT_NE(std::ranges::find(parties, name), parties.end()) << name;
    for (const char* name : {"Bank of Baroda", "Orphan", "Sales"})
        EXPECT_EQ(std::ranges::find(parties, name), parties.end()) << name;

    const auto banks = AccountNames(cnMst(), 1, Only(kBankOnly));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(banks.empty());
    for (const auto& [name, id] : banks) EXPECT_EQ(GroupKindOf(cnMst(), id), "BANK") << name;

    const auto lines = Names(Accounts(cnMst(), 1, AllBut(kCashAndBank)));
    EXPECT_EQ(std::ranges::find(lines, "Bank of Baroda"), lines.end());
    EXPECT_EQ(std::ranges::find(lines, "Orphan"), lines.end())
        << "an account without a group is never listed";
    const auto all = Names(Accounts(cnMst(), 1, kAnyKind));
    // With any kind accepted the missing group no longer matters, so Orphan is listed here though
    // the kind lists leave it out.
    EXPECT_NE(std::ranges::find(all, "Orphan"), all.end());

    co.exec(
        kMst,
        "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (40, 'Staff', 'EMPY', 1)");
    co.exec(
        kMst,
        "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (41, 'Agents', 'ASST', 1)");
    co.exec(kMst,
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (42, 'Rent', 'EXPN', 1)");
    const std::vector<std::string> staff = {"EMPY"}, none = {};
    // Employees (22) is already in the file and shares the type EMPY with the new Staff (40).
    // Agents and Rent have other types and must stay out.
    EXPECT_EQ(GroupsOfKinds(cnMst(), 1, staff), (NamedKeys{{"Employees", 22}, {"Staff", 40}}));
    // No kinds means no groups, not every group.
    EXPECT_TRUE(GroupsOfKinds(cnMst(), 1, none).empty());
}

TEST_F(Lookups, AccountsOfListedGroupTypes) {
    const long cash = Account("Petty Cash", "PC", 31), debtor = Account("Ravi Traders", "RT", 32);
    // The accounts were put into groups 31 and 32 before those groups existed; the type is looked
    // up when the question is asked.
    co.exec(kMst, "INSERT INTO ActGrpMst (ActGrpId, NewID, ActGrpType) VALUES (31, 1, 'CASH')");
    co.exec(kMst, "INSERT INTO ActGrpMst (ActGrpId, NewID, ActGrpType) VALUES (32, 1, 'DEBT')");
    EXPECT_TRUE(IsAccountOfKind(cnMst(), cash, kUnadjustedKinds));
    EXPECT_FALSE(IsAccountOfKind(cnMst(), debtor, kUnadjustedKinds));
    EXPECT_FALSE(IsAccountOfKind(cnMst(), 9999, kUnadjustedKinds));
    // The quotes are part of the second value, so it equals no stored type.
    const std::vector<std::string> debtors = {"DEBT"}, quoted = {"'DEBT'"};
    EXPECT_TRUE(IsAccountOfKind(cnMst(), debtor, debtors));
    EXPECT_FALSE(IsAccountOfKind(cnMst(), debtor, quoted)) << "a type is a value, never SQL";
    EXPECT_FALSE(IsAccountOfKind(cnMst(), debtor, {}));
}

TEST_F(Lookups, PartyAddressNeedsEveryPart) {
    const long full = Account("Ravi Traders", "RT", 4), partial = Account("Mohan", "MO", 4);
    co.exec(kMst,
            "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity) VALUES (?, '12 Mill Road', 'Ward 4', "
            "'', 'Pune')",
            {full});
    co.exec(kMst,
            "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity) VALUES (?, 'Lane 2', NULL, '', 'Pune')",
            {partial});
    // The empty MAdd3 still takes its place between two separators, hence the two spaces before
    // Pune. A NULL part, as in Mohan's MAdd2, empties the whole address instead.
    EXPECT_EQ(PartyAddress(cnMst(), full), "12 Mill Road Ward 4  Pune");
    EXPECT_EQ(PartyAddress(cnMst(), partial), "");
    EXPECT_EQ(PartyAddress(cnMst(), 9999), "");
}

TEST_F(Lookups, ProductsUnitsPacksAndExcisableGoods) {
    const long kg = co.addUnit("Kg");
    // The nut is given no unit, so its lookup below must succeed with an empty unit name.
    const long bolt = co.addProduct("Bolt", kg), nut = co.addProduct("Anchor Nut");
    co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'B-1', PrdExt1 = 'x' WHERE PrdId = ?", {bolt});
    co.exec(kMst, "UPDATE PrdMst SET NewID = 2 WHERE PrdId = ?", {co.addProduct("Elsewhere")});

    std::vector<std::string> names;
    for (const ProductRef& p : Products(cnMst(), 1)) names.push_back(p.name);
    // Anchor Nut was added after Bolt yet comes first, so the order follows the name and not the
    // key.
    EXPECT_EQ(names, (std::vector<std::string>{"Anchor Nut", "Bolt"}));

    const auto byCode = FindProductByCode(cnMst(), 1, " b-1 ");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->id, bolt);
    EXPECT_EQ(byCode->name, "Bolt");
    EXPECT_EQ(byCode->ext1, "x");
    EXPECT_EQ(byCode->unitId, kg);
    EXPECT_EQ(byCode->unitName, "Kg");
    EXPECT_EQ(FindProductByName(cnMst(), 1, "anchor nut")->id, nut);
    EXPECT_EQ(ProductById(cnMst(), nut)->unitName, "");
    EXPECT_FALSE(FindProductByName(cnMst(), 1, "Elsewhere"));
    EXPECT_FALSE(FindProductByCode(cnMst(), 1, "B-2"));

    co.exec(kMst, "INSERT INTO PackMst (TypeId, PackType) VALUES (7, 'Carton'), (8, 'Bag')");
    EXPECT_EQ(FindPack(cnMst(), " carton"), 7);
    EXPECT_EQ(FindPack(cnMst(), "Box"), 0);
    EXPECT_EQ(FindUnit(cnMst(), "KG "), kg);
    EXPECT_EQ(FindUnit(cnMst(), "x' OR '1'='1"), 0);
    const NamedKeys packs = PackList(cnMst());
    // Positions are compared, not the whole list, so other packs in the file do not matter. Bag
    // has the higher key and must still come first.
    EXPECT_LT(std::ranges::find(packs, std::pair<std::string, long>{"Bag", 8}),
              std::ranges::find(packs, std::pair<std::string, long>{"Carton", 7}));

    EXPECT_EQ(FindExGood(cnMst(), "Steel Rods"), 0);
    const long rods = AddExGood(Ctx().cnMst, "Steel Rods");
    const long bars = AddExGood(Ctx().cnMst, "Brass Bars");
    EXPECT_GT(bars, rods);
    EXPECT_EQ(FindExGood(cnMst(), " steel rods"), rods);
    EXPECT_TRUE(ExGoodExists(cnMst(), bars));
    // bars is the newest key, so the one after it is still free.
    EXPECT_FALSE(ExGoodExists(cnMst(), bars + 1));
    const NamedKeys goods = ExGoodList(cnMst());
    EXPECT_LT(std::ranges::find(goods, std::pair<std::string, long>{"Brass Bars", bars}),
              std::ranges::find(goods, std::pair<std::string, long>{"Steel Rods", rods}));
}
