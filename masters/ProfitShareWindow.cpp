/*
 * Shows the registered profit share form modally, filled from CapitalShares, and returns what it
 * holds as saved; an unregistered form or one of another type gives no result.
 */
#include "masters/ProfitShareWindow.h"

#include <memory>

#include "platform/ui/Constants.h"
#include "platform/ui/Form.h"

namespace masters {

std::optional<std::vector<ProfitShare>> AskProfitShares(const db::Connection& cnMst, int companyId,
                                                        const ProfitShare& saving) {
    if (!ui::IsFormRegistered("FrmProfitShrDist")) return std::nullopt;
    // Held past its unload, which drops the registry's copy.
    const std::shared_ptr<ui::Form> form = ui::GetForm("FrmProfitShrDist").shared_from_this();
    auto* window = dynamic_cast<ProfitShareWindow*>(form.get());
    if (!window) return std::nullopt;
    window->SetShares(CapitalShares(cnMst, companyId, saving));
    // The shares must be set before this call, and SavedShares read after it.
    form->Show(ui::vbModal);
    return window->SavedShares();
}

}  // namespace masters
