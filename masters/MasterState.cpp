#include "masters/MasterState.h"

#include "platform/ui/Controls.h"

namespace masters {

void MasterButtons::Show(MasterMode mode) const {
    const bool idle = mode == MasterMode::Idle, viewing = mode == MasterMode::Viewing;
    const bool entering = mode == MasterMode::New || mode == MasterMode::Editing;
    New.SetEnabled(idle);
    Edit.SetEnabled(viewing);
    Delete.SetEnabled(viewing);
    Search.SetEnabled(idle || viewing);
    Save.SetEnabled(entering);
    Cancel.SetEnabled(!idle);
    Close.SetEnabled(true);
}

}  // namespace masters
