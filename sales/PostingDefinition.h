#pragma once
// Posting definitions: per company, year and document kind from an effective
// date, the ledger each component of an invoice goes to (TaxSet1 / TaxSet2 in
// the settings file). The invoices read them through rules/Accounts.
#include <array>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "rules/Accounts.h"

namespace db {
class Connection;
}

namespace sales {

struct DefinitionSlot {
    const char* caption;
    PostingComponent code;
    bool noneDeletes;  // "None" removes the row; the others keep theirs
    bool countsForSave;
};

// The window's account lists in the order the save walks them.
inline constexpr std::array<DefinitionSlot, 14> kDefinitionSlots{{
    {"VAT", Posting::Vat, true, true},
    {"CST", Posting::Cst, false, true},
    {"LST", Posting::Lst, false, true},
    {"RST", Posting::Rst, false, true},
    {"Discount", Posting::Discount, false, true},
    {"TOT", Posting::TurnoverTax, false, true},
    {"Surcharge", Posting::Surcharge, false, true},
    {"Add Other", Posting::AddOther, false, true},
    {"Less Other", Posting::LessOther, false, true},
    {"Service Tax", Posting::ServiceTax, true, false},
    {"Excise Duty", Posting::ExciseDuty, true, false},
    {"Education Cess", Posting::EducationCess, true, false},
    {"H.E Cess", Posting::HigherEducationCess, true, false},
    {"Insurance ", Posting::Insurance, true, false},
}};

// Per list: nothing selected, "None" (0) or an account.
using DefinitionChoice = std::array<std::optional<long>, kDefinitionSlots.size()>;
// Per list: the account of the definition's row; nothing without a row.
using DefinitionAccounts = std::array<std::optional<long>, kDefinitionSlots.size()>;

struct DefinitionScope {
    int newId = 0, oldId = 0;
};

// Writes the choice under the header of the kind and day (added when there is
// none) in one transaction on cnSet; gives the header's key.
long SaveDefinition(db::Connection& cnSet, const DefinitionScope& s, int docId, const kv::Date& day,
                    const DefinitionChoice& choice);

// The definition of the kind dated that very day, or the held one by key;
// nothing when it has no rows.
struct ShownDefinition {
    long taxSet1Id = 0;
    int docId = 0;
    kv::Date day;
    DefinitionAccounts accounts;
};
std::optional<ShownDefinition> DefinitionOfDay(const db::Connection& cnSet, const DefinitionScope& s,
                                               int docId, const kv::Date& day);
std::optional<ShownDefinition> DefinitionByKey(const db::Connection& cnSet, const DefinitionScope& s,
                                               long taxSet1Id);

// The search list: every definition of the company and year by date.
struct DefinitionItem {
    long taxSet1Id = 0;
    int docId = 0;
    kv::Date day;
};
std::vector<DefinitionItem> ListDefinitions(const db::Connection& cnSet, const DefinitionScope& s);

}  // namespace sales
