#pragma once
// The profit shares of the capital accounts (group 1), kept in ActExt. The
// account save asks them through the profit share window, which a later part
// of the system builds and registers as "FrmProfitShrDist"; the save opens it
// by name and talks to it through ProfitShareWindow.
#include <optional>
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

// What the account save needs of the profit share window. It is handed the
// shares to show, shown modally, and then asked what the user saved.
class ProfitShareWindow {
public:
    virtual ~ProfitShareWindow() = default;
    virtual void SetShares(std::vector<ProfitShare> shares) = 0;
    // The shares as the user saved them; nothing when closed without saving.
    virtual std::optional<std::vector<ProfitShare>> SavedShares() const = 0;
};

// The company's capital accounts with their shares, by name, with the account
// being saved among them under the name it is saved with.
std::vector<ProfitShare> CapitalShares(const db::Connection& cnMst, int companyId, const ProfitShare& saving);

// Writes one ActExt row per share, inside the caller's transaction.
void WriteProfitShares(db::Connection& cnMst, const std::vector<ProfitShare>& shares);

// Shows the profit share window, when the system has one, for the account
// being saved; what the user saved, or nothing.
std::optional<std::vector<ProfitShare>> AskProfitShares(const db::Connection& cnMst, int companyId,
                                                        const ProfitShare& saving);

}  // namespace masters
