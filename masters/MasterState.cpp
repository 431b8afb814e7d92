/*
 * Keeps a master window in step with its state: which buttons are enabled, what follows a search
 * and how a failed save ends. The window passes its own load and reset as callbacks, so the
 * messages and the decision to reset are shared here.
 */
#include "masters/MasterState.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "rules/SaveFailure.h"
#include "shell/UnitBoxes.h"

namespace masters {

void MasterButtons::Show(MasterMode mode) const {
    const bool idle = mode == MasterMode::Idle, viewing = mode == MasterMode::Viewing;
    const bool entering = mode == MasterMode::New || mode == MasterMode::Editing;
    New.SetEnabled(idle);
    Edit.SetEnabled(viewing);
    Delete.SetEnabled(viewing);
    Search.SetEnabled(idle || viewing);
    Save.SetEnabled(entering);
    // Stays enabled while viewing too, as the way back from a shown row.
    Cancel.SetEnabled(!idle);
    Close.SetEnabled(true);
}

bool LoadSearched(const ui::Label& id, MasterMode mode, std::string_view where,
                  const std::function<void()>& reset, const std::function<bool(long id)>& load) {
    if (id.Caption().empty()) {
        // Only a shown row is cleared; in the other modes an empty label leaves the window as it
        // is.
        if (mode == MasterMode::Viewing) reset();
        return false;
    }
    bool found = false;
    try {
        found = load(static_cast<long>(kv::Val(id.Caption())));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(where, e);
        reset();
        return false;
    }
    if (!found) {
        ui::MsgBox("Some body else might have deleted this record.\nPlease search once again", ui::vbOKOnly);
        reset();
    }
    // After a reset this is false, so the caller must not show a row.
    return found;
}

void ShowMasterSaveFailure(const db::Error& e, std::string_view where, const std::function<void()>& reset) {
    if (e.kind() == db::ErrorKind::RowGone) {
        ui::MsgBox("Some body else has deleted this record.\nPlease search again.", ui::vbOKOnly);
        reset();
        return;
    }
    ShowSaveFailure(where, e, std::nullopt, kSaveErrorBox);
}

}  // namespace masters
