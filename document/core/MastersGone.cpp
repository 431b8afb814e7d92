/*
 * Checks that the keys a save is about to write still exist in the account and product masters,
 * and throws Refused for the first one that does not. The single checks each run their own query,
 * while RequireMasters gathers every key into one statement and then tests the results in memory.
 * Both ways share the same helpers for dropping duplicate keys and for finding the line of a
 * missing product.
 */
#include "document/core/MastersGone.h"

#include <map>
#include <set>
#include <span>

#include "document/core/Refusal.h"
#include "platform/db/Recordset.h"
#include "rules/SqlList.h"

namespace document {

namespace {

[[noreturn]] void Throw(const std::string& field, const std::string& text, int line = 0) {
    Refusal r = Refuse(field, text);
    r.line = line;
    throw Refused(std::move(r));
}

bool AccountExists(const db::Connection& cnMst, long actId) {
    // A positive key back means the row was found.
    return db::QueryKey(cnMst, "SELECT ActId FROM ActMst WHERE ActId = ?", {actId}) > 0;
}

}  // namespace

void RequireParty(const db::Connection& cnMst, long partyId, const std::string& field) {
    if (partyId <= 0) Throw(field, "Please select the Account.");
    if (!AccountExists(cnMst, partyId)) Throw(field, "There is no party with this code.");
}

void RequireAccount(const db::Connection& cnMst, long actId, const std::string& field,
                    const std::string& text) {
    // A key of 0 or less passes without a query, because the document names no such account.
    if (actId > 0 && !AccountExists(cnMst, actId)) Throw(field, text);
}

namespace {

// The distinct keys above 0 of a list.
std::vector<long> Asked(const std::vector<long>& keys) {
    // The set drops repeats and sorts: 7, 0, 7, 3 is asked as 3, 7.
    std::set<long> distinct;
    for (const long k : keys)
        if (k > 0) distinct.insert(k);
    return {distinct.begin(), distinct.end()};
}

void ThrowMissingProduct(const std::vector<long>& products, const std::set<long>& found,
                         const std::string& field) {
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i] > 0 && !found.count(products[i]))
            Throw(field, "There is no product with this code!", static_cast<int>(i) + 1);
}

}  // namespace

void RequireProducts(const db::Connection& cnMst, const std::vector<long>& products,
                     const std::string& field) {
    // One read for all the lines: a bill of many lines asks the masters once.
    const std::vector<long> list = Asked(products);
    // Without a key above 0 there is nothing to look up, and no statement is run.
    if (list.empty()) return;
    std::string sql = "SELECT PrdId FROM PrdMst WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "PrdId", std::span<const long>(list));
    std::set<long> found;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        found.insert(static_cast<long>(rs[0].ToLong()));
    ThrowMissingProduct(products, found, field);
}

long RequireMasters(const db::Connection& cnMst, long partyId, const std::vector<NamedAccount>& accounts,
                    const std::vector<long>& products, const std::string& partyField,
                    const std::string& productField) {
    // Refused before any read, which also means the account list below holds at least the party.
    if (partyId <= 0) Throw(partyField, "Please select the Account.");
    std::vector<long> named{partyId};
    for (const NamedAccount& a : accounts) named.push_back(a.actId);
    const std::vector<long> actList = Asked(named);
    const std::vector<long> prdList = Asked(products);
    // Accounts with their groups, then products: kind 0 and 1.
    std::string sql = "SELECT 0, ActId, ActGrpId FROM ActMst WHERE 1 = 1";
    db::Params params;
    // The parameters must be added in the order their lists stand in the statement, accounts first
    // and products second.
    AddInList(sql, params, "ActId", std::span<const long>(actList));
    if (!prdList.empty()) {
        sql += " UNION ALL SELECT 1, PrdId, 0 FROM PrdMst WHERE 1 = 1";
        AddInList(sql, params, "PrdId", std::span<const long>(prdList));
    }
    std::map<long, long> groups;
    std::set<long> found;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) {
        const long key = static_cast<long>(rs[1].ToLong());
        // The first column tells the two halves of the union apart, as an account and a product
        // may have the same key number.
        if (rs[0].ToInt() == 0)
            groups[key] = static_cast<long>(rs[2].ToLong());
        else
            found.insert(key);
    }
    // The refusals follow a fixed order, party, other accounts, then products, whatever order the
    // rows came back in.
    if (!groups.count(partyId)) Throw(partyField, "There is no party with this code.");
    for (const NamedAccount& a : accounts)
        if (a.actId > 0 && !groups.count(a.actId)) Throw(a.field, a.text);
    ThrowMissingProduct(products, found, productField);
    // The party is known to be in the map here, so the lookup adds no empty entry.
    return groups[partyId];
}

}  // namespace document
