/*
 * Looks up the accounts and products a document names in the master tables and throws Refused at
 * the first one not found.
 */
#include "document/MastersGone.h"

#include "document/Refusal.h"
#include "platform/db/Recordset.h"

namespace document {

namespace {

[[noreturn]] void Throw(const std::string& field, const std::string& text, int line = 0) {
    Refusal r = Refuse(field, text);
    r.line = line;
    throw Refused(std::move(r));
}

bool AccountExists(const db::Connection& cnMst, long actId) {
    return db::QueryKey(cnMst, "SELECT ActId FROM ActMst WHERE ActId = ?", {actId}) > 0;
}

}  // namespace

void RequireParty(const db::Connection& cnMst, long partyId, const std::string& field) {
    if (partyId <= 0) Throw(field, "Please select the Account.");
    if (!AccountExists(cnMst, partyId)) Throw(field, "There is no party with this code.");
}

// An account of 0 or less counts as not given and passes without a lookup, unlike in RequireParty.
void RequireAccount(const db::Connection& cnMst, long actId, const std::string& field,
                    const std::string& text) {
    if (actId > 0 && !AccountExists(cnMst, actId)) Throw(field, text);
}

void RequireProducts(const db::Connection& cnMst, const std::vector<long>& products,
                     const std::string& field) {
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i] > 0 &&
            db::QueryKey(cnMst, "SELECT PrdId FROM PrdMst WHERE PrdId = ?", {products[i]}) <= 0)
            Throw(field, "There is no product with this code!", static_cast<int>(i) + 1);
}

}  // namespace document
