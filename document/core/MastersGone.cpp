#include "document/core/MastersGone.h"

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
    return db::QueryKey(cnMst, "SELECT ActId FROM ActMst WHERE ActId = ?", {actId}) > 0;
}

}  // namespace

void RequireParty(const db::Connection& cnMst, long partyId, const std::string& field) {
    if (partyId <= 0) Throw(field, "Please select the Account.");
    if (!AccountExists(cnMst, partyId)) Throw(field, "There is no party with this code.");
}

void RequireAccount(const db::Connection& cnMst, long actId, const std::string& field,
                    const std::string& text) {
    if (actId > 0 && !AccountExists(cnMst, actId)) Throw(field, text);
}

void RequireProducts(const db::Connection& cnMst, const std::vector<long>& products,
                     const std::string& field) {
    // One read for all the lines: a bill of many lines asks the masters once.
    std::vector<long> asked;
    for (const long p : products)
        if (p > 0) asked.push_back(p);
    if (asked.empty()) return;
    std::string sql = "SELECT PrdId FROM PrdMst WHERE 1 = 1";
    db::Params params;
    const std::set<long> distinct(asked.begin(), asked.end());
    const std::vector<long> list(distinct.begin(), distinct.end());
    AddInList(sql, params, "PrdId", std::span<const long>(list));
    std::set<long> found;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        found.insert(static_cast<long>(rs[0].ToLong()));
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i] > 0 && !found.count(products[i]))
            Throw(field, "There is no product with this code!", static_cast<int>(i) + 1);
}

}  // namespace document
