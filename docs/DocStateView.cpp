/*
 * Sets each control by its part's entry for the state; one listed twice keeps the later part's
 * result.
 */
#include "docs/DocStateView.h"

#include "platform/ui/Control.h"

namespace docs {

void ShowState(DocState state, std::initializer_list<PartControls> parts) {
    for (const PartControls& p : parts)
        for (ui::Control* c : p.controls) c->SetEnabled(Enables(state, p.part));
}

}  // namespace docs
