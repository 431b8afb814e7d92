#pragma once
// The profit share window, which the books build and register as
// "FrmProfitShrDist": the account save opens it by name and talks to it
// through ProfitShareWindow.
#include <optional>
#include <vector>

#include "masters/ProfitShares.h"

namespace masters {

// What the account save needs of the profit share window. It is handed the
// shares to show, shown modally, and then asked what the user saved.
class ProfitShareWindow {
public:
    virtual ~ProfitShareWindow() = default;
    virtual void SetShares(std::vector<ProfitShare> shares) = 0;
    // The shares as the user saved them; nothing when closed without saving.
    virtual std::optional<std::vector<ProfitShare>> SavedShares() const = 0;
};

// Shows the profit share window, when the system has one, for the account
// being saved; what the user saved, or nothing.
std::optional<std::vector<ProfitShare>> AskProfitShares(const db::Connection& cnMst, int companyId,
                                                        const ProfitShare& saving);

}  // namespace masters
