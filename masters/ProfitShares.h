#pragma once
// The profit shares of the capital accounts (group 1), kept in ActExt. The
// account save asks them through the profit share window
// (masters/ProfitShareWindow.h).
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace masters {

inline constexpr long kCapitalGroupId = 1;

struct ProfitShare {
    long ActId = 0;
    std::string ActName;
    double CapShare = 0;
};

// The company's capital accounts with their shares, by name, with the account
// being saved among them under the name it is saved with.
std::vector<ProfitShare> CapitalShares(const db::Connection& cnMst, int companyId, const ProfitShare& saving);

// Writes one ActExt row per share, inside the caller's transaction.
void WriteProfitShares(db::Connection& cnMst, const std::vector<ProfitShare>& shares);

}  // namespace masters
