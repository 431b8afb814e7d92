#pragma once
// The masters a save writes, checked inside its transaction: another desk may
// have deleted one since the document was entered. Each refusal (document::Refused)
// carries the message the entry would have given.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace document {

// The party: a key of 0 or less is "Please select the Account.", a key no
// longer in the masters "There is no party with this code.".
void RequireParty(const db::Connection& cnMst, long partyId, const std::string& field = "TxtParty");
// Another account the document names (0: none).
void RequireAccount(const db::Connection& cnMst, long actId, const std::string& field,
                    const std::string& text);
// The products of the lines, in line order (0 or less: no product of the
// masters); the refusal names the first missing one's line.
void RequireProducts(const db::Connection& cnMst, const std::vector<long>& products,
                     const std::string& field = "Fg");

// Another account a document names, with the refusal it gets when gone (0: none).
struct NamedAccount {
    long actId = 0;
    std::string field, text;
};
// RequireParty, RequireAccount of each other account in its order and
// RequireProducts, in one read of the masters; gives the party's account group.
long RequireMasters(const db::Connection& cnMst, long partyId, const std::vector<NamedAccount>& accounts,
                    const std::vector<long>& products, const std::string& partyField = "TxtParty",
                    const std::string& productField = "Fg");

}  // namespace document
